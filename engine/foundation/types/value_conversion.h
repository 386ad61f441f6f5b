// Conversion of a value buffer from one base data type to another: the one
// routine through which typed values change type, operands meet on a common
// type and text is read as numbers and dates. Numbers are read from text
// with "." as the decimal separator whatever the display settings; numbers,
// dates and currency are written as text with the display settings.
// Safe from any thread as long as the display settings are not changed
// meanwhile.
#pragma once

#include "engine/foundation/core/memory_manager.h"

#include <cstdint>

namespace zod {

// Whether a conversion from `sourceType` to `destType` exists at all.
bool ConversionExists(uint8_t sourceType, uint8_t destType);

// A new buffer holding the value at `source` (of base type `sourceType`,
// `sourceSize` bytes; text is read up to its terminator, -1 means no bound)
// in the buffer form of `destType`; `destSize` receives its byte count.
// Text results are stored in the variable-length text form of their kind.
// 30052 "Cannot cast from '%s' to '%s'" for a pair without a conversion;
// 30051 with the same text when the conversion itself fails (text that is
// no number or date, an out-of-range date).
ZODBuffer ConvertValueBuffer(const void* source, int32_t sourceSize, uint8_t sourceType, int32_t& destSize,
                             uint8_t destType);

// The same, returning only the buffer.
inline ZODBuffer ConvertBufferAlloc(const void* source, int32_t sourceSize, uint8_t sourceType, uint8_t destType) {
    int32_t size = 0;
    return ConvertValueBuffer(source, sourceSize, sourceType, size, destType);
}

} // namespace zod
