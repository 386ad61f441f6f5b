// A step of a long run run aside, the events going on (see run_aside.h).
#include "platform/widgets/run_aside.h"

#include "platform/widgets/input_gate.h"

#include <QCoreApplication>
#include <QWidget>

#include <chrono>
#include <future>

namespace platform::ui {
namespace {

// How long the events wait at most while the work runs.
constexpr int kRunAsideWaitMilliseconds = 10;

} // namespace

void RunAsideBehind(QWidget& window, const std::function<void()>& work) {
    // The future's end waits for the thread, so the work never outlives this.
    std::future<void> done = std::async(std::launch::async, work);
    while (done.wait_for(std::chrono::milliseconds(kRunAsideWaitMilliseconds)) != std::future_status::ready) {
        const InputGate gate(window);
        QCoreApplication::processEvents();
    }
    done.get();
}

} // namespace platform::ui
