// The disk page manager's one-byte locks of the header area (tables,
// counted header, object identifier), the lock bytes of internal
// direct-access files, and the object identifiers (see disk_page_manager.h).
#include "engine/storage/disk/disk_page_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/crypto/random_fill.h"
#include "engine/storage/disk/disk_page_manager_errors.h"
#include "engine/storage/file/retry_with_sleep.h"
#include "engine/storage/format/lock_byte_map.h"

#include <array>
#include <atomic>
#include <limits>

namespace zod {

namespace {

// The highest identifier any read-only database of this process handed
// out. Read-only files cannot store NextObjectID, so without it two calls
// could draw the same random offset and repeat a value.
std::atomic<int32_t> lastReadOnlyObjectID{0};

// `candidate`, raised above every value handed out before by read-only
// databases of this process, and recorded.
int32_t NextReadOnlyObjectID(int32_t candidate) {
    int32_t last = lastReadOnlyObjectID.load();
    int32_t value = 0;
    do {
        value = candidate > last ? candidate : (last < std::numeric_limits<int32_t>::max() ? last + 1 : last);
    } while (!lastReadOnlyObjectID.compare_exchange_weak(last, value));
    return value;
}

int32_t RandomBelow(int32_t bound) {
    std::array<uint8_t, 4> bytes{};
    RandomFill(bytes);
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value % static_cast<uint32_t>(bound));
}

} // namespace

bool TZODDiskPageManager::LockTables() { return file_->LockByte(1, TablesLockPosition(layout_)); }

bool TZODDiskPageManager::UnlockTables() { return file_->UnlockByte(1, TablesLockPosition(layout_)); }

bool TZODDiskPageManager::LockHeader() {
    if (headerLockCount_ > 0) {
        ++headerLockCount_;
        return true;
    }
    const int64_t position = HeaderLockPosition(layout_);
    if (!file_->LockByte(1, position)) return false;
    headerLockCount_ = 1;
    heldHeaderLockPosition_ = position;
    // Another process may have died inside a commit: its journal stays
    // while its lock vanished with it. Settle the journal before anything
    // reads or changes the file under this lock (invariant 4). Open does
    // the same once the layout is known; freeSpace_ is set from then on.
    // Opened exclusively, nobody else can have left one since Open, but
    // this process's own commit that ended without its rollback.
    if (freeSpace_ && !readOnly_ && !writeSet_) {
        try {
            ReadHeader();
            if (!exclusive_ || header_.State == kStateCommitting) ResolveJournal();
        } catch (...) {
            UnlockHeader();
            throw;
        }
        // header_ is the file's header now (a playback leaves the header it
        // wrote back): the allocation that took the lock need not read it
        // again (ReadHeaderCounters).
        headerReadAtLock_ = true;
    }
    return true;
}

bool TZODDiskPageManager::UnlockHeader() {
    if (headerLockCount_ <= 0) return false;
    if (--headerLockCount_ > 0) return true;
    headerReadAtLock_ = false;
    const int64_t position = heldHeaderLockPosition_;
    heldHeaderLockPosition_ = -1;
    return file_->UnlockByte(1, position);
}

bool TZODDiskPageManager::LockObjectID() { return file_->LockByte(1, ObjectIDLockPosition(layout_)); }

bool TZODDiskPageManager::UnlockObjectID() { return file_->UnlockByte(1, ObjectIDLockPosition(layout_)); }

bool TZODDiskPageManager::LockPageByte(int32_t pageNo, int32_t offset) {
    return file_->LockByte(1, GetPageOffset(pageNo) + offset);
}

bool TZODDiskPageManager::UnlockPageByte(int32_t pageNo, int32_t offset) {
    return file_->UnlockByte(1, GetPageOffset(pageNo) + offset);
}

bool TZODDiskPageManager::IsPageByteLocked(int32_t pageNo, int32_t offset) {
    return file_->IsByteLocked(GetPageOffset(pageNo) + offset);
}

bool TZODDiskPageManager::IsPageRegionLocked(int32_t pageNo, int32_t offset, int32_t count) {
    return file_->IsRegionLocked(count, GetPageOffset(pageNo) + offset);
}

int32_t TZODDiskPageManager::GetNextObjectID() {
    RequireOpen(kErrObjectIDClosed);
    if (!RetryWithSleep(kLockRetryTries, kLockRetrySleepMs, [this] { return LockObjectID(); }, clock_))
        throw EZODException(kErrObjectIDLocked, "Cannot get NextObjectID. File area is Locked.");
    int32_t value = 0;
    try {
        std::array<uint8_t, kNextObjectIDStoredSize> bytes{};
        file_->ReadAt(bytes.data(), kErrReadObjectID, layout_.ObjectIDOffset, kNextObjectIDStoredSize);
        const int64_t next = static_cast<int64_t>(DecodeNextObjectID(bytes)) + 1;
        if (!readOnly_) {
            value = static_cast<int32_t>(next);
            EncodeNextObjectID(value, bytes);
            file_->WriteBuffer(bytes.data(), kErrWriteObjectID, layout_.ObjectIDOffset, kNextObjectIDStoredSize);
        } else {
            const int64_t drawn = next + RandomBelow(10000);
            value = NextReadOnlyObjectID(static_cast<int32_t>(
                std::min<int64_t>(drawn, std::numeric_limits<int32_t>::max())));
        }
    } catch (...) {
        UnlockObjectID();
        throw;
    }
    UnlockObjectID();
    return value;
}

} // namespace zod
