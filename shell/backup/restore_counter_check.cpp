// MendRecordCounters: the largest value of each autoincrement field read
// through an index on it (found or made by the engine), compared with the
// table's counter, and raised through the table's own call. See
// restore_counter_check.h.
#include "shell/backup/restore_counter_check.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/dataset/field.h"
#include "shell/backup/restored_session_rows.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace shell {

namespace {

// Mends the counters of the open `table`; answers whether any was below.
bool MendTableCounters(zod::TZODTable& table) {
    std::vector<int> autoIncFields;
    for (int i = 0; i < table.FieldCount(); ++i)
        if (table.Fields()[i].DataType() == platform::ftAutoInc) autoIncFields.push_back(i);
    bool mended = false;
    for (const int index : autoIncFields) {
        platform::TField& field = table.Fields()[index];
        // In the field's order the last row holds the largest value.
        table.SetIndexByFields({field.FieldName()}, {"ASC"}, {"CASE"});
        table.Last();
        if (table.Eof() && table.Bof()) continue;
        if (field.IsNull()) continue;
        const int64_t largest = field.AsLargeInt();
        if (table.RaiseLastAutoIncValue(index, largest) < largest) mended = true;
    }
    return mended;
}

} // namespace

std::vector<std::string> MendRecordCounters(zod::TZODDatabase& database) {
    zod::TZODStringList names;
    database.GetTablesList(names);
    std::vector<std::string> mended;
    for (const std::string& name : names) {
        zod::TZODTable table;
        table.SetDatabaseName(database.GetDatabaseName());
        table.SetSessionName(database.GetSessionName());
        table.SetTableName(name);
        table.Open();
        if (MendTableCounters(table)) mended.push_back(name);
        table.Close();
    }
    return mended;
}

std::vector<std::string> MendRestoredDatabase(const std::string& databaseFile) {
    std::error_code error;
    if (databaseFile.empty() || !std::filesystem::is_regular_file(databaseFile, error)) return {};
    zod::TZODDatabase database;
    // A name of its own: the program's components of the year database
    // are closed while a restore runs, and stay apart from this one.
    database.SetDatabaseName("RestoredYearDatabase");
    database.SetDatabaseFileName(databaseFile);
    database.Password = std::string(datamodel::kCurrentYearPassword);
    database.MultiUser = true;
    database.SilentMode = true;
    try {
        database.Open();
    } catch (const zod::EZODException&) {
        // Not a database the program can open: nothing to mend here, and
        // the program's own open reports it.
        return {};
    }
    std::vector<std::string> mended = MendRecordCounters(database);
    ClearRestoredSessionRows(database);
    database.Close();
    return mended;
}

std::string RecordCountersMendedText(const std::vector<std::string>& tables) {
    std::string text = "The restored database had record counters below its records in: ";
    for (size_t i = 0; i < tables.size(); ++i) {
        if (i != 0) text += ", ";
        const int form = datamodel::FindFormTypeByTableName(tables[i]);
        if (form < 0) {
            text += tables[i];
            continue;
        }
        text += datamodel::FormTypeByNumber(form)->FormName;
        text += " (" + tables[i].substr(datamodel::FormTypeByNumber(form)->TablePrefix.size()) + ")";
    }
    text += ". They were mended, and new returns can be saved.";
    return text;
}

} // namespace shell
