// The application service in use, and the headless service: Terminate only
// records the request (there is no message loop to end), Halt exits the
// process.
#include "platform/ui/application.h"

#include <cstdlib>

namespace platform::ui {

namespace {

class HeadlessApplication final : public Application {
public:
    void Terminate() override { terminated_ = true; }
    bool Terminated() const override { return terminated_; }
    void Halt(int exitCode) override { std::exit(exitCode); }

private:
    bool terminated_ = false;
};

HeadlessApplication& HeadlessApplicationService() {
    static HeadlessApplication application;
    return application;
}

Application* g_currentApplication = nullptr;

} // namespace

Application& CurrentApplication() {
    return g_currentApplication != nullptr ? *g_currentApplication : HeadlessApplicationService();
}

void SetCurrentApplication(Application* application) { g_currentApplication = application; }

ScopedApplication::ScopedApplication(Application& application) : previous_(g_currentApplication) {
    g_currentApplication = &application;
}

ScopedApplication::~ScopedApplication() { g_currentApplication = previous_; }

} // namespace platform::ui
