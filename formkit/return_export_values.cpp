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
        case ftFloat:
            if (field.IsNull() || (hideZeroAmounts && field.AsFloat() == 0.0)) return {};
            break;
        case ftCurrency:
            if (field.IsNull() || (hideZeroAmounts && field.AsCurrency() == TCurrency{})) return {};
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
