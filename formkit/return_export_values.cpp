// The export text of a return's column by its type (see
// return_export_values.h); the client export's routine does the common
// types.
#include "formkit/return_export_values.h"

#include "clients/client_export_values.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/datetime/number_text.h"

#include <exception>

namespace formkit {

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
        case ftFloat: {
            if (field.IsNull()) return {};
            const double value = field.AsFloat();
            if (hideZeroAmounts && value == 0.0) return {};
            return FloatToStr(value);
        }
        case ftCurrency: {
            if (field.IsNull()) return {};
            const TCurrency value = field.AsCurrency();
            if (hideZeroAmounts && value == TCurrency{}) return {};
            return CurrToStr(value);
        }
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
