// The element names, namespaces and fixed texts of the IRS AIR form-data
// files for 1094-B/1095-B and 1094-C/1095-C, one table for the writers and
// their tests. Names
// that change with the tax year come from aca_diff.h; the "irs:" prefix
// stands for the common namespace.
#pragma once

#include <array>
#include <string_view>

namespace efile::air {

inline constexpr std::string_view kCommonNamespace = "urn:us:gov:treasury:irs:common";
inline constexpr std::string_view kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view kMessageNamespace =
    "urn:us:gov:treasury:irs:msg:form1094-1095Ctransmitterupstreammessage";
inline constexpr std::string_view kSchemaLocation =
    "urn:us:gov:treasury:irs:msg:form1094-1095Ctransmitterupstreammessage "
    "IRS-Form1094-1095CTransmitterUpstreamMessage.xsd";
// The largest form-data file the IRS accepts, in bytes.
inline constexpr long long kMaxFileSize = 104857600;

inline constexpr std::string_view kRoot = "n1:Form109495CTransmittalUpstream";
inline constexpr std::string_view kTransmittal = "Form1094CUpstreamDetail";
inline constexpr std::string_view kRecord = "Form1095CUpstreamDetail";

// 1094-C.
inline constexpr std::string_view kSubmissionId = "SubmissionId";
inline constexpr std::string_view kOriginalSubmissionId = "OriginalUniqueSubmissionId";
inline constexpr std::string_view kTestScenarioId = "TestScenarioId";
inline constexpr std::string_view kCorrectedInd = "CorrectedInd";
inline constexpr std::string_view kCorrectedSubmissionInfo = "CorrectedSubmissionInfoGrp";
inline constexpr std::string_view kCorrectedSubmissionId = "CorrectedUniqueSubmissionId";
inline constexpr std::string_view kCorrectedSubmissionPayerName = "CorrectedSubmissionPayerName";
inline constexpr std::string_view kCorrectedSubmissionPayerTIN = "CorrectedSubmissionPayerTIN";
inline constexpr std::string_view kEmployerInformation = "EmployerInformationGrp";
inline constexpr std::string_view kGovtEntityEmployer = "GovtEntityEmployerInfoGrp";
inline constexpr std::string_view kAttachedCount = "Form1095CAttachedCnt";
inline constexpr std::string_view kAuthoritativeTransmittal = "AuthoritativeTransmittalInd";
inline constexpr std::string_view kALEMemberTotal = "TotalForm1095CALEMemberCnt";
inline constexpr std::string_view kAggregatedGroupMember = "AggregatedGroupMemberCd";
inline constexpr std::string_view kQualifyingOfferMethod = "QualifyingOfferMethodInd";
inline constexpr std::string_view kNinetyEightPctOfferMethod = "NinetyEightPctOfferMethodInd";
inline constexpr std::string_view kJuratPIN = "JuratSignaturePIN";
inline constexpr std::string_view kPersonTitle = "PersonTitleTxt";
inline constexpr std::string_view kALEMemberInformation = "ALEMemberInformationGrp";
inline constexpr std::string_view kOtherALEMember = "OtherALEMembersGrp";
inline constexpr std::string_view kMinEssentialCvrOffr = "MinEssentialCvrOffrCd";
inline constexpr std::string_view kALEMemberFTECount = "ALEMemberFTECnt";
inline constexpr std::string_view kTotalEmployeeCount = "TotalEmployeeCnt";
inline constexpr std::string_view kAggregatedGroupInd = "AggregatedGroupInd";
// Row 0 (all 12 months), then January .. December.
inline constexpr std::array<std::string_view, 13> kALEMonthRows{
    "YearlyALEMemberDetail", "JanALEMonthlyInfoGrp", "FebALEMonthlyInfoGrp", "MarALEMonthlyInfoGrp",
    "AprALEMonthlyInfoGrp",  "MayALEMonthlyInfoGrp", "JunALEMonthlyInfoGrp", "JulALEMonthlyInfoGrp",
    "AugALEMonthlyInfoGrp",  "SeptALEMonthlyInfoGrp", "OctALEMonthlyInfoGrp", "NovALEMonthlyInfoGrp",
    "DecALEMonthlyInfoGrp"};

// Shared builders.
inline constexpr std::string_view kBusinessName = "BusinessName";
inline constexpr std::string_view kBusinessNameLine1 = "BusinessNameLine1Txt";
inline constexpr std::string_view kBusinessNameLine2 = "BusinessNameLine2Txt";
inline constexpr std::string_view kBusinessNameControl = "BusinessNameControlTxt";
inline constexpr std::string_view kTINRequestType = "irs:TINRequestTypeCd";
inline constexpr std::string_view kEmployerEIN = "irs:EmployerEIN";
inline constexpr std::string_view kEIN = "irs:EIN";
inline constexpr std::string_view kSSN = "irs:SSN";
inline constexpr std::string_view kContactName = "ContactNameGrp";
inline constexpr std::string_view kContactPhone = "ContactPhoneNum";
inline constexpr std::string_view kPersonFirst = "PersonFirstNm";
inline constexpr std::string_view kPersonMiddle = "PersonMiddleNm";
inline constexpr std::string_view kPersonLast = "PersonLastNm";
inline constexpr std::string_view kSuffix = "SuffixNm";
inline constexpr std::string_view kMailingAddress = "MailingAddressGrp";
inline constexpr std::string_view kUSAddress = "USAddressGrp";
inline constexpr std::string_view kForeignAddress = "ForeignAddressGrp";
inline constexpr std::string_view kAddressLine1 = "AddressLine1Txt";
inline constexpr std::string_view kAddressLine2 = "AddressLine2Txt";
inline constexpr std::string_view kCity = "irs:CityNm";
inline constexpr std::string_view kUSState = "USStateCd";
inline constexpr std::string_view kUSZIP = "irs:USZIPCd";
inline constexpr std::string_view kUSZIPExtension = "irs:USZIPExtensionCd";
inline constexpr std::string_view kCountry = "CountryCd";

// 1095-C.
inline constexpr std::string_view kRecordId = "RecordId";
inline constexpr std::string_view kCorrectedUniqueRecordId = "CorrectedUniqueRecordId";
inline constexpr std::string_view kEmployeeInfo = "EmployeeInfoGrp";
inline constexpr std::string_view kOtherCompletePersonName = "OtherCompletePersonName";
inline constexpr std::string_view kPersonNameControl = "PersonNameControlTxt";
inline constexpr std::string_view kALEContactPhone = "ALEContactPhoneNum";
inline constexpr std::string_view kStartMonth = "StartMonthNumberCd";
inline constexpr std::string_view kAge = "AgeNum";
inline constexpr std::string_view kOfferAndCoverage = "EmployeeOfferAndCoverageGrp";
inline constexpr std::string_view kAnnualOffer = "AnnualOfferOfCoverageCd";
inline constexpr std::string_view kMonthlyOfferGroup = "MonthlyOfferCoverageGrp";
inline constexpr std::string_view kAnnualSafeHarbor = "AnnualSafeHarborCd";
inline constexpr std::string_view kMonthlySafeHarborGroup = "MonthlySafeHarborGrp";
inline constexpr std::string_view kAnnualICHRAZip = "AnnualICHRAZipCd";
inline constexpr std::string_view kMonthlyICHRAZipGroup = "MonthlyICHRAZipCdGrp";
inline constexpr std::string_view kCoveredIndividualInd = "CoveredIndividualInd";
inline constexpr std::string_view kCoveredIndividual = "CoveredIndividualGrp";
inline constexpr std::string_view kCoveredIndividualName = "CoveredIndividualName";
inline constexpr std::string_view kCoveredAnnualInd = "CoveredIndividualAnnualInd";
inline constexpr std::string_view kCoveredMonthlyGroup = "CoveredIndividualMonthlyIndGrp";

using MonthNames = std::array<std::string_view, 12>;
inline constexpr MonthNames kOfferMonths{"JanOfferCd", "FebOfferCd", "MarOfferCd", "AprOfferCd",
                                         "MayOfferCd", "JunOfferCd", "JulOfferCd", "AugOfferCd",
                                         "SepOfferCd", "OctOfferCd", "NovOfferCd", "DecOfferCd"};
inline constexpr MonthNames kContributionMonths{"JanuaryAmt", "FebruaryAmt", "MarchAmt",     "AprilAmt",
                                                "MayAmt",     "JuneAmt",     "JulyAmt",      "AugustAmt",
                                                "SeptemberAmt", "OctoberAmt", "NovemberAmt", "DecemberAmt"};
inline constexpr MonthNames kSafeHarborMonths{"JanSafeHarborCd", "FebSafeHarborCd", "MarSafeHarborCd",
                                              "AprSafeHarborCd", "MaySafeHarborCd", "JunSafeHarborCd",
                                              "JulSafeHarborCd", "AugSafeHarborCd", "SepSafeHarborCd",
                                              "OctSafeHarborCd", "NovSafeHarborCd", "DecSafeHarborCd"};
inline constexpr MonthNames kICHRAZipMonths{"JanICHRAZipCd", "FebICHRAZipCd", "MarICHRAZipCd", "AprICHRAZipCd",
                                            "MayICHRAZipCd", "JunICHRAZipCd", "JulICHRAZipCd", "AugICHRAZipCd",
                                            "SepICHRAZipCd", "OctICHRAZipCd", "NovICHRAZipCd", "DecICHRAZipCd"};
inline constexpr MonthNames kCoverageMonths{"JanuaryInd", "FebruaryInd", "MarchInd",     "AprilInd",
                                            "MayInd",     "JuneInd",     "JulyInd",      "AugustInd",
                                            "SeptemberInd", "OctoberInd", "NovemberInd", "DecemberInd"};

// The 1094-B/1095-B document.
inline constexpr std::string_view kMessageNamespaceB =
    "urn:us:gov:treasury:irs:msg:form1094-1095Btransmitterupstreammessage";
inline constexpr std::string_view kSchemaLocationB =
    "urn:us:gov:treasury:irs:msg:form1094-1095Btransmitterupstreammessage "
    "IRS-Form1094-1095BTransmitterUpstreamMessage.xsd";
inline constexpr std::string_view kRootB = "n1:Form109495BTransmittalUpstream";
inline constexpr std::string_view kTransmittalB = "Form1094BUpstreamDetail";
inline constexpr std::string_view kRecordB = "Form1095BUpstreamDetail";
inline constexpr std::string_view kAttachedCountB = "Form1095BAttachedCnt";
inline constexpr std::string_view kResponsibleIndividual = "ResponsibleIndividualGrp";
inline constexpr std::string_view kResponsibleIndividualName = "ResponsibleIndividualName";
inline constexpr std::string_view kSponsoringEmployer = "SponsoringEmployerInfoGrp";
inline constexpr std::string_view kIssuer = "IssuerInfoGrp";

// The most covered individuals one return may hold.
inline constexpr int kMaxCoveredIndividuals = 99;

// Messages.
inline constexpr std::string_view kRequiredDataNotFound = "Required data not found: \r\n\r\n";
inline constexpr std::string_view kInvalidData = "Invalid Data:\r\n\r\nElement = %s\r\n\r\nValue = \"%s\"\r\n\r\nNode = %s";
inline constexpr std::string_view kDistributionConflict = ":\r\n\r\n12 month distribution conflict";
inline constexpr std::string_view kOfferRequired = "An Offer of Coverage Code is required for each month or all 12 months";
inline constexpr std::string_view kSizeExceeded =
    "Size (%s) exceeds maximum allowed (%s).\r\n\r\nTry to split your file into multiple transmittals."
    "\r\n\r\nContact technical support for assistance.";
inline constexpr std::string_view kSizeCaption = "Transmittal cannot be manifested!";
inline constexpr std::string_view kCoveredIndividualRequired = "At least one Covered Individual is required";

} // namespace efile::air
