// EDatabaseError, the failure of the data-access classes (data sets,
// fields, definitions, parameters), and the routines that raise it with the
// name of the component at fault in front of the message. The texts of the
// common failures are collected here so that every class says the same.
// Any thread may raise; the texts are constants.
#pragma once

#include "platform/base/exception.h"

#include <string>
#include <string_view>

namespace platform {

class TComponent;

class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// Raises EDatabaseError with `message`, preceded by the component's name and
// ": " when `component` is given and has a name.
[[noreturn]] void DatabaseError(std::string_view message, const TComponent* component = nullptr);

namespace db_text {
inline constexpr std::string_view kNotEditing = "Dataset not in edit or insert mode";
inline constexpr std::string_view kDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr std::string_view kDataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr std::string_view kDataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr std::string_view kDataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr std::string_view kFieldNotFound = "Field '%s' not found";       // field name
inline constexpr std::string_view kFieldRequired = "Field '%s' must have a value"; // display name
inline constexpr std::string_view kFieldReadOnly = "Field '%s' cannot be modified"; // display name
inline constexpr std::string_view kNotApplicable = "Operation not applicable";
inline constexpr std::string_view kInvalidFieldSize = "Invalid field size";
inline constexpr std::string_view kRecordNotFound = "Record not found";
inline constexpr std::string_view kBookmarkNotFound = "Record not found";
inline constexpr std::string_view kFieldAccessError = "Cannot access field '%s' as type %s"; // name, type
inline constexpr std::string_view kFieldRangeError =
    "%s is not a valid value for field '%s'. The allowed range is %s to %s"; // value, name, min, max
inline constexpr std::string_view kInvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";
inline constexpr std::string_view kDuplicateFieldName = "Duplicate field name '%s'";
inline constexpr std::string_view kFieldDefNotFound = "Field '%s' not found";
inline constexpr std::string_view kIndexNotFound = "Index '%s' not found";
inline constexpr std::string_view kNoIndexForFields = "No index for fields '%s'";
inline constexpr std::string_view kParameterNotFound = "Parameter '%s' not found";
inline constexpr std::string_view kCircularDataLink = "Circular datalinks are not allowed";
inline constexpr std::string_view kDataSetMissing = "Missing DataSet property";
inline constexpr std::string_view kLookupInfoError = "Lookup information for field '%s' is incomplete";
inline constexpr std::string_view kFieldIndexError = "Field index out of range";
inline constexpr std::string_view kFieldKindError = "Field '%s' is not of the right kind for this operation";
inline constexpr std::string_view kTextFalse = "False";
inline constexpr std::string_view kTextTrue = "True";
} // namespace db_text

} // namespace platform
