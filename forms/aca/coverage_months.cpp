// The months of coverage as stored (see coverage_months.h).
#include "forms/aca/coverage_months.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <algorithm>

namespace forms::aca {

CoverageMonths StoredMonths(CoverageMonths months) noexcept {
    if (std::all_of(months.begin() + 1, months.end(), [](bool month) { return month; })) months[0] = true;
    if (months[0]) std::fill(months.begin() + 1, months.end(), false);
    return months;
}

bool NoMonths(const CoverageMonths& months) noexcept {
    return std::none_of(months.begin(), months.end(), [](bool month) { return month; });
}

CoverageMonths MonthsOf(const platform::TDataSet& row) {
    CoverageMonths months{};
    for (std::size_t at = 0; at < months.size(); ++at) {
        const platform::TField* field = row.FindField(kMonthFlagColumns[at]);
        months[at] = field != nullptr && !field->IsNull() && field->AsBoolean();
    }
    return months;
}

void SetMonths(platform::TDataSet& row, const CoverageMonths& months) {
    for (std::size_t at = 0; at < months.size(); ++at)
        if (platform::TField* field = row.FindField(kMonthFlagColumns[at]);
            field != nullptr && (field->IsNull() || field->AsBoolean() != months[at]))
            field->SetAsBoolean(months[at]);
}

} // namespace forms::aca
