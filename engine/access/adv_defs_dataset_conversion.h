// Conversions between the data-set library's structure lists (TFieldDefs,
// TIndexDefs of platform/dataset) and the engine's definitions: the
// advanced field and index definitions (adv_field_defs.h, adv_index_defs.h)
// and the engine's field and constraint definitions. The conversions among
// the engine's own forms are in engine/storage/metadata/adv_defs_conversion.h.
//
// Every routine replaces the content of its target. Types map through the
// data-type table (data_types.h): FieldTypeToAdvancedType raises 30289
// "Unknown DataType: '%s'" for a field type without an advanced type.
//
// Pure functions over the lists given; not thread-safe beyond that.
#pragma once

#include "engine/storage/metadata/adv_field_defs.h"
#include "engine/storage/metadata/adv_index_defs.h"
#include "platform/dataset/field_defs.h"
#include "platform/dataset/index_defs.h"

#include <string_view>

namespace zod {

class TZODConstraintDefs;
class TZODFieldDefs;

// One engine field definition per TFieldDef: name (cut to 255
// characters), the advanced type of its data type, its size.
void FieldDefsToEngineFieldDefs(const platform::TFieldDefs& fieldDefs, TZODFieldDefs& engineFieldDefs);

// One advanced definition per TFieldDef: name, advanced type, size and
// the required flag; everything else keeps its default.
void FieldDefsToAdvFieldDefs(const platform::TFieldDefs& fieldDefs, TZODAdvFieldDefs& advDefs);

// One TFieldDef per advanced definition: name, the field type of its
// advanced type, size and the required flag.
void AdvFieldDefsToFieldDefs(const TZODAdvFieldDefs& advDefs, platform::TFieldDefs& fieldDefs);

// One TFieldDef per engine field definition (not required; the size only
// for sized types other than GUID); then every NOT NULL constraint whose
// field is listed makes that field required, unless it is an AutoInc
// field.
void EngineDefsToFieldDefs(const TZODFieldDefs& cursorFieldDefs, const TZODConstraintDefs& constraints,
                           platform::TFieldDefs& fieldDefs);

// One advanced index definition per TIndexDef: name, the three field
// lists and the options; no maximum sizes; not temporary.
void IndexDefsToAdvIndexDefs(const platform::TIndexDefs& indexDefs, TZODAdvIndexDefs& advDefs);

// One TIndexDef per advanced definition: name, the three field lists and
// the options, plus ixDescending when every column is descending and
// ixCaseInsensitive when every column is case-insensitive (the lists
// compared trimmed and without regard to case).
void AdvIndexDefsToIndexDefs(const TZODAdvIndexDefs& advDefs, platform::TIndexDefs& indexDefs);

// Whether `fieldDefs` holds a definition named `name` (without regard to
// case).
bool FieldDefExists(const platform::TFieldDefs& fieldDefs, std::string_view name);

} // namespace zod
