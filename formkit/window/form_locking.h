// FormLocking: the Security menu's Lock and Unlock of a form window, and
// the test whether a form is locked. A client keeps one lock flag per form
// type in the text column Client.LockedForms: the character at position
// n + 1 belongs to form-type number n, "1" locked and anything else
// (normally "0") unlocked; new and rolled-forward clients start with 64
// "0". A locked form window refuses changes (the window's own checks ask
// IsFormLocked).
//
// Locking and unlocking ask the client's master password first
// (FormPasswords::AskMasterPassword). The services work on the data
// module's Client table, which stands on the window's client; a change is
// one edit and post of that row, and a refused post cancels the edit and
// passes on (after the Client table's error handler).
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace formkit {

class FormPasswords;
struct FormWindowContext;

// `lockedForms` with the flag of form-type number `formType` (0 or more)
// set to "1" (`locked`) or "0": the character at position formType + 1
// is replaced, or the flag appended at the end when the text is shorter.
std::string LockedFormsWith(std::string_view lockedForms, int32_t formType, bool locked);

class FormLocking {
public:
    // `context` and `passwords` are borrowed and must outlive the service.
    FormLocking(FormWindowContext& context, FormPasswords& passwords);

    // True when the client's LockedForms holds "1" at the position of the
    // form named `formName` (its registry row + 1). False for a name that
    // is not in the registry, a position beyond the text, and when the
    // Client row cannot be read.
    bool IsFormLocked(std::string_view formName) const;

    // Security > Lock (`unlock` false) or Unlock (true) of the window's
    // form: the master password ("L" / "U") when the client has one, then
    // the window's flag in LockedForms set to "1" or "0" and the row
    // posted. A refused master password changes nothing.
    void LockForm(bool unlock);

private:
    FormWindowContext& context_;
    FormPasswords& passwords_;
};

} // namespace formkit
