// The 1099-A control report's layout (see a_control_report.h).
#include "forms/acs/a_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <utility>

namespace forms::acs {
namespace a_control {
namespace {

using formkit::ControlReport;

// Lays out the report as bands of positioned elements, all while the constructor runs; the cells
// hold callbacks that fetch a return's text from the report context later. The base class supplies
// the shared heads, markers, address and TIN cells, and this code adds the form's own between
// StartRows and FinishRows. The summary band is built last and moved into definition_.
constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.12 * kInch;
constexpr double kRight = 7.50 * kInch;

constexpr ControlReport::RowColumns kColumns{.AddressWidth = 2.42 * kInch, .TinLeft = 3.06 * kInch,
                                             .TinWidth = 0.90 * kInch};
constexpr double kDateLeft = 3.98 * kInch;
constexpr double kDateWidth = 0.70 * kInch;
constexpr double kBalanceRight = 5.70 * kInch;
constexpr double kFairMarketRight = 6.89 * kInch;
constexpr double kFairMarketTotalRight = 6.88 * kInch;
constexpr double kAmountWidth = 1.00 * kInch;
constexpr double kLiableLeft = 7.04 * kInch;
constexpr double kDescriptionLeft = 4.69 * kInch;
// The count and the hash in the totals.
constexpr double kSummaryValueLeft = 2.12 * kInch;
// The address head's width is derived from the TIN column, so it follows when that column moves.
constexpr formkit::DatedReturnHeads kHeads{.addressBlanks = 10,
                                           .addressWidth = kColumns.TinLeft - ControlReport::kAddressLeft,
                                           .date = "   Date   ", .dateLeft = 3.97 * kInch, .dateWidth = 0.72 * kInch};

} // namespace
} // namespace a_control

// The amount columns are named here, in the row cells and in the totals, so a renamed column must
// change in all three.
TrptA::TrptA(const formkit::ControlReportSources& sources)
    : DatedReturnControlReport(sources, std::string(kTitle), {"Balance", "FairMarket"}, a_control::kHeaderHeight,
                               kNameSubtitle, a_control::kColumns, a_control::kHeads) {
    using namespace a_control;
    const report::ReportFont text = clients::ClientReportFont(9);

    report::ReportBand& header = ColumnHeaderBand();
    // Each head ends where the next begins: 4.69 + 1.40 = 6.09, and 6.09 + 0.95 = 7.04, which is
    // kLiableLeft.
    header.Elements.push_back(HeaderLabel("lbBalance", "Balance Outstanding", 4.69 * kInch, 1.40 * kInch));
    header.Elements.push_back(HeaderLabel("lbFairMarket", "  Fair Market  ", 6.09 * kInch, 0.95 * kInch));
    header.Elements.push_back(HeaderLabel("lbLiable", "Liable", kLiableLeft, kRight - kLiableLeft));

    std::array<report::ReportBand, 6> rows;
    // Must come before the cells, which take their heights from these rows.
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    AddAddressRows(rows, kColumns);
    AddTinRows(rows, kColumns);
    rows[5].Elements.push_back(RowText(
        "Email", kColumns.TinLeft, kRight - kColumns.TinLeft, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));

    // The date, the amounts with their dollar signs, the liability.
    rows[0].Elements.push_back(RowText(
        "Acquired", kDateLeft, kDateWidth, height(0),
        [](report::ReportContext& c) { return DateText(c, "Acquired", "mm/dd/yy"); }, text));
    // Amounts are placed by their right edge, so the left is right - kAmountWidth, for the fair
    // market value 6.89 - 1.00 = 5.89 inches. The callback captures column by value because it
    // runs after the loop has ended.
    for (const auto& [column, right] : {std::pair{"Balance", kBalanceRight}, std::pair{"FairMarket", kFairMarketRight}})
        rows[0].Elements.push_back(RowText(
            column, right - kAmountWidth, kAmountWidth, height(0),
            [column](report::ReportContext& c) { return FieldText(c, column); }, text, report::TextAlign::Right,
            true));
    rows[0].Elements.push_back(RowText(
        "lbLiable", kLiableLeft, kRight - kLiableLeft, height(0),
        [](report::ReportContext& c) { return std::string(FieldFlag(c, "Responsible") ? kLiable : kNotLiable); },
        text));
    // The description lines use rows 2 and 3, below the amounts, so they can run from 4.69 inches
    // to the right edge.
    rows[2].Elements.push_back(RowText(
        "Description1", kDescriptionLeft, kRight - kDescriptionLeft, height(2),
        [](report::ReportContext& c) { return FieldText(c, "Description1"); }, text));
    rows[3].Elements.push_back(RowText(
        "Description2", kDescriptionLeft, kRight - kDescriptionLeft, height(3),
        [](report::ReportContext& c) { return FieldText(c, "Description2"); }, text));
    FinishRows(rows, kSeparatorHeight);

    // The totals.
    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 2 * kRowHeight + 4);
    // The count and both amounts share the first line and the TIN hash takes the second, one row
    // height lower. The band's height covers both lines plus 4 units.
    const double first = kSummaryTop;
    const double second = kSummaryTop + kRowHeight;
    AddRecordCountLine(summary, first, kTotalCaption, kSummaryValueLeft);
    summary.Elements.push_back(
        At(TotalAmount("TotalBalance", {"Balance"}, kBalanceRight, kAmountWidth, kRowHeight, text), first));
    summary.Elements.push_back(At(
        TotalAmount("TotalFairMarket", {"FairMarket"}, kFairMarketTotalRight, kAmountWidth, kRowHeight, text), first));
    AddTinHashLine(summary, second, kSummaryValueLeft);
    // The band is moved away here, so further totals must be added before this line.
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> MakeAControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptA>(sources);
}

} // namespace forms::acs
