// The print and printer-setup dialogs of the Qt dialog service: two small
// dialogs of our own over the program's printer list (the printers are
// ours, not the window system's).
//
// Print: printer ("Name:" combo box), copies, "All pages" or "Pages from ..
// to .." (offered only when the request allows a page range; the two
// numbers stay within the document's pages and in order), the PDF file the
// job writes with a "Browse..." button that asks for it with the save
// dialog, OK and Cancel. Printer setup: printer, paper (Letter or Legal,
// the DMPAPER codes 1 and 5; another code the request brings is offered as
// it is), orientation Portrait or Landscape, OK and Cancel. OK is disabled
// while there is no printer to choose.
//
// The Build... functions make the dialog without showing it; QtDialogs
// shows it modally and reads the answer with the Chosen... functions, which
// read a dialog in any state. Qt's user-interface thread only; a
// QApplication must exist.
#pragma once

#include "platform/ui/dialogs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QDialog;
class QWidget;

namespace platform::ui {

// The object names by which tests (and accessibility tools) find the
// controls of the two dialogs.
inline constexpr const char* kPrintPrinterName = "printPrinter";
inline constexpr const char* kPrintCopiesName = "printCopies";
inline constexpr const char* kPrintAllPagesName = "printAllPages";
inline constexpr const char* kPrintPagesName = "printPages";
inline constexpr const char* kPrintFromPageName = "printFromPage";
inline constexpr const char* kPrintToPageName = "printToPage";
inline constexpr const char* kPrintFileName = "printFile";
inline constexpr const char* kPrintBrowseName = "printBrowse";
inline constexpr const char* kSetupPrinterName = "setupPrinter";
inline constexpr const char* kSetupPaperName = "setupPaper";
inline constexpr const char* kSetupPortraitName = "setupPortrait";
inline constexpr const char* kSetupLandscapeName = "setupLandscape";

// The paper sizes the printer-setup dialog offers (DMPAPER codes).
inline constexpr int16_t kPaperLetter = 1;
inline constexpr int16_t kPaperLegal = 5;

// Asks for a file name with the save dialog: the path chosen, or
// std::nullopt when cancelled (QtDialogs::AskSaveFile in the program).
using SaveFileAsker = std::function<std::optional<std::string>(const FileRequest&)>;

// The save-dialog request of the print dialog's "Browse..." button, which
// starts at `current` (the file the line holds).
FileRequest PrintFileRequest(std::string_view current);

// The print dialog for `request`, owned by `owner` (may be nullptr), not
// yet shown. "Browse..." asks `askSaveFile` and takes the path it answers;
// without one the button is hidden.
std::unique_ptr<QDialog> BuildPrintDialog(const PrintRequest& request, QWidget* owner, SaveFileAsker askSaveFile);
// The choice the controls of a print dialog built by BuildPrintDialog
// show.
PrintChoice ChosenPrint(const QDialog& dialog);

// The printer-setup dialog for `request`, not yet shown.
std::unique_ptr<QDialog> BuildPrinterSetupDialog(const PrinterSetupRequest& request, QWidget* owner);
// The choice the controls of a dialog built by BuildPrinterSetupDialog
// show.
PrinterSetupChoice ChosenPrinterSetup(const QDialog& dialog);

} // namespace platform::ui
