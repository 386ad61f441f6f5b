// QtApplication: the application service over Qt's event loop. Terminate
// asks the running event loop to end (the program's Run then returns and
// the windows are freed in order); Halt leaves the process with its exit
// code. Qt's user-interface thread only.
#pragma once

#include "platform/ui/application.h"

namespace platform::ui {

class QtApplication final : public Application {
public:
    void Terminate() override;
    bool Terminated() const override { return terminated_; }
    void Halt(int exitCode) override;

private:
    bool terminated_ = false;
};

} // namespace platform::ui
