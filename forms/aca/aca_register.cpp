// The 1095 register listings' layout (see aca_register.h).
#include "forms/aca/aca_register.h"

#include "clients/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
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
constexpr RegColumn kControl{0, RegInches(0.9)};
constexpr RegColumn kSecond{RegInches(0.95), RegInches(0.85)};
constexpr RegColumn kName{RegInches(1.85), RegInches(2.1)};
constexpr RegColumn kSsn{RegInches(4.0), RegInches(0.95)};
constexpr RegColumn kAddress{RegInches(5.0), RegInches(2.5)};

std::string RegText(report::ReportContext& context, std::string_view column) {
    const platform::TField* field = report::CurrentField(context, column);
    return field != nullptr && !field->IsNull() ? platform::TrimStr(field->AsString()) : std::string();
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

std::string RegName(report::ReportContext& context) {
    return platform::TrimStr(datamodel::JoinWithBlanks(RegText(context, "FirstName"), RegText(context, "MiddleInitial"),
                                                       RegText(context, "LastName"), RegText(context, "Suffix")));
}

// The city line: a foreign address fitted with its country code after it,
// a domestic one with " DP: " and the delivery point (written also when
// the delivery point is empty).
std::string RegCityLine(report::ReportContext& context) {
    if (report::CurrentFlag(context, "Foreign")) {
        return platform::TrimStr(datamodel::FitCityStateZip40(RegText(context, "ForeignCity"),
                                                              RegText(context, "ForeignState"),
                                                              RegText(context, "ForeignPostalCode"),
                                                              RegText(context, "CountryCode"))) +
               " (" + RegText(context, "CountryCode") + ")";
    }
    return platform::TrimStr(datamodel::FormatCityStateZip40(RegText(context, "City"), RegText(context, "State"),
                                                             RegText(context, "Zip"), RegText(context, "ZipExt"))) +
           " DP: " + RegText(context, "DeliveryPoint");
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
        report::MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, kColumnHeaderHeight);
    columns.Elements.push_back(RegHeader("lbControl", "Control No", kControl));
    columns.Elements.push_back(RegHeader("lbSecond", responsible ? "Origin of Policy" : "Employee ID", kSecond));
    columns.Elements.push_back(RegHeader("lbName", responsible ? "Responsible Individual" : "Employee", kName));
    columns.Elements.push_back(RegHeader("lbTaxpayerID", responsible ? "SSN / DOB" : "   SSN   ", kSsn));
    columns.Elements.push_back(RegHeader("lbStreet", "Address", kAddress));
    definition_.Bands.push_back(std::move(columns));

    const datamodel::ProgramValues& program = sources.Program;
    report::ReportBand detail = report::MakeBand("DetailBand1", report::BandKind::Detail, kRow1Height);
    detail.BeforePrint = [this](report::ReportContext& context) {
        if (!report::CurrentFlag(context, "Void")) AddToHash(RegText(context, "TIN"));
        return true;
    };
    detail.Elements.push_back(RegField("Control", kControl, "Control"));
    detail.Elements.push_back(RegField("Second", kSecond, responsible ? "OriginOfPolicy" : "EmployeeId"));
    detail.Elements.push_back(RegLine("Name", kName, [](report::ReportContext& c) { return RegName(c); }));
    detail.Elements.push_back(RegLine("TaxpayerId", kSsn, [&program](report::ReportContext& c) {
        const std::string type = RegText(c, "TINType");
        return datamodel::FormatTIN(type.empty() ? "SSN" : type, RegText(c, "TIN"), program.PrefSuppressDashes);
    }));
    detail.Elements.push_back(RegField("Street", kAddress, "Street"));

    report::ReportBand second = report::MakeBand("ChildBand1", report::BandKind::Detail, kRow2Height);
    second.Elements.push_back(RegLine("lbVoid", kControl, [](report::ReportContext& c) {
        return report::CurrentFlag(c, "Void") ? std::string(kVoidText) : std::string();
    }));
    second.Elements.push_back(RegField("Street2", kName, "Street2"));
    if (responsible)
        second.Elements.push_back(RegLine("DOB", kSsn, [](report::ReportContext& c) { return report::CurrentDate(c, "BirthDate", "mm/dd/yyyy"); }));
    second.Elements.push_back(RegLine("CityStateZip", kAddress, [](report::ReportContext& c) { return RegCityLine(c); }));
    detail.Children.push_back(std::move(second));
    definition_.Bands.push_back(std::move(detail));

    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryHeight);
    AddCountAndHashLines(summary, {.totalCaption = responsible ? kTotalResponsible : kTotalEmployees,
                                   .hashCaption = kHashOfSsn,
                                   .captionLeft = kName.left,
                                   .captionWidth = RegInches(2.0),
                                   .valueLeft = kName.left + RegInches(2.05),
                                   .countWidth = RegInches(1.2),
                                   .hashWidth = RegInches(1.5),
                                   .textHeight = kTextHeight,
                                   .font = ClientReportFont(kLineFont)});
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
