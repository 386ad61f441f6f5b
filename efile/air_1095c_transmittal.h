// WriteAir1095CTransmittal: fills a TXML1095C with one 1094-C transmittal
// and its 1095-C records, in the document's order, from plain inputs: the
// client's and the 1094-C's values, the ALE member information by row, the
// other ALE group members, and the reportable employees with their offer
// and coverage rows and covered individuals. The filing run gathers the
// inputs from its tables; the writer makes the checks. Texts are
// Windows-1252. No Qt.
#pragma once

#include "efile/air_1095c_writer.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace efile {

// One row of the ALE member information (row 0 all 12 months, then
// January .. December); boxes "0" or "1", counts as text.
struct Air1094CMonthRow {
    std::string MECYes = "0";
    std::string MECNo = "0";
    std::string FTECount;
    std::string EmployeeCount;
    std::string Aggregated = "0";
};

struct Air1094CInput {
    // "P" production, "T" the IRS test system (test scenario ids written).
    std::string Mode = "P";
    std::string RTN;
    std::string TaxYear;
    bool Corrected = false;
    TCorrectedSubmissionInfoGrp CorrectedSubmission;
    // The receipt id of the transmission corrected, followed by "|1".
    std::string Receipt;
    TEmployerInformationGrp Employer;
    TMailingAddressGrp EmployerAddress;
    bool DGE = false;
    TGovtEntityEmployerInfoGrp GovtEntity;
    TMailingAddressGrp GovtEntityAddress;
    bool AuthoritativeTransmittal = false;
    int TotalALE = 0;
    bool AggregatedGroupMember = false;
    bool QualifyingOfferMethod = false;
    bool NinetyEightPctOfferMethod = false;
    // The jurat is written only when signed.
    bool Sign = false;
    std::string JuratPIN;
    std::string JuratTitle;
    std::string SignatureDate;
    std::array<Air1094CMonthRow, 13> Months;
    std::vector<TALEGroupMember> Members;
    // The client's telephone for questions (each employee's ALE contact).
    std::string TelephoneForQuestions;
};

// One row of the offer and coverage table (row 0 all 12 months): offer
// code, employee required contribution, safe harbor code, ICHRA ZIP code.
struct Air1095COfferRow {
    std::string Offer;
    std::string Contribution;
    std::string SafeHarbor;
    std::string ICHRAZip;
};

struct Air1095CEmployee {
    std::string Control;
    bool Corrected = false;
    std::string CorrectedRecordId;
    TEmployeeInfoGrp Employee;
    TMailingAddressGrp Address;
    std::string PlanStart;
    std::string Age;
    std::array<Air1095COfferRow, 13> Offers;
    bool SelfInsured = false;
    std::vector<TCoveredIndividual> Covered;
};

// The 1094-C, everything before the first employee, with `count` returns
// attached (0 for a corrected 1094-C).
void WriteAir1094CHeader(TXML1095C& writer, const Air1094CInput& transmittal, int count);
// One employee's 1095-C record, after the header.
void WriteAir1095CEmployee(TXML1095C& writer, const Air1094CInput& transmittal, const Air1095CEmployee& employee);

// Everything between BeginDocument and SaveDocument. A corrected 1094-C
// writes the transmittal only, with an attached count of 0.
void WriteAir1095CTransmittal(TXML1095C& writer, const Air1094CInput& transmittal,
                              std::span<const Air1095CEmployee> employees);

} // namespace efile
