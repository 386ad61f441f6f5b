// TZODAOGroupBy: the grouping operator of an operator tree: GROUP BY with
// the aggregates of the select list and of HAVING, or, without a GROUP BY
// list, one row of aggregates over all input rows.
//
// The input is ordered by the group columns. A second, read-only cursor on
// the input's result table (LookAhead) runs one row ahead of the input, so
// that the operator sees where a group ends while the input still stands
// on the group's last row: that row, with the group's aggregates, is the
// row produced (its plain columns are the group's values). Groups compare
// their columns with the typed value's NULL-folding comparison, so all
// NULL keys form one group, which comes first.
//
// The aggregates are accumulated in the expressions' own nodes (reset,
// accumulated once per input row, read for the produced row). HAVING is
// evaluated by this operator's row source over those nodes, and groups
// that fail it are not produced.
//
// Lifecycle: the look-ahead table is opened with the inputs (Open) and
// freed when materialisation finishes. Not thread-safe.
#pragma once

#include "engine/foundation/arrays/integer_array.h"
#include "engine/sql/expressions/select_list_fields.h"
#include "engine/sql/operators/ao_base.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zod {

class TZODAOGroupBy : public TZODAO {
public:
    // Takes `input`; one hidden column per input column. Each GROUP BY
    // entry of `groupFields` (nullptr or empty: no GROUP BY list; not
    // owned) names a column of the input, or the alias of a non-aggregate
    // entry of `selectItems` (the statement's select list, read only); the
    // input is then ordered by the group columns. Raises 30751 "Invalid
    // field for 'GROUP BY.' Table name = '%s', FieldName = '%s', i = %d,
    // FieldExists = %d" (FieldExists: 1 when the name is the alias of an
    // aggregate entry, else 0) for a name that is neither.
    TZODAOGroupBy(std::unique_ptr<TZODAO> input, std::span<const TZODSelectListItem> selectItems,
                  const TZODFields* groupFields);

    void DoFirst() override;
    // The next group that passes HAVING. Raises 30755 "Cannot compare
    // values for fields: %s, %s. Error: %s" when group values do not
    // compare, and what evaluating the aggregates and HAVING raises.
    void DoNext() override;
    bool DoEof() override { return End; }
    // The input's row count (not the number of groups).
    int64_t DoRecordCount() override { return Left->RecordCount(); }

    // Remembers the outer operator and cursor for the input's filter on
    // the look-ahead cursor, then the base Open.
    void Open(bool isRoot, TZODAOColumns* outerOperator, TZODCursor* outerCursor) override;
    // The base select list without DISTINCT (every expression entry
    // becomes a column here), then the GROUP BY checks: raises 30752
    // "Expression (Name=\"%s\", DisplayName=\"%s\") cannot be used with
    // GROUP BY. ..." for a shown expression that uses fields outside the
    // group columns, 30753 "Cannot find field %s in table %s" and 30754
    // "Field is not included in GROUP BY list. ..." for a plain column
    // that is missing or not grouped (every plain column without a GROUP
    // BY list).
    void SetSelectList(std::span<TZODSelectListItem> items, bool distinct) override;

    // ---- State (names of the design).
    // One row ahead of the input; only with a GROUP BY list, while open.
    std::unique_ptr<TZODSQLTable> LookAhead;
    bool FirstCall = false;
    bool NoGroupList = false;
    // This operator's columns that form the group key.
    TZODIntegerArray GroupColumns{0, 10, 100};
    // The last group-key comparison: 0 equal, 1 less, 2 greater.
    uint8_t KeyCompare = 0;
    bool End = false;
    // The names of the group columns joined with ";".
    std::string GroupFieldNames;

protected:
    // Opens the look-ahead table on the input's result table.
    void AfterInputsOpened() override;
    // The base fill, with HAVING taken over by the row source.
    void FillResultTable() override;
    // Frees the look-ahead table.
    void AfterMaterialize() override;

private:
    // The HAVING condition wherever it is kept at the moment.
    TZODExpression* Having() const { return Condition != nullptr ? Condition.get() : having_.get(); }
    bool HavingHolds();
    void NextGroup();
    void AdvanceInput();
    void AdvanceGroup(bool started);
    void CompareGroup();
    void ResetAggregates();
    void Accumulate();
    // Whether every aggregate is a COUNT(*) column (at least one), so the
    // input's record count answers them.
    bool OnlyCountAll();
    // The input's scan condition, when the input is a table scan with one.
    TZODExpression* InputFilter() const;

    // HAVING while the fill runs (kept out of the base fill's hands).
    std::unique_ptr<TZODExpression> having_;
    // Per entry of GroupColumns, its field number among the stored fields
    // of the input's result table (as the look-ahead cursor reads it).
    std::vector<int32_t> lookAheadFieldNos_;
    TZODAOColumns* outerOperator_ = nullptr;
    TZODCursor* outerCursor_ = nullptr;
    TZODVariant inputValue_;
    TZODVariant aheadValue_;
};

} // namespace zod
