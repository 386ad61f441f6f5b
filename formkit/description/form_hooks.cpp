// The record view the form hooks read a data set's row through (see
// form_hooks.h).
#include "formkit/description/form_hooks.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

namespace formkit {

// A misspelled field name raises no error here; it reads the same as a null column.
std::string DataSetRecordView::Text(std::string_view field) const {
    const platform::TField* column = row_.FindField(field);
    return column != nullptr && !column->IsNull() ? column->AsString() : std::string();
}

// The null test comes before AsBoolean, so an unanswered flag and a stored false read alike.
bool DataSetRecordView::Flag(std::string_view field) const {
    const platform::TField* column = row_.FindField(field);
    return column != nullptr && !column->IsNull() && column->AsBoolean();
}

// An amount of 12.50 comes back as 125000; a 0 may also mean null, which Filled tells apart.
int64_t DataSetRecordView::Amount(std::string_view field) const {
    const platform::TField* column = row_.FindField(field);
    return column != nullptr && !column->IsNull() ? column->AsCurrency() : 0;
}

// Tests null rather than text, so a stored empty string counts as filled, unlike in the base
// class's default.
bool DataSetRecordView::Filled(std::string_view field) const {
    const platform::TField* column = row_.FindField(field);
    return column != nullptr && !column->IsNull();
}

} // namespace formkit
