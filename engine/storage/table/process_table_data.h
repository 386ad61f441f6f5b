// TZODProcessTableData: what the tables of the databases a process keeps for
// itself (the in-memory "MEMORY" and the temporary "TEMP") share, unlike the
// tables of a database file: the table object is the only copy of the table,
// so it frees itself when deleted; index changes are applied at once; and
// the table takes the name (letter case included) of the cursor that
// connects last.
//
// Thread safety: every operation runs under the database's lock.
#pragma once

#include "engine/storage/table/table_data.h"

#include <cstdint>
#include <string>

namespace zod {

class TZODProcessTableData : public TZODTableData {
public:
    using TZODTableData::TZODTableData;

    // The base check (20017 while cursors are connected and !force); then,
    // unless `force` is set while cursors are connected, the table frees
    // itself: nothing of it may be used after the call.
    void DeleteTable(TZODCursor* cursor, bool force) override;
    // TableName := the cursor's, then the base operation.
    void ConnectCursor(TZODCursor& cursor) override;
    // The base operations, then the page changes are applied for the
    // cursor's session unless it is in a transaction.
    int32_t AddIndex(TZODIndexDef& indexDef, TZODCursor* cursor) override;
    void DeleteIndex(int32_t indexID, TZODCursor* cursor) override;
};

} // namespace zod
