// TZODFields: a growable list of select-list entries (TZODSelectListItem),
// used for the key lists of joins (filled by the join-condition extraction
// of TZODExpression) and for CORRESPONDING BY lists. The builder of a list
// owns it; operators only read it. A plain value; not thread-safe.
#pragma once

#include "engine/sql/expressions/select_list_item.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zod {

class TZODFields {
public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // Appends a copy of `item`.
    void Add(const TZODSelectListItem& item) { items_.push_back(item); }
    // Entry `index`; precondition 0 <= index < Count().
    const TZODSelectListItem& operator[](int32_t index) const { return items_[static_cast<std::size_t>(index)]; }
    TZODSelectListItem& operator[](int32_t index) { return items_[static_cast<std::size_t>(index)]; }
    std::span<const TZODSelectListItem> Items() const { return items_; }

private:
    std::vector<TZODSelectListItem> items_;
};

} // namespace zod
