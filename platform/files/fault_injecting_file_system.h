// FaultInjectingFileSystem: a file seam (file.h) for tests of the engine's
// storage. It wraps another file system (the in-memory one or the
// operating system's) and can
//  - fail any call: the Nth call of a kind (counted from the moment the
//    fault is armed) raises EInOutError with a chosen errno, for one call or
//    several in a row;
//  - lose the writes that were never synced: it keeps, per file name, a
//    durable image that only Sync brings up to date, and Crash() writes the
//    durable images back over the files and kills every open handle, as
//    after a power cut;
//  - stop the world at the Nth sync: that sync does not happen, the crash
//    does, and the call raises ESimulatedCrash so that the code under test
//    unwinds.
// A file opened (not created) through the wrapper for the first time counts
// as durable as it is; a created file is durable empty until synced.
//
// Not thread-safe: one test thread drives it. The wrapper must outlive its
// files, and the wrapped file system the wrapper.
#pragma once

#include "platform/base/exception.h"
#include "platform/files/file.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The kinds of calls that can be made to fail.
enum class FileCall : uint8_t { Create, Open, Read, Write, GetSize, SetSize, Sync, Lock, Unlock, Close, Delete, Rename };
inline constexpr size_t kFileCallKinds = 12;

// Raised by the sync at which the wrapper was told to crash.
class ESimulatedCrash : public Exception {
public:
    using Exception::Exception;
};

class FaultInjectingFileSystem : public FileSystem {
public:
    explicit FaultInjectingFileSystem(FileSystem& inner); // borrowed
    ~FaultInjectingFileSystem() override;

    std::unique_ptr<File> Create(const std::string& path) override;
    std::unique_ptr<File> Open(const std::string& path, FileAccess access, FileShare share) override;
    // Deleting and renaming are durable at once (as after a sync of the
    // folder).
    void Delete(const std::string& path) override;
    void Rename(const std::string& from, const std::string& to) override;
    void RenameNoReplace(const std::string& from, const std::string& to) override;
    // Asks the wrapped file system; never fails and counts as no call.
    int64_t SizeOf(const std::string& path) override { return inner_.SizeOf(path); }
    void SyncFolderOf(const std::string& path) override { inner_.SyncFolderOf(path); }

    // The `nth` (1-based) next call of `kind`, and the `times` - 1 calls of
    // that kind after it, raise EInOutError with `errorCode`; the call does
    // not reach the wrapped file.
    void FailCall(FileCall kind, uint64_t nth, int errorCode, uint64_t times = 1);

    // The `nth` (1-based) next Sync crashes (see the file comment).
    void CrashAtSync(uint64_t nth);

    // Drops every armed fault.
    void ClearFaults();

    // Calls of `kind` made so far (failed ones included).
    uint64_t Calls(FileCall kind) const { return calls_[static_cast<size_t>(kind)]; }

    // Loses every write not yet synced: the open handles die (their calls
    // raise EBADF, their locks are released) and each file gets its durable
    // image back.
    void Crash();

    // Bookkeeping of the files, for the wrapper's handles.
    class Handle;

private:
    // Carries the synced image kept for `from` over to `to` after a rename.
    void MoveDurableImage(const std::string& from, const std::string& to);
    friend class Handle;
    struct Fault {
        FileCall kind;
        uint64_t first;
        uint64_t last;
        int errorCode;
    };

    // Counts a call and raises the fault armed for it, if any.
    void Count(FileCall kind, const char* action, const std::string& path);
    void Synced(const std::string& path, File& inner);

    FileSystem& inner_;
    std::array<uint64_t, kFileCallKinds> calls_{};
    std::vector<Fault> faults_;
    uint64_t crashAtSync_ = 0; // the Sync call count that crashes; 0 for none
    std::map<std::string, std::vector<uint8_t>> durable_;
    std::vector<Handle*> handles_; // open handles, not owned
};

} // namespace platform
