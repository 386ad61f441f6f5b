// TqlLocateClient: the list's behaviour: order, filter, incremental search,
// the side bar's state and hints, Select, Release and the double click.
#include "clients/locate/locate_client_grid_model.h"
#include "clients/locate/locate_client_window.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/text/ansi_case.h"
#include "platform/variant/variant.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPoint>
#include <QPushButton>
#include <QTableView>
#include <QToolBox>

#include <array>
#include <string>

namespace clients {

namespace locate_client_list {
namespace {

// The form-type numbers OpenFormByType knows.
constexpr int kLastFormType = 33;
// W3 and 1096: no form window of their own.
constexpr int kW3FormType = 30;
constexpr int k1096FormType = 31;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace
} // namespace locate_client_list

using platform::ui::FromQString;
using platform::ui::ToQString;

// Turns an exception into a message, so code after a Guarded call runs even when the handler
// failed. OrderClick relies on this to reset the search box. The error must be shown inside the
// catch block, where the exception is still the current one.
void TqlLocateClient::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.Dialogs);
    }
}

// The count is the model's, so it is as fresh as the last model refresh. Code that changes the
// table must call RefreshGrid before it relies on this.
bool TqlLocateClient::HasRows() const { return activation_->Client().Active() && model_->rowCount() > 0; }

// Reads the row under the table's cursor, not the grid's selection; ShowCurrentRow keeps the two
// together. Bof and Eof both true mean an empty table, which gives an empty id, as a closed one
// does.
std::string TqlLocateClient::CurrentId() {
    zod::TZODTable& client = activation_->Client();
    if (!client.Active() || (client.Eof() && client.Bof())) return {};
    return datamodel::TrimStr(client.FieldByName("Id").AsString());
}

std::string TqlLocateClient::SelectHint() {
    return platform::Format(datamodel::LoadStr(datamodel::kStrSelectClientHint), CurrentId());
}

// Reads the table again, then the model, then shows the table's current row. The call ends in
// RowChanged through ShowCurrentRow, so hints and task actions are brought up to date as well.
void TqlLocateClient::RefreshGrid() {
    zod::TZODTable& client = activation_->Client();
    // Marks that the model and the selection are being changed by code and not by the user.
    refreshing_ = true;
    try {
        if (client.Active()) client.Refresh();
        model_->Refresh();
        model_->SetIndexName(client.Active() ? client.GetIndexName() : std::string());
    } catch (...) {
        // Cleared before the exception goes on, or the window would stay in its refreshing state.
        refreshing_ = false;
        throw;
    }
    refreshing_ = false;
    emptyHint_->setVisible(model_->rowCount() == 0);
    ShowCurrentRow();
}

// Moves the grid to the table's cursor, the direction needed after a search, an arrow key or a
// refresh. A negative row means there is no current one, and the selection is cleared.
void TqlLocateClient::ShowCurrentRow() {
    const int row = model_->CurrentRow();
    refreshing_ = true;
    if (row >= 0) {
        grid_->setCurrentIndex(model_->index(row, 0));
        grid_->scrollTo(model_->index(row, 0));
    } else {
        grid_->clearSelection();
    }
    refreshing_ = false;
    // Called once the flag is down, because the selection change made above happened while
    // refreshing_ was set.
    RowChanged();
}

void TqlLocateClient::RowChanged() {
    UpdateActionHints();
    UpdateTaskActions();
    const std::string hint = GridHint();
    // GridHint puts a "|" before its text, and the status tip must not show it. An empty hint is
    // passed as it is, since substr(1) on an empty string throws.
    grid_->setStatusTip(ToQString(hint.empty() ? hint : hint.substr(1)));
}

// An inactive client gets that notice alone. Otherwise the two marks are joined: client ABC with
// both gives "|ABC is a "Correction Client" [ CF/SF ]", and with CFSP alone "|Combined
// Federal/State Filer [ CF/SF ]".
std::string TqlLocateClient::GridHint() {
    if (!HasRows()) return {};
    zod::TZODTable& client = activation_->Client();
    const std::string id = CurrentId();
    std::string text;
    if (client.FieldByName("InActive").AsBoolean()) {
        text = "\"" + id + "\" has been marked INACTIVE";
    } else {
        if (client.FieldByName("CorrectedReturns").AsBoolean()) text = id + " is a \"Correction Client\" ";
        if (client.FieldByName("CFSP").AsBoolean())
            text += text.empty() ? "Combined Federal/State Filer [ CF/SF ]" : "[ CF/SF ]";
    }
    return text.empty() ? text : "|" + text;
}

void TqlLocateClient::UpdateActionHints() {
    // Set before the row test because this hint names a year and not a client, so it holds for an
    // empty list too.
    acRollForward_->setToolTip(ToQString("Roll forward the " + std::string(quillory::kPriorTaxYear) + " client register"));
    // With no row the hints would name a client that is gone. An action with an empty tool tip
    // falls back to its own text.
    if (!HasRows()) {
        for (QAction* action : {acEdit_, acDelete_, acCopy_, acNotes_, acActiveForms_, acActiveUsers_})
            action->setToolTip(QString());
        return;
    }
    const std::string id = locate_client_list::Quoted(CurrentId());
    acEdit_->setToolTip(ToQString("Edit client " + id));
    acDelete_->setToolTip(ToQString("Delete client " + id));
    acCopy_->setToolTip(ToQString("Copy client " + id));
    acNotes_->setToolTip(ToQString("Notes for client " + id));
    acActiveUsers_->setToolTip(ToQString("Users working on client " + id));
    acActiveForms_->setToolTip(
        ToQString(std::string(quillory::kTaxYear) + "/" + std::string(quillory::kPriorTaxYear) + " activity for " + id));
}

// Derives the state of the side bar and buttons from the table, the model's count, the open form
// windows and the active client. It must run after any of these change.
void TqlLocateClient::UpdateTaskActions() {
    zod::TZODTable& client = activation_->Client();
    const bool open = client.Active();
    // The count follows the filter, since it is the model's. With 12 rows the side bar reads
    // "Active Clients (12)" under filter "A" and "Total Clients (12)" otherwise.
    const int count = open ? model_->rowCount() : 0;
    if (open) {
        const bool activeList = services_.Program.ClientListFilter == "A";
        sideBar_->setItemText(0, ToQString(std::string(activeList ? "Active " : "Total ") + "Clients (" +
                                           std::to_string(count) + ")"));
    }
    // The tasks whose features exist; the others stay off until theirs
    // come.
    acNew_->setEnabled(open);
    for (QAction* action : {acEdit_, acDelete_, acCopy_, acActiveForms_, acActiveUsers_, acExportClients_})
        action->setEnabled(open && count > 0);
    acExportRecipients_->setEnabled(open);
    // The jobs need the program's progress window.
    acRollForward_->setEnabled(open && JobsAvailable());
    acImportText_->setEnabled(open && JobsAvailable());
    // The notes editor needs the screen it sizes itself on.
    acNotes_->setEnabled(open && count > 0 && services_.Screen != nullptr);
    // The order of the tests matters: the Notes field is read only when the table is open and has
    // a row.
    const bool hasNotes = open && count > 0 && datamodel::HasText(client.FieldByName("Notes").AsString());
    acNotes_->setText(acNotes_->isEnabled() && hasNotes ? QStringLiteral("See Notes...")
                                                        : QStringLiteral("Notes..."));
    // Once an icon text has been set, a QAction no longer derives it from its text, so it must
    // follow by hand at each change.
    acNotes_->setIconText(acNotes_->text());
    // While form windows are open, neither Select nor Release is offered, so the active client
    // can't change under them by these buttons. Select makes its own test too, as the double click
    // also reaches it.
    const bool formsOpen = services_.FormWindowCount() > 0;
    const bool selectable = !formsOpen && count > 0;
    selectButton_->setEnabled(selectable);
    selectButton_->setToolTip(selectable ? ToQString(SelectHint()) : QString());
    releaseButton_->setEnabled(!services_.Program.ActiveClientID.empty() && !formsOpen);
}

// Carries the stored filter into the table, the window title and the grid. The expression is set
// before filtering is turned on, and the grid is read last so that its count fits the filter.
void TqlLocateClient::ApplyListFilter() {
    // A reference, so clearing it changes the program's own value. "A" means active clients;
    // another value becomes empty and shows the full list.
    std::string& filter = services_.Program.ClientListFilter;
    if (filter != "A") filter.clear();
    zod::TZODTable& client = activation_->Client();
    try {
        if (filter.empty()) {
            client.SetFiltered(false);
            setWindowTitle(ToQString(kCaption));
        } else {
            client.SetFilter("InActive = FALSE");
            client.SetFiltered(true);
            setWindowTitle(ToQString(std::string(kCaption) + std::string(kActiveListSuffix)));
        }
        RefreshGrid();
    } catch (...) {
    }
}

void TqlLocateClient::SetListFilter(std::string_view filter) {
    services_.Program.ClientListFilter = std::string(filter);
    ApplyListFilter();
}

void TqlLocateClient::SetIndex(std::string_view indexName) {
    zod::TZODTable& client = activation_->Client();
    if (!client.Active()) return;
    client.SetIndexName(indexName);
    // A negative column means the index has no caption here, and the label falls back to
    // "Locate:". IndexColumn must not give more than 2, as the captions number three.
    const int column = LocateClientGridModel::IndexColumn(indexName);
    static constexpr const char* kLocateCaptions[] = {"Client ID:", "Client Name:", "Taxpayer ID:"};
    locateLabel_->setText(column >= 0 ? QString::fromLatin1(kLocateCaptions[column]) : QStringLiteral("Locate:"));
    RefreshGrid();
}

// The box is emptied and focused even if the new order could not be set, because Guarded has
// already dealt with the error. Text typed for the former order would not suit the new one.
void TqlLocateClient::OrderClick(std::string_view indexName) {
    Guarded([this, indexName] { SetIndex(indexName); });
    searchEdit_->clear();
    searchEdit_->setFocus();
    searchEdit_->selectAll();
}

void TqlLocateClient::SearchEdited(const QString& text) {
    const QString upper = text.toUpper();
    if (upper != text) {
        // setText moves the cursor to the end, so its place is kept and put back; otherwise typing
        // in the middle of the text would jump.
        const int cursor = searchEdit_->cursorPosition();
        searchEdit_->setText(upper);
        searchEdit_->setCursorPosition(cursor);
    }
    Guarded([this, &upper] {
        zod::TZODTable& client = activation_->Client();
        // An emptied box leaves the current row where it is.
        if (!client.Active() || upper.isEmpty()) return;
        // Moves the table's cursor only; ShowCurrentRow then brings the grid to it.
        client.FindNearest(std::array{platform::Variant::FromString(FromQString(upper))});
        ShowCurrentRow();
    });
}

// Lets the user move through the list while the search box keeps the focus, and opens the index
// menu from the label. Returning true keeps the handled event from the widget.
bool TqlLocateClient::eventFilter(QObject* watched, QEvent* event) {
    if (watched == locateLabel_ && event->type() == QEvent::MouseButtonPress) {
        indexMenu_->popup(locateLabel_->mapToGlobal(QPoint(0, locateLabel_->height())));
        return true;
    }
    if (watched == searchEdit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: {
            // The event being delivered belongs to Qt, so the grid gets one of its own. sendEvent
            // returns after the delivery, so a local object lives long enough.
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QApplication::sendEvent(grid_, &copy);
            return true;
        }
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // The arrows step the table itself and the grid follows, the reverse of the paging
            // keys above, which go to the grid.
            Guarded([this, down = key->key() == Qt::Key_Down] {
                zod::TZODTable& client = activation_->Client();
                if (!client.Active()) return;
                if (down)
                    client.Next();
                else
                    client.Prior();
                ShowCurrentRow();
            });
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the number chosen in ActiveFormsClick. One outside 0 to 33 means no form, and the window
// stays open. Types 30 and 31 open nothing but still hide it.
void TqlLocateClient::OpenFormByType(int formType) {
    if (formType < 0 || formType > locate_client_list::kLastFormType) return;
    if (formType != locate_client_list::kW3FormType && formType != locate_client_list::k1096FormType &&
        services_.OpenFormCommand)
        services_.OpenFormCommand(formType);
    hide();
}

namespace locate_client_list {
namespace {

// Refuses `id` while form windows of another client are open (resource
// 1033 for one window, 1032 for more).
void RefuseWhileFormsOpen(platform::ui::Dialogs& dialogs, int formWindows, const std::string& id,
                          const std::string& activeId) {
    // Both ids are trimmed, so padding doesn't make one client look like two. No open windows, or
    // windows of this same client, let the caller go on.
    if (formWindows <= 0 || datamodel::TrimStr(id) == datamodel::TrimStr(activeId)) return;
    // The call for one window must not return, or the message for several would follow it.
    if (formWindows == 1)
        datamodel::ErrorAbortResFmt(dialogs, datamodel::kStrCloseFormFirst, id, activeId);
    datamodel::ErrorAbortResFmt(dialogs, datamodel::kStrCloseFormsFirst, id, formWindows, activeId);
}

} // namespace
} // namespace locate_client_list

// The checks come before anything is changed: a row, not inactive, no forms of another client.
// Only then is the former client released and the new one activated.
void TqlLocateClient::Select() {
    if (!HasRows()) throw platform::EAbort();
    zod::TZODTable& client = activation_->Client();
    // A copy taken before the release, so the activation is for the client the checks were made
    // on.
    const std::string id = CurrentId();
    if (client.FieldByName("InActive").AsBoolean())
        datamodel::ErrorAbortFmt(services_.Dialogs, "\"%s\" has been marked INACTIVE", id);
    locate_client_list::RefuseWhileFormsOpen(services_.Dialogs, services_.FormWindowCount(), id,
                                             services_.Program.ActiveClientID);
    // Disabled widgets take no input, so the user can't move to another row while the activation
    // runs.
    grid_->setEnabled(false);
    searchEdit_->setEnabled(false);
    try {
        // The release comes first. If the activation then fails, nothing here activates the former
        // client again; the list is read anew and the error passed on.
        activation_->ReleaseClient();
        activation_->ActivateClient(id);
    } catch (...) {
        // Enabled before RefreshGrid, so that an error in the refresh can't leave the list locked.
        grid_->setEnabled(true);
        searchEdit_->setEnabled(true);
        RefreshGrid();
        throw;
    }
    services_.Dialogs.Beep(platform::ui::DialogBeep::Default);
    grid_->setEnabled(true);
    searchEdit_->setEnabled(true);
    RefreshGrid();
    if (services_.ShowFormsMenu) services_.ShowFormsMenu();
}

// The buttons are updated on both ways out, as a release that failed may still have changed the
// active client.
void TqlLocateClient::Release() {
    try {
        activation_->ReleaseClient();
    } catch (...) {
        UpdateTaskActions();
        throw;
    }
    UpdateTaskActions();
}

// Activates by id without moving through the list, and without Select's tests for inactive clients
// and open forms, which are left to the caller.
void TqlLocateClient::ActivateClient(std::string_view id) {
    zod::TZODTable& client = activation_->Client();
    // Opened only when the database is connected. An error here goes to the caller before the list
    // is touched.
    if (!client.Active() && services_.DataModule.ZEVIRezuZaduBase().GetConnected()) client.Open();
    try {
        activation_->ActivateClient(id);
    } catch (...) {
        RefreshGrid();
        UpdateTaskActions();
        throw;
    }
    RefreshGrid();
    UpdateTaskActions();
}

void TqlLocateClient::GridDoubleClick() {
    // Read again first, so the decision rests on the client's present state and not on what the
    // grid showed.
    RefreshGrid();
    if (!HasRows()) throw platform::EAbort();
    const std::string id = CurrentId();
    locate_client_list::RefuseWhileFormsOpen(services_.Dialogs, services_.FormWindowCount(), id,
                                             services_.Program.ActiveClientID);
    // Three cases: the client is active here and is the program's client, which beeps and shows
    // the forms menu; it is not active in this session, which selects it; or it is active here but
    // not the program's client, which does nothing.
    const bool thisSession = activation_->IsActiveInThisSession(id);
    if (thisSession && id == datamodel::TrimStr(services_.Program.ActiveClientID)) {
        services_.Dialogs.Beep(platform::ui::DialogBeep::Default);
        if (services_.ShowFormsMenu) services_.ShowFormsMenu();
        return;
    }
    if (!thisSession) Select();
}

void TqlLocateClient::ActiveUsersClick() {
    const std::string id = CurrentId();
    std::string users = activation_->ClientUsersText(id);
    if (users.empty()) users = "No activity!";
    // The timer is stopped just before the box and started again on both ways out. The users are
    // looked up earlier, so an error there leaves the timer running.
    services_.MainWindow.StopMessageTimer();
    try {
        datamodel::ShowMessageBox(services_.Dialogs, users, "Users currently working on client \"" + id + "\"", 1,
                                  0, 2);
    } catch (...) {
        services_.MainWindow.StartMessageTimer();
        throw;
    }
    services_.MainWindow.StartMessageTimer();
}

} // namespace clients
