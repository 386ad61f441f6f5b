// The 1099-R State and Local Distribution report and its command (see
// r_state_distribution_report.h).
#include "forms/retirement/r_state_distribution_report.h"

#include "clients/report_memory_table.h"
#include "datamodel/data_module.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/tax_child_services.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "report/report_column.h"
#include "report/report_context.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace forms::retirement {
namespace distribution_report {
namespace {

constexpr std::size_t kRecipientLength = 39;

std::string DistributionText(const platform::TField* field) {
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}
platform::TCurrency DistributionAmount(const platform::TField* field) {
    return field != nullptr && !field->IsNull() ? field->AsCurrency() : 0;
}

// The fields of one of the two state lines.
struct StateLineFields {
    const platform::TField* State;
    const platform::TField* StateDist;
    const platform::TField* StateTax;
    const platform::TField* Local;
    const platform::TField* LocalDist;
    const platform::TField* LocalTax;
};

StateLineFields LineFields(platform::TDataSet& returns, char line) {
    const auto field = [&returns, line](std::string_view prefix, std::string_view suffix) {
        return returns.FindField(std::string(prefix) + line + std::string(suffix));
    };
    return {field("State", ""), field("State", "Dist"), field("State", "Tax"),
            field("Local", ""), field("Local", "Dist"), field("Local", "Tax")};
}

} // namespace
} // namespace distribution_report

std::vector<DistributionRow> CollectDistributionRows(platform::TDataSet& returns) {
    using namespace distribution_report;
    const platform::TField* isVoid = returns.FindField("Void");
    const platform::TField* name = returns.FindField("Name1");
    const platform::TField* tinType = returns.FindField("TINType");
    const platform::TField* taxpayerId = returns.FindField("TaxpayerID");
    const platform::TField* tin = returns.FindField("TIN");
    const StateLineFields lines[] = {LineFields(returns, '1'), LineFields(returns, '2')};
    std::vector<DistributionRow> rows;
    for (returns.First(); !returns.Eof(); returns.Next()) {
        if (isVoid != nullptr && !isVoid->IsNull() && isVoid->AsBoolean()) continue;
        std::string recipient = DistributionText(name);
        if (recipient.size() > kRecipientLength) recipient.resize(kRecipientLength);
        std::string shownTin = platform::TrimStr(DistributionText(taxpayerId));
        if (shownTin.empty()) shownTin = DistributionText(tin);
        for (const StateLineFields& line : lines) {
            std::string state = platform::TrimStr(DistributionText(line.State));
            // A local line goes only with its state line.
            if (state.empty()) continue;
            rows.push_back(DistributionRow{std::move(state), recipient, DistributionText(tinType), shownTin,
                                           DistributionAmount(line.StateDist), DistributionAmount(line.StateTax),
                                           DistributionText(line.Local), DistributionAmount(line.LocalDist),
                                           DistributionAmount(line.LocalTax)});
        }
    }
    return rows;
}

void DefineDistributionTable(zod::TZODTable& memory) {
    platform::TFieldDefs& fields = memory.FieldDefs();
    fields.Clear();
    fields.Add("Counter", platform::ftAutoInc, 0);
    fields.Add("State", platform::ftString, 2);
    fields.Add("Recipient", platform::ftString, 39);
    fields.Add("TINType", platform::ftString, 3);
    fields.Add("TIN", platform::ftString, 11);
    fields.Add("StateDist", platform::ftCurrency, 0);
    fields.Add("StateTax", platform::ftCurrency, 0);
    fields.Add("Local", platform::ftString, 15);
    fields.Add("LocalDist", platform::ftCurrency, 0);
    fields.Add("LocalTax", platform::ftCurrency, 0);
    platform::TIndexDefs& indexes = memory.IndexDefs();
    indexes.Clear();
    indexes.Add("IX_COUNTER", "Counter", platform::ixPrimary | platform::ixUnique);
    indexes.Add(std::string(kDistributionIndex), std::string(kDistributionIndexFields), platform::ixCaseInsensitive);
}

void FillDistributionTable(zod::TZODTable& memory, const std::vector<DistributionRow>& rows) {
    platform::TField& state = memory.FieldByName("State");
    platform::TField& recipient = memory.FieldByName("Recipient");
    platform::TField& tinType = memory.FieldByName("TINType");
    platform::TField& tin = memory.FieldByName("TIN");
    platform::TField& stateDist = memory.FieldByName("StateDist");
    platform::TField& stateTax = memory.FieldByName("StateTax");
    platform::TField& local = memory.FieldByName("Local");
    platform::TField& localDist = memory.FieldByName("LocalDist");
    platform::TField& localTax = memory.FieldByName("LocalTax");
    for (const DistributionRow& row : rows) {
        memory.Append();
        state.SetAsString(row.State);
        recipient.SetAsString(row.Recipient);
        tinType.SetAsString(row.TINType);
        tin.SetAsString(row.TIN);
        stateDist.SetAsCurrency(row.StateDist);
        stateTax.SetAsCurrency(row.StateTax);
        local.SetAsString(row.Local);
        localDist.SetAsCurrency(row.LocalDist);
        localTax.SetAsCurrency(row.LocalTax);
        memory.Post();
    }
}

namespace distribution_report {
namespace {

using Column = formkit::StateLocalColumn;
constexpr Column kStateColumn{0, 16};
constexpr Column kRecipientColumn{18, 150};
constexpr Column kTinColumn{170, 70};
constexpr Column kStateDistColumn{242, 64};
constexpr Column kStateTaxColumn{308, 60};
constexpr Column kLocalColumn{372, 74};
constexpr Column kLocalDistColumn{448, 64};
constexpr Column kLocalTaxColumn{514, 60};

formkit::StateLocalReportLayout DistributionLayout() {
    formkit::StateLocalReportLayout layout;
    layout.Title = Trpt1099RStateDistribution::kTitle;
    layout.ColumnHeaderHeight = 28;
    const auto heading = [&layout](std::string name, std::string_view text, double left, double top, double width,
                                   bool underline, report::TextAlign alignment = report::TextAlign::Left) {
        layout.Headings.push_back(
            formkit::StateLocalHeading(std::move(name), text, left, top, width, underline, alignment));
    };
    // "State" and "Local" over their two amount columns, the captions under.
    heading("lbStateHeading", "State", kStateDistColumn.Left, 2,
            kStateTaxColumn.Left + kStateTaxColumn.Width - kStateDistColumn.Left, false, report::TextAlign::Center);
    heading("lbLocalHeading", "Local", kLocalColumn.Left, 2,
            kLocalTaxColumn.Left + kLocalTaxColumn.Width - kLocalColumn.Left, false, report::TextAlign::Center);
    const auto caption = [&heading](std::string name, std::string_view text, const Column& column,
                                    report::TextAlign alignment = report::TextAlign::Left) {
        heading(std::move(name), text, column.Left, 15, column.Width, true, alignment);
    };
    caption("lbState", "ST", kStateColumn);
    caption("lbRecipient", "Recipient's Name", kRecipientColumn);
    caption("lbTin", "Taxpayer ID", kTinColumn);
    caption("lbStateDist", "Distribution", kStateDistColumn, report::TextAlign::Right);
    caption("lbStateTax", "Withholding", kStateTaxColumn, report::TextAlign::Right);
    caption("lbLocality", "Locality", kLocalColumn);
    // The local distribution's caption is spelled as the program has always
    // printed it.
    caption("lbLocalDist", "Distribtion", kLocalDistColumn, report::TextAlign::Right);
    caption("lbLocalTax", "Withholding", kLocalTaxColumn, report::TextAlign::Right);
    layout.Detail = {
        formkit::StateLocalField("State", kStateColumn, "State"),
        formkit::StateLocalField("Recipient", kRecipientColumn, "Recipient"),
        formkit::StateLocalText("TIN", kTinColumn,
                                [](report::ReportContext& context) {
                                    return datamodel::TruncateTIN(report::ReportFieldText(context, "TINType"),
                                                                  report::ReportFieldText(context, "TIN"));
                                }),
        formkit::StateLocalAmount("StateDist", kStateDistColumn, "StateDist"),
        formkit::StateLocalAmount("StateTax", kStateTaxColumn, "StateTax"),
        formkit::StateLocalField("Local", kLocalColumn, "Local"),
        formkit::StateLocalAmount("LocalDist", kLocalDistColumn, "LocalDist"),
        formkit::StateLocalAmount("LocalTax", kLocalTaxColumn, "LocalTax"),
    };
    layout.CountRight = kLocalColumn.Left + kLocalColumn.Width;
    layout.StateTotalsWidth = kLocalColumn.Left;
    layout.StateAmount = {kStateDistColumn, "statedist"};
    layout.StateTax = {kStateTaxColumn, "statetax"};
    layout.LocalAmount = {kLocalDistColumn, "localdist"};
    layout.LocalTax = {kLocalTaxColumn, "localtax"};
    layout.Singular = " RECIPIENT";
    layout.Plural = " RECIPIENTS";
    return layout;
}

} // namespace
} // namespace distribution_report

std::string Trpt1099RStateDistribution::LocalityFooter(std::string_view count, std::string_view state,
                                                       std::string_view locality) {
    static const formkit::StateLocalReportLayout layout = distribution_report::DistributionLayout();
    return formkit::StateLocalFooterText(count, state, locality, layout);
}

Trpt1099RStateDistribution::Trpt1099RStateDistribution(zod::TZODTable& clients,
                                                       const datamodel::ProgramValues& program,
                                                       platform::TDataSet& rows)
    : report_(clients, program, rows, distribution_report::DistributionLayout()) {}

bool RunDistributionReport(const formkit::FormCommandContext& context,
                           const formkit::MemoryTableReportCommand& command) {
    std::vector<DistributionRow> rows;
    const formkit::MemoryTableReport part{
        .runName = "1099-R State and Local Distribution",
        .caption = kDistributionReportCaption,
        .suppressQuestion = kDistributionSuppressQuestion,
        .nothingToReport = kDistributionNothingToReport,
        .memoryTableError = kDistributionMemoryTableError,
        .tableName = [](uint32_t number) { return clients::ReportMemoryTableName(number, 'G'); },
        .define = DefineDistributionTable,
        .index = kDistributionIndex,
        .collect =
            [&rows](platform::TDataSet& returns) {
                rows = CollectDistributionRows(returns);
                return rows.size();
            },
        .fill = [&rows](zod::TZODTable& memory) { FillDistributionTable(memory, rows); },
        .print =
            [&context](platform::TDataSet& work, bool suppressDetails,
                       const std::function<void(report::ReportPrinter&)>& run) {
                Trpt1099RStateDistribution reportForm(context.services.DataModule.Client(), context.services.Program,
                                                      work);
                reportForm.SetSuppressDetails(suppressDetails);
                run(*reportForm.MakePrinter());
            },
    };
    return formkit::RunMemoryTableReport(context, command, part);
}

void DistributionReportMenuCommand(const formkit::FormCommandContext& context) {
    RunDistributionReport(context, {});
}

bool DistributionReportEnabled(const formkit::FormCommandContext& context) { return context.returns.Active(); }

} // namespace forms::retirement
