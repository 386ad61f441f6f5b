// The temporary files of the temporary engine: a new file named by the
// engine's temporary-file naming ("ZOD" prefix in the system temporary
// folder), open for reading and writing, not shared, and removed when it is
// closed. Safe from any thread.
#pragma once

#include "engine/foundation/streams/zod_stream.h"

#include <memory>

namespace zod {

// A new, empty temporary file, deleted when the stream is destroyed. When
// the named file cannot be opened it is removed again, so that no file is
// left behind. Raises platform::EInOutError when no name can be made and
// EZODException 10104 "Cannot create file. FileName = %s" when the file
// cannot be opened.
std::unique_ptr<TZODStream> CreateTemporaryFile();

} // namespace zod
