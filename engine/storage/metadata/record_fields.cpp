// Field access in a record buffer (see record_fields.h).
#include "engine/storage/metadata/record_fields.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/foundation/types/value_conversion.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/metadata_errors.h"
#include "platform/text/code_page.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zod {
namespace {

bool IsBytesBaseType(uint8_t t) { return t == bdtBytes || t == bdtVarBytes; }

// Copies `size` bytes; the common field sizes as fixed-size copies, which
// the compiler turns into single moves.
void CopyFixedFieldBytes(uint8_t* to, const uint8_t* from, size_t size) {
    switch (size) {
    case 1:
        std::memcpy(to, from, 1);
        return;
    case 2:
        std::memcpy(to, from, 2);
        return;
    case 4:
        std::memcpy(to, from, 4);
        return;
    case 8:
        std::memcpy(to, from, 8);
        return;
    default:
        std::memcpy(to, from, size);
        return;
    }
}

bool IsOneByteTextType(uint8_t t) { return IsStringBaseType(t) && !IsWideStringBaseType(t); }

// What WriteFieldBytes writes for one-byte text of `sourceSize` bytes at
// `source` into a one-byte text field of `fieldSize` bytes (at least 1):
// the characters before the text's terminator, at most fieldSize - 1 of
// them, then zeros to the field's end; no character stores NULL and leaves
// the field's bytes as they were. Measured and copied here rather than by
// the general conversion path: text columns are most of a row's.
void WriteOneByteText(uint8_t* buffer, int32_t fieldNo, uint8_t* p, size_t fieldSize, const uint8_t* source,
                      size_t sourceSize) {
    const size_t limit = std::min(sourceSize, fieldSize - 1);
    size_t chars = 0;
    while (chars < limit && source[chars] != 0) ++chars;
    if (chars == 0) {
        SetFieldNull(buffer, fieldNo, true);
        return;
    }
    std::memcpy(p, source, chars);
    std::memset(p + chars, 0, fieldSize - chars);
    SetFieldNull(buffer, fieldNo, false);
}

// Text of `chars` characters of `charSize` bytes at `p` as a value of
// `base`: borrowed when the field holds the terminator and the caller
// allows it, otherwise copied with a terminator of its own.
void SetText(TZODVariant& value, const uint8_t* p, size_t chars, size_t charSize, bool terminated, bool copyData,
             uint8_t base) {
    const auto size = static_cast<int32_t>((chars + 1) * charSize);
    if (terminated) {
        value.SetBuffer(p, size, copyData, base);
        return;
    }
    ZODBuffer text(static_cast<uint8_t*>(MemoryManager().GetMem(size)));
    std::memcpy(text.get(), p, chars * charSize);
    std::memset(text.get() + chars * charSize, 0, charSize);
    value.SetBuffer(text.get(), size, true, base);
}

// The bytes of `value` in the form of `base`: its own when the forms agree,
// else a converted copy kept in `holder`.
const uint8_t* ValueIn(const TZODVariant& value, uint8_t base, ZODBuffer& holder, int32_t& size) {
    const uint8_t type = value.DataType();
    const bool sameForm = type == base || (IsBytesBaseType(type) && IsBytesBaseType(base)) ||
                          (IsStringBaseType(type) && IsStringBaseType(base) &&
                           IsWideStringBaseType(type) == IsWideStringBaseType(base));
    if (sameForm) {
        size = value.DataSize();
        return value.Data();
    }
    holder = ConvertValueBuffer(value.Data(), value.DataSize(), type, size, base);
    return holder.get();
}

// WriteRecordField for a value that is not NULL, of a field that is not a
// BLOB field, in general: converted to the field's form, text cut to the
// field and the rest of the field zero-filled. Out of line, so that the
// short way of WriteRecordField does not pay for this one's registers.
[[gnu::noinline]] void WriteFieldBytes(const TZODFieldDef& def, int32_t fieldNo, uint8_t* buffer,
                                       const TZODVariant& value) {
    const uint8_t base = def.BaseType;
    uint8_t* p = buffer + def.MemoryOffset;
    const auto fieldSize = static_cast<size_t>(def.MemoryDataSize);
    ZODBuffer holder;
    int32_t sourceSize = 0;
    const uint8_t* source = ValueIn(value, base, holder, sourceSize);
    const size_t available = sourceSize > 0 ? static_cast<size_t>(sourceSize) : 0;

    size_t used = 0;
    if (IsStringBaseType(base)) {
        const bool wide = IsWideStringBaseType(base);
        const size_t charSize = wide ? 2 : 1;
        const size_t chars = wide ? WideTextLength(source, sourceSize) : AnsiTextLength(source, sourceSize);
        // Room for Size characters and the terminator.
        const size_t kept = std::min(chars, fieldSize / charSize - 1);
        if (kept == 0) {
            SetFieldNull(buffer, fieldNo, true);
            return;
        }
        used = kept * charSize;
    } else {
        used = std::min(available, fieldSize);
    }
    std::memcpy(p, source, used);
    std::memset(p + used, 0, fieldSize - used);
    SetFieldNull(buffer, fieldNo, false);
}

} // namespace

void ReadRecordField(const TZODFieldDef& def, int32_t fieldNo, const uint8_t* buffer, TZODVariant& value,
                     bool copyData) {
    const uint8_t base = def.BaseType;
    if (IsFieldNull(buffer, fieldNo)) {
        value.Clear(base);
        return;
    }
    if (IsBlobBaseType(base))
        throw EZODException::CreateFmt(kErrReadBlobFromBuffer, "Cannot read BLOB field '%s' from a record buffer", def.Name);
    const uint8_t* p = buffer + def.MemoryOffset;
    const int32_t size = def.MemoryDataSize;
    if (IsStringBaseType(base)) {
        const bool wide = IsWideStringBaseType(base);
        const size_t charSize = wide ? 2 : 1;
        const size_t chars = wide ? WideTextLength(p, size) : AnsiTextLength(p, size);
        if (chars == 0) {
            value.Clear(base);
            return;
        }
        SetText(value, p, chars, charSize, (chars + 1) * charSize <= static_cast<size_t>(size), copyData, base);
        return;
    }
    value.SetBuffer(p, size, copyData, base);
}

void WriteRecordField(const TZODFieldDef& def, int32_t fieldNo, uint8_t* buffer, const TZODVariant& value) {
    if (value.IsNull()) {
        SetFieldNull(buffer, fieldNo, true);
        return;
    }
    const uint8_t base = def.BaseType;
    if (IsBlobBaseType(base))
        throw EZODException::CreateFmt(kErrWriteBlobIntoBuffer, "Cannot write BLOB field '%s' into a record buffer", def.Name);
    // A value of the field's own type other than text and bytes that fills
    // the field (numbers, dates, times, booleans: most columns of a row pass
    // here) takes the general path's answer directly: all its bytes
    // copied, nothing left to zero-fill.
    const auto fieldSize = static_cast<size_t>(def.MemoryDataSize);
    if (value.DataType() == base && !IsStringBaseType(base) && !IsBytesBaseType(base) && value.DataSize() >= 0 &&
        static_cast<size_t>(value.DataSize()) >= fieldSize) {
        CopyFixedFieldBytes(buffer + def.MemoryOffset, value.Data(), fieldSize);
        SetFieldNull(buffer, fieldNo, false);
        return;
    }
    if (IsOneByteTextType(base) && IsOneByteTextType(value.DataType()) && value.DataSize() >= 0 && fieldSize > 0) {
        WriteOneByteText(buffer, fieldNo, buffer + def.MemoryOffset, fieldSize, value.Data(),
                         static_cast<size_t>(value.DataSize()));
        return;
    }
    WriteFieldBytes(def, fieldNo, buffer, value);
}

void SetBlobFieldValue(TZODVariant& value, uint8_t base, std::string_view bytes) {
    if (base == bdtMemo) {
        value.Clear(bdtString);
        value.SetAsString(bytes);
        return;
    }
    if (base == bdtWideMemo) {
        value.Clear(bdtWideString);
        value.SetAsWideString(platform::AnsiToWide(bytes));
        return;
    }
    std::string terminated(bytes);
    terminated.push_back('\0');
    value.SetBuffer(terminated.data(), static_cast<int32_t>(terminated.size()), true, base);
}

void ClearUnusedBytes(const TZODFieldDefs& defs, uint8_t* buffer) {
    for (int32_t i = 0; i < defs.Count(); ++i) {
        const TZODFieldDef& def = defs.GetItem(i);
        if (!IsStringBaseType(def.BaseType)) continue;
        uint8_t* p = buffer + def.MemoryOffset;
        const auto size = static_cast<size_t>(def.MemoryDataSize);
        size_t used = 0;
        if (!IsFieldNull(buffer, i))
            used = IsWideStringBaseType(def.BaseType) ? WideTextLength(p, def.MemoryDataSize) * 2
                                                      : AnsiTextLength(p, def.MemoryDataSize);
        std::memset(p + used, 0, size - used);
    }
}

} // namespace zod
