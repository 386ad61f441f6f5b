// The 1099-PATR control report's layout (see cap_patr_ltc_control_reports.h).
#include "forms/cap_patr_ltc/cap_patr_ltc_control_reports.h"

#include "clients/reports/client_master_report_header.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace forms::cap_patr_ltc {
namespace patr_control {
namespace {

using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.06 * kInch;
constexpr double kRight = 7.50 * kInch;

constexpr ControlReport::RowColumns kColumns{.AddressWidth = 2.36 * kInch, .TinLeft = 2.98 * kInch,
                                             .TinWidth = 0.92 * kInch};
// The two box columns: a label, then its amount right-aligned.
constexpr std::array<double, 2> kBoxLeft = {3.96 * kInch, 5.76 * kInch};
constexpr double kLabelWidth = 0.46 * kInch;
constexpr double kTypeLabelWidth = 0.80 * kInch;
constexpr std::array<double, 2> kBoxRight = {5.62 * kInch, kRight};

struct BoxLine {
    std::string_view label;
    std::string_view column;
};
// Rows 1 to 7 of the left column; rows 1 to 5 of the right one.
constexpr std::array<BoxLine, 7> kLeftBoxes = {{{"Box 1", "Patronage"},
                                                 {"Box 2", "NonPatronage"},
                                                 {"Box 3", "PerUnitRetain"},
                                                 {"Box 4", "Federal"},
                                                 {"Box 5", "Redemption"},
                                                 {"Box 6", "DomesticDeduction"},
                                                 {"Box 7", "QualifiedPayments"}}};
constexpr std::array<BoxLine, 5> kRightBoxes = {{{"Box 8", "QualifiedItems"},
                                                  {"Box 9", "SSTBItems"},
                                                  {"Box 10", "InvestmentCredit"},
                                                  {"Box 11", "WorkOpportunityCredit"},
                                                  {"Box 12", "Box12"}}};

} // namespace
} // namespace patr_control

TrptPATR::TrptPATR(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle),
                    {"Patronage", "NonPatronage", "PerUnitRetain", "Federal", "Redemption", "DomesticDeduction",
                     "QualifiedPayments", "QualifiedItems", "SSTBItems", "InvestmentCredit", "WorkOpportunityCredit",
                     "Box12"},
                    patr_control::kHeaderHeight) {
    using namespace patr_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    SetNameSubtitle(kNameSubtitle);
    SetClientTinPrefix("TIN ");
    TrimAddressLines();

    report::ReportBand& header = ColumnHeaderBand();
    AddNameHeaders(kColumns);
    header.Elements.push_back(HeaderLabel("lbBoxes", "Boxes 1-13", kBoxLeft[0], kRight - kBoxLeft[0]));

    std::array<report::ReportBand, 7> rows;
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    AddAddressRows(rows, kColumns);
    AddTinRows(rows, kColumns);
    rows[6].Elements.push_back(RowText(
        "Email", kAddressLeft, kColumns.AddressWidth, height(6),
        [](report::ReportContext& c) {
            const std::string email = platform::TrimStr(FieldText(c, "Email"));
            return email.empty() ? email : "EMAIL: " + platform::AnsiLowerCase(email);
        },
        text));

    const auto box = [&](std::size_t row, std::size_t side, const BoxLine& line) {
        rows[row].Elements.push_back(RowLabel("lb" + std::string(line.column), line.label, kBoxLeft[side],
                                              kLabelWidth, height(row), text));
        rows[row].Elements.push_back(RowAmount(std::string(line.column), std::string(line.column), kBoxRight[side],
                                               kBoxRight[side] - kBoxLeft[side] - kLabelWidth, height(row)));
    };
    for (std::size_t row = 0; row < kLeftBoxes.size(); ++row) box(row, 0, kLeftBoxes[row]);
    for (std::size_t row = 0; row < kRightBoxes.size(); ++row) box(row, 1, kRightBoxes[row]);
    rows[5].Elements.push_back(RowLabel("lbBox12Type", kBox12Type, kBoxLeft[1], kTypeLabelWidth, height(5), text));
    rows[5].Elements.push_back(RowText(
        "Box12Type", kBoxLeft[1] + kTypeLabelWidth, kBoxRight[1] - kBoxLeft[1] - kTypeLabelWidth, height(5),
        [](report::ReportContext& c) { return platform::TrimStr(FieldText(c, "Box12Type")); }, text,
        report::TextAlign::Right));
    rows[6].Elements.push_back(RowText(
        "SpecCoop", kBoxLeft[1], kBoxRight[1] - kBoxLeft[1], height(6),
        [](report::ReportContext& c) { return FieldFlag(c, "SpecCoop") ? std::string(kSpecCoop) : std::string(); },
        text, report::TextAlign::Right));
    FinishRows(rows, kSeparatorHeight);

    // The totals: the count and the hash on the left, each box's total
    // beside its label (boxes 8 to 11 on rows 1 to 4, box 12 on row 7).
    constexpr int kSummaryRows = 7;
    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + kSummaryRows * kRowHeight + 4);
    const auto line = [](std::size_t n) { return kSummaryTop + static_cast<double>(n) * kRowHeight; };
    AddRecordCountLine(summary, line(0));
    AddTinHashLine(summary, line(1));
    const auto total = [&](std::size_t row, std::size_t side, const BoxLine& box) {
        summary.Elements.push_back(At(RowLabel("lbTotal" + std::string(box.column), box.label, kBoxLeft[side],
                                               kLabelWidth, kRowHeight, text),
                                      line(row)));
        summary.Elements.push_back(At(TotalAmount("Total" + std::string(box.column), {std::string(box.column)},
                                                  kBoxRight[side], kBoxRight[side] - kBoxLeft[side] - kLabelWidth,
                                                  kRowHeight, text),
                                      line(row)));
    };
    for (std::size_t row = 0; row < kLeftBoxes.size(); ++row) total(row, 0, kLeftBoxes[row]);
    for (std::size_t row = 0; row < 4; ++row) total(row, 1, kRightBoxes[row]);
    total(6, 1, kRightBoxes[4]);
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> MakePatrControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptPATR>(sources);
}

} // namespace forms::cap_patr_ltc
