// TFileStream: the platform's stream over a named file. The program's code
// (exports, backups, imports) reads and writes files through it; the engine
// has its own file stream. One thread uses a stream at a time.
#pragma once

#include "platform/base/stream.h"
#include "platform/files/file_handle.h"

#include <cstdint>
#include <string>

namespace platform {

class TFileStream : public TStream {
public:
    // Opens `fileName`. `mode` fmCreate creates the file (emptying an
    // existing one) for reading and writing; any other mode opens the
    // existing file with its access part (read, write, read-write; sharing
    // flags are ignored, see file_handle.h). The position starts at 0.
    // Raises EFCreateError "Cannot create file \"%s\". %s" or EFOpenError
    // "Cannot open file \"%s\". %s" with the file name and the system text.
    TFileStream(const std::string& fileName, uint16_t mode);

    // The file's size.
    int64_t GetSize() override;
    // Cuts or extends the file to `newSize` bytes and leaves the position
    // at `newSize`.
    void SetSize(int64_t newSize) override;
    // Reads and writes at the position; an operating-system failure raises
    // EInOutError (file name and system text).
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    // Moves the position; beyond the end is allowed, before the start
    // raises EInOutError.
    int64_t Seek(int64_t offset, int origin) override;

    const std::string& FileName() const { return fileName_; }
    FileHandle& Handle() { return handle_; }

private:
    std::string fileName_;
    FileHandle handle_;
};

} // namespace platform
