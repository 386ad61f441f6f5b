// WriteAir1095BTransmittal: fills a TXML1095B with one 1094-B transmittal
// and its 1095-B returns, in the document's order, from plain inputs: the
// filer's values and the reportable returns with their responsible
// individual, sponsoring employer, issuer and covered individuals. The
// filing run gathers the inputs from its tables; the writer makes the
// checks. Texts are Windows-1252. No Qt.
#pragma once

#include "efile/air_1095b_writer.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace efile {

struct Air1094BInput {
    // "P" production, "T" the IRS test system (test scenario ids written).
    std::string Mode = "P";
    std::string RTN;
    std::string TaxYear;
    std::string NameLine1;
    std::string NameLine2;
    std::string NameControl;
    // "SSN", "EIN", "N/A" or empty.
    std::string TINType;
    std::string TIN;
    // The client's ACA telephone.
    std::string Phone;
    TMailingAddressGrp Address;
    // The jurat is written only when signed.
    bool Sign = false;
    std::string JuratPIN;
    std::string JuratTitle;
    std::string SignatureDate;
};

struct Air1095BReturn {
    std::string Control;
    bool Corrected = false;
    std::string CorrectedRecordId;
    TResponsibleIndividualGrp Responsible;
    TMailingAddressGrp Address;
    // The responsible individual's own coverage: not covered, or "1" all
    // year, else the twelve month flags.
    bool ResponsibleNotCovered = false;
    std::string ResponsibleAllMonths;
    std::array<std::string, 12> ResponsibleMonths;
    TSponsoringEmployerInfoGrp Sponsor;
    TMailingAddressGrp SponsorAddress;
    TIssuerInfoGrp Issuer;
    TMailingAddressGrp IssuerAddress;
    // The covered-individual rows of the return.
    std::vector<TCoveredIndividual> Covered;
};

// Everything between BeginDocument and SaveDocument.
void WriteAir1095BTransmittal(TXML1095B& writer, const Air1094BInput& transmittal,
                              std::span<const Air1095BReturn> returns);

// The same in three steps, for a caller that reads its returns one at a
// time: the 1094-B of `count` returns, one return, then the jurat.
void WriteAir1094BHeader(TXML1095B& writer, const Air1094BInput& transmittal, int count);
void WriteAir1095BReturn(TXML1095B& writer, const Air1094BInput& transmittal, const Air1095BReturn& entry);
void WriteAir1094BJurat(TXML1095B& writer, const Air1094BInput& transmittal);

} // namespace efile
