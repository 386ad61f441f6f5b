// The rebuild of the recipient and employee lists (see
// master_list_rebuild.h).
#include "clients/master_list_rebuild.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"

#include <algorithm>

namespace clients {
namespace master_list_rebuild {
namespace {

constexpr size_t kPrefixLength = 4;
constexpr std::string_view kCorrectionPrefix = "TW2C";

bool HasMasterPrefix(MasterKind kind, std::string_view tableName) {
    const std::string_view prefix = tableName.substr(0, kPrefixLength);
    if (kind == MasterKind::Employees && prefix == kCorrectionPrefix) return false;
    const std::string_view family = kind == MasterKind::Recipients ? "1" : "2";
    return std::any_of(datamodel::FormTypes.begin(), datamodel::FormTypes.end(),
                       [&](const datamodel::TFormTypeInfo& form) {
                           return form.Family == family && !form.TablePrefix.empty() && form.TablePrefix == prefix;
                       });
}

// Rolls back a transaction this run started and left open.
class OpenTransactionGuard {
public:
    explicit OpenTransactionGuard(zod::TZODDatabase& database) : database_(database) {
        if (!database_.InTransaction()) {
            database_.StartTransaction();
            started_ = true;
        }
    }
    ~OpenTransactionGuard() {
        if (!started_ || !database_.InTransaction()) return;
        try {
            database_.Rollback();
        } catch (...) {
            // The error that got here first is the one to report.
        }
    }
    OpenTransactionGuard(const OpenTransactionGuard&) = delete;
    OpenTransactionGuard& operator=(const OpenTransactionGuard&) = delete;

    void Commit() {
        if (started_) database_.Commit(true);
    }

private:
    zod::TZODDatabase& database_;
    bool started_ = false;
};

// Posts every return of `tableName` into the list of `kind`.
void PostTableToMaster(datamodel::TQLDM& dataModule, MasterKind kind, const std::string& tableName) {
    zod::TZODDatabase& database = dataModule.ZEVIRezuZaduBase();
    zod::TZODTable returns;
    returns.SetDatabaseName(database.GetDatabaseName());
    returns.SetTableName(tableName);
    returns.SetIndexName("IX_DEFAULT");
    returns.Open();
    OpenTransactionGuard transaction(database);
    for (returns.First(); !returns.Eof(); returns.Next()) {
        const int32_t counter = returns.FieldByName("Counter").AsInteger();
        if (kind == MasterKind::Recipients)
            dataModule.PostToRecipientMaster(returns, counter);
        else
            dataModule.PostToEmployeeMaster(returns, counter);
    }
    transaction.Commit();
    returns.Close();
}

} // namespace
} // namespace master_list_rebuild

std::vector<std::string> MasterReturnTables(MasterKind kind, std::span<const std::string> tables) {
    std::vector<std::string> chosen;
    for (const std::string& name : tables) {
        if (name.size() <= master_list_rebuild::kPrefixLength) continue;
        if (master_list_rebuild::HasMasterPrefix(kind, name)) chosen.push_back(name);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

bool RebuildMasterList(datamodel::TQLDM& dataModule, MasterKind kind) {
    const bool current =
        kind == MasterKind::Recipients ? dataModule.RecipientMasterCurrent() : dataModule.EmployeeMasterCurrent();
    if (current) return false;
    zod::TZODStringList names;
    dataModule.ZEVIRezuZaduBase().GetTablesList(names);
    for (const std::string& table : MasterReturnTables(kind, names))
        master_list_rebuild::PostTableToMaster(dataModule, kind, table);
    if (kind == MasterKind::Recipients)
        dataModule.SetRecipientMasterCurrent(true);
    else
        dataModule.SetEmployeeMasterCurrent(true);
    return true;
}

} // namespace clients
