// The AIR schemas' variations from tax year to tax year, in one place: the
// default namespace of the form-data and manifest documents, the element
// names that changed, the software ID, and the character-class checks the
// ACA writers apply before writing names, name controls, titles and
// address parts. The tax year is its four-digit text, compared as exact
// text; "2015" to "2024" are supported, and a name that has no value for
// the year is "unsupported". No routine raises; no state.
#pragma once

#include <string>
#include <string_view>

namespace efile {

inline constexpr std::string_view kAirUnsupported = "unsupported";

// The software ID for form letter "B" or "C" (either case) and the year;
// empty for any other letter or year.
std::string AIRSoftwareId(std::string_view formLetter, std::string_view taxYear);

// "urn:us:gov:treasury:irs:ext:aca:air:7.0" for 2015, ":ty16" .. ":ty24".
std::string AIRNamespaceForYear(std::string_view taxYear);

// Names that carry the "irs:" prefix for "2015" only (any other text gives
// the plain name).
std::string TaxYearElement(std::string_view taxYear);
std::string ForeignProvinceElement(std::string_view taxYear);
std::string ForeignPostalCodeElement(std::string_view taxYear);
std::string SignatureDateElement(std::string_view taxYear);
std::string BirthDateElement(std::string_view taxYear);

// Names with their own year list.
std::string PersonTINElement(std::string_view taxYear);
std::string CoverageOriginElement(std::string_view taxYear);
std::string MonthlyContributionGroupElement(std::string_view taxYear);
std::string AnnualContributionElement(std::string_view taxYear);
std::string CorrectedRecordGroupElement(std::string_view taxYear);
std::string CorrectedRecordNameElement(std::string_view taxYear);
std::string CorrectedRecordTINElement(std::string_view taxYear);
// Empty for a year whose schema has no such element (2024) and for an
// unsupported year.
std::string SHOPIdentificationElement(std::string_view taxYear);

// Character-class checks (ASCII letters and digits only; see each).
// Upper-cased and trimmed first; at most 4; A-Z first, then A-Z or "-".
bool IsValidPersonNameControl(std::string_view text);
// Upper-cased and trimmed first; at most 4; A-Z, 0-9, "-", "&".
bool IsValidBusinessNameControl(std::string_view text);
// Letters, "-", blank.
bool IsValidPersonNameText(std::string_view text);
// Letters, digits, blank, "-", "(", ")", "&"; not one of those signs alone.
bool IsValidBusinessNameText(std::string_view text);
// Letters, digits, blank, "-", "/"; not "-" or "/" alone.
bool IsValidAddressLineText(std::string_view text);
// Letters, blank.
bool IsValidCityText(std::string_view text);
// Exactly five digits (the empty text is refused).
bool IsValidUSZIP(std::string_view text);
// Empty, or exactly four digits.
bool IsValidUSZIPExtension(std::string_view text);
// Letters, digits, blank, "-", ".", "/".
bool IsValidForeignProvinceText(std::string_view text);
bool IsValidForeignPostalCodeText(std::string_view text);
// Letters, "-", blank.
bool IsValidPersonTitleText(std::string_view text);

} // namespace efile
