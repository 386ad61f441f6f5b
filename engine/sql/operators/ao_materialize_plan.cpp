// TZODMaterializePlan: the kept column copies of a fill (see the header).
#include "engine/sql/operators/ao_materialize_plan.h"

#include "engine/sql/access/local_cursor.h"
#include "engine/sql/access/sql_table.h"

namespace zod {

// Sorts the columns of a fill into byte copies and general ones, and tells whether that result can
// serve a later fill. The order of calls is StartCopies, then AddColumn and ReadDefinitionsOf,
// then Finish; until Finish has run, Holds answers false. The identity answer has its own frozen
// definitions and outlives StartCopies, so only Clear or another KeepIdentity drops it.
void TZODMaterializePlan::Clear() {
    StartCopies();
    identityFor_.reset();
    identity_ = false;
}

void TZODMaterializePlan::StartCopies() {
    copies_.clear();
    general_.clear();
    blocks_.clear();
    reads_.clear();
    kept_ = false;
    stable_ = true;
}

// The reference points into general_, so fill the entry in before the next AddColumn, which may
// move the storage. An entry whose Source is still null at Finish stays general.
TZODMaterializeColumnCopy& TZODMaterializePlan::AddColumn(int32_t fieldNo, int32_t resultFieldNo) {
    // Placed in general_ until Finish sorts out the byte copies.
    TZODMaterializeColumnCopy& copy = general_.emplace_back();
    copy.FieldNo = fieldNo;
    copy.ResultFieldNo = resultFieldNo;
    return copy;
}

bool TZODMaterializePlan::ReadDefinitionsOf(const TZODSQLTable& table) {
    // One entry per data set is enough, however many columns it supplies.
    for (const Read& read : reads_)
        if (read.Table == &table) return true;
    const TZODLocalCursor* cursor = table.Cursor();
    if (cursor == nullptr || cursor->FieldDefs.BorrowedCopy() == nullptr ||
        cursor->VisibleFieldDefs.BorrowedCopy() == nullptr) {
        // One failure marks the whole plan, and only StartCopies sets stable_ again.
        stable_ = false;
        return false;
    }
    reads_.push_back(Read{&table, cursor->FieldDefs.BorrowedCopy(), cursor->VisibleFieldDefs.BorrowedCopy()});
    return true;
}

void TZODMaterializePlan::Finish() {
    std::vector<TZODMaterializeColumnCopy> all = std::move(general_);
    general_.clear();
    for (const TZODMaterializeColumnCopy& copy : all) {
        if (copy.Source == nullptr) {
            general_.push_back(copy);
            continue;
        }
        const int32_t index = static_cast<int32_t>(copies_.size());
        copies_.push_back(copy);
        if (!blocks_.empty()) {
            // Only the byte copy just before may be extended: its bytes and
            // these must follow each other in both records.
            TZODMaterializeCopyBlock& last = blocks_.back();
            // With 4 bytes going from 0 to 8, a next copy from 4 to 12 extends the block, while
            // one from 4 to 16 starts a new one. Indexes count byte copies only, so a general
            // column in between does not split a block.
            if (last.First + last.Count == index && last.Source == copy.Source &&
                last.SourceOffset + last.Size == copy.SourceOffset &&
                last.TargetOffset + last.Size == copy.TargetOffset) {
                last.Size += copy.Size;
                ++last.Count;
                continue;
            }
        }
        blocks_.push_back(TZODMaterializeCopyBlock{copy.Source, copy.SourceOffset, copy.TargetOffset, copy.Size,
                                                   index, 1});
    }
    kept_ = stable_;
}

bool TZODMaterializePlan::StillReads(const Read& read) {
    const TZODLocalCursor* cursor = read.Table->Cursor();
    return cursor != nullptr && cursor->FieldDefs.IsBorrowing(read.Stored) &&
           cursor->VisibleFieldDefs.IsBorrowing(read.Shown);
}

bool TZODMaterializePlan::Holds() const {
    if (!kept_) return false;
    // With nothing read, a kept plan holds.
    for (const Read& read : reads_)
        if (!StillReads(read)) return false;
    return true;
}

bool TZODMaterializePlan::KnownIdentity(const TZODSQLTable& table, bool& known) const {
    const TZODLocalCursor* cursor = table.Cursor();
    // A cursor with a projection set has no known answer, even over the same definitions.
    known = identityFor_ != nullptr && cursor != nullptr && !cursor->ProjectionSet &&
            cursor->FieldDefs.IsBorrowing(identityFor_);
    // False also means unknown, so callers must look at `known` first.
    return known && identity_;
}

void TZODMaterializePlan::KeepIdentity(const TZODSQLTable& table, bool isIdentity) {
    const TZODLocalCursor* cursor = table.Cursor();
    // A null here makes KnownIdentity ignore identity_.
    identityFor_ = cursor != nullptr ? cursor->FieldDefs.BorrowedCopy() : nullptr;
    identity_ = isIdentity;
}

} // namespace zod
