// FormLocking: the lock flags of a client's forms in Client.LockedForms.
#include "formkit/window/form_locking.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "engine/access/table.h"
#include "formkit/window/form_passwords.h"
#include "formkit/window/form_window_context.h"

#include <exception>

namespace formkit {

// Reads and changes the per-form lock flags in the Client row. LockForm asks for the master
// password, has LockedFormsWith work out the new flag text and posts it; IsFormLocked reads the
// same column.
std::string LockedFormsWith(std::string_view lockedForms, int32_t formType, bool locked) {
    std::string text(lockedForms);
    const char flag = locked ? '1' : '0';
    const size_t at = formType < 0 ? 0 : static_cast<size_t>(formType);
    // Only one character changes: "0000" with form type 2 locked becomes "0010".
    if (at < text.size())
        text[at] = flag;
    else
        text.push_back(flag);
    return text;
}

FormLocking::FormLocking(FormWindowContext& context, FormPasswords& passwords)
    : context_(context), passwords_(passwords) {}

bool FormLocking::IsFormLocked(std::string_view formName) const {
    try {
        const std::string lockedForms = context_.DataModule.Client().FieldByName("LockedForms").AsString();
        return datamodel::IsFormLocked(lockedForms, formName);
    } catch (const std::exception&) {
        return false;
    }
}

// The password comes before Edit, so a refusal returns with the row never put into edit state.
void FormLocking::LockForm(bool unlock) {
    // 1.
    if (!passwords_.AskMasterPassword(unlock ? MasterPasswordAction::Unlock : MasterPasswordAction::Lock)) return;
    // 2.
    zod::TZODTable& client = context_.DataModule.Client();
    try {
        client.Edit();
        platform::TField& field = client.FieldByName("LockedForms");
        field.SetAsString(LockedFormsWith(field.AsString(), context_.FormType, !unlock));
        client.Post();
    } catch (...) {
        // Edit itself may have thrown, in which case there is no edit to cancel. The bare throw
        // passes the original exception on.
        if (client.State() == platform::dsEdit) client.Cancel();
        throw;
    }
}

} // namespace formkit
