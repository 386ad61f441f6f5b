// The 1099-S control report's layout (see s_control_report.h).
#include "forms/acs/s_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "report/report_context.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace forms::acs {
namespace s_control {
namespace {

using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.44 * kInch;
constexpr double kColumnHeaderHeight = 30;
constexpr double kSecondHeaderLine = 15;
constexpr double kRowHeight = 0.195 * kInch;
constexpr double kSeparatorHeight = 0.08 * kInch;
constexpr double kRight = 7.50 * kInch;

constexpr ControlReport::RowColumns kColumns{.AddressWidth = 2.64 * kInch, .TinLeft = 3.27 * kInch,
                                             .TinWidth = 0.92 * kInch};
constexpr double kDateLeft = 4.21 * kInch;
constexpr double kDateWidth = 0.80 * kInch;
constexpr double kGrossRight = 5.79 * kInch;
constexpr double kTaxRight = 6.86 * kInch;
constexpr double kAmountWidth = 0.90 * kInch;
constexpr double kBox4Left = 7.15 * kInch;
constexpr double kDescriptionLeft = 5.09 * kInch;
constexpr double kAccountLeft = 1.22 * kInch;
constexpr double kSummaryValueLeft = 2.16 * kInch;

} // namespace
} // namespace s_control

TrptS::TrptS(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Gross", "Tax"}, s_control::kHeaderHeight) {
    using namespace s_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    SetNameSubtitle(kNameSubtitle);
    TrimAddressLines();

    // The page header keeps the title and the client; the subtitle and the
    // filer's TIN print once, in the totals.
    report::ReportBand& page = definition_.Bands[0];
    std::erase_if(page.Elements, [](const report::ReportElement& element) {
        return element.Name == "lbClientInformation" || element.Name == "lbSubTitle";
    });

    report::ReportBand& header = ColumnHeaderBand();
    header.Height = kColumnHeaderHeight;
    const report::ReportFont plain = clients::ClientReportFont(10);
    header.Elements.push_back(clients::ClientReportLabel("lbDateOf", "Date of", kDateLeft, 1, 0.95 * kInch, 14, plain));
    header.Elements.push_back(clients::ClientReportLabel("lbGross", "Gross", 5.21 * kInch, 1, 0.85 * kInch, 14, plain));
    header.Elements.push_back(
        clients::ClientReportLabel("lbBuyersPart", "Buyer's Part", 6.08 * kInch, 1, 0.95 * kInch, 14, plain));
    const auto second = [](report::ReportElement label) { return At(std::move(label), kSecondHeaderLine); };
    header.Elements.push_back(second(HeaderLabel("lbName", "Name", kMarkerLeft, kMarkerWidth)));
    header.Elements.push_back(second(HeaderLabel("lbNameAndAddress",
                                                 std::string(14, ' ') + "Name and Address" + std::string(14, ' '),
                                                 kAddressLeft, kColumns.TinLeft - kAddressLeft)));
    header.Elements.push_back(second(HeaderLabel("lbTaxpayerID", "Taxpayer ID", kColumns.TinLeft, kColumns.TinWidth)));
    header.Elements.push_back(second(HeaderLabel("lbClosing", "Closing", kDateLeft, 0.95 * kInch)));
    header.Elements.push_back(second(HeaderLabel("lbProceeds", "Proceeds", 5.21 * kInch, 0.85 * kInch)));
    header.Elements.push_back(second(HeaderLabel("lbTaxes", "of R/E Taxes", 6.08 * kInch, 0.95 * kInch)));
    header.Elements.push_back(second(HeaderLabel("lbBox4", "Box 4", 7.06 * kInch, kRight - 7.06 * kInch)));

    std::array<report::ReportBand, 7> rows;
    StartRows(rows);
    for (report::ReportBand& row : rows) row.Height = kRowHeight;
    AddMarkerRows(rows);
    AddTinRows(rows, kColumns);

    // The address block: the foreign transferor's mark before line 1, the
    // account under a caption of its own, the e-mail last.
    rows[0].Elements.push_back(RowText(
        "AddressLine1", kAddressLeft, kColumns.AddressWidth, kRowHeight,
        [line = AddressLine(0)](report::ReportContext& c) {
            return (FieldFlag(c, "ForeignTransferor") ? std::string(kForeignMark) : std::string()) + line(c);
        },
        text));
    for (std::size_t line = 1; line < 5; ++line)
        rows[line].Elements.push_back(RowText("AddressLine" + std::to_string(line + 1), kAddressLeft,
                                              kColumns.AddressWidth, kRowHeight, AddressLine(line), text));
    rows[5].Elements.push_back(
        RowLabel("lbAccount", kAccountCaption, kAddressLeft, kAccountLeft - kAddressLeft, kRowHeight, text));
    rows[5].Elements.push_back(RowText(
        "Account", kAccountLeft, kColumns.TinLeft - kAccountLeft, kRowHeight,
        [](report::ReportContext& c) { return FieldText(c, "Account"); }, text));
    rows[6].Elements.push_back(RowText(
        "Email", kAddressLeft, kColumns.TinLeft - kAddressLeft, kRowHeight,
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));

    // The right part.
    rows[0].Elements.push_back(RowText(
        "Closing", kDateLeft, kDateWidth, kRowHeight,
        [](report::ReportContext& c) { return DateText(c, "Closing", "mm/dd/yy"); }, text));
    rows[0].Elements.push_back(RowAmount("Gross", "Gross", kGrossRight, kAmountWidth, kRowHeight));
    rows[0].Elements.push_back(RowAmount("Tax", "Tax", kTaxRight, kAmountWidth, kRowHeight));
    rows[0].Elements.push_back(RowText(
        "lbBox4", kBox4Left, kRight - kBox4Left, kRowHeight,
        [](report::ReportContext& c) { return FieldFlag(c, "Receive") ? std::string(kBox4) : std::string(); },
        text));
    for (std::size_t line = 1; line <= 4; ++line) {
        const std::string column = "Description" + std::to_string(line);
        rows[line + 1].Elements.push_back(RowText(
            column, kDescriptionLeft, kRight - kDescriptionLeft, kRowHeight,
            [column](report::ReportContext& c) { return FieldText(c, column); }, text));
    }
    rows[6].Elements.push_back(RowText(
        "lbForeignTransferor", kDescriptionLeft, kRight - kDescriptionLeft, kRowHeight,
        [](report::ReportContext& c) {
            return FieldFlag(c, "ForeignTransferor") ? std::string(kForeignNote) : std::string();
        },
        text));
    FinishRows(rows, kSeparatorHeight);

    // The totals, then the sort subtitle and the filer's TIN.
    const double line = ControlReport::kRowHeight;
    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 4 * line + 4);
    const auto top = [line](int at) { return kSummaryTop + at * line; };
    AddRecordCountLine(summary, top(0), kTotalCaption, kSummaryValueLeft);
    summary.Elements.push_back(
        At(TotalAmount("TotalGross", {"Gross"}, kGrossRight, kAmountWidth, line, text), top(0)));
    AddTinHashLine(summary, top(1), kSummaryValueLeft);
    summary.Elements.push_back(At(TotalAmount("TotalTax", {"Tax"}, kTaxRight, kAmountWidth, line, text), top(1)));
    summary.Elements.push_back(At(RowText(
                                      "lbSortOrder", kAddressLeft, kRight - kAddressLeft, line,
                                      [this](report::ReportContext&) { return SortSubtitle(); }, text),
                                  top(2)));
    summary.Elements.push_back(At(RowText(
                                      "lbFilerTin", kAddressLeft, kRight - kAddressLeft, line,
                                      [this](report::ReportContext&) {
                                          return std::string(kFilerTinCaption) + Client().TaxpayerId;
                                      },
                                      text),
                                  top(3)));
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> MakeSControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptS>(sources);
}

} // namespace forms::acs
