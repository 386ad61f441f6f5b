// The W-2 Register Listing's layout (see w2_register.h).
#include "forms/w2/w2_register.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/reports/register_listing_cells.h"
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
using formkit::RegisterColumn;
using formkit::RegisterField;
using formkit::RegisterHeader;
using formkit::RegisterInches;
using formkit::RegisterLine;
using formkit::RegisterText;
using formkit::kRegisterColumnHeaderHeight;
using formkit::kRegisterLineFont;
using formkit::kRegisterRow1Height;
using formkit::kRegisterRow2Height;
using formkit::kRegisterSummaryHeight;
using formkit::kRegisterTextHeight;

constexpr RegisterColumn kControl{0, RegisterInches(0.95)};
constexpr RegisterColumn kName{RegisterInches(1.00), RegisterInches(2.00)};
constexpr RegisterColumn kSsn{RegisterInches(3.05), RegisterInches(0.85)};
constexpr RegisterColumn kAddress{RegisterInches(3.95), RegisterInches(2.55)};
constexpr RegisterColumn kState{RegisterInches(6.55), RegisterInches(0.25)};
constexpr RegisterColumn kLocality{RegisterInches(6.85), RegisterInches(0.65)};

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
        report::MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, kRegisterColumnHeaderHeight);
    columns.Elements.push_back(RegisterHeader("lbControl", "CTRL / EID", kControl));
    columns.Elements.push_back(RegisterHeader("lbName", "Employee's Name / Entity", kName));
    columns.Elements.push_back(RegisterHeader("lbTaxpayerID", "SS Number", kSsn));
    columns.Elements.push_back(RegisterHeader("lbStreet", "Street Address / City", kAddress));
    columns.Elements.push_back(RegisterHeader("lbState", "ST", kState));
    columns.Elements.push_back(RegisterHeader("lbLocality", " Locality ", kLocality));
    definition_.Bands.push_back(std::move(columns));

    const datamodel::ProgramValues& program = sources.Program;
    report::ReportBand detail = report::MakeBand("DetailBand1", report::BandKind::Detail, kRegisterRow1Height);
    detail.BeforePrint = [this](report::ReportContext& context) {
        if (!report::CurrentFlag(context, "Void")) AddToHash(RegisterText(context, "TIN"));
        return true;
    };
    detail.Elements.push_back(RegisterField("Control", kControl, "Control"));
    detail.Elements.push_back(RegisterLine("EmployeeFullName", kName, [](report::ReportContext& c) {
        std::string name;
        for (const char* column : {"FirstName", "MiddleInitial", "LastName", "Suffix"}) {
            const std::string part = RegisterText(c, column);
            if (part.empty()) continue;
            if (!name.empty()) name += ' ';
            name += part;
        }
        return name;
    }));
    detail.Elements.push_back(RegisterLine("TaxpayerId", kSsn, [&program](report::ReportContext& c) {
        return datamodel::FormatTIN(RegisterText(c, "TINType"), RegisterText(c, "TIN"), program.PrefSuppressDashes);
    }));
    detail.Elements.push_back(RegisterField("Street", kAddress, "Street"));
    detail.Elements.push_back(RegisterField("State1", kState, "State1"));
    detail.Elements.push_back(RegisterField("Local1", kLocality, "Local1"));

    report::ReportBand second = report::MakeBand("ChildBand1", report::BandKind::Detail, kRegisterRow2Height);
    second.BeforePrint = [this](report::ReportContext&) { return !missingTin_; };
    second.Elements.push_back(RegisterField("EmployeeId", kControl, "EmployeeId"));
    second.Elements.push_back(RegisterField("PaymentEntity", kName, "PaymentEntity"));
    second.Elements.push_back(RegisterLine("lbVoid", kSsn, [](report::ReportContext& c) {
        return report::CurrentFlag(c, "Void") ? std::string(kVoidText) : std::string();
    }));
    second.Elements.push_back(RegisterLine("CityStateZip", kAddress, [](report::ReportContext& c) {
        if (report::CurrentFlag(c, "Foreign")) {
            std::string line = RegisterText(c, "ForeignState");
            const std::string postal = RegisterText(c, "ForeignPostalCode");
            if (!postal.empty()) line += (line.empty() ? "" : " ") + postal;
            return line + " (" + RegisterText(c, "CountryCode") + ")";
        }
        return platform::TrimStr(datamodel::FormatCityStateZip40(RegisterText(c, "City"), RegisterText(c, "State"), RegisterText(c, "Zip"),
                                                                 RegisterText(c, "ZipExt"))) +
               " DP: " + RegisterText(c, "DeliveryPoint");
    }));
    second.Elements.push_back(RegisterField("State2", kState, "State2"));
    second.Elements.push_back(RegisterField("Local2", kLocality, "Local2"));
    detail.Children.push_back(std::move(second));
    definition_.Bands.push_back(std::move(detail));

    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, kRegisterSummaryHeight);
    AddCountAndHashLines(summary, {.totalCaption = kTotalEmployees,
                                   .hashCaption = kHashOfSsn,
                                   .captionLeft = kName.left,
                                   .captionWidth = RegisterInches(1.5),
                                   .valueLeft = kName.left + RegisterInches(1.55),
                                   .countWidth = RegisterInches(1.2),
                                   .hashWidth = RegisterInches(1.5),
                                   .textHeight = kRegisterTextHeight,
                                   .font = ClientReportFont(kRegisterLineFont)});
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
