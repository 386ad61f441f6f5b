// The boolean field.
#include "platform/dataset/boolean_field.h"

#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/database_error.h"
#include "platform/dataset/variant_values.h"
#include "platform/text/ansi_case.h"

#include <cstring>

namespace platform {

// Converts between the record's 16-bit flag and booleans, integers, text and variants. Reads rest
// on GetValue, which returns false for a null field and leaves the caller's variable alone, so a
// null reads as false, 0, empty text or a null variant. Writes end in SetAsBoolean or Clear. Text
// is matched against the current pair of display texts.
bool TBooleanField::GetValue(bool& value) const {
    int16_t raw = 0;
    if (!GetData(&raw)) return false;
    value = raw != 0;
    return true;
}

bool TBooleanField::AsBoolean() const {
    bool v = false;
    return GetValue(v) && v;
}

void TBooleanField::SetAsBoolean(bool value) {
    const int16_t raw = value ? 1 : 0;
    SetData(&raw);
}

std::string TBooleanField::AsString() const {
    bool v = false;
    if (!GetValue(v)) return {};
    return v ? trueText_ : falseText_;
}

void TBooleanField::SetAsString(std::string_view value) {
    if (value.empty()) {
        Clear();
        return;
    }
    const std::string upper = AnsiUpperCase(value);
    auto isPrefixOf = [&](const std::string& text) {
        const std::string t = AnsiUpperCase(text);
        return t.compare(0, upper.size(), upper) == 0 && upper.size() <= t.size();
    };
    // The true text is tried first, so a prefix of both counts as true: with "On;Off", "o" sets
    // true and "of" sets false.
    if (isPrefixOf(trueText_))
        SetAsBoolean(true);
    else if (isPrefixOf(falseText_))
        SetAsBoolean(false);
    else
        DatabaseError(Format(db_text::kInvalidBoolValue, value, DisplayName()), DataSet());
}

int32_t TBooleanField::AsInteger() const { return AsBoolean() ? 1 : 0; }
void TBooleanField::SetAsInteger(int32_t value) { SetAsBoolean(value != 0); }

Variant TBooleanField::AsVariant() const {
    bool v = false;
    return GetValue(v) ? Variant::FromBoolean(v) : Variant::Null();
}

void TBooleanField::SetAsVariant(const Variant& value) {
    if (VarIsNullOrEmpty(value))
        Clear();
    else if (value.VarType() == varString || value.VarType() == varOleStr)
        SetAsString(VarToText(value));
    else
        SetAsBoolean(VarToBool(value));
}

void TBooleanField::SetDisplayValues(std::string values) {
    displayValues_ = std::move(values);
    trueText_ = "True";
    falseText_ = "False";
    if (displayValues_.empty()) return;
    const size_t semi = displayValues_.find(';');
    trueText_ = displayValues_.substr(0, semi);
    // Only the first semicolon splits. Without one, the whole string becomes the true text and
    // false reads as empty text.
    falseText_ = semi == std::string::npos ? std::string() : displayValues_.substr(semi + 1);
}

} // namespace platform
