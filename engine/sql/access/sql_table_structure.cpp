// TZODSQLTable: creating a table from the advanced definitions, the
// restructure definitions, emptying, renaming, deleting indexes and
// restructuring (see sql_table.h).
#include "engine/sql/access/sql_table.h"

#include "engine/foundation/arrays/unique_name.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/access/access_errors.h"
#include "engine/sql/access/structure_errors.h"
#include "engine/sql/access/table_catalog.h"
#include "engine/storage/metadata/adv_defs_conversion.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/table/base_session.h"
#include "engine/storage/table/table_data.h"
#include "platform/text/ansi_case.h"

#include <exception>
#include <string>
#include <vector>

namespace zod {

namespace {

constexpr int32_t kStructGuidSize = 38;

// A typed value's text, "" for NULL.
std::string StructValueText(const TZODVariant& value) { return value.IsNull() ? std::string() : value.GetAsString(); }

// Whether `text` is one string constant in double quotes.
bool StructIsQuotedText(const std::string& text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
           text.find('"', 1) == text.size() - 1;
}

// Readies each definition for the engine: empty defaults and bounds become
// NULL, literal defaults and the bounds take the field's base type, sizes
// are kept only by sized types, GUID fields take 38 characters.
void StructPrepareAdvFieldDefs(TZODAdvFieldDefs& defs, const TZODDefaultExpressionParser* parser) {
    for (int32_t i = 0; i < defs.Count(); ++i) {
        TZODAdvFieldDef& def = defs.GetItem(i);
        const uint8_t base = AdvancedTypeToBaseType(def.DataType);
        if (!def.DefaultValue.IsNull()) {
            const std::string text = StructValueText(def.DefaultValue);
            if (text.empty()) {
                def.DefaultValue.SetNull();
            } else if (StructIsQuotedText(text) && (IsStringBaseType(base) || base == bdtMemo || base == bdtWideMemo)) {
                // A string expression of a text field is kept as its text,
                // which needs no expression parser when it is applied.
                TZODVariant literal;
                literal.SetAsString(std::string_view(text).substr(1, text.size() - 2));
                def.DefaultValue = std::move(literal);
            } else {
                bool expression = false;
                if (parser != nullptr && def.DefaultValue.IsString()) {
                    try {
                        expression = parser->Parse(def.DefaultValue) != nullptr;
                    } catch (const EZODException&) {
                        expression = false;
                    }
                }
                if (!expression && base != 0 && !IsBlobBaseType(base)) def.DefaultValue.ConvertToType(base);
            }
        }
        for (TZODVariant* bound : {&def.MinValue, &def.MaxValue}) {
            if (!bound->IsNull() && StructValueText(*bound).empty()) {
                bound->SetNull();
            } else if (base != 0) {
                if (bound->IsNull())
                    bound->Clear(base);
                else
                    bound->ConvertToType(base);
            }
        }
        if (def.Size > 0 && !IsStringBaseType(base) && base != bdtBytes && base != bdtVarBytes) def.Size = 0;
        if (def.DataType == adtGuid) def.Size = kStructGuidSize;
    }
}

void StructCheckAdvFieldDefs(const TZODAdvFieldDefs& defs, const std::string& tableName) {
    for (int32_t i = 0; i < defs.Count(); ++i) {
        const TZODAdvFieldDef& def = defs.GetItem(i);
        if (def.Name.empty())
            throw EZODException::CreateFmt(kErrStructMissingFieldName, "Missing field name. FieldNo=%d, table '%s'", i,
                                           tableName);
        if ((IsStringAdvancedType(def.DataType) || IsBytesAdvancedType(def.DataType)) && def.Size <= 0)
            throw EZODException::CreateFmt(kErrStructFieldSize, "Cannot create table '%s' with field: %s %s(%d)",
                                           tableName, def.Name,
                                           std::string(GetBaseTypeName(AdvancedTypeToBaseType(def.DataType))),
                                           def.Size);
        if (IsBlobAdvancedType(def.DataType) && def.BlobCompressionAlgorithm != 0 &&
            (def.BlobCompressionMode == 0 || def.BlobCompressionMode > 9))
            throw EZODException::CreateFmt(
                kErrStructBlobMode,
                "Invalid BlobCompressionMode (must be in 1..9 range) for blob field '%s'. Cannot create table '%s'",
                def.Name, tableName);
    }
}

// Index columns keep a maximum indexed size only on sized fields (or
// fields the definitions do not know); every other column gets 20.
void StructNormalizeIndexSizes(TZODAdvIndexDefs& indexes, const TZODAdvFieldDefs& fields) {
    for (int32_t i = 0; i < indexes.Count(); ++i) {
        TZODAdvIndexDef& index = indexes.GetItem(i);
        const TZODStringList names = SplitFieldList(index.Fields);
        std::vector<std::string> sizes;
        {
            std::string_view rest = index.MaxIndexedSizes;
            while (!rest.empty() || sizes.size() < names.size()) {
                const size_t end = rest.find_first_of(";,");
                sizes.emplace_back(rest.substr(0, end));
                rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
                if (rest.empty() && sizes.size() >= names.size()) break;
            }
        }
        std::string normalized;
        for (size_t c = 0; c < names.size(); ++c) {
            int32_t size = TZODIndexColumn::kDefaultMaxIndexedSize;
            const TZODAdvFieldDef* field = fields.FindByName(names[c]);
            const bool sized = field == nullptr || AdvancedTypeHasSize(field->DataType);
            if (sized && c < sizes.size() && !sizes[c].empty()) {
                try {
                    const int32_t given = std::stoi(sizes[c]);
                    if (given > 0) size = given;
                } catch (const std::exception&) {
                    size = TZODIndexColumn::kDefaultMaxIndexedSize;
                }
            }
            if (c > 0) normalized += ';';
            normalized += std::to_string(size);
        }
        index.MaxIndexedSizes = normalized;
    }
}

} // namespace

void TZODSQLTable::CheckNotInTransaction(int32_t code, const char* operation) {
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    if (catalog_.Session(SessionName, database).InTransaction)
        throw EZODException::CreateFmt(code, kStructInTransactionMessage, operation);
}

void TZODSQLTable::CreateTableFromAdvDefs() {
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    StructPrepareAdvFieldDefs(advFieldDefs_, DefaultExpressionParser);
    StructCheckAdvFieldDefs(advFieldDefs_, TableName);
    if (advIndexDefs_.Empty()) EngineIndexDefsToAdvIndexDefs(indexDefs_, advIndexDefs_);
    StructNormalizeIndexSizes(advIndexDefs_, advFieldDefs_);

    TZODFieldDefs fields(DefaultExpressionParser);
    TZODConstraintDefs constraints;
    AdvFieldDefsToEngineDefs(advFieldDefs_, fields, TZODIndexDefs(), temporary_, constraints);
    AdvIndexDefsToEngineIndexDefs(advIndexDefs_, fields, indexDefs_);
    for (int32_t i = 0; i < indexDefs_.Count(); ++i) AddIndexConstraint(indexDefs_.GetItem(i), constraints);
    fieldDefs_.Assign(fields);

    CheckNotInTransaction(kErrStructCreateTableInTransaction, "CreateTable");
    if (database.TableExists(TableName))
        throw EZODException::CreateFmt(kErrAccessTableExists, "Table '%s' already exists", TableName);
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    cursor.Temporary = temporary_;
    cursor.NoTempFiles = DisableTempFiles;
    cursor.Exclusive = true;
    cursor.CreateTable(fields, indexDefs_, constraints);
}

void TZODSQLTable::LoadRestructureDefs() {
    const TZODLocalCursor& cursor = *cursor_;
    if (!keepRestructureDefs_)
        EngineDefsToAdvFieldDefs(cursor.FieldDefs, cursor.FieldDefs, cursor.ConstraintDefs, restructureFieldDefs_);
    EngineIndexDefsToAdvIndexDefs(cursor.IndexDefs, restructureIndexDefs_);
}

void TZODSQLTable::EmptyTable() {
    if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    cursor.InMemory = InMemory;
    cursor.Temporary = temporary_;
    cursor.EmptyTable();
}

void TZODSQLTable::RenameTable(std::string_view newName) {
    if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
    CheckNotInTransaction(kErrStructRenameTableInTransaction, "RenameTable");
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    cursor.InMemory = InMemory;
    cursor.Temporary = temporary_;
    cursor.RenameTable(newName);
    TableName = std::string(newName);
}

void TZODSQLTable::RenameField(std::string_view oldName, std::string_view newName) {
    if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    cursor.Temporary = temporary_;
    cursor.Exclusive = true;
    cursor.OpenTable(nullptr, nullptr, nullptr);
    CheckNotInTransaction(kErrStructRenameFieldInTransaction, "RenameField");
    cursor.RenameField(oldName, newName);
}

void TZODSQLTable::DeleteIndex(std::string_view name) {
    CheckNotInTransaction(kErrStructDeleteIndexInTransaction, "DeleteIndex");
    if (Active()) {
        cursor_->DeleteIndex(name);
        if (indexName_ == name) indexName_.clear();
        First();
        return;
    }
    TZODDatabaseData& database = catalog_.Database(SessionName, DatabaseName, InMemory);
    TZODLocalCursor cursor(database, catalog_.Session(SessionName, database), TableName);
    cursor.Temporary = temporary_;
    cursor.OpenTable(nullptr, nullptr, nullptr);
    cursor.DeleteIndex(name);
}

bool TZODSQLTable::CopyRecordsForRestructure(TZODSQLTable& dest, std::string& errorText) {
    TZODLocalCursor& source = RequireCursor();
    TZODLocalCursor& target = dest.RequireCursor();
    // Where each source field goes in the new table: the restructure field
    // of the same field ID (renamed fields keep their values), else the
    // field of the same name; -1: dropped.
    std::vector<int32_t> targets;
    for (int32_t i = 0; i < source.FieldDefs.Count(); ++i) {
        const TZODFieldDef& field = source.FieldDefs.GetFieldDef(i);
        int32_t to = -1;
        for (int32_t r = 0; r < restructureFieldDefs_.Count() && to < 0; ++r)
            if (restructureFieldDefs_.GetItem(r).FieldId == field.ObjectID)
                to = target.FieldDefs.IndexOfName(restructureFieldDefs_.GetItem(r).Name);
        if (to < 0) to = target.FieldDefs.IndexOfName(field.Name);
        targets.push_back(to);
    }
    int64_t recordNo = 1;
    for (First(); !Eof(); Next(), ++recordNo) {
        dest.Insert();
        for (int32_t i = 0; i < source.FieldDefs.Count(); ++i) {
            const int32_t to = targets[static_cast<size_t>(i)];
            if (to < 0) continue;
            const TZODFieldDef& from = source.FieldDefs.GetFieldDef(i);
            try {
                if (IsBlobBaseType(from.BaseType) == IsBlobBaseType(target.FieldDefs.GetFieldDef(to).BaseType)) {
                    CopyFieldValue(i, true, dest, to);
                } else {
                    TZODVariant value;
                    GetFieldValue(value, i, true);
                    dest.SetFieldValue(value, to);
                }
            } catch (const EZODException& e) {
                errorText += "Error copying table \"" + TableName + "\". Record #" + std::to_string(recordNo) +
                             ", field '" + from.Name + "' was copied with Null value due to error: " + e.Message() +
                             "\r\n";
                dest.Cancel();
                return false;
            }
        }
        try {
            dest.Post();
        } catch (const EZODException& e) {
            errorText += "Error copying table \"" + TableName + "\". Record #" + std::to_string(recordNo) +
                         " was not imported due to error: " + e.Message() + "\r\n\r\n";
            dest.Cancel();
            return false;
        }
    }
    // The copy is verified by its record count.
    const int64_t copied = dest.RecordCount();
    if (copied != RecordCount()) {
        errorText += "Error copying table \"" + TableName + "\". " + std::to_string(copied) + " of " +
                     std::to_string(RecordCount()) + " records were copied\r\n";
        return false;
    }
    return true;
}

bool TZODSQLTable::RestructureTable(std::string& errorText) {
    if (Active()) throw EZODException(kErrAccessTableOpen, "Cannot perform this operation on an open table");
    const std::string name = TableName;
    const std::string aside = MakeUniqueName("OLD_" + name + "_");

    auto makeNewTable = [&] {
        auto table = std::make_unique<TZODSQLTable>(catalog_);
        table->SessionName = SessionName;
        table->DatabaseName = DatabaseName;
        table->TableName = name;
        table->InMemory = InMemory;
        table->DisableTempFiles = DisableTempFiles;
        table->temporary_ = temporary_;
        table->DefaultExpressionParser = DefaultExpressionParser;
        return table;
    };
    // Puts the old table back under its name, the new one gone.
    auto rollBack = [&] {
        if (TableName == name) return;
        try {
            Close();
            auto table = makeNewTable();
            if (table->Exists()) table->DeleteTable();
            RenameTable(name);
        } catch (const EZODException& e) {
            errorText += "Error restructuring table. Cannot restore table due to error: " + e.Message() + "\r\n";
        }
    };

    RenameTable(aside);
    std::unique_ptr<TZODSQLTable> fresh = makeNewTable();
    try {
        fresh->AdvFieldDefs().Assign(restructureFieldDefs_);
        fresh->AdvIndexDefs().Assign(restructureIndexDefs_, true);
        fresh->CreateTable();
    } catch (const EZODException& e) {
        errorText += "Error restructuring table. Cannot create table due to error: " + e.Message() + "\r\n";
        fresh.reset();
        rollBack();
        return false;
    }

    bool copied = false;
    try {
        fresh->Open();
        keepRestructureDefs_ = true;
        try {
            Open();
        } catch (...) {
            keepRestructureDefs_ = false;
            throw;
        }
        keepRestructureDefs_ = false;
        copied = CopyRecordsForRestructure(*fresh, errorText);
        Close();
        fresh->Close();
    } catch (...) {
        keepRestructureDefs_ = false;
        Close();
        fresh.reset();
        rollBack();
        throw;
    }
    fresh.reset();

    if (!copied) {
        rollBack();
        return false;
    }
    bool result = true;
    try {
        DeleteTable();
    } catch (const EZODException& e) {
        errorText += "Error restructuring table. Cannot delete table due to error: " + e.Message() + "\r\n";
        result = false;
    }
    TableName = name;
    return result;
}

} // namespace zod
