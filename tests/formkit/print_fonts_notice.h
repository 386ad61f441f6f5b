// The GDI print dialog's warning about print fonts that are not installed,
// as the tests of Print Forms expect it: none where the machine has them
// (CI installs fonts-liberation and fonts-ocr-a), else the warning naming
// what is missing.
#pragma once

#include "platform/print/print_fonts.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"

namespace formkit::testing {

inline void ExpectPrintFontsNotice(platform::ui::ScriptedDialogs& dialogs) {
    const std::vector<platform::print::PrintFontFamily> missing = platform::print::MissingPrintFonts();
    if (missing.empty()) return;
    dialogs.ExpectExactMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Warning,
                                                              platform::print::MissingPrintFontsText(missing),
                                                              platform::ui::DialogButtons::Ok),
                                  platform::ui::DialogResult::Ok);
}

} // namespace formkit::testing
