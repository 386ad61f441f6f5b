// ProgressJob: one long job shown in the progress window (roll_forward_avi.h),
// as a scope. Making it sets the window's kind and shows it (with another
// caption and the bar's total when given); the job's loop calls NextRecord
// before each record, which lets pending events run (so that Cancel is
// handled) and answers false once the user cancelled; Finish ends the
// display with the kind's closing message. A job that leaves its scope
// without Finish ends the display there: quietly while an exception leaves
// the scope (the error box the exception leads to is the user's news),
// with Finish otherwise. So the window never stays up after its job.
//
//   ProgressJob job(avi, RollForwardKind::Export, "Exporting...", count);
//   for (...) {
//       if (!job.NextRecord()) break;
//       ... write one record; job.Window().CountImported(); job.Step(name);
//   }
//   job.Finish();
//
// Qt's user-interface thread only; the window must outlive the job.
#pragma once

#include "clients/roll_forward/roll_forward_avi.h"

#include <cstdint>
#include <string_view>

namespace clients {

class ProgressJob {
public:
    // Sets `kind`, shows the window, then sets `caption` (when not empty)
    // and `totalParts`.
    ProgressJob(TRollForwardAvi& window, RollForwardKind kind, std::string_view caption = {},
                int32_t totalParts = 0);
    // Ends the display when Finish was not called (see the top of the
    // file); never raises.
    ~ProgressJob();
    ProgressJob(const ProgressJob&) = delete;
    ProgressJob& operator=(const ProgressJob&) = delete;

    // Lets pending window events run once; answers whether the job goes
    // on (false once the user confirmed Cancel).
    bool NextRecord();
    // One more part complete, and `workingOn` (when not empty) as the
    // working-on text.
    void Step(std::string_view workingOn = {});
    bool Cancelled() const noexcept { return window_.Cancelled(); }
    TRollForwardAvi& Window() const noexcept { return window_; }

    // TRollForwardAvi::Finish, once; later calls do nothing. The failure of
    // the closing message passes on (the window is closed regardless).
    void Finish();

private:
    TRollForwardAvi& window_;
    int uncaught_ = 0;
    bool finished_ = false;
};

} // namespace clients
