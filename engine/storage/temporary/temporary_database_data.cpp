// TZODTemporaryDatabaseData: the "TEMP" database. See
// temporary_database_data.h.
#include "engine/storage/temporary/temporary_database_data.h"

#include <memory>
#include <string>

namespace zod {

TZODTemporaryDatabaseData::TZODTemporaryDatabaseData(const TZODTemporaryBudgets& budgets)
    : TZODDatabaseData(std::string(kDatabaseName)), budgets_(budgets) {}

TZODTemporaryDatabaseData::~TZODTemporaryDatabaseData() {
    // The tables go while this object is whole, each out of the list before
    // it is destroyed.
    TZODDatabaseLock lock(*this);
    while (!TableDatas.empty()) {
        std::unique_ptr<TZODTableData> table = std::move(TableDatas.back());
        TableDatas.pop_back();
    }
}

TZODTableData* TZODTemporaryDatabaseData::CreateTableData(TZODCursor& cursor) {
    TZODDatabaseLock lock(*this);
    return AddTableData(std::make_unique<TZODTemporaryTableData>(*this, cursor.TableName,
                                                                 TZODTemporaryRecordManager::DefaultGrowBy,
                                                                 TZODTemporaryRecordManager::DefaultWriteBufferRecords,
                                                                 budgets_));
}

int32_t TZODTemporaryDatabaseData::GetNextObjectID() {
    TZODDatabaseLock lock(*this);
    return ++objectIDCounter_;
}

} // namespace zod
