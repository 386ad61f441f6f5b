// ClientActivation: which client this program run works on. It makes a
// client active (ActiveClientID, this run's session row in ActiveUsers, the
// data module's Client table left on the client) and releases it again, and
// answers who else works on a client. The client management window owns
// one and builds its grid on the activation's own Client table component.
//
// The session row of this run is the ActiveUsers row whose trimmed UserID
// is the logon user name and whose trimmed MyGuid is the run's SessionGuid;
// every writer here appends it when it is missing. Rows are written inside
// a transaction of the current-year database, so runs sharing the file
// (each writing only its own row) are kept apart by the engine's locks.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

// What the activation works with, all borrowed: each must outlive it.
struct ClientActivationServices {
    // ActiveUsers, Client and the transactions of the current-year database.
    datamodel::TQLDM& DataModule;
    // ActiveClientID and SessionGuid.
    datamodel::ProgramValues& Program;
    // The message timer and the cursor.
    datamodel::MainWindowServices& MainWindow;
    // The refusal of a client of a later tax year.
    platform::ui::Dialogs& Dialogs;
    // The user the program runs as; empty means datamodel::GetLogonUserName.
    std::function<std::string()> LogonUserName;
};

class ClientActivation {
public:
    // Makes the activation's own Client table component (closed, index
    // "CLIENT", the shared client fields with the calculated TaxPayerID).
    explicit ClientActivation(ClientActivationServices services);
    ~ClientActivation();
    ClientActivation(const ClientActivation&) = delete;
    ClientActivation& operator=(const ClientActivation&) = delete;

    // The window's Client table component on the year database's Client
    // table. ActivateClient opens it when it is closed.
    zod::TZODTable& Client() { return *client_; }

    // Makes `clientId` the active client: this run's session row gets its
    // Id in ClientID (in a transaction), ActiveClientID is set, and both
    // Client tables stand on it. An empty id does nothing. An unknown or
    // inactive client raises platform::EAbort and changes nothing; a
    // TaxYear later than the program's shows string resource 1016 with the
    // client's Id and raises platform::EAbort; a TaxYear that forms no date
    // raises platform::EConvertError. An engine error while writing rolls
    // back and passes on, ActiveClientID keeping its value. In every case
    // the Client tables get back the window table's index, edits are
    // cancelled, ActiveUsers is read again, the message timer runs and the
    // cursor is the default.
    void ActivateClient(std::string_view clientId);
    // Empties ClientID of this run's session row (appending the row when it
    // is missing) and clears ActiveClientID. An engine error rolls back and
    // passes on; ActiveUsers is read again, the timer runs and the cursor
    // is the default in every case.
    void ReleaseClient();

    // The ActiveUsers rows with a non-blank UserID whose trimmed ClientID
    // equals the trimmed `clientId`; for an empty id, the rows with a
    // non-blank ClientID. 0 when ActiveUsers is closed.
    int32_t CountClientSessions(std::string_view clientId);
    // The UserIDs of the rows CountClientSessions(`clientId`) counts, in
    // table order, as comma text (a name with a blank, comma or quote in
    // double quotes); empty when none or when ActiveUsers is closed.
    std::string ClientUsersText(std::string_view clientId);
    // True when this run's session row exists and its trimmed ClientID
    // equals the trimmed `clientId`.
    bool IsActiveInThisSession(std::string_view clientId);

private:
    // Steps of the activation between the hourglass and the final block.
    void ActivateSteps(std::string_view clientId);
    // The final block of ActivateClient: also run on failure, when
    // `quietly` keeps its own errors from replacing the first one.
    void FinishActivation(const std::string& indexName, bool quietly);
    // The final block of ReleaseClient.
    void FinishRelease(bool quietly);
    // Puts this run's session row in edit state, or appends one; true when
    // appended.
    bool EditSessionRow();
    // Writes `clientId` into the session row (and the session's columns
    // into an appended one), posts and commits.
    void WriteSessionRow(std::string_view clientId);
    std::string UserName() const;

    ClientActivationServices services_;
    std::unique_ptr<zod::TZODTable> client_;
};

} // namespace clients
