// TZODFileZeroTail: what a disk page manager knows of the end of its
// database file while it is the file's only writer: every byte from From()
// to the end of the file is zero, except in the pages it lists as written.
// The file gains such bytes when it is lengthened (the new bytes read as
// zeros); a commit that then writes those pages need not copy their old
// bytes into its journal, only say where the zeros begin (commit_journal.h).
//
// The owner reports every write it makes to a page at or past From() (in
// place or by a commit) and every change of the file's size; when it cannot
// vouch for the file any more (another writer, a failed commit, a playback)
// it calls Forget. The listed pages are kept few: a written page at From()
// moves From() past it, and pages are mostly taken in ascending order; past
// kMostListed of them the knowledge is dropped (a commit would otherwise
// journal them all again and again).
//
// Thread safety: none; the disk page manager's callers serialize.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace zod {

class TZODFileZeroTail {
public:
    static constexpr size_t kMostListed = 256;

    // Page geometry: page n starts at firstPageOffset + n × pageSize.
    void SetGeometry(int64_t firstPageOffset, int32_t pageSize) {
        firstPageOffset_ = firstPageOffset;
        pageSize_ = pageSize;
        Forget();
    }

    // Nothing is known any more.
    void Forget() {
        from_.reset();
        written_.clear();
    }

    // The file grew from `oldSize` bytes; the bytes beyond read as zeros.
    // The first page wholly past `oldSize` begins the known tail when no
    // tail is known yet.
    void Grown(int64_t oldSize);

    // The file was cut to `newSize` bytes: written pages past it are gone,
    // and a later growth brings zeros from there.
    void Cut(int64_t newSize);

    // Page `pageNo` was written (any part of it).
    void Written(int32_t pageNo);

    // Whether page `pageNo` holds only zeros by what is known.
    bool IsZero(int32_t pageNo) const;

    // Where the known zeros begin; empty when nothing is known.
    std::optional<int64_t> From() const { return from_; }

    // The written pages that begin past From() and before `end`, ascending.
    std::vector<int32_t> WrittenBefore(int64_t end) const;

private:
    int64_t PageStart(int32_t pageNo) const { return firstPageOffset_ + static_cast<int64_t>(pageNo) * pageSize_; }
    // Moves From() past written pages that begin at it.
    void Advance();

    int64_t firstPageOffset_ = 0;
    int32_t pageSize_ = 1;
    std::optional<int64_t> from_;
    std::set<int32_t> written_;
};

} // namespace zod
