// TZODMemoryManager: the process-wide allocator of every engine buffer
// (record, page, value and stream buffers). Each block carries a header with
// its requested size, its allocation method and a signature, and a guard
// word after the user bytes, so that foreign pointers and buffer overruns
// are detected when the block is freed. The manager counts the bytes of all
// live blocks and can refuse allocations beyond a limit.
//
// Block layout in memory (the caller's pointer P is 16-byte aligned):
//   P-16 ..P-14  3 bytes   unused, keeps P aligned
//   P-13 ..P-10  4 bytes   requested size, high 32 bits (0 below 4 GiB)
//   P-9  ..P-6   4 bytes   requested size, low 32 bits
//   P-5          1 byte    allocation method (0 heap, 1 virtual, 2 global)
//   P-4  ..P-1   4 bytes   block signature 0xACCACCAC
//   P    ..P+n-1 n bytes   user bytes
//   P+n  ..P+n+3 4 bytes   overrun guard 0xACCEACCE
//
// Thread safety: any thread may call any operation; only the byte counter is
// shared and it is updated atomically.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace zod {

class TZODMemoryManager {
public:
    static constexpr uint32_t BlockSignature = 0xACCACCAC;
    static constexpr uint32_t OverrunGuard = 0xACCEACCE;
    static constexpr int64_t HeaderSize = 16;
    static constexpr int64_t GuardSize = 4;

    TZODMemoryManager() = default;
    TZODMemoryManager(const TZODMemoryManager&) = delete;
    TZODMemoryManager& operator=(const TZODMemoryManager&) = delete;

    // A new block of `size` user bytes, content undefined.
    // 30286 for size 0; 30004 beyond MemoryLimit; 30015 when the system
    // cannot allocate (nothing is then allocated or counted).
    void* GetMem(int64_t size);

    // GetMem followed by zero-filling the user bytes.
    void* AllocMem(int64_t size);

    // The requested size of block `p`; 0 for nullptr; 30005 for a pointer
    // that is not a block of this manager.
    int64_t GetMemSize(const void* p) const;

    // Releases block `p` and sets it to nullptr. 30001 for a foreign pointer
    // (nothing released); 30137 when the guard after the user bytes was
    // overwritten (the block is released all the same); 30138 for any
    // other failure. `p` must not be nullptr.
    void FreeAndNillMem(void*& p);
    template <typename T>
        requires(!std::is_void_v<T>)
    void FreeAndNillMem(T*& p) {
        void* raw = p;
        p = nullptr;
        FreeAndNillMem(raw);
    }

    // Resizes block `p` to `newSize` bytes, keeping min(old, new) bytes;
    // with zeroFill the bytes beyond the old size are zeros. Every failure
    // is raised as 30014 with the cause's message inside.
    void ReallocMem(void*& p, bool zeroFill, int64_t newSize);
    template <typename T>
    void ReallocMemZero(T*& p, int64_t newSize) {
        ReallocMem(p, true, newSize);
    }
    template <typename T>
        requires(!std::is_void_v<T>)
    void ReallocMem(T*& p, bool zeroFill, int64_t newSize) {
        void* raw = p;
        ReallocMem(raw, zeroFill, newSize);
        p = static_cast<T*>(raw);
    }

    // Available physical memory, capped by MemoryLimit when one is set.
    // The callers only size caches with it, and asking the system costs a
    // file read, so a reading is reused for FreeMemoryRefreshMs of the
    // current clock (platform/clock) before the system is asked again.
    int64_t GetFreeMemory();
    static constexpr uint32_t FreeMemoryRefreshMs = 1000;

    // Byte move that is correct for overlapping ranges.
    static void SafeMove(const void* source, void* dest, int64_t count);

    // For destructors and deleters, which must not throw: releases `p`
    // (nullptr is ignored) and answers false when the block was foreign
    // (then nothing is released) or its guard was damaged.
    bool Release(void* p) noexcept;

    int64_t MemoryLimit() const { return memoryLimit_.load(std::memory_order_relaxed); }
    void SetMemoryLimit(int64_t limit) { memoryLimit_.store(limit, std::memory_order_relaxed); }
    int64_t AllocatedSize() const { return allocatedSize_.load(std::memory_order_relaxed); }
    int64_t LastAvailablePhysical() const { return lastAvailablePhysical_.load(std::memory_order_relaxed); }

private:
    std::atomic<int64_t> memoryLimit_{0};
    std::atomic<int64_t> allocatedSize_{0};
    std::atomic<int64_t> lastAvailablePhysical_{0};
    // Tick of the reading in lastAvailablePhysical_; meaningful only once
    // hasReading_ is set. A race between two refreshing threads is harmless:
    // both store a fresh reading.
    std::atomic<uint32_t> readingTick_{0};
    std::atomic<bool> hasReading_{false};
};

// The one manager of the process.
TZODMemoryManager& MemoryManager();

// Owner of one block of the memory manager, for RAII use.
struct ZODMemoryDeleter {
    void operator()(void* p) const noexcept { MemoryManager().Release(p); }
};
using ZODBuffer = std::unique_ptr<uint8_t, ZODMemoryDeleter>;

inline ZODBuffer AllocZODBuffer(int64_t size) { return ZODBuffer(static_cast<uint8_t*>(MemoryManager().AllocMem(size))); }

} // namespace zod
