// The active client's values read from the client table (see
// active_client_text.h).
#include "formkit/window/active_client_text.h"

#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"

namespace formkit {

std::string ActiveClientText(zod::TZODTable& client, const std::string& clientId, std::string_view column) {
    if (clientId.empty() || !client.Active() || client.IsEmpty()) return {};
    if (client.FieldByName("Id").AsString() != clientId &&
        !client.Locate("Id", platform::Variant::FromString(clientId), {}))
        return {};
    const platform::TField* field = client.FindField(column);
    return field != nullptr && !field->IsNull() ? platform::TrimStr(field->AsString()) : std::string();
}

} // namespace formkit
