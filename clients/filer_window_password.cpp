// TqlClient: the master-password checks of the filer edit window: the
// authorisation to change a protected filer, and the password a copy
// carries over from its source.
#include "clients/filer_window.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/string_resources.h"
#include "datamodel/string_scrambler.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"

#include <optional>
#include <string>

namespace clients {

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
