// WriteAir1095BTransmittal: the order of the 1094-B and 1095-B operations,
// and the responsible individual listed first among the covered ones.
#include "efile/air_1095b_transmittal.h"

#include "datamodel/text_routines.h"

namespace efile {
namespace {

using datamodel::TrimStr;

// The covered individuals of `entry`: the responsible individual first,
// unless not covered, then the rows.
std::vector<TCoveredIndividual> Air1095BCovered(const Air1095BReturn& entry) {
    std::vector<TCoveredIndividual> covered;
    covered.reserve(entry.Covered.size() + 1);
    if (!entry.ResponsibleNotCovered) {
        const TResponsibleIndividualGrp& person = entry.Responsible;
        TCoveredIndividual self;
        self.FirstName = person.FirstName;
        self.MiddleInitial = person.MiddleInitial;
        self.LastName = person.LastName;
        self.Suffix = person.Suffix;
        self.NameControl = person.NameControl;
        self.TIN = person.TIN;
        self.BirthDate = person.BirthDate;
        self.AllMonths = entry.ResponsibleAllMonths;
        self.Months = entry.ResponsibleMonths;
        covered.push_back(std::move(self));
    }
    covered.insert(covered.end(), entry.Covered.begin(), entry.Covered.end());
    return covered;
}

} // namespace

void WriteAir1095BReturn(TXML1095B& writer, const Air1094BInput& transmittal, const Air1095BReturn& entry) {
    writer.BeginRecord();
    XmlElement record = writer.RecordNode;
    writer.AddTestScenarioId(record, transmittal.Mode, entry.Control);
    writer.AddCorrectedInd(record, entry.Corrected);
    writer.AddCorrectedRecordInfo(record, {entry.Corrected, TrimStr(entry.CorrectedRecordId),
                                           TrimStr(entry.Responsible.FirstName), {},
                                           TrimStr(entry.Responsible.LastName), {}, {}});
    writer.AddTaxYear(record, transmittal.TaxYear);
    writer.AddResponsibleIndividual(record, entry.Responsible, entry.Address);
    writer.AddSponsoringEmployer(record, entry.Sponsor, entry.SponsorAddress);
    writer.AddIssuer(record, entry.Issuer, entry.IssuerAddress);
    writer.AddCoveredIndividuals(record,
                                 datamodel::JoinWithBlanks(entry.Responsible.FirstName, entry.Responsible.LastName),
                                 Air1095BCovered(entry));
}

void WriteAir1094BHeader(TXML1095B& writer, const Air1094BInput& transmittal, int count) {
    XmlElement node = writer.TransmittalNode;
    writer.AddSubmissionId(node);
    writer.AddOriginalSubmissionId(node, {});
    writer.AddTestScenarioId(node, transmittal.Mode, transmittal.RTN);
    writer.AddTaxYear(node, transmittal.TaxYear);
    writer.AddBusinessName(node, transmittal.NameLine1, transmittal.NameLine2);
    writer.AddBusinessNameControl(node, transmittal.NameControl);
    writer.AddTINRequestType(node, transmittal.TINType);
    writer.AddEmployerEIN(node, transmittal.TIN);
    writer.AddContactName(node, writer.AcaContact());
    writer.AddContactPhone(node, transmittal.Phone);
    writer.AddMailingAddress(node, transmittal.Address);
    writer.AddAttachedCount(node, count);
}

void WriteAir1094BJurat(TXML1095B& writer, const Air1094BInput& transmittal) {
    if (!transmittal.Sign) return;
    XmlElement node = writer.TransmittalNode;
    writer.AddJuratPIN(node, transmittal.JuratPIN);
    writer.AddSignerTitle(node, transmittal.JuratTitle);
    writer.AddSignatureDate(node, transmittal.SignatureDate);
}

void WriteAir1095BTransmittal(TXML1095B& writer, const Air1094BInput& transmittal,
                              std::span<const Air1095BReturn> returns) {
    WriteAir1094BHeader(writer, transmittal, static_cast<int>(returns.size()));
    for (const Air1095BReturn& entry : returns) WriteAir1095BReturn(writer, transmittal, entry);
    WriteAir1094BJurat(writer, transmittal);
}

} // namespace efile
