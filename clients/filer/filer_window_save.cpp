// TqlClient: saving the filer (OK, Apply, F8) and closing the window (the
// close query of Cancel, the close box and Escape).
#include "clients/client_rows_delete.h"
#include "clients/filer/filer_window.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/record_routines.h"
#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/variant/variant.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"

#include <QCloseEvent>
#include <QPushButton>

#include <array>
#include <string>

namespace clients {

namespace filer_window_save {
namespace {

// The labels of the required fields in error 1006.
constexpr std::string_view kFilerNameLabel = "Filer's name line 1";
constexpr std::string_view kCorporateNameLabel = "Corporate name line 1";
constexpr std::string_view kTelephoneLabel = "Filer's Telephone";

// The shared tables whose rows a new or copied filer may have stored
// before the filer itself was saved.
struct StoredRows {
    std::string_view Table;
    std::string_view Column;
};
constexpr StoredRows kStoredRows[] = {{"CSID", "CLIENTID"}, {"ALEGROUP", "CLIENTID"}};

bool IsBlank(const zod::TZODTable& table, std::string_view field) {
    return !datamodel::HasText(table.FieldByName(field).AsString());
}

} // namespace
} // namespace filer_window_save

void TqlClient::SaveFiler(bool stayOpen) {
    stayOpen_ = stayOpen;
    datamodel::TQLDM& dm = services_.DataModule;
    zod::TZODTable& client = dm.Client();
    // What the focused control holds goes into its field first.
    if (ClientEditingOrInserting()) client.UpdateRecord();

    if (filer_window_save::IsBlank(client, "Name1")) {
        FocusField(FilerPage::General, pages_.edName1);
        datamodel::ErrorAbortResFmt(services_.Dialogs, datamodel::kStrFieldRequiresInput,
                                    filer_window_save::kFilerNameLabel);
    }
    if (client.FieldByName("CorporateApplies").AsBoolean() && filer_window_save::IsBlank(client, "CorporateName1")) {
        FocusField(FilerPage::Corporate, pages_.edCorporateName1);
        datamodel::ErrorAbortResFmt(services_.Dialogs, datamodel::kStrFieldRequiresInput,
                                    filer_window_save::kCorporateNameLabel);
    }
    const std::string typed = platform::ui::FromQString(pages_.edId->text());
    if (ClientEditingOrInserting() && client.FieldByName("Id").AsString() != typed)
        client.FieldByName("Id").SetAsString(typed);
    if (filer_window_save::IsBlank(client, "TelephoneForQuestions")) {
        FocusField(FilerPage::Contacts, pages_.edTelephoneForQuestions);
        datamodel::ErrorAbortResFmt(services_.Dialogs, datamodel::kStrFieldRequiresInput,
                                    filer_window_save::kTelephoneLabel);
    }

    const std::string id = datamodel::TrimStr(typed);
    if (ClientEditingOrInserting()) {
        const bool passwordDropped = mode_ == FilerWindowMode::Copy && StoreCarriedPassword();
        client.Post();
        if (passwordDropped) {
            services_.MainWindow.ShowTrayMessage("Warning: Client ID \"" + id + "\" is  not protected",
                                                 "The source client's password could not be copied.");
            if (services_.PlaySound) services_.PlaySound(services_.Program.ResourcesFolder + "/ding.wav");
        }
    }

    switch (mode_) {
    case FilerWindowMode::Edit:
        if (stayOpen_) {
            services_.ClientList.Refresh();
        } else {
            close();
        }
        break;
    case FilerWindowMode::Copy:
        if (!id.empty()) PositionClientList(id);
        close();
        break;
    case FilerWindowMode::New:
        services_.ClientList.Refresh();
        if (datamodel::AskAddAnother(services_.Dialogs, "Client \"" + id + "\"")) {
            ShowPage(FilerPage::General);
            EnableIdEdit(true);
            client.Insert();
            dm.FilterCSIDByClient("");
        } else {
            PositionClientList(id);
            close();
        }
        break;
    }
}

void TqlClient::PositionClientList(const std::string& id) {
    zod::TZODTable& list = services_.ClientList;
    if (!list.Active()) return;
    const std::string indexName = list.GetIndexName();
    list.SetIndexName("CLIENT");
    list.Refresh();
    list.FindKey(std::array{platform::Variant::FromString(id)});
    list.SetIndexName(indexName);
}

bool TqlClient::ClientHasChanges() const {
    zod::TZODTable& client = services_.DataModule.Client();
    if (!ClientEditingOrInserting()) return false;
    // A text still in the focused control counts as a change.
    try {
        client.UpdateRecord();
    } catch (...) {
        return true;
    }
    return client.Modified();
}

bool TqlClient::CloseQuery() {
    zod::TZODTable& client = services_.DataModule.Client();
    const auto cancelRecord = [&client] {
        if (client.Active()) client.Cancel();
    };
    if (mode_ == FilerWindowMode::Edit) {
        if (ClientHasChanges() && !datamodel::ConfirmCancelChanges(services_.Dialogs)) return false;
        Guarded(cancelRecord);
    } else {
        const std::string id = TypedId();
        if (!ClientHasChanges() || id.empty()) {
            Guarded(cancelRecord);
        } else {
            if (!datamodel::ConfirmCancelChanges(services_.Dialogs)) return false;
            try {
                RemoveStoredRows(id);
            } catch (...) {
                Guarded(cancelRecord);
                platform::ui::ShowDataSetError(services_.Dialogs);
            }
            Guarded(cancelRecord);
        }
    }
    try {
        if (client.Active()) client.Refresh();
    } catch (...) {
    }
    return true;
}

void TqlClient::RemoveStoredRows(const std::string& id) {
    // Rows under an id that is a saved filer's were not stored here.
    if (datamodel::RecordExists(std::array{platform::Variant::FromString(id)}, services_.DataModule.Client(),
                                "CLIENT", ""))
        return;
    for (const filer_window_save::StoredRows& rows : filer_window_save::kStoredRows)
        DeleteClientRows(services_.DataModule, rows.Table, rows.Column, id);
}

void TqlClient::EndWindow(int result) {
    closing_ = true;
    done(result);
}

void TqlClient::closeEvent(QCloseEvent* event) {
    bool mayClose = closing_;
    if (!mayClose) {
        try {
            mayClose = CloseQuery();
        } catch (...) {
            platform::ui::ShowDataSetError(services_.Dialogs);
            mayClose = false;
        }
    }
    if (!mayClose) {
        event->ignore();
        return;
    }
    EndWindow(QDialog::Rejected);
    event->accept();
}

void TqlClient::reject() {
    // Escape asks as the close box does.
    if (!closing_) {
        close();
        return;
    }
    QDialog::reject();
}

} // namespace clients
