// The W-2's hooks (see w2_hooks.h).
#include "forms/w2/w2_hooks.h"

#include "forms/w2/nq_plans_command.h"
#include "forms/w2/state_local_wage_command.h"
#include "forms/w2/w2_control_numbers.h"
#include "forms/w2/w2_entry_rules.h"
#include "forms/w2/w2_fica_commands.h"
#include "forms/w2/w2_fica.h"
#include "forms/w2/w2_image_tokens.h"
#include "forms/w2/w2_territory_instructions.h"
#include "forms/w2/w3_totals.h"
#include "forms/w2/w3_totals_record.h"
#include "forms/w2/state_local_dialog.h"
#include "forms/w2/state_local_filter.h"
#include "formkit/description/filer_state_number.h"
#include "formkit/window/tax_child.h"
#include "forms/w2/w3_transmittal.h"
#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/pcl_form_layout.h"
#include "datamodel/program_values.h"
#include "platform/base/exception.h"
#include "formkit/window/tax_child_services.h"
#include "formkit/description/form_amounts.h"
#include "platform/base/currency.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace forms::w2 {
namespace {

constexpr std::array<std::string_view, 4> kBox12CodeColumns = {"B12Code1", "B12Code2", "B12Code3", "B12Code4"};
constexpr std::array<std::string_view, 4> kBox14Columns = {"B14Line1", "B14Line2", "B14Line3", "B14Line4"};
constexpr std::array<std::string_view, 4> kBox12AmountColumns = {"B12Amt1", "B12Amt2", "B12Amt3", "B12Amt4"};

// The columns of one state line.
struct StateLine {
    std::string_view state, taxable, wages, tax, local, localWages, localTax;
};
constexpr std::array<StateLine, 2> kStateLines = {{
    {"State1", "State1Taxable", "State1Wages", "State1Tax", "Local1", "Local1Wages", "Local1Tax"},
    {"State2", "State2Taxable", "State2Wages", "State2Tax", "Local2", "Local2Wages", "Local2Tax"},
}};

std::string ReadText(const platform::TDataSet& record, std::string_view field) {
    const platform::TField* column = record.FindField(field);
    return column != nullptr && !column->IsNull() ? column->AsString() : std::string();
}
bool ReadFlag(const platform::TDataSet& record, std::string_view field) {
    const platform::TField* column = record.FindField(field);
    return column != nullptr && !column->IsNull() && column->AsBoolean();
}
int64_t ReadAmount(const platform::TDataSet& record, std::string_view field) {
    const platform::TField* column = record.FindField(field);
    return column != nullptr && !column->IsNull() ? column->AsCurrency() : 0;
}
// Each setter writes only a changed value, so that the change it makes
// does not come back through FieldChanged without end.
void WriteText(platform::TDataSet& record, std::string_view field, const std::string& value) {
    platform::TField* column = record.FindField(field);
    if (column != nullptr && (column->IsNull() || column->AsString() != value)) column->SetAsString(value);
}
void WriteAmount(platform::TDataSet& record, std::string_view field, int64_t value) {
    platform::TField* column = record.FindField(field);
    if (column != nullptr && (column->IsNull() || column->AsCurrency() != value)) column->SetAsCurrency(value);
}

constexpr formkit::FormMenuItem kW2MenuItems[] = {
    {.menu = formkit::FormMenu::File, .caption = "Compute FICA", .name = "muMainFileComputeFICA",
     .run = &ComputeFicaForCurrent, .shortcut = "F6", .enabled = &ComputeFicaEnabled, .focusAfter = "SSWages"},
    {.menu = formkit::FormMenu::Tools, .caption = "Compute FICA for All Employees...",
     .name = "muMainToolsComputeFICA", .run = &ComputeFicaForAllEmployees, .enabled = &ComputeFicaForAllEnabled},
    {.menu = formkit::FormMenu::Tools, .caption = "Assign Control Numbers...",
     .name = "muMainToolsAssignControlNumbers", .run = &AssignControlNumbersCommand,
     .enabled = &AssignControlNumbersEnabled},
    {.menu = formkit::FormMenu::File, .caption = "State && Local Wage Report", .name = "muMainFileStateWageReport",
     .run = &WageReportMenuCommand, .shortcut = "Ctrl+S", .enabled = &WageReportEnabled},
    kTerritoryInstructionsMenu,
};

} // namespace

void W2Hooks::FieldChanged(platform::TDataSet& record, const formkit::FormDescription&,
                           std::string_view field) const {
    for (std::size_t slot = 0; slot < kBox12CodeColumns.size(); ++slot) {
        if (field == kBox12CodeColumns[slot] && platform::TrimStr(ReadText(record, field)).empty())
            WriteAmount(record, kBox12AmountColumns[slot], 0);
        if (field == kBox12AmountColumns[slot] && ReadAmount(record, field) == 0) WriteText(record, kBox12CodeColumns[slot], "");
    }
    if (field == "State") {
        const std::array<std::string, 3> lines =
            NewJerseyBox14(ReadText(record, "State"), {ReadText(record, "B14Line1"), ReadText(record, "B14Line2"),
                                                   ReadText(record, "B14Line3")});
        WriteText(record, "B14Line1", lines[0]);
        WriteText(record, "B14Line2", lines[1]);
        WriteText(record, "B14Line3", lines[2]);
    }
    if (field == "Wages") {
        const std::string state1 = ReadText(record, "State1");
        const std::string state2 = ReadText(record, "State2");
        const Box16Lines lines{state1, ReadFlag(record, "State1Taxable"), state2, ReadFlag(record, "State2Taxable")};
        if (const std::optional<int> line = Box16LineFor(lines, record.State() == platform::dsInsert))
            WriteAmount(record, kStateLines[static_cast<std::size_t>(*line)].wages, ReadAmount(record, "Wages"));
    }
    for (const StateLine& line : kStateLines) {
        if (field != line.state || !platform::TrimStr(ReadText(record, line.state)).empty()) continue;
        WriteAmount(record, line.wages, 0);
        WriteAmount(record, line.tax, 0);
        WriteText(record, line.local, "");
        WriteAmount(record, line.localWages, 0);
        WriteAmount(record, line.localTax, 0);
    }
}

std::optional<formkit::FormBalloon> W2Hooks::FieldBalloon(const formkit::RecordView& record,
                                                          const formkit::FormDescription&,
                                                          std::string_view field) const {
    if (field == "RetirementPlan") return formkit::FormBalloon{};
    for (std::size_t slot = 0; slot < kBox12AmountColumns.size(); ++slot) {
        if (field != kBox12AmountColumns[slot]) continue;
        if (!record.Flag("RetirementPlan") && IsRetirementPlanCode(record.Text(kBox12CodeColumns[slot])) &&
            record.Amount(field) > 0)
            return formkit::FormBalloon{std::string(kRetirementPlanTitle), std::string(kRetirementPlanText)};
        return formkit::FormBalloon{};
    }
    return std::nullopt;
}

bool W2Hooks::PrintFormsReady(const formkit::FormCommandContext& context) const {
    const datamodel::ProgramValues& program = context.services.Program;
    // The dot-matrix and PCL paths have their own refusals.
    if (program.PrintMethod == "D" || program.PrintMethod == "L") return true;
    const std::string taxCode = formkit::ReturnText(context.services.DataModule.Client(), "MMREFTaxCode");
    if (!taxCode.empty() && kGdiRefusedJurisdictions.find(taxCode.front()) != std::string_view::npos)
        throw platform::Exception(std::string(kGdiRefusalPrefix) + std::string(formkit::kPclJurisdictionRefused));
    return true;
}

std::optional<std::string> W2Hooks::TokenValue(const formkit::RecordView& record,
                                               const formkit::RecordView& /*client*/,
                                               const formkit::FormDescription& /*form*/,
                                               std::string_view token) const {
    return W2HookTokenValue(record, token);
}

std::optional<std::string> W2Hooks::SettingsTokenValue(const formkit::RecordView& record,
                                                       const datamodel::ProgramValues& program,
                                                       std::string_view token) const {
    return W2SettingsTokenValue(record, program, token);
}

std::unique_ptr<formkit::RecordView> W2Hooks::TransmittalRecord(const formkit::FormCommandContext& context) const {
    datamodel::TQLDM& module = context.services.DataModule;
    zod::TZODTable& client = module.Client();
    const W3Transmittal transmittal =
        W3TransmittalOf(context.returns, true, module.Csid(), formkit::ReturnText(client, "Id"),
                        formkit::ReturnText(client, "MMREFTaxCode"));
    return W3TotalsRecord(transmittal, client);
}

std::optional<std::function<bool(const formkit::RecordView&)>> W2Hooks::PrintFilter(
    const formkit::FormCommandContext& context, bool ask) const {
    formkit::TTaxChild* window = context.window;
    if (window == nullptr) return std::function<bool(const formkit::RecordView&)>();
    auto* dialog = dynamic_cast<TfmStateLocalDialog*>(
        window->findChild<QDialog*>(QStringLiteral("fmStateLocalDialog"), Qt::FindDirectChildrenOnly));
    if (dialog == nullptr) {
        // Owned by the window, whose sessions it serves.
        auto made = std::make_unique<TfmStateLocalDialog>(context.services.Desktop.dialogs, window);
        made->setWindowFlags(Qt::Dialog);
        dialog = made.release();
    }
    datamodel::TQLDM& module = context.services.DataModule;
    const std::string clientId = formkit::ReturnText(module.Client(), "Id");
    const bool stateIds = !formkit::FilerStateNumbers(module.Csid(), clientId).empty();
    if (ask && stateIds) {
        const zod::TZODTable& table = window->ReturnTable();
        dialog->SetSource(table.GetDatabaseName(), table.GetTableName(), clientId);
        if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    } else {
        dialog->Reset();
    }
    const StateLocalFilter filter = dialog->Filter();
    if (filter.Empty()) return std::function<bool(const formkit::RecordView&)>();
    return [filter](const formkit::RecordView& record) {
        const std::string state1 = record.Text("State1");
        const std::string state2 = record.Text("State2");
        const std::string local1 = record.Text("Local1");
        const std::string local2 = record.Text("Local2");
        return filter.Matches({state1, state2, local1, local2});
    };
}

void W2Hooks::TotalsShown(platform::TDataSet& returns, platform::TDataSet& record,
                          const formkit::FormDescription&) const {
    const W3Values totals = TotalW3Returns(returns, false);
    for (std::size_t line = 0; line < totals.box14Lines.size(); ++line)
        WriteText(record, kBox14Columns[line],
                  formkit::FormatAmountPicture("$#,##0.00;-$#,##0.00",
                                               platform::Currency::FromScaled(totals.box14Lines[line])));
    WriteText(record, "State1", "");
}

std::span<const formkit::FormMenuItem> W2Hooks::MenuItems() const { return kW2MenuItems; }

void W2Hooks::Created(formkit::TTaxChild& window) const { AddBox11Button(window); }

const W2Hooks kW2Hooks;

} // namespace forms::w2
