// TqlClient: the copy of a filer (the new record filled from the selected
// one, its state-id rows and ALE members kept) and the steps after the
// user leaves the client id: the duplicate check of a new or copied filer
// and, for a copy, the storing of the kept rows under the accepted id.
#include "clients/filer/filer_window.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/record_routines.h"
#include "datamodel/string_scrambler.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/variant/variant.h"
#include "platform/widgets/db_edit.h"

#include <array>
#include <string>

namespace clients {

namespace filer_window_copy {
namespace {

// A copied filer starts with every form unlocked.
constexpr size_t kLockedFormsLength = 64;

} // namespace
} // namespace filer_window_copy

void TqlClient::CopyFromSelectedFiler() {
    datamodel::TQLDM& dm = services_.DataModule;
    zod::TZODTable& client = dm.Client();
    zod::TZODTable& source = services_.ClientList;
    for (int i = 0; i < client.FieldCount(); ++i) {
        platform::TField& target = client.Fields()[i];
        if (target.Calculated() || target.Lookup()) continue;
        const platform::TField* from = source.FindField(target.FieldName());
        if (from == nullptr || from->Calculated() || from->Lookup()) continue;
        target.SetAsVariant(from->AsVariant());
    }

    // The master password travels in plain text until the copy is saved
    // under its own id.
    const std::string sourceId = source.FieldByName("Id").AsString();
    const std::string stored = source.FieldByName("Password").AsString();
    SetCarriedPassword(datamodel::HasText(stored)
                           ? datamodel::TEncrypt::DecryptWithKey(stored, datamodel::HashPassword(sourceId))
                           : std::string());

    client.FieldByName("LockedForms").SetAsString(std::string(filer_window_copy::kLockedFormsLength, '0'));
    client.FieldByName("SourceId").SetAsString(sourceId);
    client.FieldByName("Password").SetAsString("");
    copiedRows_.Capture(dm, datamodel::TrimStr(sourceId));
    client.FieldByName("Id").SetAsString("");
}

void TqlClient::LeaveClientId() {
    datamodel::TQLDM& dm = services_.DataModule;
    zod::TZODTable& client = dm.Client();
    const std::string id = TypedId();
    dm.FilterCSIDByClient(id);
    UpdateStateIdButtons();
    if (id.empty()) return;

    if (datamodel::RecordExists(std::array{platform::Variant::FromString(id)}, client, "CLIENT", "")) {
        if (mode_ == FilerWindowMode::New) {
            client.Cancel();
            client.SetIndexName("CLIENT");
            client.FindKey(std::array{platform::Variant::FromString(id)});
            const std::string label =
                client.FieldByName("InActive").AsBoolean() ? std::string("INACTIVE Client") : std::string("Client");
            if (datamodel::ConfirmAddDuplicate(services_.Dialogs, label, id)) {
                client.Insert();
                ShowPage(FilerPage::General);
                EnableIdEdit(true);
            } else {
                close();
            }
        } else if (mode_ == FilerWindowMode::Copy) {
            EnableIdEdit(true);
            client.FieldByName("Id").SetAsString("");
            datamodel::ErrorAbort(services_.Dialogs, "Client ID \"" + id + "\" has already been assigned.");
        }
        return;
    }

    if (mode_ == FilerWindowMode::Copy) {
        copiedRows_.Store(dm, id);
        // The id the rows are stored under can no longer change.
        EnableIdEdit(false);
    }
}

} // namespace clients
