// Readying advanced field and index definitions (adv_field_defs.h,
// adv_index_defs.h) before a table is created from them: the checks and
// normalisations that the SQL engine's table and the access layer's table
// component both apply, so that the two create the same table from the same
// definitions.
//
// Pure functions over the definitions given; not thread-safe beyond that.
#pragma once

#include "engine/storage/metadata/adv_field_defs.h"
#include "engine/storage/metadata/adv_index_defs.h"

#include <string_view>

namespace zod {

class TZODDefaultExpressionParser;

// Readies each definition for the engine: a default or bound whose text is
// empty becomes NULL; a default that `parser` (may be nullptr) recognises as
// an expression stays text, a default in double quotes of a text field
// becomes that text, any other default takes the field's base type; the
// bounds take the base type (a NULL bound a NULL of it); a positive size is
// kept only by string and byte types; GUID fields take 38 characters.
void PrepareAdvFieldDefs(TZODAdvFieldDefs& defs, const TZODDefaultExpressionParser* parser);

// Raises, for the first definition that has one, 30499 "Missing field name.
// FieldNo=%d, table '%s'" (the definition's 0-based number), 30453 "Cannot
// create table '%s' with field: %s %s(%d)" for a string or byte field of
// size 0 or less, 20257 "Invalid BlobCompressionMode (must be in 1..9
// range) for blob field '%s'. Cannot create table '%s'" for a compressed
// BLOB field whose mode is 0 or above 9.
void CheckAdvFieldDefs(const TZODAdvFieldDefs& defs, std::string_view tableName);

// Rewrites each index's MaxIndexedSizes with one entry per column: a
// column keeps a positive size given for it only when its field is sized
// (strings, Bytes, VarBytes) or unknown to `fields`; every other column
// gets 20.
void NormalizeAdvIndexSizes(TZODAdvIndexDefs& indexes, const TZODAdvFieldDefs& fields);

} // namespace zod
