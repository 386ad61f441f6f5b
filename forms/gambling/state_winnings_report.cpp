// The W-2G State and Local Winnings Report (see state_winnings_report.h).
#include "forms/gambling/state_winnings_report.h"

#include "clients/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/form_report_header.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "report/report_column.h"
#include "report/report_context.h"

namespace forms::gambling {
namespace winnings_report {
namespace {

using clients::ClientReportFont;
using clients::ClientReportLabel;
using clients::ClientReportText;

constexpr double kHeaderHeight = 46;
constexpr double kColumnHeaderHeight = 28;
constexpr double kLineHeight = 11;
constexpr double kFooterHeight = 14;
constexpr double kLineFont = 8;

struct WinningsColumn {
    double Left;
    double Width;
};
constexpr WinningsColumn kStateColumn{0, 16};
constexpr WinningsColumn kWinnerColumn{18, 150};
constexpr WinningsColumn kTinColumn{170, 70};
constexpr WinningsColumn kStateWinningsColumn{242, 64};
constexpr WinningsColumn kStateTaxColumn{308, 60};
constexpr WinningsColumn kLocalColumn{372, 74};
constexpr WinningsColumn kLocalWinningsColumn{448, 64};
constexpr WinningsColumn kLocalTaxColumn{514, 60};

report::ReportElement WinningsLine(std::string name, const WinningsColumn& column,
                                   std::function<std::string(report::ReportContext&)> text, bool bold = false,
                                   report::TextAlign alignment = report::TextAlign::Left) {
    return ClientReportText(std::move(name), column.Left, 0.5, column.Width, kLineHeight - 1, std::move(text),
                            ClientReportFont(kLineFont, bold), alignment);
}

// An amount of the row: "$" blanked, nothing when it reads 0.
report::ReportElement WinningsRowAmount(std::string name, const WinningsColumn& column, std::string columnName) {
    return WinningsLine(
        std::move(name), column,
        [columnName = std::move(columnName)](report::ReportContext& context) {
            platform::TDataSet* data = context.Data();
            const platform::TField* field = data != nullptr ? data->FindField(columnName) : nullptr;
            if (field == nullptr || field->IsNull() || field->AsCurrency() == 0) return std::string();
            std::string text = field->DisplayText();
            datamodel::BlankDollarSign(text);
            return text;
        },
        false, report::TextAlign::Right);
}

report::ReportElement WinningsSum(std::string name, const WinningsColumn& column, std::string_view columnName,
                                  double top) {
    report::ReportElement element;
    element.Name = std::move(name);
    element.Kind = report::ElementKind::Aggregate;
    element.Text = "SUM(worktable." + std::string(columnName) + ")";
    element.Mask = std::string(TrptW2GStateWinnings::kSumMask);
    element.Left = column.Left;
    element.Top = top;
    element.Width = column.Width;
    element.Height = kLineHeight - 1;
    element.Font = ClientReportFont(kLineFont, true);
    element.Alignment = report::TextAlign::Right;
    return element;
}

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

std::string TrptW2GStateWinnings::LocalityFooter(std::string_view count, std::string_view state,
                                                 std::string_view locality) {
    const std::string number = platform::TrimStr(count);
    std::string place = platform::TrimStr(locality);
    if (place.empty()) place = "LOCAL";
    int64_t value = 0;
    for (const char c : number)
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
    return number + " " + platform::TrimStr(state) + " / " + place + (value <= 1 ? " WINNER" : " WINNERS");
}

TrptW2GStateWinnings::TrptW2GStateWinnings(zod::TZODTable& clients, const datamodel::ProgramValues& program,
                                           platform::TDataSet& rows)
    : clients_(clients), program_(program), rows_(rows) {
    using namespace winnings_report;
    definition_.Page = clients::ClientReportPage();
    definition_.PrintIfEmpty = false;
    definition_.BeforeReport = [this](report::ReportContext&) {
        currentState_.clear();
        currentLocal_.clear();
        client_ = formkit::ReadFormReportClient(clients_, program_);
    };
    definition_.Bands.push_back(formkit::FormReportPageHeader(
        kHeaderHeight, formkit::FormReportHeaderNames{"QRDBText2"},
        [this] { return std::string(kTitle) + " (" + client_.TaxYear + ")"; }, [this] { return client_.Name; },
        [this] {
            return "Taxpayer ID " + client_.TaxpayerId +
                   (suppressDetails_ ? std::string(kSuppressedSuffix) : std::string());
        },
        {}, nullptr));

    report::ReportBand columns =
        report::MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, kColumnHeaderHeight);
    const auto label = [&columns](std::string name, std::string_view text, double left, double top, double width,
                                  bool underline, report::TextAlign alignment = report::TextAlign::Left) {
        report::ReportFont font = ClientReportFont(kLineFont, true);
        font.Underline = underline;
        columns.Elements.push_back(ClientReportLabel(std::move(name), text, left, top, width, 11, font, alignment));
    };
    label("lbStateHeading", "State", kStateWinningsColumn.Left, 2,
          kStateTaxColumn.Left + kStateTaxColumn.Width - kStateWinningsColumn.Left, false, report::TextAlign::Center);
    label("lbLocalHeading", "Local", kLocalColumn.Left, 2,
          kLocalTaxColumn.Left + kLocalTaxColumn.Width - kLocalColumn.Left, false, report::TextAlign::Center);
    label("lbState", "ST", kStateColumn.Left, 15, kStateColumn.Width, true);
    label("lbWinner", "Winner's Name", kWinnerColumn.Left, 15, kWinnerColumn.Width, true);
    label("lbTin", "Taxpayer ID", kTinColumn.Left, 15, kTinColumn.Width, true);
    label("lbStateWinnings", "Winnings", kStateWinningsColumn.Left, 15, kStateWinningsColumn.Width, true,
          report::TextAlign::Right);
    label("lbStateTax", "Withholding", kStateTaxColumn.Left, 15, kStateTaxColumn.Width, true,
          report::TextAlign::Right);
    label("lbLocality", "Locality", kLocalColumn.Left, 15, kLocalColumn.Width, true);
    label("lbLocalWinnings", "Winnings", kLocalWinningsColumn.Left, 15, kLocalWinningsColumn.Width, true,
          report::TextAlign::Right);
    label("lbLocalTax", "Withholding", kLocalTaxColumn.Left, 15, kLocalTaxColumn.Width, true,
          report::TextAlign::Right);
    definition_.Bands.push_back(std::move(columns));

    report::ReportBand groupState = report::MakeBand("GroupState", report::BandKind::GroupHeader, 0);
    groupState.GroupColumn = "State";
    groupState.BeforePrint = [this](report::ReportContext& context) {
        currentState_ = report::ReportFieldText(context, "State");
        return false;
    };
    definition_.Bands.push_back(std::move(groupState));
    report::ReportBand groupLocal = report::MakeBand("GroupLocal", report::BandKind::GroupHeader, 0);
    groupLocal.GroupColumn = "Local";
    groupLocal.BeforePrint = [this](report::ReportContext& context) {
        currentLocal_ = report::ReportFieldText(context, "Local");
        return false;
    };
    definition_.Bands.push_back(std::move(groupLocal));

    report::ReportBand detail = report::MakeBand("DetailBand1", report::BandKind::Detail, kLineHeight);
    const auto field = [](std::string column) {
        return [column = std::move(column)](report::ReportContext& context) {
            return platform::TrimStr(report::ReportFieldText(context, column));
        };
    };
    detail.Elements.push_back(WinningsLine("State", kStateColumn, field("State")));
    detail.Elements.push_back(WinningsLine("Winner", kWinnerColumn, field("Winner")));
    detail.Elements.push_back(WinningsLine("TIN", kTinColumn, [](report::ReportContext& context) {
        return datamodel::TruncateTIN(report::ReportFieldText(context, "TINType"),
                                      report::ReportFieldText(context, "TIN"));
    }));
    detail.Elements.push_back(WinningsRowAmount("StateWinnings", kStateWinningsColumn, "StateWinnings"));
    detail.Elements.push_back(WinningsRowAmount("StateTax", kStateTaxColumn, "StateTax"));
    detail.Elements.push_back(WinningsLine("Local", kLocalColumn, field("Local")));
    detail.Elements.push_back(WinningsRowAmount("LocalWinnings", kLocalWinningsColumn, "LocalWinnings"));
    detail.Elements.push_back(WinningsRowAmount("LocalTax", kLocalTaxColumn, "LocalTax"));
    definition_.Bands.push_back(std::move(detail));

    report::ReportBand footerLocal = report::MakeBand("FooterLocal", report::BandKind::GroupFooter, kFooterHeight);
    footerLocal.GroupColumn = "Local";
    report::ReportElement count;
    count.Name = "LocalCount";
    count.Kind = report::ElementKind::Aggregate;
    count.Text = "COUNT";
    count.Mask = "0";
    count.Left = 0;
    count.Top = 2;
    count.Width = kLocalColumn.Left + kLocalColumn.Width;
    count.Height = kLineHeight - 1;
    count.Font = ClientReportFont(kLineFont, true);
    count.BeforePrint = [this](report::ReportContext&, report::ElementPrint& print) {
        print.Text = LocalityFooter(print.Text, currentState_, currentLocal_);
    };
    footerLocal.Elements.push_back(std::move(count));
    footerLocal.Elements.push_back(WinningsSum("LocalWinningsSum", kLocalWinningsColumn, "localwinnings", 2));
    footerLocal.Elements.push_back(WinningsSum("LocalTaxSum", kLocalTaxColumn, "localtax", 2));
    definition_.Bands.push_back(std::move(footerLocal));

    report::ReportBand footerState = report::MakeBand("FooterState", report::BandKind::GroupFooter, kFooterHeight + 4);
    footerState.GroupColumn = "State";
    footerState.Elements.push_back(ClientReportText(
        "StateTotals", 0, 3, kLocalColumn.Left, kLineHeight - 1,
        [this](report::ReportContext&) { return platform::TrimStr(currentState_) + " TOTALS"; },
        ClientReportFont(kLineFont, true)));
    footerState.Elements.push_back(WinningsSum("StateWinningsSum", kStateWinningsColumn, "statewinnings", 3));
    footerState.Elements.push_back(WinningsSum("StateTaxSum", kStateTaxColumn, "statetax", 3));
    footerState.Elements.push_back(WinningsSum("StateLocalWinningsSum", kLocalWinningsColumn, "localwinnings", 3));
    footerState.Elements.push_back(WinningsSum("StateLocalTaxSum", kLocalTaxColumn, "localtax", 3));
    definition_.Bands.push_back(std::move(footerState));

    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, 2 * kFooterHeight);
    summary.Elements.push_back(clients::ClientReportRule("SummaryRule", 1));
    summary.Elements.push_back(ClientReportLabel("GrandTotals", kGrandTotals, 0, 5, 120, kLineHeight - 1,
                                                 ClientReportFont(kLineFont, true)));
    summary.Elements.push_back(WinningsSum("GrandStateWinnings", kStateWinningsColumn, "statewinnings", 5));
    summary.Elements.push_back(WinningsSum("GrandStateTax", kStateTaxColumn, "statetax", 5));
    summary.Elements.push_back(WinningsSum("GrandLocalWinnings", kLocalWinningsColumn, "localwinnings", 5));
    summary.Elements.push_back(WinningsSum("GrandLocalTax", kLocalTaxColumn, "localtax", 5));
    definition_.Bands.push_back(std::move(summary));
}

report::ReportDefinition TrptW2GStateWinnings::Definition() const {
    report::ReportDefinition definition = definition_;
    definition.Title = std::string(kTitle);
    // The detail lines give way to the footers: they still count in the
    // sums, but take no room and print nothing.
    if (suppressDetails_) {
        for (report::ReportBand& band : definition.Bands) {
            if (band.Kind != report::BandKind::Detail) continue;
            band.Height = 0;
            band.Elements.clear();
        }
    }
    return definition;
}

std::unique_ptr<report::ReportPrinter> TrptW2GStateWinnings::MakePrinter(report::ReportPrinter::Clock clock) const {
    return std::make_unique<report::ReportPrinter>(Definition(), &rows_, std::move(clock));
}

} // namespace forms::gambling
