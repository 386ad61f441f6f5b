// TFields: the ordered list of a data set's fields, which it owns. Names
// are compared without regard to letter case (Windows-1252). Used on the
// data set's thread.
#pragma once

#include "platform/dataset/field.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class TFields {
public:
    int Count() const { return static_cast<int>(fields_.size()); }
    // Raises EDatabaseError "Field index out of range" for a bad index.
    TField& operator[](int index) const;
    TField* FindField(std::string_view name) const;
    // -1 when the field is not in the list.
    int IndexOf(const TField& field) const;
    void Add(std::unique_ptr<TField> field) { fields_.push_back(std::move(field)); }
    // Takes the field out of the list and hands it back.
    std::unique_ptr<TField> Remove(const TField& field);
    void Clear() { fields_.clear(); }
    // Moves the field to `index` (clamped to the list).
    void Move(const TField& field, int index);

    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

private:
    std::vector<std::unique_ptr<TField>> fields_;
};

} // namespace platform
