// Record look-ups (see record_routines.h).
#include "datamodel/record_routines.h"

#include "engine/access/table.h"

namespace datamodel {

std::string ClientIdFilter(std::string_view clientId) {
    std::string filter = "ID='";
    for (const char c : clientId) {
        filter += c;
        if (c == '\'') filter += '\'';
    }
    filter += '\'';
    return filter;
}

void AimAtSameTable(zod::TZODTable& probe, const zod::TZODTable& table) {
    probe.SetSessionName(table.GetSessionName());
    if (table.GetInMemory()) probe.SetInMemory(true);
    probe.SetDatabaseName(table.GetDatabaseName());
    probe.SetTableName(table.GetTableName());
}

bool RecordExists(std::span<const platform::Variant> keyValues, const zod::TZODTable& table,
                  std::string_view indexName, std::string_view clientId) {
    zod::TZODTable probe;
    AimAtSameTable(probe, table);
    probe.SetIndexName(indexName);
    if (!clientId.empty()) {
        probe.SetFilter(ClientIdFilter(clientId));
        probe.SetFiltered(true);
    }
    probe.Open();
    const bool found = probe.FindKey(keyValues);
    probe.Close();
    return found;
}

} // namespace datamodel
