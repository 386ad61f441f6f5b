// FormPasswords: setting and clearing a client's form password, its
// scrambled settings copy, and the master-password prompt.
#include "formkit/window/form_passwords.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "datamodel/string_scrambler.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/window/form_window_context.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_errors.h"
#include "platform/ui/dialogs.h"
#include "quillory/tax_year.h"
#include "shell/form_windows.h"

#include <utility>

namespace formkit {

namespace form_passwords {
namespace {

// The program's key of the settings store, and the section of the copies
// below it.
constexpr std::string_view kSettingsRootKey = "QUILLORY";
constexpr std::string_view kCopySectionHead = "ZIR\\";
// Joined at compile time. With the year alias "RA2024" this is "ZIR\RA2024", without a trailing
// backslash; CopySection adds the separators.
constexpr std::string_view kCopySectionYear = quillory::kJoined<kCopySectionHead, quillory::kYearDatabaseAlias>;

// The path is relative to the root key, because RegIniFile is given that key separately. Client
// "ACME" and form "1099-NEC" give "ZIR\RA2024\ACME\1099-NEC". An empty client id is not caught
// here and leaves an empty part between two backslashes.
std::string CopySection(std::string_view clientId, std::string_view formName) {
    std::string section(kCopySectionYear);
    section.append("\\").append(clientId).append("\\").append(formName);
    return section;
}

// The message-box indexes of datamodel/message_routines.h: OK, error icon.
constexpr int32_t kOkButton = 1;
constexpr int32_t kFirstDefault = 0;
constexpr int32_t kErrorIcon = 0;

// Shows one of the service's information boxes with OK.
void ShowInformationBox(platform::ui::Dialogs& dialogs, std::string_view text) {
    dialogs.ShowMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Information, std::string(text),
                                    platform::ui::DialogButtons::Ok));
}

// Restarts the message timer and restores the cursor when it goes.
class PasswordCommandBracket {
public:
    explicit PasswordCommandBracket(datamodel::MainWindowServices& mainWindow) : mainWindow_(mainWindow) {
        mainWindow_.SetBusyCursor(true);
        mainWindow_.StopMessageTimer();
    }
    // Runs on every way out of the command, exceptions included, so a refused post cannot leave
    // the cursor busy or the timer stopped. It undoes the constructor's steps in reverse order.
    ~PasswordCommandBracket() {
        mainWindow_.StartMessageTimer();
        mainWindow_.SetBusyCursor(false);
    }
    // A copy would restart the timer and restore the cursor a second time, while the first bracket
    // still counts on them.
    PasswordCommandBracket(const PasswordCommandBracket&) = delete;
    PasswordCommandBracket& operator=(const PasswordCommandBracket&) = delete;

private:
    datamodel::MainWindowServices& mainWindow_;
};

} // namespace
} // namespace form_passwords

// An empty answer covers both an unknown form type and a form without a password column; the set
// and clear commands take it as the sign to do nothing.
std::string_view FormPasswordColumn(int32_t formType) noexcept {
    const shell::FormWindowInfo* window = shell::FormWindowByIndex(formType);
    return window != nullptr ? window->PasswordColumn : std::string_view();
}

// Built on the same CopySection that writing and deleting use, so the key named here and the key
// they touch cannot drift apart. Only the root key is put in front.
std::string FormPasswordCopyKey(std::string_view clientId, std::string_view formName) {
    return std::string(form_passwords::kSettingsRootKey) + "\\" + form_passwords::CopySection(clientId, formName);
}

FormPasswords::FormPasswords(FormWindowContext& context, FormPasswordPrompts prompts)
    : context_(context), prompts_(std::move(prompts)) {}

void FormPasswords::SetFormPassword() {
    const std::string_view column = FormPasswordColumn(context_.FormType);
    // The prompt is tested too, since calling an empty std::function throws
    // std::bad_function_call.
    if (column.empty() || !prompts_.AskNewPassword) return;
    // 1.
    const std::optional<std::string> typed = prompts_.AskNewPassword("Security for Form " + context_.FormName);
    // Only a missing value means cancelled; an empty string from the prompt would go on and be
    // stored. The bracket starts after this point, so the prompt itself runs with the normal
    // cursor and timer.
    if (!typed) return;
    // 2-6.
    form_passwords::PasswordCommandBracket bracket(context_.MainWindow);
    // The table comes first: if the post throws, neither the message nor the settings copy
    // follows, and the copy never holds a password the table refused.
    StoreFormPassword(column, *typed);
    form_passwords::ShowInformationBox(context_.Dialogs, kPasswordUpdated);
    WritePasswordCopy(*typed);
}

void FormPasswords::ClearFormPassword() {
    const std::string_view column = FormPasswordColumn(context_.FormType);
    // Tested before the master password is asked, so a form without a password column neither
    // beeps nor prompts.
    if (column.empty()) return;
    // 1.
    if (!AskMasterPassword(MasterPasswordAction::ClearPassword)) return;
    // 2. Only No stops; a box closed otherwise goes on.
    const platform::ui::DialogResult answer = context_.Dialogs.ShowMessageBox(platform::ui::MessageDialog(
        platform::ui::DialogType::Confirmation, "Okay to clear this client's " + context_.FormName + " password?",
        platform::ui::DialogButtons::YesNo));
    if (answer == platform::ui::DialogResult::No) return;
    // 3-4.
    form_passwords::PasswordCommandBracket bracket(context_.MainWindow);
    // Emptying the column precedes deleting the copy, so a failed post leaves both as they were
    // and skips the success message.
    StoreFormPassword(column, "");
    // The copy would otherwise keep the cleared password readable.
    DeletePasswordCopy();
    context_.Dialogs.Beep(platform::ui::DialogBeep::Default);
    form_passwords::ShowInformationBox(context_.Dialogs, kPasswordCleared);
}

// Decides in stages: no stored master password grants at once, a cancelled prompt refuses quietly,
// and a wrong text refuses with a message. Nothing is written to the table. ClearFormPassword goes
// on only for true.
bool FormPasswords::AskMasterPassword(MasterPasswordAction action) {
    // 1-2.
    context_.Dialogs.Beep(platform::ui::DialogBeep::Default);
    zod::TZODTable& client = context_.DataModule.Client();
    const std::string stored = client.FieldByName("Password").AsString();
    // A stored value of blanks alone counts as no master password, so nothing is asked.
    if (!datamodel::HasText(stored)) return true;
    // 3.
    const uint16_t key = datamodel::HashPassword(client.FieldByName("Id").AsString());
    // 4-5.
    std::string caption;
    // There is no default case: a new action needs its own caption here, otherwise the prompt
    // opens with an empty one.
    switch (action) {
    case MasterPasswordAction::ClearPassword: caption = context_.FormName + ": Clear Password"; break;
    case MasterPasswordAction::Unlock: caption = "Unlock Form " + context_.FormName; break;
    case MasterPasswordAction::Lock: caption = "Lock Form " + context_.FormName; break;
    }
    const std::string groupCaption = " " + context_.ClientId + ": Master Password Required ";
    const std::optional<std::string> typed =
        prompts_.AskMasterPassword ? prompts_.AskMasterPassword(caption, groupCaption) : std::nullopt;
    // A prompt that was never supplied ends here as well, so its absence refuses instead of
    // granting.
    if (!typed) return false;
    // 6.
    if (datamodel::TrimStr(*typed) == datamodel::TrimStr(datamodel::TEncrypt::DecryptWithKey(stored, key)))
        return true;
    datamodel::MessageBoxResText(context_.Dialogs, datamodel::kStrAccessDenied, kIncorrectMasterPassword,
                                 form_passwords::kOkButton, form_passwords::kFirstDefault,
                                 form_passwords::kErrorIcon);
    return false;
}

// Changes the row the Client table stands on at the moment of the call; it does not look up the
// client, so the table must already be placed.
void FormPasswords::StoreFormPassword(std::string_view column, std::string_view text) {
    zod::TZODTable& client = context_.DataModule.Client();
    try {
        client.Edit();
        client.FieldByName(std::string(column)).SetAsString(std::string(text));
        client.Post();
    } catch (...) {
        // Edit itself may be what failed, and then there is no edit to cancel; the state tells the
        // two cases apart. The bare throw passes on the original exception.
        if (client.State() == platform::dsEdit) client.Cancel();
        throw;
    }
}

// The section comes from the program's active client id, not from the context's ClientId.
// DeletePasswordCopy builds it the same way, and both must stay alike or clearing would miss the
// copy. Scrambling stands outside the try, so only registry errors are swallowed.
void FormPasswords::WritePasswordCopy(std::string_view password) {
    const std::string section = form_passwords::CopySection(context_.Program.ActiveClientID, context_.FormName);
    const std::string scrambled =
        datamodel::TEncrypt::EncryptWithKey(password, datamodel::TEncrypt::kFormWindowKey);
    try {
        platform::settings::RegIniFile settings(context_.Settings, form_passwords::kSettingsRootKey);
        settings.WriteString(section, kFormPasswordCopyValue, scrambled);
    } catch (const platform::settings::ERegistryException&) {
        // A key that cannot be made keeps no copy.
    }
}

void FormPasswords::DeletePasswordCopy() {
    const std::string section = form_passwords::CopySection(context_.Program.ActiveClientID, context_.FormName);
    try {
        platform::settings::RegIniFile settings(context_.Settings, form_passwords::kSettingsRootKey);
        // Leaves early when no copy was ever written, so there is nothing to delete.
        if (!settings.SectionExists(section)) return;
        settings.DeleteKey(section, kFormPasswordCopyValue);
        // The section goes only when it holds neither values nor subsections, so anything else
        // stored beside the copy survives.
        if (settings.ReadSection(section).empty() && settings.ReadSections(section).empty())
            settings.EraseSection(section);
    } catch (const platform::settings::ERegistryException&) {
        // A key that cannot be opened holds no copy.
    }
}

} // namespace formkit
