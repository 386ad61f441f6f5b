// FormPasswords: the Security menu services of a form window for the
// client's form password (set, clear) and the client's master-password
// prompt that clearing a password and locking or unlocking a form ask
// for.
//
// Where things are kept:
//   - the form password: the client's row of the shared Client table, one
//     String(32) column per form type (FormPasswordColumn), as typed;
//   - the master password: Client.Password, scrambled (TEncrypt) with the
//     key HashPassword(Client.Id); blank means none;
//   - a scrambled copy of the form password (TEncrypt with the form
//     windows' key 4739), value "Pswd" of the settings key
//     FormPasswordCopyKey(active client id, form name). Setting a
//     password writes it; clearing the password deletes it again, so that
//     a cleared password cannot be read back from the settings.
// The services work on the data module's Client table, which stands on
// the window's client; each change is one edit and post of that row. A
// post the engine refuses (another user's lock) goes through the Client
// table's error handler, the edit is cancelled and the error passes on.
//
// The two password windows reach the service through prompts
// (form_password_prompts.h makes the program's); everything else comes
// from the window's FormWindowContext, borrowed for the service's life.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace formkit {

struct FormWindowContext;

// Why the master password is asked; the values are the program's action
// letters.
enum class MasterPasswordAction : char { ClearPassword = 'C', Unlock = 'U', Lock = 'L' };

// The password-entry window (a password and its verification) with
// `caption`: the new password for OK, none for anything else.
using NewPasswordPrompt = std::function<std::optional<std::string>(std::string_view caption)>;
// The password prompt with `caption` and the line `groupCaption` above its
// edit: the typed text for OK, none for anything else.
using MasterPasswordPrompt =
    std::function<std::optional<std::string>(std::string_view caption, std::string_view groupCaption)>;

struct FormPasswordPrompts {
    NewPasswordPrompt AskNewPassword;
    MasterPasswordPrompt AskMasterPassword;
};

// The Client column that holds the form password of form-type number
// `formType` ("PasswordNE" for 1 1099-NEC); empty for 30 (W3), 31 (1096)
// and numbers outside the registry.
std::string_view FormPasswordColumn(int32_t formType) noexcept;

// The settings key of the scrambled copy of a form password:
// "QUILLORY\ZIR\RA2024\" + `clientId` + "\" + `formName`.
std::string FormPasswordCopyKey(std::string_view clientId, std::string_view formName);

// The value name of the copy under that key.
inline constexpr std::string_view kFormPasswordCopyValue = "Pswd";

class FormPasswords {
public:
    // The texts the services show.
    static constexpr std::string_view kPasswordUpdated = "Password has been updated.";
    static constexpr std::string_view kPasswordCleared = "Password has been successfully cleared.";
    static constexpr std::string_view kIncorrectMasterPassword = "Incorrect Master Password";

    // `context` is borrowed and must outlive the service.
    FormPasswords(FormWindowContext& context, FormPasswordPrompts prompts);

    // Security > Set Password: asks for the new password ("Security for
    // Form " + form name); OK stores it in the client's column of the form
    // (busy cursor and message timer stopped meanwhile), says "Password
    // has been updated." and writes the scrambled copy into the settings
    // (skipped silently when the key cannot be made, e.g. without an
    // active client). Cancel changes nothing. A form without a password
    // column does nothing.
    void SetFormPassword();

    // Security > Clear Password: AskMasterPassword(ClearPassword), then
    // "Okay to clear this client's " + form name + " password?" (Yes/No;
    // No ends quietly); empties the client's column, deletes the settings
    // copy, beeps and says "Password has been successfully cleared.". A
    // refused master password changes nothing.
    void ClearFormPassword();

    // Beeps; true at once when the client has no master password.
    // Otherwise asks for it, titled by `action` (form name + ": Clear
    // Password", "Unlock Form " + form name, "Lock Form " + form name) with
    // the line " " + client id + ": Master Password Required ". True when
    // the typed text, trimmed, equals the master password, trimmed (letter
    // case counts); a different text shows "Access denied!" titled
    // "Incorrect Master Password" (error icon, OK) and answers false, as
    // does a cancelled prompt.
    bool AskMasterPassword(MasterPasswordAction action);

    // The client has a password for this form (each window sets it when it
    // is made and shows its lock picture by it).
    bool PasswordProtected() const noexcept { return passwordProtected_; }
    void SetPasswordProtected(bool value) noexcept { passwordProtected_ = value; }

private:
    // Sets the form's password column of the client row to `text` and
    // posts it; a failure cancels the edit and passes on.
    void StoreFormPassword(std::string_view column, std::string_view text);
    // The settings copy of the form password: written scrambled, or
    // deleted (with its key when nothing else is left in it). A key that
    // cannot be made or opened is skipped.
    void WritePasswordCopy(std::string_view password);
    void DeletePasswordCopy();

    FormWindowContext& context_;
    FormPasswordPrompts prompts_;
    bool passwordProtected_ = false;
};

} // namespace formkit
