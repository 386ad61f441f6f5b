// The data-set column a report names: a field name as the data set spells
// it in any case, or qualified by its table ("Worktable.State") as report
// layouts often write it.
//
// Used on the data set's thread.
#pragma once

#include <string>
#include <string_view>

namespace platform {
class TDataSet;
class TField;
} // namespace platform

namespace report {

class ReportContext;

// The field of `data` named `name`, or, when no field has that name, the
// one named by the part after its last ".". Raises the data set's
// EDatabaseError "Field '<name>' not found" when neither exists.
platform::TField& ReportColumn(const platform::TDataSet& data, std::string_view name);

// The text of the field `name` of the record `context` is printing; empty
// for a null value, a field the data set does not have, or no data set.
std::string ReportFieldText(ReportContext& context, std::string_view name);

} // namespace report
