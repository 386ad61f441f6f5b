// What the client roll-forward reads before it copies (see
// client_roll_forward_internal.h): the prior-year tables opened and closed,
// the prior-year client count, the current-year client ids, the combo's
// choices and the prior-year state ids and ALE group members by client.
#include "clients/roll_forward/client_roll_forward.h"
#include "clients/roll_forward/client_roll_forward_internal.h"

#include "datamodel/data_module.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/text/ansi_case.h"

#include <algorithm>
#include <string>

namespace clients {

namespace client_roll_forward {
namespace {

void DisconnectPriorYear(datamodel::TQLDM& dataModule) {
    if (dataModule.DOVUYearDataBase().GetConnected()) dataModule.DOVUYearDataBase().Close();
}

void OpenPriorYearTable(zod::TZODTable& table, std::string_view tableName) {
    table.Close();
    table.SetTableName(std::string(tableName));
    table.Open();
}

// The current row of `table` by column name; `skipped` (compared regardless
// of case) left out.
RowValues ReadRow(const platform::TDataSet& table, std::string_view skipped) {
    RowValues row;
    row.reserve(static_cast<size_t>(table.FieldCount()));
    for (const auto& field : table.Fields()) {
        if (!skipped.empty() && platform::AnsiSameText(field->FieldName(), skipped)) continue;
        row.emplace_back(field->FieldName(), field->AsVariant());
    }
    return row;
}

// Every row of `table` by its ClientID.
void ReadByClient(platform::TDataSet& table, std::string_view skipped,
                  std::map<std::string, std::vector<RowValues>>& rows) {
    rows.clear();
    const platform::TField& clientId = table.FieldByName("ClientID");
    for (table.First(); !table.Eof(); table.Next()) rows[clientId.AsString()].push_back(ReadRow(table, skipped));
}

std::span<const RowValues> RowsOf(const std::map<std::string, std::vector<RowValues>>& rows,
                                  const std::string& clientId) {
    const auto found = rows.find(clientId);
    if (found == rows.end()) return {};
    return found->second;
}

} // namespace

PriorYearTables::~PriorYearTables() { Close(); }

void PriorYearTables::Open() {
    DisconnectPriorYear(dataModule_);
    try {
        OpenPriorYearTable(dataModule_.RollForwardTable(), kClientTable);
        OpenPriorYearTable(dataModule_.RollForwardTable1(), kStateIdTable);
        OpenPriorYearTable(dataModule_.RollForwardTable2(), kMemberTable);
    } catch (...) {
        Close();
        throw;
    }
}

void PriorYearTables::Close() noexcept {
    for (zod::TZODTable* table :
         {&dataModule_.RollForwardTable(), &dataModule_.RollForwardTable1(), &dataModule_.RollForwardTable2()}) {
        try {
            table->Close();
        } catch (const std::exception&) {
            // Disconnecting below ends what is left of it.
        }
    }
    try {
        DisconnectPriorYear(dataModule_);
    } catch (const std::exception&) {
        // Nothing is written through the prior-year connection.
    }
}

platform::TDataSet& PriorYearTables::Clients() { return dataModule_.RollForwardTable(); }
platform::TDataSet& PriorYearTables::StateIds() { return dataModule_.RollForwardTable1(); }
platform::TDataSet& PriorYearTables::Members() { return dataModule_.RollForwardTable2(); }

std::string ClientIdKey(std::string_view id) { return platform::AnsiUpperCase(datamodel::TrimStr(id)); }

std::set<std::string> CurrentYearClientIds() {
    zod::TZODQuery query;
    query.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    query.SetSQL("SELECT Id FROM Client");
    query.Open();
    std::set<std::string> ids;
    const platform::TField& id = query.FieldByName("Id");
    for (query.First(); !query.Eof(); query.Next()) ids.insert(ClientIdKey(id.AsString()));
    query.Close();
    return ids;
}

std::vector<std::string> ChoiceTexts(platform::TDataSet& priorClients, const std::set<std::string>& current) {
    std::vector<std::string> texts;
    const platform::TField& id = priorClients.FieldByName("Id");
    const platform::TField& name = priorClients.FieldByName("Name1");
    for (priorClients.First(); !priorClients.Eof(); priorClients.Next()) {
        if (current.contains(ClientIdKey(id.AsString()))) continue;
        texts.push_back(datamodel::PadRight(8, id.AsString()) + " : " + datamodel::TrimStr(name.AsString()));
    }
    priorClients.First();
    return texts;
}

void PriorYearDependents::Load(platform::TDataSet& stateIds, platform::TDataSet& members) {
    ReadByClient(stateIds, {}, stateIds_);
    // A member gets a new counter in the current year.
    ReadByClient(members, "Counter", members_);
}

std::span<const RowValues> PriorYearDependents::StateIdsOf(const std::string& clientId) const {
    return RowsOf(stateIds_, clientId);
}

std::span<const RowValues> PriorYearDependents::MembersOf(const std::string& clientId) const {
    return RowsOf(members_, clientId);
}

} // namespace client_roll_forward

int32_t CountPriorYearClients(datamodel::TQLDM& dataModule) {
    using namespace client_roll_forward;
    int32_t count = 0;
    try {
        DisconnectPriorYear(dataModule);
        OpenPriorYearTable(dataModule.RollForwardTable(), kClientTable);
        count = std::max(0, dataModule.RollForwardTable().RecordCount());
    } catch (const std::exception&) {
        // A prior year that cannot be read has no clients to offer.
        count = 0;
    }
    PriorYearTables(dataModule).Close();
    return count;
}

} // namespace clients
