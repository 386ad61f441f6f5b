// The 3921 and 3922 control reports' layouts (see stock_control_report.h).
#include "forms/stockoption/stock_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "forms/stockoption/share_count_text.h"
#include "platform/base/currency.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "report/current_row.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <utility>

namespace forms::stockoption {
namespace stock_control {
namespace {

using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.04 * kInch;
constexpr double kSeparator3922Height = 0.07 * kInch;

// The share count of the current return (0 for none).
double SharesOf(report::ReportContext& c) { return report::CurrentFloat(c, "SharesTransferred"); }

std::string SharesText(double shares) {
    return formkit::FormatAmountPicture(kReportShares, platform::Currency::FromDouble(shares));
}

// A price as the field shows it (currency), never struck out; `ifAny`
// prints nothing for 0.
std::function<std::string(report::ReportContext&)> Price(std::string column, bool ifAny) {
    return [column = std::move(column), ifAny](report::ReportContext& c) {
        const int64_t amount = report::CurrentAmount(c, column);
        if (ifAny && amount == 0) return std::string();
        return ControlReport::RowAmountText(ControlReport::MoneyText(amount));
    };
}

std::function<std::string(report::ReportContext&)> ShortDate(std::string column) {
    return [column = std::move(column)](report::ReportContext& c) {
        return report::CurrentDate(c, column, "mm/dd/yy");
    };
}

} // namespace
} // namespace stock_control

TrptStock::TrptStock(const formkit::ControlReportSources& sources, bool form3921)
    : ControlReport(sources, std::string(form3921 ? k3921Title : k3922Title), {}, stock_control::kHeaderHeight) {
    SetClientTinPrefix("TIN ");
    if (form3921) Lay3921();
    else Lay3922();
    // The share total of the counted returns.
    definition_.BeforeReport = [this, start = std::move(definition_.BeforeReport)](report::ReportContext& c) {
        shares_ = 0;
        if (start) start(c);
    };
    DetailBand().BeforePrint = [this, read = std::move(DetailBand().BeforePrint)](report::ReportContext& c) {
        const bool prints = read ? read(c) : true;
        if (!FieldFlag(c, "Void")) shares_ += stock_control::SharesOf(c);
        return prints;
    };
    AddSummary(form3921 ? 7.44 * stock_control::kInch : 5.99 * stock_control::kInch);
}

void TrptStock::Lay3921() {
    using namespace stock_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    report::ReportBand& columns = ColumnHeaderBand();
    const auto heading = [&columns](const char* name, std::string_view caption, double left, double top) {
        report::ReportElement label = HeaderLabel(name, caption, left * kInch, 0.9 * kInch);
        label.Font.Underline = top > 0.1;
        columns.Elements.push_back(At(std::move(label), top * kInch));
    };
    heading("lbName", "Name", 0.01, 0.01);
    heading("lbGranted1", "Option", 3.44, 0.01);
    heading("lbExercised1", "Option", 4.10, 0.01);
    heading("lbShares1", "Shares", 6.77, 0.01);
    heading("lbCtrl", "CTRL", 0.01, 0.20);
    heading("lbAddress", "         Name and Address         ", 0.59, 0.20);
    heading("lbTin", "Taxpayer ID", 2.58, 0.20);
    heading("lbGranted", "Granted", 3.44, 0.20);
    heading("lbExercised", "Exercised", 4.10, 0.20);
    heading("lbPrice", "Price / Share", 4.88, 0.20);
    heading("lbFmv", "FMV / Share", 5.83, 0.20);
    heading("lbShares", "Transferred", 6.77, 0.20);

    const RowColumns shared{.AddressWidth = 1.91 * kInch, .TinLeft = 2.58 * kInch, .TinWidth = 0.85 * kInch};
    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    for (report::ReportBand& row : rows) row.Height = 0.20 * kInch;
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    AddAddressRows(rows, shared);
    rows[0].Elements.push_back(RowText(
        "Tin", shared.TinLeft, shared.TinWidth, height(0), [this](report::ReportContext& c) { return TinText(c); },
        text));
    rows[0].Elements.push_back(RowText("OptionGranted", 3.44 * kInch, 0.65 * kInch, height(0),
                                       ShortDate("OptionGranted"), text));
    rows[0].Elements.push_back(RowText("OptionExercised", 4.15 * kInch, 0.65 * kInch, height(0),
                                       ShortDate("OptionExercised"), text));
    rows[0].Elements.push_back(RowText("SharePrice", 4.83 * kInch, 0.8 * kInch, height(0), Price("SharePrice", false),
                                       text, report::TextAlign::Right));
    rows[0].Elements.push_back(
        RowText("FMV", 5.77 * kInch, 0.8 * kInch, height(0), Price("FMV", false), text, report::TextAlign::Right));
    rows[0].Elements.push_back(RowText(
        "SharesTransferred", 6.53 * kInch, 0.9 * kInch, height(0),
        [](report::ReportContext& c) { return SharesText(SharesOf(c)); }, text, report::TextAlign::Right, true));
    for (std::size_t line = 0; line < 4; ++line) {
        const std::string column = "Other" + std::to_string(line + 1);
        rows[1 + line].Elements.push_back(RowText(
            column, 3.44 * kInch, 2.28 * kInch, height(1 + line),
            [column](report::ReportContext& c) { return FieldText(c, column); }, text));
    }
    rows[5].Elements.push_back(RowText(
        "lbEmail", 2.58 * kInch, 2.79 * kInch, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    FinishRows(rows, kSeparatorHeight);
}

void TrptStock::Lay3922() {
    using namespace stock_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    report::ReportBand& columns = ColumnHeaderBand();
    const auto heading = [&columns](const char* name, std::string_view caption, double left, double top) {
        report::ReportElement label = HeaderLabel(name, caption, left * kInch, 0.75 * kInch);
        label.Font.Underline = top > 0.3;
        columns.Elements.push_back(At(std::move(label), top * kInch));
    };
    heading("lbOption", "Option", 3.41, 0.01);
    heading("lbFmvSh", "FMV/Sh", 4.06, 0.01);
    heading("lbLegal", "Legal", 6.15, 0.01);
    heading("lbExercise1", "Exercise", 6.78, 0.01);
    heading("lbName", "Name", 0.01, 0.20);
    heading("lbGranted", "Granted", 3.41, 0.20);
    heading("lbOnGrant", "on Grant", 4.06, 0.20);
    heading("lbExercise2", "Exercise", 4.73, 0.20);
    heading("lbShares", "Shares", 5.35, 0.20);
    heading("lbTitle", "Title", 6.15, 0.20);
    heading("lbPriceSh", "Price/Sh", 6.78, 0.20);
    heading("lbCtrl", "CTRL", 0.01, 0.38);
    heading("lbAddress", "         Name and Address         ", 0.59, 0.38);
    heading("lbTin", "Taxpayer ID", 2.58, 0.38);
    heading("lbExercised", "Exercise", 3.41, 0.38);
    heading("lbFmvExercise", "Exercise", 4.06, 0.38);
    heading("lbPrice", "Price/Sh", 4.73, 0.38);
    heading("lbTransferred", "Transferred", 5.35, 0.38);
    heading("lbTransfer", "Transfer", 6.15, 0.38);
    heading("lbDetermined", "Determined", 6.78, 0.38);

    const RowColumns shared{.AddressWidth = 1.91 * kInch, .TinLeft = 2.58 * kInch, .TinWidth = 0.85 * kInch};
    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    rows[0].Height = 0.20 * kInch;
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    AddAddressRows(rows, shared);
    rows[0].Elements.push_back(RowText(
        "Tin", shared.TinLeft, shared.TinWidth, height(0), [this](report::ReportContext& c) { return TinText(c); },
        text));
    rows[0].Elements.push_back(RowText("OptionGranted", 3.44 * kInch, 0.6 * kInch, height(0),
                                       ShortDate("OptionGranted"), text));
    rows[1].Elements.push_back(RowText("OptionExercised", 3.44 * kInch, 0.6 * kInch, height(1),
                                       ShortDate("OptionExercised"), text));
    rows[0].Elements.push_back(
        RowText("FMVG", 3.92 * kInch, 0.65 * kInch, height(0), Price("FMVG", false), text, report::TextAlign::Right));
    rows[1].Elements.push_back(
        RowText("FMVE", 3.92 * kInch, 0.65 * kInch, height(1), Price("FMVE", false), text, report::TextAlign::Right));
    rows[0].Elements.push_back(RowText("SharePrice", 4.59 * kInch, 0.65 * kInch, height(0),
                                       Price("SharePrice", true), text, report::TextAlign::Right));
    rows[0].Elements.push_back(RowText(
        "SharesTransferred", 5.24 * kInch, 0.75 * kInch, height(0),
        [](report::ReportContext& c) { return SharesText(SharesOf(c)); }, text, report::TextAlign::Right, true));
    rows[0].Elements.push_back(RowText("TransferDate", 6.16 * kInch, 0.6 * kInch, height(0),
                                       ShortDate("TransferDate"), text));
    rows[0].Elements.push_back(RowText("SharePriceDetermined", 6.77 * kInch, 0.65 * kInch, height(0),
                                       Price("SharePriceDetermined", true), text, report::TextAlign::Right));
    rows[5].Elements.push_back(RowText(
        "lbEmail", 2.58 * kInch, 2.79 * kInch, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    FinishRows(rows, kSeparator3922Height);
}

void TrptStock::AddSummary(double shareRight) {
    using namespace stock_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, 0.40 * kInch);
    AddRecordCountLine(summary, 0.03 * kInch, kEmployeesRecorded, 2.20 * kInch);
    summary.Elements.push_back(At(RowText(
                                      "TotalShares", shareRight - 1.4 * kInch, 1.4 * kInch, kRowHeight,
                                      [this](report::ReportContext&) {
                                          return formkit::FormatAmountPicture(
                                              kReportShareTotal, platform::Currency::FromDouble(shares_));
                                      },
                                      text, report::TextAlign::Right),
                                  0.03 * kInch));
    AddTinHashLine(summary, 0.21 * kInch, 2.20 * kInch);
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> Make3921ControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptStock>(sources, true);
}
std::unique_ptr<formkit::ControlReport> Make3922ControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptStock>(sources, false);
}

} // namespace forms::stockoption
