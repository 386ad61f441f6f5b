// LongOperation: the window of one long run on the user-interface thread,
// as a scope. Making it shows a progress window (caption, a text line, a
// bar and Cancel) that is application-modal while the run lasts, and lets
// events through only behind an InputGate (input_gate.h): every click, key
// and close request meant for the program's other windows is dropped, so
// nothing the user does can start a command inside the run, while
// painting, timers and the window's own Cancel still go on. While the
// window shows it owns the prompts of the dialog service (prompt_owner.h):
// a question the run asks comes in front of it. The run calls Step for every record;
// at most once per kLongOperationPaceMilliseconds of the handed-in clock
// (and at the first step) the bar is drawn and pending events run, so a
// run of tens of thousands of records costs no more than its work. Step
// answers false once the user pressed Cancel (or asked the window to
// close, or pressed Escape); the run then stops cleanly, leaving what it
// promises (a file written whole or not at all). Leaving the scope, also
// through an exception, hides and destroys the window.
//
//   platform::ui::LongOperation progress(&window, clock, dialogs, "Electronic Reporting", "Writing ...");
//   for (...) {
//       if (!progress.Step(done, total)) throw platform::EAbort();
//       ... one record
//   }
//
// A step that cannot stop half way and holds no window (the commit of the
// run's transaction) runs aside, on a thread of its own, while the window
// stays drawn and the events go on, input still held:
//
//   progress.RunAside([&] { database.Commit(true); });
//
// Qt's user-interface thread only; a QApplication must exist, and the
// parent, the clock and the dialog service must outlive the scope.
#pragma once

#include "platform/widgets/prompt_owner.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace platform {
class Clock;
} // namespace platform

namespace platform::ui {

class Dialogs;

inline constexpr uint32_t kLongOperationPaceMilliseconds = 50;

class LongOperation {
public:
    static constexpr std::string_view kObjectName = "LongOperation";
    static constexpr std::string_view kCancelText = "Cancel";

    // Shows the window over `parent` (nullptr: over the whole program) with
    // `caption` and `text`, an empty bar, and lets it paint once; the
    // prompts of `dialogs` belong to it until the scope ends.
    LongOperation(QWidget* parent, platform::Clock& clock, Dialogs& dialogs, std::string_view caption,
                  std::string_view text = {});
    // Hides and destroys the window; never raises.
    ~LongOperation();
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

    // `done` of `total` records are done (a total of 0 or less: the bar
    // stays empty). When the pace is due the bar shows it and pending
    // events run once. Answers whether the run goes on: false once Cancel
    // was pressed.
    bool Step(int64_t done, int64_t total);
    // One more record done of the last total given.
    bool Step() { return Step(done_ + 1, total_); }
    // The text line (Windows-1252); drawn at once.
    void SetText(std::string_view text);

    // Runs `work` on a thread of its own and waits for its end, the pending
    // events running (behind the same gate as Step's) every few
    // milliseconds meanwhile. Cancel is off while it runs: `work` is one
    // step that cannot stop half way, and a Cancel, Escape or close request
    // meanwhile is not kept. What `work` raises passes on once it ended.
    // `work` touches no window: only what it alone uses, or what a lock of
    // its own guards.
    void RunAside(const std::function<void()>& work);

    // Whether the user cancelled the run.
    bool Cancelled() const noexcept;
    // The run's own stop (as if Cancel was pressed).
    void Cancel() noexcept;

    QDialog& Window() const noexcept;
    QLabel& Text() const noexcept;
    QProgressBar& Bar() const noexcept;
    QPushButton& CancelButton() const noexcept;

private:
    class ProgressWindow;

    void Draw();

    platform::Clock& clock_;
    std::unique_ptr<ProgressWindow> window_;
    // After the window, which it names.
    PromptOwnerScope owner_;
    int64_t done_ = 0;
    int64_t total_ = 0;
    bool drawn_ = false;
    uint32_t drawnAt_ = 0;
};

} // namespace platform::ui
