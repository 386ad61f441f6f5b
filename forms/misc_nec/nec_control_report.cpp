// The 1099-NEC control report's layout (see nec_control_report.h).
#include "forms/misc_nec/nec_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace forms::misc_nec {
namespace nec_control {
namespace {

using clients::ClientReportFont;
using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.12 * kInch;

constexpr ControlReport::RowColumns kColumns{.AddressWidth = 2.66 * kInch, .TinLeft = 3.28 * kInch,
                                             .TinWidth = 0.98 * kInch};
constexpr double kAmount1Left = 4.28 * kInch;
constexpr double kAmount1Right = 5.52 * kInch;
constexpr double kAmount2Left = 6.25 * kInch;
constexpr double kAmount2Right = 7.15 * kInch;
constexpr double kAmount1Width = kAmount1Right - kAmount1Left;
constexpr double kAmount2Width = kAmount2Right - kAmount1Right - 0.1 * kInch;
constexpr double kDirectSalesLeft = 4.30 * kInch;
constexpr double kDirectSalesWidth = 1.80 * kInch;
// Row 6's e-mail text runs from the taxpayer ID column to the margin.
constexpr double kEmailWidth = 7.50 * kInch - kColumns.TinLeft;

} // namespace
} // namespace nec_control

TrptNEC::TrptNEC(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Nonemployee", "Federal"}, nec_control::kHeaderHeight) {
    using namespace nec_control;
    const report::ReportFont text = ClientReportFont(9);

    AddNameHeaders(kColumns);
    report::ReportBand& columns = ColumnHeaderBand();
    columns.Elements.push_back(
        HeaderLabel("lbNonemployee", "Nonemployee Compensation", kAmount1Left, kAmount2Left - kAmount1Left));
    columns.Elements.push_back(
        HeaderLabel("lbFederal", "Federal Withholding", kAmount2Left, 7.50 * kInch - kAmount2Left));

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    AddAddressRows(rows, kColumns);
    AddTinRows(rows, kColumns);
    rows[5].Elements.push_back(RowText(
        "Email", kColumns.TinLeft, kEmailWidth, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));

    // The amounts.
    rows[0].Elements.push_back(RowAmount("Nonemployee", "Nonemployee", kAmount1Right, kAmount1Width, height(0)));
    rows[0].Elements.push_back(RowAmount("Federal", "Federal", kAmount2Right, kAmount2Width, height(0)));
    rows[2].Elements.push_back(RowText(
        "lbDirectSales", kDirectSalesLeft, kDirectSalesWidth, height(2),
        [](report::ReportContext& c) {
            return FieldFlag(c, "DirectSalesIndicator") ? std::string(kDirectSales) : std::string();
        },
        text));
    FinishRows(rows, kSeparatorHeight);

    // The totals.
    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 2 * kRowHeight + 4);
    const double first = kSummaryTop;
    const double second = kSummaryTop + kRowHeight;
    AddRecordCountLine(summary, first);
    summary.Elements.push_back(
        At(TotalAmount("TotalNonemployee", {"Nonemployee"}, kAmount1Right, kAmount1Width, kRowHeight, text), first));
    summary.Elements.push_back(
        At(TotalAmount("TotalFederal", {"Federal"}, kAmount2Right, kAmount2Width, kRowHeight, text), first));
    AddTinHashLine(summary, second);
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> MakeNecControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptNEC>(sources);
}

} // namespace forms::misc_nec
