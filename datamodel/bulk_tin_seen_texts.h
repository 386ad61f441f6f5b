// BulkTinSeenTexts: the TINs and the name keys a bulk TIN request file has
// sent so far, looked up once per return. An open-addressing table of
// (hash, place) slots over one buffer of the texts, so that a look-up of a
// text not yet sent costs one probe of a flat array instead of the walk
// through separately allocated nodes of a node-based set. One thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {

class BulkTinSeenTexts {
public:
    // Room for `count` texts without growing.
    void Reserve(size_t count);
    // True when `text` was added before.
    bool Contains(std::string_view text) const;
    // Adds `text`; adding a text already there changes nothing.
    void Add(std::string_view text);
    size_t Size() const noexcept { return size_; }

private:
    struct Slot {
        uint64_t Hash = 0; // 0: empty
        uint32_t Offset = 0;
        uint32_t Length = 0;
    };
    static uint64_t HashOf(std::string_view text) noexcept;
    // The slot of `text`: the one that holds it, else the empty one where
    // it would go. The table has an empty slot.
    size_t Probe(std::string_view text, uint64_t hash) const;
    void Grow(size_t slots);

    std::vector<Slot> slots_;
    std::string texts_;
    size_t size_ = 0;
};

} // namespace datamodel
