// TXML1095C: the 1094-C transmittal's own groups and the 1095-C records'
// offer and coverage (the shared document in air_form_writer.cpp).
#include "efile/air_1095c_writer.h"

#include "datamodel/message_routines.h"
#include "datamodel/text_routines.h"
#include "efile/aca_diff.h"

#include <algorithm>
#include <optional>

namespace efile {

using namespace air;

namespace {

// The names of the 1094-C/1095-C document.
constexpr AirDocumentNames kAir1095CNames{kRoot, kMessageNamespace, kSchemaLocation, kTransmittal, kRecord,
                                          kAttachedCount};

bool AirIsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The schema's lists and patterns of the 1095-C's coded values: an offer
// of coverage code "1A" to "1Z" (OfferCoverageType, either case), a
// section 4980H safe harbor code "2A" to "2H" (SafeHarborCdType, either
// case), a ZIP code of five digits (USZIPCdType).
bool AirIsOfferCode(std::string_view code) {
    return code.size() == 2 && code[0] == '1' && ((code[1] >= 'A' && code[1] <= 'Z') || (code[1] >= 'a' && code[1] <= 'z'));
}
bool AirIsSafeHarborCode(std::string_view code) {
    return code.size() == 2 && code[0] == '2' && ((code[1] >= 'A' && code[1] <= 'H') || (code[1] >= 'a' && code[1] <= 'h'));
}
bool AirIsZip(std::string_view zip) { return zip.size() == 5 && AirIsDigits(zip); }

} // namespace

std::string MECOfferCode(std::string_view yes, std::string_view no) {
    const std::string pair = std::string(yes) + std::string(no);
    if (pair == "00") return "0";
    if (pair == "10") return "1";
    if (pair == "01") return "2";
    if (pair == "11") return "3";
    return {};
}

std::string ZeroIfBlank(std::string_view text) {
    std::string trimmed = datamodel::TrimStr(text);
    return trimmed.empty() ? "0" : trimmed;
}

TXML1095C::TXML1095C(AirWriterServices services, std::string_view folder, std::string_view formCode)
    : TAirFormWriter(services, folder, formCode, kAir1095CNames) {}

TXML1095C::~TXML1095C() = default;

// ---- 1094-C -----------------------------------------------------------------

void TXML1095C::AddCorrectedSubmissionInfo(XmlElement node, bool correcting, const TCorrectedSubmissionInfoGrp& info,
                                           std::string_view receiptText) {
    if (!correcting || datamodel::TrimStr(receiptText).empty()) return;
    XmlElement group = node.AddChild(kCorrectedSubmissionInfo);
    Text(group, kCorrectedSubmissionId, receiptText);
    const std::string line1 = Cleaned(info.PayerNameLine1);
    const std::string line2 = Cleaned(info.PayerNameLine2);
    if (!line1.empty()) {
        XmlElement name = group.AddChild(kCorrectedSubmissionPayerName);
        Text(name, kBusinessNameLine1, line1);
        if (!line2.empty()) Text(name, kBusinessNameLine2, line2);
    }
    if (!info.PayerTIN.empty()) Text(group, kCorrectedSubmissionPayerTIN, info.PayerTIN);
}

void TXML1095C::AddEmployerGroup(XmlElement node, std::string_view groupName, const TEmployerInformationGrp& employer,
                                 const TMailingAddressGrp& address, const AirPersonName& contact) {
    XmlElement group = node.AddChild(groupName);
    AddBusinessName(group, employer.NameLine1, employer.NameLine2);
    AddBusinessNameControl(group, employer.NameControl);
    AddTINRequestType(group, employer.TINType);
    Text(group, kEmployerEIN, datamodel::PadLeftZeros(9, employer.EIN));
    AddMailingAddress(group, address);
    AddContactName(group, contact);
    AddContactPhone(group, employer.Phone);
}

void TXML1095C::AddEmployerInformation(XmlElement node, const TEmployerInformationGrp& employer,
                                       const TMailingAddressGrp& address) {
    AddEmployerGroup(node, kEmployerInformation, employer, address, services_.Client.AcaContact());
}

void TXML1095C::AddGovtEntityEmployer(XmlElement node, const TGovtEntityEmployerInfoGrp& employer,
                                      const TMailingAddressGrp& address) {
    AddEmployerGroup(node, kGovtEntityEmployer, employer, address, services_.Client.DesignatedContact());
}

void TXML1095C::AddAuthoritativeTransmittal(XmlElement node, bool flag) {
    Text(node, kAuthoritativeTransmittal, Flag(flag));
}

void TXML1095C::AddALEMemberTotal(XmlElement node, int count) { Text(node, kALEMemberTotal, std::to_string(count)); }

void TXML1095C::AddAggregatedGroupMember(XmlElement node, bool flag) {
    Text(node, kAggregatedGroupMember, flag ? "1" : "2");
}

void TXML1095C::AddQualifyingOfferMethod(XmlElement node, bool flag) {
    Text(node, kQualifyingOfferMethod, Flag(flag));
}

void TXML1095C::AddNinetyEightPctOfferMethod(XmlElement node, bool flag) {
    Text(node, kNinetyEightPctOfferMethod, Flag(flag));
}

void TXML1095C::BeginALEMemberInformation(XmlElement node) {
    aleMemberInformation_ = node.AddChild(kALEMemberInformation);
}

void TXML1095C::AddALEMonth(int row, const TMonthlyInfo& info, bool aggregatedGroupMember) {
    XmlElement group;
    const auto add = [&](std::string_view element, const std::string& value) {
        if (group.IsNull()) group = aleMemberInformation_.AddChild(kALEMonthRows.at(static_cast<std::size_t>(row)));
        Text(group, element, value);
    };
    const std::string code = MECOfferCode(info.MECYes, info.MECNo);
    if (code != "0") add(kMinEssentialCvrOffr, code);
    const std::string fte = ZeroIfBlank(info.FTECount);
    const std::string employees = ZeroIfBlank(info.EmployeeCount);
    if (row == 0) {
        if (fte != "0" || employees != "0") {
            add(kALEMemberFTECount, fte);
            add(kTotalEmployeeCount, employees);
        }
        if (info.AnnualAggregated == "1") add(kAggregatedGroupInd, info.Aggregated);
        return;
    }
    if (ZeroIfBlank(info.AnnualFTECount) == "0") add(kALEMemberFTECount, fte);
    if (ZeroIfBlank(info.AnnualEmployeeCount) == "0") add(kTotalEmployeeCount, employees);
    if (aggregatedGroupMember && info.AnnualAggregated == "0") add(kAggregatedGroupInd, info.Aggregated);
}

void TXML1095C::AddOtherALEMember(XmlElement node, const TALEGroupMember& member) {
    if (datamodel::TrimStr(member.NameLine1).empty()) return;
    XmlElement group = node.AddChild(kOtherALEMember);
    AddBusinessName(group, member.NameLine1, member.NameLine2);
    AddBusinessNameControl(group, member.NameControl);
    Text(group, kTINRequestType, member.EIN.empty() ? "UNKNOWN" : "BUSINESS_TIN");
    Text(group, kEIN, datamodel::PadLeftZeros(9, member.EIN));
}

// ---- 1095-C -----------------------------------------------------------------

void TXML1095C::AddEmployeeInfo(XmlElement node, const TEmployeeInfoGrp& employee, const TMailingAddressGrp& address) {
    XmlElement group = node.AddChild(kEmployeeInfo);
    AddPersonName(group.AddChild(kOtherCompletePersonName),
                  {employee.FirstName, employee.MiddleInitial, employee.LastName, employee.Suffix});
    AddPersonNameControl(group, employee.NameControl);
    Text(group, kTINRequestType, "INDIVIDUAL_TIN");
    Text(group, kSSN, employee.SSN);
    AddMailingAddress(group, address);
    employeeName_ = datamodel::JoinWithBlanks(employee.FirstName, employee.LastName);
}

void TXML1095C::AddALEContactPhone(XmlElement node, std::string_view phone) { AddPhone(node, kALEContactPhone, phone); }

void TXML1095C::AddStartMonth(XmlElement node, std::string_view planStartMonth) {
    // PlanStartMonthType: "00" (none) to "12".
    const std::string month = datamodel::TrimStr(planStartMonth);
    if (!month.empty() && (!AirIsDigits(month) || month.size() > 2 || std::stoi(month) > 12))
        InvalidData(kStartMonth, month, node);
    Text(node, kStartMonth, datamodel::PadLeftZeros(2, month));
}

void TXML1095C::AddAge(XmlElement node, std::string_view age) {
    // AgeNumType: 1 to 120, without leading zeros.
    const std::string digits = datamodel::TrimStr(age);
    if (digits.empty()) return;
    if (!AirIsDigits(digits) || digits.size() > 3 || std::stoi(digits) < 1 || std::stoi(digits) > 120)
        InvalidData(kAge, digits, node);
    Text(node, kAge, std::to_string(std::stoi(digits)));
}

void TXML1095C::BeginOfferAndCoverage(XmlElement node) { OfferNode = node.AddChild(kOfferAndCoverage); }

void TXML1095C::AddAnnualOffer(XmlElement node, std::string_view code) {
    if (code.empty()) return;
    if (!AirIsOfferCode(code)) InvalidData(kAnnualOffer, code, node);
    Text(node, kAnnualOffer, code);
}

void TXML1095C::AddMonthlyOffers(XmlElement node, const TMonthlyDistribution& offers) {
    const auto filled = std::count_if(offers.Months.begin(), offers.Months.end(),
                                      [](const std::string& month) { return !month.empty(); });
    if (!offers.AllMonths.empty() && filled > 0)
        datamodel::ErrorAbort(services_.Dialogs, "Offer of Coverage" + std::string(kDistributionConflict));
    if (offers.AllMonths.empty() && filled < 12) RequiredDataNotFound(kOfferRequired);
    if (!offers.AllMonths.empty()) return;
    for (std::size_t month = 0; month < 12; ++month)
        if (!AirIsOfferCode(offers.Months[month])) InvalidData(kOfferMonths[month], offers.Months[month], node);
    XmlElement group = node.AddChild(kMonthlyOfferGroup);
    for (std::size_t month = 0; month < 12; ++month) Text(group, kOfferMonths[month], offers.Months[month]);
}

void TXML1095C::AddAnnualContribution(XmlElement node, std::string_view amount) {
    if (!amount.empty()) Text(node, AnnualContributionElement(taxYear_), amount);
}

void TXML1095C::AddMonthGroup(XmlElement node, std::string_view groupName, const MonthNames& names,
                              const TMonthlyDistribution& months, std::string_view conflictName,
                              bool (*takes)(std::string_view value)) {
    if (std::all_of(months.Months.begin(), months.Months.end(), [](const std::string& m) { return m.empty(); }))
        return;
    if (!conflictName.empty() && !datamodel::TrimStr(months.AllMonths).empty())
        datamodel::ErrorAbort(services_.Dialogs, std::string(conflictName) + std::string(kDistributionConflict));
    for (std::size_t month = 0; month < 12; ++month)
        if (takes != nullptr && !months.Months[month].empty() && !takes(months.Months[month]))
            InvalidData(names[month], months.Months[month], node);
    XmlElement group = node.AddChild(groupName);
    for (std::size_t month = 0; month < 12; ++month)
        if (!months.Months[month].empty()) Text(group, names[month], months.Months[month]);
}

void TXML1095C::AddMonthlyContributions(XmlElement node, const TMonthlyDistribution& amounts) {
    AddMonthGroup(node, MonthlyContributionGroupElement(taxYear_), kContributionMonths, amounts, {}, nullptr);
}

void TXML1095C::AddAnnualSafeHarbor(XmlElement node, std::string_view code) {
    if (code.empty()) return;
    if (!AirIsSafeHarborCode(code)) InvalidData(kAnnualSafeHarbor, code, node);
    Text(node, kAnnualSafeHarbor, code);
}

void TXML1095C::AddMonthlySafeHarbors(XmlElement node, const TMonthlyDistribution& codes) {
    AddMonthGroup(node, kMonthlySafeHarborGroup, kSafeHarborMonths, codes, "Section 4980H Safe Harbor",
                  AirIsSafeHarborCode);
}

void TXML1095C::AddAnnualICHRAZip(XmlElement node, std::string_view zip) {
    if (zip.empty()) return;
    if (!AirIsZip(zip)) InvalidData(kAnnualICHRAZip, zip, node);
    Text(node, kAnnualICHRAZip, zip);
}

void TXML1095C::AddMonthlyICHRAZips(XmlElement node, const TMonthlyDistribution& zips) {
    AddMonthGroup(node, kMonthlyICHRAZipGroup, kICHRAZipMonths, zips, "Zip Code", AirIsZip);
}

std::optional<SelfInsuredCoverageFault> SelfInsuredCoverageFaultOf(bool selfInsured, int coveredCount) {
    if (selfInsured && coveredCount == 0)
        return SelfInsuredCoverageFault{"Employer provided self-insured coverage!", kCoveredIndividualRequired};
    if (!selfInsured && coveredCount > 0)
        return SelfInsuredCoverageFault{"Employer did not provide self-insured coverage!",
                                        "Covered Individuals are not permitted"};
    return std::nullopt;
}

void TXML1095C::AddCoveredIndividualInd(XmlElement node, bool selfInsured, int coveredCount) {
    if (const std::optional<SelfInsuredCoverageFault> fault = SelfInsuredCoverageFaultOf(selfInsured, coveredCount))
        datamodel::ErrorAbort(services_.Dialogs,
                              std::string(fault->Headline) + "\r\n\r\n" + std::string(fault->Reason));
    RefuseTooManyCovered(employeeName_, coveredCount);
    Text(node, kCoveredIndividualInd, Flag(selfInsured));
}

} // namespace efile
