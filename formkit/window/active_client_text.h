// The active client's values as the data module's client table holds
// them, for the dialogs of a filing run that show or read them: the table
// is moved to the client's row when it stands elsewhere. The thread that
// owns the database session.
#pragma once

#include <string>
#include <string_view>

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

// Column `column` of client `clientId`'s row, trimmed; "" when the table
// is closed or holds no such client, and for a null value.
std::string ActiveClientText(zod::TZODTable& client, const std::string& clientId, std::string_view column);

} // namespace formkit
