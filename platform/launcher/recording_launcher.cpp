// The recording launcher of tests.
#include "platform/launcher/recording_launcher.h"

namespace platform::launcher {

void RecordingLauncher::Record(std::string request) {
    requests_.push_back(std::move(request));
    if (failure_) throw ELaunchError(*failure_);
}

void RecordingLauncher::OpenDocument(std::string_view path) { Record("OpenDocument(" + std::string(path) + ")"); }

void RecordingLauncher::OpenUrl(std::string_view url) { Record("OpenUrl(" + std::string(url) + ")"); }

void RecordingLauncher::ExploreFolder(std::string_view folder) {
    Record("ExploreFolder(" + std::string(folder) + ")");
}

void RecordingLauncher::StartProgram(std::string_view program, const std::vector<std::string>& arguments) {
    std::string request = "StartProgram(" + std::string(program);
    for (const std::string& argument : arguments) request += "|" + argument;
    Record(request + ")");
}

void RecordingLauncher::PlaySound(std::string_view path) {
    requests_.push_back("PlaySound(" + std::string(path) + ")");
}

} // namespace platform::launcher
