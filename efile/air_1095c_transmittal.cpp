// WriteAir1095CTransmittal: the order of the 1094-C and 1095-C operations
// and the normalisation of the offer and coverage texts.
#include "efile/air_1095c_transmittal.h"

#include "datamodel/text_routines.h"

namespace efile {
namespace {

using datamodel::TrimStr;

// Amounts that begin with "." get a leading "0".
std::string AirTransmittalAmount(std::string_view text) {
    std::string amount = TrimStr(text);
    if (!amount.empty() && amount.front() == '.') amount.insert(amount.begin(), '0');
    return amount;
}

// ZIP codes zero-filled to five digits when given.
std::string AirTransmittalZip(std::string_view text) {
    const std::string zip = TrimStr(text);
    return zip.empty() ? zip : datamodel::PadLeftZeros(5, zip);
}

template <typename Normalise>
TMonthlyDistribution AirTransmittalColumn(const std::array<Air1095COfferRow, 13>& rows,
                                          std::string Air1095COfferRow::*column, Normalise normalise) {
    TMonthlyDistribution distribution;
    distribution.AllMonths = normalise(rows[0].*column);
    for (std::size_t month = 0; month < 12; ++month) distribution.Months[month] = normalise(rows[month + 1].*column);
    return distribution;
}

std::string AirTransmittalTrim(std::string_view text) { return TrimStr(text); }

void AirTransmittalMonths(TXML1095C& writer, const Air1094CInput& transmittal) {
    const Air1094CMonthRow& annual = transmittal.Months[0];
    const bool annualEmpty = annual.MECYes == "0" && annual.MECNo == "0" && annual.FTECount.empty() &&
                             annual.EmployeeCount.empty() && annual.Aggregated == "0";
    writer.BeginALEMemberInformation(writer.TransmittalNode);
    for (int row = annualEmpty ? 1 : 0; row <= 12; ++row) {
        const Air1094CMonthRow& current = transmittal.Months[static_cast<std::size_t>(row)];
        const TMonthlyInfo info{annual.MECYes,   annual.MECNo,  annual.FTECount,     annual.EmployeeCount,
                                annual.Aggregated, current.MECYes, current.MECNo,     current.FTECount,
                                current.EmployeeCount, current.Aggregated};
        writer.AddALEMonth(row, info, transmittal.AggregatedGroupMember);
    }
    if (!transmittal.AggregatedGroupMember) return;
    for (const TALEGroupMember& member : transmittal.Members) writer.AddOtherALEMember(writer.TransmittalNode, member);
}

void AirTransmittalEmployeeBody(TXML1095C& writer, const Air1094CInput& transmittal, const Air1095CEmployee& employee) {
    writer.BeginRecord();
    XmlElement record = writer.RecordNode;
    writer.AddTestScenarioId(record, transmittal.Mode, employee.Control);
    writer.AddCorrectedInd(record, employee.Corrected);
    writer.AddCorrectedRecordInfo(record, {employee.Corrected, TrimStr(employee.CorrectedRecordId),
                                           TrimStr(employee.Employee.FirstName), {},
                                           TrimStr(employee.Employee.LastName), {}, {}});
    writer.AddTaxYear(record, transmittal.TaxYear);
    writer.AddEmployeeInfo(record, employee.Employee, employee.Address);
    writer.AddALEContactPhone(record, transmittal.TelephoneForQuestions);
    writer.AddStartMonth(record, employee.PlanStart);
    writer.AddAge(record, employee.Age);
    writer.BeginOfferAndCoverage(record);
    XmlElement offer = writer.OfferNode;
    const auto offers = AirTransmittalColumn(employee.Offers, &Air1095COfferRow::Offer, AirTransmittalTrim);
    writer.AddAnnualOffer(offer, offers.AllMonths);
    writer.AddMonthlyOffers(offer, offers);
    const auto amounts =
        AirTransmittalColumn(employee.Offers, &Air1095COfferRow::Contribution, AirTransmittalAmount);
    writer.AddAnnualContribution(offer, amounts.AllMonths);
    writer.AddMonthlyContributions(offer, amounts);
    const auto harbors = AirTransmittalColumn(employee.Offers, &Air1095COfferRow::SafeHarbor, AirTransmittalTrim);
    writer.AddAnnualSafeHarbor(offer, harbors.AllMonths);
    writer.AddMonthlySafeHarbors(offer, harbors);
    const auto zips = AirTransmittalColumn(employee.Offers, &Air1095COfferRow::ICHRAZip, AirTransmittalZip);
    writer.AddAnnualICHRAZip(offer, zips.AllMonths);
    writer.AddMonthlyICHRAZips(offer, zips);
    writer.AddCoveredIndividualInd(record, employee.SelfInsured, static_cast<int>(employee.Covered.size()));
    for (const TCoveredIndividual& individual : employee.Covered) writer.AddCoveredIndividual(record, individual);
}

} // namespace

void WriteAir1095CEmployee(TXML1095C& writer, const Air1094CInput& transmittal, const Air1095CEmployee& employee) {
    AirTransmittalEmployeeBody(writer, transmittal, employee);
}

void WriteAir1094CHeader(TXML1095C& writer, const Air1094CInput& transmittal, int count) {
    XmlElement node = writer.TransmittalNode;
    writer.AddSubmissionId(node);
    writer.AddOriginalSubmissionId(node, {});
    writer.AddTestScenarioId(node, transmittal.Mode, transmittal.RTN);
    writer.AddTaxYear(node, transmittal.TaxYear);
    writer.AddCorrectedInd(node, transmittal.Corrected);
    writer.AddCorrectedSubmissionInfo(node, transmittal.Corrected, transmittal.CorrectedSubmission,
                                      transmittal.Receipt);
    writer.AddEmployerInformation(node, transmittal.Employer, transmittal.EmployerAddress);
    if (transmittal.DGE) writer.AddGovtEntityEmployer(node, transmittal.GovtEntity, transmittal.GovtEntityAddress);
    writer.AddAttachedCount(node, transmittal.Corrected ? 0 : count);
    writer.AddAuthoritativeTransmittal(node, transmittal.AuthoritativeTransmittal);
    if (transmittal.AuthoritativeTransmittal) {
        writer.AddALEMemberTotal(node, transmittal.TotalALE);
        writer.AddAggregatedGroupMember(node, transmittal.AggregatedGroupMember);
        writer.AddQualifyingOfferMethod(node, transmittal.QualifyingOfferMethod);
        writer.AddNinetyEightPctOfferMethod(node, transmittal.NinetyEightPctOfferMethod);
    }
    if (transmittal.Sign) {
        writer.AddJuratPIN(node, transmittal.JuratPIN);
        writer.AddSignerTitle(node, transmittal.JuratTitle);
        writer.AddSignatureDate(node, transmittal.SignatureDate);
    }
    if (transmittal.AuthoritativeTransmittal) AirTransmittalMonths(writer, transmittal);
}

void WriteAir1095CTransmittal(TXML1095C& writer, const Air1094CInput& transmittal,
                              std::span<const Air1095CEmployee> employees) {
    const std::size_t count = transmittal.Corrected ? 0 : employees.size();
    WriteAir1094CHeader(writer, transmittal, static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) WriteAir1095CEmployee(writer, transmittal, employees[i]);
}

} // namespace efile
