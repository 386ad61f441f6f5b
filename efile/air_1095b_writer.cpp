// TXML1095B: the 1094-B filer's EIN and the responsible individual,
// sponsoring employer, issuer and covered-individual groups of a 1095-B
// return (the shared document in air_form_writer.cpp).
#include "efile/air_1095b_writer.h"

#include "datamodel/text_routines.h"
#include "efile/aca_diff.h"
#include "efile/air_element_names.h"

namespace efile {

using namespace air;

namespace {

// The names of the 1094-B/1095-B document.
constexpr AirDocumentNames kAir1095BNames{kRootB, kMessageNamespaceB, kSchemaLocationB, kTransmittalB, kRecordB,
                                          kAttachedCountB};

} // namespace

TXML1095B::TXML1095B(AirWriterServices services, std::string_view folder, std::string_view formCode)
    : TAirFormWriter(services, folder, formCode, kAir1095BNames) {}

TXML1095B::~TXML1095B() = default;

void TXML1095B::AddEmployerEIN(XmlElement node, std::string_view tin) {
    Text(node, kEmployerEIN, datamodel::PadLeftZeros(9, tin));
}

void TXML1095B::AddResponsibleIndividual(XmlElement node, const TResponsibleIndividualGrp& person,
                                         const TMailingAddressGrp& address) {
    XmlElement group = node.AddChild(kResponsibleIndividual);
    AddPersonName(group.AddChild(kResponsibleIndividualName),
                  {person.FirstName, person.MiddleInitial, person.LastName, person.Suffix});
    AddPersonNameControl(group, person.NameControl);
    // Before 2017 the request type goes only with a TIN; from 2017 always.
    const bool tinAlways = taxYear_ >= "2017";
    if (!person.TIN.empty() || tinAlways) AddTINRequestType(group, "SSN");
    if (!person.TIN.empty()) {
        Text(group, PersonTINElement(taxYear_), person.TIN);
    } else {
        // The IRS needs a TIN or, failing that, the date of birth.
        if (person.BirthDate.empty()) RequiredDataNotFound(BirthDateElement(taxYear_));
        Text(group, BirthDateElement(taxYear_), person.BirthDate);
    }
    AddMailingAddress(group, address);
    // The schema requires the origin of the coverage: a return without one
    // would be rejected by the IRS.
    const std::string origin = datamodel::TrimStr(person.OriginCode);
    if (origin.empty())
        RequiredDataNotFound(CoverageOriginElement(taxYear_) + " (" +
                             datamodel::JoinWithBlanks(person.FirstName, person.LastName) + ")");
    Text(group, CoverageOriginElement(taxYear_), origin);
    const std::string shop = Cleaned(person.SHOPId);
    const std::string shopElement = SHOPIdentificationElement(taxYear_);
    if (!shop.empty() && !shopElement.empty()) Text(group, shopElement, shop);
}

void TXML1095B::AddSponsoringEmployer(XmlElement node, const TSponsoringEmployerInfoGrp& sponsor,
                                      const TMailingAddressGrp& address) {
    if (!sponsor.Present) return;
    XmlElement group = node.AddChild(kSponsoringEmployer);
    AddBusinessName(group, sponsor.NameLine1, sponsor.NameLine2);
    AddBusinessNameControl(group, sponsor.NameControl);
    // The EIN precedes the request type in this group.
    Text(group, kEIN, datamodel::PadLeftZeros(9, sponsor.EIN));
    Text(group, kTINRequestType, sponsor.EIN.empty() ? "UNKNOWN" : "BUSINESS_TIN");
    AddMailingAddress(group, address);
}

void TXML1095B::AddIssuer(XmlElement node, const TIssuerInfoGrp& issuer, const TMailingAddressGrp& address) {
    XmlElement group = node.AddChild(kIssuer);
    AddBusinessName(group, issuer.NameLine1, issuer.NameLine2);
    AddBusinessNameControl(group, issuer.NameControl);
    AddTINRequestType(group, issuer.TINType);
    Text(group, kEIN, datamodel::PadLeftZeros(9, issuer.EIN));
    AddContactPhone(group, issuer.Phone);
    AddMailingAddress(group, address);
}

void TXML1095B::AddCoveredIndividuals(XmlElement node, std::string_view name,
                                      std::span<const TCoveredIndividual> covered) {
    if (covered.empty()) Refuse(std::string(name) + ":\r\n\r\n" + std::string(kCoveredIndividualRequired));
    RefuseTooManyCovered(name, static_cast<int>(covered.size()));
    for (const TCoveredIndividual& individual : covered) AddCoveredIndividual(node, individual);
}

} // namespace efile
