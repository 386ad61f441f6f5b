// TZODTemporaryDatabaseData: the temporary database "TEMP" that holds query
// results and scratch tables (TZODTemporaryTableData). It has no page
// manager (each table has its own), hands out object IDs from a counter of
// its own and frees every table object, and with them their temporary
// files, when it is destroyed. How the one object of the process is made,
// found and freed is the access layer's business.
//
// Thread safety: the table-layer lock of TZODDatabaseData; GetNextObjectID
// and the table list take it themselves.
#pragma once

#include "engine/storage/table/table_data.h"
#include "engine/storage/temporary/temporary_table_data.h"

#include <cstdint>
#include <string_view>

namespace zod {

class TZODTemporaryDatabaseData final : public TZODDatabaseData {
public:
    static constexpr std::string_view kDatabaseName = "TEMP";

    // "TEMP", without sessions, tables or page manager; ObjectIDCounter 0.
    // Every table it creates gets `budgets` (tests lower them).
    explicit TZODTemporaryDatabaseData(const TZODTemporaryBudgets& budgets = {});
    // Frees every table object, last first, whatever cursors they still
    // name; nothing raises.
    ~TZODTemporaryDatabaseData() override;

    // A new TZODTemporaryTableData named after the cursor's table, with
    // GrowBy 1000, WriteBufferRecords 10 and the database's budgets,
    // appended to TableDatas.
    TZODTableData* CreateTableData(TZODCursor& cursor) override;
    // Under the lock, ObjectIDCounter + 1, which it becomes.
    int32_t GetNextObjectID() override;

    int32_t ObjectIDCounter() const { return objectIDCounter_; }

private:
    TZODTemporaryBudgets budgets_;
    int32_t objectIDCounter_ = 0;
};

} // namespace zod
