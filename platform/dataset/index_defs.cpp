// Index definitions and the search for an index over given fields.
#include "platform/dataset/index_defs.h"

#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/database_error.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

namespace platform {

namespace {

// A field list with the blanks around each name dropped, so "A; B" and
// "A;B" compare equal.
std::string NormalizeIndexFieldList(std::string_view fields) {
    // Stores index definitions and picks one that can serve a given field list. GetIndexForFields
    // brings the wanted list and the definitions' lists to a common form, blanks dropped and in
    // upper case, and compares them as text; FindIndexForFields adds an exception when nothing
    // fits. Update leaves the filling to the owning data set.
    std::string out;
    size_t start = 0;
    while (start <= fields.size()) {
        size_t end = fields.find(';', start);
        if (end == std::string_view::npos) end = fields.size();
        const std::string_view name = TrimView(fields.substr(start, end - start), " ");
        // The test on start keeps the separator after an empty first name, so ";B" stays ";B".
        if (!out.empty() || start > 0) out += ';';
        out += name;
        start = end + 1;
    }
    return out;
}

} // namespace

TIndexDef& TIndexDefs::Add(std::string name, std::string fields, TIndexOptions options) {
    auto def = std::make_unique<TIndexDef>();
    def->Name = std::move(name);
    def->Fields = std::move(fields);
    def->Options = options;
    items_.push_back(std::move(def));
    return *items_.back();
}

int TIndexDefs::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (AnsiSameText(items_[i]->Name, name)) return static_cast<int>(i);
    return -1;
}

TIndexDef* TIndexDefs::FindDef(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : items_[static_cast<size_t>(i)].get();
}

TIndexDef& TIndexDefs::Find(std::string_view name) const {
    TIndexDef* def = FindDef(name);
    if (def == nullptr) DatabaseError(Format(db_text::kIndexNotFound, name), dataSet_);
    return *def;
}

void TIndexDefs::Assign(const TIndexDefs& source) {
    // Without this, clear would empty the source as well.
    if (&source == this) return;
    items_.clear();
    for (const auto& def : source.items_) items_.push_back(std::make_unique<TIndexDef>(*def));
}

TIndexDef* TIndexDefs::GetIndexForFields(std::string_view fields, bool caseInsensitive) const {
    const std::string wanted = AnsiUpperCase(NormalizeIndexFieldList(fields));
    if (wanted.empty()) return nullptr;
    // The first pass takes equal lists only, so an exact index wins even when a longer one stands
    // earlier in the list.
    for (int pass = 0; pass < 2; ++pass) {
        const bool exact = pass == 0;
        for (const auto& def : items_) {
            if ((def->Options & (ixDescending | ixExpression)) != 0) continue;
            // When caseInsensitive is false, indexes with ixCaseInsensitive stay eligible too.
            if (caseInsensitive && (def->Options & ixCaseInsensitive) == 0) continue;
            const std::string have = AnsiUpperCase(NormalizeIndexFieldList(def->Fields));
            // The second pass accepts a longer index only at a field boundary: "A;B" is met by
            // "A;B;C", where position 3 holds ";", but "AB" is not met by "ABC".
            if (exact) {
                if (have == wanted) return def.get();
            } else if (have.size() > wanted.size() && have.compare(0, wanted.size(), wanted) == 0 &&
                       have[wanted.size()] == ';') {
                return def.get();
            }
        }
    }
    return nullptr;
}

TIndexDef& TIndexDefs::FindIndexForFields(std::string_view fields) const {
    TIndexDef* def = GetIndexForFields(fields, false);
    if (def == nullptr) DatabaseError(Format(db_text::kNoIndexForFields, fields), dataSet_);
    return *def;
}

void TIndexDefs::Update() {
    // updated_ is not set here; while it stays false, a further Update asks the data set again.
    if (!updated_ && dataSet_ != nullptr) dataSet_->UpdateIndexDefs();
}

} // namespace platform
