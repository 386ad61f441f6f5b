// TZODMaterializePlan: how an operator's fill copies the columns of each row
// into its result record (ao_materialize.cpp), worked out once and kept for
// the runs again of a kept statement while the field definitions it was
// worked out from stand.
//
// A plan holds one entry per result column. A stored column copied as its
// bytes names its data set, its stored field numbers and the byte range on
// both sides; neighbouring such columns whose bytes lie back to back in
// both records make one block (one move per block and row instead of one
// per column). Every other column is copied through the operator's general
// path, which looks everything up again for each row.
//
// What a plan read of each data set (the source tables and the result
// table) is that data set's stored and shown field definitions. A cursor
// that borrows a table's frozen definitions (meta_object_defs.h) reads
// exactly those definitions; the plan keeps the frozen copies it read
// (holding them, so that no later copy can take their address) and holds
// again only while every data set's open cursor borrows the same ones. A
// data set whose cursor has definitions of its own (a copy, or none open)
// makes the plan one for this fill only.
#pragma once

#include "engine/storage/metadata/meta_object_defs.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zod {

class TZODSQLTable;

// One result column of a plan.
struct TZODMaterializeColumnCopy {
    // The operator's column and the result's shown field it goes to.
    int32_t FieldNo = 0;
    int32_t ResultFieldNo = 0;
    // The data set the bytes come from; nullptr for the general path.
    const TZODSQLTable* Source = nullptr;
    int32_t SourceNo = 0; // stored field numbers
    int32_t TargetNo = 0;
    int32_t SourceOffset = 0;
    int32_t TargetOffset = 0;
    int32_t Size = 0;
};

// Columns [First, First + Count) of the plan's byte copies, all from
// Source, whose bytes lie back to back on both sides: Size bytes from
// SourceOffset to TargetOffset.
struct TZODMaterializeCopyBlock {
    const TZODSQLTable* Source = nullptr;
    int32_t SourceOffset = 0;
    int32_t TargetOffset = 0;
    int32_t Size = 0;
    int32_t First = 0;
    int32_t Count = 0;
};

class TZODMaterializePlan {
public:
    // Forgets the plan and whether the projection is the identity (a new
    // result table).
    void Clear();

    // ---- Building (StartCopies first).

    // Forgets the column copies, to plan them anew.
    void StartCopies();

    // Appends the entry of the next result column and answers it.
    TZODMaterializeColumnCopy& AddColumn(int32_t fieldNo, int32_t resultFieldNo);
    // Records that the plan read the definitions of `table`'s open cursor;
    // false (and the plan holds for this fill only) when the cursor is not
    // open or does not borrow frozen definitions for both lists.
    bool ReadDefinitionsOf(const TZODSQLTable& table);
    // Ends the building: groups the byte copies into blocks. The plan then
    // holds for later fills when every ReadDefinitionsOf answered true.
    void Finish();

    // ---- Use.

    // Whether a finished plan holds for a fill now: it was kept, and the
    // cursor of every data set it read borrows the definitions it read.
    bool Holds() const;
    std::span<const TZODMaterializeColumnCopy> Copies() const { return copies_; }
    std::span<const TZODMaterializeCopyBlock> Blocks() const { return blocks_; }
    // The result columns copied through the general path.
    std::span<const TZODMaterializeColumnCopy> General() const { return general_; }

    // ---- Whether the result's projection is the identity, as last found
    // for the result cursor's stored definitions: the answer is kept with
    // the frozen definitions it was found for (the names it compared
    // against are the operator's own, which only a new result table
    // changes; that clears the plan).

    // The answer kept for `table`'s open cursor; false in `known` when
    // there is none for its definitions now.
    bool KnownIdentity(const TZODSQLTable& table, bool& known) const;
    // Keeps `isIdentity` for the definitions `table`'s open cursor borrows
    // (nothing is kept when it borrows none).
    void KeepIdentity(const TZODSQLTable& table, bool isIdentity);

private:
    struct Read {
        const TZODSQLTable* Table = nullptr;
        TZODMetaObjectDefs::FrozenPtr Stored;
        TZODMetaObjectDefs::FrozenPtr Shown;
    };
    // Whether `read` describes the cursor `read.Table` has open now.
    static bool StillReads(const Read& read);

    std::vector<TZODMaterializeColumnCopy> copies_; // byte copies, in column order
    std::vector<TZODMaterializeColumnCopy> general_;
    std::vector<TZODMaterializeCopyBlock> blocks_;
    std::vector<Read> reads_;
    bool kept_ = false;
    bool stable_ = true; // every ReadDefinitionsOf answered true
    // The identity answer and the stored definitions it was found for.
    TZODMetaObjectDefs::FrozenPtr identityFor_;
    bool identity_ = false;
};

} // namespace zod
