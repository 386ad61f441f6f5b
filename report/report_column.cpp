// ReportColumn: a report's column name resolved to the data set's field.
#include "report/report_column.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "report/report_context.h"

namespace report {

platform::TField& ReportColumn(const platform::TDataSet& data, std::string_view name) {
    if (platform::TField* field = data.FindField(name)) return *field;
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        if (platform::TField* field = data.FindField(name.substr(dot + 1))) return *field;
    }
    return data.FieldByName(name);
}

std::string ReportFieldText(ReportContext& context, std::string_view name) {
    platform::TDataSet* data = context.Data();
    const platform::TField* field = data != nullptr ? data->FindField(name) : nullptr;
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

} // namespace report
