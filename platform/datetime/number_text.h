// Integers, floating-point numbers, currency amounts and booleans written as
// text and read back, as the platform writes and reads them. Nothing here
// depends on the machine's locale: separators come from the caller or from a
// TFormatSettings. "Blanks" are space characters.
//
// Pure functions; safe from any thread as long as the settings passed are
// not being changed.
#pragma once

#include "platform/datetime/format_settings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Decimal digits of `value`, with "-" when negative.
std::string IntToStr(int64_t value);

// Reads an integer: blanks, an optional sign "+" or "-", then decimal digits
// or hexadecimal digits after "$" or "0x" (either case); nothing may follow.
// Hexadecimal digits give the bit pattern of the result's width, so
// "$FFFFFFFF" is -1 for StrToInt (and "$FFFFFFFFFFFFFFFF" for StrToInt64);
// decimal values must lie within the type's range.
// Raises EConvertError "'<text>' is not a valid integer value" otherwise.
int32_t StrToInt(std::string_view text);
int64_t StrToInt64(std::string_view text);

// As above; return false (leaving `value` untouched) instead of raising.
bool TryStrToInt(std::string_view text, int32_t& value);
bool TryStrToInt64(std::string_view text, int64_t& value);

// The general text of `value` with 15 significant digits ("1.5", "1E20",
// "-0.001") and fs.DecimalSeparator (see FloatToTextGeneral).
std::string FloatToStr(long double value, const TFormatSettings& fs = USFormatSettings());

// Reads a floating-point number: blanks, an optional sign, digits with at
// most one `decimalSeparator` among them (at least one digit), an optional
// exponent "E" or "e" with an optional sign and digits, blanks. Values too
// small for the type read as zero.
// Raises EConvertError "'<text>' is not a valid floating point value" for any
// other text (no thousands separators, no "INF" or "NAN") and for values
// too large for a long double.
long double StrToFloat(std::string_view text, char decimalSeparator);

// As StrToFloat; returns false (leaving `value` untouched) instead of raising.
bool TryStrToFloat(std::string_view text, long double& value, char decimalSeparator);

// A currency amount held as ten-thousandths in a 64-bit integer, written as
// plain decimal text: no currency sign, no grouping, fs.DecimalSeparator, no
// trailing zeros in the fraction ("12.5", "-0.0001", "1234567.8912", "0").
std::string CurrToStr(int64_t scaled, const TFormatSettings& fs = USFormatSettings());

// Reads text of the StrToFloat form (with fs.DecimalSeparator) as an amount
// in ten-thousandths, rounded exactly to four decimals, halves away from
// zero. Raises EConvertError "'<text>' is not a valid floating point value"
// for bad text and for amounts beyond the 64-bit range
// (±922337203685477.5807).
int64_t StrToCurr(std::string_view text, const TFormatSettings& fs = USFormatSettings());

// As StrToCurr; returns false (leaving `value` untouched) instead of raising.
bool TryStrToCurr(std::string_view text, int64_t& value, const TFormatSettings& fs = USFormatSettings());

// "-1" or "0"; with `useBoolStrs` fs.TrueBoolStr or fs.FalseBoolStr
// ("True" / "False").
std::string BoolToStr(bool value, bool useBoolStrs = false, const TFormatSettings& fs = USFormatSettings());

} // namespace platform
