// Native error codes raised by the join operator (TZODAOJoin), so that the
// SELECT builder and the tests recognise a condition by number. Constants
// only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// "Error - different list lengths. L1 = %d, L2 = %d": the key lists as
// given, and the key columns found for them.
inline constexpr int32_t kErrJoinKeyListLengths = 30730;
inline constexpr int32_t kErrJoinKeyColumnLengths = 30731;
// "Invalid field for join operation. Table name = '%s', FieldName = '%s',
// i = %d, FieldExists = %d": a key column missing (0) or ambiguous (2+).
inline constexpr int32_t kErrJoinInvalidKeyField = 30732;
// "Both join fields are from the same table. Field1 = '%s', Field2 = '%s',
// No1 = %d, No2 = %d."
inline constexpr int32_t kErrJoinKeysSameInput = 30733;
// "Cannot compare values for fields: %s, %s. Error: %s"
inline constexpr int32_t kErrJoinKeyCompare = 30734;
// "Ambiguous field reference to '%s'": an unqualified column of an ON or
// WHERE condition on a join that both inputs have.
inline constexpr int32_t kErrJoinAmbiguousField = 30735;

} // namespace zod
