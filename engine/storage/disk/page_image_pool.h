// TZODPageImagePool: page-sized byte buffers a disk page manager keeps from
// one commit to the next. A commit holds two images of many pages at once
// (what goes to the file, and the before-image its journal takes); buffers
// made afresh for each commit cost the process new memory pages every time,
// which the system must map and clear. The pool hands back buffers of
// earlier commits instead, up to a bound on the bytes it keeps.
//
// A buffer taken holds whatever its last user left in it: the taker
// overwrites all of it.
//
// Thread safety: none; the disk page manager's callers serialize.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zod {

class TZODPageImagePool {
public:
    // Keeps at most `keptBytes` bytes of buffers.
    explicit TZODPageImagePool(size_t keptBytes) : keptBytes_(keptBytes) {}

    // A buffer of `size` bytes (contents unspecified): a kept one when
    // there is one of that size, else a new one.
    std::vector<uint8_t> Take(size_t size);

    // Keeps `buffer` for a later Take when it is as large as the ones kept
    // (the first one kept sets the size; a buffer of another size empties
    // the pool and starts it anew) and the bound leaves room; else it is
    // freed (also when keeping it fails). `buffer` is left empty.
    void Give(std::vector<uint8_t>&& buffer) noexcept;

    // Frees every kept buffer.
    void Clear();

    size_t KeptCount() const { return kept_.size(); }

private:
    size_t keptBytes_;
    size_t size_ = 0; // the size of the kept buffers
    std::vector<std::vector<uint8_t>> kept_;
};

} // namespace zod
