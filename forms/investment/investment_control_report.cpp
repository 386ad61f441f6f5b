// The investment forms' control report (see investment_control_report.h).
#include "forms/investment/investment_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "report/report_context.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace forms::investment {
namespace investment_control {
namespace {

using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.12 * kInch;
constexpr double kGap = 0.05 * kInch;
constexpr double kCaptionWidth = 0.80 * kInch;
constexpr std::size_t kRowCount = 11;

// Every amount column of the layout's cells, in order, once.
std::vector<std::string> TotalledColumns(const InvestmentReportLayout& layout) {
    std::vector<std::string> columns;
    for (const std::span<const ReportBoxCell> cells : {layout.first, layout.second})
        for (const ReportBoxCell& cell : cells)
            if ((cell.value == ReportValue::Amount || cell.value == ReportValue::StateTax) &&
                std::find(columns.begin(), columns.end(), cell.column) == columns.end())
                columns.emplace_back(cell.column);
    return columns;
}

std::size_t RowsOf(const InvestmentReportLayout& layout) {
    std::size_t rows = std::max({layout.first.size(), layout.second.size(), std::size_t{6}});
    for (const ReportSideCell& cell : layout.side) rows = std::max<std::size_t>(rows, cell.row + 1U);
    return std::max<std::size_t>(rows, layout.accountRow + 1U);
}

// Takes the element `name` out of `band`; an empty element when none.
report::ReportElement TakeElement(report::ReportBand& band, std::string_view name) {
    const auto found = std::find_if(band.Elements.begin(), band.Elements.end(),
                                    [name](const report::ReportElement& element) { return element.Name == name; });
    if (found == band.Elements.end()) return {};
    report::ReportElement element = std::move(*found);
    band.Elements.erase(found);
    return element;
}

} // namespace
} // namespace investment_control

TrptInvestment::TrptInvestment(const formkit::ControlReportSources& sources, const InvestmentReportLayout& layout)
    : ControlReport(sources, std::string(layout.title), investment_control::TotalledColumns(layout),
                    investment_control::kHeaderHeight) {
    using namespace investment_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    const report::ReportFont bold = clients::ClientReportFont(9, true);
    const RowColumns columns{.AddressWidth = layout.tinLeft * kInch - kAddressLeft - kGap,
                             .TinLeft = layout.tinLeft * kInch,
                             .TinWidth = (layout.firstLeft - layout.tinLeft) * kInch - kGap};
    SetClientTinPrefix("TIN ");
    if (!layout.clientSuffixColumn.empty()) {
        // The client's RTN after its TIN, read as the report starts.
        zod::TZODTable& clients = sources.Clients;
        const std::string column(layout.clientSuffixColumn);
        definition_.BeforeReport = [this, before = definition_.BeforeReport, &clients, column](
                                       report::ReportContext& context) {
            before(context);
            const platform::TField* field = clients.Active() ? clients.FindField(column) : nullptr;
            clientSuffix_ = field != nullptr ? platform::TrimStr(field->AsString()) : std::string();
        };
        for (report::ReportElement& element : definition_.Bands[0].Elements) {
            if (element.Name != "lbClientInformation") continue;
            element.BeforePrint = [this, before = element.BeforePrint](report::ReportContext& context,
                                                                       report::ElementPrint& print) {
                if (before) before(context, print);
                if (!clientSuffix_.empty()) print.Text += " RTN # " + clientSuffix_;
            };
        }
    }

    AddNameHeaders(columns);
    ColumnHeaderBand().Elements.push_back(HeaderLabel("lbBoxes", layout.boxesHeader, layout.firstLeft * kInch,
                                                      (layout.secondRight - layout.firstLeft) * kInch));

    std::array<report::ReportBand, kRowCount> all;
    const std::span<report::ReportBand> rows(all.data(), RowsOf(layout));
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };

    // The left part: markers, the address block, the taxpayer ID column.
    AddMarkerRows(rows, layout.foreignMarker);
    rows[5].Elements.push_back(RowText(
        "lbFatca", kMarkerLeft, kMarkerWidth, height(5),
        [](report::ReportContext& c) { return FieldFlag(c, "FATCA") ? std::string("FATCA") : std::string(); },
        text));
    AddAddressRows(rows, columns);
    report::ReportElement account = TakeElement(rows[5], "Account");
    if (layout.accountCaptionAlways)
        account = RowText(
            "Account", kAddressLeft, columns.AddressWidth, height(layout.accountRow),
            [](report::ReportContext& c) { return "ACCT: " + FieldText(c, "Account"); }, text);
    rows[layout.accountRow].Elements.push_back(std::move(account));
    AddTinRows(rows, columns);
    if (layout.cfspAboveNotice) {
        report::ReportElement notice = TakeElement(rows[2], "lbSecondTINNotice");
        report::ReportElement cfsp = TakeElement(rows[3], "CFSP");
        rows[2].Elements.push_back(std::move(cfsp));
        rows[3].Elements.push_back(std::move(notice));
    }
    for (const ReportSideCell& cell : layout.side) {
        const double left = cell.zone == ReportZone::Marker    ? kMarkerLeft
                            : cell.zone == ReportZone::Address ? kAddressLeft
                                                               : columns.TinLeft;
        const double width = cell.zone == ReportZone::Marker    ? kMarkerWidth
                             : cell.zone == ReportZone::Address ? columns.AddressWidth
                                                                : columns.TinWidth;
        rows[cell.row].Elements.push_back(RowText(std::string(cell.name), left, width, height(cell.row), cell.text,
                                                  cell.bold ? bold : text, cell.alignment));
    }

    // The two box columns.
    const auto addCells = [&](std::span<const ReportBoxCell> cells, double left, double right, const char* side) {
        for (std::size_t row = 0; row < cells.size(); ++row) {
            const ReportBoxCell& cell = cells[row];
            const std::string id = std::string(side) + std::to_string(row + 1);
            const double valueWidth = (right - left) * kInch - kCaptionWidth;
            // A caption without a value (an indicator's text) takes the
            // whole column.
            const double captionWidth =
                cell.value == ReportValue::None ? (right - left) * kInch : kCaptionWidth;
            if (cell.captionOf != nullptr)
                rows[row].Elements.push_back(
                    RowText("lbBox" + id, left * kInch, captionWidth, height(row), cell.captionOf, text));
            else if (!cell.caption.empty())
                rows[row].Elements.push_back(
                    RowLabel("lbBox" + id, cell.caption, left * kInch, captionWidth, height(row), text));
            const std::string column(cell.column);
            const double valueLeft = right * kInch - valueWidth;
            switch (cell.value) {
            case ReportValue::None: break;
            case ReportValue::Amount:
                rows[row].Elements.push_back(RowAmount(column, column, right * kInch, valueWidth, height(row)));
                break;
            case ReportValue::Text:
                rows[row].Elements.push_back(RowText(
                    column, cell.caption.empty() && cell.captionOf == nullptr ? left * kInch : valueLeft,
                    cell.caption.empty() && cell.captionOf == nullptr ? (right - left) * kInch : valueWidth,
                    height(row), [column](report::ReportContext& c) { return FieldText(c, column); }, text));
                break;
            case ReportValue::ShortDate:
                rows[row].Elements.push_back(RowText(
                    column, valueLeft, valueWidth, height(row),
                    [column](report::ReportContext& c) { return DateText(c, column, "mm/dd/yy"); }, text,
                    report::TextAlign::Right));
                break;
            case ReportValue::StateTax:
                rows[row].Elements.push_back(RowText(
                    column, valueLeft, valueWidth, height(row),
                    [column, state = std::string(cell.stateColumn)](report::ReportContext& c) {
                        const std::string money = FieldText(c, column);
                        const bool zero = money.empty() || money == MoneyText(0);
                        if (platform::TrimStr(FieldText(c, state)).empty() && zero) return std::string();
                        return money.empty() ? money : RowAmountText(money);
                    },
                    text, report::TextAlign::Right, true));
                break;
            }
        }
    };
    addCells(layout.first, layout.firstLeft, layout.firstRight, "A");
    addCells(layout.second, layout.secondLeft, layout.secondRight, "B");
    FinishRows(rows, kSeparatorHeight);

    // The summary: the count and the hash, then the totals.
    const std::size_t lines = std::max({layout.firstTotals.size(), layout.secondTotals.size(), std::size_t{2}});
    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary,
                                                  kSummaryTop + static_cast<double>(lines) * kRowHeight + 4);
    const auto lineTop = [](std::size_t line) { return kSummaryTop + static_cast<double>(line) * kRowHeight; };
    AddRecordCountLine(summary, lineTop(0));
    AddTinHashLine(summary, lineTop(1));
    const bool oneColumn = layout.secondTotals.empty();
    const auto addTotals = [&](std::span<const ReportTotal> totals, double left, double right, double captionWidth,
                               const char* side) {
        for (std::size_t line = 0; line < totals.size(); ++line) {
            const ReportTotal& total = totals[line];
            if (total.column.empty()) continue;
            const std::string id = std::string(side) + std::to_string(line + 1);
            const double top = lineTop(line);
            if (total.captionOf != nullptr)
                summary.Elements.push_back(
                    At(RowText("lbTotal" + id, left * kInch, captionWidth, kRowHeight, total.captionOf, text), top));
            else
                summary.Elements.push_back(
                    At(RowLabel("lbTotal" + id, total.caption, left * kInch, captionWidth, kRowHeight, text), top));
            const double width = (right - left) * kInch - captionWidth;
            summary.Elements.push_back(At(TotalAmount("Total" + std::string(total.column),
                                                      {std::string(total.column)}, right * kInch, width, kRowHeight,
                                                      text),
                                          top));
        }
    };
    if (oneColumn) {
        addTotals(layout.firstTotals, layout.firstLeft, layout.secondRight, 2.0 * kInch, "A");
    } else {
        addTotals(layout.firstTotals, layout.firstLeft, layout.firstRight, kCaptionWidth, "A");
        addTotals(layout.secondTotals, layout.secondLeft, layout.secondRight, kCaptionWidth, "B");
    }
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> MakeBControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptInvestment>(sources, kBControlLayout);
}
std::unique_ptr<formkit::ControlReport> MakeDivControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptInvestment>(sources, kDivControlLayout);
}
std::unique_ptr<formkit::ControlReport> MakeIntControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptInvestment>(sources, kIntControlLayout);
}
std::unique_ptr<formkit::ControlReport> MakeOidControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptInvestment>(sources, kOidControlLayout);
}

} // namespace forms::investment
