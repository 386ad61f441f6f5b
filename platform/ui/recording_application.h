// RecordingApplication: the application service of tests. It records every
// request to end the program, in order, and ends nothing: Terminate sets
// the flag that Terminated reports; Halt records its exit code and raises
// ApplicationHalted, so that the code under test stops where the real
// program would have ended, without a process exit.
//
// One thread, as the service itself.
#pragma once

#include "platform/ui/application.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace platform::ui {

// Raised by RecordingApplication::Halt. Deliberately not a
// platform::Exception, so that the program's own error handlers let it pass.
class ApplicationHalted : public std::runtime_error {
public:
    explicit ApplicationHalted(int exitCode);
    int ExitCode() const noexcept { return exitCode_; }

private:
    int exitCode_;
};

class RecordingApplication final : public Application {
public:
    void Terminate() override;
    bool Terminated() const override { return terminated_; }
    // Records the exit code and raises ApplicationHalted.
    void Halt(int exitCode) override;

    // The requests received, in order: "Terminate" and "Halt(<code>)".
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    bool terminated_ = false;
    std::vector<std::string> calls_;
};

} // namespace platform::ui
