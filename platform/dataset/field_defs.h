// TFieldDefs / TFieldDef: the columns a data set's cursor offers (name,
// type, size, required, precision, 1-based field number), from which the
// default fields are made. The list belongs to a data set, which fills it
// on demand (Update). Names are unique without regard to letter case.
// Used on the data set's thread.
#pragma once

#include "platform/dataset/field_type.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TDataSet;

// The name of a field type as messages print it ("String", "Integer" ...).
std::string_view FieldTypeName(TFieldType type);

class TFieldDef {
public:
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
    // Total digits of BCD and float columns (0: not given).
    int Precision = 0;
    // Internal calculated column (the field made from it is fkInternalCalc).
    bool InternalCalcField = false;

    // 1-based position the cursor gives the column.
    int FieldNo() const { return fieldNo_; }
    void SetFieldNo(int value) { fieldNo_ = value; }

private:
    int fieldNo_ = 0;
};

class TFieldDefs {
public:
    explicit TFieldDefs(TDataSet* dataSet = nullptr) : dataSet_(dataSet) {}
    TFieldDefs(const TFieldDefs&) = delete;
    TFieldDefs& operator=(const TFieldDefs&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TFieldDef& operator[](int index) const { return *items_.at(static_cast<size_t>(index)); }
    // Appends a definition numbered Count + 1. Raises EDatabaseError
    // "Duplicate field name 'X'" for a name already present and "Invalid
    // field size" for a negative size.
    TFieldDef& Add(std::string name, TFieldType type, int size = 0, bool required = false);
    // -1 when absent.
    int IndexOf(std::string_view name) const;
    TFieldDef* FindDef(std::string_view name) const;
    // Raises EDatabaseError "Field 'X' not found".
    TFieldDef& Find(std::string_view name) const;
    void Clear() { items_.clear(); }
    // Copies every definition of `source`.
    void Assign(const TFieldDefs& source);

    // False until filled; the data set's InitFieldDefs fills it.
    bool Updated() const { return updated_; }
    void SetUpdated(bool value) { updated_ = value; }
    // Fills the list from the data set unless it is up to date.
    void Update();

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    TDataSet* dataSet_;
    std::vector<std::unique_ptr<TFieldDef>> items_;
    bool updated_ = false;
};

} // namespace platform
