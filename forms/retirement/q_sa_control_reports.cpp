// The 1099-Q and 1099-SA control reports' layouts (see
// q_sa_control_reports.h).
#include "forms/retirement/q_sa_control_reports.h"

#include "clients/reports/client_master_report_header.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "report/current_row.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <utility>

namespace forms::retirement {
namespace q_sa_control {
namespace {

using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 9;
constexpr double kAmountWidth = 1.00 * kInch;
constexpr double kSummaryValueLeft = 2.12 * kInch;

// ---- The 1099-Q: points across the 576-point band.
constexpr ControlReport::RowColumns kQColumns{.AddressWidth = 235 - 44 - 2, .TinLeft = 235, .TinWidth = 80};
constexpr double kQBox1Right = 357;
constexpr double kQBox2Right = 418;
constexpr double kQBox3Right = 479;
constexpr double kQFmvRight = 535;
constexpr double kQCodeLeft = 552;
constexpr double kQRight = 576;
// Each check box's code on its row: "TT" box 4, then box 5's three
// choices, then box 6.
constexpr std::pair<std::string_view, std::string_view> kQCodes[] = {
    {"Box4", "TT"}, {"Box5P", "PP"}, {"Box5S", "SP"}, {"Box5C", "CE"}, {"Box6", "DB"}};

// ---- The 1099-SA, in inches.
constexpr ControlReport::RowColumns kSaColumns{.AddressWidth = 2.42 * kInch, .TinLeft = 3.06 * kInch,
                                               .TinWidth = 0.90 * kInch};
constexpr double kSaBox1Right = 5.00 * kInch;
constexpr double kSaBox2Right = 6.00 * kInch;
constexpr double kSaCodeLeft = 6.10 * kInch;
constexpr double kSaBox4Right = 7.20 * kInch;
constexpr double kSaTypeLeft = 7.25 * kInch;
constexpr double kSaRight = 8.00 * kInch;
constexpr std::pair<std::string_view, std::string_view> kSaTypes[] = {
    {"Box5HSA", "HSA"}, {"Box5Archer", "Archer"}, {"Box5MSA", "MA MSA"}};

} // namespace
} // namespace q_sa_control

TrptQ::TrptQ(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Box1", "Box2", "Box3", "FMV"}, q_sa_control::kHeaderHeight) {
    using namespace q_sa_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    SetNameSubtitle(kNameSubtitle);
    SetClientTinPrefix("TIN ");
    TrimAddressLines();

    report::ReportBand& header = ColumnHeaderBand();
    AddNameHeaders(kQColumns);
    header.Elements.push_back(HeaderLabel("lbBox1", "Box 1", kQBox1Right - 0.6 * kInch, 0.6 * kInch));
    header.Elements.push_back(HeaderLabel("lbBox2", "Box 2", kQBox2Right - 0.6 * kInch, 0.6 * kInch));
    header.Elements.push_back(HeaderLabel("lbBox3", "Box 3", kQBox3Right - 0.6 * kInch, 0.6 * kInch));
    header.Elements.push_back(HeaderLabel("lbFMV", "FMV", kQFmvRight - 0.5 * kInch, 0.5 * kInch));

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    AddAddressRows(rows, kQColumns);
    AddTinRows(rows, kQColumns);
    rows[0].Elements.push_back(RowAmount("Box1", "Box1", kQBox1Right, kAmountWidth, height(0)));
    rows[0].Elements.push_back(RowAmount("Box3", "Box3", kQBox3Right, kAmountWidth, height(0)));
    rows[1].Elements.push_back(RowAmount("Box2", "Box2", kQBox2Right, kAmountWidth, height(1)));
    rows[1].Elements.push_back(RowText(
        "FMV", kQFmvRight - kAmountWidth, kAmountWidth, height(1),
        [](report::ReportContext& c) {
            const int64_t fmv = report::CurrentAmount(c, "FMV");
            return fmv == 0 ? std::string() : RowAmountText(MoneyText(fmv));
        },
        text, report::TextAlign::Right, true));
    rows[2].Elements.push_back(RowText(
        "DistCode", kQColumns.TinLeft, kQBox1Right - kQColumns.TinLeft, height(2),
        [](report::ReportContext& c) { return Prefixed(c, "DIST CODE ", "DistCode"); }, text));
    for (std::size_t row = 0; row < std::size(kQCodes); ++row) {
        const auto [column, code] = kQCodes[row];
        rows[row].Elements.push_back(RowText(
            "lb" + std::string(code), kQCodeLeft, kQRight - kQCodeLeft, height(row),
            [column, code](report::ReportContext& c) { return FieldFlag(c, column) ? std::string(code) : std::string(); },
            text));
    }
    rows[5].Elements.push_back(RowText(
        "Email", kQColumns.TinLeft, kQRight - kQColumns.TinLeft, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    FinishRows(rows, kSeparatorHeight);

    // The totals, then the legend of the codes.
    const std::size_t lines = 2 + std::size(kLegend);
    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary,
                                                  kSummaryTop + (lines + 1) * kRowHeight + 4);
    const auto line = [](std::size_t n) { return kSummaryTop + static_cast<double>(n) * kRowHeight; };
    AddRecordCountLine(summary, line(0), kTotalCaption, kSummaryValueLeft);
    for (const auto& [column, right] : {std::pair{"Box1", kQBox1Right}, std::pair{"Box3", kQBox3Right}})
        summary.Elements.push_back(
            At(TotalAmount("Total" + std::string(column), {column}, right, kAmountWidth, kRowHeight, text), line(0)));
    summary.Elements.push_back(
        At(TotalAmount("TotalBox2", {"Box2"}, kQBox2Right, kAmountWidth, kRowHeight, text), line(1)));
    summary.Elements.push_back(At(RowText(
                                      "TotalFMV", kQFmvRight - kAmountWidth, kAmountWidth, kRowHeight,
                                      [this](report::ReportContext&) {
                                          return Total("FMV") == 0 ? std::string() : MoneyText(Total("FMV"));
                                      },
                                      text, report::TextAlign::Right),
                                  line(1)));
    AddTinHashLine(summary, line(1), kSummaryValueLeft);
    for (std::size_t n = 0; n < std::size(kLegend); ++n)
        summary.Elements.push_back(At(RowLabel("lbLegend" + std::to_string(n + 1), kLegend[n], kAddressLeft,
                                               5.0 * kInch, kRowHeight, text),
                                      line(n + 3)));
    definition_.Bands.push_back(std::move(summary));
}

TrptMSA::TrptMSA(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Box1", "Box2", "Box4"}, q_sa_control::kHeaderHeight + 12) {
    using namespace q_sa_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    SetClientTinPrefix("TIN ");
    TrimAddressLines();

    report::ReportBand& header = ColumnHeaderBand();
    AddNameHeaders(kSaColumns);
    header.Elements.push_back(HeaderLabel("lbGross", "Gross\nDistribution", kSaBox1Right - 0.9 * kInch, 0.9 * kInch));
    header.Elements.push_back(
        HeaderLabel("lbEarnings", "Earnings on\nExcess\nContributions", kSaBox2Right - 0.9 * kInch, 0.9 * kInch));
    header.Elements.push_back(HeaderLabel("lbCode", "Dist.\nCode", kSaCodeLeft, 0.4 * kInch));
    header.Elements.push_back(
        HeaderLabel("lbFairMarket", "Fair Market\nValue on\nDate of Death", kSaBox4Right - 0.9 * kInch, 0.9 * kInch));
    header.Elements.push_back(HeaderLabel("lbType", "Type of\nAccount", kSaTypeLeft, kSaRight - kSaTypeLeft));

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    AddAddressRows(rows, kSaColumns);
    AddTinRows(rows, kSaColumns);
    rows[0].Elements.push_back(RowAmount("Box1", "Box1", kSaBox1Right, kAmountWidth, height(0)));
    rows[0].Elements.push_back(RowAmount("Box2", "Box2", kSaBox2Right, kAmountWidth, height(0)));
    rows[0].Elements.push_back(RowText(
        "DistributionCode", kSaCodeLeft, 0.4 * kInch, height(0),
        [](report::ReportContext& c) { return FieldText(c, "DistributionCode"); }, text));
    rows[0].Elements.push_back(RowAmount("Box4", "Box4", kSaBox4Right, kAmountWidth, height(0)));
    for (std::size_t row = 0; row < std::size(kSaTypes); ++row) {
        const auto [column, type] = kSaTypes[row];
        rows[row].Elements.push_back(RowText(
            "lb" + std::string(column), kSaTypeLeft, kSaRight - kSaTypeLeft, height(row),
            [column, type](report::ReportContext& c) { return FieldFlag(c, column) ? std::string(type) : std::string(); },
            text));
    }
    rows[5].Elements.push_back(RowText(
        "Email", kSaColumns.TinLeft, kSaRight - kSaColumns.TinLeft, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    FinishRows(rows, 5);

    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 2 * kRowHeight + 4);
    const double first = kSummaryTop;
    const double second = kSummaryTop + kRowHeight;
    AddRecordCountLine(summary, first, kTotalCaption, kSummaryValueLeft);
    summary.Elements.push_back(
        At(TotalAmount("TotalBox1", {"Box1"}, kSaBox1Right, kAmountWidth, kRowHeight, text), first));
    summary.Elements.push_back(
        At(TotalAmount("TotalBox4", {"Box4"}, kSaBox4Right, kAmountWidth, kRowHeight, text), first));
    summary.Elements.push_back(
        At(TotalAmount("TotalBox2", {"Box2"}, kSaBox2Right, kAmountWidth, kRowHeight, text), second));
    AddTinHashLine(summary, second, kSummaryValueLeft);
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> MakeQControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptQ>(sources);
}

std::unique_ptr<formkit::ControlReport> MakeSaControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptMSA>(sources);
}

} // namespace forms::retirement
