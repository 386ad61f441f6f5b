// The 1098-E, 1098-F and 1098-T control reports' layouts (see
// f1098eft_control_reports.h).
#include "forms/mortgage/f1098eft_control_reports.h"

#include "clients/reports/client_master_report_header.h"
#include "quillory/tax_year.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <tuple>
#include <utility>

namespace forms::mortgage {
namespace f1098eft_control {
namespace {

using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.05 * kInch;

constexpr ControlReport::RowColumns kColumns{.AddressWidth = 2.3 * kInch, .TinLeft = 2.95 * kInch,
                                             .TinWidth = 1.1 * kInch};

// "W-9S " or "W-9 " and the W-9 date (as "mm/dd/yy", empty for none).
std::string W9Date(const std::string& date, std::string_view prefix) {
    return date.empty() ? date : std::string(prefix) + date;
}

// The year after the program's tax year.
std::string NextYear() { return std::to_string(std::stoi(std::string(quillory::kTaxYear)) + 1); }

} // namespace
} // namespace f1098eft_control

TrptT98E::TrptT98E(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Box1"}, f1098eft_control::kHeaderHeight) {
    using namespace f1098eft_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    SetNameSubtitle("Sorted by Borrower Name");
    report::ReportBand& columns = ColumnHeaderBand();
    AddNameHeaders(kColumns);
    columns.Elements.push_back(HeaderLabel("lbInterest", "Student Loan Interest", 4.3 * kInch, 1.4 * kInch));
    columns.Elements.push_back(HeaderLabel("lbFees", "Does NOT Include Fees", 5.9 * kInch, 1.4 * kInch));

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    AddMarkerRows(rows);
    AddAddressRows(rows, kColumns);
    rows[0].Elements.push_back(RowText(
        "TaxpayerID", kColumns.TinLeft, kColumns.TinWidth, rows[0].Height,
        [this](report::ReportContext& c) { return TinText(c); }, text));
    rows[1].Elements.push_back(RowText("W9Date", kColumns.TinLeft, kColumns.TinWidth, rows[1].Height,
                                       [](report::ReportContext& c) { return W9Date(DateText(c, "W9Date", "mm/dd/yy"), "W-9S "); }, text));
    rows[0].Elements.push_back(RowAmount("Box1", "Box1", 5.6 * kInch, 1.2 * kInch, rows[0].Height));
    rows[0].Elements.push_back(RowText(
        "Box2", 6.3 * kInch, 0.6 * kInch, rows[0].Height,
        [](report::ReportContext& c) { return FieldFlag(c, "Box2") ? std::string("[ X ]") : std::string(); }, text));
    rows[5].Elements.push_back(RowText(
        "lbEmail", kColumns.TinLeft, 3.0 * kInch, rows[5].Height,
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    FinishRows(rows, kSeparatorHeight);

    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary,
                                                  kSummaryTop + 2 * kRowHeight + 4);
    AddRecordCountLine(summary, kSummaryTop, "Total borrowers recorded:");
    summary.Elements.push_back(
        At(TotalAmount("TotalBox1", {"Box1"}, 5.6 * kInch, 1.4 * kInch, kRowHeight, text), kSummaryTop));
    AddTinHashLine(summary, kSummaryTop + kRowHeight);
    definition_.Bands.push_back(std::move(summary));
}

TrptT98F::TrptT98F(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Total", "Violation", "Restitution", "Compliance"},
                    f1098eft_control::kHeaderHeight) {
    using namespace f1098eft_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    SetNameSubtitle("Sorted by Payer Name");
    report::ReportBand& columns = ColumnHeaderBand();
    AddNameHeaders(kColumns);
    columns.Elements.push_back(HeaderLabel("lbAmount", "Amount Required", 4.1 * kInch, 1.1 * kInch));
    columns.Elements.push_back(HeaderLabel("lbDate", "   Date   ", 5.3 * kInch, 0.6 * kInch));
    columns.Elements.push_back(HeaderLabel("lbCourt", "Court or Entity", 6.0 * kInch, 1.4 * kInch));

    constexpr double kAmountRight = 5.2 * kInch;
    constexpr double kAmountWidth = 1.1 * kInch;
    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    AddMarkerRows(rows);
    // No account on this form: row 6 prints the case number instead.
    for (std::size_t line = 0; line < 5; ++line)
        rows[line].Elements.push_back(RowText("AddressLine" + std::to_string(line + 1), kAddressLeft,
                                              kColumns.AddressWidth, rows[line].Height, AddressLine(line), text));
    rows[0].Elements.push_back(RowText(
        "TaxpayerID", kColumns.TinLeft, kColumns.TinWidth, rows[0].Height,
        [this](report::ReportContext& c) { return TinText(c); }, text));
    rows[1].Elements.push_back(RowText("W9Date", kColumns.TinLeft, kColumns.TinWidth, rows[1].Height,
                                       [](report::ReportContext& c) { return W9Date(DateText(c, "W9Date", "mm/dd/yy"), "W-9 "); }, text));
    const char* amounts[] = {"Total", "Violation", "Restitution", "Compliance"};
    for (std::size_t i = 0; i < std::size(amounts); ++i)
        rows[i].Elements.push_back(RowAmount(amounts[i], amounts[i], kAmountRight, kAmountWidth, rows[i].Height));
    rows[0].Elements.push_back(RowText(
        "OrderDate", 5.3 * kInch, 0.6 * kInch, rows[0].Height,
        [](report::ReportContext& c) { return DateText(c, "OrderDate", "mm/dd/yy"); }, text));
    const std::pair<std::size_t, const char*> last[] = {{0, "Court"}, {1, "CaseName"}, {3, "Code"}};
    for (const auto& [row, column] : last)
        rows[row].Elements.push_back(RowText(
            column, 6.0 * kInch, 1.5 * kInch, rows[row].Height,
            [name = std::string(column)](report::ReportContext& c) { return FieldText(c, name); }, text));
    rows[5].Elements.push_back(RowLabel("lbCase", "CASE #", kMarkerLeft, kMarkerWidth, rows[5].Height, text));
    report::ReportFont bold = text;
    bold.Bold = true;
    rows[5].Elements.push_back(RowText(
        "CaseNumber", kAddressLeft, kColumns.AddressWidth, rows[5].Height,
        [](report::ReportContext& c) { return FieldText(c, "CaseNumber"); }, bold));
    rows[5].Elements.push_back(RowText(
        "lbEmail", kColumns.TinLeft, 3.0 * kInch, rows[5].Height,
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    FinishRows(rows, kSeparatorHeight);

    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary,
                                                  kSummaryTop + 4 * kRowHeight + 4);
    AddRecordCountLine(summary, kSummaryTop, "Total payers recorded:");
    AddTinHashLine(summary, kSummaryTop + kRowHeight);
    const std::pair<const char*, const char*> totals[] = {
        {"Total", "= Total Amount Required"},
        {"Violation", "= Total to be Paid for Violation"},
        {"Restitution", "= Total Restitution/Remedation"},
        {"Compliance", "= Total Compliance"},
    };
    for (std::size_t i = 0; i < std::size(totals); ++i) {
        const double top = kSummaryTop + static_cast<double>(i) * kRowHeight;
        summary.Elements.push_back(At(TotalAmount(std::string("Total") + totals[i].first, {totals[i].first},
                                                  kAmountRight, 1.4 * kInch, kRowHeight, text),
                                      top));
        summary.Elements.push_back(At(RowLabel(std::string("lbTotal") + totals[i].first, totals[i].second,
                                               kAmountRight + 0.1 * kInch, 2.2 * kInch, kRowHeight, text),
                                      top));
    }
    definition_.Bands.push_back(std::move(summary));
}

TrptT98T::TrptT98T(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Box1", "Box4", "Box5", "Box6", "Box10"}, f1098eft_control::kHeaderHeight) {
    using namespace f1098eft_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    SetNameSubtitle("Sorted by Student Name");
    report::ReportBand& columns = ColumnHeaderBand();
    AddNameHeaders(kColumns);
    columns.Elements.push_back(HeaderLabel("lbHalf", "Half", 4.1 * kInch, 0.35 * kInch));
    columns.Elements.push_back(HeaderLabel("lbGraduate", "Graduate", 4.5 * kInch, 0.6 * kInch));
    columns.Elements.push_back(HeaderLabel("lbBox1", "    Box 1    ", 5.15 * kInch, 0.75 * kInch));
    columns.Elements.push_back(HeaderLabel("lbBox4", "    Box 4    ", 5.95 * kInch, 0.75 * kInch));
    columns.Elements.push_back(HeaderLabel("lbBox6", "    Box 6    ", 6.75 * kInch, 0.75 * kInch));

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    AddMarkerRows(rows);
    AddAddressRows(rows, kColumns);
    rows[0].Elements.push_back(RowText(
        "TaxpayerID", kColumns.TinLeft, kColumns.TinWidth, rows[0].Height,
        [this](report::ReportContext& c) { return TinText(c) + (FieldFlag(c, "TINIndicator") ? " [X]" : ""); },
        text));
    rows[1].Elements.push_back(RowText("W9Date", kColumns.TinLeft, kColumns.TinWidth, rows[1].Height,
                                       [](report::ReportContext& c) { return W9Date(DateText(c, "W9Date", "mm/dd/yy"), "W-9S "); }, text));
    rows[3].Elements.push_back(RowText(
        "lbBox7", kColumns.TinLeft, 4.5 * kInch, rows[3].Height,
        [](report::ReportContext& c) {
            return FieldFlag(c, "Box7") ? "Box 1 includes amounts for period beginning Jan-Mar " + NextYear()
                                        : std::string();
        },
        text));
    const std::pair<const char*, double> flags[] = {{"Halftime", 4.15 * kInch}, {"Graduate", 4.7 * kInch}};
    for (const auto& [column, left] : flags)
        rows[0].Elements.push_back(RowText(
            column, left, 0.3 * kInch, rows[0].Height,
            [name = std::string(column)](report::ReportContext& c) {
                return FieldFlag(c, name) ? std::string("X") : std::string();
            },
            text));
    const std::tuple<std::size_t, const char*, double> amounts[] = {
        {0, "Box1", 5.9 * kInch}, {0, "Box4", 6.7 * kInch}, {1, "Box5", 6.7 * kInch},
        {0, "Box6", 7.5 * kInch}, {1, "Box10", 7.5 * kInch}};
    for (const auto& [row, column, right] : amounts)
        rows[row].Elements.push_back(RowAmount(column, column, right, 0.8 * kInch, rows[row].Height));
    rows[5].Elements.push_back(RowText(
        "lbEmail", kColumns.TinLeft, 3.0 * kInch, rows[5].Height,
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    FinishRows(rows, kSeparatorHeight);

    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary,
                                                  kSummaryTop + 2 * kRowHeight + 4);
    AddRecordCountLine(summary, kSummaryTop, "Total students recorded:");
    AddTinHashLine(summary, kSummaryTop + kRowHeight);
    for (const auto& [row, column, right] : amounts)
        summary.Elements.push_back(At(TotalAmount(std::string("Total") + column, {column}, right, 1.2 * kInch,
                                                  kRowHeight, text),
                                      kSummaryTop + static_cast<double>(row) * kRowHeight));
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> Make1098EControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptT98E>(sources);
}
std::unique_ptr<formkit::ControlReport> Make1098FControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptT98F>(sources);
}
std::unique_ptr<formkit::ControlReport> Make1098TControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptT98T>(sources);
}

} // namespace forms::mortgage
