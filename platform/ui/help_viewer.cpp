// The help viewer in use, and the desktop viewer: no viewer of the help
// file's format exists here, so the desktop viewer hands the help file as
// a whole to the launcher (which opens it with whatever program the
// desktop associates with it) for contents and topics alike.
//
// Errors of the desktop viewer: a missing help file raises
// platform::Exception "Unable to open help file " + file; the launcher's
// ELaunchError passes through. Quit does nothing.
#include "platform/ui/help_viewer.h"

#include "platform/base/exception.h"
#include "platform/launcher/launcher.h"

#include <filesystem>
#include <string>

namespace platform::ui {

namespace {

class DesktopHelpViewer final : public HelpViewer {
public:
    bool Available() override { return false; }
    void ShowContents(std::string_view helpFile) override { OpenHelpFile(helpFile); }
    void ShowContext(std::string_view helpFile, int32_t) override { OpenHelpFile(helpFile); }
    void Quit(std::string_view) override {}

private:
    static void OpenHelpFile(std::string_view helpFile) {
        std::error_code error;
        if (helpFile.empty() || !std::filesystem::is_regular_file(std::filesystem::path(helpFile), error))
            throw platform::Exception("Unable to open help file " + std::string(helpFile));
        platform::launcher::CurrentLauncher().OpenDocument(helpFile);
    }
};

DesktopHelpViewer& ProcessDesktopHelpViewer() {
    static DesktopHelpViewer viewer;
    return viewer;
}

HelpViewer* g_currentHelpViewer = nullptr;

} // namespace

HelpViewer& CurrentHelpViewer() {
    return g_currentHelpViewer != nullptr ? *g_currentHelpViewer : ProcessDesktopHelpViewer();
}

void SetCurrentHelpViewer(HelpViewer* viewer) { g_currentHelpViewer = viewer; }

ScopedHelpViewer::ScopedHelpViewer(HelpViewer& viewer) : previous_(g_currentHelpViewer) {
    g_currentHelpViewer = &viewer;
}

ScopedHelpViewer::~ScopedHelpViewer() { g_currentHelpViewer = previous_; }

} // namespace platform::ui
