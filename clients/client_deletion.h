// ClientDeletion: the "Delete..." action of the client management window.
// It removes the filer the window's Client table stands on, together with
// every return table named by a form prefix + the client's Id, the two ACA
// detail tables, and the client's rows of the shared tables CSID, ALEGROUP,
// TW3C and T94C. It refuses, before anything changes, while any program
// run has the client open, without the client's master password, or when
// the user says No.
//
// The statements run one by one on the data module's work query, outside
// a transaction, the Client row last: a deletion that fails half-way leaves
// the filer listed and can simply be repeated (tables already gone are
// skipped). The Id reaches the DELETE statements only as a bound
// parameter, and a table name is built only from a registry prefix and an
// Id of letters and digits.
//
// User-interface thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace zod {
class TZODTable;
} // namespace zod

namespace clients {

class ClientActivation;

// The master-password prompt: the typed text for OK, none for anything
// else.
using PasswordPrompt = std::function<std::optional<std::string>()>;

// What the deletion works with, all borrowed: each must outlive it.
struct ClientDeletionServices {
    // The work query, the database's table list and the data module's
    // Client and ActiveUsers tables.
    datamodel::TQLDM& DataModule;
    // ActiveClientID.
    datamodel::ProgramValues& Program;
    // The cursor.
    datamodel::MainWindowServices& MainWindow;
    // Refusals and the confirmation.
    platform::ui::Dialogs& Dialogs;
    // The window's Client table and who has a client open.
    ClientActivation& Activation;
    // Asked only for a client with a master password.
    PasswordPrompt AskPassword;
};

class ClientDeletion {
public:
    explicit ClientDeletion(ClientDeletionServices services);

    // Deletes the client the window's Client table (Activation.Client(),
    // open) stands on. The row is refreshed and held in edit state while
    // the checks run; the engine's error when another writer holds it
    // passes on.
    //
    // Refusals (the error box, then platform::EAbort), none of which
    // changes anything: an empty Id, or one with other characters than
    // letters and digits ("Unable to delete this client!\r\nThere is a
    // problem with the Client ID."); the active client of this run
    // (resource 1009 with "THIS"); one session of another run on the
    // client (1009 with the possessive of its user); several (1053 with
    // their users); a wrong master password (505 "Access denied!"). A
    // cancelled password prompt or No to the confirmation raise
    // platform::EAbort without a box.
    //
    // An engine error while deleting ends the deletion where it stood and
    // passes on; what already ran stays done. In every case after the
    // checks, both Client tables are left in browse state and read again,
    // and the cursor is the default.
    void DeleteCurrentClient();

    // The tables whose names the deletion builds for `clientId`, in the
    // order it drops them: the ACA detail prefixes, then the registry's
    // prefixes (those without a prefix skipped), each + `clientId`.
    static std::vector<std::string> ClientTableNames(std::string_view clientId);
    // True when `clientId` is not empty and holds only ASCII letters and
    // digits, so that it may stand in a table name.
    static bool IsUsableClientId(std::string_view clientId) noexcept;

    // The program's master-password prompt: shows shell::TfmGetPasswordDlg
    // modally over `parent`. `dialogs` must outlive the prompt.
    static PasswordPrompt MasterPasswordPrompt(platform::ui::Dialogs& dialogs, QWidget* parent);

private:
    // Steps 2 to 6: the refusals and the confirmation. `id` is the trimmed
    // Id.
    void CheckDeletion(const std::string& id);
    // The password check of a client with a master password.
    void CheckMasterPassword();
    // The statements, then the Client row.
    void DeleteRows(const std::string& id);
    // Runs `sql` on the work query, with :ID bound to `id` when given.
    void Execute(const std::string& sql, const std::string* id);
    bool TableExists(const std::string& tableName);
    // The final block: both Client tables in browse state and read again,
    // the cursor restored. With `quietly`, its own errors are dropped so
    // that the error on its way reaches the user.
    void Finish(bool quietly);
    // Finish without the cursor.
    void FinishTables(zod::TZODTable& window, zod::TZODTable& shared, bool quietly);

    ClientDeletionServices services_;
};

} // namespace clients
