// The file seam: the one interface through which the database engine reads,
// writes, sizes, syncs and byte-locks its files, and the factory that opens
// them. Three implementations exist: the operating system's (LinuxFileSystem,
// linux_file.h), an in-memory one shared between handles (MemoryFileSystem,
// memory_file.h) and a fault-injecting wrapper for tests
// (FaultInjectingFileSystem, fault_injecting_file.h).
//
// Semantics every implementation keeps (they are those the engine was
// written against):
//  1. Byte locks are exclusive and mandatory between handles: a range held by
//     one handle cannot be locked through any other handle, of this process
//     or another, nor a second time through the same handle.
//  2. An unlock names exactly a range this handle locked; anything else
//     answers false.
//  3. Opens carry a share mode; an open that conflicts with the access or the
//     share mode of a handle already open on the file fails with EACCES
//     ("sharing violation").
//  4. Closing or destroying a handle releases the locks of that handle only.
//
// Failures of the system raise EInOutError (file_errors.h) with the file's
// name and the errno value; a lock held by somebody else is not a failure:
// LockBytes answers false. A File is used by one thread at a time; distinct
// handles may be used from distinct threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// What a handle may do with the file.
enum class FileAccess : uint8_t {
    Read,      // read only
    ReadWrite, // read and write
};

// What a handle lets others do with the file while it is open.
enum class FileShare : uint8_t {
    Exclusive, // nobody else may open the file
    ReadWrite, // others may read and write
    Read,      // others may read, not write
};

class File {
public:
    virtual ~File() = default;

    // The name the file was opened with.
    virtual const std::string& Path() const = 0;
    virtual FileAccess Access() const = 0;

    // Reads up to `count` bytes at `position`; answers the bytes read, fewer
    // than `count` only at the end of the file. Raises EInOutError.
    virtual int32_t ReadAt(void* buffer, int32_t count, int64_t position) = 0;

    // Writes `count` bytes at `position`, extending the file as needed.
    // Raises EInOutError (EBADF on a read-only handle).
    virtual void WriteAt(const void* buffer, int32_t count, int64_t position) = 0;

    // The size in bytes. Raises EInOutError.
    virtual int64_t GetSize() = 0;

    // Cuts or extends (with zero bytes) the file to `size`. Raises
    // EInOutError.
    virtual void SetSize(int64_t size) = 0;

    // Makes everything written so far durable (fdatasync on disk). Raises
    // EInOutError.
    virtual void Sync() = 0;

    // Asks the system to start writing `count` bytes at `position` to the
    // disk now, without waiting, so that a later Sync finds less to do. A
    // hint only: nothing is reported; the default does nothing.
    virtual void StartWriteBack([[maybe_unused]] int64_t position, [[maybe_unused]] int64_t count) noexcept {}

    // Locks `count` (>= 1) bytes at `position`: true when taken, false when
    // any part of the range is held by any handle, this one included.
    // Raises EInOutError when the lock cannot be attempted (bad handle, I/O
    // or network failure).
    virtual bool LockBytes(int64_t position, int64_t count) = 0;

    // Releases a range taken with LockBytes with exactly this position and
    // count: true when released, false when this handle did not hold it.
    // Raises EInOutError as LockBytes.
    virtual bool UnlockBytes(int64_t position, int64_t count) = 0;

    // Whether LockBytes(position, count) through this handle would take the
    // range now, without taking it: a look whose answer may be outdated as
    // soon as it is given. Raises EInOutError as LockBytes. The default
    // takes the range and releases it again.
    virtual bool IsRangeFree(int64_t position, int64_t count);

    // A read-only view of the `count` bytes at `position`, shared with every
    // handle and process that writes the file: a byte written through any
    // of them reads the same through the view at once, without a system
    // call. Answers nullptr when the implementation has no such view, when
    // count < 1, or when the file is shorter than position + count. The
    // view stays valid until Close and must not be read beyond its count;
    // the caller must never cut the file below position + count while it
    // reads through the view. The default answers nullptr.
    virtual const volatile uint8_t* MapSharedView(int64_t position, int64_t count);

    // Whether the file this handle has open is still the one its path names:
    // false once another program replaced the file under that name (a
    // rename over it) or removed it, so that what is written through the
    // handle reaches no file anybody opens again. Raises EInOutError when
    // the handle is closed or the path cannot be looked at for another
    // reason than its absence. The default answers true (file systems
    // without names that others can change).
    virtual bool StillAtPath();

    // Releases the handle and its locks. Later calls but Close raise
    // EInOutError EBADF; a second Close does nothing. Raises EInOutError when
    // the system reports a failure (the handle is released all the same).
    virtual void Close() = 0;
};

// Opens files. The engine receives one when it is made (no global
// registry); the object must outlive every file it opened.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Removes an existing file of that name (even a read-only one), then
    // creates it empty, open for reading and writing and not shared.
    // Raises EInOutError.
    virtual std::unique_ptr<File> Create(const std::string& path) = 0;

    // Opens the existing file `path`. Raises EInOutError: ENOENT when it does
    // not exist, EACCES when the share modes of open handles refuse it
    // (sharing violation) or the system denies the access.
    virtual std::unique_ptr<File> Open(const std::string& path, FileAccess access, FileShare share) = 0;

    // Removes the file `path`. Raises EInOutError: ENOENT when it does not
    // exist, the system's error when it cannot be removed.
    virtual void Delete(const std::string& path) = 0;

    // Gives the file `from` the name `to`, replacing a file of that name in
    // one step. Raises EInOutError (ENOENT when `from` does not exist).
    virtual void Rename(const std::string& from, const std::string& to) = 0;

    // Gives the file `from` the name `to` only while nothing has that name:
    // raises EInOutError EEXIST when something has, and nothing changes.
    // The system's file systems check and rename in one step; the default
    // asks SizeOf first, which a file appearing in between can beat.
    virtual void RenameNoReplace(const std::string& from, const std::string& to);

    // The size in bytes of the file `path`, or -1 when there is no such
    // file; opens nothing where the system can tell without (a wrapper
    // passes the question on, so that it counts as no call). The default
    // opens the file for reading and asks its handle. Raises EInOutError
    // when the file exists but cannot be looked at.
    virtual int64_t SizeOf(const std::string& path);

    // Makes the folder entry of the file `path` durable (a file just made
    // survives a power loss under its name). The default does nothing, for
    // file systems without folders. Raises EInOutError.
    virtual void SyncFolderOf(const std::string& path);
};

} // namespace platform
