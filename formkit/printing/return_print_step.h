// Printing a client's returns without a window: the token values of one
// return (the form's own tokens from its description, then the tokens
// every form knows), a plan of copies that answers the job loop's
// questions in place of the print dialog, and the step that prints the
// planned copies of the chosen returns through the job loop
// (form_print_job.h) to print job files. The form window's Print Forms
// gathers the same choices from its dialog and runs the same loop. A form
// whose returns print pages by their detail rows prints them through the
// printer its hooks make, as in its window. The step leaves the mouse
// cursor alone: a window that runs it shows its own hourglass.
//
// The thread that owns the tables; the job loop draws with Qt's painting.
#pragma once

#include "formkit/window/form_image_replay.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/return_print_choices.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
class MainWindowServices;
class TQLDM;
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

struct FormDescription;

// What the tokens of one return are read from.
struct ReturnTokenInputs {
    // The form's returns, on the return to print.
    const platform::TDataSet& Returns;
    const FormDescription& Form;
    std::string FormName;
    // The client row, the filer and return address blocks (PrintBlocks,
    // filled by the caller) and the postage indicia.
    datamodel::TQLDM& Module;
    const datamodel::ProgramValues& Program;
    // The print choices the tokens show: truncated TINs, the return's id.
    bool TruncateTINs = false;
    bool IncludeId = false;
};

// The value of one of the form's own tokens for the current return of
// `returns` of the active client `client` (the description's list, then
// FormHooks::TokenValue); std::nullopt for a token the form does not know.
std::optional<std::string> ReturnOwnTokenValue(const platform::TDataSet& returns, const platform::TDataSet& client,
                                               const FormDescription& form, const datamodel::ProgramValues& program,
                                               std::string_view token);

// The fill of the current return: its own tokens, then the common ones.
// The common values are read once, when this is called; the own tokens
// when asked, from the return then current. The references of `inputs`
// must outlive the answer.
TokenValues ReturnRecordTokens(const ReturnTokenInputs& inputs);

// One copy of a plan: its label (the job's title ends with it), its sheet
// and its form images.
struct ReturnPrintCopy {
    std::string Label;
    CopySheet Sheet = {};
    std::vector<std::string> Overlays;
};

// The copy the description gives the print dialog's box `box` (its
// overlay ids and sheet), labelled `label`; with `instructions`, the
// copy's INSTRUCTIONS box's images after it on a two-image sheet.
ReturnPrintCopy DescribedCopy(const FormDescription& form, GdiBox box, std::string label,
                              std::optional<GdiBox> instructions = std::nullopt);

// What to print.
struct ReturnPrintPlan {
    // The copies, in print order.
    std::vector<ReturnPrintCopy> Copies;
    // The Counter of the only return to print; 0: every return.
    int32_t SingleRecordCounter = 0;
    // The last copy marks each return it printed as printed.
    bool MarkPrinted = false;
    bool TruncateTINs = false;
    bool IncludeId = false;
    float HorzNudge = 0;
    float VertNudge = 0;
    float CopyAColOffset = 0;
    float CopyARowOffset = 0;
    // The jobs go to the PDF printer's folder rather than the program's
    // PDF folder.
    bool PdfPrinter = false;
    // Asked before each return; true ends the run (platform::EAbort) with
    // the pages of the open job kept. Empty: never.
    std::function<bool()> Cancelled = {};
    // After each return walked; may be empty.
    std::function<void()> ReturnWalked = {};
};

// A plan as the job loop's choices: the copies in turn, no summary, the
// status texts kept.
class PlannedPrintChoices final : public ReturnPrintChoices {
public:
    explicit PlannedPrintChoices(const ReturnPrintPlan& plan) : plan_(plan) {}

    bool SummaryChecked() const override { return false; }
    float SummaryColOffset() const override { return 0; }
    float SummaryRowOffset() const override { return 0; }
    float CopyAColOffset() const override { return plan_.CopyAColOffset; }
    float CopyARowOffset() const override { return plan_.CopyARowOffset; }
    int32_t CountCheckedCopies() const override;
    void PrepareNextCopy() override;
    void UncheckPrintedCopy() override;
    const std::string& CopyLabel() const override { return Current().Label; }
    const CopySheet& Sheet() const override { return Current().Sheet; }
    const std::vector<std::string>& OverlayList() const override { return Current().Overlays; }
    bool PdfPerCopy() const override { return false; }
    int32_t SingleRecordCounter() const override { return plan_.SingleRecordCounter; }
    bool IsRecordSelected(int32_t counter) const override;
    bool MarkPrintedChecked() const override { return plan_.MarkPrinted; }
    bool TruncateTINs() const override { return plan_.TruncateTINs; }
    bool SequenceChecked() const override { return plan_.IncludeId; }
    float GetHorzNudge() const override { return plan_.HorzNudge; }
    float GetVertNudge() const override { return plan_.VertNudge; }
    bool IsPdfPrinter() const override { return plan_.PdfPrinter; }
    const std::string& PdfNameField() const override { return noPdfName_; }
    bool PdfEncrypted() const override { return false; }
    bool PdfCombine() const override { return false; }
    void Poll() override;
    bool Cancelled() const override { return cancelled_; }
    void SetMeterTotal(int32_t /*total*/) override {}
    void StepMeter() override;
    void SetStatusText(std::string_view text) override { status_ = std::string(text); }
    void ClearStatusText() override { status_.clear(); }
    void SetPrinting(bool /*busy*/) override {}
    void WaitBetweenJobs() override {}

    // The last status text of the run ("Total returns printed ...").
    const std::string& StatusText() const noexcept { return status_; }

private:
    const ReturnPrintCopy& Current() const;

    const ReturnPrintPlan& plan_;
    // The copy PrepareNextCopy made current; the next one unprinted.
    std::size_t current_ = 0;
    std::size_t next_ = 0;
    bool prepared_ = false;
    bool cancelled_ = false;
    std::string status_;
    const std::string noPdfName_;
};

// What the returns are printed from and with.
struct ReturnPrintInputs {
    // The form's returns (an open data set), walked in the order of
    // PrefAscending; marked printed through it with Plan.MarkPrinted.
    platform::TDataSet& Returns;
    const FormDescription& Form;
    std::string FormName;
    // Titles the jobs: caption + " (" + copy label + ")".
    std::string Caption;
    datamodel::TQLDM& Module;
    datamodel::ProgramValues& Program;
    // The status line the printer reports clipped values to.
    datamodel::MainWindowServices& MainWindow;
    platform::ui::Dialogs& Dialogs;
    // The forms printer, selected by the caller; its resolution and
    // offsets place the forms.
    platform::print::Printer& Printer;
    // The form images; empty: the module's forms-overlay database.
    FormImageLoader LoadImage = {};
    ReturnPrintPlan Plan;
    // A return that could not be marked printed; may be empty.
    std::function<void(std::string_view line)> Warning = {};
};

// Prints the plan's copies of the chosen returns (neither void nor
// printed) through the job loop, the filer's address block read first;
// answers the print job files written, in order. Raises as PrintReturns
// (form_print_job.h): platform::EAbort when Plan.Cancelled ended the run,
// EFormImageError, the print document's EPrintError.
std::vector<std::string> PrintReturnsStep(ReturnPrintInputs& inputs);

} // namespace formkit
