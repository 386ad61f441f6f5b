// Test double of the disk page manager for the direct-access internal files
// and the files built on them: a MapPageManager (pages kept as byte images)
// that also offers TZODDirectPageAccess on those images, as one fake
// process. Further fake processes (FakeProcessAccess other{pm.Disk()})
// share the same stored pages but hold their own byte locks, as two open
// file descriptions of one file do with OFD locks: a byte held by one
// process can be neither locked, read nor written by another; a process
// cannot lock a byte it already holds. `foreignLocks` stands for bytes held
// by a process outside the test. Not thread-safe: callers serialize (the
// lock manager's critical section does in its tests).
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/direct_page_access.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace zod::testing {

// (page number, offset in the page) of one lockable byte.
using LockedByte = std::pair<int32_t, int32_t>;

class FakeProcessAccess;

// What every fake process shares: the stored pages and the table of locks.
class FakeDisk {
public:
    virtual ~FakeDisk() = default;
    virtual std::map<int32_t, std::vector<uint8_t>>& Pages() = 0;
    virtual int32_t DiskPageSize() const = 0;

    // Bytes held by a process outside the test.
    std::set<LockedByte> foreignLocks;
    // The live fake processes (each registers itself).
    std::vector<FakeProcessAccess*> processes;

    // Whether a process other than `self` holds `byte`.
    inline bool HeldByOthers(const FakeProcessAccess* self, LockedByte byte) const;
};

// One fake process's direct access to the shared pages.
class FakeProcessAccess : public TZODDirectPageAccess {
public:
    explicit FakeProcessAccess(FakeDisk& disk) : disk_(disk) { disk_.processes.push_back(this); }
    // A process that ends drops its locks.
    ~FakeProcessAccess() override {
        auto& list = disk_.processes;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FakeProcessAccess(const FakeProcessAccess&) = delete;
    FakeProcessAccess& operator=(const FakeProcessAccess&) = delete;

    // The bytes this process holds.
    std::set<LockedByte> ownLocks;

    void ReadAtPageOffset(int32_t pageNo, int32_t offset, std::span<uint8_t> out) override {
        CheckRange(offset, out.size());
        for (size_t i = 0; i < out.size(); ++i) {
            if (disk_.HeldByOthers(this, {pageNo, offset + static_cast<int32_t>(i)})) {
                throw EZODException(99999, "read of a byte locked by another process");
            }
        }
        std::memcpy(out.data(), disk_.Pages().at(pageNo).data() + offset, out.size());
    }
    void WriteAtPageOffset(int32_t pageNo, int32_t offset, std::span<const uint8_t> in) override {
        CheckRange(offset, in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            if (disk_.HeldByOthers(this, {pageNo, offset + static_cast<int32_t>(i)})) {
                throw EZODException(99997, "write of a byte locked by another process");
            }
        }
        std::memcpy(disk_.Pages().at(pageNo).data() + offset, in.data(), in.size());
    }
    bool LockPageByte(int32_t pageNo, int32_t offset) override {
        if (disk_.HeldByOthers(this, {pageNo, offset})) return false;
        return ownLocks.insert({pageNo, offset}).second;
    }
    bool UnlockPageByte(int32_t pageNo, int32_t offset) override { return ownLocks.erase({pageNo, offset}) != 0; }
    bool IsPageByteLocked(int32_t pageNo, int32_t offset) override {
        return ownLocks.count({pageNo, offset}) != 0 || disk_.HeldByOthers(this, {pageNo, offset});
    }
    bool IsPageRegionLocked(int32_t pageNo, int32_t offset, int32_t count) override {
        CheckRange(offset, static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            if (IsPageByteLocked(pageNo, offset + i)) return true;
        }
        return false;
    }

private:
    void CheckRange(int32_t offset, size_t size) const {
        if (offset < 0 || offset + static_cast<int64_t>(size) > disk_.DiskPageSize()) {
            throw EZODException(99998, "page offset out of range");
        }
    }

    FakeDisk& disk_;
};

inline bool FakeDisk::HeldByOthers(const FakeProcessAccess* self, LockedByte byte) const {
    if (foreignLocks.count(byte) != 0) return true;
    for (const FakeProcessAccess* process : processes) {
        if (process != self && process->ownLocks.count(byte) != 0) return true;
    }
    return false;
}

// The page cache over byte images with 64-byte pages (40 of header, 24 of
// data), and the first fake process on them.
class DirectMapPageManager : public MapPageManager, public FakeDisk, public FakeProcessAccess {
public:
    DirectMapPageManager() : MapPageManager(64, 40), FakeProcessAccess(static_cast<FakeDisk&>(*this)) {}

    std::map<int32_t, std::vector<uint8_t>>& Pages() override { return stored; }
    int32_t DiskPageSize() const override { return PageSize(); }
    // What a further process shares: FakeProcessAccess other{pm.Disk()}.
    FakeDisk& Disk() { return *this; }
};

} // namespace zod::testing
