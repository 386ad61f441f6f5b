// TZODFileStream (see zod_file_stream.h).
#include "engine/foundation/streams/zod_file_stream.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/stream_errors.h"
#include "engine/foundation/streams/stream_routines.h"
#include "platform/files/file_errors.h"

#include <cstdio>

namespace zod {

// Platform file errors become engine errors here and 0 or -1 in Read, Write and Seek, while
// GetSize and SetSize let them pass. The delete flag is kept only in create mode, so
// DeleteOnClose() answers false for a file opened by name.
TZODFileStream::TZODFileStream(const std::string& fileName, bool deleteOnClose, uint16_t mode)
    : fileName_(fileName), mode_(mode), deleteOnClose_(mode == platform::fmCreate && deleteOnClose) {
    if (mode == platform::fmCreate) {
        try {
            handle_ = platform::FileHandle::Create(fileName, deleteOnClose);
        } catch (const platform::EInOutError&) {
            throw EZODException::CreateFmt(kErrCannotCreateFile, "Cannot create file. FileName = %s", fileName);
        }
    } else {
        try {
            handle_ = platform::FileHandle::Open(fileName, mode);
        } catch (const platform::EInOutError&) {
            throw EZODException::CreateFmt(kErrCannotOpenFile, "Cannot open file. FileName = %s, Mode = %d", fileName, mode);
        }
    }
}

int64_t TZODFileStream::GetSize() { return handle_.GetSize(); }

void TZODFileStream::SetSize(int64_t newSize) {
    // SetEndOfFile cuts at the current position, so the file has to move to newSize first, and the
    // old position is noted for the way back.
    const int64_t position = handle_.Seek(0, platform::soFromCurrent);
    handle_.Seek(newSize, platform::soFromBeginning);
    handle_.SetEndOfFile();
    // From position 500, a new size of 200 leaves the position at 200, while a new size of 800
    // puts it back at 500.
    handle_.Seek(position > newSize ? newSize : position, platform::soFromBeginning);
}

int32_t TZODFileStream::Read(void* buffer, int32_t count) {
    try {
        return handle_.Read(buffer, count);
    } catch (const platform::EInOutError&) {
        return 0;
    }
}

int32_t TZODFileStream::Write(const void* buffer, int32_t count) {
    try {
        return handle_.Write(buffer, count);
    } catch (const platform::EInOutError&) {
        return 0;
    }
}

int64_t TZODFileStream::Seek(int64_t offset, int origin) {
    try {
        return handle_.Seek(offset, origin);
    } catch (const platform::EInOutError&) {
        return -1;
    }
}

std::unique_ptr<TZODFileStream> CreateTemporaryFileStream(std::string* fileName) {
    // Naming creates the empty file; opening it for good takes it over.
    std::string name = GetTemporaryFileName();
    std::unique_ptr<TZODFileStream> stream;
    try {
        stream = std::make_unique<TZODFileStream>(name, true, platform::fmCreate);
    } catch (...) {
        // A constructor that throws leaves no stream to delete the file on close, so the empty
        // file made by the naming is removed by hand.
        std::remove(name.c_str());
        throw;
    }
    // Set only after success: on an exception the caller's string keeps its old value.
    if (fileName != nullptr) *fileName = std::move(name);
    return stream;
}

} // namespace zod
