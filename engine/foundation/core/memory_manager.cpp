// TZODMemoryManager (see memory_manager.h).
#include "engine/foundation/core/memory_manager.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/base/system_memory.h"
#include "platform/clock/clock.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zod {
namespace {

constexpr int64_t kSizeOffset = -9;
constexpr int64_t kSizeHighOffset = -13;
constexpr int64_t kMethodOffset = -5;
constexpr int64_t kSignatureOffset = -4;

// Allocation methods by total block size: the table is searched from its
// last entry to its first and the first entry whose bound is at least the
// total size gives the method. Every block goes to the heap today; the
// other methods stand for routing very large blocks elsewhere.
struct MethodBound {
    int64_t upperBound;
    uint8_t method;
};
constexpr MethodBound kMethodTable[] = {{2147483647, 0}};
constexpr uint8_t kDefaultMethod = 0;

uint8_t MethodFor(int64_t totalSize) {
    for (auto it = std::rbegin(kMethodTable); it != std::rend(kMethodTable); ++it)
        if (it->upperBound >= totalSize) return it->method;
    return kDefaultMethod;
}

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

uint8_t* UserBytes(const void* p) { return static_cast<uint8_t*>(const_cast<void*>(p)); }
bool SignatureOk(const void* p) { return Load32(UserBytes(p) + kSignatureOffset) == TZODMemoryManager::BlockSignature; }
// The requested size, from both halves: a block of 2 GiB or more must not
// read back as a negative size (its guard would be looked for elsewhere).
int64_t StoredSize(const void* p) {
    const uint64_t low = Load32(UserBytes(p) + kSizeOffset);
    const uint64_t high = Load32(UserBytes(p) + kSizeHighOffset);
    return static_cast<int64_t>(high << 32 | low);
}

// Frees the raw block behind user pointer `p`; all three methods use the
// C heap here.
void ReleaseRaw(void* p) { std::free(UserBytes(p) - TZODMemoryManager::HeaderSize); }

} // namespace

void* TZODMemoryManager::GetMem(int64_t size) {
    if (size == 0) throw EZODException(kErrAllocateZeroBytes, "Cannot allocate 0 bytes");
    const int64_t limit = MemoryLimit();
    if (limit != 0 && AllocatedSize() + size > limit)
        throw EZODException::CreateFmt(kErrMemoryLimitExceeded, "Memory limit exceeded (Limit = %d bytes)", limit);
    try {
        if (size < 0 || size > INT64_MAX - HeaderSize - GuardSize - 16) throw std::bad_alloc();
        const uint8_t method = MethodFor(size + 13);
        if (method > 2) throw EZODException::CreateFmt(kErrUnknownGetMemMethod, "Unknown GetMem method type: %d", method);
        const auto total = static_cast<size_t>((size + HeaderSize + GuardSize + 15) / 16 * 16);
        // Where malloc already aligns to 16 bytes, the aligned allocator's
        // extra dispatch is not needed.
        void* raw = nullptr;
        if constexpr (alignof(std::max_align_t) >= 16) raw = std::malloc(total);
        else raw = std::aligned_alloc(16, total);
        if (!raw) throw std::bad_alloc();
        uint8_t* user = static_cast<uint8_t*>(raw) + HeaderSize;
        std::memset(raw, 0, static_cast<size_t>(HeaderSize));
        Store32(user + kSizeOffset, static_cast<uint32_t>(size));
        Store32(user + kSizeHighOffset, static_cast<uint32_t>(static_cast<uint64_t>(size) >> 32));
        user[kMethodOffset] = method;
        Store32(user + kSignatureOffset, BlockSignature);
        Store32(user + size, OverrunGuard);
        allocatedSize_.fetch_add(size, std::memory_order_relaxed);
        return user;
    } catch (const std::bad_alloc&) {
        throw EZODException::CreateFmt(kErrGetMemFailed, "GetMem error: %s", "Out of memory");
    } catch (const std::exception& e) {
        throw EZODException::CreateFmt(kErrGetMemFailed, "GetMem error: %s", e.what());
    }
}

void* TZODMemoryManager::AllocMem(int64_t size) {
    void* p = GetMem(size);
    std::memset(p, 0, static_cast<size_t>(size));
    return p;
}

int64_t TZODMemoryManager::GetMemSize(const void* p) const {
    if (!p) return 0;
    if (!SignatureOk(p)) throw EZODException(kErrSizeInvalidPointer, "Invalid pointer");
    return StoredSize(p);
}

void TZODMemoryManager::FreeAndNillMem(void*& p) {
    try {
        if (!SignatureOk(p)) throw EZODException(kErrFreeInvalidPointer, "Invalid pointer");
        const int64_t size = StoredSize(p);
        const bool guardOk = Load32(UserBytes(p) + size) == OverrunGuard;
        allocatedSize_.fetch_sub(size, std::memory_order_relaxed);
        // Wipe the signature so that a second free of the same pointer is
        // recognised as foreign rather than corrupting the heap.
        Store32(UserBytes(p) + kSignatureOffset, 0);
        ReleaseRaw(p);
        p = nullptr;
        if (!guardOk) throw EZODException(kErrMemoryOverrun, "Memory overrun detected");
    } catch (const EZODException&) {
        throw;
    } catch (const std::exception& e) {
        throw EZODException::CreateFmt(kErrFreeFailed, "FreeAndNillMem error: %s", e.what());
    }
}

bool TZODMemoryManager::Release(void* p) noexcept {
    if (!p) return true;
    if (!SignatureOk(p)) return false;
    const int64_t size = StoredSize(p);
    const bool guardOk = Load32(UserBytes(p) + size) == OverrunGuard;
    allocatedSize_.fetch_sub(size, std::memory_order_relaxed);
    Store32(UserBytes(p) + kSignatureOffset, 0);
    ReleaseRaw(p);
    return guardOk;
}

void TZODMemoryManager::ReallocMem(void*& p, bool zeroFill, int64_t newSize) {
    try {
        if (!SignatureOk(p)) throw EZODException(kErrReallocInvalidPointer, "Invalid pointer");
        const int64_t oldSize = StoredSize(p);
        void* fresh = GetMem(newSize);
        std::memcpy(fresh, p, static_cast<size_t>(oldSize < newSize ? oldSize : newSize));
        if (zeroFill && newSize > oldSize)
            std::memset(static_cast<uint8_t*>(fresh) + oldSize, 0, static_cast<size_t>(newSize - oldSize));
        try {
            FreeAndNillMem(p);
        } catch (...) {
            p = fresh;
            throw;
        }
        p = fresh;
    } catch (const std::exception& e) {
        throw EZODException::CreateFmt(kErrReallocFailed, "ReallocMem error: %s", e.what());
    }
}

int64_t TZODMemoryManager::GetFreeMemory() {
    const uint32_t now = platform::CurrentClock().GetTickCount();
    int64_t available = lastAvailablePhysical_.load(std::memory_order_acquire);
    // Unsigned subtraction keeps the age right across the tick wrap-around.
    if (!hasReading_.load(std::memory_order_acquire) ||
        now - readingTick_.load(std::memory_order_relaxed) >= FreeMemoryRefreshMs) {
        available = platform::AvailablePhysicalMemory();
        readingTick_.store(now, std::memory_order_relaxed);
        lastAvailablePhysical_.store(available, std::memory_order_release);
        hasReading_.store(true, std::memory_order_release);
    }
    const int64_t limit = MemoryLimit();
    return limit != 0 && limit < available ? limit : available;
}

void TZODMemoryManager::SafeMove(const void* source, void* dest, int64_t count) {
    if (count <= 0 || source == dest) return;
    // memmove handles every overlap; the byte-wise cases of a block mover
    // that could not are not needed here.
    std::memmove(dest, source, static_cast<size_t>(count));
}

TZODMemoryManager& MemoryManager() {
    static TZODMemoryManager manager;
    return manager;
}

} // namespace zod
