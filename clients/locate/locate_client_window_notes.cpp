// TqlLocateClient: the "Notes..." action, which edits the current client's
// note (the Notes column of the window's own Client table) in the notes
// editor and saves it when the editor leaves it changed.
#include "clients/locate/locate_client_window.h"

#include "engine/access/table.h"
#include "platform/dataset/dataset_types.h"
#include "shell/memo_dialog.h"
#include "shell/memo_editor_window.h"

namespace clients {

void TqlLocateClient::ClientNotes() {
    if (!HasRows() || services_.Screen == nullptr) return;
    zod::TZODTable& client = activation_->Client();
    shell::TMemoDialog clientNoteDlg(
        shell::MemoEditorContext{services_.Dialogs, services_.Settings, *services_.Screen, services_.ShowHelp}, this);
    clientNoteDlg.SetDataSet(&client);
    clientNoteDlg.SetNoteField(shell::TMemoDialog::kDefaultNoteField);
    clientNoteDlg.SetCaption(client.FieldByName("Name1").AsString());
    clientNoteDlg.SetHelpContext(shell::TMemoDialog::kDefaultHelpContext);
    clientNoteDlg.SetRegIniFile(shell::TMemoDialog::kDefaultRegIniFile);
    clientNoteDlg.SetReadOnly(client.GetReadOnly());
    // The list is read again whatever the editor came to: a saved note
    // turns the row bold and the action into "See Notes...".
    try {
        clientNoteDlg.ExecuteAndPost();
    } catch (...) {
        // A note that could not be saved is dropped, so that the list can
        // be read again.
        Guarded([this, &client] {
            if (client.State() == platform::dsEdit) client.Cancel();
            RefreshGrid();
            UpdateTaskActions();
        });
        throw;
    }
    RefreshGrid();
    UpdateTaskActions();
}

} // namespace clients
