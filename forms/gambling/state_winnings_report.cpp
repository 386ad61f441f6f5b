// The W-2G State and Local Winnings Report (see state_winnings_report.h).
#include "forms/gambling/state_winnings_report.h"

#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "report/report_column.h"
#include "report/report_context.h"

namespace forms::gambling {
namespace winnings_report {
namespace {

std::string WinningsText(const platform::TField* field) {
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}
platform::TCurrency WinningsAmount(const platform::TField* field) {
    return field != nullptr && !field->IsNull() ? field->AsCurrency() : 0;
}

} // namespace
} // namespace winnings_report

std::vector<WinningsRow> CollectWinningsRows(platform::TDataSet& returns) {
    using namespace winnings_report;
    const platform::TField* isVoid = returns.FindField("Void");
    const platform::TField* name = returns.FindField("Name1");
    const platform::TField* tinType = returns.FindField("TINType");
    const platform::TField* tin = returns.FindField("TIN");
    const platform::TField* state = returns.FindField("Box13");
    const platform::TField* stateWinnings = returns.FindField("Box14");
    const platform::TField* stateTax = returns.FindField("Box15");
    const platform::TField* localWinnings = returns.FindField("Box16");
    const platform::TField* localTax = returns.FindField("Box17");
    const platform::TField* local = returns.FindField("Box18");
    std::vector<WinningsRow> rows;
    for (returns.First(); !returns.Eof(); returns.Next()) {
        if (isVoid != nullptr && !isVoid->IsNull() && isVoid->AsBoolean()) continue;
        std::string code = platform::TrimStr(WinningsText(state));
        if (code.empty()) continue;
        rows.push_back(WinningsRow{std::move(code), WinningsText(name), WinningsText(tinType), WinningsText(tin),
                                   WinningsAmount(stateWinnings), WinningsAmount(stateTax), WinningsText(local),
                                   WinningsAmount(localWinnings), WinningsAmount(localTax)});
    }
    return rows;
}

void DefineWinningsTable(zod::TZODTable& memory) {
    platform::TFieldDefs& fields = memory.FieldDefs();
    fields.Clear();
    fields.Add("Counter", platform::ftAutoInc, 0);
    fields.Add("State", platform::ftString, 2);
    fields.Add("Winner", platform::ftString, 39);
    fields.Add("TINType", platform::ftString, 3);
    fields.Add("TIN", platform::ftString, 11);
    fields.Add("StateWinnings", platform::ftCurrency, 0);
    fields.Add("StateTax", platform::ftCurrency, 0);
    fields.Add("Local", platform::ftString, 15);
    fields.Add("LocalWinnings", platform::ftCurrency, 0);
    fields.Add("LocalTax", platform::ftCurrency, 0);
    platform::TIndexDefs& indexes = memory.IndexDefs();
    indexes.Clear();
    indexes.Add("IX_COUNTER", "Counter", platform::ixPrimary | platform::ixUnique);
    indexes.Add(std::string(kWinningsIndex), std::string(kWinningsIndexFields), platform::ixCaseInsensitive);
}

void FillWinningsTable(zod::TZODTable& memory, const std::vector<WinningsRow>& rows) {
    platform::TField& state = memory.FieldByName("State");
    platform::TField& winner = memory.FieldByName("Winner");
    platform::TField& tinType = memory.FieldByName("TINType");
    platform::TField& tin = memory.FieldByName("TIN");
    platform::TField& stateWinnings = memory.FieldByName("StateWinnings");
    platform::TField& stateTax = memory.FieldByName("StateTax");
    platform::TField& local = memory.FieldByName("Local");
    platform::TField& localWinnings = memory.FieldByName("LocalWinnings");
    platform::TField& localTax = memory.FieldByName("LocalTax");
    for (const WinningsRow& row : rows) {
        memory.Append();
        state.SetAsString(row.State);
        winner.SetAsString(row.Winner);
        tinType.SetAsString(row.TINType);
        tin.SetAsString(row.TIN);
        stateWinnings.SetAsCurrency(row.StateWinnings);
        stateTax.SetAsCurrency(row.StateTax);
        local.SetAsString(row.Local);
        localWinnings.SetAsCurrency(row.LocalWinnings);
        localTax.SetAsCurrency(row.LocalTax);
        memory.Post();
    }
}

namespace winnings_report {
namespace {

using Column = formkit::StateLocalColumn;
constexpr Column kStateColumn{0, 16};
constexpr Column kWinnerColumn{18, 150};
constexpr Column kTinColumn{170, 70};
constexpr Column kStateWinningsColumn{242, 64};
constexpr Column kStateTaxColumn{308, 60};
constexpr Column kLocalColumn{372, 74};
constexpr Column kLocalWinningsColumn{448, 64};
constexpr Column kLocalTaxColumn{514, 60};

formkit::StateLocalReportLayout WinningsLayout() {
    formkit::StateLocalReportLayout layout;
    layout.Title = TrptW2GStateWinnings::kTitle;
    layout.ColumnHeaderHeight = 28;
    const auto heading = [&layout](std::string name, std::string_view text, double left, double top, double width,
                                   bool underline, report::TextAlign alignment = report::TextAlign::Left) {
        layout.Headings.push_back(
            formkit::StateLocalHeading(std::move(name), text, left, top, width, underline, alignment));
    };
    // "State" and "Local" over their two amount columns, the captions under.
    heading("lbStateHeading", "State", kStateWinningsColumn.Left, 2,
            kStateTaxColumn.Left + kStateTaxColumn.Width - kStateWinningsColumn.Left, false,
            report::TextAlign::Center);
    heading("lbLocalHeading", "Local", kLocalColumn.Left, 2,
            kLocalTaxColumn.Left + kLocalTaxColumn.Width - kLocalColumn.Left, false, report::TextAlign::Center);
    const auto caption = [&heading](std::string name, std::string_view text, const Column& column,
                                    report::TextAlign alignment = report::TextAlign::Left) {
        heading(std::move(name), text, column.Left, 15, column.Width, true, alignment);
    };
    caption("lbState", "ST", kStateColumn);
    caption("lbWinner", "Winner's Name", kWinnerColumn);
    caption("lbTin", "Taxpayer ID", kTinColumn);
    caption("lbStateWinnings", "Winnings", kStateWinningsColumn, report::TextAlign::Right);
    caption("lbStateTax", "Withholding", kStateTaxColumn, report::TextAlign::Right);
    caption("lbLocality", "Locality", kLocalColumn);
    caption("lbLocalWinnings", "Winnings", kLocalWinningsColumn, report::TextAlign::Right);
    caption("lbLocalTax", "Withholding", kLocalTaxColumn, report::TextAlign::Right);
    layout.Detail = {
        formkit::StateLocalField("State", kStateColumn, "State"),
        formkit::StateLocalField("Winner", kWinnerColumn, "Winner"),
        formkit::StateLocalText("TIN", kTinColumn,
                                [](report::ReportContext& context) {
                                    return datamodel::TruncateTIN(report::ReportFieldText(context, "TINType"),
                                                                  report::ReportFieldText(context, "TIN"));
                                }),
        formkit::StateLocalAmount("StateWinnings", kStateWinningsColumn, "StateWinnings"),
        formkit::StateLocalAmount("StateTax", kStateTaxColumn, "StateTax"),
        formkit::StateLocalField("Local", kLocalColumn, "Local"),
        formkit::StateLocalAmount("LocalWinnings", kLocalWinningsColumn, "LocalWinnings"),
        formkit::StateLocalAmount("LocalTax", kLocalTaxColumn, "LocalTax"),
    };
    layout.CountRight = kLocalColumn.Left + kLocalColumn.Width;
    layout.StateTotalsWidth = kLocalColumn.Left;
    layout.StateAmount = {kStateWinningsColumn, "statewinnings"};
    layout.StateTax = {kStateTaxColumn, "statetax"};
    layout.LocalAmount = {kLocalWinningsColumn, "localwinnings"};
    layout.LocalTax = {kLocalTaxColumn, "localtax"};
    layout.Singular = " WINNER";
    layout.Plural = " WINNERS";
    return layout;
}

} // namespace
} // namespace winnings_report

std::string TrptW2GStateWinnings::LocalityFooter(std::string_view count, std::string_view state,
                                                 std::string_view locality) {
    static const formkit::StateLocalReportLayout layout = winnings_report::WinningsLayout();
    return formkit::StateLocalFooterText(count, state, locality, layout);
}

TrptW2GStateWinnings::TrptW2GStateWinnings(zod::TZODTable& clients, const datamodel::ProgramValues& program,
                                           platform::TDataSet& rows)
    : report_(clients, program, rows, winnings_report::WinningsLayout()) {}

} // namespace forms::gambling
