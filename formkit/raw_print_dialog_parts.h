// What the two print dialogs of raw printing (TDotMatrixDlg, TLaserDlg)
// share: the services they are made with, the " Target Printer " and
// " Client Information " groups with their labels, the tax year text of
// preprinted forms and the blinking of their notice labels. The client,
// help and printer records are the GDI print dialog's (gdi_print_dialog.h).
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/gdi_print_dialog.h"

#include <string>
#include <string_view>

class QGroupBox;
class QLabel;
class QWidget;

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
struct TPrinterInfo;
} // namespace datamodel
namespace platform::settings {
class SettingsStore;
} // namespace platform::settings
namespace platform::ui {
class Dialogs;
class HelpViewer;
} // namespace platform::ui

namespace formkit {

// The services a raw print dialog works with; each must outlive it.
struct RawPrintServices {
    platform::ui::Dialogs& Dialogs;
    platform::ui::HelpViewer& Help;
    // The program key's sub-keys (the tax year text).
    platform::settings::SettingsStore& Settings;
    // The message timer (stopped while the dialog lives), SaveSettings.
    datamodel::MainWindowServices& MainWindow;
    // PrefTruncateSSN (the laser dialog keeps the user's choice in it),
    // AppFolder (where the overlay files lie).
    datamodel::ProgramValues& Program;
    GdiHelpSource HelpSource;
};

// The two information groups on top of a raw print dialog.
struct RawPrinterClientGroups {
    QGroupBox* PrinterGroup = nullptr;
    QLabel* Printer = nullptr;
    QLabel* Server = nullptr;
    QLabel* Port = nullptr;
    QLabel* Location = nullptr;
    QGroupBox* ClientGroup = nullptr;
    QLabel* ClientId = nullptr;
    QLabel* ClientName = nullptr;
    QLabel* Contact = nullptr;
    QLabel* Telephone = nullptr;
};

// Makes both groups as children of `parent`, each label named as published
// ("lbPrinter", "lbClientID", ...), and shows `client` in them.
RawPrinterClientGroups MakePrinterClientGroups(QWidget& parent, const GdiClientInfo& client);

// Shows the printer's name (shortened at its end), server, port, location.
void ShowPrinterInfo(const RawPrinterClientGroups& groups, const datamodel::TPrinterInfo& info);

// `text` shortened at its end to what `label` shows in its width.
void SetShortenedText(QLabel& label, std::string_view text);

// The tax year as the preprinted forms of `formName` take it: two blanks
// and the year's last two characters when the program's settings key
// (TGDIDlg::kProgramKey) has a sub-key named `formName`, else `taxYear`.
std::string PreprintedTaxYearText(const platform::settings::SettingsStore& settings, std::string_view formName,
                                  std::string_view taxYear);

// Red text that shows and goes every other call (the blinking labels).
void BlinkRed(QLabel& label, bool lit);

// Processes the pending events when a Qt application runs.
void ProcessRawDialogEvents();

} // namespace formkit
