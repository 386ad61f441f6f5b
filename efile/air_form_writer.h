// TAirFormWriter: what the IRS AIR form-data writers of the 1094-B/1095-B
// and 1094-C/1095-C share: the file name "<client>_<form>_<year>_
// <mmddyyyyhhmmss>.xml", the document with its namespaces and transmittal
// element, the submission, test scenario, tax year, corrected, record,
// covered-individual and jurat elements, the element builders with the
// checks the TY2024 schema imposes on names, name controls, titles,
// telephone numbers and addresses, and the saving with its size limit.
// Each form's writer names its root, message namespace, transmittal and
// record elements and adds its own groups.
//
// Texts come in as Windows-1252 and are written as UTF-8. Nothing is
// written before SaveDocument. A failed check shows "Required data not
// found: " or "Invalid Data:" (naming element, value and node) in the error
// box and ends the run with the silent abort (datamodel::ErrorAbort). A
// saved file larger than the IRS limit is deleted after the size message.
// One user-interface thread.
#pragma once

#include "platform/xml/xml_document.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Clock;
} // namespace platform
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace efile {

using platform::xml::XmlElement;

// A person's name as the client row holds it.
struct AirPersonName {
    std::string FirstName;
    std::string MiddleInitial;
    std::string LastName;
    std::string Suffix;
};

// What the writer reads of the active client.
class AirClient {
public:
    virtual ~AirClient() = default;
    virtual std::string ClientId() = 0;
    virtual std::string TaxYear() = 0;
    // ACAFirstName .. ACASuffix / DFirstName .. DSuffix.
    virtual AirPersonName AcaContact() = 0;
    virtual AirPersonName DesignatedContact() = 0;
};

struct AirWriterServices {
    platform::ui::Dialogs& Dialogs;
    AirClient& Client;
    platform::Clock& Clock;
    // The largest file kept, in bytes (the IRS limit; tests lower it).
    long long MaxFileSize = 104857600;
};

struct TMailingAddressGrp {
    std::string AddressLine1;
    std::string AddressLine2;
    std::string City;
    std::string State;
    std::string ZIP;
    std::string ZIPExtension;
    bool Foreign = false;
    std::string ForeignCity;
    std::string ForeignProvince;
    std::string ForeignPostalCode;
    std::string CountryCode;
};

struct TCorrectedRecordInfoGrp {
    bool Corrected = false;
    std::string UniqueRecordId;
    std::string FirstName;
    std::string MiddleInitial;
    std::string LastName;
    std::string Suffix;
    std::string TIN;
};

struct TCoveredIndividual {
    std::string NameLine1;
    std::string NameLine2;
    std::string FirstName;
    std::string MiddleInitial;
    std::string LastName;
    std::string Suffix;
    std::string NameControl;
    std::string TIN;
    // "YYYY-MM-DD" or empty.
    std::string BirthDate;
    // "1" when covered all year; else the twelve month flags count.
    std::string AllMonths;
    std::array<std::string, 12> Months;
};

// The names that tell one form's document from the other's.
struct AirDocumentNames {
    std::string_view Root;
    std::string_view MessageNamespace;
    std::string_view SchemaLocation;
    std::string_view Transmittal;
    std::string_view Record;
    std::string_view AttachedCount;
};

class TAirFormWriter {
public:
    virtual ~TAirFormWriter();
    TAirFormWriter(const TAirFormWriter&) = delete;
    TAirFormWriter& operator=(const TAirFormWriter&) = delete;

    const std::string& FileName() const noexcept { return fileName_; }
    // The active client's ACA contact.
    AirPersonName AcaContact() { return services_.Client.AcaContact(); }

    XmlElement TransmittalNode;
    XmlElement RecordNode;

    void BeginDocument();

    // The transmittal.
    void AddSubmissionId(XmlElement node);
    void AddOriginalSubmissionId(XmlElement node, std::string_view text);
    void AddTestScenarioId(XmlElement node, std::string_view mode, std::string_view scenarioId);
    void AddTaxYear(XmlElement node, std::string_view taxYear);
    void AddCorrectedInd(XmlElement node, bool corrected);
    void AddAttachedCount(XmlElement node, int count);
    void AddJuratPIN(XmlElement node, std::string_view pin);
    void AddSignerTitle(XmlElement node, std::string_view title);
    // "YYYY-MM-DD"; nothing when empty.
    void AddSignatureDate(XmlElement node, std::string_view date);

    // One return.
    int BeginRecord();
    void AddCorrectedRecordInfo(XmlElement node, const TCorrectedRecordInfoGrp& info);
    void AddCoveredIndividual(XmlElement node, const TCoveredIndividual& individual);

    // Element builders.
    void AddBusinessName(XmlElement node, std::string_view line1, std::string_view line2);
    void AddBusinessNameControl(XmlElement node, std::string_view control);
    void AddTINRequestType(XmlElement node, std::string_view tinType);
    void AddPersonName(XmlElement node, const AirPersonName& name);
    void AddContactName(XmlElement node, const AirPersonName& name);
    void AddContactPhone(XmlElement node, std::string_view phone);
    void AddMailingAddress(XmlElement node, const TMailingAddressGrp& address);

    // The document as it will be saved (CR LF lines).
    std::string DocumentText() const;
    // Writes FileName; a file above MaxFileSize is deleted after the size
    // message and the run ends with the silent abort.
    void SaveDocument();

protected:
    // Fixes FileName in `folder` from the client id, `formCode`, the tax
    // year and the clock's local time.
    TAirFormWriter(AirWriterServices services, std::string_view folder, std::string_view formCode,
                   const AirDocumentNames& names);

    XmlElement Text(XmlElement node, std::string_view name, std::string_view ansi);
    [[noreturn]] void RequiredDataNotFound(std::string_view what);
    [[noreturn]] void InvalidData(std::string_view element, std::string_view value, XmlElement node);
    void AddPhone(XmlElement node, std::string_view element, std::string_view phone);
    // "PersonNameControlTxt" in upper case when not empty, after its check.
    void AddPersonNameControl(XmlElement group, std::string_view control);
    // Refuses more covered individuals on one return than the schema takes,
    // naming the return's person and the count.
    void RefuseTooManyCovered(std::string_view name, int count);
    // Ends the run with `message` in the error box.
    [[noreturn]] void Refuse(std::string_view message);

    // The text cleaned as addresses are, its digits, in upper case, "1"/"0".
    static std::string Cleaned(std::string_view text);
    static std::string DigitsOf(std::string_view text);
    static std::string Upper(std::string_view text);
    static std::string Flag(bool flag);

    AirWriterServices services_;
    std::string taxYear_;

private:
    AirDocumentNames names_;
    std::string fileName_;
    std::unique_ptr<platform::xml::XmlDocument> document_;
    int submissionCounter_ = 0;
    int recordCounter_ = 0;
};

} // namespace efile
