// The W-2G window's State && Local Winnings Report command (see
// state_winnings_command.h).
#include "forms/gambling/state_winnings_command.h"

#include "clients/reports/report_memory_table.h"
#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/reports/memory_table_report.h"
#include "formkit/window/tax_child_services.h"
#include "forms/gambling/state_winnings_report.h"
#include "platform/dataset/data_set.h"
#include "report/report_printer.h"

#include <memory>
#include <string>
#include <vector>

namespace forms::gambling {

bool RunWinningsReport(const formkit::FormCommandContext& context, const WinningsReportCommand& command) {
    std::vector<WinningsRow> rows;
    const formkit::MemoryTableReport part{
        .runName = "W-2G State and Local Winnings",
        .caption = kWinningsReportCaption,
        .suppressQuestion = kWinningsSuppressQuestion,
        .nothingToReport = kWinningsNothingToReport,
        .memoryTableError = kWinningsMemoryTableError,
        .tableName = [](uint32_t number) { return clients::ReportMemoryTableName(number, 'G'); },
        .define = DefineWinningsTable,
        .index = kWinningsIndex,
        .collect =
            [&rows](platform::TDataSet& returns) {
                rows = CollectWinningsRows(returns);
                return rows.size();
            },
        .fill = [&rows](zod::TZODTable& memory) { FillWinningsTable(memory, rows); },
        .print =
            [&context](platform::TDataSet& work, bool suppressDetails,
                       const std::function<void(report::ReportPrinter&)>& run) {
                TrptW2GStateWinnings reportForm(context.services.DataModule.Client(), context.services.Program,
                                                work);
                reportForm.SetSuppressDetails(suppressDetails);
                run(*reportForm.MakePrinter());
            },
    };
    return formkit::RunMemoryTableReport(context, command, part);
}

void WinningsReportMenuCommand(const formkit::FormCommandContext& context) { RunWinningsReport(context, {}); }

bool WinningsReportEnabled(const formkit::FormCommandContext& context) { return context.returns.Active(); }

} // namespace forms::gambling
