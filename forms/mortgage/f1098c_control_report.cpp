// The 1098-C control report's layout (see f1098c_control_report.h).
#include "forms/mortgage/f1098c_control_report.h"

#include "forms/mortgage/f1098c_date_ranges.h"
#include "formkit/reports/report_filter.h"

#include "clients/reports/client_master_report_header.h"
#include "platform/text/trim.h"
#include "report/report_context.h"

#include <algorithm>
#include <array>
#include <utility>

namespace forms::mortgage {
namespace t98c_control {
namespace {

using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kBlankHeight = 0.07 * kInch;
constexpr double kMarksHeight = 0.40 * kInch;

constexpr ControlReport::RowColumns kColumns{.AddressWidth = 2.27 * kInch, .TinLeft = 2.86 * kInch,
                                             .TinWidth = 0.80 * kInch};
// The columns are set tightly side by side: the taxpayer ID ends at 3.66 inches, the dates run
// from 3.68 to 4.42 and the vehicle starts at 4.43. Widening one means moving those to its right.
constexpr double kDateLeft = 3.68 * kInch;
constexpr double kDateWidth = 0.74 * kInch;
constexpr double kVehicleLeft = 4.43 * kInch;
constexpr double kVehicleWidth = 2.10 * kInch;
constexpr double kAmountRight = 7.43 * kInch;
constexpr double kAmountWidth = 0.95 * kInch;
constexpr double kCountLeft = 1.91 * kInch;

} // namespace
} // namespace t98c_control

// Sales come before contributions, and the comma appears when both periods are given: "Sales A,
// Contributions B". With neither, the report counts as a complete listing.
std::string TrptT98C::PeriodLine(std::string_view contribution, std::string_view sale) {
    if (contribution.empty() && sale.empty()) return "Complete Listing";
    std::string line;
    if (!sale.empty()) line = "Sales " + std::string(sale);
    if (!contribution.empty()) line += (line.empty() ? "" : ", ") + std::string("Contributions ") + std::string(contribution);
    return line;
}

// Builds the whole layout once, before any record is read. The value functions stored in the
// elements fetch the texts later, while the report prints, which is why the two periods may still
// be set after construction.
TrptT98C::TrptT98C(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Box4c", "Box6b"}, t98c_control::kHeaderHeight) {
    using namespace t98c_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    SetNameSubtitle("Sorted by Donor Name");

    // The period line under the sort line.
    report::ReportBand& header = definition_.Bands[0];
    for (const report::ReportElement& element : header.Elements) {
        if (element.Name != "lbSubTitle") continue;
        // Works on a copy of the subtitle, so the new line takes over its font, position and
        // width, and just the name, top and text source differ.
        report::ReportElement period = element;
        period.Name = "lbDateRange";
        period.Top = element.Top + element.Height + 1;
        // Captures this and reads the period members at print time, after Make1098CControlReport
        // has set them. The report object must therefore still exist, at the same address, when it
        // prints.
        period.BeforePrint = [this](report::ReportContext&, report::ElementPrint& print) {
            print.Text = PeriodLine(contributionPeriod_, salePeriod_);
        };
        header.Height = std::max(header.Height, period.Top + period.Height);
        // Adding to the list being walked can invalidate the loop's iterators and the element
        // reference, so the break must follow directly.
        header.Elements.push_back(std::move(period));
        break;
    }

    report::ReportBand& columns = ColumnHeaderBand();
    const auto heading = [&columns](const char* name, std::string_view caption, double left, double width,
                                    double top) {
        report::ReportElement label = HeaderLabel(name, caption, left, width);
        label.Top = top;
        // Headings on the upper line lose their underline while those on the lower line keep the
        // one from HeaderLabel, so the two lines read as one block of headings.
        if (top == 0) label.Font.Underline = false;
        columns.Elements.push_back(std::move(label));
    };
    const double second = 0.18 * kInch;
    columns.Height = std::max(columns.Height, second + 0.2 * kInch);
    heading("lbContDate", "Cont Date", kDateLeft, kDateWidth, 0);
    heading("lbVehicle", "Year, Make, Model, Odometer", kVehicleLeft, kVehicleWidth, 0);
    heading("lbGross", "Gross Proceeds", 6.43 * kInch, 1.0 * kInch, 0);
    heading("lbName", "Name", 0.01 * kInch, 0.5 * kInch, second);
    heading("lbAddress", "       Donor's Name and Address      ", 0.56 * kInch, 2.2 * kInch, second);
    heading("lbTin", "Taxpayer ID", kColumns.TinLeft, 0.8 * kInch, second);
    heading("lbSaleDate", "Sale Date", kDateLeft, kDateWidth, second);
    heading("lbVin", "Vehicle Identification Number", kVehicleLeft, kVehicleWidth, second);
    heading("lbGoods", "Goods/Services", 6.43 * kInch, 1.0 * kInch, second);

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    // The last row holds two lines of marks and descriptions, starting at 0.01 and 0.21 inch, and
    // so gets a height of its own.
    rows[5].Height = kMarksHeight;
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    AddAddressRows(rows, kColumns);
    // The form has no account box: no account line.
    std::erase_if(rows[5].Elements, [](const report::ReportElement& element) { return element.Name == "Account"; });
    const auto add = [&](std::size_t row, std::string name, double left, double width,
                         std::function<std::string(report::ReportContext&)> value) {
        // The value function is stored, not called, and is asked for its text when the row prints.
        // The height is read from the row right now, so a row must have its final height before
        // texts are added to it.
        rows[row].Elements.push_back(RowText(std::move(name), left, width, height(row), std::move(value), text));
    };
    add(0, "Tin", kColumns.TinLeft, kColumns.TinWidth, [this](report::ReportContext& c) { return TinText(c); });
    add(0, "Box1", kDateLeft, kDateWidth, [](report::ReportContext& c) { return DateText(c, "Box1", "mm/dd/yyyy"); });
    add(0, "lbVehicle", kVehicleLeft, kVehicleWidth, [](report::ReportContext& c) {
        // The three parts are trimmed one by one and joined with single blanks. A blank part still
        // leaves its separator: with no middle part, two blanks stand between the outer ones.
        return platform::TrimStr(FieldText(c, "Box2b")) + " " + platform::TrimStr(FieldText(c, "Box2c")) + " " +
               platform::TrimStr(FieldText(c, "Box2d"));
    });
    add(1, "W9Date", kColumns.TinLeft, kColumns.TinWidth,
        [](report::ReportContext& c) { return W9Text(c, "W9Date"); });
    add(1, "Box4b", kDateLeft, kDateWidth, [](report::ReportContext& c) { return DateText(c, "Box4b", "mm/dd/yyyy"); });
    add(1, "lbOdometer", kVehicleLeft, kVehicleWidth,
        [](report::ReportContext& c) { return "ODOMETER: " + platform::TrimStr(FieldText(c, "Box2a")); });
    // The amounts follow the order of the headings, with Gross Proceeds above Goods/Services:
    // Box4c goes into the second row and Box6b into the third.
    rows[1].Elements.push_back(RowAmount("Box4c", "Box4c", kAmountRight, kAmountWidth, height(1)));
    add(2, "Box3", kVehicleLeft, kVehicleWidth, [](report::ReportContext& c) { return FieldText(c, "Box3"); });
    rows[2].Elements.push_back(RowAmount("Box6b", "Box6b", kAmountRight, kAmountWidth, height(2)));
    add(3, "lbArmsLength", kVehicleLeft, kVehicleWidth, [](report::ReportContext& c) {
        // An unset flag gives an empty text, so the element prints nothing while the row keeps its
        // place.
        return FieldFlag(c, "Box4a") ? std::string(kArmsLength) : std::string();
    });
    // Wider than the vehicle column, reaching 7.33 inches and so into the amount column. That
    // works because the amounts are in the second and third rows and this row has none.
    add(4, "lbBox7", kVehicleLeft, 2.9 * kInch, [](report::ReportContext& c) {
        return FieldFlag(c, "Box7") ? std::string(kDoNotFile) : std::string();
    });
    // The certifications' marks and the descriptions, two lines.
    const auto mark = [&](const char* name, const char* column, double left, double top) {
        rows[5].Elements.push_back(At(RowText(
                                          name, left, 0.3 * kInch, kRowHeight,
                                          [column](report::ReportContext& c) {
                                              // The column name is captured as a pointer and used
                                              // when the report prints, long after this
                                              // constructor has returned. Pass string literals, as
                                              // the calls below do; a pointer into a temporary
                                              // string would dangle.
                                              return std::string(CheckMark(FieldFlag(c, column)));
                                          },
                                          text),
                                      top));
    };
    const auto label = [&](const char* name, std::string_view caption, double left, double width, double top) {
        rows[5].Elements.push_back(At(RowLabel(name, caption, left, width, kRowHeight, text), top));
    };
    const double first = 0.01 * kInch;
    const double next = 0.21 * kInch;
    label("lb5a", "5a:", 0.56 * kInch, 0.2 * kInch, first);
    mark("Box5a", "Box5a", 0.77 * kInch, first);
    label("lb5b", "5b:", 1.11 * kInch, 0.2 * kInch, first);
    mark("Box5b", "Box5b", 1.32 * kInch, first);
    label("lbImprovements", "Improvements:", 1.58 * kInch, 0.98 * kInch, first);
    // The description starts where its label ends, at about 2.57 inches, and takes the remaining
    // width up to 7.45 inches.
    rows[5].Elements.push_back(At(RowText("Box5c", 2.57 * kInch, 4.88 * kInch, kRowHeight,
                                          [](report::ReportContext& c) { return FieldText(c, "Box5c"); }, text),
                                  first));
    label("lb6a", "6a:", 0.56 * kInch, 0.2 * kInch, next);
    mark("Box6a", "Box6a", 0.77 * kInch, next);
    label("lb6c", "6c:", 1.11 * kInch, 0.2 * kInch, next);
    mark("Box6c", "Box6c", 1.32 * kInch, next);
    label("lbGoodsServices", "Goods/Services:", 1.58 * kInch, 0.98 * kInch, next);
    rows[5].Elements.push_back(At(RowText("Box6cDesc", 2.57 * kInch, 4.88 * kInch, kRowHeight,
                                          [](report::ReportContext& c) { return FieldText(c, "Box6cDesc"); }, text),
                                  next));
    // Closes the detail part of the layout. The rows are local to this constructor, so an element
    // added to them after this call would not reach the report.
    FinishRows(rows, kBlankHeight);

    // Two lines share this band: the donor count with the Box4c total at 0.03 inch, and the
    // taxpayer ID hash with the Box6b total at 0.21 inch.
    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, 0.40 * kInch);
    AddRecordCountLine(summary, 0.03 * kInch, "Total donors recorded:", kCountLeft);
    AddTinHashLine(summary, 0.21 * kInch, kCountLeft);
    // Box4c and Box6b are the columns named to the ControlReport constructor above; keep that list
    // and these totals in step when an amount is added.
    summary.Elements.push_back(
        At(TotalAmount("TotalBox4c", {"Box4c"}, kAmountRight, 1.2 * kInch, kRowHeight, text), 0.03 * kInch));
    summary.Elements.push_back(
        At(TotalAmount("TotalBox6b", {"Box6b"}, kAmountRight, 1.2 * kInch, kRowHeight, text), 0.21 * kInch));
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> Make1098CControlReport(const formkit::ControlReportSources& sources) {
    // Held as TrptT98C until both periods are set, because the setters are called through that
    // type, and then returned as the base type. An empty period is left out of the printed line by
    // PeriodLine.
    auto report = std::make_unique<TrptT98C>(sources);
    // The periods of the date ranges the returns were chosen by.
    T98CPeriods periods = T98CPeriodsOf(sources.Filter);
    report->SetContributionPeriod(std::move(periods.contribution));
    report->SetSalePeriod(std::move(periods.sale));
    return report;
}

} // namespace forms::mortgage
