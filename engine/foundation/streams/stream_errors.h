// Native error codes raised by the engine's streams, so that callers and
// tests recognise a condition by number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

inline constexpr int32_t kErrCannotCreateFile = 10104;        // "Cannot create file. FileName = %s"
inline constexpr int32_t kErrCannotOpenFile = 10105;          // "Cannot open file. FileName = %s, Mode = %d"
inline constexpr int32_t kErrReadBlockSizeZero = 10418;       // "Stream block size = 0 is not allowed"
inline constexpr int32_t kErrWriteBlockSizeZero = 10419;
// TZODStream::SaveToStream / LoadFromStream: reading the source, writing the
// destination ("Cannot read from stream. ..." / "Cannot write to stream. ...").
inline constexpr int32_t kErrSaveToStreamRead = 10146;
inline constexpr int32_t kErrSaveToStreamWrite = 10147;
inline constexpr int32_t kErrLoadFromStreamRead = 10148;
inline constexpr int32_t kErrLoadFromStreamWrite = 10149;

} // namespace zod
