// The help viewer service: the program's compiled help (contents, a topic
// by context number, closing the viewer). The program's implementation
// hands the help file to the desktop (through the launcher) and opens its
// contents, since the topic-level viewer of the help file's format is not
// on this platform; tests install RecordingHelpViewer
// (recording_help_viewer.h), which records each request with its file and
// context.
//
// The installed service must outlive its use; installation is not
// synchronised with use. One user-interface thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::ui {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Whether a viewer for the help file's format is available.
    virtual bool Available() = 0;
    virtual void ShowContents(std::string_view helpFile) = 0;
    virtual void ShowContext(std::string_view helpFile, int32_t context) = 0;
    // Closes the viewer of `helpFile` when it is open; never raises.
    virtual void Quit(std::string_view helpFile) = 0;
};

HelpViewer& CurrentHelpViewer();
void SetCurrentHelpViewer(HelpViewer* viewer); // nullptr restores the desktop viewer

class ScopedHelpViewer {
public:
    explicit ScopedHelpViewer(HelpViewer& viewer);
    ~ScopedHelpViewer();
    ScopedHelpViewer(const ScopedHelpViewer&) = delete;
    ScopedHelpViewer& operator=(const ScopedHelpViewer&) = delete;

private:
    HelpViewer* previous_;
};

} // namespace platform::ui
