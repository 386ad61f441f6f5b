// File > Import from another client of a form window: the user picks one
// of the other clients in the client choice (fetch_dialog.h over the
// Client table), and every non-void return of that client's table of the
// same form is copied into the window's table in one transaction of the
// year database, with the detail rows (covered individuals) of the 1095
// forms.
//
// The import asks the source client's form password first (the main
// window's CheckFormPassword; Cancel ends it before anything is read),
// confirms the count, shows the progress window (the program's
// "RollForwardAvi", handed in the window's Dialogs; without it the
// import runs without one) and copies row by row: a row the target table
// refuses (a constraint, a failing check) is cancelled and counted as
// excluded without a message, and the run goes on. A value that a box of
// the form would not take (import_value_check.h) refuses the whole import
// with EImportValueRefused naming the return ("Return ID # 7 of client
// C002: box ..."). The user's Cancel in the progress window and any other
// error roll the whole import back.
//
// GUIDs: every copied return gets a new RGuid, and a detail row follows
// its master under the master's new RGuid, so importing a client twice
// never makes two returns share a GUID; the detail rows of a return that
// was not copied (void, or excluded) are not copied either.
//
// Qt's user-interface thread only; the window must outlive the objects
// made here.
#pragma once

#include "formkit/window/fetch_dialog.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zod {
class TZODTable;
} // namespace zod

namespace formkit {

class TTaxChild;
struct FormDescription;

inline constexpr std::string_view kNoOtherClientsText = "There are no other clients recorded";
inline constexpr std::string_view kClientChoiceDefaultCaption = "Select the client";
inline constexpr std::string_view kImportingAnnouncement = "Importing...";
// The main window's announcement starts at this many returns.
inline constexpr int32_t kImportAnnounceThreshold = 200;

// "Select the client whose " + form name + "s you want to import".
std::string ClientChoiceCaption(std::string_view formName);
// "There aren't any " + form name + " returns on file for client \"" + id + "\"".
std::string NoReturnsOnFileText(std::string_view formName, std::string_view clientId);
// "There aren't any non-void returns on file for client \"" + id + "\"".
std::string NoNonVoidReturnsText(std::string_view clientId);
// "Client \"" + id + "\" contains " + count + " non-void return" + "s." or ".".
std::string ImportCountText(std::string_view clientId, int32_t count);
// "Importing " + id + " Information".
std::string ImportProgressCaption(std::string_view clientId);
// The detail table of `form` for `clientId` (its detail block's prefix +
// the id); empty for a form without detail rows.
std::string DetailTableOf(const FormDescription& form, std::string_view clientId);

// The client choice (tbFetchClient and dlgFetchClient of the window), made
// by OpenOtherClients.
class OtherClientChoice {
public:
    // OpenOtherClients: the Client table of the year database opened on
    // index "CLIENT" without the active client, and the dialog captioned
    // ClientChoiceCaption. No other client: "There are no other clients
    // recorded" and the silent platform::EAbort.
    explicit OtherClientChoice(TTaxChild& window);
    ~OtherClientChoice();
    OtherClientChoice(const OtherClientChoice&) = delete;
    OtherClientChoice& operator=(const OtherClientChoice&) = delete;

    zod::TZODTable& Clients() const noexcept { return *clients_; }
    TFetchDialog& Dialog() const noexcept { return *dialog_; }

    // Runs the dialog; true on OK, with Clients() on the chosen client.
    bool Run(const FetchDialogRun& run = {});

private:
    std::unique_ptr<zod::TZODTable> clients_;
    std::unique_ptr<TFetchDialog> dialog_;
};

// TTaxChild.OpenOtherClients (see the class).
std::unique_ptr<OtherClientChoice> OpenOtherClients(TTaxChild& window);

// Where the detail rows of an import come from and go to (tables of the
// year database; the source is read without a filter).
struct ImportDetailTables {
    std::string Source;
    std::string Target;
};

// What a finished import copied.
struct OtherClientImportResult {
    int32_t Imported = 0;
    int32_t Excluded = 0;
    int32_t DetailsImported = 0;
};

// The import of `sourceClientId`'s non-void returns into the window's
// table; `password` is the source client's form password of the window's
// form (blank: none). `details`: the detail tables, if any. std::nullopt
// when the user answered the confirmation with anything but Yes. The
// error boxes of a missing or empty source table end with the silent
// platform::EAbort; a cancelled password prompt and a cancelled run raise
// it as well. A cancelled or failed run is rolled back and its error
// passes on.
std::optional<OtherClientImportResult> ImportOtherClientReturns(TTaxChild& window, std::string_view sourceClientId,
                                                                std::string_view password,
                                                                const std::optional<ImportDetailTables>& details);

// The same for the client `choice` stands on: its Id, its password column
// of the window's form, and the detail tables of the 1095 forms.
std::optional<OtherClientImportResult> ImportOtherClientReturns(TTaxChild& window, const OtherClientChoice& choice);

// The whole command: OpenOtherClients, the choice through `run`, and on
// OK the import. Answers the import's result; std::nullopt when the user
// cancelled the choice or the confirmation.
std::optional<OtherClientImportResult> ImportFromOtherClient(TTaxChild& window, const FetchDialogRun& run = {});

} // namespace formkit
