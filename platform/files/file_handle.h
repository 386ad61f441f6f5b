// FileHandle: one open operating-system file, owned. It reads and writes at
// a file pointer or at explicit 64-bit positions, sets and reads the size,
// flushes to the disk, and closes itself when destroyed. A handle created
// with delete-on-close removes its file when it is closed, so that a
// temporary file is gone once its owner lets go of it.
//
// Sharing modes (fmShareExclusive, fmShareDenyWrite, ...) in an open mode are
// accepted and ignored here: every opener may read and write the file. The
// engine's files go through the file seam (file.h), whose OsFileSystem adds
// byte-range locks and share modes on top of this handle.
//
// Every failure of the operating system raises EInOutError naming the file
// and the system's error text; calls interrupted by a signal are retried.
// A handle is used by one thread at a time; distinct handles are
// independent.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class FileHandle {
public:
    // A closed handle.
    FileHandle() noexcept = default;
    // Closes the file; a failure to close is ignored here (call Close to
    // see it).
    ~FileHandle();

    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Creates `path` (truncating an existing file to 0 bytes) and opens it
    // for reading and writing. With deleteOnClose the file is removed when
    // the handle is closed or destroyed.
    // Raises EInOutError "Cannot create file \"<path>\". <system text>".
    static FileHandle Create(const std::string& path, bool deleteOnClose = false);

    // Opens the existing file `path` with the access part of `mode`
    // (fmOpenRead, fmOpenWrite, fmOpenReadWrite; the sharing part is
    // ignored). fmCreate is the same as Create(path). A directory or an
    // access value of 3 is refused.
    // Raises EInOutError "Cannot open file \"<path>\". <system text>".
    static FileHandle Open(const std::string& path, uint16_t mode);

    bool IsOpen() const noexcept { return fd_ >= 0; }
    const std::string& Path() const noexcept { return path_; }
    bool DeleteOnClose() const noexcept { return deleteOnClose_; }

    // Reads up to `count` bytes at the file pointer and advances it; answers
    // the bytes read, fewer than `count` only at the end of the file.
    // Raises EInOutError "Cannot read file ...". Precondition: IsOpen().
    int32_t Read(void* buffer, int32_t count);

    // Writes `count` bytes at the file pointer and advances it; answers
    // `count`. Raises EInOutError "Cannot write file ..." (some bytes may
    // have been written). Precondition: IsOpen().
    int32_t Write(const void* buffer, int32_t count);

    // Moves the file pointer by `offset` from the start (soFromBeginning),
    // the current pointer (soFromCurrent) or the end (soFromEnd); answers
    // the new pointer. Positions beyond the end are allowed; a negative
    // result or an unknown origin raises EInOutError "Cannot seek in file
    // ...". Precondition: IsOpen().
    int64_t Seek(int64_t offset, int origin);

    // Reads up to `count` bytes at `position` without moving the file
    // pointer; answers the bytes read (fewer only at the end of the file).
    // Raises EInOutError "Cannot read file ...". Precondition: IsOpen().
    int32_t ReadAt(void* buffer, int32_t count, int64_t position);

    // Writes `count` bytes at `position` without moving the file pointer;
    // answers `count`. Raises EInOutError "Cannot write file ...".
    // Precondition: IsOpen().
    int32_t WriteAt(const void* buffer, int32_t count, int64_t position);

    // The size of the file in bytes. Raises EInOutError "Cannot get the
    // size of file ...". Precondition: IsOpen().
    int64_t GetSize();

    // Cuts or extends (with zero bytes) the file to `size` bytes; the file
    // pointer stays where it was. Raises EInOutError "Cannot set the size
    // of file ...". Precondition: IsOpen().
    void SetSize(int64_t size);

    // Makes the file end at the file pointer (SetSize(pointer)).
    // Raises as Seek and SetSize. Precondition: IsOpen().
    void SetEndOfFile();

    // Writes the file's data through to the disk (fdatasync). Raises
    // EInOutError "Cannot flush file ...". Precondition: IsOpen().
    void Flush();

    // Closes the file (nothing for a closed handle) and, with delete-on-
    // close, removes it. The handle is closed afterwards even when this
    // raises EInOutError "Cannot close file ..." or "Cannot delete file ...".
    void Close();

    // The operating system's descriptor, -1 when closed; for the file
    // layer's own lock code. Callers outside platform/files do not use it.
    int NativeHandle() const noexcept { return fd_; }

private:
    FileHandle(int fd, std::string path, bool deleteOnClose) noexcept
        : fd_(fd), path_(std::move(path)), deleteOnClose_(deleteOnClose) {}

    int fd_ = -1;
    std::string path_;
    bool deleteOnClose_ = false;
};

} // namespace platform
