// The recording help viewer of tests.
#include "platform/ui/recording_help_viewer.h"

namespace platform::ui {

void RecordingHelpViewer::ShowContents(std::string_view helpFile) {
    requests_.push_back("Contents(" + std::string(helpFile) + ")");
}

void RecordingHelpViewer::ShowContext(std::string_view helpFile, int32_t context) {
    requests_.push_back("Context(" + std::string(helpFile) + "|" + std::to_string(context) + ")");
}

void RecordingHelpViewer::Quit(std::string_view helpFile) { requests_.push_back("Quit(" + std::string(helpFile) + ")"); }

} // namespace platform::ui
