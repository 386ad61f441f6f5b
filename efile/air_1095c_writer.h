// TXML1095C: writes the IRS AIR form-data file of one 1094-C transmittal
// and its 1095-C returns, "<client>_1095-C_<year>_<mmddyyyyhhmmss>.xml":
// the root "n1:Form109495CTransmittalUpstream" holding one
// "Form1094CUpstreamDetail" that holds one "Form1095CUpstreamDetail" per
// employee. The caller (the 1095-C filing run) fills plain records and
// calls the operations in the document's order; the writer knows element
// names and order, value formats and checks (the shared ones in
// air_form_writer.h). It reads only the active client's id, tax year and
// two contact names, through AirClient.
#pragma once

#include "efile/air_element_names.h"
#include "efile/air_form_writer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace efile {






struct TEmployerInformationGrp {
    std::string NameLine1;
    std::string NameLine2;
    std::string NameControl;
    std::string TINType;
    std::string EIN;
    std::string Phone;
};
using TGovtEntityEmployerInfoGrp = TEmployerInformationGrp;

struct TALEGroupMember {
    std::string NameLine1;
    std::string NameLine2;
    std::string NameControl;
    std::string EIN;
};

// One row of the ALE member information; box values are "0" or "1".
struct TMonthlyInfo {
    std::string AnnualMECYes;
    std::string AnnualMECNo;
    std::string AnnualFTECount;
    std::string AnnualEmployeeCount;
    std::string AnnualAggregated;
    std::string MECYes;
    std::string MECNo;
    std::string FTECount;
    std::string EmployeeCount;
    std::string Aggregated;
};

struct TCorrectedSubmissionInfoGrp {
    std::string PayerNameLine1;
    std::string PayerNameLine2;
    std::string PayerTIN;
};


struct TEmployeeInfoGrp {
    std::string FirstName;
    std::string MiddleInitial;
    std::string LastName;
    std::string Suffix;
    std::string NameControl;
    std::string SSN;
};

// One line of Part II: the "All 12 Months" text and January .. December.
struct TMonthlyDistribution {
    std::string AllMonths;
    std::array<std::string, 12> Months;
};


// The box values joined: "00" -> "0", "10" -> "1", "01" -> "2", "11" -> "3";
// anything else "".
std::string MECOfferCode(std::string_view yes, std::string_view no);
// The trimmed text, "0" when empty.
std::string ZeroIfBlank(std::string_view text);

// The rule between an employee's self-insured coverage and its covered
// individuals, which the filing run enforces and Verify reports: a
// self-insured employee has at least one covered individual, an employee
// who is not self-insured has none. A broken rule: what is wrong and why;
// std::nullopt when the two agree.
struct SelfInsuredCoverageFault {
    std::string_view Headline;
    std::string_view Reason;
};
std::optional<SelfInsuredCoverageFault> SelfInsuredCoverageFaultOf(bool selfInsured, int coveredCount);

class TXML1095C : public TAirFormWriter {
public:
    TXML1095C(AirWriterServices services, std::string_view folder, std::string_view formCode);
    ~TXML1095C() override;

    XmlElement OfferNode;

    // 1094-C.
    void AddCorrectedSubmissionInfo(XmlElement node, bool correcting, const TCorrectedSubmissionInfoGrp& info,
                                    std::string_view receiptText);
    void AddEmployerInformation(XmlElement node, const TEmployerInformationGrp& employer,
                                const TMailingAddressGrp& address);
    void AddGovtEntityEmployer(XmlElement node, const TGovtEntityEmployerInfoGrp& employer,
                               const TMailingAddressGrp& address);
    void AddAuthoritativeTransmittal(XmlElement node, bool flag);
    void AddALEMemberTotal(XmlElement node, int count);
    void AddAggregatedGroupMember(XmlElement node, bool flag);
    void AddQualifyingOfferMethod(XmlElement node, bool flag);
    void AddNinetyEightPctOfferMethod(XmlElement node, bool flag);
    void BeginALEMemberInformation(XmlElement node);
    void AddALEMonth(int row, const TMonthlyInfo& info, bool aggregatedGroupMember);
    void AddOtherALEMember(XmlElement node, const TALEGroupMember& member);

    // 1095-C, one employee. A value outside its element's schema type (a
    // plan start month "00" to "12", an age 1 to 120, an offer of coverage
    // code "1A" to "1Z", a safe harbor code "2A" to "2H", a five-digit
    // ICHRA ZIP code) ends the run with "Invalid Data:" naming the element,
    // the value and the node; nothing is written.
    void AddEmployeeInfo(XmlElement node, const TEmployeeInfoGrp& employee, const TMailingAddressGrp& address);
    void AddALEContactPhone(XmlElement node, std::string_view phone);
    void AddStartMonth(XmlElement node, std::string_view planStartMonth);
    void AddAge(XmlElement node, std::string_view age);
    void BeginOfferAndCoverage(XmlElement node);
    void AddAnnualOffer(XmlElement node, std::string_view code);
    void AddMonthlyOffers(XmlElement node, const TMonthlyDistribution& offers);
    void AddAnnualContribution(XmlElement node, std::string_view amount);
    void AddMonthlyContributions(XmlElement node, const TMonthlyDistribution& amounts);
    void AddAnnualSafeHarbor(XmlElement node, std::string_view code);
    void AddMonthlySafeHarbors(XmlElement node, const TMonthlyDistribution& codes);
    void AddAnnualICHRAZip(XmlElement node, std::string_view zip);
    void AddMonthlyICHRAZips(XmlElement node, const TMonthlyDistribution& zips);
    void AddCoveredIndividualInd(XmlElement node, bool selfInsured, int coveredCount);

private:
    void AddEmployerGroup(XmlElement node, std::string_view group, const TEmployerInformationGrp& employer,
                          const TMailingAddressGrp& address, const AirPersonName& contact);
    // The months' group, its values checked by `takes` first (nullptr:
    // none): a value it refuses ends the run with "Invalid Data:".
    void AddMonthGroup(XmlElement node, std::string_view group, const air::MonthNames& names,
                       const TMonthlyDistribution& months, std::string_view conflictName,
                       bool (*takes)(std::string_view value));

    XmlElement aleMemberInformation_;
    std::string employeeName_;
};

} // namespace efile
