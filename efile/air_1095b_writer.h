// TXML1095B: writes the IRS AIR form-data file of one 1094-B transmittal
// and its 1095-B returns, "<client>_1095-B_<year>_<mmddyyyyhhmmss>.xml":
// the root "n1:Form109495BTransmittalUpstream" holding one
// "Form1094BUpstreamDetail" that holds one "Form1095BUpstreamDetail" per
// return (the responsible individual, the sponsoring employer, the issuer
// and the covered individuals), then the jurat. The shared document,
// element builders, checks and saving are TAirFormWriter's
// (air_form_writer.h); this adds the 1094-B filer's EIN and the three
// 1095-B groups.
#pragma once

#include "efile/air_form_writer.h"

#include <span>
#include <string>
#include <string_view>

namespace efile {

// The person in whose name the coverage is reported.
struct TResponsibleIndividualGrp {
    std::string FirstName;
    std::string MiddleInitial;
    std::string LastName;
    std::string Suffix;
    std::string NameControl;
    std::string TIN;
    // "YYYY-MM-DD" or empty.
    std::string BirthDate;
    // The origin of the health coverage ("A" .. "G").
    std::string OriginCode;
    std::string SHOPId;
};

struct TSponsoringEmployerInfoGrp {
    // Whether a sponsoring employer is reported at all.
    bool Present = false;
    std::string NameLine1;
    std::string NameLine2;
    std::string NameControl;
    std::string EIN;
};

struct TIssuerInfoGrp {
    std::string NameLine1;
    std::string NameLine2;
    std::string NameControl;
    // "SSN", "EIN", "N/A" or empty.
    std::string TINType;
    std::string EIN;
    std::string Phone;
};

class TXML1095B : public TAirFormWriter {
public:
    TXML1095B(AirWriterServices services, std::string_view folder, std::string_view formCode);
    ~TXML1095B() override;

    // 1094-B: "irs:EmployerEIN", nine digits.
    void AddEmployerEIN(XmlElement node, std::string_view tin);

    // 1095-B, one return.
    void AddResponsibleIndividual(XmlElement node, const TResponsibleIndividualGrp& person,
                                  const TMailingAddressGrp& address);
    void AddSponsoringEmployer(XmlElement node, const TSponsoringEmployerInfoGrp& sponsor,
                               const TMailingAddressGrp& address);
    void AddIssuer(XmlElement node, const TIssuerInfoGrp& issuer, const TMailingAddressGrp& address);
    // Every covered individual of the return of the responsible individual
    // `name`: at least one and at most the schema's limit, else the run ends
    // naming the return.
    void AddCoveredIndividuals(XmlElement node, std::string_view name, std::span<const TCoveredIndividual> covered);
};

} // namespace efile
