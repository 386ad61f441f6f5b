// FormHost: what a form window (TTaxChild) and the dialogs it opens ask of
// the window that hosts them: beyond the data model's MainWindowServices,
// the status panes, the help file, the client management and transmitter
// commands, the area of form windows (which one is active, its activation),
// the menu bar's place for the active window's menus, the record toolbar's
// place for its actions
// and the few values of the run a print keeps (the PDF distribution list,
// the Explore folder). The program's main window implements it; tests hand
// in a fake. Each member is one small operation, so that a host needs no
// main-window type and a form window reaches nothing else of it.
//
// Header only, over the data model and Qt's forward declarations, so that
// the main window can implement it without linking the form windows.
// User-interface thread only.
#pragma once

#include "datamodel/main_window_services.h"
#include "shell/client_page_requests.h"

#include <QEvent>
#include <QMetaObject>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QObject;
class QPoint;
class QWidget;

namespace datamodel {
struct ProgramValues;
}

namespace formkit {

// Posted by the host to the active form window when the record-toolbar
// glyphs change, so that it rebuilds the hints of its New and Delete
// buttons.
inline constexpr QEvent::Type kFormHintsChangedEvent = static_cast<QEvent::Type>(QEvent::User + 0x590);
// Posted by the host to the active form window when bulk TIN-matching
// results were posted.
inline constexpr QEvent::Type kTinMatchingPostedEvent = static_cast<QEvent::Type>(QEvent::User + 0x591);

class FormHost : public datamodel::MainWindowServices {
public:
    // ---- The run.
    virtual datamodel::ProgramValues& Program() = 0;
    // The program's title (a PDF's producer).
    virtual const std::string& ApplicationTitle() const = 0;
    // The window the form window's dialogs and report windows open over.
    virtual QWidget* DialogParent() = 0;
    // True once the program's exit goes through.
    virtual bool Closing() const = 0;

    // ---- Help.
    // The program's help file, and the hint of an incomplete installation
    // that the help commands show instead of it.
    virtual std::string HelpFile() = 0;
    virtual std::string InstallationHint() = 0;
    // A topic of the help file.
    virtual void ShowHelpContext(int32_t topic) = 0;
    // The postal service's home page, and the forms ordering page searched
    // for `searchText`.
    virtual void OpenPostalServiceHome() = 0;
    virtual void OrderForms(std::string_view searchText) = 0;

    // ---- Status and messages.
    // The return-count pane.
    virtual void ShowReturnCount(int32_t count) = 0;
    // The TIN-matching pane of the active client: whether it applies, the
    // result code and the bulk run's id (-1: none).
    virtual void ShowTINMatchingStatus(bool applies, std::string_view resultCode, int32_t bulkTinId) = 0;
    // Hides the tray balloon shown now.
    virtual void HideBalloon() = 0;
    // The message window with `text` (a blank text closes it).
    virtual void ShowMessageWindow(std::string_view text) = 0;
    // The message pane of the status bar (a hint blinks there).
    virtual QLabel& MessagesPane() const = 0;
    // The progress meter's position and its end.
    virtual int32_t MeterProgress() const = 0;
    virtual int32_t MeterTotal() const = 0;
    // Puts `text` on the clipboard.
    virtual void CopyToClipboard(std::string_view text) = 0;
    // The build's ACA filing mode: "P" (production) or "T" (the IRS test
    // system).
    virtual std::string_view AcaFilingMode() const { return "P"; }

    // ---- Form windows.
    // The form windows open now, and the active one (nullptr: none).
    virtual int32_t FormWindowCount() const = 0;
    virtual QWidget* ActiveFormWindow() const = 0;
    // Brings `window`, an open form window, to the front.
    virtual void ActivateFormWindow(QWidget& window) = 0;
    // Closes the active form window.
    virtual void CloseActiveFormWindow() = 0;
    // Calls `activated` with the form window that became the active one
    // (nullptr: none is) for as long as `context` lives.
    virtual QMetaObject::Connection WatchFormActivation(QObject& context,
                                                        std::function<void(QWidget* window)> activated) = 0;
    // Puts the active form window's menus into the menu bar, and takes
    // them out again.
    virtual void ShowChildMenus(std::span<QMenu* const> menus) = 0;
    virtual void HideChildMenus(std::span<QMenu* const> menus) = 0;
    // Pops up the "Open a Form" menu at `globalPosition`.
    virtual void PopupFormsMenu(const QPoint& globalPosition) = 0;
    // Asks for the form password of `formIndex` for `clientId` unless it
    // was entered before; cancelling raises the silent abort, a wrong
    // password "Access denied!".
    virtual void CheckFormPassword(int32_t formIndex, std::string_view password, std::string_view clientId) = 0;
    // Tells the form windows that bulk TIN-matching results were posted.
    virtual void NotifyTinMatchingPosted() = 0;

    // ---- Client management and the transmitter.
    // Shows client management.
    virtual void ShowClientManagement() = 0;
    // Sets the one-shot request that the client edit window opens on
    // `page`.
    virtual void RequestClientPage(shell::ClientPage page, bool value) = 0;
    // The transmitter information window, its focus on the control named
    // `control` (empty: its first).
    virtual void EditTransmitter(std::string_view control) = 0;

    // ---- The tool panel.
    // Shows the active form window's record commands on the panel: each
    // action goes onto the panel's button of the same object name
    // ("sbNewRecipient", ...), which from then on shows its caption, icon,
    // hint and enabled state and triggers it when clicked. Hiding takes
    // them off again (a button another window's action took meanwhile
    // keeps that one).
    virtual void ShowFormActions(std::span<QAction* const> actions) = 0;
    virtual void HideFormActions(std::span<QAction* const> actions) = 0;
    // Marks the Due Dates button while the filing season runs, the mouse
    // pointer moved onto it when `pointAt`; unmarks it again.
    virtual void HighlightDueDates(bool highlight, bool pointAt) = 0;
    // The record toolbar as a whole: whether its buttons take clicks.
    virtual bool RecordToolbarEnabled() const = 0;
    virtual void SetRecordToolbarEnabled(bool enabled) = 0;
    // The panel narrowed while a wide window shows, and back.
    virtual void CollapseToolPanel() = 0;
    virtual void RestoreToolPanel() = 0;

    // ---- Outputs.
    // The distribution list of the protected per-recipient PDF files of the
    // last form print run.
    virtual std::vector<std::string>& PdfIndex() = 0;
    // Puts the PDF writer's settings back to their defaults.
    virtual void ResetPdfWriterSettings() = 0;
    // The folder the next Module > Explore opens.
    virtual void SetExplorerFolder(std::string_view folder) = 0;
    // ---- The IRS instructions of the active form window (the Help
    // menu's Instructions); a missing file raises platform::Exception.
    virtual void ShowFormInstructions() {}
};

} // namespace formkit
