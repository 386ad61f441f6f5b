// TXMLManifest: the manifest that goes with an AIR form-data file to the
// IRS AIR user-interface channel. It names the transmission (unique
// transmission ID, UTC time stamp), the transmitter and its contact, this
// program as the software vendor, the record counts and the form-data file
// itself (SHA-256 digest, size, upload name).
//
// The document is "p:ACAUIBusinessHeader" over the AIR namespace of the
// program's tax year; its two children, "acaBusHeader:ACABusinessHeader"
// and "ACATransmitterManifestReqDtl", are built by the Add operations in
// the order the elements stand in the file (WriteAirManifest makes every
// call in that order). Names, addresses and contacts are cleaned as
// addresses are; telephone numbers keep their digits. A required value
// that is missing shows "Required data not found: " with the element's
// name in the error box and ends with the silent abort: nothing is saved.
// One user-interface thread.
#pragma once

#include "efile/air_form_writer.h"
#include "platform/xml/xml_document.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace efile {

class TXMLManifest {
public:
    // The manifest `fileName` in `folder` (a separator is added when the
    // folder has none). `clientTaxYear` picks the names of the foreign
    // province and postal code elements.
    TXMLManifest(platform::ui::Dialogs& dialogs, std::string_view folder, std::string_view fileName,
                 std::string_view clientTaxYear);
    ~TXMLManifest();
    TXMLManifest(const TXMLManifest&) = delete;
    TXMLManifest& operator=(const TXMLManifest&) = delete;

    const std::string& FileName() const noexcept { return fileName_; }

    // The document with its root and namespace declarations.
    void BeginDocument();
    XmlElement Root() const;
    // "acaBusHeader:ACABusinessHeader" and "ACATransmitterManifestReqDtl"
    // appended under the root.
    XmlElement AddBusinessHeader();
    XmlElement AddManifestDetail();

    void AddUniqueTransmissionId(XmlElement node, std::string_view utid);
    void AddTimestamp(XmlElement node, std::string_view timeStamp);
    // "PaymentYr" and "PriorYearDataInd" ("1" unless `year` is the
    // program's tax year).
    void AddPaymentYear(XmlElement node, std::string_view year);
    // Its digits, zero-filled on the left to nine (the rightmost nine kept).
    void AddEIN(XmlElement node, std::string_view ein);
    // "OriginalReceiptId" only for type "R" with a non-blank receipt ID.
    void AddTransmissionType(XmlElement node, std::string_view typeCode, std::string_view testFileCode,
                             std::string_view originalReceiptId);
    // "1" when foreign; nothing otherwise.
    void AddForeignEntityInd(XmlElement node, bool foreign);
    void AddTransmitterName(XmlElement node, std::string_view name1, std::string_view name2);
    // The company group; its children come from the three calls below.
    XmlElement AddCompanyInformation(XmlElement node, std::string_view name1);
    void AddMailingAddress(XmlElement node, const TMailingAddressGrp& address);
    void AddContactName(XmlElement node, const AirPersonName& name);
    void AddContactPhone(XmlElement node, std::string_view phone);
    void AddPersonName(XmlElement node, const AirPersonName& name);
    // "V", the vendor's contact "EFILE" "DEPT" and its support telephone.
    void AddVendorInformation(XmlElement node);
    void AddPayeeCount(XmlElement node, long long count);
    void AddPayerCount(XmlElement node, long long count);
    // The software ID of the form letter (last character of `formType`) and
    // `taxYear`; an empty element when there is none.
    void AddSoftwareId(XmlElement node, std::string_view formType, std::string_view taxYear);
    // "1094/1095" + the form letter.
    void AddFormTypeCd(XmlElement node, std::string_view formType);
    void AddBinaryFormatCd(XmlElement node);
    void AddChecksum(XmlElement node, std::string_view digest);
    void AddAttachmentByteSize(XmlElement node, long long size);
    void AddDocumentFileName(XmlElement node, std::string_view fileName);

    // The document as it is saved: CR LF lines, no empty namespace
    // declaration.
    std::string DocumentText() const;
    // Writes FileName; a failed write raises platform::Exception.
    void SaveToFile();

private:
    XmlElement Text(XmlElement node, std::string_view name, std::string_view ansi);
    [[noreturn]] void RequiredDataNotFound(std::string_view element);

    platform::ui::Dialogs& dialogs_;
    std::string fileName_;
    std::string clientTaxYear_;
    std::unique_ptr<platform::xml::XmlDocument> document_;
};

// Everything a manifest holds, as the manifest options dialog gathers it.
struct AirManifestInput {
    std::string UniqueTransmissionId;
    std::string TimeStamp;
    std::string TaxYear;
    std::string EIN;
    std::string TransmissionType; // "O", "C", "R"
    std::string TestFileCode;     // "T", "P"
    std::string OriginalReceiptId;
    bool Foreign = false;
    std::string Name1;
    std::string Name2;
    TMailingAddressGrp Address;
    AirPersonName Contact;
    std::string Telephone;
    long long PayeeCount = 0;
    long long PayerCount = 0;
    std::string FormType; // "1094/1095B" or "1094/1095C"
    std::string Digest;
    long long FileSize = 0;
    std::string DocumentFileName;
};

// Builds the whole manifest in its element order and saves it as
// `fileName` in `folder`; answers the full path. A missing required value
// ends with the silent abort before anything is saved.
std::string WriteAirManifest(platform::ui::Dialogs& dialogs, std::string_view folder, std::string_view fileName,
                             std::string_view clientTaxYear, const AirManifestInput& input);

} // namespace efile
