// The dot-matrix print job of a form window: the returns printed as text
// lines onto preprinted continuous forms (several forms to a 66-line page),
// the 1096 transmittal page and the alignment sample, through
// TGenericPrinter, from the form's dot-matrix description
// (dot_matrix_layout.h). The dialog TDotMatrixDlg holds the user's choice;
// RunDotMatrixJob is its Print button.
//
// The printing of one form and of the 1096 page reads its values through
// plain records (DotMatrixReturn, DotMatrixTransmittal), so that they are
// tested byte for byte without a window; the job reads the window's table
// through DotMatrixJobSource.
//
// Zero amounts follow the printer's SuppressZeros; a return prints its
// zeros when it is itself a corrected (CORR G) return, the 1096 page when
// the client files corrected returns.
//
// User-interface thread only.
#pragma once

#include "formkit/printing/dot_matrix_layout.h"
#include "formkit/description/form_description.h"
#include "platform/base/currency.h"
#include "platform/datetime/date_time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

class TDotMatrixDlg;
class TGenericPrinter;

// The values of one return as one form prints them.
struct DotMatrixReturn {
    // The text, amount and Boolean columns of the return (an unknown
    // column reads empty, 0, false).
    std::function<std::string(std::string_view field)> Text;
    std::function<platform::Currency(std::string_view field)> Amount;
    std::function<bool(std::string_view field)> Flag;
    // The date columns (0: no date); unset on a form without Date items.
    std::function<platform::TDateTime(std::string_view field)> Date;
    // The client's text columns; unset on a form without ClientText items.
    std::function<std::string(std::string_view field)> ClientText;
    // The filer's block (lines 1 to 5), telephone line and formatted TIN.
    std::array<std::string, 5> Filer;
    std::string FilerPhone;
    std::string FilerTin;
    // The tax-year text of the print dialog.
    std::string TaxYear;
    // PrefSuppressDashes: TINs print as stored, without dashes.
    bool SuppressDashes = false;
    // The form's columns by role (its CORR (G) column sets the printer's
    // PrintCorrected, its VOID column is set in the alignment sample) and
    // its state lines (a StateId item names its line by number).
    RoleColumns Roles;
    std::span<const StateLineColumns> StateLines;
    // The value of one of the form's own image tokens for the return
    // (Token items); unset, or std::nullopt: nothing is printed.
    std::function<std::optional<std::string>(std::string_view token)> Token;
};

// The text an item of `form` prints for `values` (amounts excepted: they
// go through the printer's amount picture); empty prints nothing.
std::string DotMatrixItemText(const DotMatrixItem& item, const DotMatrixReturn& values);

// One form: every line of it, `form.linesPerForm` line ends in all. The
// printer's PrintCorrected is the return's own CORR (G) column while it
// prints (false for a form without one).
void PrintDotMatrixForm(TGenericPrinter& printer, const DotMatrixForm& form, const DotMatrixReturn& values);

// The return the alignment sample prints: names and streets of 32 "X", a
// city of 15, "XX" "XXXXX" "XXXX", the VOID column of `filer.Roles` and
// the form's alignment flags set, its alignment date `today`, every amount
// 0 but the form's alignment amounts; `filer` and the rest as for a
// return. Nothing of it is stored.
DotMatrixReturn DotMatrixAlignmentSample(const DotMatrixForm& form, DotMatrixReturn filer, platform::TDateTime today);

// The values of the 1096 page.
struct DotMatrixTransmittal {
    std::string Name1, Name2, Street1, Street2;
    // The city line: foreign clients Street3, MMREFForeignState and
    // MMREFPostalCode fitted to 40; else City, State and Zip.
    bool Foreign = false;
    std::string Street3, ForeignState, PostalCode;
    std::string City, State, Zip;
    std::string Contact, Telephone, EMail, Fax;
    std::string TINType, TIN;
    bool SuppressDashes = false;
    int32_t FormCount = 0;
    platform::Currency TaxWithheld;
    platform::Currency TotalReported;
    // The client files corrected returns: zero amounts print.
    bool Corrected = false;
};

// The 1096 page of `form`: the client's block, the counts and totals on
// line 13, the "X" in the form's type box, then the top of the next page.
void PrintDotMatrixTransmittal(TGenericPrinter& printer, const DotMatrixForm& form,
                               const DotMatrixTransmittal& values);

// What the job reads of the form window.
struct DotMatrixJobSource {
    // The window's return table, walked from its first record; its
    // controls are disabled while the forms print.
    platform::TDataSet& Returns;
    const DotMatrixForm& Form;
    TGenericPrinter& Printer;
    // The window's caption, which titles the forms' job; the client's Id,
    // which titles the 1096 job ("1096 " + Id).
    std::string Caption;
    std::string ClientId;
    // PrefSuppressZero, restored after the alignment sample.
    bool SuppressZeros = true;
    // The current return's values, the filer and the tax year included.
    std::function<DotMatrixReturn()> CurrentReturn;
    // The values of the alignment sample's filer (its return is made up).
    std::function<DotMatrixReturn()> SampleFiler;
    // Today's date, from the desktop's clock, for the sample's date box.
    std::function<platform::TDateTime()> Today;
    // The 1096 values; with `alignment` the sample counts (9999 forms,
    // 9999999.99 twice), else the totals of the returns marked for it.
    std::function<DotMatrixTransmittal(bool alignment)> Transmittal;
    // The window's Printing flag; may be empty.
    std::function<void(bool printing)> SetWindowPrinting;
    // One line for the window's warning log (a return that could not be
    // marked printed); may be empty.
    std::function<void(std::string_view line)> Warning = {};
    // The form's columns by role: a return whose printed or VOID column is
    // set is passed over, and Mark as printed sets the printed column (a
    // form without one passes over no return and marks none).
    RoleColumns Roles = {};
    // The value of one of the form's own tokens for the alignment sample
    // `sample` (worked out from its made-up columns, not the window's
    // return); empty: the sample's Token items print nothing.
    std::function<std::optional<std::string>(const DotMatrixReturn& sample, std::string_view token)> SampleToken = {};
};

// Texts of the run.
inline constexpr std::string_view kDotPreparingTransmittal = "Preparing Transmittal 1096";
inline constexpr std::string_view kDotTransmittalPrinting = "Transmittal 1096 is complete and is now printing";
inline constexpr std::string_view kDotPrinting = "Printing ";
inline constexpr std::string_view kDotTotalPrinted = "Total forms printed: ";

// One press of the dialog's Print button: the 1096 page with Summary, the
// alignment sample with Alignment, else the printable returns (not void,
// not printed, let through by the single-record restriction), marked
// printed with Mark as printed. The rest of the last page is fed out. A
// cancel drops the job (platform::EAbort); a printer failure ends through
// the printer's error report. The dialog is idle again in every case.
void RunDotMatrixJob(TDotMatrixDlg& dialog, DotMatrixJobSource& source);

} // namespace formkit
