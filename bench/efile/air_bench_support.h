// What the AIR form-data benchmarks share: the client the writers read, a
// street address per return, a 1094-C and its employees, the elements
// the writers' libxml2 streaming peers write (a name, a person, an
// address), and the texts the readers' benchmarks make their files of (a
// 1094-C form-data file's start and end, an acknowledgement's record
// errors). Benchmark threads only.
#pragma once

#include "efile/air_1095c_transmittal.h"
#include "efile/air_form_writer.h"

#include <libxml/xmlwriter.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qy_bench {

class AirBenchClient final : public efile::AirClient {
public:
    std::string ClientId() override { return "C001"; }
    std::string TaxYear() override { return "2024"; }
    efile::AirPersonName AcaContact() override { return {"Jane", "", "Smith", ""}; }
    efile::AirPersonName DesignatedContact() override { return {}; }
};

inline efile::TMailingAddressGrp AirBenchAddress(int i) {
    efile::TMailingAddressGrp address;
    address.AddressLine1 = std::to_string(100 + i % 900) + " Main St";
    address.City = "Springfield";
    address.State = "IL";
    address.ZIP = "62701";
    return address;
}

// The 1094-C of Acme Widgets for 2024.
inline efile::Air1094CInput AirBenchTransmittal() {
    efile::Air1094CInput input;
    input.TaxYear = "2024";
    input.Employer = {"Acme Widgets Inc", "", "ACME", "EIN", "123456789", "5551234567"};
    input.EmployerAddress = AirBenchAddress(0);
    input.TelephoneForQuestions = "5551234567";
    return input;
}

// `count` employees, each with an annual offer, self-insured, with
// `covered` individuals covered all year.
inline std::vector<efile::Air1095CEmployee> AirBenchEmployees(int count, int covered) {
    std::vector<efile::Air1095CEmployee> employees(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        efile::Air1095CEmployee& e = employees[static_cast<std::size_t>(i)];
        e.Employee = {"Employee", "", "Number", "", "NUMB", std::to_string(100000000 + i)};
        e.Address = AirBenchAddress(i);
        e.PlanStart = "1";
        e.Offers[0] = {"1E", "95.00", "2C", ""};
        e.SelfInsured = true;
        for (int c = 0; c < covered; ++c) {
            efile::TCoveredIndividual person;
            person.FirstName = "Covered";
            person.LastName = "Number";
            person.TIN = std::to_string(200000000 + i * covered + c);
            person.AllMonths = "1";
            e.Covered.push_back(person);
        }
    }
    return employees;
}

// A 1094-C form-data file up to its first 1095-C record, and after its
// last.
inline std::string AirBenchFormDataHead() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<n1:Form109495CTransmittalUpstream xmlns=\"urn:us:gov:treasury:irs:ext:aca:air:ty24\" "
           "xmlns:irs=\"urn:us:gov:treasury:irs:common\" "
           "xmlns:n1=\"urn:us:gov:treasury:irs:msg:form1094-1095Ctransmitterupstreammessage\">\r\n"
           "  <Form1094CUpstreamDetail>\r\n    <SubmissionId>1</SubmissionId>\r\n    <TaxYr>2024</TaxYr>\r\n";
}
inline constexpr std::string_view kAirBenchFormDataTail =
    "  </Form1094CUpstreamDetail>\r\n</n1:Form109495CTransmittalUpstream>\r\n";

// An acknowledgement up to its first record error, and after its last.
inline std::string AirBenchAcknowledgementHead() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<n1:FormBCTransmitterSubmissionDtl xmlns=\"urn:us:gov:treasury:irs:ext:aca:air:ty24\" "
           "xmlns:irs=\"urn:us:gov:treasury:irs:common\" "
           "xmlns:n1=\"urn:us:gov:treasury:irs:msg:form1094-1095BCtransmittermessage\">\r\n"
           "  <ACATransmitterSubmissionDetail>\r\n";
}
inline constexpr std::string_view kAirBenchAcknowledgementTail =
    "  </ACATransmitterSubmissionDetail>\r\n</n1:FormBCTransmitterSubmissionDtl>\r\n";

// Two errors (AIRSH100, AIRMF3020) of the record `record` of the
// submission `receipt`, with the error text `text` when it is not empty.
inline std::string AirBenchRecordErrors(std::string_view receipt, int record, std::string_view text = {}) {
    const std::string number = std::to_string(record);
    std::string errors;
    for (const char* code : {"AIRSH100", "AIRMF3020"}) {
        errors += "    <TransmitterErrorDetailGrp>\r\n      <UniqueRecordId>" + std::string(receipt) + "|1|" + number +
                  "</UniqueRecordId>\r\n      <irs:ErrorMessageDetail>\r\n        <irs:ErrorMessageCd>" + code +
                  "</irs:ErrorMessageCd>\r\n";
        if (!text.empty()) errors += "        <irs:ErrorMessageTxt>" + std::string(text) + "</irs:ErrorMessageTxt>\r\n";
        errors += "        <irs:XpathContent>Form1095CUpstreamDetail[" + number +
                  "]/EmployeeInfoGrp</irs:XpathContent>\r\n      </irs:ErrorMessageDetail>\r\n"
                  "    </TransmitterErrorDetailGrp>\r\n";
    }
    return errors;
}

// The peers' element writers.
struct AirBenchXml {
    static void Attribute(xmlTextWriterPtr w, const char* name, const std::string& value) {
        xmlTextWriterWriteAttribute(w, BAD_CAST name, BAD_CAST value.c_str());
    }
    static void Element(xmlTextWriterPtr w, const char* name, const std::string& value) {
        xmlTextWriterWriteElement(w, BAD_CAST name, BAD_CAST value.c_str());
    }
    static void Name(xmlTextWriterPtr w, const std::string& line1) {
        xmlTextWriterStartElement(w, BAD_CAST "BusinessName");
        Element(w, "BusinessNameLine1Txt", line1);
        xmlTextWriterEndElement(w);
    }
    static void Person(xmlTextWriterPtr w, const char* group, const std::string& first, const std::string& last) {
        xmlTextWriterStartElement(w, BAD_CAST group);
        Element(w, "PersonFirstNm", first);
        Element(w, "PersonLastNm", last);
        xmlTextWriterEndElement(w);
    }
    static void Address(xmlTextWriterPtr w, const efile::TMailingAddressGrp& a) {
        xmlTextWriterStartElement(w, BAD_CAST "MailingAddressGrp");
        xmlTextWriterStartElement(w, BAD_CAST "USAddressGrp");
        Element(w, "AddressLine1Txt", a.AddressLine1);
        Element(w, "irs:CityNm", a.City);
        Element(w, "USStateCd", a.State);
        Element(w, "irs:USZIPCd", a.ZIP);
        xmlTextWriterEndElement(w);
        xmlTextWriterEndElement(w);
    }
    // The covered individual by SSN, covered all year.
    static void Covered(xmlTextWriterPtr w, const efile::TCoveredIndividual& c) {
        xmlTextWriterStartElement(w, BAD_CAST "CoveredIndividualGrp");
        Person(w, "CoveredIndividualName", c.FirstName, c.LastName);
        Element(w, "irs:TINRequestTypeCd", "INDIVIDUAL_TIN");
        Element(w, "irs:SSN", c.TIN);
        Element(w, "CoveredIndividualAnnualInd", "1");
        xmlTextWriterEndElement(w);
    }
};

} // namespace qy_bench
