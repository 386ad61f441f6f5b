// OsFileSystem: the file seam (file.h) over the operating system's files.
//
// On Linux, byte locks are open-file-description locks (F_OFD_SETLK): they
// belong to the handle, so closing another descriptor of the same file does
// not drop them (as it would with classic POSIX locks), and two handles of
// one process conflict as two processes do. An in-process table of held
// ranges adds what the kernel does not refuse: a second lock of a range
// through the same handle.
//
// Share modes are emulated with shared OFD locks on four reserved bytes at
// the very end of the 64-bit offset range (kShareLockBase), far beyond any
// data or data lock:
//   base + 0  held by every handle (all handles read)
//   base + 1  held by handles with write access
//   base + 2  held by handles that deny reading to others (Exclusive)
//   base + 3  held by handles that deny writing to others (Exclusive, Read)
// An opener first takes its own bytes, then asks (F_OFD_GETLK) whether any
// other handle holds a byte it conflicts with; taking before asking means two
// racing openers cannot both succeed. Only handles opened through this class
// see the emulation.
//
// A read-only handle locks its data ranges with shared (read) locks, since
// the kernel refuses exclusive locks on descriptors without write access:
// two read-only handles in different processes can then both hold a range.
// The engine locks through read-write handles.
//
// MapSharedView maps the system pages that hold the range (MAP_SHARED,
// read-only): the page cache behind the mapping is the one pread and
// pwrite use, so writes of any process show through it at once.
//
// Thread-safe: the lock table has its own mutex; each File is used by one
// thread at a time.
#pragma once

#include "platform/files/file.h"

#include <cstdint>

namespace platform {

class OsFileSystem : public FileSystem {
public:
    // The first of the four reserved share-mode bytes; LockBytes refuses
    // ranges that reach it (EINVAL).
    static constexpr int64_t kShareLockBase = INT64_MAX - 8;

    std::unique_ptr<File> Create(const std::string& path) override;
    std::unique_ptr<File> Open(const std::string& path, FileAccess access, FileShare share) override;
    void Delete(const std::string& path) override;
    void Rename(const std::string& from, const std::string& to) override;
    void RenameNoReplace(const std::string& from, const std::string& to) override;
    // One stat of the path.
    int64_t SizeOf(const std::string& path) override;
    // fsync of the folder that holds `path`.
    void SyncFolderOf(const std::string& path) override;
};

} // namespace platform
