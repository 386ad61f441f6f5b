// The result-tree adapter of the query statements (see select_result_tree.h).
#include "engine/sql/statements/select_result_tree.h"

#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/access/local_cursor.h"

#include <exception>

namespace zod {

TZODCursor* TZODSelectResultTree::ResultCursor() {
    TZODSQLTable* table = root_->ResultTable.get();
    return table != nullptr ? table->Cursor() : nullptr;
}

bool TZODSelectResultTree::ImportResultInto(bool inMemory, std::string_view databaseName,
                                            std::string_view sessionName, std::string_view tableName,
                                            std::string& errorText) {
    TZODSQLTable* source = root_->ResultTable.get();
    if (source == nullptr) {
        errorText = "no result";
        return false;
    }
    try {
        TZODSQLTable target(source->Catalog());
        target.InMemory = inMemory;
        target.DatabaseName = inMemory ? std::string("MEMORY") : std::string(databaseName);
        target.SessionName = std::string(sessionName);
        target.TableName = std::string(tableName);
        const TZODFieldDefs& shown = source->Cursor()->VisibleFieldDefs;
        for (int32_t i = 0; i < shown.Count(); ++i) {
            const TZODFieldDef& sourceDef = shown.GetFieldDef(i);
            TZODFieldDef& def = target.FieldDefs().AddFieldDef();
            def.Name = sourceDef.Name;
            def.SetDataType(sourceDef.AdvancedType, sourceDef.Size);
        }
        target.CreateTable();
        target.Open();
        for (source->First(); !source->Eof(); source->Next()) {
            target.Insert();
            for (int32_t i = 0; i < source->FieldCount(); ++i) source->CopyFieldValue(i, false, target, i);
            target.Post();
        }
        return true;
    } catch (const std::exception& e) {
        errorText = e.what();
        return false;
    }
}

} // namespace zod
