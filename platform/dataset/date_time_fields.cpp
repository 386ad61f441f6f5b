// Date, time and date-time fields.
#include "platform/dataset/date_time_fields.h"

#include "platform/dataset/variant_values.h"
#include "platform/datetime/date_time_text.h"

namespace platform {

// Moves values as TDateTime doubles: reads go through GetValue and writes through SetData, both
// with nativeFormat false, so the data set converts the stored form. The text and variant setters
// end in SetAsDateTime or Clear. A null reads as 0.0 here, while AsString and AsVariant keep it
// apart from a real zero.
TDateTime TDateTimeField::AsDateTime() const {
    TDateTime v = 0;
    return GetValue(v) ? v : 0.0;
}

void TDateTimeField::SetAsDateTime(TDateTime value) { SetData(&value, false); }

std::string TDateTimeField::AsString() const { return GetText(false); }

std::string TDateTimeField::GetText(bool displayText) const {
    TDateTime v = 0;
    if (!GetValue(v)) return {};
    // Edit text skips the display format and keeps the default form for its type.
    if (displayText && !displayFormat_.empty()) return FormatDateTime(displayFormat_, v);
    switch (DataType()) {
    case ftDate: return DateToStr(v);
    case ftTime: return TimeToStr(v);
    default: return DateTimeToStr(v);
    }
}

void TDateTimeField::SetAsString(std::string_view value) {
    // Spaces alone count as empty: "   " clears the field.
    if (value.find_first_not_of(' ') == std::string_view::npos) {
        Clear();
        return;
    }
    switch (DataType()) {
    case ftDate: SetAsDateTime(StrToDate(value)); break;
    case ftTime: SetAsDateTime(StrToTime(value)); break;
    default: SetAsDateTime(StrToDateTime(value)); break;
    }
}

Variant TDateTimeField::AsVariant() const {
    TDateTime v = 0;
    return GetValue(v) ? Variant::FromDate(v) : Variant::Null();
}

void TDateTimeField::SetAsVariant(const Variant& value) {
    if (VarIsNullOrEmpty(value))
        Clear();
    else if (value.VarType() == varString || value.VarType() == varOleStr)
        SetAsString(VarToText(value));
    else
        SetAsDateTime(VarToDateTime(value));
}

} // namespace platform
