// The export text of a return's column by its type (see
// return_export_values.h); the client export's routine does the common
// types.
#include "formkit/files/return_export_values.h"

#include "clients/client_export_values.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/dataset/numeric_fields.h"
#include "platform/dataset/string_fields.h"
#include "platform/dataset/variant_values.h"
#include "platform/datetime/number_text.h"

#include <cstring>
#include <exception>
#include <string_view>
#include <typeinfo>

namespace formkit {
namespace return_export_values {
namespace {

constexpr int kStackTextSize = 256;

// Whether `field` is of the data set's own class for its type, whose value
// accessors read the field's data as it is stored (a double for a float or
// currency field, zero-terminated text for a text field): only then is the
// one read below the same as the accessor's.
bool IsPlainFloatField(const platform::TField& field) {
    return typeid(field) == typeid(platform::TFloatField) || typeid(field) == typeid(platform::TCurrencyField);
}
bool IsPlainTextField(const platform::TField& field) {
    return typeid(field) == typeid(platform::TStringField) && field.DataSize() < kStackTextSize;
}

// The text of a plain text field read once (empty when null), as
// ExportValueText gives it after asking whether it is null.
std::string PlainText(const platform::TField& field) {
    char buffer[kStackTextSize + 1];
    std::memset(buffer, 0, static_cast<std::size_t>(field.DataSize()) + 1);
    if (!field.GetData(buffer)) return {};
    return std::string(buffer, strnlen(buffer, static_cast<std::size_t>(field.Size())));
}

} // namespace
} // namespace return_export_values

std::string ReturnExportValueText(const platform::TField& field, bool hideZeroAmounts) {
    using namespace platform;
    try {
        switch (field.DataType()) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
            return field.IsNull() ? std::string("0") : IntToStr(field.AsInteger());
        // An amount is read once: the client export's text of it is the
        // same routine on the same value.
        // A plain float or currency field is read once for both its null
        // state and its value.
        case ftFloat: {
            double value = 0;
            if (return_export_values::IsPlainFloatField(field)) {
                if (!field.GetData(&value)) return {};
            } else {
                if (field.IsNull()) return {};
                value = field.AsFloat();
            }
            if (hideZeroAmounts && value == 0.0) return {};
            return FloatToStr(value);
        }
        case ftCurrency: {
            TCurrency value{};
            if (return_export_values::IsPlainFloatField(field)) {
                double stored = 0;
                if (!field.GetData(&stored)) return {};
                value = DoubleToCurrency(stored);
            } else {
                if (field.IsNull()) return {};
                value = field.AsCurrency();
            }
            if (hideZeroAmounts && value == TCurrency{}) return {};
            return CurrToStr(value);
        }
        case ftString:
        case ftFixedChar:
            if (return_export_values::IsPlainTextField(field)) return return_export_values::PlainText(field);
            break;
        case ftDate:
        case ftDateTime:
            if (field.IsNull() || field.AsDateTime() == 0.0) return {};
            break;
        default:
            break;
        }
        return clients::ExportValueText(field, clients::ExportValueKinds::Client);
    } catch (const std::exception&) {
        // A value that cannot be read writes the type's fallback.
        switch (field.DataType()) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
            return "0";
        default:
            return {};
        }
    }
}

} // namespace formkit
