// TZODPageImagePool (see page_image_pool.h).
#include "engine/storage/disk/page_image_pool.h"

#include <utility>

namespace zod {

// Recycles byte buffers of one size, newest first: Take moves the last kept buffer out when the
// size matches, and Give puts buffers back while the byte bound holds.
std::vector<uint8_t> TZODPageImagePool::Take(size_t size) {
    if (size == size_ && !kept_.empty()) {
        std::vector<uint8_t> buffer = std::move(kept_.back());
        kept_.pop_back();
        return buffer;
    }
    return std::vector<uint8_t>(size);
}

void TZODPageImagePool::Give(std::vector<uint8_t>&& buffer) noexcept {
    // Taking ownership first leaves the caller's vector empty on every path, and a buffer that is
    // not kept dies with this local.
    std::vector<uint8_t> given = std::move(buffer);
    buffer.clear();
    if (given.empty()) return;
    if (given.size() != size_) {
        Clear();
        size_ = given.size();
    }
    // With 8192-byte buffers and a bound of 20000, two are kept; a third would need 24576.
    if ((kept_.size() + 1) * size_ > keptBytes_) return;
    try {
        kept_.push_back(std::move(given));
    } catch (...) {
        // Not kept: the buffer is freed with `given`.
    }
}

void TZODPageImagePool::Clear() {
    kept_.clear();
    kept_.shrink_to_fit();
    size_ = 0;
}

} // namespace zod
