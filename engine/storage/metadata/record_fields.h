// Field access in a record buffer, the memory layout of field_defs.h: the
// null flag of field n (bit n mod 8, least significant first, of byte
// n div 8; set means NULL) and the value of a field as a typed value, read
// from and written to the field's bytes at its MemoryOffset. Cursors and
// the SQL engine's field references go through these.
//
// Field bytes by base type: text zero-terminated in MemoryDataSize bytes
// (CHAR, STRING one byte per character; WIDECHAR, WIDESTRING UTF-16);
// BYTES and VARBYTES MemoryDataSize raw bytes; every other type its value
// in the buffer form of value_buffer.h. BLOB fields (BLOB, MEMO, WIDEMEMO)
// hold a BLOB reference that only the table layer reads; their values go
// through BLOB streams (SetBlobFieldValue makes their typed values).
//
// Pure functions on the caller's memory; safe from any thread for distinct
// buffers.
#pragma once

#include "engine/foundation/arrays/bit_routines.h"
#include "engine/storage/metadata/field_def.h"

#include <cstdint>
#include <string_view>

namespace zod {

class TZODFieldDefs;

// Whether field `fieldNo` is NULL in `buffer`. Precondition: fieldNo >= 0
// and the buffer holds its null-flag byte.
inline bool IsFieldNull(const uint8_t* buffer, int32_t fieldNo) { return IsBitSet(fieldNo, buffer); }

// Sets (isNull true) or clears the null flag of field `fieldNo`; the field's
// bytes stay as they are. Same preconditions.
inline void SetFieldNull(uint8_t* buffer, int32_t fieldNo, bool isNull) { SetBufferBit(isNull, fieldNo, buffer); }

// Reads field `fieldNo`, defined by `def`, of `buffer` into `value`: a NULL
// of the field's base type when the field is NULL, otherwise a value of the
// field's base type. With copyData the value owns a copy of the bytes;
// without it the value borrows them (valid while the buffer is), except
// that a text without a terminator inside the field is always copied. A
// text field holding the empty text reads as NULL (typed values hold no
// empty text).
// Raises EZODException 10590 "Cannot read BLOB field '%s' from a record
// buffer" for a BLOB field that is not NULL. Preconditions: the buffer holds the record
// layout of the list `def` belongs to, and `fieldNo` is `def`'s position.
void ReadRecordField(const TZODFieldDef& def, int32_t fieldNo, const uint8_t* buffer, TZODVariant& value,
                     bool copyData);

// Writes `value` into field `fieldNo`, defined by `def`, of `buffer`. A
// NULL value sets the null flag and leaves the field's bytes as they were.
// Otherwise the value is converted to the field's base type (BYTES and
// VARBYTES values are taken as they are by either bytes type), the null
// flag is cleared and the bytes stored: text is cut to the field's Size
// characters and the rest of the field zero-filled; bytes are cut to
// MemoryDataSize and the rest zero-filled. A text that is empty once
// converted and cut (a field of Size 0) stores NULL.
// Raises 10591 "Cannot write BLOB field '%s' into a record buffer" for a
// BLOB field, and the conversion errors 30051/30052 of value_conversion.h
// (the buffer is then unchanged). Same preconditions as ReadRecordField.
void WriteRecordField(const TZODFieldDef& def, int32_t fieldNo, uint8_t* buffer, const TZODVariant& value);

// The typed value of a BLOB field of base type `base` whose BLOB stream
// holds `bytes`, as the SQL engine's readers of BLOB fields give it (so
// that the value written back through the stream stores the same bytes):
// MEMO as text, WIDEMEMO as wide text (its stream holds ANSI text), every
// other BLOB type as the bytes followed by the one zero byte BLOB values
// carry, zero bytes inside kept. Empty bytes give a NULL text for MEMO and
// WIDEMEMO, the zero byte alone for the other types. The value owns its
// buffer. Precondition: IsBlobBaseType(base).
void SetBlobFieldValue(TZODVariant& value, uint8_t base, std::string_view bytes);

// Zero-fills every byte after the terminator of each text field (one-byte
// and two-byte text alike) and the whole data of NULL text fields, so that
// equal records have equal bytes. Precondition: the buffer holds the record
// layout of `defs`.
void ClearUnusedBytes(const TZODFieldDefs& defs, uint8_t* buffer);

} // namespace zod
