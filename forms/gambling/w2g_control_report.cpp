// The W-2G control report's layout (see w2g_control_report.h).
#include "forms/gambling/w2g_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/text_routines.h"
#include "formkit/reports/report_filter.h"
#include "forms/gambling/wager_types.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "report/current_row.h"
#include "report/report_context.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace forms::gambling {
namespace w2g_control {
namespace {

using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.95 * kInch;
constexpr double kSeparatorHeight = 0.03 * kInch;
constexpr double kNameWidth = 2.70 * kInch;
constexpr double kSecondLeft = 2.71 * kInch;
constexpr double kSecondWidth = 1.35 * kInch;
constexpr double kFirstAmountRight = 5.13 * kInch;
constexpr double kThirdLeft = 5.40 * kInch;
constexpr double kThirdWidth = 0.95 * kInch;
constexpr double kSecondAmountRight = 7.40 * kInch;
constexpr double kAmountWidth = 1.0 * kInch;

} // namespace
} // namespace w2g_control

std::string_view TrptW2G::Mark(bool correctedG, bool correctedC, bool isVoid) {
    if (isVoid) return "[ VOID ]";
    if (correctedC) return "[CORR-C]";
    if (correctedG) return "[CORR-G]";
    return {};
}

std::string TrptW2G::StreetLine(std::string_view street, std::string_view apartment) {
    std::string line = platform::TrimStr(street);
    if (!platform::TrimView(apartment).empty()) line += " #" + std::string(apartment);
    return line;
}

void TrptW2G::ReadBlock(report::ReportContext& c) {
    AddressBlock lines;
    lines[0] = FieldText(c, "Name1");
    lines[1] = FieldText(c, "Name2");
    lines[2] = StreetLine(FieldText(c, "Street"), FieldText(c, "Apartment"));
    lines[3] = FieldText(c, "Street2");
    lines[4] = FieldFlag(c, "Foreign")
                   ? FieldText(c, "Street3")
                   : datamodel::FormatCityStateZip40(FieldText(c, "City"), FieldText(c, "State"),
                                                     FieldText(c, "Zip"), FieldText(c, "ZipExt"));
    block_ = CloseUpAddress(std::move(lines));
}

TrptW2G::TrptW2G(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Box1", "Box4", "Box7", "Box14", "Box15", "Box16", "Box17"},
                    w2g_control::kHeaderHeight) {
    using namespace w2g_control;
    if (sources.Filter != nullptr) {
        period_ = sources.Filter->PeriodText;
        title_ = sources.Filter->Title;
    }
    const report::ReportFont text = clients::ClientReportFont(9);
    report::ReportFont bold = text;
    bold.Bold = true;

    // The period line under the subtitle.
    report::ReportBand& header = definition_.Bands[0];
    for (const report::ReportElement& element : header.Elements) {
        if (element.Name != "lbSubTitle") continue;
        report::ReportElement period = element;
        period.Name = "lbDateRange";
        period.Top = element.Top + element.Height;
        period.BeforePrint = [this](report::ReportContext&, report::ElementPrint& print) {
            print.Text = period_.empty() ? std::string(kCompleteListing) : period_;
        };
        header.Height = std::max(header.Height, period.Top + period.Height + 2);
        header.Elements.push_back(std::move(period));
        break;
    }

    report::ReportBand& columns = ColumnHeaderBand();
    columns.Height = 0.95 * kInch;
    const auto heading = [&columns](const char* name, std::string_view caption, double left, double top,
                                    double width) {
        report::ReportElement label = HeaderLabel(name, caption, left, width);
        label.Top = top * kInch;
        columns.Elements.push_back(std::move(label));
    };
    heading("lbDateWon", "Date Won", 2.71 * kInch, 0.03, 1.3 * kInch);
    heading("lbRace", "Race", 5.40 * kInch, 0.03, 0.9 * kInch);
    heading("lbTransaction", "Transaction No.", 2.71 * kInch, 0.21, 1.3 * kInch);
    heading("lbCashier", "Cashier", 5.40 * kInch, 0.21, 0.9 * kInch);
    heading("lbStateWinnings", "State Winnings", 6.35 * kInch, 0.21, 1.1 * kInch);
    heading("lbWager", "Wager Information", 2.71 * kInch, 0.39, 1.3 * kInch);
    heading("lbRepWinnings", "Rep. Winnings", 4.11 * kInch, 0.39, 1.0 * kInch);
    heading("lbWindow", "Window", 5.40 * kInch, 0.39, 0.9 * kInch);
    heading("lbStateTax", "State Income Tax", 6.35 * kInch, 0.39, 1.1 * kInch);
    heading("lbNameAddress", "                Name and Address                ", 0, 0.57, 2.65 * kInch);
    heading("lbFirstId", "First ID Number", 2.71 * kInch, 0.57, 1.3 * kInch);
    heading("lbFedTax", "Fed. Income Tax", 4.11 * kInch, 0.57, 1.0 * kInch);
    heading("lbLocality", "Locality", 5.40 * kInch, 0.57, 0.9 * kInch);
    heading("lbLocalWinnings", "Local Winnings", 6.35 * kInch, 0.57, 1.1 * kInch);
    heading("lbTin", "        Taxpayer Identification Number        ", 0, 0.76, 2.65 * kInch);
    heading("lbSecondId", "Second ID Number", 2.71 * kInch, 0.76, 1.3 * kInch);
    heading("lbIdentical", "Identical Wagers", 4.11 * kInch, 0.76, 1.0 * kInch);
    heading("lbStateId", "State / ID", 5.40 * kInch, 0.76, 0.9 * kInch);
    heading("lbLocalTax", "Local Income Tax", 6.35 * kInch, 0.76, 1.1 * kInch);

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    const auto field = [](std::string_view column) {
        return [column](report::ReportContext& c) { return FieldText(c, column); };
    };
    for (std::size_t line = 0; line < 5; ++line)
        rows[line].Elements.push_back(RowText(
            "AddressLine" + std::to_string(line + 1), 0, kNameWidth, rows[line].Height,
            [this, line](report::ReportContext&) { return block_[line]; }, text));
    const auto second = [&](std::size_t row, const char* name, std::function<std::string(report::ReportContext&)> fill) {
        rows[row].Elements.push_back(RowText(name, kSecondLeft, kSecondWidth, rows[row].Height, std::move(fill), text));
    };
    second(0, "Box2", [](report::ReportContext& c) { return DateText(c, "Box2", "mm/dd/yyyy"); });
    second(1, "Box5", field("Box5"));
    second(2, "WagerDescription", [](report::ReportContext& c) {
        // Ten-thousandths to cents.
        return WagerDescription(FieldText(c, "Box3Type"), report::CurrentAmount(c, "Box3Amount") / 100);
    });
    second(3, "Box11", field("Box11"));
    second(4, "Box12", field("Box12"));
    const auto third = [&](std::size_t row, const char* name, std::string_view column) {
        rows[row].Elements.push_back(
            RowText(name, kThirdLeft, kThirdWidth, rows[row].Height, field(column), text));
    };
    third(0, "Box6", "Box6");
    third(1, "Box8", "Box8");
    third(2, "Box10", "Box10");
    third(4, "Box18", "Box18");
    const auto amount = [&](std::size_t row, std::string_view column, double right) {
        rows[row].Elements.push_back(RowAmount(std::string(column), std::string(column), right, kAmountWidth,
                                               rows[row].Height));
    };
    amount(0, "Box1", kFirstAmountRight);
    amount(1, "Box4", kFirstAmountRight);
    amount(2, "Box7", kFirstAmountRight);
    amount(0, "Box14", kSecondAmountRight);
    amount(1, "Box15", kSecondAmountRight);
    amount(2, "Box16", kSecondAmountRight);
    amount(3, "Box17", kSecondAmountRight);
    report::ReportBand& last = rows[5];
    last.Elements.push_back(RowText(
        "TinText", 0, kNameWidth, last.Height,
        [this](report::ReportContext& c) {
            const std::string tin = TinText(c);
            return platform::TrimStr(tin).empty() ? std::string(kMissingTin) : tin;
        },
        bold));
    last.Elements.push_back(RowText(
        "NameControl", 3.37 * kInch, 1.0 * kInch, last.Height,
        [](report::ReportContext& c) { return "Name Ctrl: " + FieldText(c, "NameControl"); }, text));
    last.Elements.push_back(RowText(
        "StateLine", kThirdLeft, 1.0 * kInch, last.Height,
        [this](report::ReportContext& c) {
            const std::string state = FieldText(c, "Box13");
            const std::string number = StateNumberText(c, "Box13");
            // StateNumberText gives the number and " / "; the line puts the
            // number after the state.
            if (number.size() <= 3) return state;
            return state + " / " + number.substr(0, number.size() - 3);
        },
        text));
    last.Elements.push_back(RowText(
        "lbCorrected", 6.41 * kInch, 1.0 * kInch, last.Height,
        [](report::ReportContext& c) {
            return std::string(Mark(FieldFlag(c, "CorrectedG"), FieldFlag(c, "CorrectedC"), FieldFlag(c, "Void")));
        },
        bold, report::TextAlign::Right));
    FinishRows(rows, kSeparatorHeight);
    DetailBand().BeforePrint = [this, read = std::move(DetailBand().BeforePrint)](report::ReportContext& c) {
        const bool prints = read ? read(c) : true;
        ReadBlock(c);
        return prints;
    };

    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, 0.78 * kInch);
    AddRecordCountLine(summary, 0.13 * kInch, "Total winners recorded:", 2.03 * kInch);
    AddTinHashLine(summary, 0.31 * kInch, 2.03 * kInch);
    summary.Elements.push_back(At(RowText(
                                      "lbWinnerText", 0.62 * kInch, 2.5 * kInch, kRowHeight,
                                      [this](report::ReportContext&) { return title_; }, bold),
                                  0.55 * kInch));
    const std::pair<const char*, double> firstTotals[] = {{"Box1", 0.04}, {"Box4", 0.22}, {"Box7", 0.40}};
    for (const auto& [column, top] : firstTotals)
        summary.Elements.push_back(At(TotalAmount(std::string("Total") + column, {column}, 5.13 * kInch, 1.2 * kInch,
                                                  kRowHeight, text),
                                      top * kInch));
    const std::pair<const char*, double> secondTotals[] = {
        {"Box14", 0.04}, {"Box15", 0.22}, {"Box16", 0.40}, {"Box17", 0.59}};
    for (const auto& [column, top] : secondTotals)
        summary.Elements.push_back(At(TotalAmount(std::string("Total") + column, {column}, 7.42 * kInch, 1.2 * kInch,
                                                  kRowHeight, text),
                                      top * kInch));
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> MakeW2gControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptW2G>(sources);
}

} // namespace forms::gambling
