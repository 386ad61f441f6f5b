// The 1095 family's long-lived dialogs, made at the program start among
// the program's forms: the output options of the AIR file and the receipt
// ID of the transmission a correction refers to.
// Qt's user-interface thread only.
#pragma once

#include <memory>

class QWidget;

namespace shell {
struct AutoCreatedForm;
struct FormWindowsContext;
} // namespace shell

namespace forms::aca {

// The dialog of class `form.ClassName` when it is one of the family's;
// nullptr otherwise.
std::unique_ptr<QWidget> MakeAcaDialog(const shell::AutoCreatedForm& form, const shell::FormWindowsContext& context);

} // namespace forms::aca
