// The bulk TIN response window's two print commands bound to the program:
// "&Print" (the response report in the preview) and "Print &W-9" (the W-9s
// and first B-notices) given the printers, the PDF folders, the main
// window's message window and forms ordering, and the refresh of the open
// form window once notice dates were stamped. The form-window factory
// hands the hooks to the window it makes.
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/files/bulk_tin_printing.h"
#include "formkit/window/form_host.h"

#include <functional>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform::ui {
struct Services;
} // namespace platform::ui

namespace formkit {

class FormCatalog;

// Hooks over `desktop` (its dialogs, printer and screen, copied),
// `program` and the forms' `catalog`, which must outlive them; `mainWindow` gives the main window (nullptr:
// its message window, forms ordering and form-window refresh are left
// out).
BulkTinPrintHooks MakeBulkTinPrintHooks(const platform::ui::Services& desktop, const datamodel::ProgramValues& program,
                                        const FormCatalog& catalog, std::function<FormHost*()> mainWindow);

} // namespace formkit
