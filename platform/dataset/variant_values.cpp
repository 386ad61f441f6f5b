// Variant conversions for fields and parameters.
#include "platform/dataset/variant_values.h"

#include "platform/base/currency.h"
#include "platform/base/float_text.h"
#include "platform/datetime/date_time_text.h"
#include "platform/datetime/number_text.h"
#include "platform/text/ansi_case.h"
#include "platform/text/code_page.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

// Converts a variant of whatever kind to text, integer, double, currency, date-time or boolean.
// Each VarTo function picks a branch by the variant's type, takes numeric kinds directly and
// parses strings last. A kind that no branch accepts ends in EVariantError; null and empty do so
// everywhere except in VarToText, which answers "". Currency variants hold ten-thousandths in
// their integer, so each reader must scale them or pass them on knowingly.
bool IsIntegerType(TVarType t) {
    switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte:
    case varWord: case varLongWord: case varInt64:
        return true;
    default:
        return false;
    }
}

// Dates count as floats, so a caller that treats them differently must test varDate first.
bool IsFloatType(TVarType t) { return t == varSingle || t == varDouble || t == varDate; }

// Text of a string-typed variant (ANSI or wide).
bool VariantText(const Variant& v, std::string& text) {
    // Answers false and leaves the text alone for other kinds, which lets callers use it as both
    // test and read.
    if (v.VarType() == varString) {
        text = v.String();
        return true;
    }
    if (v.VarType() == varOleStr) {
        text = WideToAnsi(v.OleStr());
        return true;
    }
    return false;
}

int64_t RoundHalfEven(double value) {
    // The bounds are plus and minus 2 to the 63rd; the lower one itself fits, the upper does not.
    // The check comes before the cast because converting an out-of-range double is undefined.
    if (!std::isfinite(value) || value >= 9.2233720368547758e18 || value < -9.2233720368547758e18)
        throw EVariantError();
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(value));
}

} // namespace

bool VarIsNullOrEmpty(const Variant& value) { return value.IsNull() || value.IsEmpty(); }

std::string VarToText(const Variant& value) {
    const TVarType t = value.VarType();
    std::string text;
    if (VariantText(value, text)) return text;
    if (t == varEmpty || t == varNull) return {};
    if (IsIntegerType(t)) return IntToStr(value.Integer());
    // Must not be treated as a plain integer: 12.5 is held as 125000.
    if (t == varCurrency) return CurrToStr(value.Integer());
    // Has to precede the float test, which would otherwise print the day number.
    if (t == varDate) return DateTimeToStr(value.Float());
    if (IsFloatType(t)) return FloatToStr(value.Float());
    if (t == varBoolean) return value.Boolean() ? "True" : "False";
    throw EVariantError();
}

int64_t VarToInt64(const Variant& value) {
    const TVarType t = value.VarType();
    if (IsIntegerType(t)) return value.Integer();
    // True is -1, the variant convention of all bits set; the double and currency readers follow
    // it.
    if (t == varBoolean) return value.Boolean() ? -1 : 0;
    // A held 25000 is 2.5 and rounds to 2.
    if (t == varCurrency) return RoundHalfEven(static_cast<double>(value.Integer()) / 10000.0);
    if (IsFloatType(t)) return RoundHalfEven(value.Float());
    std::string text;
    if (VariantText(value, text)) {
        int64_t n = 0;
        // Whole numbers are parsed as integers first to keep all 64 bits; 9007199254740993 would
        // lose its last digit as a double. Text such as "2.5" falls through to the rounding below.
        if (TryStrToInt64(text, n)) return n;
        return RoundHalfEven(static_cast<double>(StrToFloat(text, USFormatSettings().DecimalSeparator)));
    }
    throw EVariantError();
}

double VarToDouble(const Variant& value) {
    const TVarType t = value.VarType();
    if (IsIntegerType(t)) return static_cast<double>(value.Integer());
    if (t == varBoolean) return value.Boolean() ? -1.0 : 0.0;
    if (t == varCurrency) return CurrencyToDouble(value.Integer());
    if (IsFloatType(t)) return value.Float();
    std::string text;
    if (VariantText(value, text)) return static_cast<double>(StrToFloat(text, USFormatSettings().DecimalSeparator));
    throw EVariantError();
}

TCurrency VarToCurrency(const Variant& value) {
    const TVarType t = value.VarType();
    if (t == varCurrency) return value.Integer();
    if (IsIntegerType(t)) {
        const int64_t n = value.Integer();
        // Checked before multiplying, since signed overflow is undefined. The largest whole amount
        // accepted is 922337203685477 in either direction.
        if (n > std::numeric_limits<int64_t>::max() / 10000 || n < std::numeric_limits<int64_t>::min() / 10000)
            throw EOverflow();
        return n * 10000;
    }
    // Minus one in ten-thousandths.
    if (t == varBoolean) return value.Boolean() ? -10000 : 0;
    if (IsFloatType(t)) return DoubleToCurrency(value.Float());
    std::string text;
    if (VariantText(value, text)) return StrToCurr(text);
    throw EVariantError();
}

TDateTime VarToDateTime(const Variant& value) {
    const TVarType t = value.VarType();
    if (t == varDate || IsFloatType(t)) return value.Float();
    // A whole number is taken as a day number with no time part. Booleans have no branch here and
    // raise EVariantError.
    if (IsIntegerType(t)) return static_cast<double>(value.Integer());
    if (t == varCurrency) return CurrencyToDouble(value.Integer());
    std::string text;
    if (VariantText(value, text)) return StrToDateTime(text);
    throw EVariantError();
}

bool VarToBool(const Variant& value) {
    const TVarType t = value.VarType();
    if (t == varBoolean) return value.Boolean();
    // No scaling is needed to compare with zero: 0.0001 is held as 1 and reads true.
    if (IsIntegerType(t) || t == varCurrency) return value.Integer() != 0;
    if (IsFloatType(t)) return value.Float() != 0.0;
    std::string text;
    if (VariantText(value, text)) {
        // Whole words in any case are tried first; other text must be a number, so "0.0" reads
        // false. Single letters such as "T" are not recognised here, unlike in TStringField.
        if (AnsiSameText(text, "True")) return true;
        if (AnsiSameText(text, "False")) return false;
        return static_cast<double>(StrToFloat(text, USFormatSettings().DecimalSeparator)) != 0.0;
    }
    throw EVariantError();
}

TCurrency DoubleToCurrency(double value) {
    // Infinity has no currency value, so it is refused before the conversion.
    if (std::isinf(value)) throw EInvalidOp();
    return Currency::FromDouble(value).Scaled();
}

double CurrencyToDouble(TCurrency value) {
    // 12345 becomes 1.2345. Scaled values beyond 2 to the 53rd may be rounded on their way into
    // the double.
    return static_cast<double>(value) / 10000.0;
}

} // namespace platform
