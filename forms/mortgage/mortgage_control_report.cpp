// The 1098 control report's layout (see mortgage_control_report.h).
#include "forms/mortgage/mortgage_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/text_routines.h"
#include "forms/mortgage/apportioned_shares.h"
#include "forms/mortgage/property_lines.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <utility>

namespace forms::mortgage {
namespace t98_control {
namespace {

using clients::ClientReportFont;
using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.05 * kInch;

// TinLeft is also the left edge of the loan dates, apartment and maintenance texts below. The
// "Taxpayer ID" heading repeats 2.58 as its own literal, so the two have to be moved together.
constexpr ControlReport::RowColumns kColumns{.AddressWidth = 2.02 * kInch, .TinLeft = 2.58 * kInch,
                                             .TinWidth = 0.98 * kInch};
constexpr double kPropertyLeft = 3.37 * kInch;
constexpr double kPropertyWidth = 2.17 * kInch;
// Captions and amounts in rows 2 to 6 are placed by their right edges. A caption spans 5.26 to
// 6.46 inches and its amount 6.51 to 7.46, which leaves 0.05 inch between them.
constexpr double kCaptionRight = 6.46 * kInch;
constexpr double kCaptionWidth = 1.2 * kInch;
constexpr double kAmountRight = 7.46 * kInch;
constexpr double kAmountWidth = 0.95 * kInch;

constexpr std::array<std::string_view, 5> kBox8 = {"PropertyAddress1", "PropertyAddress2", "PropertyAddress3",
                                                   "PropertyAddress4", "PropertyAddress5"};

// `element` printing its text with every "," removed: the 1098's amounts
// carry no thousands separators.
report::ReportElement WithoutCommas(report::ReportElement element) {
    // The element's own handler is moved into the new one, so it still runs and is not lost when
    // BeforePrint is replaced.
    element.BeforePrint = [fill = std::move(element.BeforePrint)](report::ReportContext& context,
                                                                  report::ElementPrint& print) {
        // The earlier handler goes first because it may set the text; commas it puts in would
        // survive if the stripping came before it. "1,234.50" ends as "1234.50".
        if (fill) fill(context, print);
        datamodel::StripCommas(print.Text);
    };
    return element;
}

} // namespace
} // namespace t98_control

// Either part is left out when its date text is empty, so the result may be "ORIG: 03/15/21, ACQ:
// 07/01/22", one of the two parts alone, or an empty string.
std::string TrptT98::LoanDates(report::ReportContext& c) {
    const std::string origination = DateText(c, "Origination", "mm/dd/yy");
    const std::string acquisition = DateText(c, "Acquisition", "mm/dd/yy");
    std::string text = origination.empty() ? std::string() : "ORIG: " + origination;
    if (!acquisition.empty()) text += (text.empty() ? "" : ", ") + std::string("ACQ: ") + acquisition;
    return text;
}

// Hands the box 7 flag and the five box 8 columns to PropertyLines, which settles what is shown.
// Callers must check the size of the result before indexing it.
std::vector<std::string> TrptT98::PropertyOf(report::ReportContext& c) {
    std::array<std::string, 5> box8;
    for (std::size_t i = 0; i < t98_control::kBox8.size(); ++i) box8[i] = FieldText(c, t98_control::kBox8[i]);
    return PropertyLines(FieldFlag(c, "PropertyIndicator"), box8);
}

// The base class gets the amount columns; the body then fills the seven row bands, wraps the
// base's report and detail handlers to add up shares, and appends the summary band. Several
// handlers capture this, so they are valid only while this object lives at the same address.
TrptT98::TrptT98(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle),
                    {"Interest", "Refund", "PointsPaid", "Amortization", "RETax", "CapitalReserve", "Principal",
                     "Insurance"},
                    t98_control::kHeaderHeight) {
    using namespace t98_control;
    const report::ReportFont text = ClientReportFont(9);
    SetNameSubtitle("Sorted by Payer Name");

    report::ReportBand& columns = ColumnHeaderBand();
    columns.Elements.push_back(HeaderLabel("lbName", "Name", 0.01 * kInch, 0.5 * kInch));
    columns.Elements.push_back(HeaderLabel("lbAddress", " Borrower Name and Address ", 0.52 * kInch, 2.0 * kInch));
    columns.Elements.push_back(HeaderLabel("lbTin", "Taxpayer ID", 2.58 * kInch, 0.9 * kInch));
    columns.Elements.push_back(HeaderLabel("lbShares", "Shares", 3.50 * kInch, 0.39 * kInch));
    columns.Elements.push_back(HeaderLabel("lbFrom", "From", 4.09 * kInch, 0.35 * kInch));
    columns.Elements.push_back(HeaderLabel("lbTo", "  To  ", 4.69 * kInch, 0.35 * kInch));
    columns.Elements.push_back(HeaderLabel("lbInterest", "  Interest  ", 5.21 * kInch, 0.62 * kInch));
    columns.Elements.push_back(HeaderLabel("lbPoints", "  Points  ", 6.09 * kInch, 0.56 * kInch));
    columns.Elements.push_back(HeaderLabel("lbRefund", " Refund ", 6.95 * kInch, 0.51 * kInch));

    std::array<report::ReportBand, 7> rows;
    StartRows(rows);
    // Reads the band's height at the moment an element is made, so a height changed later does not
    // reach elements already added.
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    AddAddressRows(rows, kColumns);
    rows[0].Elements.push_back(RowText(
        "Tin", kColumns.TinLeft, kColumns.TinWidth, height(0), [this](report::ReportContext& c) { return TinText(c); },
        text));
    // Text elements take a left edge and a width: 3.0 plus 0.9 ends at 3.9 inches, in line with
    // the end of the "Shares" heading at 3.89.
    rows[0].Elements.push_back(RowText(
        "TotalShares", 3.0 * kInch, 0.9 * kInch, height(0),
        [](report::ReportContext& c) { return FieldText(c, "TotalShares"); }, text, report::TextAlign::Right));
    rows[0].Elements.push_back(RowText(
        "OwnedFrom", 3.92 * kInch, 0.6 * kInch, height(0),
        [](report::ReportContext& c) { return DateText(c, "OwnedFrom", "mm/dd/yy"); }, text, report::TextAlign::Right));
    rows[0].Elements.push_back(RowText(
        "OwnedTo", 4.52 * kInch, 0.6 * kInch, height(0),
        [](report::ReportContext& c) { return DateText(c, "OwnedTo", "mm/dd/yy"); }, text, report::TextAlign::Right));
    // Row amounts are given by their right edge, unlike the texts before them: 5.83 inches is
    // where the "Interest" heading ends (5.21 plus 0.62).
    rows[0].Elements.push_back(WithoutCommas(RowAmount("Interest", "Interest", 5.83 * kInch, 0.75 * kInch, height(0))));
    rows[0].Elements.push_back(
        WithoutCommas(RowAmount("PointsPaid", "PointsPaid", 6.64 * kInch, 0.75 * kInch, height(0))));
    rows[0].Elements.push_back(WithoutCommas(RowAmount("Refund", "Refund", 7.44 * kInch, 0.75 * kInch, height(0))));
    rows[1].Elements.push_back(
        RowText("lbLoanDates", kColumns.TinLeft, 1.9 * kInch, height(1), &LoanDates, text));
    rows[2].Elements.push_back(RowText(
        "Apartment", kColumns.TinLeft, 0.75 * kInch, height(2),
        [](report::ReportContext& c) { return Prefixed(c, "Apt. ", "Apartment"); }, text));
    rows[2].Elements.push_back(
        RowLabel("lbProperty", "PROPERTY SECURING MORTGAGE", kPropertyLeft, kPropertyWidth, height(2), text));
    // Rows 3 to 5 show the first three property lines under the heading in row 2; further lines
    // are not printed. The index is captured by value because the handler runs after the loop has
    // ended.
    for (std::size_t line = 0; line < 3; ++line)
        rows[3 + line].Elements.push_back(RowText(
            "Property" + std::to_string(line + 1), kPropertyLeft, kPropertyWidth, height(3 + line),
            [line](report::ReportContext& c) {
                const std::vector<std::string> lines = PropertyOf(c);
                // A property with fewer lines leaves the remaining rows' text empty instead of
                // reading past the vector.
                return line < lines.size() ? lines[line] : std::string();
            },
            text));
    rows[3].Elements.push_back(RowText(
        "MntPaidPct", kColumns.TinLeft, 0.75 * kInch, height(3),
        [](report::ReportContext& c) { return FieldText(c, "MntPaidPct") + "% Mnt"; }, text));
    rows[6].Elements.push_back(RowText(
        "lbEmail", kAddressLeft, 2.79 * kInch, height(6),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    rows[6].Elements.push_back(RowText(
        "NumProperties", kPropertyLeft, 2.17 * kInch, height(6),
        [](report::ReportContext& c) { return "Properties securing mortgage: " + FieldText(c, "NumProperties"); },
        text));
    // Each pair is a caption and a column name. The column name also names the two elements, as
    // "lbInsurance" and "Insurance", so a column may appear only once here if the names are to
    // stay distinct.
    const std::pair<const char*, const char*> amounts[] = {
        {"M.I.P. =", "Insurance"},          {"R/E Taxes =", "RETax"},
        {"Amortization =", "Amortization"}, {"Capital Fund =", "CapitalReserve"},
        {"Mtg. Principal =", "Principal"},
    };
    for (std::size_t i = 0; i < std::size(amounts); ++i) {
        // The five amounts fill rows 2 to 6, the last of the seven bands. A sixth pair would index
        // past the array unless more rows are added.
        report::ReportBand& row = rows[2 + i];
        // RowText wants a left edge, so it is worked out from the captions' common right edge:
        // 6.46 less 1.2 is 5.26 inches.
        const double left = kCaptionRight - kCaptionWidth;
        row.Elements.push_back(RowText(
            std::string("lb") + amounts[i].second, left, kCaptionWidth, row.Height,
            [caption = std::string(amounts[i].first)](report::ReportContext&) { return caption; }, text,
            report::TextAlign::Right));
        row.Elements.push_back(
            WithoutCommas(RowAmount(amounts[i].second, amounts[i].second, kAmountRight, kAmountWidth, row.Height)));
    }
    FinishRows(rows, kSeparatorHeight);
    // The counted returns' apportioned shares add up beside the amounts.
    definition_.BeforeReport = [this, start = std::move(definition_.BeforeReport)](report::ReportContext& c) {
        // The sum is a member that outlives one run, so it restarts here; otherwise a second run
        // of the same report would add to the first one's total.
        shares_ = 0;
        if (start) start(c);
    };
    // Wraps the detail band's existing handler, which has to be moved out before the member is
    // overwritten. Its answer is returned unchanged, so adding up shares does not alter which
    // returns print.
    DetailBand().BeforePrint = [this, read = std::move(DetailBand().BeforePrint)](report::ReportContext& c) {
        // The earlier handler runs before the record's data is used for the shares; a band without
        // one counts as printing.
        const bool prints = read ? read(c) : true;
        // Void returns add no shares, and neither does a context without a data set.
        if (const platform::TDataSet* data = c.Data(); data != nullptr && !FieldFlag(c, "Void"))
            shares_ += ApportionedShares(*data);
        return prints;
    };

    // The height allows for seven lines, numbered 0 to 6, plus a margin of 4. Adding a line to the
    // summary means raising the 7.
    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 7 * kRowHeight + 4);
    const auto line = [](int n) { return kSummaryTop + n * kRowHeight; };
    AddRecordCountLine(summary, line(0), "Total payers recorded:");
    // The handler reads shares_ when the summary prints, after the detail rows have added to it; a
    // text made here in the constructor would show the starting zero.
    summary.Elements.push_back(At(RowText(
                                      "TotalShares", 2.98 * kInch, 0.9 * kInch, kRowHeight,
                                      [this](report::ReportContext&) { return ShareTotalText(shares_); }, text,
                                      report::TextAlign::Right),
                                  line(0)));
    summary.Elements.push_back(
        At(WithoutCommas(TotalAmount("TotalInterest", {"Interest"}, 5.83 * kInch, 1.0 * kInch, kRowHeight, text)),
           line(0)));
    summary.Elements.push_back(
        At(WithoutCommas(TotalAmount("TotalRefund", {"Refund"}, 7.45 * kInch, 1.0 * kInch, kRowHeight, text)), line(0)));
    AddTinHashLine(summary, line(1));
    // Points go one line below interest and refund because the totals are wider than the row
    // amounts. Ending at 6.64 inches and 1.0 wide, this one starts at 5.64, which would run into
    // the interest total ending at 5.83.
    summary.Elements.push_back(
        At(WithoutCommas(TotalAmount("TotalPoints", {"PointsPaid"}, 6.64 * kInch, 1.0 * kInch, kRowHeight, text)),
           line(1)));
    // With interest, refund and points above, these five complete the eight columns named to the
    // base constructor.
    const std::pair<const char*, const char*> totals[] = {
        {"Total M.I.P:", "Insurance"},          {"Total R/E Taxes:", "RETax"},
        {"Total Amortization:", "Amortization"}, {"Total Capital Fund:", "CapitalReserve"},
        {"Total Mtg. Principal:", "Principal"},
    };
    for (std::size_t i = 0; i < std::size(totals); ++i) {
        const double top = line(static_cast<int>(i) + 2);
        summary.Elements.push_back(At(RowLabel(std::string("lbTotal") + totals[i].second, totals[i].first,
                                               kAddressLeft, 1.6 * kInch, kRowHeight, text),
                                      top));
        summary.Elements.push_back(At(WithoutCommas(TotalAmount(std::string("Total") + totals[i].second,
                                                                {totals[i].second}, 2.83 * kInch, 1.0 * kInch,
                                                                kRowHeight, text)),
                                      top));
    }
    // The band is moved into the definition, so elements have to be added to it before this point.
    definition_.Bands.push_back(std::move(summary));
}

// Each call builds a separate report with its own share total, owned by the caller through the
// base class pointer.
std::unique_ptr<formkit::ControlReport> Make1098ControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptT98>(sources);
}

} // namespace forms::mortgage
