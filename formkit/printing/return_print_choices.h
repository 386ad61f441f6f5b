// What the print job loop of computer-drawn forms (form_print_job.h) asks
// of whoever chose the run: the copies in turn (their labels, sheets and
// form images), the returns to print, the offsets and nudges, the PDF
// naming, and where the run's progress, status and Cancel go. The GDI
// print dialog answers it for the form window's Print Forms; a plan of
// copies (return_print_step.h) answers it for a run without a window.
//
// The loop calls it on the thread it runs on.
#pragma once

#include "formkit/printing/form_sheet_layout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

class ReturnPrintChoices {
public:
    virtual ~ReturnPrintChoices() = default;

    // ---- The run.
    // The transmittal alone is printed (with its offsets as the nudges).
    virtual bool SummaryChecked() const = 0;
    virtual float SummaryColOffset() const = 0;
    virtual float SummaryRowOffset() const = 0;
    virtual float CopyAColOffset() const = 0;
    virtual float CopyARowOffset() const = 0;
    // The copies still to print.
    virtual int32_t CountCheckedCopies() const = 0;
    // Makes the next copy to print current (CopyLabel, Sheet, OverlayList,
    // PdfPerCopy); may cancel the run.
    virtual void PrepareNextCopy() = 0;
    // The current copy is printed: CountCheckedCopies counts it no more.
    virtual void UncheckPrintedCopy() = 0;

    // ---- The current copy.
    virtual const std::string& CopyLabel() const = 0;
    virtual const CopySheet& Sheet() const = 0;
    // The ids of the form images that make up the copy; empty: the values
    // alone at the preprinted positions.
    virtual const std::vector<std::string>& OverlayList() const = 0;
    // The copy may be written one PDF file per recipient.
    virtual bool PdfPerCopy() const = 0;

    // ---- The returns.
    // The Counter of the only return to print; 0 or less: every return.
    virtual int32_t SingleRecordCounter() const = 0;
    virtual bool IsRecordSelected(int32_t counter) const = 0;
    // The last copy marks each return it printed as printed.
    virtual bool MarkPrintedChecked() const = 0;
    // The recipient's TIN prints truncated; the return's id prints.
    virtual bool TruncateTINs() const = 0;
    virtual bool SequenceChecked() const = 0;
    // The nudges of the forms on the sheet, in inches.
    virtual float GetHorzNudge() const = 0;
    virtual float GetVertNudge() const = 0;

    // ---- The output.
    virtual bool IsPdfPrinter() const = 0;
    // The column that names each recipient's PDF file; "": one file per job.
    virtual const std::string& PdfNameField() const = 0;
    virtual bool PdfEncrypted() const = 0;
    virtual bool PdfCombine() const = 0;

    // ---- Progress.
    // Before each return: lets a Cancel reach the run.
    virtual void Poll() = 0;
    virtual bool Cancelled() const = 0;
    virtual void SetMeterTotal(int32_t total) = 0;
    virtual void StepMeter() = 0;
    virtual void SetStatusText(std::string_view text) = 0;
    virtual void ClearStatusText() = 0;
    // The run prints (true) or is idle again (false).
    virtual void SetPrinting(bool busy) = 0;
    // The pause between two jobs of a batch run.
    virtual void WaitBetweenJobs() = 0;

    // ---- Forms with detail rows.
    // The copy's "Force" box: the continuation page prints whatever the
    // rows.
    virtual bool ForceChecked() const { return false; }
    // The first copy box (the IRS copy) is checked.
    virtual bool FirstCopyChecked() const { return false; }
    // The transmittal prints as its information copy.
    virtual bool InfoCopyChecked() const { return false; }
};

} // namespace formkit
