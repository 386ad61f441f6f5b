// The desktop launcher: the program's own Launcher (platform/launcher), on
// Qt's detached processes. Documents, web addresses and folders go to
// "xdg-open", which hands them to the desktop's program for their kind;
// other programs start detached (QProcess::startDetached: a session of their
// own, input from /dev/null, not our children); sounds play through the
// first command-line player found ("paplay", "pw-play", "aplay"), or not at
// all.
//
// Not QDesktopServices: it answers only whether it worked, without the
// system's reason, looks its opener up once per process on $PATH alone, and
// does nothing under the offscreen platform the tests run on.
//
// Errors (ELaunchError):
//   - OpenDocument of a missing file: "File not found: " + path;
//   - ExploreFolder of a missing folder: the system's text
//     ("No such file or directory", "Not a directory");
//   - a document, address or folder while "xdg-open" is missing: "The
//     program xdg-open that opens documents on this desktop was not found:
//     install the package xdg-utils.";
//   - a program that cannot be started (not on the search path, not
//     executable): the system's text.
// PlaySound never raises. Programs are looked up on the search path given
// at construction, else on the process's $PATH at each request. Qt's
// user-interface thread.
#pragma once

#include "platform/launcher/launcher.h"

#include <optional>
#include <string>

namespace platform::widgets {

class QtDesktopLauncher final : public launcher::Launcher {
public:
    QtDesktopLauncher() = default;
    // Looks programs up on `searchPath` (':'-separated) only.
    explicit QtDesktopLauncher(std::string searchPath) : searchPath_(std::move(searchPath)) {}

    void OpenDocument(std::string_view path) override;
    void OpenUrl(std::string_view url) override;
    void ExploreFolder(std::string_view folder) override;
    void StartProgram(std::string_view program, const std::vector<std::string>& arguments) override;
    void PlaySound(std::string_view path) override;

private:
    std::string SearchPath() const;
    // Hands `what` (a document, an address, a folder) to the desktop's opener.
    void OpenWithDesktop(const std::string& what);

    std::optional<std::string> searchPath_;
};

} // namespace platform::widgets
