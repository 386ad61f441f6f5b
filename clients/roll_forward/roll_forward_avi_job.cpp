// The scope of one job in the progress window (see roll_forward_avi_job.h).
#include "clients/roll_forward/roll_forward_avi_job.h"

#include "platform/widgets/input_gate.h"
#include "platform/widgets/qt_text.h"

#include <QCoreApplication>

#include <exception>

namespace clients {

ProgressJob::ProgressJob(TRollForwardAvi& window, RollForwardKind kind, std::string_view caption,
                         int32_t totalParts)
    : window_(window), uncaught_(std::uncaught_exceptions()) {
    window_.SetResultKind(kind);
    window_.show();
    if (!caption.empty()) window_.setWindowTitle(platform::ui::ToQString(caption));
    window_.SetTotalParts(totalParts);
}

ProgressJob::~ProgressJob() {
    if (finished_) return;
    finished_ = true;
    try {
        if (std::uncaught_exceptions() > uncaught_)
            window_.FinishQuietly();
        else
            window_.Finish();
    } catch (...) {
        // The closing message failed; the window is closed regardless.
    }
}

bool ProgressJob::NextRecord() {
    // The window's Cancel alone gets through: no other command of the
    // user's runs inside the job.
    const platform::ui::InputGate gate(window_);
    QCoreApplication::processEvents();
    return !window_.Cancelled();
}

void ProgressJob::Step(std::string_view workingOn) {
    if (!workingOn.empty()) window_.SetWorkingOn(workingOn);
    window_.StepPart();
}

void ProgressJob::Finish() {
    if (finished_) return;
    finished_ = true;
    window_.Finish();
}

} // namespace clients
