// TZODMemoryDatabaseData: the in-memory database "MEMORY", whose tables
// (TZODMemoryTableData) live in process memory only. It has no page
// manager (each table has its own), hands out object IDs from a counter of
// its own and frees every table object when it is destroyed. How the one
// object of the process is made, found and freed is the access layer's
// business.
//
// Thread safety: the table-layer lock of TZODDatabaseData; GetNextObjectID
// and the table list take it themselves.
#pragma once

#include "engine/storage/table/table_data.h"

#include <cstdint>
#include <string_view>

namespace zod {

class TZODMemoryDatabaseData final : public TZODDatabaseData {
public:
    static constexpr std::string_view kDatabaseName = "MEMORY";

    // "MEMORY", without sessions, tables or page manager; ObjectIDCounter 0.
    TZODMemoryDatabaseData();
    // Frees every table object, last first, whatever cursors they still
    // name; nothing raises.
    ~TZODMemoryDatabaseData() override;

    // A new TZODMemoryTableData named after the cursor's table, growing by
    // TZODMemoryRecordManager::DefaultGrowBy slots, appended to TableDatas.
    TZODTableData* CreateTableData(TZODCursor& cursor) override;
    // Under the lock, ObjectIDCounter + 1, which it becomes.
    int32_t GetNextObjectID() override;

    int32_t ObjectIDCounter() const { return objectIDCounter_; }

private:
    int32_t objectIDCounter_ = 0;
};

} // namespace zod
