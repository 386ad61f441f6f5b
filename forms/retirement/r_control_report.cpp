// The 1099-R control report's layout (see r_control_report.h).
#include "forms/retirement/r_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/text_routines.h"
#include "forms/retirement/distribution_codes.h"
#include "platform/text/trim.h"
#include "report/report_context.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace forms::retirement {
namespace r_control {
namespace {

using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.44 * kInch;
constexpr double kSeparatorHeight = 0.08 * kInch;
constexpr double kRight = 7.50 * kInch;

constexpr ControlReport::RowColumns kColumns{.AddressWidth = 1.95 * kInch, .TinLeft = 2.60 * kInch,
                                             .TinWidth = 0.90 * kInch};
// The box column: its label, the percentage of boxes 8 and 9a, the amount
// right-aligned; then the indicators and state numbers.
constexpr double kBoxLabelLeft = 3.55 * kInch;
constexpr double kBoxLabelWidth = 0.62 * kInch;
constexpr double kPercentLeft = 4.18 * kInch;
constexpr double kPercentWidth = 0.50 * kInch;
constexpr double kAmountRight = 5.52 * kInch;
constexpr double kAmountWidth = 1.00 * kInch;
constexpr double kIndicatorLeft = 5.62 * kInch;
// The state lines under their headings, across the left of the rows.
struct StateColumn {
    const char* heading;
    double left;
    double width;
};
constexpr StateColumn kStateColumns[] = {
    {"ST", 0.00 * kInch, 0.22 * kInch},           {" State Tax ", 0.24 * kInch, 0.64 * kInch},
    {" State Dist. ", 0.90 * kInch, 0.64 * kInch}, {" Locality ", 1.58 * kInch, 0.62 * kInch},
    {"Local Tax", 2.22 * kInch, 0.64 * kInch},     {"Local Dist.", 2.88 * kInch, 0.64 * kInch},
};
constexpr double kSummaryValueLeft = ControlReport::kTotalValueLeft;

// The boxes' labels and amount columns, one a row from the first; the
// first nine are totalled.
constexpr std::pair<const char*, const char*> kBoxes[] = {
    {"Box 1", "Gross"},      {"Box 2a", "Taxable"},   {"Box 3", "Capital"},
    {"Box 4", "Federal"},    {"Box 5", "Employee"},   {"Box 6", "NetUnreal"},
    {"Box 8", "Other"},      {"Box 9a,b", "TotalEmployee"}, {"Box 10", "InRothRollover"},
};
// The totals' labels, in the summary's order.
constexpr std::pair<const char*, const char*> kTotals[] = {
    {"Box 1", "Gross"},     {"Box 2a", "Taxable"},  {"Box 3", "Capital"},
    {"Box 4", "Federal"},   {"Box 5", "Employee"},  {"Box 6", "NetUnreal"},
    {"Box 8", "Other"},     {"Box 9b", "TotalEmployee"}, {"Box 10", "InRothRollover"},
};

} // namespace
} // namespace r_control

TrptR::TrptR(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle),
                    {"Gross", "Taxable", "Capital", "Federal", "Employee", "NetUnreal", "Other", "TotalEmployee",
                     "InRothRollover"},
                    r_control::kHeaderHeight) {
    using namespace r_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    TrimAddressLines();

    // The page header keeps the title and the client; the subtitle and the
    // filer's TIN print once, in the totals.
    report::ReportBand& page = definition_.Bands[0];
    std::erase_if(page.Elements, [](const report::ReportElement& element) {
        return element.Name == "lbClientInformation" || element.Name == "lbSubTitle";
    });

    report::ReportBand& header = ColumnHeaderBand();
    header.Elements.push_back(HeaderLabel("lbName", "Name", kMarkerLeft, kMarkerWidth));
    header.Elements.push_back(HeaderLabel("lbNameAndAddress", "              Name and Address              ",
                                          kAddressLeft, kColumns.AddressWidth));
    header.Elements.push_back(HeaderLabel("lbTaxpayerID", "Taxpayer ID", kColumns.TinLeft, kColumns.TinWidth));
    header.Elements.push_back(HeaderLabel("lbBoxes", "        Boxes 1, 2a, 3 - 6, 8 - 11      ", kBoxLabelLeft,
                                          kAmountRight - kBoxLabelLeft));
    header.Elements.push_back(
        HeaderLabel("lbIndicators", "  Indicators/State ID  ", kIndicatorLeft, kRight - kIndicatorLeft));

    std::array<report::ReportBand, 10> rows;
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    const auto add = [&rows](std::size_t row, report::ReportElement element) {
        rows[row].Elements.push_back(std::move(element));
    };
    const auto flagText = [](const char* column, const char* words) {
        return [column, words](report::ReportContext& c) {
            return FieldFlag(c, column) ? std::string(words) : std::string();
        };
    };

    // The markers, the name and address block with the account, the e-mail.
    AddMarkerRows(rows);
    add(5, RowText("lbFATCA", kMarkerLeft, kMarkerWidth, height(5), flagText("FATCA", "FATCA"), text));
    AddAddressRows(rows, kColumns);
    add(6, RowText(
               "Email", kAddressLeft, kColumns.TinLeft + kColumns.TinWidth - kAddressLeft, height(6),
               [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));

    // The taxpayer ID, the W-9 date and the CFSP code.
    add(0, RowText(
               "TaxpayerID", kColumns.TinLeft, kColumns.TinWidth, height(0),
               [this](report::ReportContext& c) { return TinText(c); }, text));
    add(1, RowText(
               "W9Date", kColumns.TinLeft, kColumns.TinWidth, height(1),
               [](report::ReportContext& c) { return W9Text(c, "W9Date"); }, text));
    add(2, RowText(
               "CFSP", kColumns.TinLeft, kColumns.TinWidth, height(2),
               [](report::ReportContext& c) { return Prefixed(c, "CFSP: ", "CFSP"); }, text));

    // Boxes 1 to 10 under their labels, box 8 and 9a's percentages
    // between; box 11's year after its label.
    for (std::size_t row = 0; row < std::size(kBoxes); ++row) {
        const auto [label, column] = kBoxes[row];
        add(row, RowLabel(std::string("lb") + column, label, kBoxLabelLeft, kBoxLabelWidth, height(row), text));
        add(row, RowAmount(column, column, kAmountRight, kAmountWidth, height(row)));
    }
    for (const auto& [row, column] : {std::pair<std::size_t, const char*>{6, "OtherPct"}, {7, "YourPct"}})
        add(row, RowText(
                     column, kPercentLeft, kPercentWidth, height(row),
                     [column](report::ReportContext& c) { return "(" + FieldText(c, column) + "%)"; }, text));
    add(9, RowText(
               "lbRothDate", kBoxLabelLeft, kAmountRight - kBoxLabelLeft, height(9),
               [](report::ReportContext& c) {
                   const std::string year = platform::TrimStr(FieldText(c, "RothDate"));
                   return year.empty() ? std::string("Box 11") : "Box 11 ( " + year + " ) ";
               },
               text));

    // The indicators and the date of payment.
    const double indicatorWidth = kRight - kIndicatorLeft;
    add(0, RowText("lbTotalDist", kIndicatorLeft, indicatorWidth, height(0),
                   flagText("TotalDist", "TOTAL DISTRIBUTION"), text));
    add(1, RowText("lbNotDetermined", kIndicatorLeft, indicatorWidth, height(1),
                   flagText("TaxableNotDetermined", "NOT DETERMINED"), text));
    report::ReportElement code = RowText(
        "DistCode", kIndicatorLeft, indicatorWidth, height(4),
        [](report::ReportContext& c) { return std::string(kDistCodePrefix) + FieldText(c, "DistCode"); }, text);
    code.BeforePrint = [fill = std::move(code.BeforePrint)](report::ReportContext& c, report::ElementPrint& print) {
        fill(c, print);
        const bool bad = IsBadDistributionCode(FieldText(c, "DistCode"));
        print.Font.Bold = bad;
        print.Font.StrikeOut = bad;
    };
    add(4, std::move(code));
    add(5, RowText("lbIRASEP", kIndicatorLeft, indicatorWidth, height(5), flagText("IRASEP", "IRA/SEP/SIMPLE"),
                   text));
    report::ReportFont underlined = text;
    underlined.Underline = true;
    add(6, RowText(
               "lbDateOfPayment", kIndicatorLeft, indicatorWidth, height(6),
               [](report::ReportContext& c) {
                   return DateText(c, "DateOfPayment", "mm/dd/yyyy").empty() ? std::string()
                                                                              : std::string("DATE OF PAYMENT");
               },
               underlined));
    add(7, RowText(
               "DateOfPayment", kIndicatorLeft, indicatorWidth, height(7),
               [](report::ReportContext& c) { return DateText(c, "DateOfPayment", "mm/dd/yyyy"); }, text));

    // The state lines under their headings, each with the payer's number
    // of its state at the right.
    report::ReportFont heading = clients::ClientReportFont(8);
    heading.Underline = true;
    for (const StateColumn& column : kStateColumns)
        add(7, RowLabel(std::string("lbState") + column.heading, column.heading, column.left, column.width, height(7),
                        heading));
    for (const char n : {'1', '2'}) {
        const std::size_t row = n == '1' ? 8 : 9;
        const std::string state = std::string("State") + n;
        const std::string locality = std::string("Local") + n;
        const auto right = [](const StateColumn& column) { return column.left + column.width; };
        add(row, RowText(
                     state, kStateColumns[0].left, kStateColumns[0].width, height(row),
                     [state](report::ReportContext& c) { return FieldText(c, state); }, text));
        add(row, RowAmount(state + "Tax", state + "Tax", right(kStateColumns[1]), kStateColumns[1].width, height(row)));
        add(row,
            RowAmount(state + "Dist", state + "Dist", right(kStateColumns[2]), kStateColumns[2].width, height(row)));
        add(row, RowText(
                     locality, kStateColumns[3].left, kStateColumns[3].width, height(row),
                     [locality](report::ReportContext& c) { return datamodel::ProperCase(FieldText(c, locality)); },
                     text));
        add(row, RowAmount(locality + "Tax", locality + "Tax", right(kStateColumns[4]), kStateColumns[4].width,
                           height(row)));
        add(row, RowAmount(locality + "Dist", locality + "Dist", right(kStateColumns[5]), kStateColumns[5].width,
                           height(row)));
        // The state + "/" + the payer's number for it, when there is one.
        add(row, RowText(
                     "lbPayer" + state, kIndicatorLeft, indicatorWidth, height(row),
                     [this, state](report::ReportContext& c) {
                         std::string number = StateNumberText(c, state);
                         if (number.empty()) return number;
                         number.resize(number.size() - std::string_view(" / ").size());
                         return platform::TrimStr(FieldText(c, state)) + "/" + number;
                     },
                     text));
    }
    FinishRows(rows, kSeparatorHeight);

    // The nine totals under the box column; the count, the hash, the sort
    // subtitle and the filer's TIN beside them.
    const double line = ControlReport::kRowHeight;
    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary,
                                                  kSummaryTop + static_cast<double>(std::size(kTotals)) * line + 4);
    const auto top = [line](std::size_t at) { return kSummaryTop + static_cast<double>(at) * line; };
    for (std::size_t at = 0; at < std::size(kTotals); ++at) {
        const auto [label, column] = kTotals[at];
        summary.Elements.push_back(At(
            RowLabel(std::string("lbTotal") + column, label, kBoxLabelLeft, kBoxLabelWidth, line, text), top(at)));
        summary.Elements.push_back(At(TotalAmount(std::string("Total") + column, {column}, kAmountRight,
                                                  kAmountWidth + 0.3 * kInch, line, text),
                                      top(at)));
    }
    AddRecordCountLine(summary, top(0), kTotalCaption, kSummaryValueLeft);
    AddTinHashLine(summary, top(1), kSummaryValueLeft);
    summary.Elements.push_back(At(RowText(
                                      "lbSortOrder", kAddressLeft, kBoxLabelLeft - kAddressLeft, line,
                                      [this](report::ReportContext&) { return SortSubtitle(); }, text),
                                  top(2)));
    summary.Elements.push_back(At(RowText(
                                      "lbFilerTin", kAddressLeft, kBoxLabelLeft - kAddressLeft, line,
                                      [this](report::ReportContext&) {
                                          return std::string(kFilerTinCaption) + Client().TaxpayerId;
                                      },
                                      text),
                                  top(3)));
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> MakeRControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptR>(sources);
}

} // namespace forms::retirement
