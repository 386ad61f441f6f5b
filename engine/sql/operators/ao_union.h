// TZODAOUnion: the set operator of an operator tree: UNION [ALL],
// INTERSECT [ALL] and EXCEPT (MINUS) [ALL] of two inputs, pairing their
// columns by position or by name (CORRESPONDING [BY (...)]).
//
// Both inputs are opened (materialised) when the union is made, so that
// the pairs can be formed from their result tables' shown fields. Every
// operation that compares rows (all but UNION ALL) has both inputs ordered
// by the paired columns and merges them side by side; rows compare column
// by column with the typed value's NULL-folding comparison (NULL equals
// NULL and sorts first), so NULLs count as equal for duplicate removal as
// SQL requires of set operations. Without ALL the fill removes duplicate
// output rows (DISTINCT on the paired columns).
//
// A column takes the type of the left input's column, or, when both are
// numbers and their common type (the types' arithmetic compatibility) is
// wider, that common type: INTEGER with FLOAT gives FLOAT.
//
// Columns whose type has no order or cannot be indexed (BYTES, VARBYTES,
// GUID, and the BLOB and MEMO types) are carried with their whole values in
// every operation, but take no part in the comparisons, the ordering or the
// duplicate removal: rows that differ only there count as equal.
//
// The output columns read the current row of one input at a time: UNION
// switches them between the two inputs' result tables, INTERSECT and
// EXCEPT always give left rows. Not thread-safe.
#pragma once

#include "engine/foundation/arrays/integer_array.h"
#include "engine/sql/expressions/select_list_fields.h"
#include "engine/sql/operators/ao_base.h"
#include "engine/storage/metadata/string_list.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zod {

class TZODAOUnion : public TZODAO {
public:
    // The union kinds.
    static constexpr uint8_t kUnion = 0;
    static constexpr uint8_t kIntersect = 1;
    static constexpr uint8_t kExcept = 2;

    // Takes both inputs and opens them (Open(false, outerOperator,
    // outerCursor), which materialises them), then pairs their columns:
    //  - with `correspondingFields` (CORRESPONDING BY; only FieldName is
    //    read; not owned): for each name, the first left and the first right
    //    field of that name (ignoring case), when both have one;
    //  - with `corresponding` alone: each left field with the first right
    //    field of the same name; left fields without one are left out;
    //  - otherwise by position.
    // `distinct` is false for ALL. `unionKind` is kUnion, kIntersect or
    // kExcept. Raises 30741 "Empty field list, item count = %d" for an
    // empty CORRESPONDING BY list, 30742 (same text, 0) when no column
    // pairs, 30743 "Error - different list lengths. L1 = %d, L2 = %d"
    // (the two column counts) for positional inputs of different widths,
    // 30744 "Invalid union type = %d", and what opening the inputs raises.
    TZODAOUnion(std::unique_ptr<TZODAO> left, const TZODFields* correspondingFields, bool distinct,
                bool corresponding, TZODCursor* outerCursor, TZODAOColumns* outerOperator, uint8_t unionKind,
                std::unique_ptr<TZODAO> right);

    // Row source. DoNext raises 30745 "Cannot compare values for fields:
    // %s, %s. Error: %s" when two paired values do not compare.
    void DoFirst() override;
    void DoNext() override;
    bool DoEof() override;
    // UNION: the two inputs' counts added; INTERSECT, EXCEPT: the left
    // input's (upper bounds of the output).
    int64_t DoRecordCount() override;

    // No input takes a condition placed on the union: the inputs are
    // materialised when the union is made, and a name of the union's
    // columns names another column in each input.
    TZODAOConditionTarget* GetLeftInput() override { return nullptr; }
    TZODAOConditionTarget* GetRightInput() override { return nullptr; }

    // ---- State (names of the design).
    bool End = false;
    uint8_t UnionKind = kUnion;
    // Per output column, its field number among the shown fields of the
    // left and of the right input's result table.
    TZODIntegerArray LeftColumns{0, 10, 100};
    TZODIntegerArray RightColumns{0, 10, 100};
    // The last row comparison: 0 equal, 1 left less, 2 left greater.
    uint8_t KeyCompare = 0;
    // The next DoNext is the one DoFirst makes.
    bool Started = false;
    // The current row is the left input's (true) or the right input's.
    bool CurrentSide = true;

protected:
    // The columns read the inputs' result tables by shown field number.
    bool ReadsShownFieldNumbers() const override { return IsRoot || VisibleFields.Count() == 0; }

private:
    void AddUnionColumn(int32_t leftFieldNo, int32_t rightFieldNo);
    // Points every column at the current row of the left or right input.
    void LinkSide(bool left);
    // Compares the inputs' current rows over the key columns into
    // KeyCompare.
    void CompareRows();
    // The steps of DoNext; `advance` is false on the call DoFirst makes.
    void NextUnionAll();
    void NextUnion(bool advance);
    void NextIntersect(bool advance);
    void NextExcept(bool advance);

    // The output columns that take part in comparisons, ordering and
    // duplicate removal.
    std::vector<int32_t> keyColumns_;
    // The stored names of the key columns in each input's result table
    // (the names their order index is built on).
    TZODStringList leftKeyNames_;
    TZODStringList rightKeyNames_;
    TZODVariant leftValue_;
    TZODVariant rightValue_;
};

} // namespace zod
