// The current record's values for a report's events (current_row.h).
#include "report/current_row.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time_text.h"
#include "report/report_context.h"

namespace report {
namespace {

// The field when it holds a value.
const platform::TField* CurrentValue(ReportContext& context, std::string_view column) {
    const platform::TField* field = CurrentField(context, column);
    return field != nullptr && !field->IsNull() ? field : nullptr;
}

} // namespace

const platform::TField* CurrentField(ReportContext& context, std::string_view column) {
    platform::TDataSet* data = context.Data();
    return data != nullptr && !column.empty() ? data->FindField(column) : nullptr;
}

std::string CurrentText(ReportContext& context, std::string_view column) {
    const platform::TField* field = CurrentValue(context, column);
    return field != nullptr ? field->DisplayText() : std::string();
}

bool CurrentFlag(ReportContext& context, std::string_view column) {
    const platform::TField* field = CurrentValue(context, column);
    return field != nullptr && field->AsBoolean();
}

int64_t CurrentAmount(ReportContext& context, std::string_view column) {
    const platform::TField* field = CurrentValue(context, column);
    return field != nullptr ? field->AsCurrency() : 0;
}

double CurrentFloat(ReportContext& context, std::string_view column) {
    const platform::TField* field = CurrentValue(context, column);
    return field != nullptr ? field->AsFloat() : 0;
}

std::string CurrentDate(ReportContext& context, std::string_view column, std::string_view format) {
    const platform::TField* field = CurrentValue(context, column);
    if (field == nullptr) return {};
    const platform::TDateTime date = field->AsDateTime();
    return date == 0 ? std::string() : platform::FormatDateTime(format, date);
}

} // namespace report
