// TIndexDefs / TIndexDef: the indexes a table offers or is to be created
// with. Fields, DescFields and CaseInsFields are field names joined with
// ";". The list belongs to a data set, which fills it on demand (Update).
// Used on the data set's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TDataSet;

enum TIndexOption : uint8_t {
    ixPrimary = 1,
    ixUnique = 2,
    ixDescending = 4,
    ixCaseInsensitive = 8,
    ixExpression = 16,
    ixNonMaintained = 32,
};
using TIndexOptions = uint8_t; // a set of TIndexOption

class TIndexDef {
public:
    std::string Name;
    std::string Fields;
    std::string DescFields;
    std::string CaseInsFields;
    TIndexOptions Options = 0;
    // The key expression of an ixExpression index.
    std::string Expression;
    // Where the index comes from (another table's index, for copies).
    std::string Source;
};

class TIndexDefs {
public:
    explicit TIndexDefs(TDataSet* dataSet = nullptr) : dataSet_(dataSet) {}
    TIndexDefs(const TIndexDefs&) = delete;
    TIndexDefs& operator=(const TIndexDefs&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TIndexDef& operator[](int index) const { return *items_.at(static_cast<size_t>(index)); }
    TIndexDef& Add(std::string name, std::string fields, TIndexOptions options = 0);
    // Case-insensitive; -1 / null when absent.
    int IndexOf(std::string_view name) const;
    TIndexDef* FindDef(std::string_view name) const;
    // Raises EDatabaseError "Index 'X' not found".
    TIndexDef& Find(std::string_view name) const;
    void Clear() { items_.clear(); }
    void Assign(const TIndexDefs& source);

    // The index whose field list equals `fields` or, failing that, begins
    // with it at a field boundary (case-insensitive). Descending and
    // expression indexes are never chosen; with `caseInsensitive` only
    // ixCaseInsensitive indexes are. Null when none.
    TIndexDef* GetIndexForFields(std::string_view fields, bool caseInsensitive) const;
    // As GetIndexForFields (any case sensitivity); raises EDatabaseError
    // "No index for fields 'X'" when none.
    TIndexDef& FindIndexForFields(std::string_view fields) const;

    bool Updated() const { return updated_; }
    void SetUpdated(bool value) { updated_ = value; }
    // Asks the data set to refill the list unless it is up to date.
    void Update();

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    TDataSet* dataSet_;
    std::vector<std::unique_ptr<TIndexDef>> items_;
    bool updated_ = false;
};

} // namespace platform
