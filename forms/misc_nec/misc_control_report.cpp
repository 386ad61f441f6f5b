// The 1099-MISC control report's layout (see misc_control_report.h).
#include "forms/misc_nec/misc_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace forms::misc_nec {
namespace misc_control {
namespace {

using clients::ClientReportFont;
using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 58;
constexpr double kSeparatorHeight = 0.09 * kInch;

// Left edges and right edges (amounts) inside the margins.
constexpr ControlReport::RowColumns kColumns{.AddressWidth = 2.57 * kInch, .TinLeft = 3.19 * kInch,
                                             .TinWidth = 0.80 * kInch};
constexpr double kStateNumberRight = 3.91 * kInch;
constexpr double kStateNumberWidth = 1.80 * kInch;
constexpr double kBox1Left = 4.00 * kInch;
constexpr double kBox1Right = 5.57 * kInch;
constexpr double kBox2Left = 5.68 * kInch;
constexpr double kBox2Right = 7.46 * kInch;
constexpr double kCaptionWidth = 0.78 * kInch;
constexpr double kLongCaptionWidth = 1.56 * kInch;
constexpr double kAmount1Width = kBox1Right - kBox1Left - kCaptionWidth;
constexpr double kAmount2Width = kBox2Right - kBox2Left - kCaptionWidth;

// One box of a row: its caption (fixed, or computed) and its amount
// column (none: the caption alone).
struct BoxCell {
    std::string_view caption;
    std::string_view column;
};

// The boxes of rows 1 to 7, both box columns.
constexpr std::array<std::pair<BoxCell, BoxCell>, 7> kBoxRows{{
    {{"Box 1", "Rents"}, {"Box 8", "Substitute"}},
    {{"Box 2", "Royalties"}, {"Box 9", "CropInsurance"}},
    {{"Box 3", "Other"}, {"Box 10", "AttorneyFees"}},
    {{"Box 4", "Federal"}, {"Box 11", "FishPurchased"}},
    {{"Box 5", "Fishing"}, {"Box 12", "Sec409A"}},
    {{"Box 6", "Medical"}, {"Box 14", "ExcessGoldenParachute"}},
    {{"", ""}, {"Box 15", "Nonqual"}},
}};

// The eighteen totalled columns.
std::vector<std::string> TotalledColumns() {
    return {"Rents",
            "Royalties",
            "Other",
            "Federal",
            "Fishing",
            "Medical",
            "Nonemployee",
            "Substitute",
            "CropInsurance",
            "AttorneyFees",
            "FishPurchased",
            "Sec409A",
            "ExcessGoldenParachute",
            "Nonqual",
            "State1Income",
            "State1IncomeTax",
            "State2Income",
            "State2IncomeTax"};
}

} // namespace
} // namespace misc_control

TrptMISC::TrptMISC(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), misc_control::TotalledColumns(), misc_control::kHeaderHeight) {
    using namespace misc_control;
    const report::ReportFont text = ClientReportFont(9);
    const report::ReportFont large = ClientReportFont(10);
    const report::ReportFont largeBold = ClientReportFont(10, true);

    AddNameHeaders(kColumns);
    ColumnHeaderBand().Elements.push_back(HeaderLabel(
        "lbBoxes", std::string(6, ' ') + "Boxes 1-12, 14-15, State Income and Withholding" + std::string(6, ' '),
        kBox1Left, kBox2Right - kBox1Left));

    // The nine rows: the detail band and its children.
    std::array<report::ReportBand, 9> rows;
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    const auto name = [](std::string_view what, std::size_t row) {
        return std::string(what) + std::to_string(row + 1);
    };

    // Marker column.
    AddMarkerRows(rows);
    rows[5].Elements.push_back(RowText(
        "lbFATCA", kMarkerLeft, kMarkerWidth, height(5),
        [](report::ReportContext& c) { return FieldFlag(c, "FATCA") ? std::string("FATCA") : std::string(); }, large));

    // Name and address column.
    AddAddressRows(rows, kColumns);
    rows[6].Elements.push_back(RowText(
        "Email", kAddressLeft, kColumns.AddressWidth, height(6),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    rows[8].Elements.push_back(RowText(
        "lbNEC", kAddressLeft, kColumns.AddressWidth, height(8),
        [this](report::ReportContext& c) {
            if (!BeforeYear2020()) return std::string();
            const std::string money = FieldText(c, "Nonemployee");
            return TaxYearText() + " NEC = " + (money.empty() ? MoneyText(0) : money);
        },
        largeBold, report::TextAlign::Left, true));

    // Taxpayer ID column.
    AddTinRows(rows, kColumns);
    for (std::size_t line = 0; line < 2; ++line) {
        const std::string state = "State" + std::to_string(line + 1);
        rows[7 + line].Elements.push_back(RowText(
            "PayerState" + std::to_string(line + 1) + "Number", kStateNumberRight - kStateNumberWidth,
            kStateNumberWidth, height(7 + line),
            [this, state](report::ReportContext& c) { return StateNumberText(c, state); }, text,
            report::TextAlign::Right));
    }

    // The box columns of rows 1 to 7.
    for (std::size_t row = 0; row < kBoxRows.size(); ++row) {
        const auto& [first, second] = kBoxRows[row];
        if (!first.column.empty()) {
            rows[row].Elements.push_back(
                RowLabel(name("lbBoxA", row), first.caption, kBox1Left, kCaptionWidth, height(row), text));
            rows[row].Elements.push_back(RowAmount(std::string(first.column), std::string(first.column), kBox1Right,
                                                   kAmount1Width, height(row)));
        }
        rows[row].Elements.push_back(
            RowLabel(name("lbBoxB", row), second.caption, kBox2Left, kCaptionWidth, height(row), text));
        rows[row].Elements.push_back(
            RowAmount(std::string(second.column), std::string(second.column), kBox2Right, kAmount2Width, height(row)));
    }
    rows[6].Elements.push_back(RowText(
        "lbBox7", kBox1Left, kLongCaptionWidth, height(6),
        [](report::ReportContext& c) {
            return FieldFlag(c, "DirectSalesIndicator") ? std::string(kDirectSales) : std::string("Box 7");
        },
        text));

    // The state lines, rows 8 and 9.
    for (std::size_t line = 0; line < 2; ++line) {
        const std::string number = std::to_string(line + 1);
        const std::string state = "State" + number;
        const std::size_t row = 7 + line;
        rows[row].Elements.push_back(RowText(
            "lbState" + number + "Income", kBox1Left, kCaptionWidth, height(row),
            [state, number](report::ReportContext& c) {
                return StateCaption(c, state, " Income", "State " + number + " Inc");
            },
            text));
        rows[row].Elements.push_back(
            RowAmount(state + "Income", state + "Income", kBox1Right, kAmount1Width, height(row)));
        rows[row].Elements.push_back(RowText(
            "lbState" + number + "Tax", kBox2Left, kCaptionWidth, height(row),
            [state, number](report::ReportContext& c) {
                return StateCaption(c, state, " Tax", "State " + number + " W/H");
            },
            text));
        rows[row].Elements.push_back(
            RowAmount(state + "IncomeTax", state + "IncomeTax", kBox2Right, kAmount2Width, height(row)));
    }

    FinishRows(rows, kSeparatorHeight);

    // The totals.
    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 8 * kRowHeight + 4);
    const auto lineTop = [](int line) { return kSummaryTop + line * kRowHeight; };
    for (std::size_t row = 0; row < kBoxRows.size(); ++row) {
        const auto& [first, second] = kBoxRows[row];
        const double top = lineTop(static_cast<int>(row));
        if (!first.column.empty()) {
            summary.Elements.push_back(
                At(RowLabel(name("lbTotalA", row), first.caption, kBox1Left, kCaptionWidth, kRowHeight, text), top));
            summary.Elements.push_back(At(TotalAmount("Total" + std::string(first.column), {std::string(first.column)},
                                                      kBox1Right, kAmount1Width + 8, kRowHeight, text),
                                          top));
        }
        summary.Elements.push_back(
            At(RowLabel(name("lbTotalB", row), second.caption, kBox2Left, kCaptionWidth, kRowHeight, text), top));
        summary.Elements.push_back(At(TotalAmount("Total" + std::string(second.column), {std::string(second.column)},
                                                  kBox2Right, kAmount2Width, kRowHeight, text),
                                      top));
    }
    AddRecordCountLine(summary, lineTop(2));
    AddTinHashLine(summary, lineTop(3));
    summary.Elements.push_back(At(RowText(
                                      "TotalNEC", kAddressLeft, kColumns.AddressWidth, kRowHeight,
                                      [this](report::ReportContext&) {
                                          return BeforeYear2020()
                                                     ? TaxYearText() + " NEC = " + MoneyText(Total("Nonemployee"))
                                                     : std::string();
                                      },
                                      largeBold),
                                  lineTop(5)));
    summary.Elements.push_back(
        At(RowLabel("lbTotalStateIncome", "ST Inc", kBox1Left, kCaptionWidth, kRowHeight, text), lineTop(7)));
    summary.Elements.push_back(At(TotalAmount("TotalStateIncome", {"State1Income", "State2Income"}, kBox1Right,
                                              kAmount1Width + 8, kRowHeight, text),
                                  lineTop(7)));
    summary.Elements.push_back(
        At(RowLabel("lbTotalStateTax", "ST Tax", kBox2Left, kCaptionWidth, kRowHeight, text), lineTop(7)));
    summary.Elements.push_back(At(TotalAmount("TotalStateTax", {"State1IncomeTax", "State2IncomeTax"}, kBox2Right,
                                              kAmount2Width, kRowHeight, text),
                                  lineTop(7)));
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> MakeMiscControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptMISC>(sources);
}

} // namespace forms::misc_nec
