// Taxpayer identification numbers (TINs): stored as nine digits without
// dashes together with a TIN type ("EIN", "SSN" or "N/A"), and shown,
// truncated, checked or hidden only through these routines. Also the
// cross-reference condition of the ACA acknowledgement files, the character
// shift that hides TIN fields in per-form backup files, and the 16-bit text
// checksum from which the key of a client's master-password scrambler is made.
// Pure functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {

// One covered person as read from a line of an ACA acknowledgement
// cross-reference file.
struct TXREFRecordInfo {
    std::string TIN;
    std::string BirthDate;
    std::string FirstName;
    std::string MiddleInitial;
    std::string LastName;
    std::string Suffix;
};

// The text shown for a TIN when its box is marked "applied for".
inline constexpr std::string_view kAppliedForText = "APPLIED FOR";

// The TIN for display: as given when it is blank or `noDashes` is set;
// otherwise, from the TIN zero-padded to nine characters, "EIN" gives
// "dd-ddddddd", "SSN" "ddd-dd-dddd", "N/A" an empty text, and any other type
// the TIN as given.
std::string FormatTIN(std::string_view tinType, std::string_view tin, bool noDashes = false);
// The TIN with only its last four digits shown (recipient copies): "N/A"
// gives an empty text; a blank TIN is given back as it is; "EIN" gives
// "XX-XXX" and "SSN" "XXX-XX-" followed by the last four of the zero-padded
// TIN; any other type the TIN as given.
std::string TruncateTIN(std::string_view tinType, std::string_view tin);
// "XXX-XX-" and the last four of the zero-padded SSN; for a blank SSN
// "APPLIED FOR" when `appliedFor` is set, else an empty text.
std::string TruncateSSN(std::string_view ssn, bool appliedFor);
// The employee TIN of the W-2 forms: as given when `unformatted` is set; else
// FormatTIN's text, and for a blank result "APPLIED FOR" when `appliedFor` is
// set, else "000-00-0000".
std::string FormatEmployeeTIN(std::string_view tinType, std::string_view tin, bool appliedFor,
                              bool unformatted);
// True for a malformed TIN or one that is never issued: the trimmed TIN has
// one to eight characters, a non-digit among its first nine, or is one of
// "000000000" .. "999999999" (all one digit), "123456789" and "987654321".
// A blank TIN is not invalid (callers report it as missing); characters after
// the ninth are not examined.
bool IsInvalidTIN(std::string_view tin);
// The SQL condition that finds the covered person in a return table: by the
// TIN's digits when it has any, else by birth date and the upper-cased names
// (the caller supplies them upper-cased). Double quotes inside the values are
// doubled, so a value can never end its literal.
std::string XREFWhereClause(const TXREFRecordInfo& info);
// Character shift of per-form backup files (`seed` 17 for TIN fields): the
// character at 1-based position i becomes code + seed + i (encode) or
// code - seed - i (decode), modulo 256. ShiftDecode(ShiftEncode(s)) == s.
std::string ShiftEncode(std::string_view s, int seed);
std::string ShiftDecode(std::string_view s, int seed);
// Checksum of the upper-cased, trimmed text: the sum of character code times
// 1-based position, modulo 65,536. Case and surrounding blanks do not matter.
uint16_t HashPassword(std::string_view s);

} // namespace datamodel
