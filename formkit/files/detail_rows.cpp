// The detail rows of a master/detail form without a window (see
// detail_rows.h).
#include "formkit/files/detail_rows.h"

#include "clients/client_text_import_lines.h"
#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "formkit/description/form_description.h"
#include "formkit/description/return_field_copy.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/text/ansi_case.h"

#include <algorithm>
#include <exception>
#include <set>
#include <vector>

namespace formkit {
namespace detail_rows {
namespace {

// A cursor of its own on `table` of `database`, open.
class OwnCursor {
public:
    // A failed Open throws out of the constructor, so the destructor below does not run for a
    // cursor that never opened.
    OwnCursor(std::string_view database, std::string_view table, bool readOnly = false) {
        table_.SetDatabaseName(std::string(database));
        table_.SetTableName(std::string(table));
        table_.SetReadOnly(readOnly);
        table_.Open();
    }
    // Runs during unwinding too, for instance before the rollback in DeleteReturnWithDetails; an
    // exception leaving the destructor there would end the program, so a failing Close is
    // swallowed.
    ~OwnCursor() {
        try {
            table_.Close();
        } catch (...) {
            // Nothing is pending: every change was posted or cancelled.
        }
    }
    OwnCursor(const OwnCursor&) = delete;
    OwnCursor& operator=(const OwnCursor&) = delete;
    zod::TZODTable& operator*() noexcept { return table_; }
    zod::TZODTable* operator->() noexcept { return &table_; }

private:
    zod::TZODTable table_;
};

// A missing column and a null value both read as empty text, so callers treat either as "no key".
std::string TextOf(const platform::TDataSet& rows, std::string_view field) {
    const platform::TField* column = rows.FindField(field);
    return column != nullptr && !column->IsNull() ? column->AsString() : std::string();
}

// The auto-increment field of `rows`; nullptr when it has none.
const platform::TField* RecordNumberField(const platform::TDataSet& rows) {
    // The first such field wins. The pointer belongs to `rows` and reads whatever row the cursor
    // stands on, so callers fetch it once and then move the cursor.
    for (int i = 0; i < rows.FieldCount(); ++i)
        if (rows.Fields()[i].DataType() == platform::ftAutoInc) return &rows.Fields()[i];
    return nullptr;
}

// Every key `field` of the year database's `table` holds.
std::set<std::string> KeysOf(const std::string& table, std::string_view field) {
    OwnCursor rows(datamodel::kCurrentYearDatabaseName, table, true);
    std::set<std::string> keys;
    // Null and empty keys are left out, so a detail row without a link can never match a key of
    // this set.
    for (rows->First(); !rows->Eof(); rows->Next())
        if (std::string key = TextOf(*rows, field); !key.empty()) keys.insert(std::move(key));
    return keys;
}

// The highest record number of the year database's `table`; 0 when empty.
int32_t HighestRecordNumber(const std::string& table) {
    OwnCursor rows(datamodel::kCurrentYearDatabaseName, table, true);
    const platform::TField* number = RecordNumberField(*rows);
    int32_t highest = 0;
    if (number == nullptr) return highest;
    // Scans the whole table because no order by number is assumed: numbers 3, 12, 7 give 12.
    for (rows->First(); !rows->Eof(); rows->Next()) highest = std::max(highest, number->AsInteger());
    return highest;
}

// Whether `fileName` can be read and holds a row under its column line.
bool FileHoldsRows(const std::string& fileName) {
    // A file that cannot be read counts as one without rows, so the restore of the returns goes on
    // without details instead of failing.
    try {
        clients::ImportTextLines lines(fileName);
        std::string line;
        // The first Next takes the column line and the second needs a row beneath it; a file
        // holding just the column line answers false.
        return lines.Next(line) && lines.Next(line);
    } catch (const std::exception&) {
        return false;
    }
}

// Deletes the rows of `table` numbered above `after` whose link is not one
// of `keys`.
void DeleteStrayRows(const DetailBlock& detail, const std::string& table, int32_t after,
                     const std::set<std::string>& keys) {
    OwnCursor rows(datamodel::kCurrentYearDatabaseName, table);
    const platform::TField* number = RecordNumberField(*rows);
    rows->First();
    while (!rows->Eof()) {
        // With `after` 40, row 40 and those below it were there before the restore and are left
        // alone, while row 41 is judged by its link.
        const bool added = number == nullptr || number->AsInteger() > after;
        // Next is called only when the row stays: after a delete the cursor already stands on the
        // following row, and another step would skip that one unchecked.
        if (added && !keys.contains(TextOf(*rows, detail.link)))
            rows->Delete();
        else
            rows->Next();
    }
}

} // namespace
} // namespace detail_rows

std::string DetailTableName(const FormDescription& form, std::string_view clientId) {
    if (form.detail == nullptr) return {};
    return std::string(form.detail->tablePrefix) + std::string(clientId);
}

int32_t DeleteDetailRows(const DetailBlock& detail, const std::string& tableName, std::string_view key) {
    using detail_rows::OwnCursor;
    // TextOf gives empty text for a null link, so without this test an empty key would delete
    // every row that has no link.
    if (key.empty()) return 0;
    OwnCursor rows(datamodel::kCurrentYearDatabaseName, tableName);
    int32_t deleted = 0;
    rows->First();
    while (!rows->Eof()) {
        // The comparison is exact, case included. As in DeleteStrayRows, a delete itself brings up
        // the next row.
        if (detail_rows::TextOf(*rows, detail.link) == key) {
            rows->Delete();
            ++deleted;
        } else {
            rows->Next();
        }
    }
    return deleted;
}

void EmptyDetailRows(const std::string& tableName) {
    // One statement over the whole table, inside the caller's transaction.
    EmptyRestoreTable(std::string(datamodel::kCurrentYearDatabaseName), tableName);
}

void DeleteReturnWithDetails(const DetailBlock& detail, platform::TDataSet& returns, const std::string& tableName,
                             const RestoreTransaction& transaction) {
    // The key is copied before anything is deleted, since `returns` stands on another row once its
    // current one is gone. Start lies outside the try: if it fails, there is no transaction to
    // roll back.
    const std::string key = detail_rows::TextOf(returns, detail.masterKey);
    transaction.Start();
    try {
        // A return with an empty key loses no detail rows here; just the return itself is deleted.
        DeleteDetailRows(detail, tableName, key);
        returns.Delete();
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        throw;
    }
}

int32_t CopyDetailRows(const DetailBlock& detail, const DetailCopy& copy, const CarriedKeys& keys) {
    using detail_rows::OwnCursor;
    if (keys.empty()) return 0;
    {
        // A source year without the table has no rows to give.
        zod::TZODTable probe;
        probe.SetDatabaseName(copy.SourceDatabase);
        probe.SetTableName(copy.SourceTable);
        if (!probe.GetExists()) return 0;
    }
    OwnCursor source(copy.SourceDatabase, copy.SourceTable, true);
    OwnCursor target(copy.TargetDatabase, copy.TargetTable);
    std::vector<std::string_view> skipped(copy.Skipped.begin(), copy.Skipped.end());
    // The link is skipped in the field copy because its old value names the source return; the new
    // key is written separately below.
    skipped.push_back(detail.link);
    // Field names are compared without regard to case.
    const auto named = [](std::span<const std::string_view> names, const std::string& name) {
        return std::any_of(names.begin(), names.end(),
                           [&name](std::string_view one) { return platform::AnsiSameText(one, name); });
    };
    // The auto-increment field is never copied, so the target numbers its own rows. An empty
    // `Carried` lets all other fields through; otherwise a field must be named in it.
    const auto stored = [&copy, &named](const platform::TField& field) {
        return field.DataType() != platform::ftAutoInc && (copy.Carried.empty() || named(copy.Carried, field.FieldName()));
    };
    // The target's fields are looked up once before the loop, and names the target lacks drop out.
    // The pointers stay usable for each appended row because they read the target's current
    // record.
    std::vector<platform::TField*> upper;
    for (std::string_view name : copy.UpperCased)
        if (platform::TField* field = target->FindField(name)) upper.push_back(field);
    int32_t copied = 0;
    for (source->First(); !source->Eof(); source->Next()) {
        // Many rows may share one link and all get the same new key: with "A" -> "B" in `keys`,
        // three rows linked to "A" become three rows linked to "B".
        const auto carried = keys.find(detail_rows::TextOf(*source, detail.link));
        if (carried == keys.end()) continue;
        try {
            target->Append();
            CopyReturnFields(*source, *target, skipped, stored);
            target->FieldByName(detail.link).SetAsString(carried->second);
            // Works on the values already copied into the new row, so it has to follow
            // CopyReturnFields and precede Post. Null fields stay null.
            for (platform::TField* field : upper)
                if (!field->IsNull()) field->SetAsString(platform::AnsiUpperCase(field->AsString()));
            target->Post();
            ++copied;
        } catch (const std::exception&) {
            // Refused by the target: left out, as a refused return is.
            try {
                // Drops the half-filled row so that the next Append starts from a clean state. The
                // row is not counted, because `copied` rises only after a successful Post.
                target->Cancel();
            } catch (...) {
                // The row was never written.
            }
        }
    }
    return copied;
}

std::function<void(const platform::TDataSet& source, const platform::TDataSet& target)> CarriedKeysInto(
    const DetailBlock& detail, CarriedKeys& keys) {
    // Holds references to both `detail` and `keys`, so the block must outlive the step as well as
    // the map.
    return [&detail, &keys](const platform::TDataSet& source, const platform::TDataSet& target) {
        const std::string from = detail_rows::TextOf(source, detail.masterKey);
        // A source key met twice keeps the new key of the last return carried, and detail rows
        // with that link then all go to that return. A return without a key is not noted, since
        // its rows could not be told from unlinked ones.
        if (!from.empty()) keys[from] = detail_rows::TextOf(target, detail.masterKey);
    };
}

int32_t RollDetailRowsForward(const DetailBlock& detail, const std::string& priorDatabase,
                              const std::string& tableName, const CarriedKeys& keys,
                              std::span<const std::string_view> skipped) {
    // The braces fill DetailCopy by position, so the values must keep the order of its members:
    // source, target, skipped, carried, upper-cased.
    return CopyDetailRows(detail,
                          {priorDatabase, tableName, std::string(datamodel::kCurrentYearDatabaseName), tableName,
                           skipped, detail.rollForwardCarried, detail.rollForwardUpperCased},
                          keys);
}

RestoreTotals RestoreWithDetails(const DetailBlock& detail, const RestoreRequest& returns,
                                 const std::string& detailFile, const std::string& detailTable,
                                 const RestoreTransaction& transaction, platform::ui::Dialogs& dialogs,
                                 const RestoreWarning& warn, const RestoreStep& step) {
    using namespace detail_rows;
    // The returns that were there before keep the rows they have.
    const std::set<std::string> before =
        returns.EmptyFirst ? std::set<std::string>{} : KeysOf(returns.TableName, detail.masterKey);
    // Both calls of RestoreBackupFile get these empty steps, so neither can commit or roll back on
    // its own; the outer `transaction` alone decides over returns and details together.
    const RestoreTransaction inside{[] {}, [] {}, [] {}};
    RestoreTotals totals;
    transaction.Start();
    try {
        // The returns go first because the keys they add decide which detail rows may stay.
        totals = RestoreBackupFile(returns, inside, dialogs, warn, step);
        if (totals.Cancelled) {
            transaction.Rollback();
            return totals;
        }
        // Happens even when the detail file holds no rows; otherwise the old details would outlive
        // their emptied returns.
        if (returns.EmptyFirst) EmptyDetailRows(detailTable);
        if (FileHoldsRows(detailFile)) {
            std::set<std::string> added;
            // With A and B there before and A, B and C there now, `added` is C alone, and the
            // file's rows for A and B are removed again. After an emptying restore `before` is
            // empty, so every return present counts as added.
            for (const std::string& key : KeysOf(returns.TableName, detail.masterKey))
                if (!before.contains(key)) added.insert(key);
            // Must be read before the detail file is restored: DeleteStrayRows takes every number
            // above it for a row of this restore.
            const int32_t highest = HighestRecordNumber(detailTable);
            RestoreRequest rows;
            rows.FileName = detailFile;
            rows.DatabaseName = returns.DatabaseName;
            rows.TableName = detailTable;
            rows.ClientId = returns.ClientId;
            const RestoreTotals restored = RestoreBackupFile(rows, inside, dialogs, warn);
            // Only the warnings are added; the other totals remain those of the returns.
            totals.Warnings += restored.Warnings;
            DeleteStrayRows(detail, detailTable, highest, added);
        }
        transaction.Commit();
    } catch (...) {
        // Also reached when Commit itself throws, or when the removal of stray rows fails after
        // both files were read.
        transaction.Rollback();
        throw;
    }
    return totals;
}

std::string DetailBackupFileOf(const DetailBlock& detail, std::string_view returnsFile) {
    const std::size_t dot = returnsFile.rfind('.');
    const std::size_t slash = returnsFile.find_last_of("/\\");
    // A dot counts as the start of an extension only after the last separator. "/a.b/file" has its
    // dot at 2 and its slash at 4, so the whole name is kept and the extension appended;
    // "/a/file.bak" loses ".bak" first.
    std::string name(returnsFile.substr(0, dot != std::string_view::npos &&
                                                   (slash == std::string_view::npos || dot > slash)
                                               ? dot
                                               : returnsFile.size()));
    return name + "." + std::string(detail.backupExtension);
}

} // namespace formkit
