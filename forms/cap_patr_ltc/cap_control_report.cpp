// The 1099-CAP control report's layout (see cap_patr_ltc_control_reports.h).
#include "forms/cap_patr_ltc/cap_patr_ltc_control_reports.h"

#include "clients/reports/client_master_report_header.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <utility>

namespace forms::cap_patr_ltc {
namespace cap_control {
namespace {

using formkit::ControlReport;

// Builds the 1099-CAP control report: column headings, six rows for each return and a summary
// band. The constructor passes the title, columns and date heading to the base class, adds its own
// headings and row texts, and closes with the totals. The row texts are callbacks that take their
// values from the report context when called, so the constructor reads no return.
// MakeCapControlReport is the way in from the form's description.
constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.12 * kInch;
constexpr double kRight = 7.50 * kInch;

constexpr ControlReport::RowColumns kColumns{.AddressWidth = 2.36 * kInch, .TinLeft = 2.98 * kInch,
                                             .TinWidth = 0.92 * kInch};
constexpr double kDateLeft = 3.92 * kInch;
constexpr double kDateWidth = 0.80 * kInch;
// Receipts and shares are given by their right edge because their values are right-aligned; the
// left edge is the difference. Receipts run from 5.72 - 0.98 = 4.74 to 5.72 inches, just after the
// date column's end at 4.72, and shares from 5.76 to 6.46. Widening one means checking its left
// neighbour.
constexpr double kReceiptsRight = 5.72 * kInch;
constexpr double kReceiptsWidth = 0.98 * kInch;
constexpr double kSharesRight = 6.46 * kInch;
constexpr double kSharesWidth = 0.70 * kInch;
constexpr double kClassesLeft = 6.56 * kInch;
// The count and the hash in the totals.
constexpr double kSummaryValueLeft = 2.36 * kInch;
constexpr formkit::DatedReturnHeads kHeads{.addressBlanks = 14, .addressWidth = kColumns.AddressWidth,
                                           .date = "   Date   ", .dateLeft = kDateLeft, .dateWidth = kDateWidth};

} // namespace
} // namespace cap_control

TrptCAP::TrptCAP(const formkit::ControlReportSources& sources)
    : DatedReturnControlReport(sources, std::string(kTitle), {"Receipts"}, cap_control::kHeaderHeight, kNameSubtitle,
                               cap_control::kColumns, cap_control::kHeads) {
    using namespace cap_control;
    const report::ReportFont text = clients::ClientReportFont(9);

    // A reference to the base class's own band, so the labels pushed here join the report without
    // the band being stored again.
    report::ReportBand& header = ColumnHeaderBand();
    header.Elements.push_back(
        HeaderLabel("lbReceipts", "   Receipts   ", kReceiptsRight - kReceiptsWidth, kReceiptsWidth));
    header.Elements.push_back(HeaderLabel("lbShares", " Shares ", kSharesRight - kSharesWidth, kSharesWidth));
    // Takes what is left up to the right edge: 7.50 - 6.56 = 0.94 inches.
    header.Elements.push_back(HeaderLabel("lbClasses", "Class of Stock", kClassesLeft, kRight - kClassesLeft));

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    // Looks the height up at each call, so it is used only after StartRows has been given the
    // rows.
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    AddAddressRows(rows, kColumns);
    // This lambda captures the report itself, unlike the others here, which need only the context.
    // The report must therefore outlive any use of its definition.
    rows[0].Elements.push_back(RowText(
        "TaxpayerID", kColumns.TinLeft, kColumns.TinWidth, height(0),
        [this](report::ReportContext& c) { return TinText(c); }, text));
    rows[1].Elements.push_back(RowText(
        "W9Date", kColumns.TinLeft, kColumns.TinWidth, height(1),
        [](report::ReportContext& c) { return W9Text(c, "W9Date"); }, text));
    // The address may run from the TIN column to the right edge, 7.50 - 2.98 = 4.52 inches,
    // because the sale's columns are placed on the first row only.
    rows[5].Elements.push_back(RowText(
        "Email", kColumns.TinLeft, kRight - kColumns.TinLeft, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));

    // The sale on the first row: its date, the receipts with their dollar
    // sign (struck through on a void return), the shares and the classes.
    rows[0].Elements.push_back(RowText(
        "TransactionDate", kDateLeft, kDateWidth, height(0),
        [](report::ReportContext& c) { return DateText(c, "TransactionDate", "mm/dd/yyyy"); }, text));
    rows[0].Elements.push_back(RowText(
        "Receipts", kReceiptsRight - kReceiptsWidth, kReceiptsWidth, height(0),
        [](report::ReportContext& c) { return FieldText(c, "Receipts"); }, text, report::TextAlign::Right, true));
    rows[0].Elements.push_back(RowText(
        "Shares", kSharesRight - kSharesWidth, kSharesWidth, height(0),
        [](report::ReportContext& c) { return FieldText(c, "Shares"); }, text, report::TextAlign::Right));
    rows[0].Elements.push_back(RowText(
        "Classes", kClassesLeft, kRight - kClassesLeft, height(0),
        [](report::ReportContext& c) { return FieldText(c, "Classes"); }, text));
    // Comes after the last element has been added to the rows, which are not touched again.
    FinishRows(rows, kSeparatorHeight);

    // The totals: the count, the hash and the receipts.
    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 2 * kRowHeight + 4);
    // Two lines one row height apart: the count and the receipts total share the first, the hash
    // has the second. The band's height covers both plus 4 units, so a third line needs a taller
    // band.
    const double first = kSummaryTop;
    const double second = kSummaryTop + kRowHeight;
    AddRecordCountLine(summary, first, kTotalCaption, kSummaryValueLeft);
    // Uses the right edge and width of the receipts column, so the total stands under the amounts
    // it adds up.
    summary.Elements.push_back(
        At(TotalAmount("TotalReceipts", {"Receipts"}, kReceiptsRight, kReceiptsWidth, kRowHeight, text), first));
    AddTinHashLine(summary, second, kSummaryValueLeft);
    definition_.Bands.push_back(std::move(summary));
}

// The 1099-CAP description stores this function as its controlReport, so the signature has to fit
// that field. The caller owns the report returned.
std::unique_ptr<formkit::ControlReport> MakeCapControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptCAP>(sources);
}

} // namespace forms::cap_patr_ltc
