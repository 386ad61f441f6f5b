// The copy of one prior-year client into the current year (see
// client_roll_forward_internal.h): the exclusion tests, the duplicate check
// before anything is written, and the Client row with its state ids and
// ALE group members in one transaction that a failure rolls back.
#include "clients/roll_forward/client_roll_forward_internal.h"

#include "datamodel/ale_group_unlimited.h"
#include "datamodel/client_password_columns.h"
#include "datamodel/data_module.h"
#include "datamodel/text_routines.h"
#include "engine/access/engine_error.h"
#include "engine/access/table.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/base/exception.h"
#include "platform/text/ansi_case.h"
#include "quillory/tax_year.h"

#include <exception>
#include <string>
#include <utility>

namespace clients::client_roll_forward {

namespace {

// The column the roll-forward never copies.
constexpr std::string_view kNotCopied = "T98AcqDate";
// One lock flag per form type, none locked.
constexpr size_t kLockedFormsLength = 64;

bool IsSet(const platform::TDataSet& row, std::string_view column) {
    const platform::TField* field = row.FindField(column);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}

// Sets `to` from `value`; a value the column refuses leaves it as it was.
void CopyValue(platform::TDataSet& target, std::string_view column, const platform::Variant& value) {
    platform::TField* to = target.FindField(column);
    if (to == nullptr || to->Calculated()) return;
    try {
        to->SetAsVariant(value);
    } catch (const platform::Exception&) {
        // This one value stays out of the copy.
    }
}

// Appends a row to `target`, copies `values` into it and posts it; a row
// that cannot be posted is cancelled and left out.
void AppendCopy(platform::TDataSet& target, const RowValues& values) {
    target.Append();
    try {
        for (const auto& [column, value] : values) CopyValue(target, column, value);
        target.Post();
    } catch (const platform::Exception&) {
        target.Cancel();
    }
}

void CancelPendingInsert(platform::TDataSet& table) noexcept {
    try {
        if (table.State() == platform::dsInsert || table.State() == platform::dsEdit) table.Cancel();
    } catch (const std::exception&) {
        // The refresh that follows reads the table again.
    }
}

void RefreshQuietly(platform::TDataSet& table) noexcept {
    try {
        if (table.Active()) table.Refresh();
    } catch (const std::exception&) {
        // The run's end refreshes the tables once more.
    }
}

std::string DuplicateWarning(std::string_view id) {
    return std::string(kDuplicatePrefix) + std::string(id) + std::string(kDuplicateSuffix);
}

} // namespace

bool Excluded(const ClientRollForwardOptions& options, const platform::TDataSet& priorClient) {
    if (options.ExcludeInactive && IsSet(priorClient, "InActive")) return true;
    if (options.ExcludeTerminated && IsSet(priorClient, "MMREFTermBusiness")) return true;
    if (options.ExcludeFinalReturn && IsSet(priorClient, "FinalReturn")) return true;
    if (options.ExcludeTaxReportPrior && priorClient.FieldByName("TaxYear").AsString() != quillory::kPriorTaxYear)
        return true;
    if (options.ExcludeCorrectedReturns && IsSet(priorClient, "CorrectedReturns")) return true;
    if (!options.SpecificClientId.empty() &&
        !platform::AnsiSameText(datamodel::TrimStr(priorClient.FieldByName("Id").AsString()),
                                options.SpecificClientId))
        return true;
    return false;
}

ClientCopier::ClientCopier(datamodel::TQLDM& dataModule, const ClientRollForwardOptions& options,
                           const PriorYearDependents& dependents, std::set<std::string> currentIds)
    : dataModule_(dataModule), options_(options), dependents_(dependents), currentIds_(std::move(currentIds)) {}

std::optional<std::string> ClientCopier::Copy(platform::TDataSet& priorClient) {
    // The new row's Id is the prior row's; checked before anything is
    // written, so a client on file keeps what it has.
    const std::string id = priorClient.FieldByName("Id").AsString();
    if (currentIds_.contains(ClientIdKey(id))) return DuplicateWarning(id);

    std::string warning;
    try {
        dataModule_.StartTransaction();
        WriteClient(priorClient);
        dataModule_.Commit();
        currentIds_.insert(ClientIdKey(id));
        return std::nullopt;
    } catch (const zod::EZODEngineError& error) {
        warning = error.ErrorCode() == kDuplicateKeyCode ? DuplicateWarning(id) : id + ": " + error.Message();
    } catch (const zod::EZODException& error) {
        warning = id + ": " + error.Message();
    } catch (const std::exception& error) {
        warning = std::string(kFailedPrefix) + id + ": " + error.what();
    }
    Undo();
    return warning;
}

void ClientCopier::WriteClient(platform::TDataSet& priorClient) {
    zod::TZODTable& client = dataModule_.Client();
    client.Append();
    for (const auto& field : priorClient.Fields()) {
        if (platform::AnsiSameText(field->FieldName(), kNotCopied)) continue;
        CopyValue(client, field->FieldName(), field->AsVariant());
    }
    client.FieldByName("TaxYear").SetAsString(quillory::kTaxYear);
    if (options_.DoNotCopyNotes) client.FieldByName("Notes").SetAsString("");
    client.FieldByName("LockedForms").SetAsString(std::string(kLockedFormsLength, '0'));
    if (!options_.MaintainSecurity)
        for (const std::string_view column : datamodel::kClientPasswordColumns) client.FieldByName(column).SetAsString("");

    const std::string id = client.FieldByName("Id").AsString();
    WriteStateIds(id);
    client.Post();
    WriteMembers(id);
}

void ClientCopier::WriteStateIds(const std::string& clientId) {
    for (const RowValues& row : dependents_.StateIdsOf(clientId)) AppendCopy(dataModule_.Csid(), row);
}

void ClientCopier::WriteMembers(const std::string& clientId) {
    const std::span<const RowValues> members = dependents_.MembersOf(clientId);
    if (members.empty()) return;
    datamodel::ScopedALEGroupUnlimited unlimited(dataModule_);
    for (const RowValues& row : members) AppendCopy(dataModule_.ALEGroup(), row);
}

void ClientCopier::Undo() noexcept {
    for (platform::TDataSet* table : {static_cast<platform::TDataSet*>(&dataModule_.ALEGroup()),
                                      static_cast<platform::TDataSet*>(&dataModule_.Csid()),
                                      static_cast<platform::TDataSet*>(&dataModule_.Client())})
        CancelPendingInsert(*table);
    try {
        dataModule_.Rollback();
    } catch (const std::exception&) {
        // The engine ends a transaction it cannot roll back itself.
    }
    for (platform::TDataSet* table : {static_cast<platform::TDataSet*>(&dataModule_.Client()),
                                      static_cast<platform::TDataSet*>(&dataModule_.Csid()),
                                      static_cast<platform::TDataSet*>(&dataModule_.ALEGroup())})
        RefreshQuietly(*table);
}

} // namespace clients::client_roll_forward
