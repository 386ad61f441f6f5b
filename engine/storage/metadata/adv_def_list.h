// TZODAdvDefList: the owning, ordered list that the advanced field and
// index definition lists share: count, items by position (checked), a new
// item with its defaults, and clearing. Each list adds its own copying and
// look-ups on top.
//
// Not thread-safe: the owner's lock covers its use.
#pragma once

#include "engine/foundation/core/ezod_exception.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zod {

inline constexpr int32_t kErrAdvDefIndexOutOfBounds = 10592;

template <class T>
class TZODAdvDefList {
public:
    TZODAdvDefList() = default;
    TZODAdvDefList(const TZODAdvDefList&) = delete;
    TZODAdvDefList& operator=(const TZODAdvDefList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    // Definition `index`; 10592 "List index out of bounds (%d)" outside.
    T& GetItem(int32_t index) {
        if (index < 0 || index >= Count())
            throw EZODException::CreateFmt(kErrAdvDefIndexOutOfBounds, "List index out of bounds (%d)", index);
        return *items_[static_cast<size_t>(index)];
    }
    const T& GetItem(int32_t index) const { return const_cast<TZODAdvDefList*>(this)->GetItem(index); }
    // Appends a new definition with the defaults and answers it.
    T& Add() {
        items_.push_back(std::make_unique<T>());
        return *items_.back();
    }
    void Clear() { items_.clear(); }

protected:
    ~TZODAdvDefList() = default;

    std::vector<std::unique_ptr<T>> items_;
};

} // namespace zod
