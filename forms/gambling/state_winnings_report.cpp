// The W-2G State and Local Winnings Report (see state_winnings_report.h).
#include "forms/gambling/state_winnings_report.h"

#include "formkit/reports/state_local_amount_report.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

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

namespace winnings_report {
namespace {

constexpr formkit::StateLocalAmountWords kWinningsWords{
    .Title = TrptW2GStateWinnings::kTitle,
    .NameColumn = "Winner",
    .NameCaption = "Winner's Name",
    .AmountColumn = "Winnings",
    .StateAmountCaption = "Winnings",
    .LocalAmountCaption = "Winnings",
    .Singular = " WINNER",
    .Plural = " WINNERS",
    .StateAmountSum = "statewinnings",
    .LocalAmountSum = "localwinnings",
};

} // namespace
} // namespace winnings_report

void DefineWinningsTable(zod::TZODTable& memory) {
    formkit::DefineStateLocalAmountTable(memory, winnings_report::kWinningsWords);
}

void FillWinningsTable(zod::TZODTable& memory, const std::vector<WinningsRow>& rows) {
    formkit::FillStateLocalAmountTable(memory, winnings_report::kWinningsWords, rows);
}

std::string TrptW2GStateWinnings::LocalityFooter(std::string_view count, std::string_view state,
                                                 std::string_view locality) {
    return TrptStateLocalAmount::LocalityFooter(winnings_report::kWinningsWords, count, state, locality);
}

TrptW2GStateWinnings::TrptW2GStateWinnings(zod::TZODTable& clients, const datamodel::ProgramValues& program,
                                           platform::TDataSet& rows)
    : TrptStateLocalAmount(clients, program, rows, winnings_report::kWinningsWords) {}

} // namespace forms::gambling
