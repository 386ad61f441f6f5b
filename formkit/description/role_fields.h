// The fields of a return data set that a form names by role
// (form_description.h, RoleColumns and StateLineColumns): a role the form
// leaves empty, or a column the data set lacks, gives no field, and the
// reader leaves that part out.
//
// Any thread that owns the data set.
#pragma once

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <string_view>

namespace formkit {

// The field named `column` of `dataSet`; nullptr when `column` is empty
// (the form has no such role) or the data set has no such field.
inline platform::TField* FindRoleField(const platform::TDataSet& dataSet, std::string_view column) {
    return column.empty() ? nullptr : dataSet.FindField(column);
}

// Whether the Boolean field of role `column` is set; false where the form
// or the data set has none.
inline bool RoleFlag(const platform::TDataSet& dataSet, std::string_view column) {
    const platform::TField* field = FindRoleField(dataSet, column);
    return field != nullptr && field->AsBoolean();
}

} // namespace formkit
