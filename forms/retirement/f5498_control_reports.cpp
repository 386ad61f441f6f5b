// The control reports of the 5498 family (see f5498_control_reports.h).
#include "forms/retirement/f5498_control_reports.h"

#include "clients/reports/client_master_report_header.h"
#include "forms/retirement/f5498_hooks.h"
#include "forms/retirement/f5498_years.h"
#include "platform/text/trim.h"
#include "report/report_context.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace forms::retirement {
namespace f5498_control {
namespace {

using clients::ClientReportFont;
using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.08 * kInch;

// ---- The 5498's columns: the address block, the taxpayer ID, then two
// box columns of a label and its value right-aligned.
constexpr ControlReport::RowColumns k5498Columns{.AddressWidth = 2.0 * kInch, .TinLeft = 2.62 * kInch,
                                                 .TinWidth = 0.95 * kInch};
constexpr double kLabelA = 3.62 * kInch;
constexpr double kValueA = 5.42 * kInch;
constexpr double kLabelB = 5.52 * kInch;
constexpr double kValueB = 7.48 * kInch;
constexpr double kLabelWidth = 0.6 * kInch;
constexpr double kValueWidth = 1.1 * kInch;

// ---- The 5498-ESA's columns: boxes 1 and 2 each under its header.
constexpr ControlReport::RowColumns kEsaColumns{.AddressWidth = 2.6 * kInch, .TinLeft = 3.3 * kInch,
                                                .TinWidth = 1.0 * kInch};
constexpr double kEsaBox1Right = 5.9 * kInch;
constexpr double kEsaBox2Right = 7.45 * kInch;

// ---- The 5498-SA's columns: the five boxes, then the kinds of account.
constexpr ControlReport::RowColumns kSaColumns{.AddressWidth = 2.95 * kInch, .TinLeft = 3.65 * kInch,
                                               .TinWidth = 0.85 * kInch};
constexpr double kSaLabel = 4.5 * kInch;
constexpr double kSaValueRight = 5.95 * kInch;
constexpr double kSaKind = 6.35 * kInch;

} // namespace
} // namespace f5498_control

Trpt5498::Trpt5498(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle),
                    {"IRA", "Rollover", "RothIRAConversion", "Rechar", "FairMarket", "LifeInsurance", "SEP", "SIMPLE",
                     "RothIRA", "Box12b", "Box13a", "Box14a", "Box15a"},
                    f5498_control::kHeaderHeight) {
    using namespace f5498_control;
    const report::ReportFont text = ClientReportFont(9);
    SetNameSubtitle("Sorted by Participant Name");

    report::ReportBand& columns = ColumnHeaderBand();
    columns.Elements.push_back(HeaderLabel("lbName", "Name", 0.01 * kInch, 0.5 * kInch));
    columns.Elements.push_back(
        HeaderLabel("lbAddress", "          Name and Address          ", 0.6 * kInch, 2.0 * kInch));
    columns.Elements.push_back(HeaderLabel("lbTin", "Taxpayer ID", k5498Columns.TinLeft, 0.9 * kInch));
    columns.Elements.push_back(HeaderLabel(
        "lbBoxes", "                           Boxes 1 - 10, 12 - 15                           ", kLabelA,
        kValueB - kLabelA));

    std::array<report::ReportBand, 8> rows;
    StartRows(rows);
    rows[7].Height = 2 * kRowHeight;
    AddMarkerRows(rows);
    AddAddressRows(rows, k5498Columns);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    rows[0].Elements.push_back(RowText(
        "TaxpayerID", k5498Columns.TinLeft, k5498Columns.TinWidth, height(0),
        [this](report::ReportContext& c) { return TinText(c); }, text));
    rows[1].Elements.push_back(RowText(
        "W9Date", k5498Columns.TinLeft, k5498Columns.TinWidth, height(1),
        [](report::ReportContext& c) { return W9Text(c, "W9Date"); }, text));
    rows[5].Elements.push_back(RowText(
        "CFSP", k5498Columns.TinLeft, k5498Columns.TinWidth, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "CFSP: ", "CFSP"); }, text));
    rows[6].Elements.push_back(RowText(
        "Email", kAddressLeft, 2.9 * kInch, height(6),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    rows[7].Elements.push_back(At(RowText(
                                      "lbBox11", kAddressLeft, 2.9 * kInch, kRowHeight,
                                      [](report::ReportContext& c) {
                                          return FieldFlag(c, "RMDInd") ? std::string(kRmdReportLine) : std::string();
                                      },
                                      ClientReportFont(9, true)),
                                  kRowHeight / 2));

    // A box's label and its amount on `row`, at `top` within it.
    const auto box = [&](std::size_t row, bool second, std::string_view label, const char* column, double top = 0) {
        const double left = second ? kLabelB : kLabelA;
        const double right = second ? kValueB : kValueA;
        rows[row].Elements.push_back(At(RowLabel(std::string("lb") + column, label, left, kLabelWidth, kRowHeight, text), top));
        rows[row].Elements.push_back(At(RowAmount(column, column, right, kValueWidth, kRowHeight), top));
    };
    box(0, false, "Box 1", "IRA");
    box(0, true, "Box 2", "Rollover");
    box(1, false, "Box 3", "RothIRAConversion");
    box(1, true, "Box 4", "Rechar");
    box(2, false, "Box 5", "FairMarket");
    box(2, true, "Box 6", "LifeInsurance");
    rows[3].Elements.push_back(RowText(
        "lbKindOfAccount", kLabelA, kValueA - kLabelA, height(3),
        [](report::ReportContext& c) {
            return KindOfAccountText(FieldFlag(c, "IRAInd"), FieldFlag(c, "SEPInd"), FieldFlag(c, "SIMPLEInd"),
                                     FieldFlag(c, "RothIRAInd"));
        },
        text));
    box(3, true, "Box 8", "SEP");
    box(4, false, "Box 9", "SIMPLE");
    box(4, true, "Box 10", "RothIRA");
    rows[5].Elements.push_back(RowLabel("lbBox12a", "Box 12a", kLabelA, kLabelWidth, kRowHeight, text));
    rows[5].Elements.push_back(RowText(
        "Box12a", kValueA - kValueWidth, kValueWidth, height(5),
        [](report::ReportContext& c) { return DateText(c, "Box12a", "mm/dd/yyyy"); }, text, report::TextAlign::Right));
    box(5, true, "Box 12b", "Box12b");
    box(6, false, "Box 13a", "Box13a");
    rows[6].Elements.push_back(RowText(
        "Box13b", kLabelB, kValueB - kLabelB, height(6),
        [](report::ReportContext& c) {
            const std::string year = platform::TrimStr(FieldText(c, "Box13b"));
            std::string line = year.empty() ? std::string() : "YEAR: " + year;
            const std::string code = FieldText(c, "Box13c");
            if (!code.empty()) line += (line.empty() ? "" : "  ") + code;
            return line;
        },
        text, report::TextAlign::Right));
    box(7, false, "Box 14a", "Box14a");
    box(7, false, "Box 15a", "Box15a", kRowHeight);
    rows[7].Elements.push_back(RowLabel("lbBox14b", "Box 14b", kLabelB, kLabelWidth, kRowHeight, text));
    rows[7].Elements.push_back(RowText(
        "Box14b", kValueB - kValueWidth, kValueWidth, kRowHeight,
        [](report::ReportContext& c) { return FieldText(c, "Box14b"); }, text, report::TextAlign::Right));
    rows[7].Elements.push_back(
        At(RowLabel("lbBox15b", "Box 15b", kLabelB, kLabelWidth, kRowHeight, text), kRowHeight));
    rows[7].Elements.push_back(At(RowText(
                                      "Box15b", kValueB - kValueWidth, kValueWidth, kRowHeight,
                                      [](report::ReportContext& c) { return FieldText(c, "Box15b"); }, text,
                                      report::TextAlign::Right),
                                  kRowHeight));
    FinishRows(rows, kSeparatorHeight);

    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 8 * kRowHeight + 4);
    const auto line = [](int n) { return kSummaryTop + n * kRowHeight; };
    AddRecordCountLine(summary, line(0), "Total participants recorded:");
    AddTinHashLine(summary, line(1));
    const std::array<std::pair<const char*, const char*>, 7> first = {{{"Box 1", "IRA"},
                                                                        {"Box 3", "RothIRAConversion"},
                                                                        {"Box 5", "FairMarket"},
                                                                        {"Box 9", "SIMPLE"},
                                                                        {"Box 13a", "Box13a"},
                                                                        {"Box 14a", "Box14a"},
                                                                        {"Box 15a", "Box15a"}}};
    const std::array<std::pair<const char*, const char*>, 6> second = {{{"Box 2", "Rollover"},
                                                                         {"Box 4", "Rechar"},
                                                                         {"Box 6", "LifeInsurance"},
                                                                         {"Box 8", "SEP"},
                                                                         {"Box 10", "RothIRA"},
                                                                         {"Box 12b", "Box12b"}}};
    for (std::size_t i = 0; i < first.size(); ++i) {
        const double top = line(static_cast<int>(i));
        summary.Elements.push_back(At(RowLabel(std::string("lbTotal") + first[i].second, first[i].first, kLabelA,
                                               kLabelWidth, kRowHeight, text),
                                      top));
        summary.Elements.push_back(At(TotalAmount(std::string("Total") + first[i].second, {first[i].second}, kValueA,
                                                  kValueWidth + 0.2 * kInch, kRowHeight, text),
                                      top));
    }
    for (std::size_t i = 0; i < second.size(); ++i) {
        const double top = line(static_cast<int>(i));
        summary.Elements.push_back(At(RowLabel(std::string("lbTotal") + second[i].second, second[i].first, kLabelB,
                                               kLabelWidth, kRowHeight, text),
                                      top));
        summary.Elements.push_back(At(TotalAmount(std::string("Total") + second[i].second, {second[i].second},
                                                  kValueB, kValueWidth + 0.2 * kInch, kRowHeight, text),
                                      top));
    }
    definition_.Bands.push_back(std::move(summary));
}

Trpt5498Esa::Trpt5498Esa(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Box1", "Box2"}, f5498_control::kHeaderHeight) {
    using namespace f5498_control;
    const report::ReportFont text = ClientReportFont(9);
    SetNameSubtitle("Sorted by Beneficiary Name");
    report::ReportBand& columns = ColumnHeaderBand();
    columns.Elements.push_back(HeaderLabel("lbName", "Name", 0.01 * kInch, 0.5 * kInch));
    columns.Elements.push_back(
        HeaderLabel("lbAddress", "              Name and Address              ", 0.6 * kInch, 2.6 * kInch));
    columns.Elements.push_back(HeaderLabel("lbTin", "Taxpayer ID", kEsaColumns.TinLeft, 0.9 * kInch));
    columns.Elements.push_back(
        HeaderLabel("lbBox1", "Coverdell ESA Contributions", kEsaBox1Right - 1.6 * kInch, 1.6 * kInch));
    columns.Elements.push_back(
        HeaderLabel("lbBox2", "Rollover Contributions", kEsaBox2Right - 1.4 * kInch, 1.4 * kInch));

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    AddMarkerRows(rows);
    AddAddressRows(rows, kEsaColumns);
    rows[0].Elements.push_back(RowText(
        "TaxpayerID", kEsaColumns.TinLeft, kEsaColumns.TinWidth, rows[0].Height,
        [this](report::ReportContext& c) { return TinText(c); }, text));
    rows[0].Elements.push_back(RowAmount("Box1", "Box1", kEsaBox1Right, 1.2 * kInch, rows[0].Height));
    rows[0].Elements.push_back(RowAmount("Box2", "Box2", kEsaBox2Right, 1.2 * kInch, rows[0].Height));
    rows[1].Elements.push_back(RowText(
        "W9Date", kEsaColumns.TinLeft, kEsaColumns.TinWidth, rows[1].Height,
        [](report::ReportContext& c) { return W9Text(c, "W9Date"); }, text));
    rows[4].Elements.push_back(RowText(
        "Email", kEsaColumns.TinLeft, 4.1 * kInch, rows[4].Height,
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    FinishRows(rows, kSeparatorHeight);

    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 3 * kRowHeight + 4);
    AddRecordCountLine(summary, kSummaryTop, "Total beneficiaries recorded:");
    AddTinHashLine(summary, kSummaryTop + kRowHeight);
    summary.Elements.push_back(
        At(TotalAmount("TotalBox1", {"Box1"}, kEsaBox1Right, 1.4 * kInch, kRowHeight, text), kSummaryTop));
    summary.Elements.push_back(
        At(TotalAmount("TotalBox2", {"Box2"}, kEsaBox2Right, 1.4 * kInch, kRowHeight, text), kSummaryTop));
    definition_.Bands.push_back(std::move(summary));
}

Trpt5498Sa::Trpt5498Sa(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Box1", "Box2", "Box3", "Box4", "Box5"}, f5498_control::kHeaderHeight) {
    using namespace f5498_control;
    const report::ReportFont text = ClientReportFont(9);
    SetNameSubtitle("Sorted by Participant Name");
    report::ReportBand& columns = ColumnHeaderBand();
    columns.Elements.push_back(HeaderLabel("lbName", "Name", 0.01 * kInch, 0.5 * kInch));
    columns.Elements.push_back(HeaderLabel("lbAddress", "Name and Address", 0.6 * kInch, 2.9 * kInch));
    columns.Elements.push_back(HeaderLabel("lbTin", "Taxpayer ID", kSaColumns.TinLeft, 0.85 * kInch));
    columns.Elements.push_back(HeaderLabel("lbBoxes", "Boxes 1 - 5", kSaLabel, kSaValueRight - kSaLabel));
    columns.Elements.push_back(HeaderLabel("lbKind", "Type of Account", kSaKind, 1.1 * kInch));

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    AddMarkerRows(rows);
    AddAddressRows(rows, kSaColumns);
    rows[0].Elements.push_back(RowText(
        "TaxpayerID", kSaColumns.TinLeft, kSaColumns.TinWidth, rows[0].Height,
        [this](report::ReportContext& c) { return TinText(c); }, text));
    rows[1].Elements.push_back(RowText(
        "W9Date", kSaColumns.TinLeft, kSaColumns.TinWidth, rows[1].Height,
        [](report::ReportContext& c) { return W9Text(c, "W9Date"); }, text));
    const std::array<const char*, 5> boxes = {"Box1", "Box2", "Box3", "Box4", "Box5"};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        rows[i].Elements.push_back(RowLabel(std::string("lb") + boxes[i], "Box " + std::to_string(i + 1), kSaLabel,
                                            0.5 * kInch, rows[i].Height, text));
        rows[i].Elements.push_back(RowAmount(boxes[i], boxes[i], kSaValueRight, 1.0 * kInch, rows[i].Height));
    }
    const std::array<std::pair<const char*, const char*>, 3> kinds = {
        {{"Box6HSA", "HEALTH SAVINGS (HSA)"}, {"Box6Archer", "ARCHER MSA"}, {"Box6MSA", "MA MSA"}}};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        rows[i].Elements.push_back(RowText(
            std::string("lb") + kinds[i].first, kSaKind, 1.15 * kInch, rows[i].Height,
            [kind = kinds[i]](report::ReportContext& c) {
                return FieldFlag(c, kind.first) ? std::string(kind.second) : std::string();
            },
            text));
    rows[5].Elements.push_back(RowText(
        "Email", kSaColumns.TinLeft, 3.8 * kInch, rows[5].Height,
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    FinishRows(rows, kSeparatorHeight);

    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 5 * kRowHeight + 4);
    AddRecordCountLine(summary, kSummaryTop, "Total participants recorded:");
    AddTinHashLine(summary, kSummaryTop + kRowHeight);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const double top = kSummaryTop + static_cast<double>(i) * kRowHeight;
        summary.Elements.push_back(At(RowLabel(std::string("lbTotal") + boxes[i], "Box " + std::to_string(i + 1),
                                               kSaLabel, 0.5 * kInch, kRowHeight, text),
                                      top));
        summary.Elements.push_back(At(TotalAmount(std::string("Total") + boxes[i], {boxes[i]}, kSaValueRight,
                                                  1.3 * kInch, kRowHeight, text),
                                      top));
    }
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> Make5498ControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<Trpt5498>(sources);
}
std::unique_ptr<formkit::ControlReport> Make5498EsaControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<Trpt5498Esa>(sources);
}
std::unique_ptr<formkit::ControlReport> Make5498SaControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<Trpt5498Sa>(sources);
}

} // namespace forms::retirement
