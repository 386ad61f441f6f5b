// The desktop help viewer: the help file goes to the launcher whole.
#include "platform/ui/help_viewer.h"

#include "platform/base/exception.h"
#include "platform/launcher/launcher.h"

#include <filesystem>
#include <string>

namespace platform::ui {

void DesktopHelpViewer::OpenHelpFile(std::string_view helpFile) {
    std::error_code error;
    if (helpFile.empty() || !std::filesystem::is_regular_file(std::filesystem::path(helpFile), error))
        throw platform::Exception("Unable to open help file " + std::string(helpFile));
    launcher_.OpenDocument(helpFile);
}

} // namespace platform::ui
