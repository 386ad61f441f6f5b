// The 1095-C employee's hooks (see aca_hooks.h): the plan start month and
// the grid's ZIP codes as stored, and the post's refusals in their order
// (the SSN, the required texts, the unique record ID of a corrected
// return, then the monthly grid's rules); the window's repeat button and
// month copy (offer_grid_window.h) and the record line's unique record ID
// (urid_button.h).
#include "forms/aca/aca_codes.h"
#include "forms/aca/aca_hooks.h"
#include "forms/aca/aca_file_commands.h"
#include "forms/aca/aca_roll_forward_steps.h"
#include "formkit/files/roll_forward_dialog.h"
#include "formkit/window/tax_child.h"
#include "forms/aca/aca_print.h"
#include "forms/aca/aca_totals.h"

#include "datamodel/string_resources.h"
#include "forms/aca/covered_individuals_file_items.h"
#include "forms/aca/covered_individuals_menu.h"
#include "forms/aca/urid_button.h"
#include "forms/aca/urid_posting.h"
#include "forms/aca/form_1094c_options_dialog.h"
#include "forms/aca/offer_grid_window.h"
#include "forms/aca/self_insured_adjustment.h"
#include "datamodel/text_routines.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"

#include <array>

namespace forms::aca {
namespace {

using formkit::EntryCheck;
using formkit::EntryCheckFailure;

// One hooks object without state of its own serves every 1095-C window; what it needs arrives as
// the window, record or context of each call. Around a post, BeforePost rewrites the plan start
// and ZIP codes into their stored form, and CheckPost returns the first reason to refuse, or
// nothing. CheckPost goes from the SSN and required texts to the unique record ID and then to the
// grid rules of offer_grid.cpp. The remaining hooks hand their work to the shared ACA functions.
// The functions after the class give other sources the same text check, employee name and grid
// rows.
struct EmployeeRequiredColumn {
    std::string_view field;
    std::string_view caption;
    bool domesticOnly = false;
};
// The order here is the order in which missing texts are reported, and the caption is put into the
// message. The entries marked true are waived for a foreign address.
constexpr EmployeeRequiredColumn kEmployeeRequired[] = {
    {"FirstName", "First name"}, {"LastName", "Last name"}, {"Street", "Street Address"},
    {"City", "City", true},      {"State", "State", true},  {"Zip", "Zip Code", true},
};

std::string EmployeeTrimmed(std::string_view text) { return platform::TrimStr(std::string(text)); }

// A column the record lacks is skipped, and an equal value is not written again. Null counts as
// different even from an empty text, so the value is then written.
void EmployeeSetText(platform::TDataSet& record, std::string_view column, const std::string& value) {
    platform::TField* field = record.FindField(column);
    if (field != nullptr && (field->IsNull() || field->AsString() != value)) field->SetAsString(value);
}

constexpr formkit::FormMenuItem kEmployeeMenuItems[] = {
    kManageCoveredIndividualsItem,
    {.menu = formkit::FormMenu::Tools, .caption = "Adjust Self-Insured Indicators...",
     .name = "muMainToolsAdjustSelfInsured", .run = &RunSelfInsuredAdjustment},
    {.menu = formkit::FormMenu::File, .caption = "Transmittal 1094-C Options",
     .name = "muMainFileManageTransmittal1094C", .run = &RunEdit1094COptions},
    kPostUridItem1095C,
    kEmployeeTextImportMenu,
    kEmployeeExportMenu,
};

class Form1095CHooks final : public formkit::FormHooks {
public:
    // The span only views the table above, which is static and so outlives any window that holds
    // on to it.
    std::span<const formkit::FormMenuItem> MenuItems() const override { return kEmployeeMenuItems; }

    // Creates the controls that the two hooks below refresh, so it has to run before them.
    void Created(formkit::TTaxChild& window) const override {
        AddOfferGridControls(window);
        AddUridControls(window, kLocateEmployeeFilersHint);
    }
    void WindowStateChanged(formkit::TTaxChild& window) const override {
        UpdateRepeatButton(window);
        ShowUridControls(window);
    }
    // The repeat button is left alone here; it is refreshed with the window state, while the
    // record ID controls follow the record as well.
    void RecordChanged(formkit::TTaxChild& window, const formkit::RecordView&) const override {
        ShowUridControls(window);
    }
    void Posted(formkit::TTaxChild& window, const formkit::RecordView& record) const override {
        LastEmployeePosted(window, record);
    }

    void BeforePost(platform::TDataSet& record, const formkit::FormDescription&, bool) const override {
        // A null plan start is passed on as empty text and stored as "00"; "3" becomes "03".
        if (const platform::TField* planStart = record.FindField("PlanStart"))
            EmployeeSetText(record, "PlanStart", StoredPlanStart(planStart->IsNull() ? "" : planStart->AsString()));
        // Row 0 is the 12-month column, so the loop covers it together with the months. A null ZIP
        // stays null, unlike a null plan start, and "501" becomes "00501".
        for (std::size_t row = 0; row < kMonthPrefixes.size(); ++row) {
            const std::string column = GridColumn(row, 'Z');
            if (const platform::TField* zip = record.FindField(column); zip != nullptr && !zip->IsNull())
                EmployeeSetText(record, column, StoredZip(zip->AsString()));
        }
    }

    std::optional<EntryCheckFailure> CheckPost(platform::TDataSet& record, const formkit::FormDescription&,
                                               const formkit::PostCheckContext& context) const override {
        const formkit::DataSetRecordView view(record);
        if (std::optional<EntryCheckFailure> failure = EmployeeTextFailure(view)) return failure;
        // The question comes after the text checks, so a return that is refused for a missing name
        // does not ask first. The stored ID is offered as the starting text. Without an answer the
        // stored ID stays and the checks go on.
        if (view.Flag("Corrected")) {
            const std::optional<std::string> answer = context.Dialogs.AskText(
                {"Correction Record Identification", "Unique Record ID (URID)", EmployeeTrimmed(view.Text("CorrectedRecordID"))});
            if (answer) EmployeeSetText(record, "CorrectedRecordID", platform::AnsiUpperCase(datamodel::StripBlanks(*answer)));
        }
        // Only the message and the field to focus are taken over; Check keeps its default value,
        // unlike in the failures of EmployeeTextFailure.
        if (std::optional<GridFailure> grid = FirstGridFailure(ReadOfferGrid(view), view.Text("Age"), context.TaxYear)) {
            EntryCheckFailure failure;
            failure.Text = std::move(grid->Text);
            failure.FocusField = std::move(grid->FocusField);
            return failure;
        }
        return std::nullopt;
    }
    std::unique_ptr<formkit::DetailReturnPrinter> DetailPrinter(
        const formkit::DetailPrintContext& context) const override {
        return MakeAcaReturnPrinter(context, false);
    }
    bool PrintFormsReady(const formkit::FormCommandContext& context) const override {
        return AcaContactReady(context);
    }
    bool RunFileCommand(formkit::TTaxChild& window, formkit::FileItem item) const override {
        return RunAcaFileCommand(window, item);
    }
    void RollForwardRecord(const formkit::RecordView&, platform::TDataSet& record,
                           const formkit::FormDescription&) const override {
        StartCarriedReturn(record, true);
    }
    void RollForwardBeside(formkit::TTaxChild& window, const std::string& priorDatabase,
                           const formkit::RollForwardChoices& choices) const override {
        // Runs only when the dialog's extra choice was set, and for the client of this window
        // alone.
        if (choices.Other) RollTransmittalForward(priorDatabase, window.Fields().ClientId);
    }
    std::optional<formkit::TotalsTexts> TotalsMessage(const formkit::FormCommandContext& context,
                                                     const formkit::FormTotals& totals) const override {
        return AcaTotalsMessage(context, totals, false);
    }
};

const Form1095CHooks kEmployeeHooks;

} // namespace

// The object itself is local to this file; this reference is the name by which the form
// description reaches it.
const formkit::FormHooks& k1095CHooks = kEmployeeHooks;

std::string PersonName(const formkit::RecordView& record) {
    return EmployeeTrimmed(datamodel::JoinWithBlanks(record.Text("FirstName"), record.Text("MiddleInitial"),
                                             record.Text("LastName"), record.Text("Suffix")));
}

// Throws EOfferConflict when the employee has both a 12-month cost and a monthly one. The name is
// passed only for that message.
OfferAndCoverageRows LoadOfferAndCoverage(const formkit::RecordView& employee) {
    return LoadOfferAndCoverage(ReadOfferGrid(employee), PersonName(employee));
}

// Stops at the first missing text, the SSN before the table. Texts are trimmed first, so one of
// blanks alone counts as missing. A foreign employee without state and ZIP passes, while a
// domestic one is sent to the State field.
std::optional<EntryCheckFailure> EmployeeTextFailure(const formkit::RecordView& record) {
    if (EmployeeTrimmed(record.Text("TIN")).empty()) {
        EntryCheckFailure failure;
        failure.Check = EntryCheck::TinMissing;
        failure.Text = "SSN is required";
        failure.FocusField = "TIN";
        return failure;
    }
    const bool foreign = record.Flag("Foreign");
    for (const EmployeeRequiredColumn& required : kEmployeeRequired) {
        if ((required.domesticOnly && foreign) || !EmployeeTrimmed(record.Text(required.field)).empty()) continue;
        EntryCheckFailure failure;
        failure.Check = EntryCheck::RequiredText;
        failure.Resource = datamodel::kStrFieldRequiresInput;
        failure.Text = platform::Format(datamodel::LoadStr(failure.Resource), required.caption);
        failure.FocusField = std::string(required.field);
        return failure;
    }
    return std::nullopt;
}

} // namespace forms::aca
