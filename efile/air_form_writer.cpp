// TAirFormWriter: the AIR form-data document both ACA writers share, its
// element builders and the saving with its size limit.
#include "efile/air_form_writer.h"

#include "datamodel/message_routines.h"
#include "datamodel/reference_lists.h"
#include "datamodel/text_routines.h"
#include "efile/aca_diff.h"
#include "efile/air_element_names.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/clock/clock.h"
#include "platform/text/code_page.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace efile {
namespace {

using namespace air;

// The first `count` characters, trimmed.
std::string AirWriterCut(std::string_view text, int count) {
    return datamodel::TrimStr(datamodel::CopyLeft(text, count));
}

bool AirWriterIsUSState(std::string_view state) {
    if (state == "99") return false;
    return std::any_of(datamodel::BuiltInStates.begin(), datamodel::BuiltInStates.end(),
                       [state](const datamodel::BuiltInStateRow& row) { return row.Id == state; });
}

// Telephone numbers the schema takes: 10 to 30 digits.
constexpr std::size_t kAirPhoneMinDigits = 10;
constexpr std::size_t kAirPhoneMaxDigits = 30;
// The longest foreign province the schema takes.
constexpr int kAirProvinceLength = 17;
constexpr int kAirCityLength = 22;
constexpr int kAirAddressLineLength = 35;

} // namespace

using namespace air;

TAirFormWriter::TAirFormWriter(AirWriterServices services, std::string_view folder, std::string_view formCode,
                               const AirDocumentNames& names)
    : services_(services), taxYear_(services.Client.TaxYear()), names_(names) {
    std::string path = datamodel::ToForwardSlashes(folder);
    if (path.empty() || path.back() != '/') path += '/';
    const platform::SystemTime now = services_.Clock.LocalTime();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02u%02u%04u%02u%02u%02u", unsigned{now.Month}, unsigned{now.Day},
                  unsigned{now.Year}, unsigned{now.Hour}, unsigned{now.Minute}, unsigned{now.Second});
    fileName_ = path + services_.Client.ClientId() + "_" + std::string(formCode) + "_" + taxYear_ + "_" + stamp + ".xml";
}

XmlElement TAirFormWriter::Text(XmlElement node, std::string_view name, std::string_view ansi) {
    return node.AddTextChild(name, platform::AnsiToUtf8(ansi));
}

void TAirFormWriter::RequiredDataNotFound(std::string_view what) {
    datamodel::ErrorAbort(services_.Dialogs, std::string(kRequiredDataNotFound) + std::string(what));
}

void TAirFormWriter::InvalidData(std::string_view element, std::string_view value, XmlElement node) {
    datamodel::ErrorAbortFmt(services_.Dialogs, kInvalidData, std::string(element), std::string(value),
                             platform::Utf8ToAnsi(node.Name()));
}

void TAirFormWriter::BeginDocument() {
    const std::string defaultNamespace = AIRNamespaceForYear(taxYear_);
    const std::array<platform::xml::XmlNamespace, 4> namespaces{{
        {"", defaultNamespace},
        {"irs", kCommonNamespace},
        {"xsi", kSchemaInstanceNamespace},
        {"n1", names_.MessageNamespace},
    }};
    document_ = std::make_unique<platform::xml::XmlDocument>(names_.Root, namespaces);
    document_->Root().SetAttribute("xsi:schemaLocation", names_.SchemaLocation);
    submissionCounter_ = 0;
    recordCounter_ = 0;
    TransmittalNode = document_->Root().AddChild(names_.Transmittal);
    TransmittalNode.SetAttribute("recordType", "String");
    TransmittalNode.SetAttribute("lineNum", "0");
}

// Every element without prefix is made in the root's default namespace, so
// no element carries an empty namespace declaration of its own.
std::string TAirFormWriter::DocumentText() const { return document_->Text(); }

void TAirFormWriter::SaveDocument() {
    {
        // The text goes to the file as it is made, never held whole.
        std::ofstream out(fileName_, std::ios::binary | std::ios::trunc);
        if (out)
            document_->Write([&out](std::string_view piece) {
                if (out) out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            });
        out.close();
        if (!out) datamodel::ErrorAbort(services_.Dialogs, "Cannot write the file " + fileName_);
    }
    std::error_code error;
    const auto size = static_cast<long long>(std::filesystem::file_size(fileName_, error));
    if (error || size <= services_.MaxFileSize) return;
    const std::string message =
        platform::Format(kSizeExceeded, std::to_string(size), std::to_string(services_.MaxFileSize));
    datamodel::ShowMessageBox(services_.Dialogs, message, kSizeCaption, 1, 0, 3);
    std::filesystem::remove(fileName_, error);
    throw platform::EAbort();
}

void TAirFormWriter::AddPersonName(XmlElement node, const AirPersonName& name) {
    const std::string first = Cleaned(name.FirstName);
    const std::string middle = Cleaned(name.MiddleInitial);
    const std::string last = Cleaned(name.LastName);
    const std::string suffix = Cleaned(name.Suffix);
    if (first.empty()) RequiredDataNotFound(kPersonFirst);
    if (last.empty()) RequiredDataNotFound(kPersonLast);
    const std::pair<std::string_view, const std::string*> parts[] = {
        {kPersonFirst, &first}, {kPersonMiddle, &middle}, {kPersonLast, &last}, {kSuffix, &suffix}};
    for (const auto& [element, value] : parts)
        if (!IsValidPersonNameText(*value)) InvalidData(element, *value, node);
    for (const auto& [element, value] : parts)
        if (!value->empty()) Text(node, element, *value);
}

void TAirFormWriter::AddContactName(XmlElement node, const AirPersonName& name) {
    AddPersonName(node.AddChild(kContactName), name);
}

void TAirFormWriter::AddBusinessName(XmlElement node, std::string_view line1, std::string_view line2) {
    const std::string first = Cleaned(line1);
    const std::string second = Cleaned(line2);
    if (first.empty()) RequiredDataNotFound(kBusinessNameLine1);
    if (!IsValidBusinessNameText(first)) InvalidData(kBusinessNameLine1, first, node);
    if (!IsValidBusinessNameText(second)) InvalidData(kBusinessNameLine2, second, node);
    XmlElement name = node.AddChild(kBusinessName);
    Text(name, kBusinessNameLine1, first);
    if (!second.empty()) Text(name, kBusinessNameLine2, second);
}

void TAirFormWriter::AddBusinessNameControl(XmlElement node, std::string_view control) {
    if (control.empty()) return;
    if (!IsValidBusinessNameControl(control)) InvalidData(kBusinessNameControl, control, node);
    Text(node, kBusinessNameControl, Upper(datamodel::TrimStr(control)));
}

void TAirFormWriter::AddTINRequestType(XmlElement node, std::string_view tinType) {
    std::string code(tinType);
    if (tinType == "SSN")
        code = "INDIVIDUAL_TIN";
    else if (tinType == "EIN")
        code = "BUSINESS_TIN";
    else if (tinType == "N/A" || tinType.empty())
        code = "UNKNOWN";
    Text(node, kTINRequestType, code);
}

void TAirFormWriter::AddPhone(XmlElement node, std::string_view element, std::string_view phone) {
    const std::string digits = DigitsOf(phone);
    if (digits.empty()) return;
    if (digits.size() < kAirPhoneMinDigits || digits.size() > kAirPhoneMaxDigits) InvalidData(element, digits, node);
    Text(node, element, digits);
}

void TAirFormWriter::AddContactPhone(XmlElement node, std::string_view phone) { AddPhone(node, kContactPhone, phone); }

void TAirFormWriter::AddMailingAddress(XmlElement node, const TMailingAddressGrp& address) {
    if (datamodel::TrimStr(address.AddressLine1).empty()) RequiredDataNotFound(kAddressLine1);
    // The city is checked as it will be written: cleaned, cut and trimmed.
    const std::string city = AirWriterCut(Cleaned(address.City), kAirCityLength);
    if (!address.Foreign) {
        if (address.City.empty()) RequiredDataNotFound(kCity);
        if (address.State.empty()) RequiredDataNotFound(kUSState);
        if (address.ZIP.empty()) RequiredDataNotFound(kUSZIP);
        if (city.empty()) RequiredDataNotFound(kCity);
        if (!IsValidCityText(city)) InvalidData(kCity, city, node);
        if (!AirWriterIsUSState(address.State)) InvalidData(kUSState, address.State, node);
        if (!IsValidUSZIP(address.ZIP)) InvalidData(kUSZIP, address.ZIP, node);
        if (!IsValidUSZIPExtension(address.ZIPExtension)) InvalidData(kUSZIPExtension, address.ZIPExtension, node);
    } else if (address.CountryCode.empty()) {
        RequiredDataNotFound(kCountry);
    }
    const std::string foreignCity = AirWriterCut(Cleaned(address.ForeignCity), kAirCityLength);
    const std::string province = AirWriterCut(Cleaned(address.ForeignProvince), kAirProvinceLength);
    const std::string postalCode = Cleaned(address.ForeignPostalCode);
    std::string line1 = Cleaned(address.AddressLine1);
    std::string line2 = Cleaned(address.AddressLine2);
    if (line1.empty()) RequiredDataNotFound(kAddressLine1);
    if (!IsValidAddressLineText(line1)) InvalidData(kAddressLine1, line1, node);
    if (!IsValidAddressLineText(line2)) InvalidData(kAddressLine2, line2, node);
    line1 = AirWriterCut(line1, kAirAddressLineLength);
    line2 = AirWriterCut(line2, kAirAddressLineLength);

    XmlElement group = node.AddChild(kMailingAddress).AddChild(address.Foreign ? kForeignAddress : kUSAddress);
    Text(group, kAddressLine1, line1);
    if (!line2.empty()) Text(group, kAddressLine2, line2);
    if (!address.Foreign) {
        Text(group, kCity, city);
        Text(group, kUSState, address.State);
        Text(group, kUSZIP, address.ZIP);
        if (!address.ZIPExtension.empty()) Text(group, kUSZIPExtension, address.ZIPExtension);
        return;
    }
    if (!foreignCity.empty()) {
        if (!IsValidCityText(foreignCity)) InvalidData(kCity, foreignCity, group);
        Text(group, kCity, foreignCity);
    }
    Text(group, kCountry, address.CountryCode);
    if (!province.empty()) {
        if (!IsValidForeignProvinceText(province)) InvalidData(ForeignProvinceElement(taxYear_), province, group);
        Text(group, ForeignProvinceElement(taxYear_), province);
    }
    if (!postalCode.empty()) {
        if (!IsValidForeignPostalCodeText(postalCode))
            InvalidData(ForeignPostalCodeElement(taxYear_), postalCode, group);
        Text(group, ForeignPostalCodeElement(taxYear_), postalCode);
    }
}

void TAirFormWriter::AddSubmissionId(XmlElement node) {
    ++submissionCounter_;
    Text(node, kSubmissionId, std::to_string(submissionCounter_));
    recordCounter_ = 0;
}

void TAirFormWriter::AddOriginalSubmissionId(XmlElement node, std::string_view text) {
    if (!text.empty()) Text(node, kOriginalSubmissionId, text);
}

void TAirFormWriter::AddTestScenarioId(XmlElement node, std::string_view mode, std::string_view scenarioId) {
    if (mode != "T") return;
    if (datamodel::TrimStr(scenarioId).empty()) RequiredDataNotFound(kTestScenarioId);
    Text(node, kTestScenarioId, scenarioId);
}

void TAirFormWriter::AddTaxYear(XmlElement node, std::string_view taxYear) {
    Text(node, TaxYearElement(taxYear_), taxYear);
}

void TAirFormWriter::AddCorrectedInd(XmlElement node, bool corrected) {
    Text(node, kCorrectedInd, Flag(corrected));
}

void TAirFormWriter::AddAttachedCount(XmlElement node, int count) { Text(node, names_.AttachedCount, std::to_string(count)); }

void TAirFormWriter::AddJuratPIN(XmlElement node, std::string_view pin) {
    const std::string cleaned = Cleaned(pin);
    if (!cleaned.empty()) Text(node, kJuratPIN, cleaned);
}

void TAirFormWriter::AddSignerTitle(XmlElement node, std::string_view title) {
    const std::string cleaned = Cleaned(title);
    if (cleaned.empty()) return;
    if (!IsValidPersonTitleText(cleaned)) InvalidData(kPersonTitle, cleaned, node);
    Text(node, kPersonTitle, cleaned);
}

void TAirFormWriter::AddSignatureDate(XmlElement node, std::string_view date) {
    if (!date.empty()) Text(node, SignatureDateElement(taxYear_), date);
}

int TAirFormWriter::BeginRecord() {
    RecordNode = TransmittalNode.AddChild(names_.Record);
    RecordNode.SetAttribute("recordType", "String");
    RecordNode.SetAttribute("lineNum", "0");
    ++recordCounter_;
    Text(RecordNode, kRecordId, std::to_string(recordCounter_));
    return recordCounter_;
}

void TAirFormWriter::AddCorrectedRecordInfo(XmlElement node, const TCorrectedRecordInfoGrp& info) {
    if (!info.Corrected) return;
    const std::string id = datamodel::TrimStr(info.UniqueRecordId);
    // A corrected record without the id of the record it corrects cannot be
    // matched by the IRS.
    if (id.empty()) RequiredDataNotFound(kCorrectedUniqueRecordId);
    XmlElement group = node.AddChild(CorrectedRecordGroupElement(taxYear_));
    Text(group, kCorrectedUniqueRecordId, id);
    if (!datamodel::TrimStr(info.FirstName).empty() && !datamodel::TrimStr(info.LastName).empty())
        AddPersonName(group.AddChild(CorrectedRecordNameElement(taxYear_)),
                      {info.FirstName, info.MiddleInitial, info.LastName, info.Suffix});
    if (!info.TIN.empty()) Text(group, CorrectedRecordTINElement(taxYear_), info.TIN);
}

void TAirFormWriter::AddCoveredIndividual(XmlElement node, const TCoveredIndividual& individual) {
    XmlElement group = node.AddChild(kCoveredIndividual);
    AddPersonName(group.AddChild(kCoveredIndividualName),
                  {individual.FirstName, individual.MiddleInitial, individual.LastName, individual.Suffix});
    AddPersonNameControl(group, individual.NameControl);
    if (!individual.TIN.empty()) {
        AddTINRequestType(group, "SSN");
        Text(group, kSSN, datamodel::PadLeftZeros(9, individual.TIN));
    } else {
        // The IRS needs an SSN or, failing that, the date of birth.
        if (individual.BirthDate.empty()) RequiredDataNotFound(BirthDateElement(taxYear_));
        Text(group, BirthDateElement(taxYear_), individual.BirthDate);
    }
    if (individual.AllMonths == "1") {
        Text(group, kCoveredAnnualInd, "1");
        return;
    }
    XmlElement months = group.AddChild(kCoveredMonthlyGroup);
    for (std::size_t month = 0; month < 12; ++month) Text(months, kCoverageMonths[month], individual.Months[month]);
}

TAirFormWriter::~TAirFormWriter() = default;

std::string TAirFormWriter::Cleaned(std::string_view text) {
    std::string cleaned(text);
    datamodel::CleanAddressText(cleaned);
    return cleaned;
}

std::string TAirFormWriter::DigitsOf(std::string_view text) {
    std::string digits(text);
    datamodel::KeepDigits(digits);
    return datamodel::TrimStr(digits);
}

std::string TAirFormWriter::Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string TAirFormWriter::Flag(bool flag) { return flag ? "1" : "0"; }

void TAirFormWriter::AddPersonNameControl(XmlElement group, std::string_view control) {
    if (!IsValidPersonNameControl(control)) InvalidData(kPersonNameControl, control, group);
    if (!control.empty()) Text(group, kPersonNameControl, Upper(datamodel::TrimStr(control)));
}

void TAirFormWriter::RefuseTooManyCovered(std::string_view name, int count) {
    if (count <= kMaxCoveredIndividuals) return;
    Refuse("Too many Covered Individuals for " + std::string(name) + ": " + std::to_string(count) + "\r\n\r\nAt most " +
           std::to_string(kMaxCoveredIndividuals) + " are allowed on one return");
}

void TAirFormWriter::Refuse(std::string_view message) { datamodel::ErrorAbort(services_.Dialogs, std::string(message)); }

} // namespace efile
