// The help viewer service: the program's compiled help (contents, a topic
// by context number, closing the viewer). The program's implementation
// hands the help file to the desktop (through the launcher) and opens its
// contents, since the topic-level viewer of the help file's format is not
// on this platform; tests hand in RecordingHelpViewer
// (recording_help_viewer.h), which records each request with its file and
// context.
//
// A viewer must outlive the objects it was handed to. One user-interface
// thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::launcher {
class Launcher;
} // namespace platform::launcher

namespace platform::ui {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Whether a viewer for the help file's format is available.
    virtual bool Available() = 0;
    // Whether `helpFile` is part of this installation; a viewer that has no
    // files of its own takes every file as present.
    virtual bool HasHelpFile(std::string_view helpFile) { return !helpFile.empty(); }
    virtual void ShowContents(std::string_view helpFile) = 0;
    virtual void ShowContext(std::string_view helpFile, int32_t context) = 0;
    // Closes the viewer of `helpFile` when it is open; never raises.
    virtual void Quit(std::string_view helpFile) = 0;
};

// The desktop's viewer: no viewer of the help file's format exists here, so
// it hands the help file as a whole to the launcher (which opens it with
// whatever program the desktop associates with it) for contents and topics
// alike. A missing help file raises platform::Exception "Unable to open help
// file " + file; the launcher's ELaunchError passes through. Quit does
// nothing. `launcher` must outlive the viewer.
class DesktopHelpViewer final : public HelpViewer {
public:
    explicit DesktopHelpViewer(platform::launcher::Launcher& launcher) : launcher_(launcher) {}
    bool Available() override { return false; }
    bool HasHelpFile(std::string_view helpFile) override;
    void ShowContents(std::string_view helpFile) override { OpenHelpFile(helpFile); }
    void ShowContext(std::string_view helpFile, int32_t) override { OpenHelpFile(helpFile); }
    void Quit(std::string_view) override {}

private:
    void OpenHelpFile(std::string_view helpFile);

    platform::launcher::Launcher& launcher_;
};

} // namespace platform::ui
