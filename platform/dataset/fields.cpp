// The field list of a data set.
#include "platform/dataset/fields.h"

#include "platform/dataset/database_error.h"
#include "platform/text/ansi_case.h"

#include <algorithm>

namespace platform {

// Gives access to the owned fields by position, name or identity, and changes their order.
// FindField scans from the front, so the first match wins. Remove and Move go by object address,
// not by name.
TField& TFields::operator[](int index) const {
    if (index < 0 || index >= Count()) DatabaseError(db_text::kFieldIndexError);
    return *fields_[static_cast<size_t>(index)];
}

TField* TFields::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (AnsiSameText(f->FieldName(), name)) return f.get();
    return nullptr;
}

int TFields::IndexOf(const TField& field) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].get() == &field) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<TField> TFields::Remove(const TField& field) {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) { return f.get() == &field; });
    if (it == fields_.end()) return nullptr;
    // Ownership has to leave the slot before the erase, which would otherwise destroy the field.
    std::unique_ptr<TField> taken = std::move(*it);
    fields_.erase(it);
    return taken;
}

void TFields::Move(const TField& field, int index) {
    const int from = IndexOf(field);
    if (from < 0) return;
    const int to = std::clamp(index, 0, Count() - 1);
    std::unique_ptr<TField> taken = std::move(fields_[static_cast<size_t>(from)]);
    fields_.erase(fields_.begin() + from);
    // The erase has shortened the list: moving A to 2 in A, B, C leaves B, C and inserts at the
    // end, giving B, C, A.
    fields_.insert(fields_.begin() + to, std::move(taken));
}

} // namespace platform
