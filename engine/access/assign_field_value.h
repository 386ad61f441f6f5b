// AssignFieldValue: copies the value of one data-set field into another of
// possibly different type, as INSERT ... SELECT, table copy, import and
// restructuring need it. The rules, by the source's type:
//   1. VarBytes: when the values differ, the destination gets the bytes.
//   2. Largeint: null clears; a 64-bit destination gets the 64-bit value,
//      any other is assigned generically.
//   3. BLOB to BLOB: the stream is copied; an 8-byte graphic header (16-bit
//      1, 16-bit 0x0100, 32-bit length = size - 8) is skipped.
//   4. WideString to BLOB: the UTF-16 bytes of the text, no terminator.
//   5. BLOB to WideString: the bytes read as UTF-16 (size / 2 characters).
//   6. A 64-bit destination from a source that is not 64-bit: the value as
//      a 32-bit integer.
//   7. Otherwise the generic assignment (value to value; null clears).
// Both data sets must be in a state that reads (source) and writes
// (destination) the fields.
#pragma once

#include "platform/dataset/field.h"

namespace zod {

void AssignFieldValue(platform::TField& source, platform::TField& dest);

} // namespace zod
