// TZODIntegerArray (see integer_array.h).
#include "engine/foundation/arrays/integer_array.h"

#include <algorithm>
#include <cassert>

namespace zod {

// Keeps the used count apart from the vector's size, so appending with room left or deleting an
// element needs no allocation. SetSize does the resizing and step doubling, both for the
// constructor and for an append to a full array. Elements past the count may hold stale values, so
// whatever brings them into use must write them.
TZODIntegerArray::TZODIntegerArray(int32_t size, int32_t step, int32_t maxStep)
    : growStep_(step), shrinkStep_(step), maxStep_(maxStep) {
    SetSize(size);
}

void TZODIntegerArray::SetSize(int32_t n) {
    assert(n >= 0);
    if (n <= 0) {
        std::vector<int32_t>().swap(items_);
        count_ = 0;
        return;
    }
    const int64_t capacity = Capacity();
    if (n > capacity) {
        // The step doubles before it is used: with steps starting at 10 and a maximum of 100, the
        // first append to an empty array gives capacity 20, the next growth 20 + 40 = 60.
        growStep_ = static_cast<int32_t>(std::min<int64_t>(int64_t{growStep_} * 2, maxStep_));
        const int64_t stepped = std::min<int64_t>(capacity + growStep_, INT32_MAX);
        items_.resize(static_cast<size_t>(stepped > n ? stepped : n));
    } else if (n < count_ && capacity - n > shrinkStep_) {
        shrinkStep_ = static_cast<int32_t>(std::min<int64_t>(int64_t{shrinkStep_} * 2, maxStep_));
        items_.resize(static_cast<size_t>(n));
        items_.shrink_to_fit();
    }
    // Elements coming into use may hold values of an earlier, longer
    // content; they start at 0 like freshly grown ones.
    if (n > count_) std::fill(items_.begin() + count_, items_.begin() + n, 0);
    count_ = n;
}

void TZODIntegerArray::Append(int32_t value) {
    if (count_ < Capacity()) {
        // Room left: SetSize would only zero the element written here.
        items_[static_cast<size_t>(count_++)] = value;
        return;
    }
    SetSize(count_ + 1);
    items_[static_cast<size_t>(count_ - 1)] = value;
}

void TZODIntegerArray::Delete(int32_t index) {
    assert(index >= 0 && index < count_);
    if (index < 0 || index >= count_) return;
    // The ranges overlap; a forward copy is correct because the destination starts before the
    // source.
    std::copy(items_.begin() + index + 1, items_.begin() + count_, items_.begin() + index);
    --count_;
}

bool TZODIntegerArray::Contains(int32_t value) const {
    return std::find(items_.begin(), items_.begin() + count_, value) != items_.begin() + count_;
}

} // namespace zod
