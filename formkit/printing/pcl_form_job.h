// The PCL print job of a form window: the returns printed through a PCL
// laser printer (laser_printer.h), each copy the user checked in the PCL
// print dialog (TLaserDlg) one spooler job, its overlay file sent at the
// top of every sheet, the values placed by cursor moves from the form's
// PCL description (pcl_form_layout.h); or, with Summary, the transmittal
// page alone from the form's totals record. RunPclJob is the dialog's
// Print button.
//
// The printing of one form and of the transmittal reads its values
// through a plain record (FormItemValues, form_item.h), so that the streams
// are tested without a window; the job reads the window's table through
// PclJobSource.
//
// User-interface thread only.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/printing/pcl_form_layout.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

class TLaserDlg;
class TLaserPrinter;

// Every item of `items` at its place moved by `rows` and `columns`.
void PrintPclItems(TLaserPrinter& printer, std::span<const FormItem> items, const FormItemValues& values,
                   float rows, float columns);

// The top of a sheet, for slot 0 only: the overlay file (a file that
// cannot be read raises), or without one the page set-up and the cursor at
// the top left; then the sheet's font.
void StartPclSheet(TLaserPrinter& printer, const PclSheet& sheet, int32_t slot);

// One return in slot `slot` of `sheet` (slotRows lower per slot), as many
// times as the sheet lays it out.
void PrintPclForm(TLaserPrinter& printer, const PclSheet& sheet, const FormItemValues& values, int32_t slot);

// What the job reads of the form window.
struct PclJobSource {
    // The window's return table, walked from its first record; its
    // controls are disabled while the forms print.
    platform::TDataSet& Returns;
    const PclForm& Form;
    TLaserPrinter& Printer;
    // The window's caption, which titles each copy's job; the client's Id
    // and the transmittal's name ("W-3"), which title the transmittal's.
    std::string Caption;
    std::string ClientId;
    std::string TransmittalName;
    // The current return's values, the filer's included.
    std::function<FormItemValues()> CurrentReturn;
    // The transmittal's values: the totals record over the returns marked
    // for it.
    std::function<FormItemValues()> Transmittal;
    // Before the walk of the copies: false ends the run (the user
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
inline constexpr std::string_view kPclPreparingTransmittal = "Preparing Transmittal %s";
inline constexpr std::string_view kPclTransmittalPrinting = "Transmittal %s is complete and is now printing";
inline constexpr std::string_view kPclPrintingCopy = "Printing copy ";
inline constexpr std::string_view kPclNothingToPrint = "Nothing to print?";
inline constexpr std::string_view kPclTotalPrinted = "Total returns printed for each designated form: %u";

// One press of the dialog's Print button: the transmittal page alone with
// Summary, else each checked copy as a job of its own over the printable
// returns (not void, not printed, let through by the single-record
// restriction and the filter), marked printed with Mark as printed during
// the last copy. The printer is reset after a copy that printed only with
// the dialog's AutoRelease. A cancel drops the copy's job
// (platform::EAbort); a failure drops it and passes on. The dialog is idle
// again in every case.
void RunPclJob(TLaserDlg& dialog, PclJobSource& source);

} // namespace formkit
