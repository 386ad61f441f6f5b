// TZODAO: keeping a materialising operator's inputs between runs, so that a
// statement run again with new parameter values refills the same result
// table from the same inputs instead of building and creating them anew.
#include "engine/sql/access/local_cursor.h"
#include "engine/sql/operators/ao_base.h"
#include "engine/sql/operators/ao_join.h"

#include <exception>
#include <utility>

namespace zod {

namespace {

// A copy of a column link without an expression (the caller checked that
// there is none).
TZODFieldLink AORerunCopyLink(const TZODFieldLink& link) {
    TZODFieldLink copy;
    copy.Name = link.Name;
    copy.DisplayName = link.DisplayName;
    copy.DataType = link.DataType;
    copy.Precision = link.Precision;
    copy.Size = link.Size;
    copy.BlobCompressionAlgorithm = link.BlobCompressionAlgorithm;
    copy.BlobCompressionMode = link.BlobCompressionMode;
    copy.BlobBlockSize = link.BlobBlockSize;
    copy.SourceOperator = link.SourceOperator;
    copy.SourceDataSet = link.SourceDataSet;
    copy.Hidden = link.Hidden;
    copy.SourceFieldNo = link.SourceFieldNo;
    copy.IsExpression = link.IsExpression;
    copy.IsAggregate = link.IsAggregate;
    return copy;
}

// Gives up a kept table scan's lock as its destructor would, and closes
// its table, so that nothing of it stays open between runs.
void AORerunCloseScan(TZODAO& scan) {
    if (scan.ResultTable == nullptr) return;
    try {
        if (scan.TablesLocked && scan.ResultTable->Active()) scan.ResultTable->UnlockTable(1, true);
    } catch (...) {
        // As the destructor: the lock goes with the closed cursor.
    }
    scan.TablesLocked = false;
    scan.ResultTable->Close();
}

// Whether `input` may be kept aside for a run again: a table scan, or a
// join below the root that kept its own inputs when it materialised.
bool AORerunKeepableInput(const TZODAO& input) {
    if (input.IsTableScan) return true;
    return input.AsJoin() != nullptr && input.HasKeptInputs();
}

} // namespace

bool TZODAO::SaveLinksForRerun() {
    // After a run again, keptFields_ holds the relinked columns of the run
    // before (PrepareRerun swapped them in): they differ from the links
    // being saved only in what relinking sets again, so they change places
    // instead of being copied.
    std::vector<TZODFieldLink> relinked = std::move(keptFields_);
    keptFields_.clear();
    for (const TZODAO* input : {Left.get(), Right.get()})
        if (input != nullptr && !AORerunKeepableInput(*input)) return false;
    if (Left == nullptr && Right == nullptr) return false;
    for (const TZODFieldLink& link : Fields)
        if (link.IsExpression || link.IsAggregate || link.Expression != nullptr) return false;
    if (relinked.size() == Fields.size()) {
        keptFields_ = std::move(Fields);
        Fields = std::move(relinked);
        return true;
    }
    keptFields_.reserve(Fields.size());
    for (const TZODFieldLink& link : Fields) keptFields_.push_back(AORerunCopyLink(link));
    return true;
}

void TZODAO::KeepInputsAside() {
    for (TZODAO* input : {Left.get(), Right.get()}) {
        if (input == nullptr) continue;
        if (input->IsTableScan) {
            AORerunCloseScan(*input);
            continue;
        }
        // A join below gave its rows to this result: its own result table
        // is emptied now rather than held until the next run. When that
        // fails, the next run's PrepareRerun tries again and raises, and the
        // tree is built anew.
        try {
            input->ReleaseResultRows();
        } catch (const std::exception&) {
        }
    }
    keptLeft_ = std::move(Left);
    keptRight_ = std::move(Right);
}

bool TZODAO::PrepareRerun() {
    if (!HasKeptInputs() || ResultTable == nullptr) return false;
    ReleaseResultRows();
    // The relinked columns wait in keptFields_ for SaveLinksForRerun.
    Fields.swap(keptFields_);
    Left = std::move(keptLeft_);
    Right = std::move(keptRight_);
    IsMaterialized = false;
    // A join takes the input order it was built with; a join below that
    // kept its own inputs is made ready the same way.
    if (TZODAOJoin* join = AsJoin(); join != nullptr) join->RestoreInputOrder();
    for (TZODAO* input : {Left.get(), Right.get()})
        if (input != nullptr && input->HasKeptInputs() && !input->PrepareRerun()) return false;
    return true;
}

void TZODAO::ReleaseResultRows() {
    if (resultEmptied_ || !HasKeptInputs() || ResultTable == nullptr) return;
    if (ReleaseRowsInMemory()) {
        // No result table was filled: the next run fills the memory again.
        reuseResultTable_ = false;
        resultEmptied_ = true;
        for (TZODAO* input : {keptLeft_.get(), keptRight_.get()})
            if (input != nullptr) input->ReleaseResultRows();
        return;
    }
    // A result table given fields or indexes through its cursor since it
    // was made (a sort order asked for by its reader, say) is made anew.
    const TZODLocalCursor* cursor = ResultTable->Cursor();
    const bool asMade = cursor != nullptr && cursor->FieldDefs.Count() == ResultTable->FieldDefs().Count() &&
                        cursor->IndexDefs.Count() == ResultTable->IndexDefs().Count();
    if (asMade) {
        ResultTable->EmptyResultTable();
    } else {
        ResultTable->DeleteTable();
    }
    // The result table is filled unprojected, as a new one would be.
    ResultTable->SetProjection({}, {});
    reuseResultTable_ = asMade;
    resultEmptied_ = true;
    // The joins kept below give up their rows too.
    for (TZODAO* input : {keptLeft_.get(), keptRight_.get()})
        if (input != nullptr) input->ReleaseResultRows();
}

void TZODAO::ReopenResultTable() { ResultTable->Open(); }

} // namespace zod
