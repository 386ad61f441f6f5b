// The W-2 family's long-lived dialogs, made at the program start among the
// program's forms: the SSA e-file options of the wage file and of the
// corrections file, and the import options of an SSA wage file.
// Qt's user-interface thread only.
#pragma once

#include <memory>

class QWidget;

namespace shell {
struct AutoCreatedForm;
struct FormWindowsContext;
} // namespace shell

namespace forms::w2 {

// The dialog of class `form.ClassName` when it is one of the family's;
// nullptr otherwise.
std::unique_ptr<QWidget> MakeW2Dialog(const shell::AutoCreatedForm& form, const shell::FormWindowsContext& context);

} // namespace forms::w2
