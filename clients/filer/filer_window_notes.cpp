// TqlClient: the notes button, which edits the filer's note (Client.Notes)
// in the notes editor over the window.
#include "clients/filer/filer_window.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "shell/memo_dialog.h"
#include "shell/memo_editor_window.h"

namespace clients {

void TqlClient::bNotesClick() {
    if (services_.Settings == nullptr || services_.Screen == nullptr) return;
    zod::TZODTable& client = services_.DataModule.Client();
    shell::TMemoDialog notes(shell::MemoEditorContext{services_.Dialogs, *services_.Settings, *services_.Screen,
                                                      services_.ShowHelp},
                             this);
    notes.SetDataSet(&client);
    notes.SetNoteField(shell::TMemoDialog::kDefaultNoteField);
    notes.SetCaption(client.FieldByName("Name1").AsString());
    notes.SetHelpContext(shell::TMemoDialog::kDefaultHelpContext);
    notes.SetRegIniFile(shell::TMemoDialog::kDefaultRegIniFile);
    notes.SetReadOnly(client.GetReadOnly());
    // The note stays in the record: OK or Apply saves it with the filer.
    notes.Execute();
}

} // namespace clients
