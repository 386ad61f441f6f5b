// TZODIntegerArray: a growable array of signed 32-bit integers with stepped
// growth and lazy shrinking, used by the storage and SQL engines for lists
// of numbers (page numbers, field numbers, positions). Not thread-safe.
//
// Invariants: 0 <= Count <= Capacity; the storage always holds Capacity
// elements; GrowStep and ShrinkStep never exceed MaxStep once they have
// been doubled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zod {

class TZODIntegerArray {
public:
    // An array of `size` elements (zeros) whose steps start at `step` and
    // never double beyond `maxStep`. Most callers pass (0, 10, 100).
    TZODIntegerArray(int32_t size, int32_t step, int32_t maxStep);

    // Makes the array `n` elements long (n >= 0):
    // - n = 0 releases the storage (Count = Capacity = 0);
    // - n > Capacity: GrowStep := min(2 x GrowStep, MaxStep), then Capacity
    //   := Capacity + GrowStep when that exceeds n, else n;
    // - n < Count: when more than ShrinkStep elements would lie unused,
    //   ShrinkStep := min(2 x ShrinkStep, MaxStep) and Capacity := n;
    //   otherwise the storage stays.
    // Elements that come into use read as 0.
    void SetSize(int32_t n);

    // SetSize(Count + 1), then the new last element := value.
    void Append(int32_t value);

    // Removes element `index` (0 <= index < Count), moving the ones after it
    // down; Capacity stays.
    void Delete(int32_t index);

    // Whether `value` is among the first Count elements (linear search).
    bool Contains(int32_t value) const;

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return static_cast<int32_t>(items_.size()); }
    int32_t GrowStep() const { return growStep_; }
    int32_t ShrinkStep() const { return shrinkStep_; }
    int32_t MaxStep() const { return maxStep_; }

    // Element `index`; precondition 0 <= index < Count.
    int32_t& operator[](int32_t index) { return items_[static_cast<std::size_t>(index)]; }
    int32_t operator[](int32_t index) const { return items_[static_cast<std::size_t>(index)]; }
    int32_t* Items() { return items_.data(); }
    const int32_t* Items() const { return items_.data(); }

private:
    std::vector<int32_t> items_; // Capacity elements
    int32_t count_ = 0;
    int32_t growStep_;
    int32_t shrinkStep_;
    int32_t maxStep_;
};

} // namespace zod
