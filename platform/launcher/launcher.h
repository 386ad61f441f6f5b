// The launcher service: hands documents, web addresses and folders to the
// desktop's own programs (the default browser, the PDF viewer, the file
// manager) and starts other programs, without waiting for them. The
// program's implementation uses xdg-open and a detached process; tests
// hand in RecordingLauncher (recording_launcher.h), which records every
// request and starts nothing.
//
// A request that cannot be handed over (no such file, no program to open
// it) raises ELaunchError with the system's message.
//
// A launcher must outlive the objects it was handed to. One
// user-interface thread.
#pragma once

#include "platform/base/exception.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::launcher {

class ELaunchError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a document with the program associated with its kind.
    virtual void OpenDocument(std::string_view path) = 0;
    // Opens a web address in the default browser.
    virtual void OpenUrl(std::string_view url) = 0;
    // Shows a folder in the file manager (maximized where the desktop
    // allows it).
    virtual void ExploreFolder(std::string_view folder) = 0;
    // Starts `program` with `arguments` (found on the search path when it
    // holds no separator).
    virtual void StartProgram(std::string_view program, const std::vector<std::string>& arguments) = 0;
    // Plays a sound file asynchronously; nothing when the file is missing.
    virtual void PlaySound(std::string_view path) = 0;
};

} // namespace platform::launcher
