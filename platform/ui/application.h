// The application service: how the program ends itself. Terminate asks the
// message loop to end after the current event, so that windows close and
// their owners clean up in order; Halt ends the process at once with an exit
// code, as the start-up does when it cannot go on. The program hands the
// implementation over its event loop down to what needs it; headless runs
// use HeadlessApplication; tests hand in RecordingApplication
// (recording_application.h), which ends nothing.
//
// A service must outlive the objects it was handed to. One user-interface
// thread.
#pragma once

namespace platform::ui {

class Application {
public:
    virtual ~Application() = default;

    // Asks the message loop to end once the current event has been handled;
    // returns at once. Calling it again changes nothing.
    virtual void Terminate() = 0;
    // Whether Terminate has been called.
    virtual bool Terminated() const = 0;
    // Ends the process with `exitCode` (the program's units release their
    // process-wide values first). The real services do not return; a
    // test's service may, by raising an exception of its own.
    virtual void Halt(int exitCode) = 0;
};

// The service of runs without a message loop: Terminate only records the
// request, Halt exits the process.
class HeadlessApplication final : public Application {
public:
    void Terminate() override { terminated_ = true; }
    bool Terminated() const override { return terminated_; }
    void Halt(int exitCode) override;

private:
    bool terminated_ = false;
};

} // namespace platform::ui
