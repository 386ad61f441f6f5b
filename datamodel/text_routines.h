// The small text routines that every part of the program shares: cutting and
// padding fixed-position fields, trimming and cleaning, case, checks, numbers
// and money fields, address lines, comma-separated lines and dates.
//
// Texts are single-byte (Windows-1252) strings whose positions count from 1,
// as the callers' field layouts do. "Blank" is the character code 32; "trim"
// removes leading and trailing characters of code 32 or lower. Routines that
// take a std::string& change it in place; the others leave their argument
// alone and return a new text, allocating nothing but that result.
//
// None of them raises for ordinary input; TextToAmount alone raises the
// platform's conversion error for a text that is not a number.
// Pure functions; safe from any thread.
#pragma once

#include "platform/base/currency.h"
#include "platform/datetime/date_time.h"
#include "platform/text/trim.h"

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace datamodel {

using platform::Currency;

// ---- Cutting and padding --------------------------------------------------
// The copy routines take the text first, the pad routines the width first.

// `count` copies of `ch`; empty when `count` is 0 or negative.
std::string RepeatChar(char ch, int count);
// `count` blanks / `count` zeros ("0"); empty when `count` <= 0.
std::string Spaces(int count);
std::string Zeros(int count);

// The first (last) `count` characters of `s`; `s` itself when it is shorter;
// empty when `count` <= 0.
std::string CopyLeft(std::string_view s, int count);
std::string CopyRight(std::string_view s, int count);

// Fixed-field read: the `count` characters from position `from` (1-based)
// when the whole field lies inside `s`; otherwise `count` blanks, even when
// part of the field is present (and also for a `from` below 1). The result
// always has `count` characters (none when `count` <= 0).
std::string CopyMid(std::string_view s, int from, int count);

// `s` right-justified in `width` characters with blanks on the left; a longer
// `s` keeps its rightmost `width` characters. Empty when `width` <= 0.
std::string PadLeft(int width, std::string_view s);
// `s` left-justified in `width` characters with blanks on the right; a longer
// `s` keeps its first `width` characters. Empty when `width` <= 0.
std::string PadRight(int width, std::string_view s);
// `s` zero-filled on the left to `width` characters; a longer `s` keeps its
// rightmost `width` characters. Empty when `width` <= 0.
std::string PadLeftZeros(int width, std::string_view s);

// ---- Trimming and cleaning ------------------------------------------------

// `s` without leading and trailing characters of code 32 or lower (the
// platform's routine, platform/text/trim.h).
using platform::TrimStr;
// True when `s` holds a character above code 32.
bool HasText(std::string_view s);
// Cuts `s` before its first character of code 0.
void TrimAtNull(std::string& s);
// `s` without any blank / without any "&".
std::string StripBlanks(std::string_view s);
std::string StripAmpersands(std::string_view s);
// Deletes every ",".
void StripCommas(std::string& s);
// Trims first when `trimFirst`; then deletes every double quote.
void StripQuotes(std::string& s, bool trimFirst);
// Trims, then deletes every "-".
void StripDashes(std::string& s);
// When `s` has text, deletes every character other than "0" to "9"; a text
// of blanks only is left as it is.
void KeepDigits(std::string& s);
// When `s` has text, every character other than "A"-"Z", "a"-"z", "0"-"9",
// blank, "&" and "-" becomes a blank; the length does not change.
void BlankInvalidChars(std::string& s);
// The first "$" becomes a blank.
void BlankDollarSign(std::string& s);
// Every character of code 160 (no-break space) becomes a blank.
void ReplaceNbsp(std::string& s);
// Deletes a final ";".
void DropTrailingSemicolon(std::string& s);
// `s` without a final "|".
std::string DropTrailingBar(std::string_view s);
// The part of `s` before its first "|"; empty when there is none or it is the
// first character.
std::string TextBeforeBar(std::string_view s);
// `s` without a final backslash.
std::string StripBackslash(std::string_view s);
// `s` with a final backslash added unless present ("" gives "\").
std::string AddBackslash(std::string_view s);
// `s` with a final "." added unless present ("" gives ".").
std::string AddPeriod(std::string_view s);
// `s` + "'" when it ends in "S" or "s", else `s` + "'s" ("" gives "'s").
std::string Possessive(std::string_view s);
// `s` with every backslash replaced by "/".
std::string ToForwardSlashes(std::string_view s);
// Names and addresses for the ACA XML: trims; deletes ":", ";", "_", "(",
// ")", "/", ".", "@", "'" and ","; folds "##" to "#", then writes each "#" as
// "APT"; folds "--" to "-" and double blanks to one; trims again.
void CleanAddressText(std::string& s);
// The trimmed `a`, then a blank and the trimmed part for each of `b`, `c` and
// `d` that is not empty (an empty `a` leaves a leading blank before `b`).
std::string JoinWithBlanks(std::string_view a, std::string_view b, std::string_view c = {},
                           std::string_view d = {});

// ---- Case -----------------------------------------------------------------

// `s` unchanged when `apply` is false. Otherwise the first character and each
// one after a blank or "." is upper-cased ("a"-"z" only), and then each small
// word of the registry's title-case list ("An", "And", "For", "In", "Of",
// "Or", "The", "To", "With") standing between blanks gets a lower-case first
// letter, so the first and last words keep their capital.
std::string TitleCase(std::string_view s, bool apply);
// TitleCase of `s` with its letters "A"-"Z" lower-cased first.
std::string ProperCase(std::string_view s);

// ---- Checks ---------------------------------------------------------------

// The characters that a file name may not hold.
inline constexpr std::string_view InvalidFileNameChars = "\"'*+/:;<=>?[\\]|";

// True when every character is "A"-"Z", "a"-"z", "0"-"9", "-", "." or "_"
// (so for an empty `s`).
bool IsEmailText(std::string_view s);
// True for local@domain: a local part that is not empty, a domain of at least
// five characters with a "." no later than two characters before its end,
// and both parts made of e-mail characters (so a second "@" fails).
bool IsValidEmail(std::string_view s);
// False for an empty `s`, for the device names "CON", "NUL", "PRN", "AUX",
// "COM1".."COM9", "LPT1".."LPT9" (compared case-sensitively) and for a name
// holding one of InvalidFileNameChars; else true.
bool IsValidFileName(std::string_view s);

// ---- Numbers and money ----------------------------------------------------

// The field Copy(s, from, count) (whatever part of it is present) read as a
// number of cents; zero when it is not a valid number (blanks included).
Currency CopyAmount(std::string_view s, int from, int count);
// The amount written in `s` ("12.5", "-3", blanks around allowed); a blank
// `s` is zero. With `impliedDecimal` and no "." in `s`, the last two digits
// are cents (the value divided by 100, rounded to four decimals with halves
// to even). Raises platform::EConvertError "'<s>' is not a valid floating
// point value" for any other text.
Currency TextToAmount(std::string_view s, bool impliedDecimal);
// Electronic-file money field: the amount in whole cents (fractions of a cent
// dropped toward zero, no sign) zero-filled to `width`; a negative amount
// gives "-" and the cents zero-filled to `width` - 1 characters.
std::string FormatCentsField(int width, Currency amount);
// The digits and "." of `s` read as a number, negated once for each "(" and
// each "-" of `s`, written in the shortest general format ("2468.5", "-12");
// "0" when no valid number remains.
std::string CleanNumberText(std::string_view s);
// An amount with thousands separators with its leading zeros blanked: from
// the first character, "(", ")" and "-" are passed over and each "0" and ","
// becomes a blank, up to the first other character; a zero amount keeps a
// "0" before its ".00" ("0,000.00" gives "    0.00").
std::string SuppressLeadingZeros(std::string_view s);
// SuppressLeadingZeros in place: the text keeps its length.
void SuppressLeadingZerosIn(std::span<char> text) noexcept;
// `value` rounded to `digits` decimals (negative: to tens, hundreds, ...);
// a half goes to the even neighbour.
double RoundToDigits(double value, int digits);
// The smaller of `a` and `b`.
double MinValue(double a, double b);
// -1, 0 or 1 by the sign of `n`.
template <typename T>
    requires std::is_arithmetic_v<T>
constexpr int SignOf(T n) {
    return n < T{} ? -1 : (T{} < n ? 1 : 0);
}
// `wholeFormat` when `value` has no fractional part, else `fractionFormat`.
std::string PickNumberFormat(std::string_view fractionFormat, std::string_view wholeFormat, double value);
// A phone number grouped by its length: 7 characters "ddd-dddd", 10 characters
// "ddd-ddd-dddd", more than 10 the first ten so grouped, "/" and the rest;
// other lengths as they are.
std::string FormatPhone(std::string_view s);

// ---- Addresses (every part is trimmed first) ------------------------------

// `zip`, plus "-" and `zipExt` when `zipExt` is not empty.
std::string FormatZip(std::string_view zip, std::string_view zipExt);
// "City State Zip-Ext". Without a state there is no blank before the ZIP code
// but the city's, and the extension follows the ZIP code without a dash.
// With `maxLen` > 0 the extension is kept only while the line (without the
// blank before the ZIP code) fits `maxLen`; one character over keeps it
// without its dash. `maxLen` <= 0 means no limit.
std::string FormatCityStateZip(std::string_view city, std::string_view state, std::string_view zip,
                               std::string_view zipExt, int maxLen);
// FormatCityStateZip with `maxLen` 40 / 0 (no limit).
std::string FormatCityStateZip40(std::string_view city, std::string_view state, std::string_view zip,
                                 std::string_view zipExt);
std::string FormatCityStateZipFull(std::string_view city, std::string_view state, std::string_view zip,
                                   std::string_view zipExt);
// FormatCityStateZip with `maxLen` 32, after cutting the city by the amount
// that Length(city) + Length(zipExt) (+1 for its dash) + 10 exceeds 32.
std::string FormatCityStateZip32(std::string_view city, std::string_view state, std::string_view zip,
                                 std::string_view zipExt);
// City + " " + state + " " + zip with the city cut so that city, state and
// zip (blanks not counted) fit `maxLen`; when no character of the city would
// remain, the city is kept whole.
std::string FitCityStateZip(std::string_view city, std::string_view state, std::string_view zip, int maxLen);
// FitCityStateZip with `maxLen` 40; `zipExt` is not used.
std::string FitCityStateZip40(std::string_view city, std::string_view state, std::string_view zip,
                              std::string_view zipExt);

// `value` with each single quote doubled, for an SQL literal between single
// quotes ("O'NEIL" -> "O''NEIL").
std::string DoubledQuotes(std::string_view value);

// ---- Lines and dates ------------------------------------------------------

// Replaces `list` by the fields of one comma-separated line, however long:
// no-break spaces count as blanks, double quotes toggle a quoted part and are
// dropped, a comma outside quotes ends a field, and each field is trimmed.
// An empty line gives no field; "a," gives "a" and "".
void ParseCsvLine(std::string_view line, std::vector<std::string>& list);
// The date `days` days after `baseDate`, moved to the following Monday when it
// falls on a Saturday or Sunday, written "mm/dd/yyyy".
std::string NextWeekdayText(int days, platform::TDateTime baseDate);

} // namespace datamodel
