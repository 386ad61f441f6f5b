// The recording application service of tests (see recording_application.h).
#include "platform/ui/recording_application.h"

namespace platform::ui {

ApplicationHalted::ApplicationHalted(int exitCode)
    : std::runtime_error("Halt(" + std::to_string(exitCode) + ")"), exitCode_(exitCode) {}

void RecordingApplication::Terminate() {
    terminated_ = true;
    calls_.push_back("Terminate");
}

void RecordingApplication::Halt(int exitCode) {
    calls_.push_back("Halt(" + std::to_string(exitCode) + ")");
    throw ApplicationHalted(exitCode);
}

} // namespace platform::ui
