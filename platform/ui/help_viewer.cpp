// The desktop help viewer: the help file goes to the launcher whole.
#include "platform/ui/help_viewer.h"

#include "platform/base/exception.h"
#include "platform/launcher/launcher.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace platform::ui {

bool DesktopHelpViewer::HasHelpFile(std::string_view helpFile) {
    std::error_code error;
    return !helpFile.empty() && std::filesystem::is_regular_file(std::filesystem::path(helpFile), error);
}

void DesktopHelpViewer::OpenHelpFile(std::string_view helpFile) {
    if (!HasHelpFile(helpFile))
        throw platform::Exception("Unable to open help file " + std::string(helpFile));
    launcher_.OpenDocument(helpFile);
}

} // namespace platform::ui
