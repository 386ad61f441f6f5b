// TZODDatabaseFile over the file seam (see database_file.h): the modes, the
// retry after re-opening a broken handle, the byte locks it remembers and the
// engine errors of every operation.
#include "engine/storage/file/database_file.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/file/database_file_errors.h"
#include "platform/files/file_errors.h"

#include <atomic>
#include <cerrno>

namespace zod {
namespace {

// Re-opening a broken handle: attempts and the pause between them.
constexpr int kReopenTries = 3;
constexpr uint32_t kReopenSleepMs = 1000;

std::string SystemText(int error) { return platform::SystemErrorMessage(error); }

} // namespace

bool IsIgnorableLockError(int error) {
    switch (error) {
    case EPERM:        // access denied
    case EBADF:        // invalid handle
    case EIO:          // read, write or general fault
    case ENOLCK:       // the lock service of a network file system failed
    case ESTALE:       // the network file is gone
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case EREMOTEIO:
        return true;
    default:
        return false;
    }
}

TZODDatabaseFile::TZODDatabaseFile(platform::FileSystem& files, platform::Clock& clock)
    : files_(files), clock_(clock) {}

TZODDatabaseFile::~TZODDatabaseFile() {
    if (!isOpen_) return;
    try {
        CloseFile();
    } catch (const EZODException&) {
        // A destructor cannot report; the handle is released all the same.
    }
}

void TZODDatabaseFile::RequireOpen(const char* operation) const {
    if (!isOpen_)
        throw EZODException::CreateFmt(kErrDatabaseFileClosed, "Cannot perform this operation (%s) on a closed file",
                                       operation);
}

void TZODDatabaseFile::RequireClosed(const char* operation) const {
    if (isOpen_)
        throw EZODException::CreateFmt(kErrDatabaseFileOpened, "Cannot perform this operation (%s) on a opened file",
                                       operation);
}

platform::File& TZODDatabaseFile::Handle() {
    if (!file_) throw platform::EInOutError("Cannot use file", fileName_, EBADF);
    return *file_;
}

template <typename Op>
bool TZODDatabaseFile::Attempt(Op op) {
    try {
        return op();
    } catch (const platform::EInOutError& e) {
        lastError_ = e.ErrorCode();
        return false;
    }
}

template <typename Op>
bool TZODDatabaseFile::AttemptWithReopen(Op op) {
    if (Attempt(op)) return true;
    const int error = lastError_;
    if (!ReopenIfBroken()) {
        lastError_ = error;
        return false;
    }
    return Attempt(op);
}

bool TZODDatabaseFile::ReopenIfBroken(bool* reopened) {
    if (reopened) *reopened = false;
    const int error = lastError_;
    if (file_ && Attempt([&] { file_->GetSize(); return true; })) return true;
    lastError_ = error;

    const platform::FileAccess access =
        accessMode_ == kDatabaseFileReadOnly ? platform::FileAccess::Read : platform::FileAccess::ReadWrite;
    const platform::FileShare share = shareMode_ == kDatabaseFileNotShared   ? platform::FileShare::Exclusive
                                      : shareMode_ == kDatabaseFileSharedRead ? platform::FileShare::Read
                                                                              : platform::FileShare::ReadWrite;
    for (int i = 0; i < kReopenTries; ++i) {
        if (i > 0) clock_.Sleep(kReopenSleepMs);
        if (file_) {
            try {
                file_->Close(); // releases the old handle's locks: RetakeHeldLocks takes them back
            } catch (const platform::EInOutError&) {
            }
            file_.reset();
            ForgetSharedView();
        }
        try {
            file_ = files_.Open(fileName_, access, share);
            ForgetSharedView();
            break;
        } catch (const platform::EInOutError&) {
        }
    }
    if (!file_) return false;
    if (reopened) *reopened = true;
    ignoreLockErrors_ = false;
    RetakeHeldLocks();
    return true;
}

void TZODDatabaseFile::RetakeHeldLocks() {
    for (const auto& range : held_) {
        const int64_t position = range.first; // copies: held_ is cleared before the raise
        const int64_t count = range.second;
        int error = EAGAIN; // somebody took the range while no handle held it
        try {
            if (file_->LockBytes(position, count)) continue;
        } catch (const platform::EInOutError& e) {
            error = e.ErrorCode();
        }
        // Carrying on would let this connection act on a lock it no longer
        // holds; the file closes, and its caller hears of it.
        held_.clear();
        file_.reset();
        ForgetSharedView();
        isOpen_ = false;
        throw EZODException::CreateFmt(kErrDatabaseFileOpen, "Cannot open file:'%s' Error code: %d. ErrorMessage: %s",
                                       fileName_, error,
                                       SystemText(error) + " (the byte lock at " + std::to_string(position) +
                                           " held before re-opening could not be taken again)");
    }
}

void TZODDatabaseFile::CreateFile(const std::string& fileName) {
    RequireClosed("CreateFile");
    if (fileName.empty())
        throw EZODException(kErrDatabaseFileBlankName, "Cannot create file with blank FileName");
    try {
        file_ = files_.Create(fileName);
        ForgetSharedView();
    } catch (const platform::EInOutError& e) {
        throw EZODException::CreateFmt(kErrDatabaseFileCreate,
                                       "Cannot create file: '%s' Error code: %d. ErrorMessage: %s", fileName,
                                       e.ErrorCode(), SystemText(e.ErrorCode()));
    }
    fileName_ = fileName;
    accessMode_ = kDatabaseFileReadWrite;
    shareMode_ = kDatabaseFileNotShared;
    isOpen_ = true;
    pointer_ = 0;
    held_.clear();
}

void TZODDatabaseFile::OpenFile(const std::string& fileName, uint8_t accessMode, uint8_t shareMode) {
    RequireClosed("OpenFile");
    platform::FileAccess access;
    switch (accessMode) {
    case kDatabaseFileReadOnly: access = platform::FileAccess::Read; break;
    case kDatabaseFileReadWrite: access = platform::FileAccess::ReadWrite; break;
    default: throw EZODException::CreateFmt(kErrDatabaseFileAccessMode, "Unknown Access mode: '%d'", accessMode);
    }
    platform::FileShare share;
    switch (shareMode) {
    case kDatabaseFileNotShared: share = platform::FileShare::Exclusive; break;
    case kDatabaseFileSharedReadWrite: share = platform::FileShare::ReadWrite; break;
    case kDatabaseFileSharedRead: share = platform::FileShare::Read; break;
    default: throw EZODException::CreateFmt(kErrDatabaseFileShareMode, "Unknown Share mode: '%d'", shareMode);
    }
    try {
        file_ = files_.Open(fileName, access, share);
        ForgetSharedView();
    } catch (const platform::EInOutError& e) {
        throw EZODException::CreateFmt(kErrDatabaseFileOpen, "Cannot open file:'%s' Error code: %d. ErrorMessage: %s",
                                       fileName, e.ErrorCode(), SystemText(e.ErrorCode()));
    }
    fileName_ = fileName;
    accessMode_ = accessMode;
    shareMode_ = shareMode;
    isOpen_ = true;
    pointer_ = 0;
    held_.clear();
}

void TZODDatabaseFile::CloseFile() {
    RequireOpen("CloseFile");
    if (file_) {
        try {
            file_->Close();
        } catch (const platform::EInOutError& e) {
            throw EZODException::CreateFmt(kErrDatabaseFileClose,
                                           "Cannot close file:'%s' Error code: %d. ErrorMessage: %s", fileName_,
                                           e.ErrorCode(), SystemText(e.ErrorCode()));
        }
    }
    file_.reset();
    ForgetSharedView();
    isOpen_ = false;
    held_.clear(); // closing the handle released them
}

bool TZODDatabaseFile::Seek(int64_t position) {
    RequireOpen("Seek");
    if (position < 0) {
        lastError_ = EINVAL;
        return false;
    }
    pointer_ = position;
    return true;
}

void TZODDatabaseFile::SetPosition(int64_t position) {
    RequireOpen("SetPosition");
    if (!Seek(position))
        throw EZODException::CreateFmt(kErrDatabaseFileSetPosition,
                                       "Cannot Set File Position to %d. FileName='%s'. FilePosition = %d, "
                                       "FileSize = %d",
                                       position, fileName_, pointer_, SizeOrMinusOne());
}

int64_t TZODDatabaseFile::GetPosition() {
    // The pointer is this object's own; reading it cannot fail.
    RequireOpen("GetPosition");
    return pointer_;
}

void TZODDatabaseFile::SetSize(int64_t size) {
    RequireOpen("SetSize");
    if (size < 0 || !AttemptWithReopen([&] { Handle().SetSize(size); return true; })) {
        const int error = size < 0 ? EINVAL : lastError_;
        throw EZODException::CreateFmt(kErrDatabaseFileSetSize,
                                       "Cannot Truncate File '%s' to %d bytes. ErrorCode:%d. ErrorMessage: %s",
                                       fileName_, size, error, SystemText(error));
    }
    pointer_ = size;
}

int64_t TZODDatabaseFile::GetSize() {
    RequireOpen("GetSize");
    int64_t size = -1;
    if (!AttemptWithReopen([&] { size = Handle().GetSize(); return true; }))
        throw EZODException::CreateFmt(kErrDatabaseFileGetSize,
                                       "Cannot Get File Size for file: '%s'. ErrorCode:%d. ErrorMessage: %s",
                                       fileName_, lastError_, SystemText(lastError_));
    return size;
}

int64_t TZODDatabaseFile::SizeOrMinusOne() {
    int64_t size = -1;
    const int error = lastError_;
    if (!Attempt([&] { size = Handle().GetSize(); return true; })) size = -1;
    lastError_ = error;
    return size;
}

bool TZODDatabaseFile::RawRead(void* buffer, int64_t position, int32_t count) {
    if (position < 0 || count < 0) {
        lastError_ = EINVAL;
        return false;
    }
    return Attempt([&] {
        pointer_ = position + Handle().ReadAt(buffer, count, position);
        return true;
    });
}

bool TZODDatabaseFile::ReadBuffer(void* buffer, int64_t position, int32_t count) {
    RequireOpen("ReadBuffer");
    if (RawRead(buffer, position, count)) return true;
    if (position < 0 || count < 0 || !ReopenIfBroken()) return false;
    return RawRead(buffer, position, count);
}

bool TZODDatabaseFile::ReadShared(void* buffer, int64_t position, int32_t count) {
    RequireOpen("ReadShared");
    const bool mapped = view_ != nullptr && position == viewPosition_ && count == viewCount_;
    if (!mapped && file_ && count > 0 && position >= 0 && viewAttempts_ < kSharedViewAttempts) {
        ++viewAttempts_;
        const volatile uint8_t* view = nullptr;
        try {
            view = file_->MapSharedView(position, count);
        } catch (const platform::EInOutError&) {
            // No view: the range is read through the handle.
        }
        if (view != nullptr) {
            view_ = view;
            viewPosition_ = position;
            viewCount_ = count;
        }
    }
    if (view_ == nullptr || position != viewPosition_ || count != viewCount_)
        return ReadBuffer(buffer, position, count);
    // Backwards: a writer copies its bytes forwards, so a byte read here is
    // never older than a byte of a lower address read after it.
    auto* out = static_cast<uint8_t*>(buffer);
    std::atomic_thread_fence(std::memory_order_acquire);
    for (int32_t i = count - 1; i >= 0; --i) out[i] = view_[i];
    std::atomic_thread_fence(std::memory_order_acquire);
    pointer_ = position + count;
    return true;
}

void TZODDatabaseFile::ForgetSharedView() {
    view_ = nullptr;
    viewPosition_ = -1;
    viewCount_ = 0;
    viewAttempts_ = 0;
}

void TZODDatabaseFile::ReadAt(void* buffer, int32_t nativeCode, int64_t position, int32_t count) {
    RequireOpen("ReadAt");
    auto attempt = [&] {
        if (RawRead(buffer, position, count)) return true;
        // Another connection may have held the range for a moment; probing
        // it (the answer does not matter) lets a read that raced with it
        // succeed on the second try.
        const int error = lastError_;
        IsRegionLocked(count, position);
        lastError_ = error;
        return RawRead(buffer, position, count);
    };
    if (attempt()) return;
    if (position >= 0 && count >= 0 && ReopenIfBroken() && attempt()) return;
    RaiseTransfer("Read from", nativeCode, position, count);
}

void TZODDatabaseFile::WriteBuffer(const void* buffer, int32_t nativeCode, int64_t position, int32_t count) {
    RequireOpen("WriteBuffer");
    if (!Seek(position))
        throw EZODException::CreateFmt(nativeCode,
                                       "Cannot Set File Position to %d. FileName='%s'. FilePosition = %d, "
                                       "FileSize = %d",
                                       position, fileName_, pointer_, SizeOrMinusOne());
    if (count < 0) {
        lastError_ = EINVAL;
        RaiseTransfer("Write to", nativeCode, position, count);
    }
    if (!AttemptWithReopen([&] {
            Handle().WriteAt(buffer, count, position);
            pointer_ = position + count;
            return true;
        }))
        RaiseTransfer("Write to", nativeCode, position, count);
}

void TZODDatabaseFile::RaiseTransfer(const char* verb, int32_t nativeCode, int64_t position, int32_t count) {
    const int error = lastError_;
    throw EZODException::CreateFmt(nativeCode,
                                   std::string("Cannot ") + verb +
                                       " file: '%s' Position = %d, Count = %d, FilePosition = %d, FileSize = %d, "
                                       "ErrorCode:%d. ErrorMessage: %s",
                                   fileName_, position, count, pointer_, SizeOrMinusOne(), error, SystemText(error));
}

void TZODDatabaseFile::FlushFileBuffers() {
    RequireOpen("FlushFileBuffers");
    if (!AttemptWithReopen([&] { Handle().Sync(); return true; }))
        throw EZODException::CreateFmt(kErrDatabaseFileFlush,
                                       "Cannot flush file buffers for file: '%s'. ErrorCode:%d. ErrorMessage: %s",
                                       fileName_, lastError_, SystemText(lastError_));
}

void TZODDatabaseFile::RequireStillAtPath() {
    RequireOpen("RequireStillAtPath");
    bool same = true;
    try {
        same = Handle().StillAtPath();
    } catch (const platform::EInOutError&) {
        // A name that cannot be looked at (a network hiccup) is no proof of
        // a replaced file; the write itself reports what fails.
        return;
    }
    if (!same)
        throw EZODException::CreateFmt(kErrDatabaseFileReplaced,
                                       "The database file %s was replaced or removed by another program while it "
                                       "was open here. Nothing more is saved to it: close the program and start it "
                                       "again to work on the file that is there now.",
                                       fileName_);
}

bool TZODDatabaseFile::TryLock(int64_t position, int32_t count) {
    lastError_ = 0;
    return Attempt([&] {
        if (!Handle().LockBytes(position, count)) return false; // held elsewhere: not an error
        held_.insert({position, count});
        return true;
    });
}

bool TZODDatabaseFile::TryUnlock(int64_t position, int32_t count) {
    lastError_ = 0;
    return Attempt([&] {
        if (!Handle().UnlockBytes(position, count)) return false;
        held_.erase({position, count});
        return true;
    });
}

bool TZODDatabaseFile::LockByte(int32_t count, int64_t position) {
    RequireOpen("LockByte");
    if (TryLock(position, count)) return true;
    // A conflict is an answer, not a broken handle; only a system error is
    // worth a re-open and a second attempt.
    if (lastError_ != 0 && ReopenIfBroken() && TryLock(position, count)) return true;
    if (!ignoreLockErrors_ && IsIgnorableLockError(lastError_)) ignoreLockErrors_ = true;
    return ignoreLockErrors_;
}

bool TZODDatabaseFile::UnlockByte(int32_t count, int64_t position) {
    RequireOpen("UnlockByte");
    if (TryUnlock(position, count)) return true;
    if (lastError_ != 0 && ReopenIfBroken() && TryUnlock(position, count)) return true;
    if (!ignoreLockErrors_ && IsIgnorableLockError(lastError_)) ignoreLockErrors_ = true;
    return ignoreLockErrors_;
}

bool TZODDatabaseFile::IsByteLocked(int64_t position) {
    RequireOpen("IsByteLocked");
    return IsRegionLocked(1, position);
}

bool TZODDatabaseFile::IsRegionLocked(int32_t count, int64_t position) {
    RequireOpen("IsRegionLocked");
    // A look without taking the range when the seam can; a failing look
    // takes the path of a lock, which judges the failure as locks do.
    if (file_ && count > 0 && position >= 0) {
        try {
            return !file_->IsRangeFree(position, count);
        } catch (const platform::EInOutError&) {
        }
    }
    if (!LockByte(count, position)) return true;
    UnlockByte(count, position);
    return false;
}

} // namespace zod
