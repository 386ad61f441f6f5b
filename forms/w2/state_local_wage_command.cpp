// The W-2 window's State && Local Wage Report command (see
// state_local_wage_command.h).
#include "forms/w2/state_local_wage_command.h"

#include "clients/reports/report_memory_table.h"
#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/reports/memory_table_report.h"
#include "formkit/window/tax_child_services.h"
#include "forms/w2/state_local_wage_report.h"
#include "forms/w2/w2c_state_local_wage_report.h"
#include "platform/dataset/data_set.h"
#include "report/report_printer.h"

#include <memory>
#include <string>
#include <vector>

namespace forms::w2 {
namespace wage_command {
namespace {

// The W-2's report over its state lines, details suppressed on request.
bool RunW2(const formkit::FormCommandContext& context, const WageReportCommand& command) {
    std::vector<WageReportRow> rows;
    const formkit::MemoryTableReport part{
        .runName = "W-2 State and Local Wages",
        .caption = kWageReportCaption,
        .suppressQuestion = kWageSuppressQuestion,
        .nothingToReport = kWageNothingToReport,
        .memoryTableError = kWageMemoryTableError,
        .tableName = [](uint32_t number) { return clients::ReportMemoryTableName(number, 'W'); },
        .define = DefineWageReportTable,
        .index = kWageIndex,
        .collect =
            [&rows](platform::TDataSet& returns) {
                rows = CollectWageRows(returns);
                return rows.size();
            },
        .fill = [&rows](zod::TZODTable& memory) { FillWageReportTable(memory, rows); },
        .print =
            [&context](platform::TDataSet& work, bool suppressDetails,
                       const std::function<void(report::ReportPrinter&)>& run) {
                TrptW2StateWage reportForm(context.services.DataModule.Client(), context.services.Program, work);
                reportForm.SetSuppressDetails(suppressDetails);
                run(*reportForm.MakePrinter());
            },
    };
    return formkit::RunMemoryTableReport(context, command, part);
}

// The W-2c's report of previous and corrected state lines: no details
// question.
bool RunW2c(const formkit::FormCommandContext& context, const WageReportCommand& command) {
    std::vector<CorrectedWageRow> rows;
    const formkit::MemoryTableReport part{
        .runName = "W-2c State and Local Wages",
        .caption = kWageReportCaption,
        .suppressQuestion = {},
        .nothingToReport = kWageNothingToReport,
        .memoryTableError = kWageMemoryTableError,
        .tableName = CorrectedWageTableName,
        .define = DefineCorrectedWageTable,
        .index = kCorrectedWageIndex,
        .collect =
            [&rows](platform::TDataSet& returns) {
                rows = CollectCorrectedWageRows(returns);
                return rows.size();
            },
        .fill = [&rows](zod::TZODTable& memory) { FillCorrectedWageTable(memory, rows); },
        .print =
            [&context](platform::TDataSet& work, bool /*suppressDetails*/,
                       const std::function<void(report::ReportPrinter&)>& run) {
                TrptW2CStateWage reportForm(context.services.DataModule.Client(), context.services.Program, work);
                run(*reportForm.MakePrinter());
            },
    };
    return formkit::RunMemoryTableReport(context, command, part);
}

} // namespace
} // namespace wage_command

bool RunWageReport(const formkit::FormCommandContext& context, const WageReportCommand& command) {
    return wage_command::RunW2(context, command);
}

bool RunCorrectedWageReport(const formkit::FormCommandContext& context, const WageReportCommand& command) {
    return wage_command::RunW2c(context, command);
}

void WageReportMenuCommand(const formkit::FormCommandContext& context) { RunWageReport(context, {}); }

void CorrectedWageReportMenuCommand(const formkit::FormCommandContext& context) {
    RunCorrectedWageReport(context, {});
}

bool WageReportEnabled(const formkit::FormCommandContext& context) { return context.returns.Active(); }

} // namespace forms::w2
