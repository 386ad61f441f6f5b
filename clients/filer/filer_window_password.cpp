// TqlClient: the master-password checks of the filer edit window: the
// authorisation to change a protected filer, the master-password button
// that sets, changes or erases the password, and the password a copy
// carries over from its source.
#include "clients/filer/filer_window.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/string_resources.h"
#include "datamodel/string_scrambler.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "shell/password_dialog.h"

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

namespace clients {

namespace filer_window_password {
namespace {

// The new-password entry's captions: a filer without a password gets its
// first one, a protected filer a replacement.
constexpr std::string_view kPasswordEntryCaption = "Enter Master Password";
constexpr std::string_view kPasswordReplaceCaption = "Enter New Password";

} // namespace
} // namespace filer_window_password

bool TqlClient::AuthorizeEdit(bool authorized) {
    if (mode_ == FilerWindowMode::New) return false;
    zod::TZODTable& client = services_.DataModule.Client();
    const std::string stored = client.FieldByName("Password").AsString();
    if (!datamodel::HasText(stored) || authorized) return authorized;

    const bool edit = mode_ == FilerWindowMode::Edit;
    if (edit) services_.MainWindow.ShowTrayMessage("Edit Request", "Requires authorization...");
    const uint16_t key = datamodel::HashPassword(client.FieldByName("Id").AsString());
    std::optional<std::string> typed;
    try {
        typed = services_.AskPassword ? services_.AskPassword() : std::nullopt;
    } catch (...) {
        if (edit) services_.MainWindow.ShowTrayMessage("", "");
        throw;
    }
    if (edit) services_.MainWindow.ShowTrayMessage("", "");

    const auto cancelChange = [&client] {
        if (client.State() == platform::dsEdit || client.State() == platform::dsInsert) client.Cancel();
    };
    if (!typed) {
        cancelChange();
        throw platform::EAbort();
    }
    if (datamodel::TrimStr(*typed) != datamodel::TrimStr(datamodel::TEncrypt::DecryptWithKey(stored, key))) {
        cancelChange();
        datamodel::ErrorAbortRes(services_.Dialogs, datamodel::kStrAccessDenied);
    }
    return true;
}

void TqlClient::bPasswordClick() {
    zod::TZODTable& client = services_.DataModule.Client();
    shell::TfmPasswordDlg entry(services_.MainWindow, services_.Dialogs, this);
    entry.SetCaption(filer_window_password::kPasswordEntryCaption);
    // A change already in progress is saved (or dropped) with OK, Apply or
    // Cancel; a row that was only browsed is saved here.
    const bool wasEditing = ClientEditingOrInserting();
    const auto store = [&](const std::string& password) {
        if (!ClientEditingOrInserting()) client.Edit();
        client.FieldByName("Password").SetAsString(password);
        if (!wasEditing) client.Post();
    };

    if (datamodel::HasText(client.FieldByName("Password").AsString())) {
        Authorize();
        if (datamodel::AskYesNo(services_.Dialogs, "Do you want to erase this filer's password")) {
            store("");
            return;
        }
        entry.SetCaption(filer_window_password::kPasswordReplaceCaption);
    }
    if (entry.ShowModal() != QDialog::Accepted) throw platform::EAbort();

    // Scrambled as typed: blanks around it are kept (the check trims both).
    const std::string id = client.FieldByName("Id").AsString();
    const std::string scrambled =
        datamodel::TEncrypt::EncryptWithKey(entry.PasswordText(), datamodel::HashPassword(id));
    // A zero byte cannot be stored in the column.
    if (scrambled.find('\0') != std::string::npos)
        datamodel::ErrorAbort(services_.Dialogs, "Please try an alternate password.\r\n"
                                                 "The password you entered cannot be used with Client ID \"" +
                                                     id + "\".");
    store(scrambled);
}

void TqlClient::SetCarriedPassword(std::string_view text) { carriedPassword_ = std::string(text); }

bool TqlClient::StoreCarriedPassword() {
    zod::TZODTable& client = services_.DataModule.Client();
    if (datamodel::HasText(client.FieldByName("Password").AsString())) return false;
    const std::string scrambled = datamodel::TEncrypt::EncryptWithKey(
        carriedPassword_, datamodel::HashPassword(client.FieldByName("Id").AsString()));
    // A zero byte cannot be stored in the column.
    if (scrambled.find('\0') != std::string::npos) carriedPassword_.clear();
    if (!carriedPassword_.empty()) client.FieldByName("Password").SetAsString(scrambled);
    return !scrambled.empty() && carriedPassword_.empty();
}

} // namespace clients
