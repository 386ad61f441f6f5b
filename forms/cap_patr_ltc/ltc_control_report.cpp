// The 1099-LTC control report's layout (see cap_patr_ltc_control_reports.h).
#include "forms/cap_patr_ltc/cap_patr_ltc_control_reports.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "platform/text/trim.h"
#include "report/report_context.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace forms::cap_patr_ltc {
namespace ltc_control {
namespace {

using formkit::ControlReport;

constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.12 * kInch;
constexpr double kRight = 7.50 * kInch;

constexpr ControlReport::RowColumns kColumns{.AddressWidth = 1.90 * kInch, .TinLeft = 2.52 * kInch,
                                             .TinWidth = 0.86 * kInch};
constexpr double kInsuredLeft = 3.42 * kInch;
constexpr double kInsuredWidth = 1.80 * kInch;
constexpr double kSsnLeft = 5.26 * kInch;
constexpr double kSsnWidth = 0.74 * kInch;
constexpr double kGrossRight = 6.74 * kInch;
constexpr double kDeathRight = kRight;
constexpr double kAmountWidth = 0.74 * kInch;
// The count and the hash in the totals.
constexpr double kSummaryValueLeft = 2.36 * kInch;

// Removes the element `name` the shared rows put in `band`.
void Drop(report::ReportBand& band, std::string_view name) {
    std::erase_if(band.Elements, [name](const report::ReportElement& e) { return e.Name == name; });
}

} // namespace
} // namespace ltc_control

formkit::ControlReport::AddressBlock TrptLTC::InsuredLines(bool foreign, std::string_view name1,
                                                           std::string_view name2, std::string_view street,
                                                           std::string_view street2, std::string_view street3,
                                                           std::string_view city, std::string_view state,
                                                           std::string_view zip) {
    AddressBlock lines = {platform::TrimStr(name1), platform::TrimStr(name2), platform::TrimStr(street),
                          platform::TrimStr(street2), ""};
    lines[4] = foreign ? std::string(street3)
                       : datamodel::FormatCityStateZip40(city, state, zip.substr(0, std::min<std::size_t>(5, zip.size())),
                                                         "");
    return CloseUpAddress(std::move(lines));
}

TrptLTC::TrptLTC(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), {"Box1", "Box2"}, ltc_control::kHeaderHeight),
      program_(sources.Program) {
    using namespace ltc_control;
    const report::ReportFont text = clients::ClientReportFont(9);
    SetNameSubtitle(kNameSubtitle);
    SetClientTinPrefix("TIN ");
    TrimAddressLines();

    report::ReportBand& header = ColumnHeaderBand();
    header.Elements.push_back(HeaderLabel("lbName", "Name", kMarkerLeft, kMarkerWidth));
    header.Elements.push_back(HeaderLabel("lbPolicyholder", "    Policyholder    ", kAddressLeft,
                                          kColumns.AddressWidth));
    header.Elements.push_back(HeaderLabel("lbTaxpayerID", "Taxpayer ID", kColumns.TinLeft, kColumns.TinWidth));
    header.Elements.push_back(HeaderLabel("lbInsured", "      Insured      ", kInsuredLeft, kInsuredWidth));
    header.Elements.push_back(HeaderLabel("lbSSNumber", "SS Number", kSsnLeft, kSsnWidth));
    header.Elements.push_back(
        HeaderLabel("lbGrossLTC", "Gross LTC", kGrossRight - kAmountWidth, kAmountWidth));
    header.Elements.push_back(HeaderLabel("lbAccDeath", "Acc Death", kDeathRight - kAmountWidth, kAmountWidth));

    std::array<report::ReportBand, 6> rows;
    StartRows(rows);
    const auto height = [&rows](std::size_t row) { return rows[row].Height; };
    AddMarkerRows(rows);
    // This report's correction marks are "COR-G" and "COR-C".
    Drop(rows[2], "lbCorrected");
    rows[2].Elements.push_back(RowText(
        "lbCorrected", kMarkerLeft, kMarkerWidth, height(2),
        [](report::ReportContext& c) {
            if (FieldFlag(c, "CorrectedC")) return std::string("COR-C");
            return FieldFlag(c, "CorrectedG") ? std::string("COR-G") : std::string();
        },
        text));
    AddAddressRows(rows, kColumns);
    // "ACCT: " also before an empty account.
    Drop(rows[5], "Account");
    rows[5].Elements.push_back(RowText(
        "Account", kAddressLeft, kColumns.AddressWidth, height(5),
        [](report::ReportContext& c) { return "ACCT: " + platform::TrimStr(FieldText(c, "Account")); }, text));
    rows[0].Elements.push_back(RowText(
        "TaxpayerID", kColumns.TinLeft, kColumns.TinWidth, height(0),
        [this](report::ReportContext& c) { return TinText(c); }, text));
    rows[1].Elements.push_back(RowText(
        "W9Date", kColumns.TinLeft, kColumns.TinWidth, height(1),
        [](report::ReportContext& c) { return W9Text(c, "W9Date"); }, text));

    // The insured's block beside the policyholder's.
    for (std::size_t line = 0; line < 5; ++line)
        rows[line].Elements.push_back(RowText(
            "InsuredLine" + std::to_string(line + 1), kInsuredLeft, kInsuredWidth, height(line),
            [line](report::ReportContext& c) {
                return InsuredLines(FieldFlag(c, "Foreign"), FieldText(c, "InsName1"), FieldText(c, "InsName2"),
                                    FieldText(c, "InsStreet"), FieldText(c, "InsStreet2"),
                                    FieldText(c, "InsStreet3"), FieldText(c, "InsCity"), FieldText(c, "InsState"),
                                    FieldText(c, "InsZip"))[line];
            },
            text));
    rows[5].Elements.push_back(RowText(
        "Email", kInsuredLeft, kRight - kInsuredLeft, height(5),
        [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));

    // The insured's SSN, the kinds of payment and illness.
    rows[0].Elements.push_back(RowText(
        "InsuredSSN", kSsnLeft, kSsnWidth, height(0),
        [this](report::ReportContext& c) {
            const std::string tin = platform::TrimStr(FieldText(c, "InsTIN"));
            if (tin.empty()) return tin;
            return TruncateTINs() ? datamodel::TruncateTIN("SSN", tin)
                                  : datamodel::FormatTIN("SSN", tin, program_.PrefSuppressDashes);
        },
        text));
    rows[1].Elements.push_back(RowText(
        "lbPayment", kSsnLeft, kRight - kSsnLeft, height(1),
        [](report::ReportContext& c) {
            if (FieldFlag(c, "Reimbursed")) return std::string("Reimbursed");
            return FieldFlag(c, "PerDiem") ? std::string("Per Diem") : std::string();
        },
        text));
    rows[2].Elements.push_back(RowText(
        "lbQualified", kSsnLeft, kRight - kSsnLeft, height(2),
        [](report::ReportContext& c) {
            return FieldFlag(c, "Qualified") ? std::string("Qual. contract") : std::string();
        },
        text));
    rows[3].Elements.push_back(RowText(
        "lbIllness", kSsnLeft, kRight - kSsnLeft, height(3),
        [](report::ReportContext& c) {
            std::string illness = FieldFlag(c, "Terminal") ? "Terminally ill "
                                  : FieldFlag(c, "Chronic") ? "Chronically ill "
                                                            : "";
            const std::string certified = DateText(c, "Certified", "mm/dd/yyyy");
            if (!certified.empty()) illness += "Certified " + certified;
            return illness;
        },
        text));
    rows[0].Elements.push_back(RowAmount("Box1", "Box1", kGrossRight, kAmountWidth, height(0)));
    rows[0].Elements.push_back(RowAmount("Box2", "Box2", kDeathRight, kAmountWidth, height(0)));
    FinishRows(rows, kSeparatorHeight);

    // The totals: box 1 under "Gross LTC" on the first line, box 2 under
    // "Acc Death" on the second.
    report::ReportBand summary =
        report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryTop + 2 * kRowHeight + 4);
    const double first = kSummaryTop;
    const double second = kSummaryTop + kRowHeight;
    AddRecordCountLine(summary, first, kTotalCaption, kSummaryValueLeft);
    summary.Elements.push_back(
        At(TotalAmount("TotalBox1", {"Box1"}, kGrossRight, kAmountWidth, kRowHeight, text), first));
    AddTinHashLine(summary, second, kSummaryValueLeft);
    summary.Elements.push_back(
        At(TotalAmount("TotalBox2", {"Box2"}, kDeathRight, kAmountWidth, kRowHeight, text), second));
    definition_.Bands.push_back(std::move(summary));
}

std::unique_ptr<formkit::ControlReport> MakeLtcControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptLTC>(sources);
}

} // namespace forms::cap_patr_ltc
