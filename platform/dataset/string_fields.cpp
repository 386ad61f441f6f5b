// Text fields: stored as zero-terminated text of at most Size characters.
#include "platform/dataset/string_fields.h"

#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/database_error.h"
#include "platform/dataset/variant_values.h"
#include "platform/datetime/date_time_text.h"
#include "platform/datetime/number_text.h"
#include "platform/text/code_page.h"

#include <cstring>
#include <vector>

namespace platform {

// ---- TStringField -----------------------------------------------------------

void TStringField::CheckSize(int size) const {
    if (size < 1 || size > 8192) DatabaseError(db_text::kInvalidFieldSize, DataSet());
}

bool TStringField::GetValue(std::string& value) const {
    // One byte beyond the data size, all zero, so the buffer ends in a zero whatever GetData
    // copies.
    std::vector<char> buffer(static_cast<size_t>(DataSize()) + 1, '\0');
    // On null the caller's string is left untouched; AsString relies on this to answer "".
    if (!GetData(buffer.data())) return false;
    const size_t limit = static_cast<size_t>(Size());
    // Stops at the first zero byte or at Size characters, whichever comes first.
    value.assign(buffer.data(), strnlen(buffer.data(), limit));
    return true;
}

std::string TStringField::AsString() const {
    std::string value;
    GetValue(value);
    return value;
}

void TStringField::SetAsString(std::string_view value) {
    // The data size is Size + 1, so the zero fill supplies both terminator and padding. With Size
    // 5, "Rotterdam" is stored as "Rotte" and a zero.
    std::vector<char> buffer(static_cast<size_t>(DataSize()), '\0');
    const size_t n = std::min(value.size(), static_cast<size_t>(Size()));
    // An empty view may carry no pointer at all; memcpy must not see it.
    if (n > 0) std::memcpy(buffer.data(), value.data(), n);
    SetData(buffer.data());
}

// Only null skips the parser and reads 0; stored text, even when empty, goes to StrToInt. The
// other numeric and date readers work the same way.
int32_t TStringField::AsInteger() const {
    std::string value;
    return GetValue(value) ? StrToInt(value) : 0;
}
void TStringField::SetAsInteger(int32_t value) { SetAsString(IntToStr(value)); }
int64_t TStringField::AsLargeInt() const {
    std::string value;
    return GetValue(value) ? StrToInt64(value) : 0;
}
void TStringField::SetAsLargeInt(int64_t value) { SetAsString(IntToStr(value)); }
double TStringField::AsFloat() const {
    std::string value;
    // The decimal separator is passed in explicitly from USFormatSettings.
    return GetValue(value) ? static_cast<double>(StrToFloat(value, USFormatSettings().DecimalSeparator)) : 0.0;
}
void TStringField::SetAsFloat(double value) { SetAsString(FloatToStr(value)); }
TCurrency TStringField::AsCurrency() const {
    std::string value;
    return GetValue(value) ? StrToCurr(value) : 0;
}
void TStringField::SetAsCurrency(TCurrency value) { SetAsString(CurrToStr(value)); }
TDateTime TStringField::AsDateTime() const {
    std::string value;
    return GetValue(value) ? StrToDateTime(value) : 0.0;
}
void TStringField::SetAsDateTime(TDateTime value) { SetAsString(DateTimeToStr(value)); }

bool TStringField::AsBoolean() const {
    std::string value;
    // The empty test must come before value[0] is examined.
    if (!GetValue(value) || value.empty()) return false;
    // Only the first letter decides, so "Yes" and "yellow" both read true, while "1" raises the
    // error.
    switch (value[0]) {
    case 'T': case 't': case 'Y': case 'y':
        return true;
    case 'F': case 'f': case 'N': case 'n':
        return false;
    default:
        DatabaseError(Format(db_text::kInvalidBoolValue, value, DisplayName()), DataSet());
    }
}
void TStringField::SetAsBoolean(bool value) {
    SetAsString(value ? db_text::kTextTrue : db_text::kTextFalse);
}

Variant TStringField::AsVariant() const {
    std::string value;
    // Keeps null and empty text apart: null gives a Null variant, empty text a string variant
    // holding "".
    return GetValue(value) ? Variant::FromString(std::move(value)) : Variant::Null();
}

void TStringField::SetAsVariant(const Variant& value) {
    // This looks at the variant's kind, not its length; a string variant holding "" is stored as
    // text and does not clear the field.
    if (VarIsNullOrEmpty(value))
        Clear();
    else
        SetAsString(VarToText(value));
}

void TGuidField::CheckSize(int size) const {
    // 32 hex digits, 4 hyphens and 2 braces make 38.
    if (size != 38) DatabaseError(db_text::kInvalidFieldSize, DataSet());
}

// ---- TWideStringField -------------------------------------------------------

void TWideStringField::CheckSize(int size) const {
    if (size < 1 || size > 8192) DatabaseError(db_text::kInvalidFieldSize, DataSet());
}

std::u16string TWideStringField::AsWideString() const {
    std::u16string value;
    // The pointer is to a std::u16string object, not to raw characters, and the false argument
    // goes with that form in the reads and writes of this class. On null the string stays empty.
    GetData(&value, false);
    return value;
}

void TWideStringField::SetAsWideString(std::u16string_view value) {
    // SetData needs the address of a real string object, which a view cannot give. No cut to Size
    // is made here, unlike in TStringField.
    const std::u16string text(value);
    SetData(&text, false);
}

std::string TWideStringField::AsString() const { return WideToAnsi(AsWideString()); }
void TWideStringField::SetAsString(std::string_view value) { SetAsWideString(AnsiToWide(value)); }

Variant TWideStringField::AsVariant() const {
    std::u16string value;
    return GetData(&value, false) ? Variant::FromOleStr(std::move(value)) : Variant::Null();
}

void TWideStringField::SetAsVariant(const Variant& value) {
    if (VarIsNullOrEmpty(value))
        Clear();
    else if (value.VarType() == varOleStr)
        SetAsWideString(value.OleStr());
    else
        SetAsString(VarToText(value));
}

} // namespace platform
