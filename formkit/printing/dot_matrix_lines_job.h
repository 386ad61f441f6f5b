// The dot-matrix job of a form placed by items (dot_matrix_lines.h): the
// returns printed as text lines onto continuous forms through
// TGenericPrinter, the transmittal page from the form's totals record and
// the alignment samples. The dialog TDotMatrixDlg holds the user's choice;
// RunDotLinesJob is its Print button.
//
// One form and the transmittal page read their values through a plain
// record (FormItemValues, form_item.h), so that their bytes are tested
// without a window; the job reads the window's table through
// DotLinesJobSource.
//
// User-interface thread only.
#pragma once

#include "formkit/printing/dot_matrix_lines.h"
#include "formkit/description/form_description.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

class TDotMatrixDlg;
class TGenericPrinter;

// Lines 0 to `lines` - 1 from the printer's current line: the items of
// each line in their order (an item left of the head follows where it
// is), then the line's end.
void PrintDotLines(TGenericPrinter& printer, std::span<const FormItem> items, const FormItemValues& values,
                   int32_t lines);

// The alignment sample of `form` over the filer's values `filer`: the
// form's sample texts, flags and amounts, its street block built from
// them. Nothing of it is stored.
FormItemValues DotLinesSample(const DotMatrixLinesForm& form, FormItemValues filer);

// The alignment sample of the transmittal: its sample texts and amounts,
// every other text the filer's.
FormItemValues DotLinesTransmittalSample(const DotMatrixLinesForm& form, FormItemValues filer);

// What the job reads of the form window.
struct DotLinesJobSource {
    // The window's return table, walked from its first record; its
    // controls are disabled while the forms print.
    platform::TDataSet& Returns;
    const DotMatrixLinesForm& Form;
    // The layout of the printer's width and offset.
    const DotLinesLayout& Layout;
    TGenericPrinter& Printer;
    // The window's caption, which titles the forms' job; the client's Id,
    // which titles the transmittal's (its name + " " + Id).
    std::string Caption;
    std::string ClientId;
    // PrefSuppressZero, restored after the alignment sample.
    bool SuppressZeros = true;
    // The current return's values, the filer's included.
    std::function<FormItemValues()> CurrentReturn;
    // The filer's values (the alignment samples').
    std::function<FormItemValues()> Filer;
    // The transmittal's values: the totals record over the returns marked
    // for it.
    std::function<FormItemValues()> Transmittal;
    // Before the walk of the returns: false ends the run (the user
    // cancelled a filter); may be empty.
    std::function<bool()> BeforeWalk = {};
    // Whether the current return passes that filter; may be empty.
    std::function<bool()> Matches = {};
    // The window's Printing flag; may be empty.
    std::function<void(bool printing)> SetWindowPrinting = {};
    // One line for the window's warning log; may be empty.
    std::function<void(std::string_view line)> Warning = {};
    // A return whose printed or VOID column is set is passed over; Mark as
    // printed sets the printed column.
    RoleColumns Roles = {};
};

// Texts of the run (%s the transmittal's name).
inline constexpr std::string_view kDotLinesPreparingTransmittal = "Preparing Transmittal %s";
inline constexpr std::string_view kDotLinesTransmittalPrinting = "Transmittal %s is complete and is now printing";

// One press of the dialog's Print button: with Summary the transmittal
// page as a job of its own (its alignment sample with Alignment); with
// Forms then the alignment sample with Alignment, else the printable
// returns (not void, not printed, let through by the single-record
// restriction and the form's filter, whose Cancel ends the run) in one
// job, the sheet fed out after an odd count, marked printed with Mark as
// printed. A cancel drops the job (platform::EAbort). The dialog is idle
// again in every case.
void RunDotLinesJob(TDotMatrixDlg& dialog, DotLinesJobSource& source);

} // namespace formkit
