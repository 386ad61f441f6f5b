// TZODFileStream: an engine stream over a file of the platform's file layer,
// created (optionally deleted when closed) or opened by name. The temporary
// stream spills into one; the temporary engine keeps its overflow in one.
// One thread uses a stream at a time.
#pragma once

#include "engine/foundation/streams/zod_stream.h"
#include "platform/files/file_handle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zod {

class TZODFileStream : public TZODStream {
public:
    // Mode 65535 (platform::fmCreate) creates `fileName` for reading and
    // writing (emptying an existing file), to be removed when the stream is
    // destroyed when `deleteOnClose` is set; failure raises EZODException
    // 10104 "Cannot create file. FileName = %s". Any other mode opens the
    // existing file with that open mode (`deleteOnClose` does not apply);
    // failure raises 10105 "Cannot open file. FileName = %s, Mode = %d".
    TZODFileStream(const std::string& fileName, bool deleteOnClose, uint16_t mode);

    // Closes the file; a delete-on-close file disappears then.
    ~TZODFileStream() override = default;

    int64_t GetSize() override;

    // Cuts or extends (with zeros) the file to `newSize`; the position stays
    // where it was, or moves to `newSize` when it lay beyond. An operating-
    // system failure raises platform::EInOutError.
    void SetSize(int64_t newSize) override;

    // Read and write at the position; an operating-system failure counts as
    // 0 bytes (the checked routines of stream_routines.h then raise).
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;

    // Moves the position and answers it; -1 when the system refuses (a
    // target before the start).
    int64_t Seek(int64_t offset, int origin) override;

    const std::string& FileName() const { return fileName_; }
    uint16_t Mode() const { return mode_; }
    bool DeleteOnClose() const { return deleteOnClose_; }
    platform::FileHandle& Handle() { return handle_; }

private:
    platform::FileHandle handle_;
    std::string fileName_;
    uint16_t mode_;
    bool deleteOnClose_;
};

// A new, empty temporary file (GetTemporaryFileName: "ZOD" prefix in the
// temporary folder), open for reading and writing, not shared, deleted when
// the stream is destroyed; its path goes to `fileName` when given. When the
// named file cannot be opened it is removed again, so that no file is left
// behind. Raises platform::EInOutError when no name can be made and
// EZODException 10104 "Cannot create file. FileName = %s" when the file
// cannot be opened.
std::unique_ptr<TZODFileStream> CreateTemporaryFileStream(std::string* fileName = nullptr);

} // namespace zod
