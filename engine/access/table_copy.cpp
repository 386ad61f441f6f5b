// TZODTable: copying a table into another, importing a table from any data
// set, restructuring a table while keeping its records, and the wait window
// these operations show when their events are not assigned (see table.h).
#include "engine/access/table.h"

#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/table_copy.h"
#include "engine/foundation/arrays/unique_name.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/access/local_cursor.h"
#include "platform/text/ansi_case.h"

#include <exception>
#include <string>

namespace zod {

namespace {

// Native codes of the copy operations.
constexpr int32_t kErrCopyIntoItself = 30447;
constexpr int32_t kErrCopyNoFieldObject = 20297;
constexpr int32_t kErrCopyTableExistsInFile = 30448;
constexpr int32_t kErrCopyTableExistsInMemory = 10515;
constexpr int32_t kErrCopyCreateTable = 30450;

// The argument is a BulkOperation cast to int by DoBulkBefore, so the case numbers must keep
// matching the values of that enum. The views point at string literals and stay valid after the
// return.
std::string_view BulkText(int operation) {
    switch (operation) {
    case 0:
        return "Copy Table...";
    case 1:
        return "Import Table...";
    default:
        return "Restructure Table...";
    }
}

// Closes and frees a table component, dropping errors (used while another
// error is on its way).
void QuietClose(TZODTable& table) {
    try {
        table.Close();
    } catch (...) {
    }
}

} // namespace

// ---- Reporting -------------------------------------------------------------------

bool TZODTable::BulkQuiet() const {
    // A temporary table is quiet whatever its database says. A table that is not temporary and has
    // no database is not quiet, so it goes on to make a wait window.
    if (temporary_) return true;
    return Database() != nullptr && Database()->SilentMode;
}

void TZODTable::DoBulkBefore(BulkOperation operation) {
    // The operation picks one of three events. An assigned handler replaces the wait window
    // entirely: DoBulkBefore returns without making one.
    const TZODDataSetNotifyEvent& event = operation == BulkOperation::Copy     ? BeforeCopy
                                          : operation == BulkOperation::Import ? BeforeImport
                                                                               : BeforeRestructure;
    if (event) {
        event(this);
        return;
    }
    if (BulkQuiet()) return;
    // With no database there is no dialog service to ask, so NoWindowDialogs() is passed in its
    // place and the window object exists in both cases.
    waitWindow_ = std::make_unique<TZODWaitWindow>(Database() != nullptr ? Database()->DialogService()
                                                                          : NoWindowDialogs());
    waitWindow_->SetProgress(0);
    waitWindow_->Start(BulkText(static_cast<int>(operation)));
    if (operation == BulkOperation::Copy) waitWindow_->Poll();
}

// Called from the Progress lambdas that CopyTable, ImportTable and RestructureTable hand to
// CopyDataSetRecords. `source` is the data set being read, which for an import is the foreign one
// and not this table.
void TZODTable::DoBulkProgress(BulkOperation operation, platform::TComponent* source, int percentDone,
                               bool& continueWork) {
    const TZODProgressEvent& event = operation == BulkOperation::Copy     ? OnCopyProgress
                                     : operation == BulkOperation::Import ? OnImportProgress
                                                                          : OnRestructureProgress;
    if (event) {
        event(source, percentDone, continueWork);
        return;
    }
    // The window can be absent even when the table is not quiet, for example when a Before handler
    // is assigned but no progress handler is. continueWork then keeps the value it came with.
    if (BulkQuiet() || !waitWindow_) return;
    waitWindow_->SetProgress(percentDone);
    waitWindow_->Poll();
    // This is how a stop by the user travels: the window's aborted state becomes continueWork, and
    // CopyDataSetRecords leaves its loop when it sees false.
    continueWork = !waitWindow_->Aborted();
}

void TZODTable::DoBulkAfter(BulkOperation operation) {
    const TZODDataSetNotifyEvent& event = operation == BulkOperation::Copy     ? AfterCopy
                                          : operation == BulkOperation::Import ? AfterImport
                                                                               : AfterRestructure;
    if (event) {
        event(this);
        return;
    }
    // Freeing the window here means that a later operation finds one in DoBulkProgress only if its
    // own before step made it.
    if (waitWindow_) {
        waitWindow_->Finish();
        waitWindow_.reset();
    }
}

// ---- CopyTable -------------------------------------------------------------------

bool TZODTable::CopyTable(std::string_view newTableName, std::string& log, int32_t maxProgress, int32_t minProgress,
                          bool copyIndexes, bool overwriteTable, bool ignoreErrors, std::string_view password,
                          std::string_view destDatabaseFileName, bool& continueWork, TZODCopyCounts* counts) {
    // Cleared before anything can fail, so a caller that gets an early false reads zeros and not
    // the counts of a previous copy.
    if (counts != nullptr) *counts = {};
    const bool wasOpen = Active();
    platform::TBookmark bookmark;
    // The bookmark has to be taken before Close, while there is still a current record. The table
    // is closed so that its structure can be read again below.
    if (wasOpen) {
        bookmark = GetBookmark();
        Close();
    }
    std::unique_ptr<TZODDatabase> destComponent;
    bool beforeRan = false;
    // Whatever happens: the after step, the table back where it was, the
    // destination component freed.
    auto finish = [&]() {
        // The after step is tied to beforeRan: a copy refused before DoBulkBefore has returned
        // raises no AfterCopy.
        if (beforeRan) DoBulkAfter(BulkOperation::Copy);
        if (wasOpen) {
            // The copy normally leaves the table open, so Open is needed only when the failure
            // came before the table was reopened. It must precede GotoBookmark, which needs an
            // open table.
            if (!Active()) Open();
            if (!bookmark.empty()) {
                try {
                    GotoBookmark(bookmark);
                } catch (...) {
                    // The record is gone: the table stays on its first record.
                }
            }
        } else {
            Close();
        }
        destComponent.reset();
    };

    bool result = false;
    try {
        // Read the structure afresh (the copy is made from it), then open.
        InitFieldDefs();
        IndexDefs().SetUpdated(false);
        IndexDefs().Update();
        Open();
        // The destination database.
        std::string destName;
        std::string destLabel;
        // Three kinds of destination follow: an empty file name means this table's own database,
        // the memory name (compared without case) means the in-memory database, and anything else
        // is a database file opened by a component made for this copy. destName is what the new
        // table connects by, while destLabel serves the messages.
        const bool ownDatabase = destDatabaseFileName.empty();
        if (ownDatabase) {
            destName = GetDatabaseName();
            destLabel = GetInMemory() ? std::string(TZODDatabaseDataList::kMemoryName)
                                      : (Database() != nullptr ? Database()->GetDatabaseFileName() : destName);
        } else if (platform::AnsiSameText(destDatabaseFileName, TZODDatabaseDataList::kMemoryName)) {
            destName = TZODDatabaseDataList::kMemoryName;
            destLabel = destName;
        } else {
            destComponent = std::make_unique<TZODDatabase>();
            if (!GetSessionName().empty()) destComponent->SetSessionName(GetSessionName());
            // The destination table finds its database by name, so the component gets a unique one
            // that does not collide with a database the application has already named. The
            // password argument is used only in this branch.
            destComponent->SetDatabaseName(MakeUniqueName("TempDb"));
            destComponent->SetDatabaseFileName(std::string(destDatabaseFileName));
            destComponent->Password = std::string(password);
            destComponent->SilentMode = true;
            try {
                destComponent->Open();
            } catch (...) {
                // The text is taken first because the log line below needs it after the component
                // is gone. Without ignoreErrors the exception goes to the outer handler, which
                // runs finish; with it, finish has to be called here before returning false.
                const std::string text = ExceptionText(std::current_exception());
                destComponent.reset();
                if (!ignoreErrors) throw;
                log += "Cannot connect to database '" + std::string(destDatabaseFileName) + "': " + text + "\r\n";
                finish();
                return false;
            }
            destName = destComponent->GetDatabaseName();
            destLabel = std::string(destDatabaseFileName);
        }

        // A copy into itself.
        const bool sameDatabase =
            ownDatabase || (Database() != nullptr &&
                            platform::AnsiSameText(destDatabaseFileName, Database()->GetDatabaseFileName()));
        // This test has to stay ahead of the overwrite step: with overwriteTable set, DeleteTable
        // would otherwise be called on the very table being copied. Names match without case, so
        // copying Orders to ORDERS in the same database is refused.
        if (sameDatabase && platform::AnsiSameText(newTableName, tableName_)) {
            const std::string text = "Cannot copy table '" + destLabel + "." + tableName_ + "' into it self";
            if (!ignoreErrors) throw EZODException(kErrCopyIntoItself, text);
            log += text;
            finish();
            return false;
        }

        // Checked once up front, so a missing field object stops the copy before any event is
        // raised or the destination is touched. It is raised even when ignoreErrors is set.
        for (const auto& def : FieldDefs())
            if (FindField(def->Name) == nullptr)
                throw EZODException(kErrCopyNoFieldObject, "Cannot copy table \"" + tableName_ +
                                                               "\". Field object for field \"" + def->Name +
                                                               "\" is not created.");

        DoBulkBefore(BulkOperation::Copy);
        // Set only after DoBulkBefore returns, so a BeforeCopy handler that throws is not followed
        // by AfterCopy.
        beforeRan = true;

        TZODTable dest;
        dest.SetTableName(std::string(newTableName));
        if (!GetSessionName().empty()) dest.SetSessionName(GetSessionName());
        // The temporary and in-memory settings are carried over only when the copy stays in the
        // same database. For another database the name alone decides where the table goes.
        if (ownDatabase) {
            if (temporary_) dest.SetTemporary(true);
            dest.SetDatabaseName(destName);
            dest.SetInMemory(GetInMemory());
        } else {
            dest.SetDatabaseName(destName);
        }
        // The new table is built from the advanced definitions and not from the plain FieldDefs.
        // With copyIndexes off, no index definitions are handed over.
        dest.AdvFieldDefs().Assign(restructureFieldDefs_);
        if (copyIndexes) dest.AdvIndexDefs().Assign(restructureIndexDefs_, true);

        // Used only to choose the error code below, since an existing table is reported
        // differently in memory and in a file.
        const bool inMemory = destName == TZODDatabaseDataList::kMemoryName;
        if (dest.GetExists()) {
            if (overwriteTable) {
                dest.DeleteTable();
            } else {
                const std::string text = "Table '" + destLabel + "." + std::string(newTableName) + "' already exists";
                if (!ignoreErrors)
                    throw EZODException(inMemory ? kErrCopyTableExistsInMemory : kErrCopyTableExistsInFile, text);
                log += text;
                finish();
                return false;
            }
        }
        try {
            dest.CreateTable();
        } catch (...) {
            // The original exception is replaced by one with the copy's own code, so its text is
            // folded into the new message to keep the cause visible.
            const std::string text = "Create table '" + destLabel + "." + std::string(newTableName) + "' error: '" +
                                     ExceptionText(std::current_exception()) + "'";
            if (!ignoreErrors) throw EZODException(kErrCopyCreateTable, text);
            log += text;
            finish();
            return false;
        }

        dest.Open();
        try {
            TZODRecordCopy copy;
            copy.Owner = this;
            copy.MaxProgress = maxProgress;
            copy.MinProgress = minProgress;
            copy.Progress = [this](platform::TComponent* source, int percent, bool& cont) {
                DoBulkProgress(BulkOperation::Copy, source, percent, cont);
            };
            copy.IgnoreErrors = ignoreErrors;
            // The answer of this call is not used. A true from CopyTable therefore means that the
            // copy ran, not that each record arrived: with ignoreErrors the skipped records show
            // in `log` and `counts`, and a stop by the user shows in continueWork.
            CopyDataSetRecords(copy, *this, dest, continueWork, log, counts);
        } catch (...) {
            // The destination is closed without raising, so the exception rethrown next is still
            // the one from the copy.
            QuietClose(dest);
            throw;
        }
        dest.Close();
        result = true;
    } catch (...) {
        try {
            finish();
        } catch (...) {
            // The copy's own error is the one to report.
        }
        throw;
    }
    finish();
    return result;
}

// ---- ImportTable -----------------------------------------------------------------

bool TZODTable::ImportTable(platform::TDataSet& sourceTable, std::string& log, const platform::TIndexDefs* indexDefs) {
    SetFiltered(false);
    // Success is judged at the end by comparing the log with this snapshot. Anything added on the
    // way makes the result false, so one skipped index is enough even if all the records were
    // copied.
    const std::string logBefore = log;
    CheckInactive();
    // Both the plain and the advanced definitions are emptied, because only one of the two pairs
    // is filled below and leftovers in the other would describe the previous structure.
    IndexDefs().Clear();
    advIndexDefs_.Clear();
    FieldDefs().Clear();
    advFieldDefs_.Clear();

    // An engine table hands over its advanced definitions directly. The indexDefs argument is not
    // looked at in this branch, because the indexes come from the source itself.
    if (auto* engineTable = dynamic_cast<TZODTable*>(&sourceTable)) {
        engineTable->FieldDefs().Update();
        engineTable->IndexDefs().Update();
        advFieldDefs_.Assign(engineTable->RestructureFieldDefs());
        advIndexDefs_.Assign(engineTable->RestructureIndexDefs(), true);
    } else {
        // Other data sets offer only the general field definitions, and their indexes are taken
        // from the caller's list. With a null indexDefs the table is made without any from here.
        sourceTable.FieldDefs().Update();
        FieldDefs().Assign(sourceTable.FieldDefs());
        if (indexDefs != nullptr) {
            for (const auto& def : *indexDefs) {
                // A definition without a field list cannot be rebuilt from column names, so it is
                // logged and left out while the remaining ones are still added.
                if (def->Fields.empty()) {
                    log += "Cannot import index '" + def->Name + "'. Index type is not supported, index skipped";
                    continue;
                }
                platform::TIndexDef& added = IndexDefs().Add(def->Name, def->Fields, def->Options);
                added.DescFields = def->DescFields;
                added.CaseInsFields = def->CaseInsFields;
            }
            // Only the first index with an empty name is given one, as the loop stops there.
            for (const auto& def : IndexDefs())
                if (def->Name.empty()) {
                    def->Name = "idxPrimaryKey";
                    break;
                }
        }
    }

    try {
        CreateTable();
    } catch (...) {
        // A failed creation is reported through the log and a false result, not by an exception.
        // The source has not been opened at this point, so there is nothing to undo for it.
        log += "Error importing table. Cannot create table due to error: " + ExceptionText(std::current_exception()) +
               "\r\n";
        return false;
    }

    Open();
    bool beforeRan = false;
    bool result = false;
    // A closed source is opened for the copy and closed again.
    const bool sourceWasOpen = sourceTable.Active();
    try {
        if (!sourceWasOpen) sourceTable.Open();
        DoBulkBefore(BulkOperation::Import);
        beforeRan = true;
        // The caller has no flag to pass, so a stop by the user reaches it through the log:
        // CopyDataSetRecords writes its termination line to localLog, which then makes the result
        // false.
        bool continueWork = true;
        std::string localLog;
        TZODRecordCopy copy;
        copy.Owner = this;
        copy.Progress = [this](platform::TComponent* source, int percent, bool& cont) {
            DoBulkProgress(BulkOperation::Import, source, percent, cont);
        };
        // A bad field or record is logged and the import goes on. DestByPosition stays empty, so
        // fields are matched by name.
        copy.IgnoreErrors = true;
        CopyDataSetRecords(copy, sourceTable, *this, continueWork, localLog);
        if (!localLog.empty()) log += "Error importing table. Cannot copy data due to error: " + localLog + "\r\n";
        result = log == logBefore;
    } catch (...) {
        // Each cleanup step has its own guard, so that a failure in one neither skips the next nor
        // replaces the exception rethrown at the end.
        if (beforeRan) {
            try {
                DoBulkAfter(BulkOperation::Import);
            } catch (...) {
            }
        }
        QuietClose(*this);
        if (!sourceWasOpen) {
            try {
                sourceTable.Close();
            } catch (...) {
            }
        }
        throw;
    }
    DoBulkAfter(BulkOperation::Import);
    Close();
    if (!sourceWasOpen) sourceTable.Close();
    return result;
}

// ---- RestructureTable ------------------------------------------------------------

bool TZODTable::RestructureTable(std::string& log) {
    CheckInactive();
    // Kept aside because the table is renamed below and tableName_ then holds the temporary name.
    const std::string name = tableName_;
    // Read the structure as it stands unless the caller has edited it.
    if (restructureFieldDefs_.Empty()) InitFieldDefs();
    // Copies are needed because Open, further down, reads the old structure back into the table's
    // own definitions.
    TZODAdvFieldDefs wantedFields;
    wantedFields.Assign(restructureFieldDefs_);
    TZODAdvIndexDefs wantedIndexes;
    wantedIndexes.Assign(restructureIndexDefs_, false);

    auto newTable = std::make_unique<TZODTable>();
    // Puts the old table back under its name (the new one dropped).
    auto rollBack = [&]() {
        // If the name is already back there is nothing to undo, so a second call does no harm.
        if (tableName_ == name) return;
        try {
            // The new table has to go first: it occupies the name that the old one is about to
            // take back.
            QuietClose(*newTable);
            if (newTable->GetExists()) newTable->DeleteTable();
        } catch (...) {
        }
        try {
            if (Active()) Close();
            RenameTable(name);
        } catch (...) {
            // The old table stays under its temporary name.
        }
    };

    // The old table steps aside so that the new one can be created under the final name at once.
    // This stands outside the try block because a failed rename leaves nothing to roll back.
    RenameTable(MakeUniqueName("OLD_" + name + "_"));
    bool copied = false;
    try {
        newTable->SetTableName(name);
        if (!GetSessionName().empty()) newTable->SetSessionName(GetSessionName());
        if (temporary_) newTable->SetTemporary(true);
        newTable->SetDatabaseName(GetDatabaseName());
        newTable->SetInMemory(GetInMemory());
        newTable->AdvFieldDefs().Assign(wantedFields);
        newTable->AdvIndexDefs().Assign(wantedIndexes, false);
        try {
            newTable->CreateTable();
        } catch (...) {
            // Failure to create the new table ends in a log line and false once the old name is
            // restored. Errors later in this block are rethrown to the caller instead.
            log += "Error restructuring table. Cannot create table due to error: " +
                   ExceptionText(std::current_exception()) + "\r\n";
            rollBack();
            return false;
        }
        newTable->Open();
        Open();
        // Opening read the old structure; the wanted one decides the
        // matching of fields.
        restructureFieldDefs_.Assign(wantedFields);

        DoBulkBefore(BulkOperation::Restructure);
        // The filter is switched off for the copy because the old table is deleted afterwards, and
        // records hidden by the filter would be lost with it.
        const bool wasFiltered = Filtered();
        SetFiltered(false);
        try {
            TZODRecordCopy copy;
            copy.Owner = this;
            // Reports stop at 99 because deleting the old table still follows the copy. With 200
            // records, 200 / 99 + 1 gives a report every 3 records.
            copy.MaxProgress = 99;
            copy.MinProgress = 0;
            copy.Progress = [this](platform::TComponent* source, int percent, bool& cont) {
                DoBulkProgress(BulkOperation::Restructure, source, percent, cont);
            };
            // Each source field goes to the wanted field of its field id,
            // so a renamed field keeps its values.
            for (const auto& def : FieldDefs()) {
                platform::TField* to = nullptr;
                // -1 means that no id was found in the cursor's definitions. Ids of existing
                // fields are 0 or more, and a negative id in the wanted definitions marks a newly
                // added field.
                int32_t fieldId = -1;
                if (Cursor() != nullptr)
                    for (int32_t i = 0; i < Cursor()->FieldDefs.Count(); ++i)
                        if (platform::AnsiSameText(Cursor()->FieldDefs.GetFieldDef(i).Name, def->Name))
                            fieldId = Cursor()->FieldDefs.GetFieldDef(i).ObjectID;
                if (fieldId >= 0)
                    for (int32_t i = 0; i < wantedFields.Count() && to == nullptr; ++i)
                        if (wantedFields.GetItem(i).FieldId == fieldId)
                            to = newTable->FindField(wantedFields.GetItem(i).Name);
                if (to == nullptr) {
                    // A field with no wanted definition of its id is dropped
                    // unless a new field of its name takes it.
                    const TZODAdvFieldDef* byName = wantedFields.FindByName(def->Name);
                    // The id test keeps values from landing in the wrong field. Say A (id 1) is
                    // dropped and B (id 2) is renamed to A: the wanted A carries id 2, so B's
                    // values go there, and the old A gets no target. Had the wanted A been a new
                    // field with a negative id, the old A would fill it.
                    if (byName != nullptr && byName->FieldId < 0) to = newTable->FindField(def->Name);
                }
                // Dropped fields are pushed as nullptr too, since CopyDataSetRecords looks targets
                // up by the position of the source definition.
                copy.DestByPosition.push_back(to);
            }
            // An empty list would be read as a request to match by name, so one null entry keeps
            // the mapping by position in force.
            if (copy.DestByPosition.empty()) copy.DestByPosition.push_back(nullptr);
            bool continueWork = true;
            // IgnoreErrors is left false, so a field or record that fails raises an exception and
            // the old table is restored. A plain false comes back only when the user stopped the
            // copy.
            copied = CopyDataSetRecords(copy, *this, *newTable, continueWork, log);
        } catch (...) {
            SetFiltered(wasFiltered);
            try {
                DoBulkAfter(BulkOperation::Restructure);
            } catch (...) {
            }
            throw;
        }
        SetFiltered(wasFiltered);
        DoBulkAfter(BulkOperation::Restructure);
        // Both tables are closed before the old one is deleted or the new one dropped.
        newTable->Close();
        Close();
    } catch (...) {
        rollBack();
        throw;
    }

    if (copied) {
        bool result = true;
        try {
            // This component still carries the temporary name here, so it is the old table that is
            // deleted.
            DeleteTable();
        } catch (...) {
            log += "Error restructuring table. Cannot delete table due to error: " +
                   ExceptionText(std::current_exception()) + "\r\n";
            result = false;
        }
        // Assigned directly and not through RenameTable: the new table already exists under this
        // name, and the component only has to point at it. This happens even if the delete failed,
        // in which case the old table remains under its temporary name and the result is false.
        tableName_ = name;
        DataEvent(platform::dePropertyChange, 0);
        // The definitions held so far describe the old structure and have to be read again on next
        // use.
        FieldDefs().SetUpdated(false);
        return result;
    }
    // Reached when the user stopped the copy. The old table was only read, so dropping the new one
    // and renaming brings back the former state.
    rollBack();
    FieldDefs().SetUpdated(false);
    return false;
}

} // namespace zod
