// The application service: how the program ends itself. Terminate asks the
// message loop to end after the current event, so that windows close and
// their owners clean up in order; Halt ends the process at once with an exit
// code, as the start-up does when it cannot go on. The program installs the
// implementation over its event loop; headless runs get one that records
// the request to terminate and exits the process on Halt; tests install
// RecordingApplication (recording_application.h), which ends nothing.
//
// The installed service must outlive its use; installation is not
// synchronised with use. One user-interface thread.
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

// The service in use: the headless one unless the program or a test
// installed another.
Application& CurrentApplication();
void SetCurrentApplication(Application* application); // nullptr restores the headless one

// Installs a service for a scope and restores the previous one.
class ScopedApplication {
public:
    explicit ScopedApplication(Application& application);
    ~ScopedApplication();
    ScopedApplication(const ScopedApplication&) = delete;
    ScopedApplication& operator=(const ScopedApplication&) = delete;

private:
    Application* previous_;
};

} // namespace platform::ui
