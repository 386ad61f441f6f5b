// Checking the return table of a bulk TIN matching response line against
// the form registry and table Client (see bulk_tin_response_return_table.h).
#include "datamodel/bulk_tin_response_return_table.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

namespace datamodel {

BulkTinReturnTables::BulkTinReturnTables(TQLDM& dataModule) : clientQuery_(std::make_unique<zod::TZODQuery>()) {
    clientQuery_->SetDatabaseName(dataModule.ZEVIRezuZaduBase().GetDatabaseName());
    clientQuery_->SetSQL("SELECT ID FROM CLIENT WHERE UPPER(TRIM(ID)) = :ID");
}

BulkTinReturnTables::~BulkTinReturnTables() = default;

std::optional<std::string> BulkTinReturnTables::StoredClientId(const std::string& upperId) {
    if (const auto found = clients_.find(upperId); found != clients_.end()) return found->second;
    std::optional<std::string> stored;
    zod::TZODQuery& query = *clientQuery_;
    query.ParamByName("ID").SetAsString(upperId);
    query.Open();
    try {
        if (!query.Eof()) stored = platform::TrimStr(query.FieldByName("ID").AsString());
    } catch (...) {
        query.Close();
        throw;
    }
    query.Close();
    clients_.emplace(upperId, stored);
    return stored;
}

BulkTinReturnTableCheck BulkTinReturnTables::Check(std::string_view formId, std::string_view clientId) {
    BulkTinReturnTableCheck check;
    const int formType = formId.size() == 4 ? FindFormTypeByTableName(formId) : -1;
    const TFormTypeInfo* form = FormTypeByNumber(formType);
    if (form == nullptr || form->TablePrefix != formId || !HasFormFlag(*form, FormFlag::TinMatching)) {
        check.Problem = "Tax form \"" + std::string(formId) + "\" not found";
        return check;
    }
    const std::string id = platform::AnsiUpperCase(platform::TrimView(clientId));
    const std::optional<std::string> stored = id.empty() ? std::nullopt : StoredClientId(id);
    // An id that would break out of the quoted table name is never a table.
    if (!stored || stored->find('"') != std::string::npos) {
        check.Problem = "Client ID \"" + std::string(clientId) + "\" not found";
        return check;
    }
    check.TableName = std::string(formId) + *stored;
    return check;
}

} // namespace datamodel
