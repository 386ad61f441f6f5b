// PpmSubAllocator: the memory of the PPM model. One zero-filled heap block
// holds every context and symbol-state array; everything inside it is
// addressed by 32-bit byte offsets from the block's start (offset 0 is
// "none"). Internal to the PPM coder (ppm_model.cpp, ppm_coder.cpp); the
// coder's critical section serialises all use.
//
// The size of the heap comes from the coded data's header word (up to
// 256 MB), whatever the length of the data, so a heap costs only the pages
// the model writes: it comes from calloc and is never cleared by hand. The
// C library serves a request of that size with fresh anonymous pages,
// which are zero already and take no memory until first written (calloc
// then skips the clearing), and the model writes only blocks it has been
// handed: the low end of the unit area, the high end, and the reserve once
// cut. A 16-byte block naming 256 MB therefore touches a few pages, not
// 256 MB. TouchedBytes() accounts for what has been handed out.
//
// The heap is not cut to what the coded length could ever use instead: that
// would save no written page, and contexts are carved downwards from
// UnitsEnd, which follows the size, so a smaller heap would move every
// context.
//
// Heap layout for a model of M bytes (the block is M + 12 bytes; its first
// 12 bytes are never handed out so that offset 0 stays "none"):
//   12              .. 12 + 196608      reserve: 16384 units, cut into 128
//                                       blocks of 128 units and put on the
//                                       largest free list the first time the
//                                       unit area runs out
//   UnitsStart      .. UnitsEnd         unit area, UnitsStart = 12 + 196608
//                                       and UnitsEnd = 12 + 12 x (M div 12):
//                                       blocks are taken upwards from
//                                       UnitsStart (LoUnit), contexts
//                                       downwards from UnitsEnd (HiUnit)
//
// A unit is 12 bytes. Blocks come in 38 size classes: 1, 2, 3, 4, 6, 8, 10,
// 12, 15, 18, 21, 24, then 28 to 128 units in steps of 4; each class has a
// free list threaded through the first 4 bytes of its free blocks.
//
// Where a block comes from decides when the model runs out of memory, and so
// where it restarts; a stream is only readable by a decoder that restarts at
// the same symbol. The order is therefore fixed:
//   AllocUnits(n), class k: the head of class k's list; else the gap between
//     LoUnit and HiUnit (at LoUnit); else cut the reserve if it is not cut
//     yet, then the head of the first non-empty list of classes k + 1 .. 37,
//     split. That call does not look at class k's list again, so a 128-unit
//     request that cuts the reserve fails although the cut has just filled
//     its list.
//   AllocContext: the unit below HiUnit while HiUnit != LoUnit; else
//     AllocUnits(1).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace zod {

class PpmSubAllocator {
public:
    static constexpr uint32_t UnitSize = 12;
    static constexpr int IndexCount = 38;
    static constexpr uint32_t ReserveUnits = 16384;
    static constexpr uint32_t ReserveBlockUnits = 128;

    PpmSubAllocator();
    ~PpmSubAllocator();
    PpmSubAllocator(const PpmSubAllocator&) = delete;
    PpmSubAllocator& operator=(const PpmSubAllocator&) = delete;

    // Allocates a zero-filled heap of `bytes` bytes (calloc: pages are
    // committed as the model writes them) and empties it as Init does;
    // keeps the present heap, and what it has touched, when it already has
    // that size. Returns false (and holds no heap) when the process heap
    // cannot supply it or `bytes` is not in 1 MB .. 256 MB.
    bool Start(int64_t bytes);
    // Frees the heap (nothing when none is held).
    void Stop();
    int64_t HeapSize() const { return heapSize_; }

    // Empties the heap for a model (re)start: all areas and free lists reset.
    // Precondition: Start succeeded.
    void Init();

    uint8_t* Base() { return base_.get(); }

    // One unit for a context, from the top of the unit area; 0 when memory
    // is exhausted.
    uint32_t AllocContext();
    // A block of at least `units` units (1..128); 0 when memory is exhausted.
    uint32_t AllocUnits(uint32_t units);
    // Grows the block at `p` of `oldUnits` units by one unit, moving it when
    // its size class changes; 0 (and `p` untouched) when memory is exhausted.
    uint32_t ExpandUnits(uint32_t p, uint32_t oldUnits);
    // Shrinks the block at `p` from `oldUnits` to `newUnits` units; answers
    // where the block now is (never fails).
    uint32_t ShrinkUnits(uint32_t p, uint32_t oldUnits, uint32_t newUnits);
    // Gives the block at `p` of `units` units back.
    void FreeUnits(uint32_t p, uint32_t units);

    // Bounds of the unit area.
    uint32_t UnitsStart() const { return unitsStart_; }
    uint32_t UnitsEnd() const { return unitsEnd_; }

    // Bytes of the heap handed out since it was allocated, over all
    // restarts: the parts of the unit area taken from either end and the
    // reserve once it has been cut. The model writes nowhere else, so the
    // rest of the heap is still untouched. 0 when no heap is held.
    int64_t TouchedBytes() const;

private:
    struct Deleter {
        void operator()(uint8_t* p) const noexcept;
    };

    uint32_t IndexUnits(int index) const { return indexToUnits_[static_cast<size_t>(index)]; }
    int UnitsIndex(uint32_t units) const { return unitsToIndex_[units - 1]; }
    void InsertNode(uint32_t p, int index);
    uint32_t RemoveNode(int index);
    void SplitBlock(uint32_t p, int oldIndex, int newIndex);
    uint32_t AllocUnitsRare(int index);
    uint32_t Load32(uint32_t off) const {
        uint32_t v;
        std::memcpy(&v, base_.get() + off, 4);
        return v;
    }
    void Store32(uint32_t off, uint32_t v) { std::memcpy(base_.get() + off, &v, 4); }

    std::unique_ptr<uint8_t, Deleter> base_;
    int64_t heapSize_ = 0;
    uint32_t unitsStart_ = 0;
    uint32_t unitsEnd_ = 0;
    uint32_t loUnit_ = 0;
    uint32_t hiUnit_ = 0;
    bool reserveCut_ = false;
    // The furthest the two ends of the unit area have come, and whether the
    // reserve was cut, before the last Init (see TouchedBytes).
    uint32_t maxLoUnit_ = 0;
    uint32_t minHiUnit_ = 0;
    bool reserveWasCut_ = false;
    std::array<uint32_t, IndexCount> freeList_{};
    std::array<uint8_t, IndexCount> indexToUnits_{};
    std::array<uint8_t, 128> unitsToIndex_{};
};

} // namespace zod
