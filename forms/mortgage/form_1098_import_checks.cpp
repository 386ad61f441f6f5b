// The 1098 text import's own checks and steps (see form_1098_import_checks.h).
#include "forms/mortgage/form_1098_import_checks.h"

#include "datamodel/bad_import_errors.h"
#include "formkit/files/text_import_line.h"
#include "forms/mortgage/form_1098_text_import.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"

#include <optional>

namespace forms::mortgage {
namespace form_1098_import_checks {
namespace {

// Columns (from 0) of the layout.
constexpr size_t kOwnedFromColumn = 15;
// These count from 0 while the header counts from 1: its columns 16, 17, 35 and 38 are 15, 16, 34
// and 37 here.
constexpr size_t kOwnedToColumn = 16;
constexpr size_t kNumPropertiesColumn = 34;
constexpr size_t kAcquisitionColumn = 37;
constexpr size_t kColumnCount = 41;

// The layout's column `index`, whose kind says how its date text is cut.
const formkit::TextImportColumn& ColumnAt(size_t index) { return k1098TextImport.columns[index]; }

bool InYear(platform::TDateTime date, int32_t taxYear) {
    // Both bounds are included and stand for midnight, so this suits dates without a time: noon on
    // December 31 would fall outside.
    return date >= platform::EncodeDate(taxYear, 1, 1) && date <= platform::EncodeDate(taxYear, 12, 31);
}

// The date of a column of the period occupied, checked; std::nullopt when
// it is empty.
std::optional<platform::TDateTime> OccupiedDate(size_t index, std::string_view column, int32_t taxYear) {
    const std::string text = formkit::TextImportDateText(ColumnAt(index), column);
    // Emptiness is judged on the cut text, and an empty one is left for the caller to replace with
    // the year's bound.
    if (text.empty()) return std::nullopt;
    platform::TDateTime date = 0;
    try {
        date = platform::StrToDate(text);
    } catch (const platform::EConvertError& error) {
        // The conversion error is raised again as EBadImportData, so a bad date and a date outside
        // the year reach the caller as the same type; the converter's message is kept.
        throw datamodel::EBadImportData(error.Message());
    }
    if (!InYear(date, taxYear))
        throw datamodel::EBadImportData(platform::Format(kDateOccupiedNotInYear, text, std::to_string(taxYear)));
    return date;
}

} // namespace
} // namespace form_1098_import_checks

void Check1098ImportLine(std::span<const std::string> fields, int32_t taxYear) {
    using namespace form_1098_import_checks;
    // A line of another length passes unchecked; the test also keeps the fixed column indexes
    // within `fields`.
    if (fields.size() != kColumnCount) return;
    const std::optional<platform::TDateTime> from = OccupiedDate(kOwnedFromColumn, fields[kOwnedFromColumn], taxYear);
    const std::optional<platform::TDateTime> to = OccupiedDate(kOwnedToColumn, fields[kOwnedToColumn], taxYear);
    // Both dates are already known to lie in the year, so only a line giving both can fail. For
    // 2024, 07/01 to 03/31 is refused, 07/01 with an empty end passes because the end counts as
    // 12/31, and equal dates pass as a one-day period.
    if (to.value_or(platform::EncodeDate(taxYear, 12, 31)) < from.value_or(platform::EncodeDate(taxYear, 1, 1)))
        throw datamodel::EBadImportData(std::string(kOccupancyPeriodStart) +
                                        formkit::TextImportDateText(ColumnAt(kOwnedFromColumn), fields[kOwnedFromColumn]) + " to " +
                                        formkit::TextImportDateText(ColumnAt(kOwnedToColumn), fields[kOwnedToColumn]) + "?");
}

bool Keeps1098Acquisition(std::string_view column, int32_t taxYear) {
    if (column.empty()) return true;
    const std::optional<platform::TDateTime> date =
        formkit::TextImportDate(form_1098_import_checks::ColumnAt(form_1098_import_checks::kAcquisitionColumn), column);
    // Unlike the period occupied, a column that yields no date raises nothing here; it answers
    // false, and the caller drops the value.
    return date && form_1098_import_checks::InYear(*date, taxYear);
}

void Complete1098ImportedReturn(platform::TDataSet& record, std::span<const std::string> fields, int32_t taxYear) {
    using namespace form_1098_import_checks;
    if (fields.size() != kColumnCount) return;
    if (fields[kOwnedFromColumn].empty())
        record.FieldByName("OwnedFrom").SetAsDateTime(platform::EncodeDate(taxYear, 1, 1));
    if (fields[kOwnedToColumn].empty())
        record.FieldByName("OwnedTo").SetAsDateTime(platform::EncodeDate(taxYear, 12, 31));
    if (fields[kNumPropertiesColumn].empty()) record.FieldByName("NumProperties").SetAsInteger(1);
    // The steps above only fill what the line left empty, while this one discards a value the line
    // gave: for 2024, an acquisition of 12/31/2023 is cleared and 01/01/2024 stays.
    if (!Keeps1098Acquisition(fields[kAcquisitionColumn], taxYear)) record.FieldByName("Acquisition").Clear();
}

} // namespace forms::mortgage
