// The Help menu of the main window: the program's help and manuals, the
// IRS forms and instructions in the program folder, reference windows, web
// pages, the tip of the day and the about windows. HelpMenu fills a QMenu
// with the items, in order, and carries one method per command, named as
// the main window's handlers; the main window implements HelpMenuHost.
//
// Web pages open in the default browser and documents with their own
// program through the launcher service; help through the help viewer
// service; prompts through the dialog service.
//
// Commands served elsewhere have their items here and run the host's
// command: "E-Mail Technical Support (Create Ticket)"
// (EMailTechnicalSupport), "Help Desk ( Remote ) Support" (HelpDeskSupport),
// "Locate Prior Year Database (2023)" (LocatePriorYearDatabase) and "Due
// Dates" (ShowDueDates), which follows the form window like "Instructions".
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"
#include "shell/about_window.h"
#include "shell/database_info_window.h"
#include "shell/tips.h"

#include <QMetaObject>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
} // namespace datamodel
namespace zod {
class TZODDatabase;
} // namespace zod

namespace shell {

class HelpMenuHost {
public:
    virtual ~HelpMenuHost() = default;
    virtual QWidget* HostWindow() = 0;             // owner of the windows the menu opens
    virtual AboutWindowSlot& AboutWindow() = 0;    // the about window of the host (the splash, then Help > About)
    virtual std::string ActiveFormName() = 0;      // form name of the active form window, "" when none
    virtual std::string InstallationHint() = 0;    // the installation glyph's hint (with the "~folder~" prefix)
    virtual std::string HelpFile() = 0;            // the help file path ("" when none)
    virtual bool ReferenceWindowVisible(std::string_view className) = 0; // "TqlStateInformation", "TqlCountryCodes"
    virtual void ShowReferenceWindow(std::string_view className, bool show) = 0;
    virtual std::string ClientTaxCode() = 0;       // MMREFTaxCode of the current Client row, "" when none
    virtual datamodel::ProgramValues& Program() = 0;           // the run's values (folders, installation)
    virtual datamodel::MainWindowServices& MainWindow() = 0;   // the timer, tray and cursor services
    virtual zod::TZODDatabase* YearDatabase() = 0; // the current-year database; nullptr without a data module
    virtual void LocatePriorYearDatabase() = 0;    // Help > Locate Prior Year Database (the main window's command)
    virtual void EMailTechnicalSupport() = 0;      // Help > E-Mail Technical Support (the main window's command)
    virtual void HelpDeskSupport() = 0;            // Help > Help Desk ( Remote ) Support (the main window's command)
    virtual void ShowDueDates() = 0;               // Help > Due Dates (the main window's command)
};

class HelpMenu {
public:
    // Help contexts of the help file.
    static constexpr int kContextFormWindows = 2010;
    static constexpr int kContextFireSystem = 696;
    static constexpr int kContextSsaBso = 700;
    static constexpr int kContextEFileIrs = 3800;
    static constexpr int kContextEFileSsa = 3810;
    static constexpr int kContextEFileAca = 4430;
    static constexpr std::string_view kHelpUnavailableCaption = "Unable to load HTML Help!";

    // `services` must outlive the menu.
    HelpMenu(QMenu& menu, HelpMenuHost& host, const platform::ui::Services& services);     // fills `menu` with the Help items, in menu order, with their captions; connects them
    // Disconnects the items, which stay in the menu.
    ~HelpMenu();
    HelpMenu(const HelpMenu&) = delete;
    HelpMenu& operator=(const HelpMenu&) = delete;

    void Refresh();                                // muMainHelpClick (also connected to the menu's aboutToShow)
    void muMainHelpClick() { Refresh(); }

    // ---- Commands. Failures of the launcher (ELaunchError) and of the
    // help viewer pass on to the caller, as do the exceptions named.
    void muMainHelpQuickStartGuideClick();
    // Installation advice, then the help for the form windows (context
    // 2010) with a form window open, else the help file's contents.
    void muMainHelpTopicsClick();
    void muMainHelpUserManualsTaxPreparationClick();
    void muMainHelpUserManualsImportClick();
    void muMainHelpApplicationforACATCCClick();
    void muMainHelpUploadTestScenarioClick();
    void muMainHelpSimpleEFILEIRSClick();
    void muMainHelpSimpleEFILESSAClick();
    void muMainHelpSimpleEFILEACAClick();
    void muMainHelpUserManualsIRSGeneralClick();
    // The active form's IRS instructions; nothing without a form window.
    // Raises platform::Exception "File not found: \r\n" + path when the
    // instructions file is missing.
    void pnInformationClick();
    void muMainHelpDueDatesClick();
    void muMainHelpUserManualsGetAcrobatReaderClick();
    void muMainHelpEMailSupportClick();
    void muMainHelpFAQClick();
    void muMainHelpJoinOurListClick();
    void muMainHelpHelpDeskSupportClick();
    // Closes the program's remote-support window ("Help Desk Support" or
    // "TeamViewer"); raises platform::Exception "TeamViewer is not running"
    // when neither is open.
    void muMainHelpEndTaskTeamviewerClick();
    void muMainHelpWindowsTaskManagerClick();
    void muMainHelpFIRESystemClick();
    void muMainHelpSSABSOClick();
    void muMainHelpZelmHomePageClick();
    void muMainHelpZelmFormsClick();
    void muMainHelpZelmSupportPageClick();
    void muMainHelpForm8809Click();
    void muMainHelpPrintFormW7Click();
    void muMainHelpPrintFormW9Click();
    void muMainHelpPrintFormW9SClick();
    void muMainHelpPrintFormSS4Click();
    void muMainHelpUSPSClick();
    void muMainHelpCFSPClick();
    void muMainHelpCountryCodesClick();
    void muMainHelpSampleTextFilesClick();
    void muMainHelpSampleSpreadsheetsClick();
    void muMainHelpTipoftheDayClick();
    void muMainHelpAboutAAClick();
    void muMainHelpAboutDBClick();
    void muMainHelpLocatePriorYearClick();
    // The tool button, the status-bar pane and the ACA windows' commands.
    void sbIRSApplicationsClick();
    void pnSocialMediaClick();
    void ACAEFileInstructions();
    void ACACorrectionInstructions();
    // A search text that the next forms ordering command uses instead of
    // the active form's name, once.
    void SetFormsSearchText(std::string text) { presetFormsSearchText_ = std::move(text); }

    QAction* Action(std::string_view handlerName); // the item of a handler, for tests and for the tool buttons

    // The tip-of-the-day component (the main window's timer shows it at
    // start too).
    TTips& Tips() noexcept { return tips_; }
    // The service-pack download the about window runs (see about_window.h).
    void SetServicePackDownload(ServicePackDownload download) { downloadServicePack_ = std::move(download); }
    // Whether the sample-files explanation was shown in this run.
    bool SampleFilesExplained() const noexcept { return sampleFilesExplained_; }
    // The database information window while About Database shows it;
    // nullptr otherwise.
    TAboutQuilloryDB* DatabaseWindow() const noexcept { return databaseWindow_.get(); }

private:
    QAction* AddItem(const char* handlerName, std::string_view caption, void (HelpMenu::*handler)());
    void AddSeparator();
    void OpenWebPage(std::string_view page);
    // Opens the document `fileName` of the user-guide folder; one that is
    // not there is not part of this installation, and a message under the
    // item of `handlerName` says so.
    void OpenUserGuide(std::string_view handlerName, std::string_view fileName);
    void ShowHelpContext(int context);
    void ToggleReferenceWindow(std::string_view handlerName, std::string_view className, bool checked);
    void ShowSampleFiles(bool spreadsheets);

    QMenu& menu_;
    HelpMenuHost& host_;
    platform::ui::Services services_;
    std::map<std::string, QAction*, std::less<>> actions_;
    std::vector<QMetaObject::Connection> connections_;
    TTips tips_;
    ServicePackDownload downloadServicePack_;
    std::string presetFormsSearchText_;
    bool sampleFilesExplained_ = false;
    std::unique_ptr<TAboutQuilloryDB> databaseWindow_;
};

// The remote-support program's window that shows now: the one titled
// "Help Desk Support", else the one titled "TeamViewer"; nullptr when
// neither shows.
QWidget* VisibleRemoteSupportWindow();

// The installation advice; shows only when `installedProgram` is false
// (ProgramValues::InstalledProgram).
void CheckInstallation(platform::ui::Dialogs& dialogs, bool installedProgram, std::string_view caption,
                       std::string_view installationHint);

} // namespace shell
