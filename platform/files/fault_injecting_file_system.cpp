// FaultInjectingFileSystem: counted faults, durable images and simulated
// crashes over a wrapped file system (see fault_injecting_file_system.h).
#include "platform/files/fault_injecting_file_system.h"

#include "platform/files/file_errors.h"

#include <algorithm>
#include <cerrno>

namespace platform {

// Wraps another file system so that chosen calls fail and a chosen sync acts as a crash. Calls
// pass through Count, which numbers them by kind and throws when a planned fault covers the
// number, before the wrapped file system is reached. Alongside, durable_ holds for each path the
// bytes that would survive a crash, refreshed by each successful Sync. Crash closes the live
// handles and writes those images back, so the owner must outlive its handles, which register
// themselves in handles_.
class FaultInjectingFileSystem::Handle : public File {
public:
    // The path and access are read through inner_, since the parameter has already been moved
    // from. This relies on inner_ being declared before them.
    Handle(FaultInjectingFileSystem& owner, std::unique_ptr<File> inner)
        : owner_(owner), inner_(std::move(inner)), path_(inner_->Path()), access_(inner_->Access()) {
        owner_.handles_.push_back(this);
    }
    ~Handle() override {
        // Without this, a later Crash would call Kill on a destroyed handle.
        std::erase(owner_.handles_, this);
        // The wrapped handle closes itself; a failure cannot be reported here.
    }

    const std::string& Path() const override { return path_; }
    FileAccess Access() const override { return access_; }

    int32_t ReadAt(void* buffer, int32_t count, int64_t position) override {
        return Live(FileCall::Read, "Cannot read file").ReadAt(buffer, count, position);
    }
    void WriteAt(const void* buffer, int32_t count, int64_t position) override {
        Live(FileCall::Write, "Cannot write file").WriteAt(buffer, count, position);
    }
    bool StillAtPath() override { return inner_->StillAtPath(); }
    int64_t GetSize() override { return Live(FileCall::GetSize, "Cannot get the size of file").GetSize(); }
    void SetSize(int64_t size) override { Live(FileCall::SetSize, "Cannot set the size of file").SetSize(size); }
    void Sync() override {
        File& inner = Live(FileCall::Sync, "Cannot flush file");
        // Live has already counted this sync, so the number compared includes it.
        if (owner_.crashAtSync_ != 0 && owner_.Calls(FileCall::Sync) == owner_.crashAtSync_) {
            // Cleared first, so the crash happens once and syncs after it work normally.
            owner_.crashAtSync_ = 0;
            owner_.Crash();
            // Crash has destroyed the object that inner refers to, so control must leave here
            // without using it.
            throw ESimulatedCrash("Simulated crash at the sync of \"" + path_ + "\"");
        }
        inner.Sync();
        // Recorded only after the wrapped sync succeeds; a failed one leaves the previous image in
        // force.
        owner_.Synced(path_, inner);
    }
    bool LockBytes(int64_t position, int64_t count) override {
        return Live(FileCall::Lock, "Cannot lock file").LockBytes(position, count);
    }
    bool UnlockBytes(int64_t position, int64_t count) override {
        return Live(FileCall::Unlock, "Cannot unlock file").UnlockBytes(position, count);
    }
    void Close() override {
        if (!inner_) return;
        // An injected fault throws while inner_ is still held, so the handle stays open and Close
        // can be tried again. Closing an already closed handle returns earlier and is not counted.
        owner_.Count(FileCall::Close, "Cannot close file", path_);
        // Ownership moves out first, so the handle counts as closed even if the wrapped Close
        // throws.
        std::unique_ptr<File> inner = std::move(inner_);
        inner->Close();
    }

    // The crash: the handle's process is gone, and its locks with it.
    void Kill() {
        std::unique_ptr<File> inner = std::move(inner_);
        try {
            // Errors are swallowed so that one failing close does not stop Crash from reaching the
            // other handles.
            if (inner) inner->Close();
        } catch (const EInOutError&) {
        }
    }

private:
    File& Live(FileCall kind, const char* action) {
        // Checked before counting: calls on a closed or crashed handle fail with EBADF and do not
        // use up a planned fault's number.
        if (!inner_) throw EInOutError(action, path_, EBADF);
        owner_.Count(kind, action, path_);
        return *inner_;
    }

    FaultInjectingFileSystem& owner_;
    std::unique_ptr<File> inner_;
    std::string path_;
    FileAccess access_;
};

namespace {

std::vector<uint8_t> ReadAll(File& file) {
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetSize()));
    int64_t done = 0;
    while (done < static_cast<int64_t>(bytes.size())) {
        // Pieces of at most 1 MiB keep the count within the int32_t that ReadAt takes.
        const int64_t chunk = std::min<int64_t>(static_cast<int64_t>(bytes.size()) - done, 1 << 20);
        const int32_t n = file.ReadAt(bytes.data() + done, static_cast<int32_t>(chunk), done);
        if (n <= 0) break;
        done += n;
    }
    // If the file ended early, only the bytes actually read are kept.
    bytes.resize(static_cast<size_t>(done));
    return bytes;
}

} // namespace

FaultInjectingFileSystem::FaultInjectingFileSystem(FileSystem& inner) : inner_(inner) {}
FaultInjectingFileSystem::~FaultInjectingFileSystem() = default;

std::unique_ptr<File> FaultInjectingFileSystem::Create(const std::string& path) {
    Count(FileCall::Create, "Cannot create file", path);
    auto file = std::make_unique<Handle>(*this, inner_.Create(path));
    // The creation itself counts as durable but the content does not: a crash before the first
    // sync leaves an empty file.
    durable_[path].clear();
    return file;
}

std::unique_ptr<File> FaultInjectingFileSystem::Open(const std::string& path, FileAccess access, FileShare share) {
    Count(FileCall::Open, "Cannot open file", path);
    std::unique_ptr<File> inner = inner_.Open(path, access, share);
    // The content found at the first open is taken as durable. A later open must not refresh it,
    // or unsynced writes would survive a crash.
    if (durable_.find(path) == durable_.end()) durable_[path] = ReadAll(*inner);
    return std::make_unique<Handle>(*this, std::move(inner));
}

void FaultInjectingFileSystem::Delete(const std::string& path) {
    Count(FileCall::Delete, "Cannot delete file", path);
    inner_.Delete(path);
    // Deletion is durable at once; an image left here would make Crash try to open the missing
    // file.
    durable_.erase(path);
}

void FaultInjectingFileSystem::Rename(const std::string& from, const std::string& to) {
    Count(FileCall::Rename, "Cannot rename file", from);
    inner_.Rename(from, to);
    MoveDurableImage(from, to);
}

void FaultInjectingFileSystem::RenameNoReplace(const std::string& from, const std::string& to) {
    Count(FileCall::Rename, "Cannot rename file", from);
    inner_.RenameNoReplace(from, to);
    MoveDurableImage(from, to);
}

void FaultInjectingFileSystem::MoveDurableImage(const std::string& from, const std::string& to) {
    const auto it = durable_.find(from);
    if (it == durable_.end()) {
        // The target's old content has been replaced, so its image must go, or a crash would write
        // the old bytes into the renamed file.
        durable_.erase(to);
        return;
    }
    // The image is taken out before its entry is erased, which also keeps it intact when both
    // names are equal.
    std::vector<uint8_t> image = std::move(it->second);
    durable_.erase(it);
    durable_[to] = std::move(image);
}

void FaultInjectingFileSystem::FailCall(FileCall kind, uint64_t nth, int errorCode, uint64_t times) {
    if (nth == 0 || times == 0) return;
    // Counted from now: after 5 writes, nth 2 and times 3 make writes 7 to 9 fail.
    const uint64_t first = Calls(kind) + nth;
    faults_.push_back({kind, first, first + times - 1, errorCode});
}

void FaultInjectingFileSystem::CrashAtSync(uint64_t nth) { crashAtSync_ = nth == 0 ? 0 : Calls(FileCall::Sync) + nth; }

void FaultInjectingFileSystem::ClearFaults() {
    faults_.clear();
    crashAtSync_ = 0;
}

void FaultInjectingFileSystem::Count(FileCall kind, const char* action, const std::string& path) {
    // Failed calls are counted too, so a fault covering several calls runs out as the caller
    // retries. When faults overlap, the one added first decides the error code.
    const uint64_t call = ++calls_[static_cast<size_t>(kind)];
    for (const Fault& fault : faults_)
        if (fault.kind == kind && call >= fault.first && call <= fault.last)
            throw EInOutError(action, path, fault.errorCode);
}

// The whole file is read back, so the image also includes bytes written through other handles of
// the same path.
void FaultInjectingFileSystem::Synced(const std::string& path, File& inner) { durable_[path] = ReadAll(inner); }

void FaultInjectingFileSystem::Crash() {
    // Handles go first, so that their locks and share modes cannot block the reopening below. Kill
    // leaves handles_ unchanged, which keeps this loop valid.
    for (Handle* handle : handles_) handle->Kill();
    // Closed files are restored too, losing what was written but not synced. The calls go straight
    // to inner_, so they are neither counted nor made to fail by planned faults.
    for (const auto& [path, bytes] : durable_) {
        std::unique_ptr<File> file = inner_.Open(path, FileAccess::ReadWrite, FileShare::ReadWrite);
        // Truncating first removes unsynced bytes beyond the end of the durable image.
        file->SetSize(0);
        if (!bytes.empty()) file->WriteAt(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
        file->Sync();
        file->Close();
    }
}

} // namespace platform
