// TZODKeyPath: a position in a B-tree, root first: for each level the page,
// the entry chosen on it and the page's entry count when the path was
// taken; at most 32 levels. It converts to a fraction of the index (for
// estimates) and to and from a 64-bit ordinal (for record numbers). A value
// object without pages or locks; one thread uses it at a time.
//
// Invariants: 0 <= Count <= MaxLevels; Level equals Count after a descent
// and is lowered by one for each level a split or merge climbs, so that
// Entries[Level] is then the parent's entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zod {

struct TZODKeyPathEntry {
    int32_t PageNo = 0;
    int32_t ItemNo = 0;
    int32_t ItemCount = 0;

    friend bool operator==(const TZODKeyPathEntry&, const TZODKeyPathEntry&) = default;
};

class TZODKeyPath {
public:
    static constexpr int32_t MaxLevels = 32;

    // An empty path.
    TZODKeyPath() = default;

    // Count and Level 0.
    void Clear() { count_ = level_ = 0; }

    // Copies Count, Level and the used entries of `source`.
    void Assign(const TZODKeyPath& source);

    // Writes Entries[Level] and grows Level and Count by one. Raises
    // EZODException 20051 "Invalid index key path" when Level is not below
    // MaxLevels (a tree deeper than 32 levels is damaged).
    void Push(int32_t pageNo, int32_t itemNo, int32_t itemCount);

    // Shrinks Level and Count by one (nothing on an empty path).
    void Pop();

    // Level - 1 / Level + 1, nothing else.
    void LevelUp() { --level_; }
    void LevelDown() { ++level_; }

    // Entries[Level].PageNo; -1 when Level lies outside the entries.
    int32_t CurrentPageNo() const;

    // Whether a used entry names `pageNo`.
    bool ContainsPage(int32_t pageNo) const;

    // -1, 0 or 1 as `a` lies before, at or after `b` in the tree: level by
    // level from the root the first differing ItemNo decides. Raises 20051
    // "Invalid index key path" for paths of different Count, 20052 (same
    // message) when a level names different pages.
    static int32_t Compare(const TZODKeyPath& a, const TZODKeyPath& b);

    // How far through the index the position lies, a fraction in [0, 1):
    // from the deepest level up, B += ItemNo x A, A *= ItemCount, result
    // B / A. 0 for an empty path or one with an ItemCount of 0.
    double RelativePosition() const;

    // The sum over levels j of (ItemNo[j] + 1) x (radix + 1)^(Count - 1 - j),
    // root most significant. Distinct positions of one tree state give
    // distinct ordinals when `radix` is the most entries a page holds.
    int64_t ToOrdinal(int32_t radix) const;

    // The path whose ToOrdinal(radix) is `ordinal` (>= 1), carrying item
    // numbers only: PageNo -1, ItemCount 0; Level = Count. An ordinal below
    // 1 gives the empty path. Raises 20051 when it needs more than
    // MaxLevels levels.
    void FromOrdinal(int64_t ordinal, int32_t radix);

    int32_t Count() const { return count_; }
    int32_t Level() const { return level_; }
    void SetLevel(int32_t level) { level_ = level; }
    // Entry `index`; precondition 0 <= index < MaxLevels.
    const TZODKeyPathEntry& Entry(int32_t index) const { return entries_[static_cast<std::size_t>(index)]; }
    TZODKeyPathEntry& Entry(int32_t index) { return entries_[static_cast<std::size_t>(index)]; }

private:
    std::array<TZODKeyPathEntry, MaxLevels> entries_{};
    int32_t count_ = 0;
    int32_t level_ = 0;
};

} // namespace zod
