// The open-addressing table of the texts a bulk TIN request file has sent.
#include "datamodel/bulk_tin_seen_texts.h"

#include <bit>
#include <functional>

namespace datamodel {

uint64_t BulkTinSeenTexts::HashOf(std::string_view text) noexcept {
    // 0 marks an empty slot.
    const uint64_t hash = std::hash<std::string_view>{}(text);
    return hash == 0 ? 1 : hash;
}

size_t BulkTinSeenTexts::Probe(std::string_view text, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.Hash == 0) return i;
        if (slot.Hash == hash && std::string_view(texts_).substr(slot.Offset, slot.Length) == text) return i;
    }
}

void BulkTinSeenTexts::Grow(size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slots, Slot{});
    const size_t mask = slots - 1;
    for (const Slot& slot : old) {
        if (slot.Hash == 0) continue;
        size_t i = static_cast<size_t>(slot.Hash) & mask;
        while (slots_[i].Hash != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void BulkTinSeenTexts::Reserve(size_t count) {
    // At most half the slots in use.
    const size_t slots = std::bit_ceil(count * 2 + 16);
    if (slots > slots_.size()) Grow(slots);
}

bool BulkTinSeenTexts::Contains(std::string_view text) const {
    if (size_ == 0) return false;
    return slots_[Probe(text, HashOf(text))].Hash != 0;
}

void BulkTinSeenTexts::Add(std::string_view text) {
    Reserve(size_ + 1);
    const uint64_t hash = HashOf(text);
    Slot& slot = slots_[Probe(text, hash)];
    if (slot.Hash != 0) return;
    slot = Slot{hash, static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(text.size())};
    texts_.append(text);
    ++size_;
}

} // namespace datamodel
