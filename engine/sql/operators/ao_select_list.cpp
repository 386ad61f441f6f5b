// TZODAO: column lookup, select lists, DISTINCT, ORDER BY, TOP and the
// unique output names.
#include "engine/foundation/arrays/unique_name.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/ao_base.h"
#include "engine/sql/operators/ao_name_hash.h"
#include "engine/sql/operators/operator_errors.h"
#include "engine/sql/operators/order_lists.h"
#include "platform/text/ansi_case.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zod {

namespace {

// Names of different lengths differ ignoring case too: most column names
// a look-up meets are told apart without the call.
bool SameAOName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && platform::AnsiSameText(a, b);
}

// Which of the numbers 0 .. count - 1 a list holds, so that the many
// numbers of a "*" are looked up and appended once without a search of the
// list for each. A short list (a column name's one or two matches) is
// searched as it is; a marked copy is made once it grows past a few
// numbers.
class AOListedNumbers {
public:
    AOListedNumbers(const TZODIntegerArray* list, int32_t count) : list_(list), count_(count) {
        if (list != nullptr && list->Count() > kSearchedCount) MarkList();
    }
    bool Contains(int32_t value) const {
        if (value < 0 || value >= count_) return false;
        if (!marked_) {
            // A short list: searched in place.
            if (list_ == nullptr) return false;
            const int32_t* items = list_->Items();
            for (int32_t k = 0; k < list_->Count(); ++k)
                if (items[k] == value) return true;
            return false;
        }
        return listed_[static_cast<size_t>(value)];
    }
    // Appends `value` (below `count`) unless the list holds it. `list` is
    // the list the object was made for.
    void AppendOnce(TZODIntegerArray* list, int32_t value) {
        if (list == nullptr || Contains(value)) return;
        list->Append(value);
        if (marked_) {
            Mark(value);
        } else if (list->Count() > kSearchedCount) {
            MarkList();
        }
    }

private:
    static constexpr int32_t kSearchedCount = 8;

    void MarkList() {
        listed_.assign(static_cast<size_t>(count_), false);
        for (int32_t k = 0; k < list_->Count(); ++k) Mark((*list_)[k]);
        marked_ = true;
    }
    void Mark(int32_t value) {
        if (value >= 0 && value < count_) listed_[static_cast<size_t>(value)] = true;
    }
    const TZODIntegerArray* list_;
    int32_t count_;
    bool marked_ = false;
    std::vector<bool> listed_;
};

// Empties `list`, keeping its storage for the next look-up.
void ClearAOMatches(TZODIntegerArray& list) {
    while (list.Count() > 0) list.Delete(list.Count() - 1);
}

// Marks an operator's kept match list in use for the life of a look-up and
// gives it back as it was found (also when the look-up throws).
class AOMatchesInUse {
public:
    explicit AOMatchesInUse(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~AOMatchesInUse() { flag_ = was_; }
    AOMatchesInUse(const AOMatchesInUse&) = delete;
    AOMatchesInUse& operator=(const AOMatchesInUse&) = delete;

private:
    bool& flag_;
    bool was_;
};

} // namespace

void TZODAO::MakeVisible(TZODFieldLink& link, bool keepHidden, bool makeVisible) const {
    if (makeVisible && !keepHidden) link.Hidden = false;
}

int32_t TZODAO::FindInInputs(std::string_view fieldName, std::string_view tableName, bool skipHidden,
                             bool keepHidden, TZODIntegerArray* found, bool makeVisible, bool allFields) {
    // Each input's matches go to this operator's kept list, or to a list of
    // their own when a look-up of this operator is already running.
    std::optional<TZODIntegerArray> nestedList;
    TZODIntegerArray& inputFound = inputMatchesInUse_ ? nestedList.emplace(0, 10, 100) : inputMatches_;
    const AOMatchesInUse inUse(inputMatchesInUse_);
    int32_t count = 0;
    for (TZODAO* input : {Left.get(), Right.get()}) {
        if (input == nullptr) continue;
        ClearAOMatches(inputFound);
        input->FindFields(fieldName, tableName, false, false, &inputFound, makeVisible);
        // "*" of this operator's own name takes its expression columns.
        const bool ownStar = allFields && input == Left.get() && SameAOName(tableName, TableName);
        // Nothing of the input matched: only the expression columns of an
        // own "*" can, so a deep join tree is not walked column by column
        // at every level for a name that lives in one leaf.
        if (inputFound.Count() == 0 && !ownStar) continue;
        const AOListedNumbers inputListed(&inputFound, input->FieldCount());
        AOListedNumbers listed(found, FieldCount());
        for (int32_t i = 0; i < FieldCount(); ++i) {
            TZODFieldLink& link = Fields[static_cast<size_t>(i)];
            bool match = link.SourceOperator == input && !link.IsExpression && inputListed.Contains(link.SourceFieldNo);
            if (ownStar && !match && link.IsExpression) match = true;
            if (!match || (skipHidden && link.Hidden)) continue;
            ++count;
            listed.AppendOnce(found, i);
            if (!(allFields && Grouping)) MakeVisible(link, keepHidden, makeVisible);
        }
    }
    return count;
}

int32_t TZODAO::FindFields(std::string_view fieldName, std::string_view tableName, bool skipHidden,
                           bool keepHidden, TZODIntegerArray* found, bool makeVisible) {
    if (IsTableScan && !tableName.empty() && !SameAOName(tableName, TableName) && !SameAOName(tableName, TableAlias))
        return 0;
    if (fieldName == "*") {
        if (IsTableScan) {
            AOListedNumbers listed(found, FieldCount());
            for (int32_t i = 0; i < FieldCount(); ++i) {
                listed.AppendOnce(found, i);
                MakeVisible(Fields[static_cast<size_t>(i)], keepHidden, makeVisible);
            }
            return FieldCount();
        }
        return FindInInputs(fieldName, tableName, skipHidden, keepHidden, found, makeVisible, true);
    }
    int32_t count = FindInInputs(fieldName, tableName, skipHidden, keepHidden, found, makeVisible, false);
    const bool tableMatches = tableName.empty() || SameAOName(tableName, TableName) || SameAOName(tableName, TableAlias);
    if (!tableMatches) return count;
    for (int32_t i = 0; i < FieldCount(); ++i) {
        TZODFieldLink& link = Fields[static_cast<size_t>(i)];
        if (skipHidden && link.Hidden) continue;
        if (!SameAOName(link.Name, fieldName) && !SameAOName(link.DisplayName, fieldName)) continue;
        if (found != nullptr && !found->Contains(i)) {
            found->Append(i);
            ++count;
        }
        MakeVisible(link, keepHidden, makeVisible);
        break;
    }
    return count;
}

void TZODAO::SetSelectList(std::span<TZODSelectListItem> items, bool distinct) {
    if (items.empty()) FindFields("*", "", false, false, &VisibleFields, true);
    for (TZODSelectListItem& item : items) {
        if (item.IsExpression) {
            if (item.Expression == nullptr) continue;
            const bool aggregate = item.Expression->HasAggregate();
            // An aggregate is left for the grouping operator above.
            if (aggregate && !Grouping) continue;
            std::unique_ptr<TZODExpression> expression(item.Expression);
            item.Expression = nullptr;
            expression->BindToOperators(this, nullptr, nullptr);
            TZODFieldLink link;
            // The alias is shown; the column's own name must differ from
            // every other column's (an input column may have it).
            link.DisplayName = item.Alias.empty() ? MakeUniqueName("Expr") : item.Alias;
            link.Name = UnusedFieldName(link.DisplayName);
            link.DataType = expression->GetDataType();
            link.Size = expression->GetDataSize();
            link.Precision = expression->GetPrecision();
            link.SourceOperator = this;
            link.IsExpression = true;
            link.IsAggregate = aggregate;
            link.Expression = std::move(expression);
            const std::string name = link.Name;
            Fields.push_back(std::move(link));
            HasExpressionFields = true;
            VisibleFields.Append(FieldCount() - 1);
            if (!Grouping) {
                item.IsExpression = false;
                item.FieldName = name;
            }
            continue;
        }
        const std::string name = item.AllFields ? std::string("*") : item.FieldName;
        const int32_t before = VisibleFields.Count();
        const int32_t matches = FindFields(name, item.TableName, false, false, &VisibleFields, true);
        if (matches == 0) throw EZODException::CreateFmt(kErrAOFieldNotFound, "Cannot find field %s", name);
        if (item.AllFields) continue;
        // Only the first of several matches is kept.
        while (VisibleFields.Count() > before + 1) VisibleFields.Delete(VisibleFields.Count() - 1);
        if (VisibleFields.Count() > before) {
            TZODFieldLink& link = Fields[static_cast<size_t>(VisibleFields[before])];
            link.DisplayName = item.Alias.empty() ? item.FieldName : item.Alias;
        }
    }
    TZODStringList names;
    for (int32_t i = 0; i < VisibleFields.Count(); ++i) {
        TZODFieldLink& link = Fields[static_cast<size_t>(VisibleFields[i])];
        if (link.DisplayName.empty()) link.DisplayName = link.Name;
        // The names are only wanted for DISTINCT.
        if (distinct) names.push_back(link.Name);
    }
    if (distinct) SetDistinct(JoinOperatorNames(names));
    HasSelectList = true;
}

void TZODAO::SetDistinct(std::string_view names) {
    const TZODStringList list = SplitOperatorNames(names);
    if (!list.empty()) IsDistinct = true;
    DistinctFieldNames = std::string(names);
    DistinctFieldCount = static_cast<int32_t>(list.size());
    DistinctFieldPositions.clear();
    for (const std::string& name : list) {
        int32_t position = -1;
        for (int32_t i = 0; i < FieldCount() && position < 0; ++i)
            if (SameAOName(Fields[static_cast<size_t>(i)].Name, name)) position = i;
        DistinctFieldPositions.push_back(position);
    }
}

void TZODAO::SetOrderBy(std::string_view fieldNames, std::string_view descFieldNames,
                        std::string_view noCaseFieldNames) {
    OrderFields = std::make_unique<TZODStringList>();
    OrderDirections = std::make_unique<TZODStringList>();
    OrderCase = std::make_unique<TZODStringList>();
    ParseOrderLists(fieldNames, descFieldNames, noCaseFieldNames, *OrderCase, *OrderDirections, *OrderFields);
    if (IsDistinct) SetDistinct(std::string(DistinctFieldNames));
}

void TZODAO::SetTopRowCount(int32_t firstRow, int32_t rowCount) {
    if (IsDistinct || HasOrderFields()) return;
    const int64_t first = firstRow < 0 ? 1 : firstRow;
    if (RowLimit < 0) {
        RowLimit = rowCount;
        FirstRow = first;
        return;
    }
    // A second TOP (the limit an operator above hands down) applies to the
    // rows the first one yields: of those, the first-th on, at most
    // rowCount of them.
    FirstRow = FirstRow + first - 1;
    RowLimit = std::max<int64_t>(0, std::min<int64_t>(rowCount, RowLimit - first + 1));
}

void TZODAO::MakeFieldNamesUnique() {
    for (int32_t i = 0; i < FieldCount(); ++i) {
        TZODFieldLink& link = Fields[static_cast<size_t>(i)];
        if (link.SourceDataSet != nullptr && link.SourceOperator == nullptr)
            link.Name = GetFieldName(i, false);
        else if (link.SourceOperator != nullptr && link.SourceOperator != this)
            link.Name = link.SourceOperator->GetFieldName(link.SourceFieldNo, false);
        if (link.Name.empty()) link.Name = MakeUniqueName("Expr");
    }
    // Each pass renames a column that has the name of a column before it.
    // The columns before the current one are found by the hash of their
    // names in an open-addressed table of column numbers (+1; 0 empty).
    size_t slotCount = 16;
    while (slotCount < 2 * Fields.size()) slotCount *= 2;
    std::vector<int32_t> slots(slotCount, 0);
    auto slotOf = [&](std::string_view name) {
        size_t slot = AOUpperNameHash(name) & (slotCount - 1);
        while (slots[slot] != 0 && !SameAOName(Fields[static_cast<size_t>(slots[slot] - 1)].Name, name))
            slot = (slot + 1) & (slotCount - 1);
        return slot;
    };
    // A taken name X is renamed to the first free one of X_1, X_12,
    // X_123, ... Names are only ever added to the table during a pass, so
    // the candidates tried for X stay taken: the next column named X goes
    // on from the last candidate tried for it (the same name a search from
    // X_1 would find), without trying X_1, X_12, ... again.
    struct TRenamed {
        std::string Base;
        std::string Last;
        int32_t LastN = 0;
    };
    std::vector<TRenamed> renamed;
    auto makeUnique = [&](int32_t i, bool rename) {
        std::string& name = Fields[static_cast<size_t>(i)].Name;
        size_t slot = slotOf(name);
        if (rename && slots[slot] != 0) {
            auto known = std::find_if(renamed.begin(), renamed.end(),
                                      [&name](const TRenamed& entry) { return entry.Base == name; });
            if (known == renamed.end()) {
                renamed.push_back(TRenamed{name, name + "_1", 1});
                known = renamed.end() - 1;
            } else {
                known->Last += std::to_string(++known->LastN);
            }
            while (slots[slot = slotOf(known->Last)] != 0) known->Last += std::to_string(++known->LastN);
            name = known->Last;
        }
        if (slots[slot] == 0) slots[slot] = i + 1;
    };
    if (std::any_of(Fields.begin(), Fields.end(), [](const TZODFieldLink& link) { return link.Hidden; })) {
        for (int32_t i = 0; i < FieldCount(); ++i) makeUnique(i, Fields[static_cast<size_t>(i)].Hidden);
        std::fill(slots.begin(), slots.end(), 0);
        renamed.clear();
    }
    for (int32_t i = 0; i < FieldCount(); ++i) makeUnique(i, true);
}

} // namespace zod
