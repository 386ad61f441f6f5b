// The PCL print job of a form window (see pcl_form_job.h).
#include "formkit/printing/pcl_form_job.h"

#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/laser_print_dialog.h"
#include "formkit/printing/laser_printer.h"
#include "formkit/printing/raw_print_job_parts.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <QApplication>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// Prints the returns of a form window, or its transmittal page alone, as spooler jobs on one
// shared TLaserPrinter. RunPclJob picks the path and sets the printer's offsets, then calls
// PclCopyJob once per checked copy. That walks the returns: StartPclSheet opens a sheet at slot 0,
// and PrintPclForm places the values through PrintPclItems. Printer settings are assigned before
// StartJob. A failure inside a job aborts it and is raised again, so the steps after it, marking
// returns as printed included, do not run.
std::string PclCut(std::string text, uint8_t width) {
    // Width 0 means no limit; the cut counts bytes.
    if (width > 0 && text.size() > width) text.resize(width);
    return text;
}

// `pattern` with its "%s" or "%u" replaced by `value`.
std::string PclFormat(std::string_view pattern, std::string_view value) {
    std::string text(pattern);
    const size_t at = text.find('%');
    // Replaces two characters at the first percent sign, whatever letter follows it: "Preparing
    // Transmittal %s" with "W-3" gives "Preparing Transmittal W-3". A percent sign that ends the
    // pattern stays.
    if (at != std::string::npos && at + 1 < text.size()) text.replace(at, 2, value);
    return text;
}

// An empty text returns before the cursor move, so blank values send nothing to the printer.
void PclPrintAt(TLaserPrinter& printer, float row, float column, std::string_view text) {
    if (text.empty()) return;
    printer.MoveTo(row, column);
    printer.Send(text);
}

} // namespace

void PrintPclItems(TLaserPrinter& printer, std::span<const FormItem> items, const FormItemValues& values,
                   float rows, float columns) {
    for (const FormItem& item : items) {
        const float row = rows + item.row;
        const float column = columns + item.column;
        switch (item.value) {
        case ItemValue::Amount:
        case ItemValue::AmountNonZero: {
            const platform::Currency amount = FormItemAmount(item, values);
            // Leaves the switch only; the loop goes on with the next item.
            if (item.value == ItemValue::AmountNonZero && amount == platform::Currency()) break;
            printer.MoveTo(row, column);
            printer.PrintAmount(item.format, amount);
            break;
        }
        case ItemValue::FilerBlock: {
            // A block of five lines starts one row higher.
            float line = values.FilerBlock.size() >= 5 ? row - 1 : row;
            for (const std::string& text : values.FilerBlock) {
                // Each line is cut to the width by itself, and the row advances even after an
                // empty line. With an item at row 10, four lines take rows 10 to 13 and five take
                // 9 to 13, so both end on the same row.
                PclPrintAt(printer, line, column, PclCut(text, item.width));
                line += 1;
            }
            break;
        }
        default:
            PclPrintAt(printer, row, column, FormItemText(item, values));
            break;
        }
    }
}

void StartPclSheet(TLaserPrinter& printer, const PclSheet& sheet, int32_t slot) {
    // Later slots share the sheet already begun; setting it up again would repeat the overlay in
    // the middle of a page.
    if (slot != 0) return;
    if (printer.HasOverlayFile()) {
        printer.SendOverlayFile();
    } else {
        printer.InitPage(sheet.fourUp);
        printer.MoveTo(0, 0);
    }
    // The font is chosen last on both paths, after the overlay or the page set-up.
    if (sheet.fourUp)
        printer.SelectCompressedFont();
    else
        printer.SelectCourier12();
}

void PrintPclForm(TLaserPrinter& printer, const PclSheet& sheet, const FormItemValues& values, int32_t slot) {
    // With slotRows 33, slot 0 starts at row 0 and slot 1 at row 33.
    const float top = sheet.slotRows * static_cast<float>(slot);
    // A count of 0 is treated as 1, so the return is printed at least once. Two across and two
    // down give four prints of the same return, left to right and then downwards.
    for (uint8_t down = 0; down < std::max<uint8_t>(sheet.down, 1); ++down)
        for (uint8_t across = 0; across < std::max<uint8_t>(sheet.across, 1); ++across)
            PrintPclItems(printer, sheet.items, values, top + sheet.downRows * static_cast<float>(down),
                          sheet.acrossColumns * static_cast<float>(across));
}

namespace {

void PclTransmittalJob(TLaserDlg& dialog, PclJobSource& source) {
    TLaserPrinter& printer = source.Printer;
    dialog.SetStatusText(PclFormat(kPclPreparingTransmittal, source.TransmittalName));
    printer.LinesPerPage = 66;
    printer.FormsPerPage = 1;
    printer.ColOffset = dialog.SummaryColOffset();
    printer.RowOffset = dialog.SummaryRowOffset();
    // The printer object is shared with the copy runs, which leave their overlay name in it.
    printer.OverlayFile.clear();
    // The totals first: their walk is not part of the job.
    const FormItemValues values = source.Transmittal();
    printer.StartJob(source.TransmittalName + " " + source.ClientId);
    {
        // The guard lives in an inner scope, so it is released before EndJob, and also when an
        // exception leaves the block.
        RawJobBusy busy(dialog, source.SetWindowPrinting);
        try {
            printer.InitPage(false);
            printer.MoveTo(0, 0);
            printer.SelectCourier12();
            PrintPclItems(printer, source.Form.transmittal, values, 0, 0);
            printer.Reset(dialog.AutoRelease());
        } catch (...) {
            // The job is dropped before the error passes on, so EndJob is not reached for a
            // half-written page.
            printer.AbortJob();
            throw;
        }
    }
    printer.EndJob();
    dialog.SetStatusText(PclFormat(kPclTransmittalPrinting, source.TransmittalName));
}

// One copy: its job over the printable returns; answers how many printed.
// The returns printed during the last copy with Mark as printed are added
// to `printed`.
int32_t PclCopyJob(TLaserDlg& dialog, PclJobSource& source, const PclSheet& sheet, bool lastCopy,
                   std::vector<platform::TBookmark>& printed) {
    TLaserPrinter& printer = source.Printer;
    platform::TDataSet& returns = source.Returns;
    // The 4-up sheet counts as one form of 66 lines because PrintPclForm repeats a single return
    // across it. The other sheet has 33 lines per form, so two forms fill 66.
    printer.LinesPerPage = sheet.fourUp ? 66 : 33;
    printer.FormsPerPage = sheet.fourUp ? 1 : sheet.formsPerSheet;
    printer.StartJob(source.Caption + " (" + dialog.CopyLabel() + ")");
    dialog.SetStatusText(std::string(kPclPrintingCopy) + dialog.CopyLabel());
    int32_t slot = 0;
    int32_t count = 0;
    // Holds the error until the guards of the block below are released; it is raised again only
    // then.
    std::exception_ptr failure;
    {
        RawJobBusy busy(dialog, source.SetWindowPrinting);
        ReturnControlsOff controls(returns);
        // With a single record chosen the meter runs to 1, not to the size of the table.
        dialog.SetMeterTotal(dialog.SingleRecordCounter() > 0 ? 1 : returns.RecordCount());
        try {
            WalkPrintableReturns(
                dialog, returns, source.Roles, source.Matches,
                [&] {
                    try {
                        StartPclSheet(printer, sheet, slot);
                    } catch (const platform::Exception&) {
                        // A sheet that cannot start ends the copy as cancelled.
                        dialog.SetStatusText(TGDIDlg::kJobAborted);
                        // Goes on to the outer catch, which records the failure so that the job is
                        // aborted.
                        throw;
                    }
                    PrintPclForm(printer, sheet, source.CurrentReturn(), slot);
                    // With two forms per page the slot runs 0, 1, 0, 1, so the first, third and
                    // fifth returns each open a sheet. The lower bound of 1 keeps the modulo from
                    // dividing by zero.
                    slot = (slot + 1) % std::max(1, printer.FormsPerPage);
                    ++count;
                    // Only a bookmark is kept here; RunPclJob marks the returns after every copy
                    // is done. Collecting during the last copy alone lists a return once, not once
                    // per copy.
                    if (lastCopy && dialog.MarkPrintedChecked()) printed.push_back(returns.GetBookmark());
                },
                [&dialog] { dialog.StepMeter(); });
            // The reset that ejects the last sheet, with AutoRelease only.
            if (count > 0) printer.Reset(dialog.AutoRelease());
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure != nullptr) printer.AbortJob();
    }
    if (failure != nullptr) std::rethrow_exception(failure);
    printer.EndJob();
    return count;
}

} // namespace

void RunPclJob(TLaserDlg& dialog, PclJobSource& source) {
    dialog.ClearStatusText();
    TLaserPrinter& printer = source.Printer;
    if (dialog.SummaryChecked()) {
        PclTransmittalJob(dialog, source);
        return;
    }
    // Asked before any copy's job exists, so a cancel here has nothing to abort.
    if (source.BeforeWalk && !source.BeforeWalk()) throw platform::EAbort();
    // Copy A's offsets are set once and serve all the copies of the run.
    printer.ColOffset = dialog.CopyAColOffset();
    printer.RowOffset = dialog.CopyARowOffset();
    int32_t remaining = dialog.CountCheckedCopies();
    int32_t count = 0;
    std::vector<platform::TBookmark> printed;
    // Unchecking the copy just printed is what moves the loop on: with three copies checked,
    // `remaining` goes 3, 2, 1, 0, and the value 1 tells PclCopyJob that it prints the last one.
    while (remaining > 0) {
        printer.OverlayFile = dialog.PrepareNextCopy();
        const PclSheet& sheet = dialog.FourUp() ? source.Form.fourUp : source.Form.forms;
        count = PclCopyJob(dialog, source, sheet, remaining == 1, printed);
        dialog.UncheckPrintedCopy();
        // A copy that printed nothing ends the run, even with other copies still checked.
        remaining = count > 0 ? dialog.CountCheckedCopies() : 0;
    }
    MarkPrintedReturns(source.Returns, printed, source.Roles.printed, source.Warning);
    QApplication::beep();
    // `count` is that of the last copy, not a sum over the copies. It is also 0 when no copy was
    // checked.
    dialog.SetStatusText(count == 0 ? std::string(kPclNothingToPrint)
                                    : PclFormat(kPclTotalPrinted, std::to_string(count)));
}

} // namespace formkit
