// TZODMemoryDatabaseData: the "MEMORY" database. See memory_database_data.h.
#include "engine/storage/memory/memory_database_data.h"

#include "engine/storage/memory/memory_table_data.h"

#include <memory>
#include <string>

namespace zod {

TZODMemoryDatabaseData::TZODMemoryDatabaseData() : TZODDatabaseData(std::string(kDatabaseName)) {}

TZODMemoryDatabaseData::~TZODMemoryDatabaseData() {
    // The tables go while this object is whole: their destructors may still
    // reach the database (its lock).
    TZODDatabaseLock lock(*this);
    while (!TableDatas.empty()) {
        if (TableDatas.back() == nullptr) {
            TableDatas.pop_back();
            continue;
        }
        const size_t before = TableDatas.size();
        FreeTableData(TableDatas.back().get());
        if (TableDatas.size() == before) TableDatas.pop_back();
    }
}

TZODTableData* TZODMemoryDatabaseData::CreateTableData(TZODCursor& cursor) {
    TZODDatabaseLock lock(*this);
    return AddTableData(std::make_unique<TZODMemoryTableData>(*this, cursor.TableName));
}

int32_t TZODMemoryDatabaseData::GetNextObjectID() {
    TZODDatabaseLock lock(*this);
    return ++objectIDCounter_;
}

} // namespace zod
