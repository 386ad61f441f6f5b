// The PPM model's sub-allocator (see ppm_sub_allocator.h).
#include "engine/foundation/compression/ppm_sub_allocator.h"

#include <algorithm>
#include <cstdlib>

namespace zod {

void PpmSubAllocator::Deleter::operator()(uint8_t* p) const noexcept { std::free(p); }

PpmSubAllocator::PpmSubAllocator() {
    // Size classes: 4 of step 1, 4 of step 2, 4 of step 3, then step 4.
    uint32_t units = 0;
    for (int i = 0; i < IndexCount; ++i) {
        units += i < 4 ? 1 : i < 8 ? 2 : i < 12 ? 3 : 4;
        indexToUnits_[static_cast<size_t>(i)] = static_cast<uint8_t>(units);
    }
    int index = 0;
    for (uint32_t n = 1; n <= 128; ++n) {
        while (indexToUnits_[static_cast<size_t>(index)] < n) ++index;
        unitsToIndex_[n - 1] = static_cast<uint8_t>(index);
    }
}

PpmSubAllocator::~PpmSubAllocator() = default;

bool PpmSubAllocator::Start(int64_t bytes) {
    if (base_ && heapSize_ == bytes) return true;
    Stop();
    if (bytes < (int64_t{1} << 20) || bytes > (int64_t{256} << 20)) return false;
    void* p = std::calloc(static_cast<size_t>(bytes) + UnitSize, 1);
    if (p == nullptr) return false;
    base_.reset(static_cast<uint8_t*>(p));
    heapSize_ = bytes;
    Init();
    maxLoUnit_ = loUnit_;
    minHiUnit_ = hiUnit_;
    reserveWasCut_ = false;
    return true;
}

void PpmSubAllocator::Stop() {
    base_.reset();
    heapSize_ = 0;
}

int64_t PpmSubAllocator::TouchedBytes() const {
    if (!base_) return 0;
    // One run may have come further up than a later run came down: the two
    // ends then cover the whole unit area between them.
    const uint32_t hi = std::min(minHiUnit_, hiUnit_);
    const uint32_t lo = std::min(std::max(maxLoUnit_, loUnit_), hi);
    const bool reserve = reserveWasCut_ || reserveCut_;
    return int64_t{lo - unitsStart_} + int64_t{unitsEnd_ - hi} + (reserve ? int64_t{ReserveUnits} * UnitSize : 0);
}

void PpmSubAllocator::Init() {
    if (base_) {
        maxLoUnit_ = std::max(maxLoUnit_, loUnit_);
        minHiUnit_ = std::min(minHiUnit_, hiUnit_);
        reserveWasCut_ = reserveWasCut_ || reserveCut_;
    }
    freeList_.fill(0);
    reserveCut_ = false;
    unitsStart_ = UnitSize + ReserveUnits * UnitSize;
    unitsEnd_ = static_cast<uint32_t>(UnitSize + UnitSize * (static_cast<uint64_t>(heapSize_) / UnitSize));
    loUnit_ = unitsStart_;
    hiUnit_ = unitsEnd_;
}

void PpmSubAllocator::InsertNode(uint32_t p, int index) {
    Store32(p, freeList_[static_cast<size_t>(index)]);
    freeList_[static_cast<size_t>(index)] = p;
}

uint32_t PpmSubAllocator::RemoveNode(int index) {
    const uint32_t p = freeList_[static_cast<size_t>(index)];
    freeList_[static_cast<size_t>(index)] = Load32(p);
    return p;
}

// Puts the tail of a block of class `oldIndex` that a block of class
// `newIndex` does not need on the free lists (at most two pieces).
void PpmSubAllocator::SplitBlock(uint32_t p, int oldIndex, int newIndex) {
    uint32_t diff = IndexUnits(oldIndex) - IndexUnits(newIndex);
    if (diff == 0) return;
    uint32_t tail = p + IndexUnits(newIndex) * UnitSize;
    int i = UnitsIndex(diff);
    if (IndexUnits(i) != diff) {
        --i;
        InsertNode(tail, i);
        tail += IndexUnits(i) * UnitSize;
        diff -= IndexUnits(i);
        i = UnitsIndex(diff);
    }
    InsertNode(tail, i);
}

// The unit area cannot supply a block of class `index` and its own list is
// empty: cut the reserve the first time, then split the smallest larger free
// block. A request of the largest class therefore fails at the cut, although
// the cut has just filled its list; later requests take those blocks first.
uint32_t PpmSubAllocator::AllocUnitsRare(int index) {
    if (!reserveCut_) {
        reserveCut_ = true;
        // Increasing addresses, so the highest block becomes the list's head.
        const uint32_t blockBytes = ReserveBlockUnits * UnitSize;
        for (uint32_t k = 0; k < ReserveUnits / ReserveBlockUnits; ++k) InsertNode(UnitSize + k * blockBytes, IndexCount - 1);
    }
    for (int i = index + 1; i < IndexCount; ++i) {
        if (freeList_[static_cast<size_t>(i)] != 0) {
            const uint32_t p = RemoveNode(i);
            SplitBlock(p, i, index);
            return p;
        }
    }
    return 0;
}

uint32_t PpmSubAllocator::AllocContext() {
    if (hiUnit_ != loUnit_) return hiUnit_ -= UnitSize;
    if (freeList_[0] != 0) return RemoveNode(0);
    return AllocUnitsRare(0);
}

uint32_t PpmSubAllocator::AllocUnits(uint32_t units) {
    const int index = UnitsIndex(units);
    if (freeList_[static_cast<size_t>(index)] != 0) return RemoveNode(index);
    const uint32_t bytes = IndexUnits(index) * UnitSize;
    if (hiUnit_ - loUnit_ >= bytes) {
        const uint32_t p = loUnit_;
        loUnit_ += bytes;
        return p;
    }
    return AllocUnitsRare(index);
}

uint32_t PpmSubAllocator::ExpandUnits(uint32_t p, uint32_t oldUnits) {
    const int i0 = UnitsIndex(oldUnits);
    if (i0 == UnitsIndex(oldUnits + 1)) return p;
    const uint32_t q = AllocUnits(oldUnits + 1);
    if (q != 0) {
        std::memcpy(base_.get() + q, base_.get() + p, oldUnits * UnitSize);
        InsertNode(p, i0);
    }
    return q;
}

uint32_t PpmSubAllocator::ShrinkUnits(uint32_t p, uint32_t oldUnits, uint32_t newUnits) {
    const int i0 = UnitsIndex(oldUnits);
    const int i1 = UnitsIndex(newUnits);
    if (i0 == i1) return p;
    if (freeList_[static_cast<size_t>(i1)] != 0) {
        const uint32_t q = RemoveNode(i1);
        std::memcpy(base_.get() + q, base_.get() + p, newUnits * UnitSize);
        InsertNode(p, i0);
        return q;
    }
    SplitBlock(p, i0, i1);
    return p;
}

void PpmSubAllocator::FreeUnits(uint32_t p, uint32_t units) { InsertNode(p, UnitsIndex(units)); }

} // namespace zod
