// The plain reads of a return's columns (see return_text.h).
#include "formkit/window/return_text.h"

#include "platform/text/trim.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <string>

namespace formkit {

// The empty name is caught before the lookup, so a role that the form lacks never reaches the data
// set.
std::string ReturnText(const platform::TDataSet& dataSet, std::string_view field) {
    const platform::TField* column = field.empty() ? nullptr : dataSet.FindField(field);
    return column != nullptr ? platform::TrimStr(column->AsString()) : std::string();
}

// Tests for null before reading the Boolean, so a flag nobody has set counts as false, just like a
// missing column.
bool ReturnFlag(const platform::TDataSet& dataSet, std::string_view field) {
    const platform::TField* column = field.empty() ? nullptr : dataSet.FindField(field);
    return column != nullptr && !column->IsNull() && column->AsBoolean();
}

} // namespace formkit
