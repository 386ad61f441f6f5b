// The 1095 register listings' layout (see aca_register.h).
#include "forms/aca/aca_register.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/reports/register_listing_cells.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "report/current_row.h"
#include "report/report_context.h"

#include <functional>
#include <string>
#include <utility>

namespace forms::aca {
namespace aca_register {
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

constexpr RegisterColumn kControl{0, RegisterInches(0.9)};
constexpr RegisterColumn kSecond{RegisterInches(0.95), RegisterInches(0.85)};
constexpr RegisterColumn kName{RegisterInches(1.85), RegisterInches(2.1)};
constexpr RegisterColumn kSsn{RegisterInches(4.0), RegisterInches(0.95)};
constexpr RegisterColumn kAddress{RegisterInches(5.0), RegisterInches(2.5)};

std::string RegName(report::ReportContext& context) {
    return platform::TrimStr(datamodel::JoinWithBlanks(RegisterText(context, "FirstName"), RegisterText(context, "MiddleInitial"),
                                                       RegisterText(context, "LastName"), RegisterText(context, "Suffix")));
}

// The city line: a foreign address fitted with its country code after it,
// a domestic one with " DP: " and the delivery point (written also when
// the delivery point is empty).
std::string RegCityLine(report::ReportContext& context) {
    if (report::CurrentFlag(context, "Foreign")) {
        return platform::TrimStr(datamodel::FitCityStateZip40(RegisterText(context, "ForeignCity"),
                                                              RegisterText(context, "ForeignState"),
                                                              RegisterText(context, "ForeignPostalCode"),
                                                              RegisterText(context, "CountryCode"))) +
               " (" + RegisterText(context, "CountryCode") + ")";
    }
    return platform::TrimStr(datamodel::FormatCityStateZip40(RegisterText(context, "City"), RegisterText(context, "State"),
                                                             RegisterText(context, "Zip"), RegisterText(context, "ZipExt"))) +
           " DP: " + RegisterText(context, "DeliveryPoint");
}

} // namespace
} // namespace aca_register

TrptAcaRegister::TrptAcaRegister(const formkit::RegisterSources& sources, bool responsible)
    : TrptRegister(sources.Clients, sources.Program, sources.Returns, sources.Title, sources.Form) {
    using namespace aca_register;
    definition_.Bands.resize(1);
    for (report::ReportElement& element : definition_.Bands[0].Elements)
        if (element.Name == "lbSubTitle")
            element.BeforePrint = [this, responsible](report::ReportContext&, report::ElementPrint& print) {
                const std::string subtitle = SubtitleOf(Returns().GetIndexName(), responsible);
                if (!subtitle.empty()) print.Text = subtitle;
            };

    report::ReportBand columns =
        report::MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, kRegisterColumnHeaderHeight);
    columns.Elements.push_back(RegisterHeader("lbControl", "Control No", kControl));
    columns.Elements.push_back(RegisterHeader("lbSecond", responsible ? "Origin of Policy" : "Employee ID", kSecond));
    columns.Elements.push_back(RegisterHeader("lbName", responsible ? "Responsible Individual" : "Employee", kName));
    columns.Elements.push_back(RegisterHeader("lbTaxpayerID", responsible ? "SSN / DOB" : "   SSN   ", kSsn));
    columns.Elements.push_back(RegisterHeader("lbStreet", "Address", kAddress));
    definition_.Bands.push_back(std::move(columns));

    const datamodel::ProgramValues& program = sources.Program;
    report::ReportBand detail = report::MakeBand("DetailBand1", report::BandKind::Detail, kRegisterRow1Height);
    detail.BeforePrint = [this](report::ReportContext& context) {
        if (!report::CurrentFlag(context, "Void")) AddToHash(RegisterText(context, "TIN"));
        return true;
    };
    detail.Elements.push_back(RegisterField("Control", kControl, "Control"));
    detail.Elements.push_back(RegisterField("Second", kSecond, responsible ? "OriginOfPolicy" : "EmployeeId"));
    detail.Elements.push_back(RegisterLine("Name", kName, [](report::ReportContext& c) { return RegName(c); }));
    detail.Elements.push_back(RegisterLine("TaxpayerId", kSsn, [&program](report::ReportContext& c) {
        const std::string type = RegisterText(c, "TINType");
        return datamodel::FormatTIN(type.empty() ? "SSN" : type, RegisterText(c, "TIN"), program.PrefSuppressDashes);
    }));
    detail.Elements.push_back(RegisterField("Street", kAddress, "Street"));

    report::ReportBand second = report::MakeBand("ChildBand1", report::BandKind::Detail, kRegisterRow2Height);
    second.Elements.push_back(RegisterLine("lbVoid", kControl, [](report::ReportContext& c) {
        return report::CurrentFlag(c, "Void") ? std::string(kVoidText) : std::string();
    }));
    second.Elements.push_back(RegisterField("Street2", kName, "Street2"));
    if (responsible)
        second.Elements.push_back(RegisterLine("DOB", kSsn, [](report::ReportContext& c) { return report::CurrentDate(c, "BirthDate", "mm/dd/yyyy"); }));
    second.Elements.push_back(RegisterLine("CityStateZip", kAddress, [](report::ReportContext& c) { return RegCityLine(c); }));
    detail.Children.push_back(std::move(second));
    definition_.Bands.push_back(std::move(detail));

    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, kRegisterSummaryHeight);
    AddCountAndHashLines(summary, {.totalCaption = responsible ? kTotalResponsible : kTotalEmployees,
                                   .hashCaption = kHashOfSsn,
                                   .captionLeft = kName.left,
                                   .captionWidth = RegisterInches(2.0),
                                   .valueLeft = kName.left + RegisterInches(2.05),
                                   .countWidth = RegisterInches(1.2),
                                   .hashWidth = RegisterInches(1.5),
                                   .textHeight = kRegisterTextHeight,
                                   .font = ClientReportFont(kRegisterLineFont)});
    definition_.Bands.push_back(std::move(summary));

    if (sources.MissingTin) SetMissingTIN(true);
}

void TrptAcaRegister::SetMissingTIN(bool value) {
    missingTin_ = value;
    if (value) ApplyVariant(formkit::Trpt1099Register::kMissingTinSuffix, kMissingTinFilter);
}

std::string TrptAcaRegister::SubtitleOf(std::string_view indexName, bool responsible) {
    if (indexName == "IX_DEFAULT") return "Sorted by Natural Order";
    if (indexName == "IX_TIN") return "Sorted by Taxpayer ID";
    if (indexName == "IX_NAME") return responsible ? "Sorted by Responsible Individual" : "Sorted by Employee";
    if (indexName == "IX_STATE") return "Sorted by State";
    if (indexName == "IX_ZIP") return "Sorted by ZIP Code";
    if (indexName == "IX_CONTROL") return "Sorted by Control Number (FILE)";
    return {};
}

std::unique_ptr<formkit::TrptRegister> Make1095BRegister(const formkit::RegisterSources& sources) {
    return std::make_unique<TrptAcaRegister>(sources, true);
}

std::unique_ptr<formkit::TrptRegister> Make1095CRegister(const formkit::RegisterSources& sources) {
    return std::make_unique<TrptAcaRegister>(sources, false);
}

} // namespace forms::aca
