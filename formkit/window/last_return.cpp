// The last return of a form's table, read through a cursor of its own.
#include "formkit/window/last_return.h"

#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"

namespace formkit {

bool ReadLastReturn(const zod::TZODTable& returns, const std::function<void(const platform::TDataSet&)>& use) {
    zod::TZODTable last;
    last.SetSessionName(returns.GetSessionName());
    last.SetDatabaseName(returns.GetDatabaseName());
    last.SetTableName(returns.GetTableName());
    try {
        last.Open();
        const bool found = !last.IsEmpty();
        if (found) {
            last.Last();
            use(last);
        }
        last.Close();
        return found;
    } catch (const platform::Exception&) {
        return false;
    }
}

} // namespace formkit
