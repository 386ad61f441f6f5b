// The W-2 Register Listing's layout (see w2_register.h).
#include "forms/w2/w2_register.h"

#include "clients/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "forms/w2/w2_control_report.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "report/current_row.h"
#include "report/report_context.h"

#include <string>
#include <utility>

namespace forms::w2 {
namespace w2_register {
namespace {

using clients::ClientReportFont;

constexpr double RegInches(double inches) { return inches * 72.0; }
constexpr double kLineFont = 8;
constexpr double kTextHeight = 11;
constexpr double kRow1Height = RegInches(0.18);
constexpr double kRow2Height = RegInches(0.21);
constexpr double kColumnHeaderHeight = 16;
constexpr double kSummaryHeight = 36;

struct RegColumn {
    double left;
    double width;
};
constexpr RegColumn kControl{0, RegInches(0.95)};
constexpr RegColumn kName{RegInches(1.00), RegInches(2.00)};
constexpr RegColumn kSsn{RegInches(3.05), RegInches(0.85)};
constexpr RegColumn kAddress{RegInches(3.95), RegInches(2.55)};
constexpr RegColumn kState{RegInches(6.55), RegInches(0.25)};
constexpr RegColumn kLocality{RegInches(6.85), RegInches(0.65)};

std::string RegText(report::ReportContext& context, std::string_view column) {
    return platform::TrimStr(report::CurrentText(context, column));
}

report::ReportElement RegHeader(std::string name, std::string_view text, const RegColumn& column) {
    report::ReportFont font = ClientReportFont(9);
    font.Underline = true;
    return clients::ClientReportLabel(std::move(name), text, column.left, 1, column.width, 14, font);
}

report::ReportElement RegLine(std::string name, const RegColumn& column,
                           std::function<std::string(report::ReportContext&)> text) {
    return clients::ClientReportText(std::move(name), column.left, 1, column.width, kTextHeight, std::move(text),
                                     ClientReportFont(kLineFont));
}

report::ReportElement RegField(std::string name, const RegColumn& column, std::string field) {
    return RegLine(std::move(name), column,
                [field = std::move(field)](report::ReportContext& context) { return RegText(context, field); });
}

} // namespace
} // namespace w2_register

TrptW2Register::TrptW2Register(const formkit::RegisterSources& sources)
    : TrptRegister(sources.Clients, sources.Program, sources.Returns, sources.Title, sources.Form) {
    using namespace w2_register;
    // The page header stays; the columns, lines and summary are the W-2's.
    definition_.Bands.resize(1);
    for (report::ReportElement& element : definition_.Bands[0].Elements)
        if (element.Name == "lbSubTitle")
            element.BeforePrint = [this](report::ReportContext&, report::ElementPrint& print) {
                print.Text = SubtitleOf(Returns().GetIndexName());
            };

    report::ReportBand columns =
        report::MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, kColumnHeaderHeight);
    columns.Elements.push_back(RegHeader("lbControl", "CTRL / EID", kControl));
    columns.Elements.push_back(RegHeader("lbName", "Employee's Name / Entity", kName));
    columns.Elements.push_back(RegHeader("lbTaxpayerID", "SS Number", kSsn));
    columns.Elements.push_back(RegHeader("lbStreet", "Street Address / City", kAddress));
    columns.Elements.push_back(RegHeader("lbState", "ST", kState));
    columns.Elements.push_back(RegHeader("lbLocality", " Locality ", kLocality));
    definition_.Bands.push_back(std::move(columns));

    const datamodel::ProgramValues& program = sources.Program;
    report::ReportBand detail = report::MakeBand("DetailBand1", report::BandKind::Detail, kRow1Height);
    detail.BeforePrint = [this](report::ReportContext& context) {
        if (!report::CurrentFlag(context, "Void")) AddToHash(RegText(context, "TIN"));
        return true;
    };
    detail.Elements.push_back(RegField("Control", kControl, "Control"));
    detail.Elements.push_back(RegLine("EmployeeFullName", kName, [](report::ReportContext& c) {
        std::string name;
        for (const char* column : {"FirstName", "MiddleInitial", "LastName", "Suffix"}) {
            const std::string part = RegText(c, column);
            if (part.empty()) continue;
            if (!name.empty()) name += ' ';
            name += part;
        }
        return name;
    }));
    detail.Elements.push_back(RegLine("TaxpayerId", kSsn, [&program](report::ReportContext& c) {
        return datamodel::FormatTIN(RegText(c, "TINType"), RegText(c, "TIN"), program.PrefSuppressDashes);
    }));
    detail.Elements.push_back(RegField("Street", kAddress, "Street"));
    detail.Elements.push_back(RegField("State1", kState, "State1"));
    detail.Elements.push_back(RegField("Local1", kLocality, "Local1"));

    report::ReportBand second = report::MakeBand("ChildBand1", report::BandKind::Detail, kRow2Height);
    second.BeforePrint = [this](report::ReportContext&) { return !missingTin_; };
    second.Elements.push_back(RegField("EmployeeId", kControl, "EmployeeId"));
    second.Elements.push_back(RegField("PaymentEntity", kName, "PaymentEntity"));
    second.Elements.push_back(RegLine("lbVoid", kSsn, [](report::ReportContext& c) {
        return report::CurrentFlag(c, "Void") ? std::string(kVoidText) : std::string();
    }));
    second.Elements.push_back(RegLine("CityStateZip", kAddress, [](report::ReportContext& c) {
        if (report::CurrentFlag(c, "Foreign")) {
            std::string line = RegText(c, "ForeignState");
            const std::string postal = RegText(c, "ForeignPostalCode");
            if (!postal.empty()) line += (line.empty() ? "" : " ") + postal;
            return line + " (" + RegText(c, "CountryCode") + ")";
        }
        return platform::TrimStr(datamodel::FormatCityStateZip40(RegText(c, "City"), RegText(c, "State"), RegText(c, "Zip"),
                                                                 RegText(c, "ZipExt"))) +
               " DP: " + RegText(c, "DeliveryPoint");
    }));
    second.Elements.push_back(RegField("State2", kState, "State2"));
    second.Elements.push_back(RegField("Local2", kLocality, "Local2"));
    detail.Children.push_back(std::move(second));
    definition_.Bands.push_back(std::move(detail));

    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryHeight);
    AddCountAndHashLines(summary, {.totalCaption = kTotalEmployees,
                                   .hashCaption = kHashOfSsn,
                                   .captionLeft = kName.left,
                                   .captionWidth = RegInches(1.5),
                                   .valueLeft = kName.left + RegInches(1.55),
                                   .countWidth = RegInches(1.2),
                                   .hashWidth = RegInches(1.5),
                                   .textHeight = kTextHeight,
                                   .font = ClientReportFont(kLineFont)});
    definition_.Bands.push_back(std::move(summary));

    if (sources.MissingTin) SetMissingTIN(true);
}

void TrptW2Register::SetMissingTIN(bool value) {
    missingTin_ = value;
    if (value) ApplyVariant(formkit::Trpt1099Register::kMissingTinSuffix, kMissingTinFilter);
}

std::string TrptW2Register::SubtitleOf(std::string_view indexName) {
    std::string text = TrptW2::SubtitleOf(indexName);
    constexpr std::string_view kControlSuffix = " + CTRL #";
    if (text.ends_with(kControlSuffix)) text.resize(text.size() - 2);
    return text;
}

std::unique_ptr<formkit::TrptRegister> MakeW2Register(const formkit::RegisterSources& sources) {
    return std::make_unique<TrptW2Register>(sources);
}

} // namespace forms::w2
