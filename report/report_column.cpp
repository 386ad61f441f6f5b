// ReportColumn: a report's column name resolved to the data set's field.
#include "report/report_column.h"

#include "platform/dataset/data_set.h"

namespace report {

platform::TField& ReportColumn(const platform::TDataSet& data, std::string_view name) {
    if (platform::TField* field = data.FindField(name)) return *field;
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        if (platform::TField* field = data.FindField(name.substr(dot + 1))) return *field;
    }
    return data.FieldByName(name);
}

} // namespace report
