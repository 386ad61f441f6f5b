// The run's own cursor over a form window's table (see job_cursor.h).
#include "formkit/window/job_cursor.h"

#include "engine/access/table.h"

#include <memory>
#include <string>

namespace formkit {

std::unique_ptr<zod::TZODTable> OpenJobCursor(zod::TZODTable& windowTable) {
    // Must come first: the second cursor reads the table itself and would miss an edit still
    // pending in the window's record.
    windowTable.CheckBrowseMode();
    auto cursor = std::make_unique<zod::TZODTable>();
    cursor->SetSessionName(windowTable.GetSessionName());
    cursor->SetDatabaseName(windowTable.GetDatabaseName());
    cursor->SetTableName(windowTable.GetTableName());
    cursor->SetReadOnly(true);
    // The order is given either by field names or by index name; only one is set, and field names
    // win when the window has them.
    if (const std::string fields = windowTable.GetIndexFieldNames(); !fields.empty())
        cursor->SetIndexFieldNames(fields);
    else
        cursor->SetIndexName(windowTable.GetIndexName());
    // Filter and order are set before Open, so the cursor starts on the first record that the
    // window's filter admits.
    cursor->SetFilterOptions(windowTable.FilterOptions());
    cursor->SetFilterText(windowTable.Filter());
    cursor->SetFiltered(windowTable.Filtered());
    cursor->Open();
    return cursor;
}

} // namespace formkit
