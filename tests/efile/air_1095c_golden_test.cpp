// The 1094-C/1095-C form-data file of the shared transmittal, byte for byte
// against a document worked out by hand from the TY2024 schema and the
// IRS's AIR composition rules; its name; its validity; read back.
#include "platform/xml/xml_reader.h"
#include "tests/efile/air_writer_test_support.h"

#include <string>

namespace efile::air_testing {
namespace {

// Lines end in CR LF in the file; written here with LF.
constexpr const char* kGolden = R"(<?xml version="1.0" encoding="UTF-8"?>
<n1:Form109495CTransmittalUpstream xmlns="urn:us:gov:treasury:irs:ext:aca:air:ty24" xmlns:irs="urn:us:gov:treasury:irs:common" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:n1="urn:us:gov:treasury:irs:msg:form1094-1095Ctransmitterupstreammessage" xsi:schemaLocation="urn:us:gov:treasury:irs:msg:form1094-1095Ctransmitterupstreammessage IRS-Form1094-1095CTransmitterUpstreamMessage.xsd">
  <Form1094CUpstreamDetail recordType="String" lineNum="0">
    <SubmissionId>1</SubmissionId>
    <TaxYr>2024</TaxYr>
    <CorrectedInd>0</CorrectedInd>
    <EmployerInformationGrp>
      <BusinessName>
        <BusinessNameLine1Txt>Acme Widgets Inc</BusinessNameLine1Txt>
      </BusinessName>
      <BusinessNameControlTxt>ACME</BusinessNameControlTxt>
      <irs:TINRequestTypeCd>BUSINESS_TIN</irs:TINRequestTypeCd>
      <irs:EmployerEIN>012345678</irs:EmployerEIN>
      <MailingAddressGrp>
        <USAddressGrp>
          <AddressLine1Txt>100 Main St APT4</AddressLine1Txt>
          <irs:CityNm>ST LOUIS</irs:CityNm>
          <USStateCd>MO</USStateCd>
          <irs:USZIPCd>63101</irs:USZIPCd>
        </USAddressGrp>
      </MailingAddressGrp>
      <ContactNameGrp>
        <PersonFirstNm>J</PersonFirstNm>
        <PersonLastNm>Smith</PersonLastNm>
      </ContactNameGrp>
      <ContactPhoneNum>5551234567</ContactPhoneNum>
    </EmployerInformationGrp>
    <Form1095CAttachedCnt>2</Form1095CAttachedCnt>
    <AuthoritativeTransmittalInd>1</AuthoritativeTransmittalInd>
    <TotalForm1095CALEMemberCnt>8</TotalForm1095CALEMemberCnt>
    <AggregatedGroupMemberCd>2</AggregatedGroupMemberCd>
    <QualifyingOfferMethodInd>1</QualifyingOfferMethodInd>
    <NinetyEightPctOfferMethodInd>0</NinetyEightPctOfferMethodInd>
    <JuratSignaturePIN>12345</JuratSignaturePIN>
    <PersonTitleTxt>Payroll Manager</PersonTitleTxt>
    <SignatureDt>2025-01-15</SignatureDt>
    <ALEMemberInformationGrp>
      <YearlyALEMemberDetail>
        <MinEssentialCvrOffrCd>1</MinEssentialCvrOffrCd>
        <ALEMemberFTECnt>250</ALEMemberFTECnt>
        <TotalEmployeeCnt>300</TotalEmployeeCnt>
      </YearlyALEMemberDetail>
    </ALEMemberInformationGrp>
    <Form1095CUpstreamDetail recordType="String" lineNum="0">
      <RecordId>1</RecordId>
      <CorrectedInd>0</CorrectedInd>
      <TaxYr>2024</TaxYr>
      <EmployeeInfoGrp>
        <OtherCompletePersonName>
          <PersonFirstNm>Mary</PersonFirstNm>
          <PersonMiddleNm>A</PersonMiddleNm>
          <PersonLastNm>Jones</PersonLastNm>
        </OtherCompletePersonName>
        <PersonNameControlTxt>JONE</PersonNameControlTxt>
        <irs:TINRequestTypeCd>INDIVIDUAL_TIN</irs:TINRequestTypeCd>
        <irs:SSN>123456789</irs:SSN>
        <MailingAddressGrp>
          <USAddressGrp>
            <AddressLine1Txt>12 Oak Ave</AddressLine1Txt>
            <irs:CityNm>Springfield</irs:CityNm>
            <USStateCd>IL</USStateCd>
            <irs:USZIPCd>62701</irs:USZIPCd>
            <irs:USZIPExtensionCd>1234</irs:USZIPExtensionCd>
          </USAddressGrp>
        </MailingAddressGrp>
      </EmployeeInfoGrp>
      <ALEContactPhoneNum>5551234567</ALEContactPhoneNum>
      <StartMonthNumberCd>01</StartMonthNumberCd>
      <EmployeeOfferAndCoverageGrp>
        <AnnualOfferOfCoverageCd>1E</AnnualOfferOfCoverageCd>
        <AnnlEmployeeRequiredContriAmt>95.00</AnnlEmployeeRequiredContriAmt>
        <AnnualSafeHarborCd>2C</AnnualSafeHarborCd>
      </EmployeeOfferAndCoverageGrp>
      <CoveredIndividualInd>0</CoveredIndividualInd>
    </Form1095CUpstreamDetail>
    <Form1095CUpstreamDetail recordType="String" lineNum="0">
      <RecordId>2</RecordId>
      <CorrectedInd>0</CorrectedInd>
      <TaxYr>2024</TaxYr>
      <EmployeeInfoGrp>
        <OtherCompletePersonName>
          <PersonFirstNm>Robert</PersonFirstNm>
          <PersonLastNm>ONeil</PersonLastNm>
        </OtherCompletePersonName>
        <PersonNameControlTxt>ONEI</PersonNameControlTxt>
        <irs:TINRequestTypeCd>INDIVIDUAL_TIN</irs:TINRequestTypeCd>
        <irs:SSN>987654321</irs:SSN>
        <MailingAddressGrp>
          <USAddressGrp>
            <AddressLine1Txt>5 Elm St</AddressLine1Txt>
            <irs:CityNm>Dayton</irs:CityNm>
            <USStateCd>OH</USStateCd>
            <irs:USZIPCd>45402</irs:USZIPCd>
          </USAddressGrp>
        </MailingAddressGrp>
      </EmployeeInfoGrp>
      <ALEContactPhoneNum>5551234567</ALEContactPhoneNum>
      <StartMonthNumberCd>07</StartMonthNumberCd>
      <AgeNum>45</AgeNum>
      <EmployeeOfferAndCoverageGrp>
        <MonthlyOfferCoverageGrp>
          <JanOfferCd>1H</JanOfferCd>
          <FebOfferCd>1H</FebOfferCd>
          <MarOfferCd>1H</MarOfferCd>
          <AprOfferCd>1H</AprOfferCd>
          <MayOfferCd>1H</MayOfferCd>
          <JunOfferCd>1H</JunOfferCd>
          <JulOfferCd>1E</JulOfferCd>
          <AugOfferCd>1E</AugOfferCd>
          <SepOfferCd>1E</SepOfferCd>
          <OctOfferCd>1E</OctOfferCd>
          <NovOfferCd>1E</NovOfferCd>
          <DecOfferCd>1E</DecOfferCd>
        </MonthlyOfferCoverageGrp>
        <MonthlyEmployeeRequiredContriGrp>
          <JulyAmt>0.50</JulyAmt>
        </MonthlyEmployeeRequiredContriGrp>
        <MonthlySafeHarborGrp>
          <JanSafeHarborCd>2A</JanSafeHarborCd>
        </MonthlySafeHarborGrp>
      </EmployeeOfferAndCoverageGrp>
      <CoveredIndividualInd>1</CoveredIndividualInd>
      <CoveredIndividualGrp>
        <CoveredIndividualName>
          <PersonFirstNm>Robert</PersonFirstNm>
          <PersonLastNm>ONeil</PersonLastNm>
        </CoveredIndividualName>
        <irs:TINRequestTypeCd>INDIVIDUAL_TIN</irs:TINRequestTypeCd>
        <irs:SSN>012345678</irs:SSN>
        <CoveredIndividualAnnualInd>1</CoveredIndividualAnnualInd>
      </CoveredIndividualGrp>
      <CoveredIndividualGrp>
        <CoveredIndividualName>
          <PersonFirstNm>Anna</PersonFirstNm>
          <PersonLastNm>ONeil</PersonLastNm>
        </CoveredIndividualName>
        <BirthDt>2010-05-06</BirthDt>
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
    </Form1095CUpstreamDetail>
  </Form1094CUpstreamDetail>
</n1:Form109495CTransmittalUpstream>
)";

using AirGoldenTest = AirWriterTest;

TEST_F(AirGoldenTest, FileMatchesTheHandWrittenDocumentByteForByte) {
    const std::string path = Write();
    EXPECT_EQ(std::filesystem::path(path).filename().string(), "C001_1095-C_2024_01152025090807.xml");
    EXPECT_EQ(std::filesystem::path(path).parent_path(), folder_.Path());
    const std::string text = Read(path);
    EXPECT_EQ(text, WithCrLf(kGolden));
    EXPECT_EQ(text.find(" xmlns=\"\""), std::string::npos);
    EXPECT_EQ(Joined(Validate(text)), "");
    EXPECT_EQ(Joined(Validate(WithCrLf(kGolden))), "");
}

TEST_F(AirGoldenTest, FileReadsBackByNamespaceAndName) {
    const std::string ns = "urn:us:gov:treasury:irs:ext:aca:air:ty24";
    const std::string irs = "urn:us:gov:treasury:irs:common";
    const platform::xml::XmlReadElement root = platform::xml::ReadXml(Read(Write()));
    EXPECT_EQ(root.LocalName, "Form109495CTransmittalUpstream");
    const auto* transmittal = root.Find("Form1094CUpstreamDetail", ns);
    ASSERT_NE(transmittal, nullptr);
    EXPECT_EQ(transmittal->Find("EmployerEIN", irs, true)->Text, "012345678");
    EXPECT_EQ(transmittal->Find("Form1095CAttachedCnt", ns)->Text, "2");
    const auto records = transmittal->FindAll("Form1095CUpstreamDetail", ns);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0]->Find("RecordId", ns)->Text, "1");
    EXPECT_EQ(records[1]->Find("RecordId", ns)->Text, "2");
    EXPECT_EQ(records[1]->FindAll("CoveredIndividualGrp", ns).size(), 2U);
    EXPECT_EQ(records[1]->Find("BirthDt", ns, true)->Text, "2010-05-06");
}

} // namespace
} // namespace efile::air_testing
