// TqlMain's global notes (Module > Notes...): the note of the Transmitter
// record in the notes editor, posted in a transaction when the user
// confirms it. User-interface thread.
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "shell/memo_dialog.h"

#include <exception>
#include <string>

namespace shell {
namespace {

// While the editor shows: the tool panel collapsed and the message timer
// off; afterwards the record's edit cancelled, the panel back, client
// management when no form window is open and the timer on again, however
// the command ends.
class TransmitterNotesBracket {
public:
    TransmitterNotesBracket(TqlMain& window, zod::TZODTable& table) : window_(window), table_(table) {
        window_.CollapseToolPanel();
        window_.StopMessageTimer();
    }
    ~TransmitterNotesBracket() {
        try {
            if (table_.Active() && table_.State() != platform::dsBrowse) table_.Cancel();
        } catch (const std::exception&) {
            // Nothing was stored by the cancelled edit either way.
        }
        window_.RestoreToolPanel();
        window_.ShowClientManagementIfIdle();
        window_.StartMessageTimer();
    }
    TransmitterNotesBracket(const TransmitterNotesBracket&) = delete;
    TransmitterNotesBracket& operator=(const TransmitterNotesBracket&) = delete;

private:
    TqlMain& window_;
    zod::TZODTable& table_;
};

} // namespace

void TqlMain::muMainModuleTransmitterNotesClick() {
    datamodel::TQLDM& dm = FormsDataModule();
    zod::TZODTable& table = dm.Transmitter();
    if (!table.Active()) table.Open();
    TMemoDialog transmitterNoteDlg(MemoEditorContextOf(services_, [this](int32_t topic) { ShowHelpContext(topic); }),
                                   this);
    transmitterNoteDlg.SetDataSet(&table);
    transmitterNoteDlg.SetCaption("Global Notes");
    transmitterNoteDlg.SetReadOnly(!table.CanModify());
    TransmitterNotesBracket bracket(*this, table);
    if (!transmitterNoteDlg.Execute()) return;
    if (table.State() != platform::dsEdit && table.State() != platform::dsInsert) return;
    const std::string typed = table.FieldByName(transmitterNoteDlg.NoteField()).AsString();
    dm.StartTransaction();
    try {
        table.Post();
        dm.Commit();
    } catch (const std::exception& error) {
        dm.Rollback();
        // The stored note stays as it was; what the user typed goes to
        // the clipboard so that it can be entered again.
        CopyToClipboard(typed);
        datamodel::ErrorAbort(services_.dialogs, "The global notes could not be saved: " + std::string(error.what()) +
                                                     "\r\nThe notes you typed were copied to the clipboard");
    }
}

} // namespace shell
