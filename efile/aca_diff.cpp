// The AIR year variations as one table of names per supported tax year,
// and the character-class checks as allowed-character sets.
#include "efile/aca_diff.h"

#include "datamodel/text_routines.h"
#include "efile/air_software_ids.h"

#include <array>
#include <cctype>

namespace efile {
namespace {

// The names of one tax year.
struct AcaYearNames {
    std::string_view TaxYear;
    std::string_view Namespace;
    std::string_view PersonTIN;
    std::string_view CoverageOrigin;
    std::string_view MonthlyContribution;
    std::string_view AnnualContribution;
    std::string_view CorrectedGroup;
    std::string_view CorrectedName;
    std::string_view CorrectedTIN;
    // The responsible individual's SHOP identification number; empty where
    // the year's schema has none.
    std::string_view SHOPIdentification;
};

constexpr std::string_view kAcaNs = "urn:us:gov:treasury:irs:ext:aca:air:";
constexpr std::string_view kAcaShop = "irs:SHOPIdentificationNum";

#define QY_ACA_OLD(year, ns, tin)                                                                          \
    AcaYearNames {                                                                                         \
        year, ns, tin, "PolicyOriginCd", "MonthlyShareOfLowestCostMonthlyPremGrp",                         \
            "AnnlShrLowestCostMthlyPremAmt", "CorrectedRecordInfoGrp", "CorrectedRecordPayeeName",         \
            "CorrectedRecordPayeeTIN", kAcaShop                                                            \
    }
#define QY_ACA_NEW(year, ns, tin, shop)                                                                    \
    AcaYearNames {                                                                                         \
        year, ns, tin, "HealthCoverageOriginCd", "MonthlyEmployeeRequiredContriGrp",                       \
            "AnnlEmployeeRequiredContriAmt", "CorrectedRecordRecipientGrp", "CorrectedRecRecipientPrsnName", \
            "CorrectedRecRecipientTIN", shop                                                               \
    }

constexpr std::array<AcaYearNames, 10> kAcaYears{{
    QY_ACA_OLD("2015", "7.0", "irs:SSN"),
    QY_ACA_OLD("2016", "ty16", "irs:SSN"),
    QY_ACA_NEW("2017", "ty17", "irs:TIN", kAcaShop),
    QY_ACA_NEW("2018", "ty18", "irs:TIN", kAcaShop),
    QY_ACA_NEW("2019", "ty19", "TIN", kAcaShop),
    QY_ACA_NEW("2020", "ty20", "TIN", kAcaShop),
    QY_ACA_NEW("2021", "ty21", "TIN", kAcaShop),
    QY_ACA_NEW("2022", "ty22", "TIN", kAcaShop),
    QY_ACA_NEW("2023", "ty23", "TIN", kAcaShop),
    QY_ACA_NEW("2024", "ty24", "TIN", ""),
}};

#undef QY_ACA_OLD
#undef QY_ACA_NEW

const AcaYearNames* AcaDiffYear(std::string_view taxYear) {
    for (const AcaYearNames& row : kAcaYears)
        if (row.TaxYear == taxYear) return &row;
    return nullptr;
}

std::string AcaDiffName(std::string_view taxYear, std::string_view AcaYearNames::*field) {
    const AcaYearNames* row = AcaDiffYear(taxYear);
    return std::string(row == nullptr ? kAirUnsupported : row->*field);
}

std::string AcaDiffPrefixed2015(std::string_view taxYear, std::string_view name) {
    return taxYear == "2015" ? "irs:" + std::string(name) : std::string(name);
}

bool AcaDiffLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool AcaDiffDigit(char c) { return c >= '0' && c <= '9'; }

// Every character a letter (when `letters`), a digit (when `digits`) or one
// of `signs`.
bool AcaDiffOnly(std::string_view text, bool letters, bool digits, std::string_view signs) {
    for (char c : text)
        if (!((letters && AcaDiffLetter(c)) || (digits && AcaDiffDigit(c)) || signs.find(c) != std::string_view::npos))
            return false;
    return true;
}

std::string AcaDiffControl(std::string_view text) {
    std::string control(text);
    for (char& c : control)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return datamodel::TrimStr(control);
}

} // namespace

std::string AIRSoftwareId(std::string_view formLetter, std::string_view taxYear) {
    const std::string letter = AcaDiffControl(formLetter);
    for (const AirSoftwareIdRow& row : kAirSoftwareIds) {
        if (row.TaxYear != taxYear) continue;
        if (letter == "B") return std::string(row.FormB);
        if (letter == "C") return std::string(row.FormC);
    }
    return {};
}

std::string AIRNamespaceForYear(std::string_view taxYear) {
    const AcaYearNames* row = AcaDiffYear(taxYear);
    return row == nullptr ? std::string(kAirUnsupported) : std::string(kAcaNs) + std::string(row->Namespace);
}

std::string TaxYearElement(std::string_view taxYear) { return AcaDiffPrefixed2015(taxYear, "TaxYr"); }
std::string ForeignProvinceElement(std::string_view taxYear) {
    return AcaDiffPrefixed2015(taxYear, "ForeignProvinceNm");
}
std::string ForeignPostalCodeElement(std::string_view taxYear) {
    return AcaDiffPrefixed2015(taxYear, "ForeignPostalCd");
}
std::string SignatureDateElement(std::string_view taxYear) { return AcaDiffPrefixed2015(taxYear, "SignatureDt"); }
std::string BirthDateElement(std::string_view taxYear) { return AcaDiffPrefixed2015(taxYear, "BirthDt"); }

std::string PersonTINElement(std::string_view taxYear) { return AcaDiffName(taxYear, &AcaYearNames::PersonTIN); }
std::string CoverageOriginElement(std::string_view taxYear) {
    return AcaDiffName(taxYear, &AcaYearNames::CoverageOrigin);
}
std::string MonthlyContributionGroupElement(std::string_view taxYear) {
    return AcaDiffName(taxYear, &AcaYearNames::MonthlyContribution);
}
std::string AnnualContributionElement(std::string_view taxYear) {
    return AcaDiffName(taxYear, &AcaYearNames::AnnualContribution);
}
std::string CorrectedRecordGroupElement(std::string_view taxYear) {
    return AcaDiffName(taxYear, &AcaYearNames::CorrectedGroup);
}
std::string SHOPIdentificationElement(std::string_view taxYear) {
    const AcaYearNames* row = AcaDiffYear(taxYear);
    return std::string(row == nullptr ? std::string_view{} : row->SHOPIdentification);
}
std::string CorrectedRecordNameElement(std::string_view taxYear) {
    return AcaDiffName(taxYear, &AcaYearNames::CorrectedName);
}
std::string CorrectedRecordTINElement(std::string_view taxYear) {
    return AcaDiffName(taxYear, &AcaYearNames::CorrectedTIN);
}

bool IsValidPersonNameControl(std::string_view text) {
    const std::string control = AcaDiffControl(text);
    if (control.empty()) return true;
    if (control.size() > 4 || !(control[0] >= 'A' && control[0] <= 'Z')) return false;
    for (char c : control)
        if (!((c >= 'A' && c <= 'Z') || c == '-')) return false;
    return true;
}

bool IsValidBusinessNameControl(std::string_view text) {
    const std::string control = AcaDiffControl(text);
    if (control.size() > 4) return false;
    for (char c : control)
        if (!((c >= 'A' && c <= 'Z') || AcaDiffDigit(c) || c == '-' || c == '&')) return false;
    return true;
}

bool IsValidPersonNameText(std::string_view text) { return AcaDiffOnly(text, true, false, "- "); }

bool IsValidBusinessNameText(std::string_view text) {
    const std::string trimmed = datamodel::TrimStr(text);
    if (trimmed == "-" || trimmed == "(" || trimmed == ")" || trimmed == "&") return false;
    return AcaDiffOnly(text, true, true, " -()&");
}

bool IsValidAddressLineText(std::string_view text) {
    const std::string trimmed = datamodel::TrimStr(text);
    if (trimmed == "-" || trimmed == "/") return false;
    return AcaDiffOnly(text, true, true, " -/");
}

bool IsValidCityText(std::string_view text) { return AcaDiffOnly(text, true, false, " "); }

bool IsValidUSZIP(std::string_view text) { return text.size() == 5 && AcaDiffOnly(text, false, true, ""); }

bool IsValidUSZIPExtension(std::string_view text) {
    return text.empty() || (text.size() == 4 && AcaDiffOnly(text, false, true, ""));
}

bool IsValidForeignProvinceText(std::string_view text) { return AcaDiffOnly(text, true, true, " -./"); }
bool IsValidForeignPostalCodeText(std::string_view text) { return AcaDiffOnly(text, true, true, " -./"); }
bool IsValidPersonTitleText(std::string_view text) { return AcaDiffOnly(text, true, false, "- "); }

} // namespace efile
