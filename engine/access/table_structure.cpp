// TZODTable: creating, deleting, emptying and renaming the table, renaming
// fields, adding and deleting indexes, and the repair open (see table.h).
#include "engine/access/table.h"

#include "engine/access/adv_defs_dataset_conversion.h"
#include "engine/access/database.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/adv_defs_preparation.h"
#include "engine/sql/access/local_cursor.h"
#include "engine/sql/access/structure_errors.h"
#include "engine/storage/metadata/adv_defs_conversion.h"
#include "engine/storage/metadata/index_def.h"
#include "engine/storage/table/table_data.h"

#include <string>

namespace zod {

namespace {

// Marks the data set's index definitions out of date when an index change
// ends, whether it succeeded or not.
struct TableIndexDefsOutOfDate {
    // Held by reference, so the definitions must outlive the guard. It is built only once a cursor
    // is in hand, so a failure before that leaves the definitions marked as they were.
    platform::TIndexDefs& defs;
    ~TableIndexDefsOutOfDate() { defs.SetUpdated(false); }
};

// BuildTable writes this size over whatever size an ftGuid definition carried, in FieldDefs itself
// and not just in the converted copy.
constexpr int32_t kStructureGuidSize = 38;

// Sets a use flag for the lifetime of the guard.
class TableFlagGuard {
public:
    // If SetDBFlag throws here, the object was never constructed and its destructor does not run,
    // so the flag is not cleared for a set that failed.
    TableFlagGuard(TZODDataSet& dataSet, int flag) : dataSet_(dataSet), flag_(flag) { dataSet.SetDBFlag(flag, true); }
    ~TableFlagGuard() {
        // A destructor is noexcept by default, so an exception leaving it would end the program,
        // also while another error is already unwinding.
        try {
            dataSet_.SetDBFlag(flag_, false);
        } catch (...) {
            // Handing the database back reports nothing here.
        }
    }
    // A copy would clear the flag a second time, possibly while the first guard's work still needs
    // it.
    TableFlagGuard(const TableFlagGuard&) = delete;
    TableFlagGuard& operator=(const TableFlagGuard&) = delete;

private:
    TZODDataSet& dataSet_;
    int flag_;
};

// `fields` with every name spelt as the table's field of that name (names
// compared without regard to case); names the table lacks stay as given.
std::string TableCanonicalFieldList(std::string_view fields, const TZODFieldDefs& fieldDefs) {
    // With a table field "Name", the list "NAME;x" comes back as "Name;x". An empty list gives an
    // empty string, which AddIndex relies on for its optional descending and case-insensitive
    // lists.
    std::string out;
    for (const std::string& name : SplitFieldList(fields)) {
        if (!out.empty()) out += ';';
        const int32_t at = fieldDefs.IndexOfName(name);
        out += at >= 0 ? fieldDefs.GetFieldDef(at).Name : name;
    }
    return out;
}

} // namespace

// The result can be dropped because the replacing path leaves it at true and reports failure only
// by throwing.
void TZODTable::CreateTable() { BuildTable(true); }

bool TZODTable::CreateTableIfMissing() { return BuildTable(false); }

// Shared body of both create calls. It settles which definition lists lead, the plain ones or the
// adv ones, brings the other side into line, converts the adv lists to engine definitions and
// hands those to a structure cursor. False comes back only from the cursor's create-if-missing
// call.
bool TZODTable::BuildTable(bool replace) {
    CheckInactive();
    CheckTableName();
    // Declared before the cursor, so on every exit the cursor is destroyed first and the flag is
    // given back last.
    TableFlagGuard flag(*this, kFlagMaintenance);
    std::unique_ptr<TZODLocalCursor> cursor = MakeStructureCursor();
    AddPersistentFieldDefs();

    // Definitions built here from FieldDefs and IndexDefs are a working
    // form: the next CreateTable builds them again from those lists.
    const bool fieldsFromDefs = advFieldDefs_.Empty();
    // Both answers must be taken before the conversions below fill the lists; afterwards neither
    // would tell who supplied the definitions.
    const bool indexesFromDefs = advIndexDefs_.Empty();
    struct WorkingDefs {
        TZODTable& table;
        bool fields;
        bool indexes;
        // Runs on errors too. A list the caller supplied has its flag false and is kept; only a
        // list derived in this call is emptied.
        ~WorkingDefs() {
            if (fields) table.advFieldDefs_.Clear();
            if (indexes) table.advIndexDefs_.Clear();
        }
    } working{*this, fieldsFromDefs, indexesFromDefs};

    if (fieldsFromDefs) {
        for (const auto& def : FieldDefs())
            if (def->DataType == platform::ftGuid) def->Size = kStructureGuidSize;
        FieldDefsToAdvFieldDefs(FieldDefs(), advFieldDefs_);
        CheckAdvFieldDefs(advFieldDefs_, tableName_);
    } else {
        // Here the caller's adv definitions lead, so FieldDefs is rewritten from them, but only
        // after they have been prepared and checked.
        PrepareAdvFieldDefs(advFieldDefs_, cursor->DatabaseData->DefaultExpressionParser);
        CheckAdvFieldDefs(advFieldDefs_, tableName_);
        AdvFieldDefsToFieldDefs(advFieldDefs_, FieldDefs());
    }
    if (indexesFromDefs)
        IndexDefsToAdvIndexDefs(IndexDefs(), advIndexDefs_);
    else
        AdvIndexDefsToIndexDefs(advIndexDefs_, IndexDefs());
    // Needs both lists final, whichever side they came from, because index sizes are settled
    // against the field definitions.
    NormalizeAdvIndexSizes(advIndexDefs_, advFieldDefs_);

    TZODFieldDefs fields(cursor->DatabaseData->DefaultExpressionParser);
    // An empty index list is passed because the indexes are converted by the next call, which
    // needs the engine fields produced here.
    AdvFieldDefsToEngineDefs(advFieldDefs_, fields, TZODIndexDefs(), temporary_, constraintDefs_);
    AdvIndexDefsToEngineIndexDefs(advIndexDefs_, fields, engineIndexDefs_);
    for (int32_t i = 0; i < engineIndexDefs_.Count(); ++i) AddIndexConstraint(engineIndexDefs_.GetItem(i), constraintDefs_);
    engineFieldDefs_.Assign(fields);

    // Definition errors come first; only then the transaction refusal.
    CheckNotInTransaction(kErrStructCreateTableInTransaction, "CreateTable");
    // Only the create-if-missing branch can change this.
    bool created = true;
    if (replace)
        cursor->CreateTable(fields, engineIndexDefs_, constraintDefs_);
    else
        created = cursor->CreateTableIfMissing(fields, engineIndexDefs_, constraintDefs_);
    FieldDefs().SetUpdated(false);
    IndexDefs().SetUpdated(false);
    return created;
}

// Closes an open table itself, where the create, empty and rename calls start with CheckInactive
// instead.
void TZODTable::DeleteTable() {
    if (Active()) Close();
    CheckTableName();
    TableFlagGuard flag(*this, kFlagMaintenance);
    std::unique_ptr<TZODLocalCursor> cursor = MakeStructureCursor();
    CheckNotInTransaction(kErrStructDeleteTableInTransaction, "DeleteTable");
    cursor->DeleteTable();
    FieldDefs().SetUpdated(false);
    IndexDefs().SetUpdated(false);
}

void TZODTable::EmptyTable() {
    CheckInactive();
    TableFlagGuard flag(*this, kFlagMaintenance);
    // The cursor is a temporary that dies at the end of this statement, before the flag guard
    // does.
    MakeStructureCursor()->EmptyTable();
}

void TZODTable::RenameTable(std::string_view newTableName) {
    CheckInactive();
    CheckTableName();
    {
        TableFlagGuard flag(*this, kFlagMaintenance);
        std::unique_ptr<TZODLocalCursor> cursor = MakeStructureCursor();
        CheckNotInTransaction(kErrStructRenameTableInTransaction, "RenameTable");
        cursor->RenameTable(newTableName);
    }
    // Set only after the rename went through, so a failure keeps the old name. The inner block has
    // by then released the cursor and the flag, so whoever handles the event finds neither still
    // held.
    tableName_ = std::string(newTableName);
    DataEvent(platform::dePropertyChange, 0);
}

// Works through the table's own cursor and not a separate structure cursor: it opens the table
// exclusively, renames, and closes again, so the table ends inactive as it began.
void TZODTable::RenameField(std::string_view fieldName, std::string_view newFieldName) {
    CheckInactive();
    const bool savedExclusive = exclusive_;
    exclusive_ = true;
    try {
        Open();
        CheckNotInTransaction(kErrStructRenameFieldInTransaction, "RenameField");
        CursorFor(table_error::kNilIndexService).RenameField(fieldName, newFieldName);
    } catch (...) {
        // Restored before Close, so the caller's setting is back whatever Close does.
        exclusive_ = savedExclusive;
        try {
            Close();
        } catch (...) {
            // The rename's own error is the one to report.
        }
        FieldDefs().SetUpdated(false);
        throw;
    }
    // The same order on success: an error from Close then still leaves the caller's exclusive
    // setting in place.
    exclusive_ = savedExclusive;
    Close();
    FieldDefs().SetUpdated(false);
}

// Picks the cursor for an index change. An open table lends its own cursor and `local` stays null;
// a closed one gets a new cursor owned by `local`, which the caller must keep alive as long as it
// uses the returned reference.
TZODCursor& TZODTable::IndexChangeCursor(std::unique_ptr<TZODLocalCursor>& local, bool positionChanged) {
    if (Active()) {
        CheckBrowseMode();
        if (positionChanged) CursorPosChanged();
        return CursorFor(table_error::kNilIndexService);
    }
    CheckTableName();
    local = CreateLocalCursor();
    return *local;
}

// Builds one index definition from field lists respelt as the table spells them, then adds it
// under an exclusive table lock. Name, field list and transaction are checked before the lock is
// tried, so those refusals never take it.
void TZODTable::AddIndex(std::string_view name, std::string_view fields, platform::TIndexOptions options,
                         std::string_view descFields, std::string_view caseInsFields) {
    FieldDefs().Update();
    TableFlagGuard flag(*this, kFlagIndexDefs);
    std::unique_ptr<TZODLocalCursor> local;
    TZODCursor* cursor = &IndexChangeCursor(local, true);
    const TableIndexDefsOutOfDate outOfDate{IndexDefs()};

    if (name.empty()) throw EZODException::CreateFmt(table_error::kAddIndexName, "Invalid index name '%s'", "");
    if (fields.empty())
        throw EZODException::CreateFmt(table_error::kAddIndexNoFields, "Cannot find index field '%s'", "");
    CheckNotInTransaction(kErrStructAddIndexInTransaction, "AddIndex");

    // Taken from the cursor, so the spelling follows the table being changed and not the data
    // set's FieldDefs list.
    const TZODFieldDefs& tableFields = cursor->FieldDefs;
    TZODIndexDef def;
    TZODIndexDefBuild(def, name, TableCanonicalFieldList(fields, tableFields), tableFields, {},
                      TableCanonicalFieldList(caseInsFields, tableFields),
                      TableCanonicalFieldList(descFields, tableFields), false, options);

    if (!cursor->LockTable(kExclusiveLockType, kExclusiveLockTries, kExclusiveLockDelayMs, false))
        throw EZODException::CreateFmt(table_error::kAddIndexExclusive,
                                       "Cannot access table '%s' in exclusive mode. Table is open by another user",
                                       tableName_);
    try {
        cursor->AddIndex(def);
    } catch (...) {
        // The lock is given back on this path as well; otherwise a failed AddIndex would leave the
        // table locked while its cursor stays open.
        cursor->UnlockTable(kExclusiveLockType, true);
        throw;
    }
    cursor->UnlockTable(kExclusiveLockType, true);
}

void TZODTable::DeleteIndex(std::string_view name) {
    TableFlagGuard flag(*this, kFlagIndexDefs);
    std::unique_ptr<TZODLocalCursor> local;
    TZODCursor* cursor = &IndexChangeCursor(local, false);
    const TableIndexDefsOutOfDate outOfDate{IndexDefs()};
    CheckNotInTransaction(kErrStructDeleteIndexInTransaction, "DeleteIndex");
    cursor->DeleteIndex(name);
    // An empty index name on the cursor while the table still counts index fields means the
    // deleted index was the active one. Deleting another index leaves the order and the position
    // alone.
    if (Active() && cursor->IndexName.empty() && indexFieldCount_ > 0) {
        // The open table was ordered by the index it lost.
        UpdateCursorPos();
        // Re-reads the index state from the cursor, which no longer has an index, before Resync
        // refills the records in the new order.
        ReadIndexInfo();
        indexText_.clear();
        fieldsIndex_ = false;
        Resync(0);
    }
}

void TZODTable::OpenForRepair() {
    // Repair happens as a side effect of creating the cursor while repair_ is set; the cursor is
    // destroyed at the end of the try block and the table itself is not opened.
    TableFlagGuard flag(*this, kFlagRepair);
    repair_ = true;
    try {
        CheckTableName();
        std::unique_ptr<TZODLocalCursor> cursor = CreateLocalCursor();
    } catch (...) {
        // Cleared on failure too, or the next cursor created for this table would still see the
        // repair setting.
        repair_ = false;
        throw;
    }
    repair_ = false;
}

} // namespace zod
