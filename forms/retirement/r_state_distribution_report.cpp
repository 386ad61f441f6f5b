// The 1099-R State and Local Distribution report and its command (see
// r_state_distribution_report.h).
#include "forms/retirement/r_state_distribution_report.h"

#include "clients/reports/report_memory_table.h"
#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/window/tax_child_services.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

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

namespace distribution_report {
namespace {

// The local distribution's caption is spelled as the program has always
// printed it.
constexpr formkit::StateLocalAmountWords kDistributionWords{
    .Title = Trpt1099RStateDistribution::kTitle,
    .NameColumn = "Recipient",
    .NameCaption = "Recipient's Name",
    .AmountColumn = "Dist",
    .StateAmountCaption = "Distribution",
    .LocalAmountCaption = "Distribtion",
    .Singular = " RECIPIENT",
    .Plural = " RECIPIENTS",
    .StateAmountSum = "statedist",
    .LocalAmountSum = "localdist",
};

} // namespace
} // namespace distribution_report

void DefineDistributionTable(zod::TZODTable& memory) {
    formkit::DefineStateLocalAmountTable(memory, distribution_report::kDistributionWords);
}

void FillDistributionTable(zod::TZODTable& memory, const std::vector<DistributionRow>& rows) {
    formkit::FillStateLocalAmountTable(memory, distribution_report::kDistributionWords, rows);
}

std::string Trpt1099RStateDistribution::LocalityFooter(std::string_view count, std::string_view state,
                                                       std::string_view locality) {
    return TrptStateLocalAmount::LocalityFooter(distribution_report::kDistributionWords, count, state, locality);
}

Trpt1099RStateDistribution::Trpt1099RStateDistribution(zod::TZODTable& clients,
                                                       const datamodel::ProgramValues& program,
                                                       platform::TDataSet& rows)
    : TrptStateLocalAmount(clients, program, rows, distribution_report::kDistributionWords) {}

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
