// ClientActivation: activation and release of the run's client, and the
// session counts over ActiveUsers.
#include "clients/client_activation.h"

#include "datamodel/comma_text.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/shared_table_events.h"
#include "datamodel/string_resources.h"
#include "datamodel/system_routines.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "platform/variant/variant.h"
#include "quillory/tax_year.h"

#include <string>
#include <utility>

namespace clients {

namespace client_activation {
namespace {

// The program's tax year: the last four characters of the year tag.
std::string_view ProgramYear() {
    const std::string_view tag = quillory::kYearDatabaseAlias;
    return tag.substr(tag.size() - 4);
}

// Runs `step`; with `quietly`, an error of the step is dropped so that the
// error that is already on its way reaches the user.
template <typename Step>
void RunFinalStep(bool quietly, Step&& step) {
    if (!quietly) {
        step();
        return;
    }
    try {
        step();
    } catch (...) {
    }
}

// Drops a pending edit or insert of an open table.
void CancelEdit(zod::TZODTable& table) {
    if (table.Active() && (table.State() == platform::dsEdit || table.State() == platform::dsInsert))
        table.Cancel();
}

// Appends `value` to `text` as an entry of comma text.
void AppendCommaEntry(std::string& text, const std::string& value) {
    if (!text.empty()) text += ',';
    datamodel::AppendCommaTextValue(text, value);
}

// True when the current ActiveUsers row counts for `clientId` (trimmed).
bool RowCountsFor(zod::TZODTable& users, std::string_view clientId) {
    if (!datamodel::HasText(users.FieldByName("UserID").AsString())) return false;
    const std::string rowClient = datamodel::TrimStr(users.FieldByName("ClientID").AsString());
    if (clientId.empty()) return !rowClient.empty();
    return rowClient == clientId;
}

} // namespace
} // namespace client_activation

ClientActivation::ClientActivation(ClientActivationServices services)
    : services_(std::move(services)), client_(std::make_unique<zod::TZODTable>()) {
    client_->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    client_->SetTableName("Client");
    client_->SetIndexName("CLIENT");
    client_->BeforeOpen = [](platform::TDataSet& dataSet) {
        datamodel::EnsureSharedTableFields(dataSet, datamodel::SharedTableLayout::Client);
    };
    datamodel::ProgramValues& program = services_.Program;
    client_->OnCalcFields = [&program](platform::TDataSet& dataSet) { datamodel::ClientCalcFields(dataSet, program); };
}

ClientActivation::~ClientActivation() = default;

std::string ClientActivation::UserName() const {
    return services_.LogonUserName ? services_.LogonUserName() : datamodel::GetLogonUserName();
}

bool ClientActivation::EditSessionRow() {
    zod::TZODTable& users = services_.DataModule.ActiveUsers();
    const std::string userName = UserName();
    const std::string& guid = services_.Program.SessionGuid;
    for (users.First(); !users.Eof(); users.Next()) {
        if (datamodel::TrimStr(users.FieldByName("UserID").AsString()) == userName &&
            datamodel::TrimStr(users.FieldByName("MyGuid").AsString()) == guid) {
            users.Edit();
            return false;
        }
    }
    users.Append();
    return true;
}

void ClientActivation::WriteSessionRow(std::string_view clientId) {
    datamodel::TQLDM& dm = services_.DataModule;
    zod::TZODTable& users = dm.ActiveUsers();
    dm.StartTransaction();
    const bool appended = EditSessionRow();
    users.FieldByName("ClientID").SetAsString(std::string(clientId));
    if (appended) {
        users.FieldByName("UserID").SetAsString(UserName());
        users.FieldByName("LogonDate").SetAsDateTime(platform::Now());
        users.FieldByName("MyGuid").SetAsString(services_.Program.SessionGuid);
    }
    users.Post();
    dm.Commit();
}

void ClientActivation::ActivateClient(std::string_view clientId) {
    if (clientId.empty()) return;
    services_.MainWindow.SetBusyCursor(true);
    const std::string indexName = client_->GetIndexName();
    try {
        ActivateSteps(clientId);
    } catch (...) {
        FinishActivation(indexName, true);
        throw;
    }
    FinishActivation(indexName, false);
}

void ClientActivation::ActivateSteps(std::string_view clientId) {
    datamodel::TQLDM& dm = services_.DataModule;
    zod::TZODTable& shared = dm.Client();
    client_->SetIndexName("CLIENT");
    shared.SetIndexName("CLIENT");
    services_.MainWindow.StopMessageTimer();
    // The window opens its table when it is made; without the window it is
    // opened here, which reads it afresh as well.
    if (client_->Active())
        client_->Refresh();
    else
        client_->Open();
    shared.Refresh();

    const platform::Variant key[] = {platform::Variant::FromString(std::string(clientId))};
    if (!client_->FindKey(key)) throw platform::EAbort();
    if (client_->FieldByName("InActive").AsBoolean()) throw platform::EAbort();

    // A client of a later reporting year than the program's cannot be
    // opened; earlier years can.
    const std::string id = client_->FieldByName("Id").AsString();
    const platform::TDateTime programDate = platform::StrToDate("12/31/" + std::string(client_activation::ProgramYear()));
    const platform::TDateTime clientDate = platform::StrToDate("1/1/" + client_->FieldByName("TaxYear").AsString());
    if (clientDate > programDate)
        datamodel::ErrorAbortResFmt(services_.Dialogs, datamodel::kStrCannotOpenClient, id);

    if (!shared.FindKey(key)) throw platform::EAbort();

    WriteSessionRow(id);
    services_.Program.ActiveClientID = id;
}

void ClientActivation::FinishActivation(const std::string& indexName, bool quietly) {
    datamodel::TQLDM& dm = services_.DataModule;
    zod::TZODTable& shared = dm.Client();
    zod::TZODTable& users = dm.ActiveUsers();
    using client_activation::RunFinalStep;
    RunFinalStep(quietly, [&dm] { dm.Rollback(); });
    RunFinalStep(quietly, [this] { client_activation::CancelEdit(*client_); });
    RunFinalStep(quietly, [&shared] { client_activation::CancelEdit(shared); });
    RunFinalStep(quietly, [&users] { client_activation::CancelEdit(users); });
    RunFinalStep(quietly, [this, &indexName] { client_->SetIndexName(indexName); });
    RunFinalStep(quietly, [&shared, &indexName] { shared.SetIndexName(indexName); });
    RunFinalStep(quietly, [&users] {
        if (users.Active()) users.Refresh();
    });
    services_.MainWindow.SetBusyCursor(false);
    services_.MainWindow.StartMessageTimer();
}

void ClientActivation::ReleaseClient() {
    services_.MainWindow.StopMessageTimer();
    try {
        services_.DataModule.StartTransaction();
        services_.MainWindow.SetBusyCursor(true);
        WriteSessionRow("");
        services_.Program.ActiveClientID.clear();
    } catch (...) {
        FinishRelease(true);
        throw;
    }
    FinishRelease(false);
}

void ClientActivation::FinishRelease(bool quietly) {
    datamodel::TQLDM& dm = services_.DataModule;
    zod::TZODTable& users = dm.ActiveUsers();
    using client_activation::RunFinalStep;
    RunFinalStep(quietly, [&dm] { dm.Rollback(); });
    RunFinalStep(quietly, [&users] { client_activation::CancelEdit(users); });
    RunFinalStep(quietly, [&users] {
        if (users.Active()) users.Refresh();
    });
    services_.MainWindow.StartMessageTimer();
    services_.MainWindow.SetBusyCursor(false);
}

int32_t ClientActivation::CountClientSessions(std::string_view clientId) {
    zod::TZODTable& users = services_.DataModule.ActiveUsers();
    if (!users.Active()) return 0;
    const std::string id = datamodel::TrimStr(clientId);
    int32_t count = 0;
    for (users.First(); !users.Eof(); users.Next())
        if (client_activation::RowCountsFor(users, id)) ++count;
    return count;
}

std::string ClientActivation::ClientUsersText(std::string_view clientId) {
    zod::TZODTable& users = services_.DataModule.ActiveUsers();
    std::string text;
    if (!users.Active()) return text;
    const std::string id = datamodel::TrimStr(clientId);
    for (users.First(); !users.Eof(); users.Next())
        if (client_activation::RowCountsFor(users, id))
            client_activation::AppendCommaEntry(text, users.FieldByName("UserID").AsString());
    return text;
}

bool ClientActivation::IsActiveInThisSession(std::string_view clientId) {
    zod::TZODTable& users = services_.DataModule.ActiveUsers();
    if (!users.Active()) return false;
    const std::string userName = UserName();
    const std::string& guid = services_.Program.SessionGuid;
    for (users.First(); !users.Eof(); users.Next()) {
        if (datamodel::TrimStr(users.FieldByName("UserID").AsString()) == userName &&
            datamodel::TrimStr(users.FieldByName("MyGuid").AsString()) == guid)
            return datamodel::TrimStr(users.FieldByName("ClientID").AsString()) == datamodel::TrimStr(clientId);
    }
    return false;
}

} // namespace clients
