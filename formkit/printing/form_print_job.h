// The print job loop of computer-drawn forms: what a form window binds to
// the Print button of its GDI print dialog (gdi_print_dialog.h), and what
// the print step without a window (return_print_step.h) runs. Each
// press prints the copies still checked, one print job per copy (titled
// caption + " (" + copy label + ")"), walking the window's returns in the
// order of PrefAscending. A return prints when the dialog's single-record
// restriction lets it through and it is neither void nor printed; its copy
// is the form images of the dialog's overlay list, filled with the
// return's values, laid out by the form's sheet layout on the sheet the
// copy carries (its paper, the printer switched to it for the copy and
// back; its images per sheet or pressure-seal mailer; the Copy A strip
// between forms; empty forms filling the copy's last sheet), or,
// when the list is empty, the form's values alone at the preprinted
// positions (the form's own drawer). On the last copy of the run with
// "Mark as printed" checked each printed return gets its Printed
// indicator. With PrefNewJobPerPage every PrefBatchSize pages make a job
// of their own, separated by the dialog's countdown.
//
// Jobs are PDF files: the PDF printer ("RODURID") writes one per job into
// the PDF output folder, any other printer into the program's PDF folder
// (shell::PrintJobFile).
//
// Cancelling (the dialog's Cancel, confirmed) ends the run at the next
// return, or after the batch pause, with the silent platform::EAbort.
// A cancelled or failed run drops its open job: no file of it is left
// (the canvas writes its file whole at the job's end, or not at all), and
// "Mark as printed" marks a return only once the job holding its pages
// was written. Jobs the run completed before stay as written.
//
// The loop asks its choices (return_print_choices.h) at every return
// whether the run goes on: the dialog's choices let pending events run
// there, so that its Cancel and countdown reach the run (Qt's
// user-interface thread only); a plan of copies (return_print_step.h)
// asks its own Cancelled.
#pragma once

#include "formkit/printing/detail_page_sequence.h"
#include "formkit/window/form_image_replay.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/description/form_description.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/pdf_output.h"
#include "formkit/description/summary_print_texts.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
} // namespace datamodel

namespace platform {
class TDataSet;
} // namespace platform

namespace platform::print {
class Printer;
} // namespace platform::print

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

class DetailReturnPrinter;
class FormPrinter;
class ReturnPrintChoices;
class TGDIDlg;
struct TaxChildFields;

// What the job loop works with; every reference must outlive the run.
struct FormPrintJobServices {
    // The beep at the end of a run.
    platform::ui::Dialogs& Dialogs;
    datamodel::ProgramValues& Program;
    datamodel::MainWindowServices& MainWindow;
    // The forms printer, selected by SetupFormPrinter.
    platform::print::Printer& Printer;
    // The form images (TQLDM::LoadFormOverlay in the program).
    FormImageLoader LoadImage;
    // After each job's file is complete: what the printer does with it
    // (the PDF printer places it by its settings); empty: nothing.
    std::function<void(const std::string& jobFile)> JobPrinted = {};
};

// Per-recipient PDF files of a run on the PDF printer: before each return
// that prints, the PDF printer's settings are written for it (one file per
// recipient, named by the dialog's PDF name field, protected with the TIN
// when asked), and after the run the distribution list of the protected
// files is written.
struct FormPrintPdf {
    PdfOutput& Output;
    // The folder the dialog's PDF questions chose.
    const std::string& Folder;
    std::string ClientId;
    std::string FormName;
    // The distribution-list values of the current return.
    std::function<PdfIndexRecipient()> Recipient;
    // Puts the PDF writer's settings back after a run that wrote files by
    // name.
    std::function<void()> ResetWriter;
    std::function<platform::TDateTime()> Now;
    // The return's TIN column, whose value protects a recipient's file
    // (the W-2c keeps the employee's in SSN).
    std::string_view TinColumn = "TIN";
};

// What the form window hands the job loop.
struct FormPrintSource {
    // The window's return table, positioned by the loop; its controls are
    // disabled while a copy prints.
    platform::TDataSet& Returns;
    // The window's print geometry and nudges (SetupFormPrinter filled the
    // geometry).
    TaxChildFields& Fields;
    // The window's caption, which titles the jobs.
    std::string Caption;
    FormSheetLayout Layout{};
    // The form's printed and VOID columns (RoleColumns): a return marked
    // either way is skipped, and the last copy marks through the printed
    // one; a form without them prints every selected return.
    RoleColumns Roles{};
    // The values of the current return's tokens for the copy being
    // printed; empty: every token prints as its own text.
    std::function<TokenValues(const ReturnPrintChoices& choices)> RecordTokens;
    // Draws the current return's values alone at the preprinted positions
    // of form slot `slot`, calling `beforeDrawing` (which begins the
    // return's page) before its first text; whether it drew anything. A
    // return it draws nothing of (a form without a preprinted layout)
    // takes no slot and no page and is not printed: a copy of no other
    // return ends "Nothing to print?" and writes no job. Empty: nothing
    // is drawn.
    std::function<bool(FormPrinter& printer, int32_t slot, const std::function<void()>& beforeDrawing)>
        DrawPreprinted;
    // The transmittal with Summary checked, as one job of its own (titled
    // caption + " 1096", the summary offsets as the nudges); empty: nothing
    // is printed ("Nothing to print?").
    std::function<void(FormPrinter& printer)> PrintTransmittal;
    // The window's Printing flag, set while a run prints; may be empty.
    std::function<void(bool printing)> SetWindowPrinting;
    // The PDF printer's per-recipient files; nullptr: none.
    FormPrintPdf* Pdf = nullptr;
    // One line for the window's warning log (a return that could not be
    // marked printed); may be empty.
    std::function<void(std::string_view line)> Warning = {};
    // Before the walk of the copies: false ends the run (the user
    // cancelled the form's print filter); may be empty.
    std::function<bool()> BeforeWalk = {};
    // Whether the current return passes that filter; may be empty.
    std::function<bool()> Matches = {};
    // A form whose returns print pages by their detail rows
    // (detail_page_sequence.h): the pages of its copies, and what loads
    // and fills each return (detail_return_printer.h). The copy's kind is
    // the number of entries of its overlay list; a kind without pages
    // prints nothing; each image is placed by its own box, moved by the
    // nudges, on the copy's paper and orientation; a return whose rows do
    // not all fit gets one line of the warning log in the run. nullptr:
    // the overlay list's panels.
    const DetailPrintPages* DetailPages = nullptr;
    DetailReturnPrinter* Detail = nullptr;
    // A summary drawn from the form images of the dialog's summary list on
    // the layout's SummaryPanels (not nudged), filled by this, in place of
    // PrintTransmittal; empty: PrintTransmittal.
    std::function<TokenValues()> SummaryTokens = {};
    // The summary's name in the messages and the job's title; "" the
    // 1096.
    std::string SummaryName = {};
    // Before a summary drawn from form images: the form's own step (the
    // W-3c's options); false ends the run silently. May be empty.
    std::function<bool()> BeforeSummary = {};
    // That summary's own status texts (preparing, done, and its totals
    // failed); nullptr: the transmittal's texts by SummaryName.
    const SummaryPrintTexts* SummaryTexts = nullptr;
    // Told true when the walk over the returns begins and false when it
    // ends, however it ends: the window shows the hourglass meanwhile (the
    // loop itself leaves the cursor alone). May be empty.
    std::function<void(bool walking)> Walking = {};
};

// Texts of the run.
inline constexpr std::string_view kPrintingCopyText = "Printing copy ";
inline constexpr std::string_view kNothingToPrintText = "Nothing to print?";
inline constexpr std::string_view kReturnsPrintedText = "Total returns printed for each designated form: ";
inline constexpr std::string_view kPreparingTransmittalText = "Preparing Transmittal 1096";
inline constexpr std::string_view kTransmittalPrintingText = "Transmittal 1096 is complete and is now printing";
// The same texts of a summary by its name ("1096", "W-3").
inline constexpr std::string_view kPreparingTransmittalPrefix = "Preparing Transmittal ";
inline constexpr std::string_view kTransmittalPrintingPrefix = "Transmittal ";
inline constexpr std::string_view kTransmittalPrintingSuffix = " is complete and is now printing";
// The summary's name when the form names none (the 1096).
inline constexpr std::string_view kDefaultSummaryName =
    kTransmittalPrintingText.substr(kTransmittalPrintingPrefix.size(), kTransmittalPrintingText.size() -
                                                                           kTransmittalPrintingPrefix.size() -
                                                                           kTransmittalPrintingSuffix.size());

// One run of the job loop over `choices` (see the top of this file):
// the dialog's Print button, or a plan of copies without a window
// (return_print_step.h). Raises as RunFormPrintJob; `choices` is idle
// again in every case.
void PrintReturns(ReturnPrintChoices& choices, const FormPrintJobServices& services, FormPrintSource& source);

// One press of the dialog's Print button (see the top of this file).
// Raises platform::EAbort when the run was cancelled, EFormImageError for
// an image that cannot be printed, and the print document's EPrintError
// for a job that cannot be written; the dialog is idle again in every
// case and the pages of the open job are kept.
void RunFormPrintJob(TGDIDlg& dialog, const FormPrintJobServices& services, FormPrintSource& source);

} // namespace formkit
