// The State Income and Withholding Report's layout and events (see
// state_income_report.h).
#include "formkit/reports/state_income_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"
#include "report/current_row.h"
#include "report/report_column.h"
#include "report/report_context.h"

#include <utility>

namespace formkit {
namespace state_income_report {
namespace {

using clients::ClientReportFont;
using report::MakeBand;
using report::ReportFieldText;
using clients::ClientReportLabel;
using clients::ClientReportText;

// Heights share one unit with the column positions below. A line's elements are kLineHeight - 1 =
// 10 high, so they stay inside the 11 high detail band even when set down by 0.5.
constexpr double kHeaderHeight = 46;
constexpr double kColumnHeaderHeight = 16;
constexpr double kLineHeight = 11;
constexpr double kTotalHeight = 16;
constexpr double kLineFont = 8;

struct Column {
    double Left;
    double Width;
};
// Left edge and width of each column, shared by the captions, the detail line and the sums so that
// all three stay aligned. A column has to end before the next one starts: TIN runs from 26 to 106
// and State Income begins at 108. The total captions are 106 wide for the same reason, so a change
// to the first two columns or to the income column's left edge affects them too.
constexpr Column kStateColumn{0, 24};
constexpr Column kTinColumn{26, 80};
constexpr Column kIncomeColumn{108, 90};
constexpr Column kTaxColumn{202, 90};
constexpr Column kRecipientColumn{300, 160};
constexpr Column kAccountColumn{464, 76};

// Builds one element of the detail line. The text function is called with the report's context
// when the line prints, so it reads the row current at that moment.
report::ReportElement Text(std::string name, const Column& column,
                           std::function<std::string(report::ReportContext&)> text, bool bold = false,
                           report::TextAlign alignment = report::TextAlign::Left) {
    return ClientReportText(std::move(name), column.Left, 0.5, column.Width, kLineHeight - 1, std::move(text),
                            ClientReportFont(kLineFont, bold), alignment);
}

// A currency column of the line, as the amount columns print it.
report::ReportElement Amount(std::string name, const Column& column, std::string columnName) {
    return Text(std::move(name), column,
                [columnName = std::move(columnName)](report::ReportContext& context) {
                    // A column that is not found and a null value both print as blank. Zero is
                    // tested on the currency value, not on the display text, so it prints blank
                    // however the field formats it.
                    const platform::TField* field = report::CurrentField(context, columnName);
                    if (field == nullptr || field->IsNull()) return std::string();
                    return TrptStateIncome::AmountText(field->DisplayText(), field->AsCurrency() == 0);
                },
                false, report::TextAlign::Right);
}

// Builds a total as an aggregate expression over the work table; "stateinc" gives
// "SUM(worktable.stateinc)". The same element serves the state footer and the grand total, because
// the range it sums depends on the band that holds it. Top is 3, which suits the 16 high footer;
// the summary band moves its sums afterwards.
report::ReportElement Sum(std::string name, const Column& column, std::string_view columnName) {
    report::ReportElement element;
    element.Name = std::move(name);
    element.Kind = report::ElementKind::Aggregate;
    element.Text = "SUM(worktable." + std::string(columnName) + ")";
    element.Mask = std::string(TrptStateIncome::kSumMask);
    element.Left = column.Left;
    element.Top = 3;
    element.Width = column.Width;
    element.Height = kLineHeight - 1;
    element.Font = ClientReportFont(kLineFont, true);
    element.Alignment = report::TextAlign::Right;
    return element;
}

} // namespace
} // namespace state_income_report


// Builds the whole layout once, band by band. The closures hold this object and read title_,
// client_, suppressDetails_ and currentState_ when they are called, so values set after
// construction still reach the page. Copies of the definition keep pointing at this same object,
// which is why the class cannot be copied.
TrptStateIncome::TrptStateIncome(datamodel::TQLDM& dataModule, const datamodel::ProgramValues& program,
                                 platform::TDataSet& lines, const FormDescription& form)
    : dataModule_(dataModule), program_(program), lines_(lines) {
    using namespace state_income_report;
    definition_.Page = clients::ClientReportPage();
    // client_ is filled here and not in the constructor, so each run reads the Client table
    // afresh. The page header's closures depend on it. Clearing currentState_ keeps the last state
    // of an earlier run out of the new one.
    definition_.BeforeReport = [this](report::ReportContext&) {
        currentState_.clear();
        client_ = ReadFormReportClient(dataModule_.Client(), program_);
    };

    // The title line adds the tax year when it is asked for: a title of "State Income /
    // Withholding Report" and a tax year of "2023" give "State Income / Withholding Report
    // (2023)".
    report::ReportBand header = FormReportPageHeader(
        kHeaderHeight, FormReportHeaderNames{"QRDBText2"},
        [this] { return title_ + " (" + client_.TaxYear + ")"; }, [this] { return client_.Name; },
        [this] {
            return "Taxpayer ID " + client_.TaxpayerId +
                   (suppressDetails_ ? std::string(kSuppressedSuffix) : std::string());
        },
        {}, &form);
    definition_.Bands.push_back(std::move(header));

    report::ReportBand columns = MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, kColumnHeaderHeight);
    const auto label = [&columns](std::string name, std::string_view text, const Column& column,
                                  report::TextAlign alignment) {
        columns.Elements.push_back(ClientReportLabel(std::move(name), text, column.Left, 2, column.Width, 11,
                                                     ClientReportFont(kLineFont, true), alignment));
    };
    label("lbState", "ST", kStateColumn, report::TextAlign::Left);
    label("lbTIN", "TIN", kTinColumn, report::TextAlign::Left);
    label("lbStateIncome", "State Income", kIncomeColumn, report::TextAlign::Right);
    label("lbStateTax", "State Tax", kTaxColumn, report::TextAlign::Right);
    label("lbRecipient", "Recipient", kRecipientColumn, report::TextAlign::Left);
    label("lbAccount", "Account", kAccountColumn, report::TextAlign::Left);
    columns.Elements.push_back(clients::ClientReportRule("ColumnRule", 14));
    definition_.Bands.push_back(std::move(columns));

    // This band has no height and no elements; it is there for its event, which remembers the
    // state of the group. The footer takes the state from currentState_, so its caption does not
    // depend on which row is current when it prints.
    report::ReportBand group = MakeBand("GroupState", report::BandKind::GroupHeader, 0);
    group.GroupColumn = "State";
    group.BeforePrint = [this](report::ReportContext& context) {
        currentState_ = ReportFieldText(context, "State");
        return false;
    };
    definition_.Bands.push_back(std::move(group));

    report::ReportBand detail = MakeBand("DetailBand1", report::BandKind::Detail, kLineHeight);
    detail.Elements.push_back(
        Text("State", kStateColumn, [](report::ReportContext& context) { return ReportFieldText(context, "State"); }));
    // The TIN is passed on together with its type, so the work table has to carry TINType although
    // no column prints it by itself.
    detail.Elements.push_back(Text("QRLabel5", kTinColumn, [](report::ReportContext& context) {
        return datamodel::TruncateTIN(ReportFieldText(context, "TINType"), ReportFieldText(context, "TIN"));
    }));
    detail.Elements.push_back(Amount("QRDBText8", kIncomeColumn, "StateInc"));
    detail.Elements.push_back(Amount("QRDBText1", kTaxColumn, "StateTax"));
    detail.Elements.push_back(Text("Recipient", kRecipientColumn, [](report::ReportContext& context) {
        return platform::TrimStr(ReportFieldText(context, "Recipient"));
    }));
    detail.Elements.push_back(Text("Account", kAccountColumn, [](report::ReportContext& context) {
        return platform::TrimStr(ReportFieldText(context, "Account"));
    }));
    definition_.Bands.push_back(std::move(detail));

    // GroupColumn has to name the same column as the group header, or the caption and the sums
    // would belong to different groups. For the state "CA" the caption reads " CA TOTALS ".
    report::ReportBand footer = MakeBand("FooterState", report::BandKind::GroupFooter, kTotalHeight);
    footer.GroupColumn = "State";
    footer.Elements.push_back(ClientReportText(
        "QRExpr9", 0, 3, 106, kLineHeight - 1,
        [this](report::ReportContext&) { return " " + currentState_ + " TOTALS "; }, ClientReportFont(kLineFont, true)));
    footer.Elements.push_back(Sum("QRExpr1", kIncomeColumn, "stateinc"));
    footer.Elements.push_back(Sum("QRExpr2", kTaxColumn, "statetax"));
    definition_.Bands.push_back(std::move(footer));

    report::ReportBand summary = MakeBand("SummaryBand1", report::BandKind::Summary, kTotalHeight + 4);
    summary.Elements.push_back(clients::ClientReportRule("SummaryRule", 1));
    summary.Elements.push_back(ClientReportLabel("QRExpr10", kGrandTotals, 0, 5, 106, kLineHeight - 1,
                                                 ClientReportFont(kLineFont, true)));
    summary.Elements.push_back(Sum("QRExpr3", kIncomeColumn, "stateinc"));
    summary.Elements.push_back(Sum("QRExpr4", kTaxColumn, "statetax"));
    // Elements 2 and 3 are the two sums, after the rule (0) and the caption (1). They move from 3
    // down to 5 to stand level with the caption below the rule. An element added before them
    // shifts these indexes.
    summary.Elements[2].Top = 5;
    summary.Elements[3].Top = 5;
    definition_.Bands.push_back(std::move(summary));
}

// Works on a copy, so suppressing the detail bands leaves definition_ whole and a later call with
// details switched on gets them back. The title is copied at this point as well.
report::ReportDefinition TrptStateIncome::Definition() const {
    report::ReportDefinition definition = definition_;
    definition.Title = title_;
    if (suppressDetails_) report::SuppressDetailBands(definition.Bands);
    return definition;
}

// The printer keeps the title and bands as they are now, while the page header's closures go on
// reading the object. Title and detail setting therefore have to be set before this call; a later
// change would alter the header text but not the bands.
std::unique_ptr<report::ReportPrinter> TrptStateIncome::MakePrinter(report::ReportPrinter::Clock clock) const {
    return std::make_unique<report::ReportPrinter>(Definition(), &lines_, std::move(clock));
}

// The dollar sign is replaced and not removed, so the text keeps its length: "$1,234.50" becomes "
// 1,234.50". Text without one comes back unchanged, and isZero wins over whatever the display text
// says.
std::string TrptStateIncome::AmountText(std::string_view displayText, bool isZero) {
    if (isZero) return {};
    std::string text(displayText);
    const std::size_t dollar = text.find('$');
    if (dollar != std::string::npos) text[dollar] = ' ';
    return text;
}

} // namespace formkit
