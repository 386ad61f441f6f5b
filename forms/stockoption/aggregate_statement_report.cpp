// The aggregate employee statement's layout (see aggregate_statement_report.h).
#include "forms/stockoption/aggregate_statement_report.h"

#include "clients/reports/client_master_report_header.h"
#include "formkit/description/form_amounts.h"
#include "forms/stockoption/share_count_text.h"
#include "forms/stockoption/stock_hooks.h"
#include "platform/base/currency.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time_text.h"
#include "platform/text/trim.h"
#include "report/current_row.h"
#include "report/report_context.h"

#include <functional>
#include <span>
#include <vector>

namespace forms::stockoption {
namespace aggregate_statement_report {
namespace {

constexpr double kInch = 72;
constexpr double kLine = 11;
constexpr double kRight = 330;
constexpr double kRightWidth = 210;
constexpr double kLeftWidth = 310;

using Text = std::function<std::string(report::ReportContext&)>;

report::ReportFont Font(double size, bool bold = false) { return clients::ClientReportFont(size, bold); }

report::ReportElement Label(std::string name, std::string_view text, double left, double top, double width,
                            const report::ReportFont& font, report::TextAlign align = report::TextAlign::Left) {
    return clients::ClientReportLabel(std::move(name), text, left, top, width, kLine, font, align);
}
report::ReportElement Value(std::string name, Text text, double left, double top, double width,
                            const report::ReportFont& font, report::TextAlign align = report::TextAlign::Left) {
    return clients::ClientReportText(std::move(name), left, top, width, kLine, std::move(text), font, align);
}

bool Corrected(report::ReportContext& c) { return report::CurrentFlag(c, "CorrectedG"); }

// One column of the detail line: its three heading lines, place and text.
struct Column {
    std::array<std::string_view, 3> heading;
    double left;
    double width;
    report::TextAlign align;
    Text text;
};

Text Price(std::string column, bool evenIfCorrected = false) {
    return [column = std::move(column), evenIfCorrected](report::ReportContext& c) {
        return StatementPrice(report::CurrentAmount(c, column), Corrected(c), evenIfCorrected);
    };
}
Text DateColumn(std::string column) {
    return [column = std::move(column)](report::ReportContext& c) { return report::CurrentDate(c, column, "mm/dd/yyyy"); };
}
Text Shares() {
    return [](report::ReportContext& c) {
        return StatementShares(report::CurrentFloat(c, "SharesTransferred"), Corrected(c));
    };
}
Text Corr() {
    return [](report::ReportContext& c) { return Corrected(c) ? std::string("[ X ]") : std::string(); };
}

constexpr auto kLeft = report::TextAlign::Left;
constexpr auto kRightAlign = report::TextAlign::Right;

std::vector<Column> ColumnsOf(bool form3921) {
    if (form3921)
        return {
            {{"Corr", "", ""}, 0, 30, kLeft, Corr()},
            {{"1. Date", "Option", "Granted"}, 34, 62, kLeft, DateColumn("OptionGranted")},
            {{"2. Date", "Option", "Exercised"}, 100, 62, kLeft, DateColumn("OptionExercised")},
            {{"3. Exercise", "Price", "Per Share"}, 166, 70, kRightAlign, Price("SharePrice")},
            {{"4. FMV", "on Date", "Exercised"}, 240, 70, kRightAlign, Price("FMV")},
            {{"5. Number", "of Shares", "Transferred"}, 314, 80, kRightAlign, Shares()},
            {{"6. Name of Corporation", "Whose Stock is", "Being Transferred"}, 402, 138, kLeft,
             [](report::ReportContext& c) {
                 const platform::TField* field = report::CurrentField(c, "Other1");
                 std::string text = field != nullptr && !field->IsNull() ? platform::TrimStr(field->AsString()) : "";
                 for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                 return text;
             }},
        };
    return {
        {{"Corr", "", ""}, 0, 28, kLeft, Corr()},
        {{"1. Date", "Option", "Granted"}, 30, 58, kLeft, DateColumn("OptionGranted")},
        {{"2. Date", "Option", "Exercised"}, 90, 58, kLeft, DateColumn("OptionExercised")},
        {{"3. FMV", "on Date", "Granted"}, 150, 60, kRightAlign, Price("FMVG")},
        {{"4. FMV", "on Date", "Exercised"}, 212, 60, kRightAlign, Price("FMVE")},
        {{"5. Exercise", "Price", "Per Share"}, 274, 60, kRightAlign, Price("SharePrice")},
        {{"6. Number", "of Shares", "Transferred"}, 336, 66, kRightAlign, Shares()},
        {{"7. Date", "Title", "Transferred"}, 408, 58, kLeft, DateColumn("TransferDate")},
        {{"8. Discount", "Price", "Per Share"}, 468, 72, kRightAlign, Price("SharePriceDetermined", true)},
    };
}

// The form's instructions for the employee.
constexpr std::string_view k3921Instructions[] = {
    "Instructions for Employee",
    "You have received this statement because your employer (or its transfer agent) transferred stock to you",
    "after you exercised an incentive stock option (ISO). Keep it with your records: you may need it to figure",
    "your gain or loss when you sell the stock. Generally you do not recognize income when you exercise an ISO;",
    "the excess of box 4 over box 3, times box 5, may be an adjustment for the alternative minimum tax.",
    "Account number. May show an account or other unique number the transferor assigned to distinguish you.",
    "Box 1. Shows the date the option to buy the stock was granted to you.",
    "Box 2. Shows the date you exercised the option.",
    "Box 3. Shows the exercise price per share of stock.",
    "Box 4. Shows the fair market value (FMV) per share on the date the option was exercised.",
    "Box 5. Shows the number of shares of stock transferred to you pursuant to the exercise of the option.",
    "Box 6. Shows the name, address and EIN of the corporation whose stock is being transferred, when it is",
    "not the transferor.",
};
constexpr std::string_view k3922Instructions[] = {
    "Instructions for Employee",
    "You have received this statement because your employer (or its transfer agent) transferred stock to you",
    "that you acquired through an employee stock purchase plan. Keep it with your records: you will need it to",
    "figure your income, gain or loss when you sell or otherwise dispose of the stock.",
    "Account number. May show an account or other unique number the transferor assigned to distinguish you.",
    "Box 1. Shows the date the option to buy the stock was granted to you.",
    "Box 2. Shows the date you exercised the option.",
    "Box 3. Shows the fair market value (FMV) per share on the date the option was granted.",
    "Box 4. Shows the FMV per share on the date the option was exercised.",
    "Box 5. Shows the price paid per share on the date the option was exercised.",
    "Box 6. Shows the number of shares of stock to which legal title was transferred to you.",
    "Box 7. Shows the date legal title of the shares was first transferred by you.",
    "Box 8. Shows the exercise price per share determined as if the option was exercised on the date the",
    "option was granted, when the price was not fixed or determinable on that date.",
};

constexpr std::string_view k3921Title[] = {"Exercise of an Incentive Stock", "Option Under Section 422(b)"};
constexpr std::string_view k3922Title[] = {"Transfer of Stock", "Acquired Through", "an Employee",
                                           "Stock Purchase Plan", "Under Section 423(c)"};

report::ReportBand PageHeader(const StockForm& form, const StatementHeader& header) {
    const bool form3921 = form.box6;
    const report::ReportFont text = Font(9);
    const report::ReportFont bold = Font(9, true);
    report::ReportBand band = report::MakeBand("PageHeaderBand1", report::BandKind::PageHeader, 3.4 * kInch);
    for (std::size_t i = 0; i < header.filer.size(); ++i)
        band.Elements.push_back(Value("cname" + std::to_string(i + 1),
                                      [&header, i](report::ReportContext&) { return header.filer[i]; }, 0,
                                      kLine * static_cast<double>(i), kLeftWidth, text));
    band.Elements.push_back(
        Value("lbTelephone", [&header](report::ReportContext&) { return header.filerTelephone; }, 0, 56,
              kLeftWidth, text));
    band.Elements.push_back(
        Value("lbFilerTin", [&header](report::ReportContext&) { return header.filerTin; }, 0, 70, kLeftWidth, bold));
    band.Elements.push_back(Label("lbNotice1",
                                  "This is important tax information and is being furnished to the Internal "
                                  "Revenue Service.",
                                  0, 86, kLeftWidth, Font(6.5)));
    if (form3921) {
        band.Elements.push_back(Label("lbNotice2",
                                      "If you are required to file a return, a negligence penalty or other sanction "
                                      "may be imposed",
                                      0, 94, kLeftWidth, Font(6.5)));
        band.Elements.push_back(Label("lbNotice3",
                                      "on you if this item is required to be reported and the IRS determines that "
                                      "it has not been reported.",
                                      0, 102, kLeftWidth, Font(6.5)));
    }
    report::ReportFont barcode;
    barcode.Family = "USPS4CB";
    barcode.Size = 14;
    report::ReportElement bars =
        Value("lbBarcode", [&header](report::ReportContext&) { return header.barcode; }, 0, 116, kLeftWidth, barcode);
    bars.Height = 16;
    band.Elements.push_back(std::move(bars));
    for (std::size_t i = 0; i < header.employee.size(); ++i)
        band.Elements.push_back(Value("ename" + std::to_string(i + 1),
                                      [&header, i](report::ReportContext&) { return header.employee[i]; }, 0,
                                      140 + kLine * static_cast<double>(i), kLeftWidth, text));

    // The right half.
    band.Elements.push_back(Label("lbOmb", "OMB No. 1545-2129", kRight, 0, kRightWidth, Font(8)));
    band.Elements.push_back(Value(
        "lbFormName",
        [&header, name = std::string(form.formName)](report::ReportContext&) {
            return header.taxYear + " Form " + name;
        },
        kRight, 12, kRightWidth, Font(12, true)));
    const std::span<const std::string_view> title = form3921 ? std::span<const std::string_view>(k3921Title)
                                                             : std::span<const std::string_view>(k3922Title);
    for (std::size_t i = 0; i < title.size(); ++i)
        band.Elements.push_back(Label("lbTitle" + std::to_string(i + 1), title[i], kRight,
                                      28 + 10 * static_cast<double>(i), kRightWidth, Font(8, true)));
    band.Elements.push_back(Label("lbCopyB", "Copy B", kRight, 84, kRightWidth, Font(10, true)));
    band.Elements.push_back(Label("lbForEmployee", "For Employee", kRight, 96, kRightWidth, Font(8, true)));
    report::ReportElement page;
    page.Name = "lbPage";
    page.Kind = report::ElementKind::SystemData;
    page.Text = "PageNumber";
    page.Prefix = "Page ";
    page.Left = kRight;
    page.Top = 110;
    page.Width = kRightWidth;
    page.Height = kLine;
    page.Font = Font(8);
    band.Elements.push_back(std::move(page));
    band.Elements.push_back(Label("lbTotalShares", "TOTAL SHARES TRANSFERRED", kRight, 128, kRightWidth, Font(7)));
    band.Elements.push_back(Value(
        "lbTotal", [&header](report::ReportContext&) { return StatementShareTotal(header.totalShares); }, kRight, 140,
        kRightWidth, bold));
    band.Elements.push_back(Label("lbEmployeeId", "EMPLOYEE IDENTIFICATION NO", kRight, 158, kRightWidth, Font(7)));
    band.Elements.push_back(
        Value("lbEmployeeTin", [&header](report::ReportContext&) { return header.employeeTin; }, kRight, 170,
              kRightWidth, bold));
    band.Elements.push_back(Label("lbDepartment", "Department of the Treasury - Internal Revenue Service", kRight,
                                  200, kRightWidth, Font(7)));
    return band;
}

} // namespace
} // namespace aggregate_statement_report

std::string StatementPrice(int64_t tenThousandths, bool corrected, bool evenIfCorrected) {
    if (tenThousandths == 0 && (!corrected || evenIfCorrected)) return {};
    return formkit::FormatAmountPicture("$#,##0.00;($#,##0.00)", platform::Currency::FromScaled(tenThousandths));
}

std::string StatementShares(double shares, bool corrected) {
    if (shares == 0 && !corrected) return {};
    if (shares == 0) return "0";
    return ShareCountPicture(kStatementShares, shares);
}

std::string StatementShareTotal(double shares) {
    if (shares == 0) return "0";
    return ShareCountPicture(kStatementShareTotal, shares);
}

report::ReportDefinition MakeStatementReport(const StockForm& form, const StatementHeader& header) {
    using namespace aggregate_statement_report;
    report::ReportDefinition definition;
    definition.Title = std::string(form.formName) + " Aggregate";
    definition.Page = clients::ClientReportPage();
    definition.Bands.push_back(PageHeader(form, header));

    const std::vector<Column> columns = ColumnsOf(form.box6);
    report::ReportBand heading = report::MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, 40);
    report::ReportBand detail = report::MakeBand("DetailBand1", report::BandKind::Detail, 13);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        for (std::size_t line = 0; line < column.heading.size(); ++line) {
            if (column.heading[line].empty()) continue;
            report::ReportFont font = Font(7, true);
            font.Underline = line == 2 || (line == 0 && column.heading[1].empty());
            heading.Elements.push_back(Label("lbHead" + std::to_string(i) + "_" + std::to_string(line),
                                             column.heading[line], column.left, 2 + 11 * static_cast<double>(line),
                                             column.width, font, column.align));
        }
        detail.Elements.push_back(Value("qrDetail" + std::to_string(i), column.text, column.left, 1, column.width,
                                        Font(8), column.align));
    }
    // The account number under the line, only when there is one.
    report::ReportBand account = report::MakeBand("ChildBand1", report::BandKind::Detail, 11);
    account.Elements.push_back(Value(
        "qrAccount",
        [](report::ReportContext& c) {
            const platform::TField* field = report::CurrentField(c, "Account");
            std::string text = field != nullptr && !field->IsNull() ? platform::TrimStr(field->AsString()) : "";
            for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            return "ACCT: " + text;
        },
        columns[1].left, 0, 300, Font(7)));
    account.BeforePrint = [](report::ReportContext& c) {
        const platform::TField* field = report::CurrentField(c, "Account");
        return field != nullptr && !field->IsNull() && !platform::TrimStr(field->AsString()).empty();
    };
    detail.Children.push_back(std::move(account));
    definition.Bands.push_back(std::move(heading));
    definition.Bands.push_back(std::move(detail));

    const std::span<const std::string_view> instructions =
        form.box6 ? std::span<const std::string_view>(k3921Instructions)
                  : std::span<const std::string_view>(k3922Instructions);
    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary,
                                                  24 + 10 * static_cast<double>(instructions.size()));
    for (std::size_t i = 0; i < instructions.size(); ++i)
        summary.Elements.push_back(Label("lbInstructions" + std::to_string(i + 1), instructions[i], 0,
                                         18 + 10 * static_cast<double>(i), 540, Font(7, i == 0)));
    definition.Bands.push_back(std::move(summary));
    return definition;
}

} // namespace forms::stockoption
