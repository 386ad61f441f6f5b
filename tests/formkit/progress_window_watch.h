// What the form window tests of the long runs (backup, restore, export,
// print-and-mail) share about the progress window (clients::
// TRollForwardAvi): a watch that runs a step on it the first time it shows
// (to take its picture, or to click Cancel as a person would), and the
// closing box it shows at the end of a run.
//
// Qt's user-interface thread only; the watch polls from the event loop of
// the run, so it must be made before the run starts.
#pragma once

#include "clients/roll_forward/roll_forward_avi.h"
#include "platform/ui/scripted_dialogs.h"

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <utility>

namespace formkit::testing {

class ProgressWindowWatch {
public:
    // Starts watching: `step` runs once, on the first visible progress
    // window.
    explicit ProgressWindowWatch(std::function<void(clients::TRollForwardAvi&)> step) : step_(std::move(step)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ProgressWindowWatch(const ProgressWindowWatch&) = delete;
    ProgressWindowWatch& operator=(const ProgressWindowWatch&) = delete;

    // Whether the step has run.
    bool Seen() const noexcept { return seen_; }

private:
    void Poll() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = dynamic_cast<clients::TRollForwardAvi*>(window);
            if (progress == nullptr || !progress->isVisible()) continue;
            timer_.stop();
            seen_ = true;
            step_(*progress);
            return;
        }
    }

    std::function<void(clients::TRollForwardAvi&)> step_;
    QTimer timer_;
    bool seen_ = false;
};

// The box that closes a run of `kind` with these totals, answered OK.
inline void ExpectClosingMessage(platform::ui::ScriptedDialogs& dialogs, clients::RollForwardKind kind,
                                 int32_t processed, int32_t excluded) {
    dialogs.ExpectMessageBox(clients::TRollForwardAvi::ClosingMessage(kind, processed, excluded), "Information",
                             platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Information,
                             platform::ui::DialogResult::Ok);
}

} // namespace formkit::testing
