// The 1099-C control report's layout (see c_control_report.h).
#include "forms/acs/c_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <utility>

namespace forms::acs {
namespace c_control {
namespace {

using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.12 * kInch;
constexpr double kRight = 7.50 * kInch;

constexpr ControlReport::RowColumns kColumns{.AddressWidth = 2.36 * kInch, .TinLeft = 2.98 * kInch,
                                             .TinWidth = 0.92 * kInch};
constexpr double kRightPartLeft = 3.92 * kInch;
constexpr double kDateWidth = 0.80 * kInch;
constexpr double kAmountRight = 5.38 * kInch;
constexpr double kInterestRight = 6.17 * kInch;
constexpr double kFairMarketRight = 6.99 * kInch;
constexpr double kAmountWidth = 0.74 * kInch;
constexpr double kCodeLeft = 7.17 * kInch;
constexpr double kCodeWidth = 0.23 * kInch;
// The count and the hash in the totals.
constexpr double kSummaryValueLeft = 2.06 * kInch;
constexpr formkit::DatedReturnHeads kHeads{.addressBlanks = 13,
                                           .addressWidth = kColumns.TinLeft - ControlReport::kAddressLeft,
                                           .date = "    Date    ",
                                           .dateLeft = kRightPartLeft,
                                           .dateWidth = 0.83 * kInch};

} // namespace
} // namespace c_control

TrptC::TrptC(const formkit::ControlReportSources& sources)
    : DatedReturnControlReport(sources, std::string(kTitle), {"Amount", "Interest", "FairMarket"},
                               c_control::kHeaderHeight, kNameSubtitle, c_control::kColumns, c_control::kHeads) {
    using namespace c_control;
    const report::ReportFont text = clients::ClientReportFont(9);

    report::ReportBand& header = ColumnHeaderBand();
    header.Elements.push_back(HeaderLabel("lbAmount", "  Amount  ", 4.75 * kInch, 0.76 * kInch));
    header.Elements.push_back(HeaderLabel("lbInterest", "   Interest   ", 5.51 * kInch, 0.79 * kInch));
    header.Elements.push_back(HeaderLabel("lbFairMarket", "Fair Market", 6.30 * kInch, 0.78 * kInch));
    header.Elements.push_back(HeaderLabel("lbECode", "ECode", 7.08 * kInch, kRight - 7.08 * kInch));

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows, kForeign);
    AddAddressRows(rows, kColumns);
    rows[0].Elements.push_back(RowText(
        "TaxpayerID", kColumns.TinLeft, kColumns.TinWidth, height(0),
        [this](report::ReportContext& c) { return TinText(c); }, text));
    rows[1].Elements.push_back(RowText(
        "W9Date", kColumns.TinLeft, kColumns.TinWidth, height(1),
        [](report::ReportContext& c) {
            const std::string date = DateText(c, "W9Date", "mm/dd/yyyy");
            return date.empty() ? date : "W-9 " + date;
        },
        text));

    // The right part: the date, the amounts and the code on the first row;
    // the descriptions, the liability and the e-mail below.
    rows[0].Elements.push_back(RowText(
        "Canceled", kRightPartLeft, kDateWidth, height(0),
        [](report::ReportContext& c) { return DateText(c, "Canceled", "mm/dd/yyyy"); }, text));
    rows[0].Elements.push_back(RowAmount("Amount", "Amount", kAmountRight, kAmountWidth, height(0)));
    rows[0].Elements.push_back(RowAmount("Interest", "Interest", kInterestRight, kAmountWidth, height(0)));
    rows[0].Elements.push_back(RowAmount("FairMarket", "FairMarket", kFairMarketRight, kAmountWidth, height(0)));
    rows[0].Elements.push_back(RowText(
        "ECode", kCodeLeft, kCodeWidth, height(0), [](report::ReportContext& c) { return FieldText(c, "ECode"); },
        text, report::TextAlign::Center));
    for (std::size_t line = 1; line <= 3; ++line) {
        const std::string column = "Description" + std::to_string(line);
        rows[line].Elements.push_back(RowText(
            column, kRightPartLeft, kRight - kRightPartLeft, height(line),
            [column](report::ReportContext& c) { return FieldText(c, column); }, text));
    }
    rows[4].Elements.push_back(RowText(
        "lbLiable", kRightPartLeft, kRight - kRightPartLeft, height(4),
        [](report::ReportContext& c) { return FieldFlag(c, "Liable") ? std::string(kLiable) : std::string(); },
        text));
    rows[5].Elements.push_back(RowText(
        "Email", kRightPartLeft, kRight - kRightPartLeft, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    FinishRows(rows, kSeparatorHeight);

    // The totals; the interest only when some was summed.
    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 2 * kRowHeight + 4);
    const double first = kSummaryTop;
    const double second = kSummaryTop + kRowHeight;
    AddRecordCountLine(summary, first, kTotalCaption, kSummaryValueLeft);
    summary.Elements.push_back(
        At(TotalAmount("TotalAmount", {"Amount"}, kAmountRight, kAmountWidth, kRowHeight, text), first));
    summary.Elements.push_back(
        At(TotalAmount("TotalFairMarket", {"FairMarket"}, kFairMarketRight, kAmountWidth, kRowHeight, text), first));
    AddTinHashLine(summary, second, kSummaryValueLeft);
    summary.Elements.push_back(At(RowText(
                                      "TotalInterest", kInterestRight - kAmountWidth, kAmountWidth, kRowHeight,
                                      [this](report::ReportContext&) {
                                          const int64_t interest = Total("Interest");
                                          return interest == 0 ? std::string() : MoneyText(interest);
                                      },
                                      text, report::TextAlign::Right),
                                  second));
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> MakeCControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptC>(sources);
}

} // namespace forms::acs
