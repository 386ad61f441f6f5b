// Whole-number, floating-point and exact decimal fields.
#include "platform/dataset/numeric_fields.h"

#include "platform/base/float_text.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/database_error.h"
#include "platform/dataset/variant_values.h"
#include "platform/datetime/number_text.h"
#include "platform/text/trim.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Converts between the stored binary value of numeric fields and strings, integers, floats,
// currency and variants. Setters that store a value end in TIntegerField::SetValue,
// TFloatField::SetAsFloat or TBCDField::SetValue, which check or round it and call SetData.
// Getters start from GetValue, whose false result means the field has no value; that reads as 0 or
// an empty string, and as Null in a variant. Currency amounts are 64-bit integers counting
// ten-thousandths, so 1.5 is 15000.
[[noreturn]] void RaiseRangeError(const TField& field, std::string_view value, std::string_view low,
                                  std::string_view high) {
    DatabaseError(Format(db_text::kFieldRangeError, value, field.DisplayName(), low, high), field.DataSet());
}

// Halves to even, as the platform rounds floats into whole numbers.
int64_t RoundToInt64(const TField& field, double value) {
    // The bounds are 2^63 and -2^63. The upper one is excluded because int64_t ends one below it,
    // while the lower one fits; casting a value outside them would be undefined.
    if (!std::isfinite(value) || value >= 9.2233720368547758e18 || value < -9.2233720368547758e18)
        RaiseRangeError(field, FloatToStr(value), IntToStr(std::numeric_limits<int64_t>::min()),
                        IntToStr(std::numeric_limits<int64_t>::max()));
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int64_t>(std::nearbyint(value));
}


} // namespace

// ---- TIntegerField ----------------------------------------------------------

int TIntegerField::GetDataSize() const {
    // These sizes must agree with the byte counts copied in GetValue and SetValue.
    switch (DataType()) {
    case ftSmallint: case ftWord: return 2;
    case ftLargeint: return 8;
    default: return 4;
    }
}

// Reads into a buffer that fits the widest type, then widens by field type: the bytes FF FF are -1
// in an ftSmallint field and 65535 in an ftWord field. Without data, value is left as it was.
bool TIntegerField::GetValue(int64_t& value) const {
    uint8_t raw[8] = {};
    if (!GetData(raw)) return false;
    switch (DataType()) {
    case ftSmallint: { int16_t v; std::memcpy(&v, raw, 2); value = v; break; }
    case ftWord: { uint16_t v; std::memcpy(&v, raw, 2); value = v; break; }
    case ftLargeint: { int64_t v; std::memcpy(&v, raw, 8); value = v; break; }
    default: { int32_t v; std::memcpy(&v, raw, 4); value = v; break; }
    }
    return true;
}

// Starts from the range of the stored type, narrows it by the field's own limits and refuses a
// value outside, so the casts further down lose nothing.
void TIntegerField::SetValue(int64_t value) {
    int64_t low = 0;
    int64_t high = 0;
    switch (DataType()) {
    case ftSmallint: low = INT16_MIN; high = INT16_MAX; break;
    case ftWord: low = 0; high = UINT16_MAX; break;
    case ftLargeint: low = INT64_MIN; high = INT64_MAX; break;
    default: low = INT32_MIN; high = INT32_MAX; break;
    }
    // Both limits at 0 mean none are set. Once one differs, the other applies even if it is 0: a
    // maximum of 100 alone gives 0 to 100. Limits narrow the type's range but cannot widen it, so
    // -5 to 10 on ftWord becomes 0 to 10.
    if (minValue_ != 0 || maxValue_ != 0) {
        low = std::max(low, minValue_);
        high = std::min(high, maxValue_);
    }
    if (value < low || value > high) RaiseRangeError(*this, IntToStr(value), IntToStr(low), IntToStr(high));
    uint8_t raw[8] = {};
    switch (DataType()) {
    case ftSmallint: { const auto v = static_cast<int16_t>(value); std::memcpy(raw, &v, 2); break; }
    case ftWord: { const auto v = static_cast<uint16_t>(value); std::memcpy(raw, &v, 2); break; }
    case ftLargeint: std::memcpy(raw, &value, 8); break;
    default: { const auto v = static_cast<int32_t>(value); std::memcpy(raw, &v, 4); break; }
    }
    SetData(raw);
}

std::string TIntegerField::AsString() const {
    int64_t v = 0;
    return GetValue(v) ? IntToStr(v) : std::string();
}

void TIntegerField::SetAsString(std::string_view value) {
    // Blank text clears the field instead of storing 0.
    if (TrimView(value, " ").empty()) {
        Clear();
        return;
    }
    SetValue(DataType() == ftLargeint ? StrToInt64(value) : StrToInt(value));
}

int32_t TIntegerField::AsInteger() const {
    int64_t v = 0;
    if (!GetValue(v)) return 0;
    if (v < INT32_MIN || v > INT32_MAX) AccessError("Integer");
    return static_cast<int32_t>(v);
}
void TIntegerField::SetAsInteger(int32_t value) { SetValue(value); }
int64_t TIntegerField::AsLargeInt() const {
    int64_t v = 0;
    return GetValue(v) ? v : 0;
}
void TIntegerField::SetAsLargeInt(int64_t value) { SetValue(value); }
// Beyond 2^53 a double no longer holds every whole number, so large ftLargeint values may come
// back rounded.
double TIntegerField::AsFloat() const { return static_cast<double>(AsLargeInt()); }
// Rounding comes before the range check: 32767.4 fits ftSmallint as 32767, but 32767.5 becomes
// 32768 and is refused.
void TIntegerField::SetAsFloat(double value) { SetValue(RoundToInt64(*this, value)); }
TCurrency TIntegerField::AsCurrency() const {
    const int64_t v = AsLargeInt();
    // Tested by division beforehand, since the signed multiplication itself must not overflow.
    if (v > INT64_MAX / 10000 || v < INT64_MIN / 10000) throw EOverflow();
    return v * 10000;
}
void TIntegerField::SetAsCurrency(TCurrency value) {
    // Half to even on the scaled integer, without passing through a double.
    int64_t whole = value / 10000;
    const int64_t rest = value % 10000;
    // rest carries the sign of value, so at most one of the two tests applies. 25000 (2.5) gives
    // whole 2, which is even and stays; 35000 gives 3 and goes to 4; -35000 gives -3 and goes to
    // -4.
    if (rest > 5000 || (rest == 5000 && (whole & 1) != 0)) ++whole;
    if (rest < -5000 || (rest == -5000 && (whole & 1) != 0)) --whole;
    SetValue(whole);
}

Variant TIntegerField::AsVariant() const {
    int64_t v = 0;
    if (!GetValue(v)) return Variant::Null();
    switch (DataType()) {
    case ftSmallint: return Variant::FromSmallint(static_cast<int16_t>(v));
    case ftWord: return Variant::FromWord(static_cast<uint16_t>(v));
    case ftLargeint: return Variant::FromInt64(v);
    default: return Variant::FromInteger(static_cast<int32_t>(v));
    }
}

void TIntegerField::SetAsVariant(const Variant& value) {
    if (VarIsNullOrEmpty(value))
        Clear();
    else
        SetValue(VarToInt64(value));
}

// ---- TFloatField ------------------------------------------------------------

bool TFloatField::GetValue(double& value) const { return GetData(&value); }

std::string TFloatField::AsString() const {
    double v = 0;
    return GetValue(v) ? FloatToStr(v) : std::string();
}

std::string TFloatField::GetText(bool displayText) const {
    double v = 0;
    if (!GetValue(v)) return {};
    if (!displayText || !currency_) return FloatToStr(v);
    const TFormatSettings& fs = USFormatSettings();
    // A negative amount is shown by parentheses, so it is formatted without its sign.
    const std::string amount = FloatToTextNumber(std::fabs(static_cast<long double>(v)), fs.CurrencyDecimals,
                                                 fs.DecimalSeparator, fs.ThousandSeparator);
    return v < 0 ? "(" + fs.CurrencyString + amount + ")" : fs.CurrencyString + amount;
}

void TFloatField::SetAsString(std::string_view value) {
    if (TrimView(value, " ").empty()) {
        Clear();
        return;
    }
    SetAsFloat(static_cast<double>(StrToFloat(value, USFormatSettings().DecimalSeparator)));
}

int32_t TFloatField::AsInteger() const {
    const int64_t v = AsLargeInt();
    if (v < INT32_MIN || v > INT32_MAX) AccessError("Integer");
    return static_cast<int32_t>(v);
}
void TFloatField::SetAsInteger(int32_t value) { SetAsFloat(value); }
int64_t TFloatField::AsLargeInt() const {
    double v = 0;
    return GetValue(v) ? RoundToInt64(*this, v) : 0;
}
void TFloatField::SetAsLargeInt(int64_t value) { SetAsFloat(static_cast<double>(value)); }
double TFloatField::AsFloat() const {
    double v = 0;
    return GetValue(v) ? v : 0.0;
}

void TFloatField::SetAsFloat(double value) {
    // NaN compares false with both limits and would slip through the next test, so it has to be
    // stopped here.
    if (!std::isfinite(value)) throw EInvalidOp();
    if ((minValue_ != 0 || maxValue_ != 0) && (value < minValue_ || value > maxValue_))
        RaiseRangeError(*this, FloatToStr(value), FloatToStr(minValue_), FloatToStr(maxValue_));
    SetData(&value);
}

TCurrency TFloatField::AsCurrency() const {
    double v = 0;
    return GetValue(v) ? DoubleToCurrency(v) : 0;
}
void TFloatField::SetAsCurrency(TCurrency value) { SetAsFloat(CurrencyToDouble(value)); }

Variant TFloatField::AsVariant() const {
    double v = 0;
    if (!GetValue(v)) return Variant::Null();
    return DataType() == ftCurrency ? Variant::FromCurrency(DoubleToCurrency(v)) : Variant::FromDouble(v);
}

void TFloatField::SetAsVariant(const Variant& value) {
    // A currency variant is passed on as its scaled integer, the form SetAsCurrency takes, without
    // a detour through VarToDouble.
    if (VarIsNullOrEmpty(value))
        Clear();
    else if (value.VarType() == varCurrency)
        SetAsCurrency(value.Integer());
    else
        SetAsFloat(VarToDouble(value));
}

// ---- TBCDField --------------------------------------------------------------

void TBCDField::CheckSize(int size) const {
    // Size is the number of decimals kept, and the stored amount has room for four.
    if (size < 0 || size > 4) DatabaseError(db_text::kInvalidFieldSize, DataSet());
}

bool TBCDField::GetValue(TCurrency& value) const { return GetData(&value); }

void TBCDField::SetValue(TCurrency value) {
    int64_t unit = 1;
    // unit is the weight of the last kept decimal: 100 for a Size of 2, and 1 for a Size of 4,
    // where nothing is rounded.
    for (int i = Size(); i < 4; ++i) unit *= 10;
    if (unit > 1) {
        const int64_t rest = value % unit;
        value -= rest;
        // Halves go away from zero, unlike in TIntegerField. With unit 100, 12350 (1.2350) has
        // rest 50 and becomes 12400, 12345 becomes 12300 and -12350 becomes -12400.
        if (rest * 2 >= unit) value += unit;
        if (rest * 2 <= -unit) value -= unit;
    }
    SetData(&value);
}

std::string TBCDField::AsString() const {
    TCurrency v = 0;
    return GetValue(v) ? CurrToStr(v) : std::string();
}

void TBCDField::SetAsString(std::string_view value) {
    if (TrimView(value, " ").empty()) {
        Clear();
        return;
    }
    SetValue(StrToCurr(value));
}

int32_t TBCDField::AsInteger() const {
    TCurrency v = 0;
    if (!GetValue(v)) return 0;
    // This reading rounds halves to even, so 2.5 gives 2.
    const int64_t whole = RoundToInt64(*this, CurrencyToDouble(v));
    if (whole < INT32_MIN || whole > INT32_MAX) AccessError("Integer");
    return static_cast<int32_t>(whole);
}
// Widened first, because the product would overflow 32 bits from 214749 upwards.
void TBCDField::SetAsInteger(int32_t value) { SetValue(static_cast<TCurrency>(value) * 10000); }
double TBCDField::AsFloat() const {
    TCurrency v = 0;
    return GetValue(v) ? CurrencyToDouble(v) : 0.0;
}
void TBCDField::SetAsFloat(double value) { SetValue(DoubleToCurrency(value)); }
TCurrency TBCDField::AsCurrency() const {
    TCurrency v = 0;
    return GetValue(v) ? v : 0;
}
void TBCDField::SetAsCurrency(TCurrency value) { SetValue(value); }

Variant TBCDField::AsVariant() const {
    TCurrency v = 0;
    return GetValue(v) ? Variant::FromCurrency(v) : Variant::Null();
}

void TBCDField::SetAsVariant(const Variant& value) {
    // Null and empty variants clear the field, so they stay distinct from a stored 0.
    if (VarIsNullOrEmpty(value))
        Clear();
    else
        SetValue(VarToCurrency(value));
}

} // namespace platform
