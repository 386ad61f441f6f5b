// CreateTemporaryFile (see temporary_file.h).
#include "engine/storage/temporary/temporary_file.h"

#include "engine/foundation/streams/stream_routines.h"
#include "engine/foundation/streams/zod_file_stream.h"

#include <cstdio>
#include <string>

namespace zod {

std::unique_ptr<TZODStream> CreateTemporaryFile() {
    // Naming creates the empty file; opening it for good takes it over.
    const std::string fileName = GetTemporaryFileName();
    try {
        return std::make_unique<TZODFileStream>(fileName, true, platform::fmCreate);
    } catch (...) {
        std::remove(fileName.c_str());
        throw;
    }
}

} // namespace zod
