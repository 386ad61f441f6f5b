// Conversions between the access layer's advanced definitions
// (adv_field_defs.h, adv_index_defs.h) and the engine's field, index and
// constraint definitions, which cursors and the storage engine take:
//  - AdvFieldDefsToEngineDefs: advanced fields (and the engine index
//    definitions) -> engine fields and constraints (NOT NULL and CHECK from
//    the fields, PRIMARY KEY and UNIQUE from the indexes);
//  - EngineDefsToAdvFieldDefs: a cursor's and its table's fields and the
//    constraints -> advanced fields;
//  - TZODIndexDefBuild: one engine index from text field lists;
//  - AdvIndexDefsToEngineIndexDefs / EngineIndexDefsToAdvIndexDefs.
// Every routine replaces the content of its target. Field lists are names
// separated by ";" or "," (SplitFieldList); names compare without regard
// to case.
//
// Pure functions over the definitions given; not thread-safe beyond that.
#pragma once

#include "engine/storage/metadata/adv_field_defs.h"
#include "engine/storage/metadata/adv_index_defs.h"
#include "engine/storage/metadata/string_list.h"

#include <cstdint>
#include <string_view>

namespace zod {

class TZODConstraintDefs;
class TZODFieldDefs;
class TZODIndexDef;
class TZODIndexDefs;

inline constexpr int32_t kErrIndexBuildName = 20048;         // "Invalid index name '%s'"
inline constexpr int32_t kErrIndexBuildNoFields = 20049;     // "Cannot find index field '%s'"
inline constexpr int32_t kErrIndexBuildUnknownField = 20050; // "Cannot find index field '%s'"
inline constexpr int32_t kErrAdvCheckFieldNotFound = 30031;  // "Field #%d not found"
inline constexpr int32_t kErrAdvNotNullFieldNotFound = 30032; // "Field #%d not found"
inline constexpr int32_t kErrAdvConstraintKind = 30039;      // "Not implemented yet"

// The names of a field list: every "," counts as ";", the text is split at
// ";" and each name is trimmed of spaces; empty names are dropped.
TZODStringList SplitFieldList(std::string_view text);

// Engine field definitions from `advDefs`, in order: name (cut to 255
// characters), type and size (SetDataType: 30007 for a type without a base
// type), BLOB compression and block size (the engine default for 0 or
// less), the auto-increment settings and the default value. Unless
// `temporary`, a Required field adds a NOT NULL constraint and a field with
// a minimum or maximum a CHECK constraint (unnamed, the field's name as
// target); every primary or unique index of `engineIndexDefs` adds its key
// constraint (AddIndexConstraint).
void AdvFieldDefsToEngineDefs(const TZODAdvFieldDefs& advDefs, TZODFieldDefs& engineFieldDefs,
                              const TZODIndexDefs& engineIndexDefs, bool temporary,
                              TZODConstraintDefs& constraints);

// Advanced definitions of the fields of `cursorFieldDefs` (FieldId the
// engine object ID; GUID fields size 0; BLOB algorithms other than 1..3
// become 0); then each NOT NULL constraint makes its field Required and
// each CHECK constraint gives its field the bounds. A constraint's field is
// found by object ID among `tableFieldDefs` (30032 / 30031 "Field #%d not
// found") and shown by the cursor field of that ID or name (none: the
// constraint is passed over). Key constraints are skipped; other kinds
// raise 30039 "Not implemented yet".
void EngineDefsToAdvFieldDefs(const TZODFieldDefs& cursorFieldDefs, const TZODFieldDefs& tableFieldDefs,
                              const TZODConstraintDefs& constraints, TZODAdvFieldDefs& advDefs);

// Fills `def`: name (cut to 255), Unique / Primary from kIxUnique /
// kIxPrimary of `options`, Temporary, and one column per name of `fields`.
// A column is descending when named in `descFields`, or when kIxDescending
// is set and `descFields` is empty; case-insensitive likewise with
// `caseInsFields` and kIxCaseInsensitive; its maximum indexed size is the
// column's entry of `maxSizes` when present and not empty, else 20.
// Raises 20048 "Invalid index name '%s'" for an empty name, 20049 "Cannot
// find index field '%s'" for an empty field list (both with an empty
// argument), 20050 (same text, with the name) for a field `fieldDefs`
// does not hold.
void TZODIndexDefBuild(TZODIndexDef& def, std::string_view name, std::string_view fields,
                       const TZODFieldDefs& fieldDefs, std::string_view maxSizes, std::string_view caseInsFields,
                       std::string_view descFields, bool temporary, uint8_t options);

// One engine index definition per advanced one (TZODIndexDefBuild).
void AdvIndexDefsToEngineIndexDefs(const TZODAdvIndexDefs& advDefs, const TZODFieldDefs& fieldDefs,
                                   TZODIndexDefs& engineIndexDefs);

// One advanced definition per engine index: the column names, descending
// and case-insensitive names and maximum sizes joined by ";", the name,
// kIxUnique / kIxPrimary, and Temporary.
void EngineIndexDefsToAdvIndexDefs(const TZODIndexDefs& engineIndexDefs, TZODAdvIndexDefs& advDefs);

} // namespace zod
