// The data module's side of the shared tables' events: binding the
// handlers (shared_table_events.h) to the table components, the per-client
// filters of Csid and ALEGroup, and switching the shared post-error
// handler off and on for imports.
#include "datamodel/data_module.h"

#include "datamodel/shared_table_events.h"
#include "engine/access/table.h"
#include "platform/text/ansi_case.h"

#include <string>

namespace datamodel {

namespace {

// "ClientID='<id>'", the id quoted as the filter parser reads a text
// (each quote inside doubled).
std::string EventsClientFilter(std::string_view clientId) {
    std::string filter = "ClientID='";
    for (const char c : clientId) {
        filter += c;
        if (c == '\'') filter += '\'';
    }
    filter += '\'';
    return filter;
}

// The table whose post-error handler imports switch, by its name in any
// letter case; nullptr for another name.
zod::TZODTable* EventsPostErrorTable(TQLDM& module, std::string_view tableName) {
    const std::string name = platform::AnsiUpperCase(tableName);
    if (name == "CLIENT") return &module.Client();
    if (name == "CSID") return &module.Csid();
    if (name == "ALEGROUP") return &module.ALEGroup();
    if (name == "SPONSOR") return &module.Sponsors();
    return nullptr;
}

// A BeforeOpen handler that gives the table its persistent fields.
platform::TDataSetNotifyEvent EventsFieldsOf(SharedTableLayout layout) {
    return [layout](platform::TDataSet& dataSet) { EnsureSharedTableFields(dataSet, layout); };
}

} // namespace

void TQLDM::BindSharedTableEvents() {
    client_->BeforeOpen = EventsFieldsOf(SharedTableLayout::Client);
    client_->AfterInsert = [this](platform::TDataSet& dataSet) { ClientAfterInsert(dataSet, collaborators_.Program); };
    client_->AfterPost = [this](platform::TDataSet& dataSet) { ClientAfterPost(dataSet, collaborators_.Program, collaborators_.MainWindow); };
    client_->OnCalcFields = [this](platform::TDataSet& dataSet) { ClientCalcFields(dataSet, collaborators_.Program); };

    const platform::TDataSetErrorEvent errorHandler = ErrorHandler();
    for (zod::TZODTable* table : {client_.get(), csid_.get(), aleGroup_.get(), sponsors_.get()}) {
        table->OnDeleteError = errorHandler;
        table->OnEditError = errorHandler;
        table->OnPostError = errorHandler;
    }
    for (zod::TZODTable* table : {transmitter_.get(), recipient_.get(), employee_.get(), indicia_.get(),
                                  transmissions_.get(), acaTransmitter_.get()}) {
        table->OnEditError = errorHandler;
        table->OnPostError = errorHandler;
    }

    transmitter_->BeforeOpen = EventsFieldsOf(SharedTableLayout::Transmitter);
    transmitter_->AfterInsert = TransmitterAfterInsert;
    transmitter_->OnCalcFields = [this](platform::TDataSet& dataSet) { TransmitterCalcFields(dataSet, collaborators_.Program); };

    aleGroup_->BeforeOpen = EventsFieldsOf(SharedTableLayout::ALEGroup);
    aleGroup_->BeforeInsert = [this](platform::TDataSet& dataSet) {
        ALEGroupBeforeInsert(dataSet, collaborators_.Dialogs, aleGroupUnlimited_);
    };
    aleGroup_->AfterInsert = [this](platform::TDataSet& dataSet) { ALEGroupAfterInsert(dataSet, collaborators_.Program); };
    aleGroup_->BeforePost = [this](platform::TDataSet& dataSet) { ALEGroupBeforePost(dataSet, collaborators_.Dialogs, collaborators_.MainWindow); };
    aleGroup_->OnCalcFields = ALEGroupCalcFields;

    transmissions_->BeforeDelete = [this](platform::TDataSet& dataSet) {
        TransmissionsBeforeDelete(dataSet, collaborators_.Dialogs, collaborators_.Program);
    };
    transmissions_->AfterDelete = TransmissionsAfterDelete;

    sponsors_->BeforeOpen = EventsFieldsOf(SharedTableLayout::Sponsors);
    sponsors_->AfterInsert = SponsorsAfterInsert;
    sponsors_->BeforePost = [this](platform::TDataSet& dataSet) { SponsorsBeforePost(dataSet, collaborators_.Dialogs); };
    sponsors_->OnCalcFields = SponsorsCalcFields;

    pa1667_->BeforeOpen = EventsFieldsOf(SharedTableLayout::PA1667);
    pa1667_->OnCalcFields = PA1667CalcFields;
}

void TQLDM::FilterCSIDByClient(std::string_view clientId) { csid_->SetFilter(EventsClientFilter(clientId)); }

void TQLDM::FilterALEGroupByClient(std::string_view clientId) {
    aleGroup_->SetFilter(EventsClientFilter(clientId));
}

void TQLDM::DetachPostErrorHandler(std::string_view tableName) {
    if (zod::TZODTable* table = EventsPostErrorTable(*this, tableName)) table->OnPostError = nullptr;
}

void TQLDM::AttachPostErrorHandler(std::string_view tableName) {
    if (zod::TZODTable* table = EventsPostErrorTable(*this, tableName)) table->OnPostError = ErrorHandler();
}

platform::TDataSetErrorEvent TQLDM::ErrorHandler() {
    return [this](platform::TDataSet& dataSet, platform::EDatabaseError& error, platform::TDataAction& action) {
        DataSetErrorHandler(dataSet, error, action, collaborators_.Dialogs, collaborators_.MainWindow,
                            errorHandlerRefreshing_, &lockWaitNotice_);
    };
}

} // namespace datamodel
