// The 1094-B/1095-B form-data file: one transmittal byte for byte against
// a document worked out by hand from the TY2024 schema; a matrix of
// returns (origins with and without a sponsor, a responsible individual
// not covered, covered individuals by SSN and by birth date, foreign
// addresses, corrected records, signed or not, the test system) each
// validated against the schema; the elements each tax year writes; and
// the refusals, each leaving no file.
#include "efile/air_1095b_transmittal.h"
#include "efile/air_1095b_writer.h"
#include "tests/efile/air_writer_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace efile::air_testing {
namespace {

// Lines end in CR LF in the file; written here with LF.
constexpr const char* kGoldenB = R"(<?xml version="1.0" encoding="UTF-8"?>
<n1:Form109495BTransmittalUpstream xmlns="urn:us:gov:treasury:irs:ext:aca:air:ty24" xmlns:irs="urn:us:gov:treasury:irs:common" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:n1="urn:us:gov:treasury:irs:msg:form1094-1095Btransmitterupstreammessage" xsi:schemaLocation="urn:us:gov:treasury:irs:msg:form1094-1095Btransmitterupstreammessage IRS-Form1094-1095BTransmitterUpstreamMessage.xsd">
  <Form1094BUpstreamDetail recordType="String" lineNum="0">
    <SubmissionId>1</SubmissionId>
    <TaxYr>2024</TaxYr>
    <BusinessName>
      <BusinessNameLine1Txt>Roe Family Health Plan</BusinessNameLine1Txt>
    </BusinessName>
    <BusinessNameControlTxt>ROEF</BusinessNameControlTxt>
    <irs:TINRequestTypeCd>BUSINESS_TIN</irs:TINRequestTypeCd>
    <irs:EmployerEIN>271234567</irs:EmployerEIN>
    <ContactNameGrp>
      <PersonFirstNm>J</PersonFirstNm>
      <PersonLastNm>Smith</PersonLastNm>
    </ContactNameGrp>
    <ContactPhoneNum>5552223333</ContactPhoneNum>
    <MailingAddressGrp>
      <USAddressGrp>
        <AddressLine1Txt>1 Plaza Dr</AddressLine1Txt>
        <irs:CityNm>Austin</irs:CityNm>
        <USStateCd>TX</USStateCd>
        <irs:USZIPCd>78701</irs:USZIPCd>
      </USAddressGrp>
    </MailingAddressGrp>
    <Form1095BAttachedCnt>1</Form1095BAttachedCnt>
    <Form1095BUpstreamDetail recordType="String" lineNum="0">
      <RecordId>1</RecordId>
      <CorrectedInd>0</CorrectedInd>
      <TaxYr>2024</TaxYr>
      <ResponsibleIndividualGrp>
        <ResponsibleIndividualName>
          <PersonFirstNm>Mary</PersonFirstNm>
          <PersonLastNm>Roe</PersonLastNm>
        </ResponsibleIndividualName>
        <PersonNameControlTxt>ROE</PersonNameControlTxt>
        <irs:TINRequestTypeCd>INDIVIDUAL_TIN</irs:TINRequestTypeCd>
        <BirthDt>1980-02-03</BirthDt>
        <MailingAddressGrp>
          <USAddressGrp>
            <AddressLine1Txt>22 Pine Rd</AddressLine1Txt>
            <irs:CityNm>Dallas</irs:CityNm>
            <USStateCd>TX</USStateCd>
            <irs:USZIPCd>75201</irs:USZIPCd>
          </USAddressGrp>
        </MailingAddressGrp>
        <HealthCoverageOriginCd>A</HealthCoverageOriginCd>
      </ResponsibleIndividualGrp>
      <SponsoringEmployerInfoGrp>
        <BusinessName>
          <BusinessNameLine1Txt>Acme Widgets Inc</BusinessNameLine1Txt>
        </BusinessName>
        <BusinessNameControlTxt>ACME</BusinessNameControlTxt>
        <irs:EIN>012345678</irs:EIN>
        <irs:TINRequestTypeCd>BUSINESS_TIN</irs:TINRequestTypeCd>
        <MailingAddressGrp>
          <USAddressGrp>
            <AddressLine1Txt>100 Main St</AddressLine1Txt>
            <irs:CityNm>Springfield</irs:CityNm>
            <USStateCd>IL</USStateCd>
            <irs:USZIPCd>62701</irs:USZIPCd>
          </USAddressGrp>
        </MailingAddressGrp>
      </SponsoringEmployerInfoGrp>
      <IssuerInfoGrp>
        <BusinessName>
          <BusinessNameLine1Txt>Good Health Insurance Co</BusinessNameLine1Txt>
        </BusinessName>
        <BusinessNameControlTxt>GOOD</BusinessNameControlTxt>
        <irs:TINRequestTypeCd>BUSINESS_TIN</irs:TINRequestTypeCd>
        <irs:EIN>311234567</irs:EIN>
        <ContactPhoneNum>8005550100</ContactPhoneNum>
        <MailingAddressGrp>
          <USAddressGrp>
            <AddressLine1Txt>9 Insurer Way</AddressLine1Txt>
            <irs:CityNm>Hartford</irs:CityNm>
            <USStateCd>CT</USStateCd>
            <irs:USZIPCd>06103</irs:USZIPCd>
          </USAddressGrp>
        </MailingAddressGrp>
      </IssuerInfoGrp>
      <CoveredIndividualGrp>
        <CoveredIndividualName>
          <PersonFirstNm>Mary</PersonFirstNm>
          <PersonLastNm>Roe</PersonLastNm>
        </CoveredIndividualName>
        <PersonNameControlTxt>ROE</PersonNameControlTxt>
        <BirthDt>1980-02-03</BirthDt>
        <CoveredIndividualAnnualInd>1</CoveredIndividualAnnualInd>
      </CoveredIndividualGrp>
      <CoveredIndividualGrp>
        <CoveredIndividualName>
          <PersonFirstNm>Tom</PersonFirstNm>
          <PersonLastNm>Roe</PersonLastNm>
        </CoveredIndividualName>
        <irs:TINRequestTypeCd>INDIVIDUAL_TIN</irs:TINRequestTypeCd>
        <irs:SSN>512345678</irs:SSN>
        <CoveredIndividualAnnualInd>1</CoveredIndividualAnnualInd>
      </CoveredIndividualGrp>
      <CoveredIndividualGrp>
        <CoveredIndividualName>
          <PersonFirstNm>Anna</PersonFirstNm>
          <PersonLastNm>Roe</PersonLastNm>
        </CoveredIndividualName>
        <BirthDt>2015-06-07</BirthDt>
        <CoveredIndividualMonthlyIndGrp>
          <JanuaryInd>1</JanuaryInd>
          <FebruaryInd>1</FebruaryInd>
          <MarchInd>1</MarchInd>
          <AprilInd>1</AprilInd>
          <MayInd>1</MayInd>
          <JuneInd>1</JuneInd>
          <JulyInd>0</JulyInd>
          <AugustInd>0</AugustInd>
          <SeptemberInd>0</SeptemberInd>
          <OctoberInd>0</OctoberInd>
          <NovemberInd>0</NovemberInd>
          <DecemberInd>0</DecemberInd>
        </CoveredIndividualMonthlyIndGrp>
      </CoveredIndividualGrp>
    </Form1095BUpstreamDetail>
    <JuratSignaturePIN>54321</JuratSignaturePIN>
    <PersonTitleTxt>Plan Administrator</PersonTitleTxt>
    <SignatureDt>2025-01-15</SignatureDt>
  </Form1094BUpstreamDetail>
</n1:Form109495BTransmittalUpstream>
)";

std::string AirBSchemaFile() {
    return std::string(QY_AIR_SCHEMA_DIR) + "/MSG/IRS-Form1094-1095BTransmitterUpstreamMessage.xsd";
}

TMailingAddressGrp UsAddress(std::string line1, std::string city, std::string state, std::string zip) {
    TMailingAddressGrp address;
    address.AddressLine1 = std::move(line1);
    address.City = std::move(city);
    address.State = std::move(state);
    address.ZIP = std::move(zip);
    return address;
}

class Air1095BWriterTest : public AirWriterTest {
protected:
    Air1095BWriterTest() {
        filer_.TaxYear = "2024";
        filer_.RTN = "1-0";
        filer_.NameLine1 = "Roe Family Health Plan";
        filer_.NameControl = "roef";
        filer_.TINType = "EIN";
        filer_.TIN = "271234567";
        filer_.Phone = "(555) 222-3333";
        filer_.Address = UsAddress("1 Plaza Dr", "Austin", "TX", "78701");
        filer_.Sign = true;
        filer_.JuratPIN = "54321";
        filer_.JuratTitle = "Plan Administrator";
        filer_.SignatureDate = "2025-01-15";

        Air1095BReturn mary;
        mary.Control = "1-1";
        mary.Responsible = {"Mary", "", "Roe", "", "roe", "", "1980-02-03", "A", ""};
        mary.Address = UsAddress("22 Pine Rd", "Dallas", "TX", "75201");
        mary.ResponsibleAllMonths = "1";
        mary.Sponsor = {true, "Acme Widgets Inc.", "", "ACME", "12345678"};
        mary.SponsorAddress = UsAddress("100 Main St", "Springfield", "IL", "62701");
        mary.Issuer = {"Good Health Insurance Co", "", "GOOD", "EIN", "311234567", "800-555-0100"};
        mary.IssuerAddress = UsAddress("9 Insurer Way", "Hartford", "CT", "06103");
        TCoveredIndividual tom;
        tom.FirstName = "Tom";
        tom.LastName = "Roe";
        tom.TIN = "512345678";
        tom.AllMonths = "1";
        TCoveredIndividual anna;
        anna.FirstName = "Anna";
        anna.LastName = "Roe";
        anna.BirthDate = "2015-06-07";
        anna.AllMonths = "0";
        for (std::size_t month = 0; month < 12; ++month) anna.Months[month] = month < 6 ? "1" : "0";
        mary.Covered = {tom, anna};
        returns_.push_back(mary);
    }

    std::string WriteB() {
        TXML1095B writer(Services(), folder_.Path().string(), "1095-B");
        writer.BeginDocument();
        WriteAir1095BTransmittal(writer, filer_, returns_);
        writer.SaveDocument();
        return writer.FileName();
    }

    // The writing refused with the error box `text` (the error box ends it
    // with a full stop), no file left.
    void ExpectRefusalB(const std::string& text) {
        ExpectRefusalOf(text, [this] { return WriteB(); });
    }

    static std::vector<std::string> ValidateB(const std::string& text) {
        return platform::xml::ValidateXml(AirBSchemaFile(), text);
    }

    Air1094BInput filer_;
    std::vector<Air1095BReturn> returns_;
};

// A change to the filer or the returns.
using ChangeB = std::function<void(Air1094BInput&, std::vector<Air1095BReturn>&)>;

TEST_F(Air1095BWriterTest, FileMatchesTheHandWrittenDocumentByteForByte) {
    const std::string path = WriteB();
    EXPECT_EQ(std::filesystem::path(path).filename().string(), "C001_1095-B_2024_01152025090807.xml");
    const std::string text = Read(path);
    EXPECT_EQ(text, WithCrLf(kGoldenB));
    EXPECT_EQ(Joined(ValidateB(text)), "");
    EXPECT_EQ(Joined(ValidateB(WithCrLf(kGoldenB))), "");
}

TEST_F(Air1095BWriterTest, EveryShapeOfReturnValidatesAgainstTheSchema) {
    struct Case {
        const char* name;
        ChangeB change;
    };
    const Case cases[] = {
        {"origin A with its sponsor", [](Air1094BInput&, std::vector<Air1095BReturn>&) {}},
        {"origin C without a sponsor",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) {
             r[0].Responsible.OriginCode = "C";
             r[0].Sponsor.Present = false;
         }},
        {"responsible individual not covered, one covered by SSN",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) {
             r[0].ResponsibleNotCovered = true;
             r[0].Covered.resize(1);
         }},
        {"responsible individual by SSN, covered by months",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) {
             r[0].Responsible.TIN = "412345678";
             r[0].ResponsibleAllMonths = "0";
             r[0].ResponsibleMonths.fill("1");
             r[0].ResponsibleMonths[11] = "0";
         }},
        {"foreign addresses",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) {
             TMailingAddressGrp foreign;
             foreign.Foreign = true;
             foreign.AddressLine1 = "10 Queen St";
             foreign.ForeignCity = "Toronto";
             foreign.ForeignProvince = "ON";
             foreign.ForeignPostalCode = "M5H 2N2";
             foreign.CountryCode = "CA";
             r[0].Address = foreign;
             r[0].SponsorAddress = foreign;
         }},
        {"a corrected record",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) {
             r[0].Corrected = true;
             r[0].CorrectedRecordId = "1094/1095B-15-00000123|1|1";
         }},
        {"unsigned", [](Air1094BInput& f, std::vector<Air1095BReturn>&) { f.Sign = false; }},
        {"the IRS test system with two returns",
         [](Air1094BInput& f, std::vector<Air1095BReturn>& r) {
             f.Mode = "T";
             r.push_back(r[0]);
             r[1].Control = "1-2";
             r[1].Responsible.FirstName = "John";
             r[1].Responsible.OriginCode = "B";
             r[1].ResponsibleNotCovered = true;
             r[1].Covered.resize(1);
         }},
        {"sponsor without EIN", [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].Sponsor.EIN.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Air1094BInput filer = filer_;
        const std::vector<Air1095BReturn> returns = returns_;
        c.change(filer_, returns_);
        const std::string path = WriteB();
        EXPECT_EQ(Joined(ValidateB(Read(path))), "");
        std::filesystem::remove(path);
        filer_ = filer;
        returns_ = returns;
    }
}

TEST_F(Air1095BWriterTest, WhatEachReturnWritesFollowsItsData) {
    struct Case {
        const char* name;
        ChangeB change;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"no sponsor written unless present",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].Sponsor.Present = false; },
         {"<HealthCoverageOriginCd>A<"},
         {"SponsoringEmployerInfoGrp"}},
        {"a sponsor without EIN: nine zeros and UNKNOWN",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].Sponsor.EIN.clear(); },
         {"<irs:EIN>000000000</irs:EIN>\r\n        <irs:TINRequestTypeCd>UNKNOWN<"},
         {}},
        {"the responsible individual not covered is no covered individual",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].ResponsibleNotCovered = true; },
         {"<PersonFirstNm>Tom<"},
         {"<CoveredIndividualName>\r\n          <PersonFirstNm>Mary<"}},
        {"the responsible individual's TIN as passed",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].Responsible.TIN = "012345"; },
         {"<TIN>012345</TIN>"},
         {"<BirthDt>1980-02-03</BirthDt>\r\n        <MailingAddressGrp>"}},
        {"the test system: scenario ids of the filer and the return",
         [](Air1094BInput& f, std::vector<Air1095BReturn>&) { f.Mode = "T"; },
         {"<TestScenarioId>1-0</TestScenarioId>", "<TestScenarioId>1-1</TestScenarioId>"},
         {}},
        {"the jurat follows the last return",
         [](Air1094BInput&, std::vector<Air1095BReturn>&) {},
         {"</Form1095BUpstreamDetail>\r\n    <JuratSignaturePIN>54321<"},
         {}},
        {"unsigned: no jurat",
         [](Air1094BInput& f, std::vector<Air1095BReturn>&) { f.Sign = false; },
         {},
         {"JuratSignaturePIN", "PersonTitleTxt", "SignatureDt"}},
        {"the TY2024 schema has no SHOP identification",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].Responsible.SHOPId = "SHOP1"; },
         {},
         {"SHOPIdentificationNum"}},
        {"an issuer telephone written as its digits",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].Issuer.Phone = "1 (800) 555-0100 x"; },
         {"<ContactPhoneNum>18005550100<"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Air1094BInput filer = filer_;
        const std::vector<Air1095BReturn> returns = returns_;
        c.change(filer_, returns_);
        const std::string path = WriteB();
        const std::string text = Read(path);
        for (const std::string& part : c.present) EXPECT_NE(text.find(part), std::string::npos) << part;
        for (const std::string& part : c.absent) EXPECT_EQ(text.find(part), std::string::npos) << part;
        std::filesystem::remove(path);
        filer_ = filer;
        returns_ = returns;
    }
}

// The responsible individual's identification and origin elements by tax
// year: the request type only with a TIN before 2017, always from 2017;
// the TIN element of the year; the 2015 prefix; the old origin name.
TEST_F(Air1095BWriterTest, TheResponsibleIndividualsElementsFollowTheTaxYear) {
    struct Case {
        const char* year;
        const char* tin;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"2015", "", {"<irs:BirthDt>1980-02-03<", "<PolicyOriginCd>A<"}, {"HealthCoverageOriginCd"}},
        {"2016", "", {"<BirthDt>1980-02-03<", "<PolicyOriginCd>A<"}, {"<irs:TINRequestTypeCd>INDIVIDUAL_TIN</irs:TINRequestTypeCd>\r\n        <BirthDt>"}},
        {"2016", "412345678", {"<irs:TINRequestTypeCd>INDIVIDUAL_TIN<", "<irs:SSN>412345678<"}, {}},
        {"2018", "412345678", {"<irs:TIN>412345678<", "<HealthCoverageOriginCd>A<"}, {}},
        {"2024", "", {"<irs:TINRequestTypeCd>INDIVIDUAL_TIN</irs:TINRequestTypeCd>\r\n        <BirthDt>1980-02-03<"}, {}},
        {"2024", "412345678", {"<irs:TINRequestTypeCd>INDIVIDUAL_TIN</irs:TINRequestTypeCd>\r\n        <TIN>412345678<"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.tin);
        client_.Year = c.year;
        filer_.TaxYear = c.year;
        returns_[0].Responsible.TIN = c.tin;
        TXML1095B writer(Services(), folder_.Path().string(), "1095-B");
        writer.BeginDocument();
        writer.BeginRecord();
        writer.AddResponsibleIndividual(writer.RecordNode, returns_[0].Responsible, returns_[0].Address);
        const std::string text = writer.DocumentText();
        for (const std::string& part : c.present) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (const std::string& part : c.absent) EXPECT_EQ(text.find(part), std::string::npos) << part;
    }
}

TEST_F(Air1095BWriterTest, BadReturnsAreRefusedAndNoFileIsLeft) {
    struct Case {
        const char* name;
        ChangeB change;
        std::string message;
    };
    const Case cases[] = {
        {"no origin", [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].Responsible.OriginCode = " "; },
         "Required data not found: \r\n\r\nHealthCoverageOriginCd (Mary Roe)."},
        {"not covered and no rows",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) {
             r[0].ResponsibleNotCovered = true;
             r[0].Covered.clear();
         },
         "Mary Roe:\r\n\r\nAt least one Covered Individual is required."},
        {"100 covered individuals",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].Covered.resize(99, r[0].Covered[0]); },
         "Too many Covered Individuals for Mary Roe: 100\r\n\r\nAt most 99 are allowed on one return."},
        {"neither TIN nor birth date",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].Responsible.BirthDate.clear(); },
         "Required data not found: \r\n\r\nBirthDt."},
        {"corrected without its unique record ID",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].Corrected = true; },
         "Required data not found: \r\n\r\nCorrectedUniqueRecordId."},
        {"a state outside the list",
         [](Air1094BInput&, std::vector<Air1095BReturn>& r) { r[0].IssuerAddress.State = "ZZ"; },
         "Invalid Data:\r\n\r\nElement = USStateCd\r\n\r\nValue = \"ZZ\"\r\n\r\nNode = IssuerInfoGrp."},
        {"a telephone of nine digits",
         [](Air1094BInput& f, std::vector<Air1095BReturn>&) { f.Phone = "555-12345"; },
         "Invalid Data:\r\n\r\nElement = ContactPhoneNum\r\n\r\nValue = \"55512345\"\r\n\r\nNode = "
         "Form1094BUpstreamDetail."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Air1094BInput filer = filer_;
        const std::vector<Air1095BReturn> returns = returns_;
        c.change(filer_, returns_);
        ExpectRefusalB(c.message);
        filer_ = filer;
        returns_ = returns;
    }
}

} // namespace
} // namespace efile::air_testing
