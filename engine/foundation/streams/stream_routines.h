// Checked stream routines: reads, writes and seeks that raise an engine error
// with the caller's native error code and uniform messages when the stream
// does less than asked, and the engine's temporary file names. Every
// serialisation in the engine goes through them. Safe from any thread for
// distinct streams.
#pragma once

#include "platform/base/stream.h"

#include <cstdint>
#include <string>

namespace zod {

// Writes `size` bytes of `data` at the stream's position. When fewer are
// written raises EZODException(nativeCode, "Cannot write to stream.
// Position = %d, Stream size = %d, Block size = %d, Bytes Write = %d") with
// the position before the write, the stream size, `size` and the bytes
// written. Errors of the stream itself pass through.
void SaveDataToStream(const void* data, int32_t size, platform::TStream& stream, int32_t nativeCode);

// Reads `size` bytes into `data` from the stream's position. When fewer are
// read raises EZODException(nativeCode, "Cannot read from stream.
// Position = %d, Stream size = %d, Block size = %d, Bytes Read = %d") with
// the position before the read, the stream size, `size` and the bytes read.
void LoadDataFromStream(void* data, int32_t size, platform::TStream& stream, int32_t nativeCode);

// Moves the stream to `position` from its start. When the stream does not
// report that position afterwards raises EZODException(nativeCode,
// "Cannot set stream position to %d. Position = %d, Size = %d") with
// `position`, the position before the call and the stream size.
void SetStreamPosition(platform::TStream& stream, int32_t nativeCode, int64_t position);

// Creates a new empty file with the prefix "ZOD" in the temporary folder and
// answers its full path; the caller removes it (normally by opening it with
// delete-on-close). Raises platform::EInOutError when no file can be made.
std::string GetTemporaryFileName();

} // namespace zod
