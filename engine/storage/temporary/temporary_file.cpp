// CreateTemporaryFile (see temporary_file.h).
#include "engine/storage/temporary/temporary_file.h"

#include "engine/foundation/streams/zod_file_stream.h"

namespace zod {

std::unique_ptr<TZODStream> CreateTemporaryFile() { return CreateTemporaryFileStream(); }

} // namespace zod
