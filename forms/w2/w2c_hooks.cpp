// The W-2c's hooks (see w2c_hooks.h).
#include "forms/w2/w2c_hooks.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "efile/w2c_corrections.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "forms/w2/state_local_wage_command.h"
#include "forms/w2/w3c_options_dialog.h"
#include "forms/w2/w2c_commands.h"
#include "forms/w2/w2c_correction_marks.h"
#include "forms/w2/w2c_fetch.h"
#include "forms/w2/w3c_totals.h"
#include "forms/w2/w2c_image_tokens.h"
#include "forms/w2/w3c_totals_record.h"
#include "formkit/printing/form_record_tokens.h"
#include "platform/dataset/data_set.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"

#include <algorithm>
#include <string>

namespace forms::w2 {
namespace {

using formkit::FormMenu;

// A last name longer than this is stored trimmed.
constexpr std::size_t kLongLastName = 16;

// Whether the window browses its returns with no run busy.
bool Browsing(const formkit::FormCommandContext& context) {
    const platform::TDataSet& returns = context.returns;
    return returns.Active() && returns.State() == platform::dsBrowse &&
           (context.importing == nullptr || !*context.importing);
}

// Import Original W-2 Forms: browsing an empty W-2c table of a client with
// W-2s.
bool CanImportOriginals(const formkit::FormCommandContext& context);

// Swap: browsing a modifiable table with returns.
bool CanSwap(const formkit::FormCommandContext& context) {
    platform::TDataSet& returns = context.returns;
    return Browsing(context) && returns.CanModify() && !returns.IsEmpty();
}

// File > W-3c Additional Information: the client's W-3c figures, in the
// window's own dialog (one made for the run without a window).
void EditW3cOptions(const formkit::FormCommandContext& context) {
    if (context.window != nullptr)
        if (auto* own = context.window->findChild<TfmW3COptions*>(QString(), Qt::FindDirectChildrenOnly)) {
            own->exec();
            return;
        }
    TfmW3COptions dialog(context.services.DataModule, context.services.Desktop.dialogs,
                         context.services.Program.ActiveClientID, context.services.MainWindow.DialogParent());
    dialog.exec();
}

constexpr formkit::FormMenuItem kW2cMenuItems[] = {
    {.menu = FormMenu::File,
     .caption = "Import Original W-2 Forms...",
     .name = "muMainFileImportOriginalW2Forms",
     .run = ImportOriginalW2Forms,
     .enabled = CanImportOriginals},
    {.menu = FormMenu::File, .caption = kW3cOptionsCaption, .name = "muMainFileW3cOptions", .run = EditW3cOptions},
    {.menu = FormMenu::File,
     .caption = "State && Local Wage Report",
     .name = "muMainFileStateWageReport",
     .run = CorrectedWageReportMenuCommand,
     .shortcut = "Ctrl+S",
     .enabled = WageReportEnabled},
    {.menu = FormMenu::Tools,
     .caption = "Swap Previous <-> Corrected...",
     .name = "muMainToolsSwap",
     .run = SwapPreviousAndCorrected,
     .enabled = CanSwap},
};

// The client's table named `prefix` + client id, read only; nullptr when
// it does not exist.
std::unique_ptr<zod::TZODTable> OpenClientTable(datamodel::TQLDM& module, std::string_view prefix,
                                                std::string_view clientId) {
    const std::string name = std::string(prefix) + std::string(platform::TrimView(clientId));
    if (!module.ZEVIRezuZaduBase().TableExists(name)) return nullptr;
    auto table = std::make_unique<zod::TZODTable>();
    table->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    table->SetTableName(name);
    table->SetReadOnly(true);
    table->Open();
    return table;
}

bool CanImportOriginals(const formkit::FormCommandContext& context) {
    if (!Browsing(context) || !context.returns.IsEmpty() || !context.returns.CanModify()) return false;
    try {
        const std::unique_ptr<zod::TZODTable> w2s =
            OpenClientTable(context.services.DataModule, "T0W2", context.services.Program.ActiveClientID);
        return w2s != nullptr && !w2s->IsEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::span<const formkit::FormMenuItem> W2cHooks::MenuItems() const { return kW2cMenuItems; }

void W2cHooks::Created(formkit::TTaxChild& window) const {
    const formkit::TaxChildServices& services = window.Services();
    // A child of the window: it goes with it.
    new TfmW3COptions(services.DataModule, services.Desktop.dialogs, services.Program.ActiveClientID, &window);
    InstallW2cCorrectionMarks(window);
}

void W2cHooks::WindowStateChanged(formkit::TTaxChild& window) const { RemarkW2cCorrections(window); }

void W2cHooks::BeforePost(platform::TDataSet& record, const formkit::FormDescription&, bool) const {
    platform::TField* last = record.FindField("LastName");
    if (last == nullptr || last->IsNull()) return;
    const std::string trimmed = platform::TrimStr(last->AsString());
    if (trimmed.size() > kLongLastName && trimmed != last->AsString()) last->SetAsString(trimmed);
}

void W2cHooks::FieldChanged(platform::TDataSet& record, const formkit::FormDescription&,
                            std::string_view field) const {
    if (!efile::W2cIsBox14Line(field)) return;
    const std::string line(field.substr(1));
    platform::TField* correct = record.FindField("C" + line);
    const platform::TField* previous = record.FindField("P" + line);
    if (correct == nullptr || previous == nullptr) return;
    const auto empty = [](const platform::TField& side) {
        return side.IsNull() || platform::TrimStr(side.AsString()).empty();
    };
    if (field.front() == 'P') {
        if (empty(*previous) && !correct->IsNull() && empty(*correct)) correct->Clear();
        return;
    }
    if (!correct->IsNull() || empty(*previous)) return;
    correct->SetAsString(std::string(efile::kW2cBlankedLine));
}

void W2cHooks::NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const {
    const formkit::FormCommandContext context = window.OwnCommandContext();
    datamodel::TQLDM& module = context.services.DataModule;
    const std::string& clientId = context.services.Program.ActiveClientID;
    const bool importing = context.importing != nullptr && *context.importing;
    std::string year;
    std::unique_ptr<zod::TZODTable> w2cs = OpenClientTable(module, "TW2C", clientId);
    const bool empty = w2cs == nullptr || w2cs->IsEmpty();
    if (!empty) {
        w2cs->Last();
        year = platform::TrimStr(w2cs->FieldByName("Year").AsString());
    }
    w2cs.reset();
    if (year.empty() || year == "0") {
        zod::TZODTable& client = module.Client();
        if (const platform::TField* taxYear = client.Active() ? client.FindField("TaxYear") : nullptr)
            year = platform::TrimStr(taxYear->AsString());
    }
    if (!year.empty()) record.FieldByName("Year").SetAsString(year);
    if (importing || !empty) return;
    // The hint, when the client filed W-2s; a W-2 table that cannot be
    // read gives none.
    bool hasW2s = false;
    try {
        const std::unique_ptr<zod::TZODTable> w2s = OpenClientTable(module, "T0W2", clientId);
        hasW2s = w2s != nullptr && !w2s->IsEmpty();
    } catch (const std::exception&) {
        hasW2s = false;
    }
    if (!hasW2s) return;
    platform::ui::MessageBoxRequest request = platform::ui::MessageDialog(
        platform::ui::DialogType::Information, std::string(kW2cFetchHint), platform::ui::DialogButtons::Ok);
    request.Caption = std::string(kW2cFetchHintCaption);
    context.services.Desktop.dialogs.ShowMessageBox(request);
}

void W2cHooks::BeforeTotals(const formkit::FormCommandContext& context, bool forSummary) const {
    platform::TDataSet& returns = context.returns;
    W3cTally tally(forSummary, {});
    for (returns.First(); !returns.Eof(); returns.Next()) {
        try {
            tally.Add(formkit::DataSetRecordView(returns));
        } catch (const platform::Exception& error) {
            // Shown with its final period; the run ends silently.
            if (error.Message() != kW3cMixedYears) throw;
            datamodel::ErrorAbort(context.services.Desktop.dialogs, kW3cMixedYears);
        }
    }
}

void W2cHooks::TotalsShown(platform::TDataSet& returns, platform::TDataSet& record,
                           const formkit::FormDescription& form) const {
    W3cTally tally(false, {});
    for (; !returns.Eof(); returns.Next()) tally.Add(formkit::DataSetRecordView(returns));
    for (const std::string_view column : form.totals.summedAmounts) {
        const auto sum = W3cSumOfColumn(column);
        if (!sum) continue;
        record.FieldByName(column).SetAsCurrency(tally.Totals().Sum(sum->first, sum->second));
    }
}

void W2cHooks::BoxLeft(const formkit::FormCommandContext& context, std::string_view field) const {
    if (field != "PState1" && field != "PState2" && field != "CState1" && field != "CState2") return;
    platform::TDataSet& record = context.returns;
    platform::TField& id = record.FieldByName(std::string(field) + "ID");
    const std::string state = platform::TrimStr(record.FieldByName(field).AsString());
    if (state.empty()) {
        if (!platform::TrimStr(id.AsString()).empty()) id.SetAsString("");
        return;
    }
    if (!platform::TrimStr(id.AsString()).empty()) return;
    const std::string clientId =
        ClientStateId(context.services.DataModule, context.services.Program.ActiveClientID, state);
    if (!clientId.empty()) id.SetAsString(clientId);
}

bool W2cHooks::BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const {
    if (!FetchesW2(field)) return false;
    FetchOriginalW2(context);
    return true;
}

std::optional<std::string> W2cHooks::TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                                const formkit::FormDescription&, std::string_view token) const {
    return W2cHookTokenValue(record, client, token);
}

std::vector<std::string> W2cReportingStates(platform::TDataSet& returns) {
    std::vector<std::string> states;
    if (!returns.Active() || returns.IsEmpty()) return states;
    const platform::TBookmark current = returns.GetBookmark();
    returns.DisableControls();
    try {
        for (returns.First(); !returns.Eof(); returns.Next()) {
            const platform::TField* voided = returns.FindField("Void");
            if (voided != nullptr && !voided->IsNull() && voided->AsBoolean()) continue;
            for (const std::string_view field : {"PState1", "PState2", "CState1", "CState2"}) {
                const std::string state = formkit::ReturnText(returns, field);
                if (state.empty() || std::ranges::find(states, state) != states.end()) continue;
                states.push_back(state);
            }
        }
    } catch (...) {
        returns.EnableControls();
        throw;
    }
    returns.EnableControls();
    try {
        returns.GotoBookmark(current);
    } catch (const platform::Exception&) {
        returns.Refresh();
    }
    return states;
}

namespace {

// The window's W-3c options dialog; nullptr without a window.
TfmW3COptions* OwnW3cOptions(const formkit::FormCommandContext& context) {
    if (context.window == nullptr) return nullptr;
    return context.window->findChild<TfmW3COptions*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

bool W2cHooks::PrintFormsReady(const formkit::FormCommandContext& context) const {
    if (TfmW3COptions* options = OwnW3cOptions(context)) options->SetReportingStates(W2cReportingStates(context.returns));
    return true;
}

bool W2cHooks::BeforeSummaryPrint(const formkit::FormCommandContext& context) const {
    TfmW3COptions* options = OwnW3cOptions(context);
    return options == nullptr || options->exec() == QDialog::Accepted;
}

std::unique_ptr<formkit::RecordView> W2cHooks::TransmittalRecord(const formkit::FormCommandContext& context) const {
    platform::TDataSet& returns = context.returns;
    zod::TZODTable& client = context.services.DataModule.Client();
    const TfmW3COptions* dialog = OwnW3cOptions(context);
    const W3cPrintOptions options = dialog != nullptr ? dialog->PrintOptions() : W3cPrintOptions{};
    const std::string reportingState = dialog != nullptr ? dialog->ReportingState() : std::string();
    // The form corrected of the return the window stands on.
    const std::string corrected =
        returns.Active() && !returns.IsEmpty()
            ? W2cFormCorrected(formkit::ReturnText(returns, "Year"), formkit::ReturnText(client, "MMREFTaxCode"))
            : std::string();
    W3cTally tally(true, reportingState);
    if (returns.Active()) {
        for (returns.First(); !returns.Eof(); returns.Next()) {
            try {
                tally.Add(formkit::DataSetRecordView(returns));
            } catch (const platform::Exception& error) {
                // Shown with its final period; the run ends silently.
                if (error.Message() != kW3cMixedYears) throw;
                datamodel::ErrorAbort(context.services.Desktop.dialogs, kW3cMixedYears);
            }
        }
    }
    return W3cTotalsRecord(tally.Totals(), options, corrected, std::make_unique<formkit::DataSetRecordView>(client));
}

const W2cHooks kW2cHooks;

} // namespace forms::w2
