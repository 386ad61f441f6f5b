// What the raw print jobs share (see raw_print_job_parts.h).
#include "formkit/printing/raw_print_job_parts.h"

#include "formkit/description/form_description.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/mark_printed.h"
#include "formkit/printing/raw_print_dialog_parts.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/widgets/input_gate.h"

#include <QPushButton>

namespace formkit {

// Guards and loops around one raw print job. The two guards switch state in their constructors and
// back in their destructors, so an exception such as the EAbort that WalkPrintableReturns throws
// on a cancel still restores dialog, window and controls. The walk moves the table's own cursor,
// so matches and print work on the current return; MarkPrintedReturns later goes back to the rows
// by bookmark. RawJobBusy keeps setWindow by reference, so that function must outlive the guard.
RawJobBusy::RawJobBusy(RawPrintDialog& dialog, const std::function<void(bool printing)>& setWindow)
    : dialog_(dialog), setWindow_(setWindow) {
    dialog_.SetPrinting(true);
    if (setWindow_) setWindow_(true);
}

RawJobBusy::~RawJobBusy() {
    dialog_.SetPrinting(false);
    if (setWindow_) setWindow_(false);
}

ReturnControlsOff::ReturnControlsOff(platform::TDataSet& returns) : returns_(returns) { returns_.DisableControls(); }

ReturnControlsOff::~ReturnControlsOff() {
    returns_.EnableControls();
    if (returns_.State() == platform::dsEdit) returns_.Cancel();
}

void MarkPrintedReturns(platform::TDataSet& returns, std::span<const platform::TBookmark> printed,
                        std::string_view printedColumn, const std::function<void(std::string_view line)>& warn) {
    if (printed.empty()) return;
    ReturnControlsOff controls(returns);
    for (const platform::TBookmark& bookmark : printed) {
        try {
            returns.GotoBookmark(bookmark);
        } catch (const platform::Exception& error) {
            // Deleted by another user meanwhile: nothing to mark.
            if (warn) warn(error.what());
            continue;
        }
        MarkReturnPrinted(returns, printedColumn, warn);
    }
}

void WalkPrintableReturns(RawPrintDialog& dialog, platform::TDataSet& returns, const RoleColumns& roles,
                          const std::function<bool()>& matches, const std::function<void()>& print,
                          const std::function<void()>& step) {
    returns.First();
    while (!returns.Eof()) {
        // Comes before the Cancelled test, so that a click waiting in the queue stops the job
        // before this return prints.
        platform::ui::LetEventsThrough(dialog.CancelButton());
        if (dialog.Cancelled()) throw platform::EAbort();
        if (step) step();
        const platform::TField* counter = returns.FindField("Counter");
        // Without a Counter column the return counts as 0: selected when all returns print, never
        // when a single one is chosen.
        const bool selected = dialog.IsRecordSelected(counter != nullptr ? counter->AsInteger() : 0);
        if (selected && !ReturnFlag(returns, roles.printed) && !ReturnFlag(returns, roles.voided) &&
            (!matches || matches()))
            print();
        // The chosen return ends the walk even when it was passed over as printed, void or
        // unmatched.
        if (dialog.SingleRecordCounter() > 0 && selected) break;
        returns.Next();
    }
}

} // namespace formkit
