// Native error codes raised by the grouping operator (TZODAOGroupBy: GROUP
// BY, aggregates without GROUP BY, HAVING), so that callers and tests
// recognise a condition by number. The look-ahead table's open failure is
// kErrAOLookAheadOpen of operator_errors.h. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// "Invalid field for 'GROUP BY.' Table name = '%s', FieldName = '%s',
// i = %d, FieldExists = %d"
inline constexpr int32_t kErrGroupByInvalidField = 30751;
// "Expression (Name=\"%s\", DisplayName=\"%s\") cannot be used with GROUP
// BY. Possibly expression is not aggregate, but it uses fields not
// included into group fields"
inline constexpr int32_t kErrGroupByExpression = 30752;
// "Cannot find field %s in table %s"
inline constexpr int32_t kErrGroupBySelectFieldMissing = 30753;
// "Field is not included in GROUP BY list. Table name = '%s', Field name =
// '%s', FieldNo = %d, Found field name = '%s'"
inline constexpr int32_t kErrGroupByFieldNotGrouped = 30754;
// "Cannot compare values for fields: %s, %s. Error: %s"
inline constexpr int32_t kErrGroupByCompare = 30755;

} // namespace zod
