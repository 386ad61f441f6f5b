// TXMLManifest: the AIR manifest document, its element builders and the
// whole manifest written in its element order.
#include "efile/air_manifest_writer.h"

#include "datamodel/message_routines.h"
#include "datamodel/text_routines.h"
#include "efile/aca_diff.h"
#include "efile/air_element_names.h"
#include "efile/fire_vendor.h"
#include "platform/base/exception.h"
#include "platform/text/code_page.h"
#include "quillory/tax_year.h"

#include <array>
#include <fstream>
#include <string>
#include <utility>

namespace efile {
namespace {

using namespace air;

constexpr std::string_view kMfRoot = "p:ACAUIBusinessHeader";
constexpr std::string_view kMfUINamespace = "urn:us:gov:treasury:irs:msg:acauibusinessheader";
constexpr std::string_view kMfBusinessHeaderNamespace = "urn:us:gov:treasury:irs:msg:acabusinessheader";
constexpr std::string_view kMfSecurityUtilityNamespace =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
constexpr std::string_view kMfManifestSchemaLocation =
    "urn:us:gov:treasury:irs:msg:acauibusinessheader IRS-ACAUserInterfaceHeaderMessage.xsd";

constexpr std::string_view kMfBusinessHeader = "acaBusHeader:ACABusinessHeader";
constexpr std::string_view kMfUniqueTransmissionId = "UniqueTransmissionId";
constexpr std::string_view kMfTimestamp = "irs:Timestamp";
constexpr std::string_view kMfManifestDetail = "ACATransmitterManifestReqDtl";
constexpr std::string_view kMfPaymentYear = "PaymentYr";
constexpr std::string_view kMfPriorYearDataInd = "PriorYearDataInd";
constexpr std::string_view kMfTransmissionType = "TransmissionTypeCd";
constexpr std::string_view kMfTestFile = "TestFileCd";
constexpr std::string_view kMfOriginalReceiptId = "OriginalReceiptId";
constexpr std::string_view kMfForeignEntityInd = "TransmitterForeignEntityInd";
constexpr std::string_view kMfTransmitterName = "TransmitterNameGrp";
constexpr std::string_view kMfCompanyInformation = "CompanyInformationGrp";
constexpr std::string_view kMfCompanyName = "CompanyNm";
constexpr std::string_view kMfVendorInformation = "VendorInformationGrp";
constexpr std::string_view kMfVendorCode = "VendorCd";
constexpr std::string_view kMfPayeeCount = "TotalPayeeRecordCnt";
constexpr std::string_view kMfPayerCount = "TotalPayerRecordCnt";
constexpr std::string_view kMfSoftwareId = "SoftwareId";
constexpr std::string_view kMfFormTypeCode = "FormTypeCd";
constexpr std::string_view kMfBinaryFormat = "irs:BinaryFormatCd";
constexpr std::string_view kMfChecksum = "irs:ChecksumAugmentationNum";
constexpr std::string_view kMfByteSize = "AttachmentByteSizeNum";
constexpr std::string_view kMfDocumentFileName = "DocumentSystemFileNm";

// The vendor's contact as the IRS asks software vendors to name it.
constexpr std::string_view kMfVendorFirstName = "EFILE";
constexpr std::string_view kMfVendorLastName = "DEPT";

constexpr int kMfManifestAddressLineLength = 35;
constexpr int kMfManifestCityLength = 22;

std::string ManifestCleaned(std::string_view text) {
    std::string cleaned(text);
    datamodel::CleanAddressText(cleaned);
    return cleaned;
}

std::string ManifestCut(std::string_view text, int count) { return datamodel::CopyLeft(text, count); }

std::string ManifestTrimmed(std::string_view text) { return datamodel::TrimStr(text); }

} // namespace

TXMLManifest::TXMLManifest(platform::ui::Dialogs& dialogs, std::string_view folder, std::string_view fileName,
                           std::string_view clientTaxYear)
    : dialogs_(dialogs), clientTaxYear_(clientTaxYear) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    fileName_ = path + std::string(fileName);
}

TXMLManifest::~TXMLManifest() = default;

void TXMLManifest::BeginDocument() {
    const std::string defaultNamespace = AIRNamespaceForYear(quillory::kTaxYear);
    const std::array<platform::xml::XmlNamespace, 6> namespaces{{
        {"p", kMfUINamespace},
        {"acaBusHeader", kMfBusinessHeaderNamespace},
        {"", defaultNamespace},
        {"irs", kCommonNamespace},
        {"wsu", kMfSecurityUtilityNamespace},
        {"xsi", kSchemaInstanceNamespace},
    }};
    document_ = std::make_unique<platform::xml::XmlDocument>(kMfRoot, namespaces);
    document_->Root().SetAttribute("xsi:schemaLocation", kMfManifestSchemaLocation);
}

XmlElement TXMLManifest::Root() const { return document_->Root(); }

XmlElement TXMLManifest::AddBusinessHeader() { return Root().AddChild(kMfBusinessHeader); }

// Unprefixed names fall in the root's default namespace, so neither this
// element nor the transmission ID carries a namespace declaration.
XmlElement TXMLManifest::AddManifestDetail() { return Root().AddChild(kMfManifestDetail); }

XmlElement TXMLManifest::Text(XmlElement node, std::string_view name, std::string_view ansi) {
    return node.AddTextChild(name, platform::AnsiToUtf8(ansi));
}

void TXMLManifest::RequiredDataNotFound(std::string_view element) {
    datamodel::ErrorAbort(dialogs_, std::string(kRequiredDataNotFound) + std::string(element));
}

void TXMLManifest::AddUniqueTransmissionId(XmlElement node, std::string_view utid) {
    Text(node, kMfUniqueTransmissionId, utid);
}

void TXMLManifest::AddTimestamp(XmlElement node, std::string_view timeStamp) { Text(node, kMfTimestamp, timeStamp); }

void TXMLManifest::AddPaymentYear(XmlElement node, std::string_view year) {
    Text(node, kMfPaymentYear, year);
    Text(node, kMfPriorYearDataInd, year == quillory::kTaxYear ? "0" : "1");
}

void TXMLManifest::AddEIN(XmlElement node, std::string_view ein) {
    // Only the digits count: a typed hyphen must not push a digit out.
    std::string digits(ein);
    datamodel::KeepDigits(digits);
    Text(node, kEIN, datamodel::PadLeftZeros(9, digits));
}

void TXMLManifest::AddTransmissionType(XmlElement node, std::string_view typeCode, std::string_view testFileCode,
                                       std::string_view originalReceiptId) {
    Text(node, kMfTransmissionType, typeCode);
    Text(node, kMfTestFile, testFileCode);
    const std::string original = ManifestTrimmed(originalReceiptId);
    if (typeCode == "R" && !original.empty()) Text(node, kMfOriginalReceiptId, original);
}

void TXMLManifest::AddForeignEntityInd(XmlElement node, bool foreign) {
    if (foreign) Text(node, kMfForeignEntityInd, "1");
}

void TXMLManifest::AddTransmitterName(XmlElement node, std::string_view name1, std::string_view name2) {
    const std::string first = ManifestCleaned(name1);
    const std::string second = ManifestCleaned(name2);
    if (first.empty()) RequiredDataNotFound(kBusinessNameLine1);
    XmlElement group = node.AddChild(kMfTransmitterName);
    Text(group, kBusinessNameLine1, first);
    if (!second.empty()) Text(group, kBusinessNameLine2, second);
}

XmlElement TXMLManifest::AddCompanyInformation(XmlElement node, std::string_view name1) {
    XmlElement group = node.AddChild(kMfCompanyInformation);
    Text(group, kMfCompanyName, ManifestCleaned(name1));
    return group;
}

void TXMLManifest::AddMailingAddress(XmlElement node, const TMailingAddressGrp& given) {
    TMailingAddressGrp address = given;
    for (std::string* part : {&address.AddressLine1, &address.AddressLine2, &address.City, &address.State,
                              &address.ZIP, &address.ZIPExtension, &address.ForeignCity, &address.ForeignProvince,
                              &address.ForeignPostalCode, &address.CountryCode})
        *part = ManifestTrimmed(*part);
    if (address.AddressLine1.empty()) RequiredDataNotFound(kAddressLine1);
    if (!address.Foreign) {
        if (address.City.empty()) RequiredDataNotFound(kCity);
        if (address.State.empty()) RequiredDataNotFound(kUSState);
        if (address.ZIP.empty()) RequiredDataNotFound(kUSZIP);
    } else if (address.CountryCode.empty()) {
        RequiredDataNotFound(kCountry);
    }
    const std::string line1 = ManifestCut(ManifestCleaned(address.AddressLine1), kMfManifestAddressLineLength);
    const std::string line2 = ManifestCut(ManifestCleaned(address.AddressLine2), kMfManifestAddressLineLength);

    XmlElement group = node.AddChild(kMailingAddress).AddChild(address.Foreign ? kForeignAddress : kUSAddress);
    Text(group, kAddressLine1, line1);
    if (!line2.empty()) Text(group, kAddressLine2, line2);
    if (!address.Foreign) {
        Text(group, kCity, ManifestCut(ManifestCleaned(address.City), kMfManifestCityLength));
        Text(group, kUSState, address.State);
        Text(group, kUSZIP, address.ZIP);
        if (!address.ZIPExtension.empty()) Text(group, kUSZIPExtension, address.ZIPExtension);
        return;
    }
    const std::string city = ManifestCut(ManifestCleaned(address.ForeignCity), kMfManifestCityLength);
    const std::string province = ManifestCleaned(address.ForeignProvince);
    const std::string postalCode = ManifestCleaned(address.ForeignPostalCode);
    if (!city.empty()) Text(group, kCity, city);
    Text(group, kCountry, address.CountryCode);
    if (!province.empty()) Text(group, ForeignProvinceElement(clientTaxYear_), province);
    if (!postalCode.empty()) Text(group, ForeignPostalCodeElement(clientTaxYear_), postalCode);
}

void TXMLManifest::AddPersonName(XmlElement node, const AirPersonName& name) {
    const std::string first = ManifestCleaned(name.FirstName);
    const std::string middle = ManifestCleaned(name.MiddleInitial);
    const std::string last = ManifestCleaned(name.LastName);
    const std::string suffix = ManifestCleaned(name.Suffix);
    if (first.empty()) RequiredDataNotFound(kPersonFirst);
    if (last.empty()) RequiredDataNotFound(kPersonLast);
    Text(node, kPersonFirst, first);
    if (!middle.empty()) Text(node, kPersonMiddle, middle);
    Text(node, kPersonLast, last);
    if (!suffix.empty()) Text(node, kSuffix, suffix);
}

void TXMLManifest::AddContactName(XmlElement node, const AirPersonName& name) {
    AddPersonName(node.AddChild(kContactName), name);
}

void TXMLManifest::AddContactPhone(XmlElement node, std::string_view phone) {
    std::string digits(phone);
    datamodel::KeepDigits(digits);
    if (!digits.empty()) Text(node, kContactPhone, digits);
}

void TXMLManifest::AddVendorInformation(XmlElement node) {
    XmlElement group = node.AddChild(kMfVendorInformation);
    Text(group, kMfVendorCode, "V");
    AddContactName(group, {std::string(kMfVendorFirstName), "", std::string(kMfVendorLastName), ""});
    AddContactPhone(group, kFireVendor.ContactPhone);
}

void TXMLManifest::AddPayeeCount(XmlElement node, long long count) { Text(node, kMfPayeeCount, std::to_string(count)); }

void TXMLManifest::AddPayerCount(XmlElement node, long long count) { Text(node, kMfPayerCount, std::to_string(count)); }

void TXMLManifest::AddSoftwareId(XmlElement node, std::string_view formType, std::string_view taxYear) {
    const std::string_view letter = formType.empty() ? std::string_view() : formType.substr(formType.size() - 1);
    Text(node, kMfSoftwareId, AIRSoftwareId(letter, taxYear));
}

void TXMLManifest::AddFormTypeCd(XmlElement node, std::string_view formType) {
    const std::string_view letter = formType.empty() ? std::string_view() : formType.substr(formType.size() - 1);
    Text(node, kMfFormTypeCode, "1094/1095" + std::string(letter));
}

void TXMLManifest::AddBinaryFormatCd(XmlElement node) { Text(node, kMfBinaryFormat, "application/xml"); }

void TXMLManifest::AddChecksum(XmlElement node, std::string_view digest) { Text(node, kMfChecksum, digest); }

void TXMLManifest::AddAttachmentByteSize(XmlElement node, long long size) {
    Text(node, kMfByteSize, std::to_string(size));
}

void TXMLManifest::AddDocumentFileName(XmlElement node, std::string_view fileName) {
    Text(node, kMfDocumentFileName, fileName);
}

std::string TXMLManifest::DocumentText() const {
    // The XML library writes no empty default-namespace declaration, but
    // the saved text must hold none whatever the library does.
    std::string text = document_->Text();
    constexpr std::string_view kEmptyDefault = " xmlns=\"\"";
    for (std::size_t at = text.find(kEmptyDefault); at != std::string::npos; at = text.find(kEmptyDefault, at))
        text.erase(at, kEmptyDefault.size());
    return text;
}

void TXMLManifest::SaveToFile() {
    const std::string text = DocumentText();
    std::ofstream out(fileName_, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw platform::Exception("Cannot write the file " + fileName_);
}

std::string WriteAirManifest(platform::ui::Dialogs& dialogs, std::string_view folder, std::string_view fileName,
                             std::string_view clientTaxYear, const AirManifestInput& input) {
    TXMLManifest manifest(dialogs, folder, fileName, clientTaxYear);
    manifest.BeginDocument();
    XmlElement header = manifest.AddBusinessHeader();
    manifest.AddUniqueTransmissionId(header, input.UniqueTransmissionId);
    manifest.AddTimestamp(header, input.TimeStamp);
    XmlElement detail = manifest.AddManifestDetail();
    manifest.AddPaymentYear(detail, input.TaxYear);
    manifest.AddEIN(detail, input.EIN);
    manifest.AddTransmissionType(detail, input.TransmissionType, input.TestFileCode, input.OriginalReceiptId);
    manifest.AddForeignEntityInd(detail, input.Foreign);
    manifest.AddTransmitterName(detail, input.Name1, input.Name2);
    XmlElement company = manifest.AddCompanyInformation(detail, input.Name1);
    manifest.AddMailingAddress(company, input.Address);
    manifest.AddContactName(company, input.Contact);
    manifest.AddContactPhone(company, input.Telephone);
    manifest.AddVendorInformation(detail);
    manifest.AddPayeeCount(detail, input.PayeeCount);
    manifest.AddPayerCount(detail, input.PayerCount);
    manifest.AddSoftwareId(detail, input.FormType, input.TaxYear);
    manifest.AddFormTypeCd(detail, input.FormType);
    manifest.AddBinaryFormatCd(detail);
    manifest.AddChecksum(detail, input.Digest);
    manifest.AddAttachmentByteSize(detail, input.FileSize);
    manifest.AddDocumentFileName(detail, input.DocumentFileName);
    manifest.SaveToFile();
    return manifest.FileName();
}

} // namespace efile
