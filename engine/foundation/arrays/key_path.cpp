// TZODKeyPath (see key_path.h).
#include "engine/foundation/arrays/key_path.h"

#include "engine/foundation/arrays/array_errors.h"
#include "engine/foundation/core/ezod_exception.h"

#include <algorithm>
#include <cmath>

namespace zod {
namespace {

// Records a descent from the root as a fixed array of entries with two counters, the entries used
// and the current level. Push and Pop move both counters together, while comparison, fraction and
// ordinals depend on the used count alone. RelativePosition and ToOrdinal read the item numbers as
// digits of one number, the first with each page's entry count as base, the second with one fixed
// base. FromOrdinal splits such a number back into item numbers.
[[noreturn]] void InvalidPath(int32_t code) { throw EZODException(code, "Invalid index key path"); }

} // namespace

void TZODKeyPath::Assign(const TZODKeyPath& source) {
    count_ = source.count_;
    level_ = source.level_;
    std::copy(source.entries_.begin(), source.entries_.begin() + count_, entries_.begin());
}

void TZODKeyPath::Push(int32_t pageNo, int32_t itemNo, int32_t itemCount) {
    // Both counters are checked because LevelUp, LevelDown and SetLevel move the level without the
    // count.
    if (level_ < 0 || level_ >= MaxLevels || count_ >= MaxLevels) InvalidPath(kErrKeyPathInvalid);
    entries_[static_cast<std::size_t>(level_)] = {pageNo, itemNo, itemCount};
    ++level_;
    ++count_;
}

void TZODKeyPath::Pop() {
    if (count_ == 0) return;
    --level_;
    --count_;
}

int32_t TZODKeyPath::CurrentPageNo() const {
    if (level_ < 0 || level_ >= MaxLevels) return -1;
    return entries_[static_cast<std::size_t>(level_)].PageNo;
}

bool TZODKeyPath::ContainsPage(int32_t pageNo) const {
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[static_cast<std::size_t>(i)].PageNo == pageNo) return true;
    return false;
}

int32_t TZODKeyPath::Compare(const TZODKeyPath& a, const TZODKeyPath& b) {
    if (a.count_ != b.count_) InvalidPath(kErrKeyPathInvalid);
    for (int32_t i = 0; i < a.count_; ++i) {
        const TZODKeyPathEntry& x = a.entries_[static_cast<std::size_t>(i)];
        const TZODKeyPathEntry& y = b.entries_[static_cast<std::size_t>(i)];
        // Item numbers are comparable only on the same page. The first difference returns, so
        // pages below it, which may well differ, are not looked at.
        if (x.PageNo != y.PageNo) InvalidPath(kErrKeyPathPagesDiffer);
        if (x.ItemNo != y.ItemNo) return x.ItemNo < y.ItemNo ? -1 : 1;
    }
    return 0;
}

double TZODKeyPath::RelativePosition() const {
    int64_t a = 1;
    int64_t b = 0;
    bool overflow = false;
    // Example: item 2 of 4 at the root and item 3 of 10 below it give b = 3, a = 10, then b = 3 +
    // 2 x 10 = 23, a = 40, so 0.575.
    for (int32_t n = count_ - 1; n >= 0 && !overflow; --n) {
        const TZODKeyPathEntry& e = entries_[static_cast<std::size_t>(n)];
        int64_t step;
        overflow = __builtin_mul_overflow(int64_t{e.ItemNo}, a, &step) || __builtin_add_overflow(b, step, &b) ||
                   __builtin_mul_overflow(a, int64_t{e.ItemCount}, &a);
    }
    if (!overflow) return a == 0 ? 0.0 : static_cast<double>(b) / static_cast<double>(a);
    // Paths too wide for 64 bits (never met in a sound tree) are estimated
    // in floating point instead.
    long double fa = 1;
    long double fb = 0;
    // Starts again from the deepest level, since the integer pass may have stopped with a and b
    // only partly updated.
    for (int32_t n = count_ - 1; n >= 0; --n) {
        const TZODKeyPathEntry& e = entries_[static_cast<std::size_t>(n)];
        fb += e.ItemNo * fa;
        fa *= e.ItemCount;
    }
    return fa == 0 ? 0.0 : static_cast<double>(fb / fa);
}

int64_t TZODKeyPath::ToOrdinal(int32_t radix) const {
    const double r = static_cast<double>(radix) + 1;
    int64_t ordinal = 0;
    for (int32_t j = 0; j < count_; ++j) {
        const double power = std::pow(r, count_ - 1 - j);
        // Adding 1 keeps item 0 distinct from a missing level: with radix 9 the items 2, 0 give 3
        // x 10 + 1 = 31, while item 2 alone gives 3.
        const int64_t digit = int64_t{entries_[static_cast<std::size_t>(j)].ItemNo} + 1;
        int64_t term;
        // The power is tested first because llround has no defined result for a value outside the
        // 64-bit range.
        if (!(power < 9.2e18) || __builtin_mul_overflow(digit, std::llround(power), &term) ||
            __builtin_add_overflow(ordinal, term, &ordinal))
            return INT64_MAX; // beyond any tree the engine can hold
    }
    return ordinal;
}

void TZODKeyPath::FromOrdinal(int64_t ordinal, int32_t radix) {
    Clear();
    if (ordinal < 1) return;
    // A radix of 0 would make the divisor 1, and the digit count below would never end.
    if (radix < 1) InvalidPath(kErrKeyPathInvalid);
    const int64_t r = int64_t{radix} + 1;
    int32_t digits = 0;
    for (int64_t rest = ordinal; rest > 0; rest /= r) ++digits;
    if (digits > MaxLevels) InvalidPath(kErrKeyPathInvalid);
    count_ = level_ = digits;
    // Digits come off deepest level first: 31 with radix 9 yields 1, item 0 on level 1, then 3,
    // item 2 on level 0.
    for (int32_t k = 1; k <= digits; ++k, ordinal /= r)
        entries_[static_cast<std::size_t>(digits - k)] = {-1, static_cast<int32_t>(ordinal % r) - 1, 0};
}

} // namespace zod
