// The Help menu: its items, their refresh each time the menu opens, and
// the commands.
#include "shell/help_menu.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "platform/base/exception.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/help_viewer.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_dialogs.h"
#include "quillory/tax_year.h"
#include "platform/widgets/qt_text.h"
#include "shell/database_info_window.h"
#include "shell/help_web_pages.h"
#include "shell/installation_advice.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace shell {

namespace {

// The system monitor started by "Windows Task Manager".
constexpr std::string_view kHelpTaskManagerProgram = "gnome-system-monitor";
// The remote-support program and the titles of its windows.
constexpr std::string_view kHelpRemoteSupportProgram = "TeamViewer";
constexpr std::string_view kHelpHelpDeskWindowTitle = "Help Desk Support";

constexpr std::string_view kHelpInstructionsCaption = "Instructions";
constexpr std::string_view kHelpDueDatesCaption = "Due Dates";

QString HelpMenuText(std::string_view text) {
    // "&" would make the next letter the accelerator.
    QString shown = platform::ui::DialogText(text);
    shown.replace(QStringLiteral("&"), QStringLiteral("&&"));
    return shown;
}

// The program's text of a menu caption, without its accelerator sign.
std::string HelpCaptionWithoutAccelerator(const QString& caption) {
    QString text = caption;
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return platform::ui::FromQString(text);
}

bool HelpDocumentExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
}

void HelpShowMessage(platform::ui::Dialogs& dialogs, std::string text, std::string caption,
                     platform::ui::DialogIcon icon) {
    platform::ui::MessageBoxRequest request;
    request.Text = std::move(text);
    request.Caption = std::move(caption);
    request.Buttons = platform::ui::DialogButtons::Ok;
    request.Icon = icon;
    dialogs.ShowMessageBox(request);
}

} // namespace

HelpMenu::HelpMenu(QMenu& menu, HelpMenuHost& host, const platform::ui::Services& services)
    : menu_(menu), host_(host), services_(services), tips_(services.settings) {
    SetUpProgramTips(tips_);
    menu_.setToolTipsVisible(true);

    AddItem("muMainHelpQuickStartGuideClick", "Quick Start Guide for New Users",
            &HelpMenu::muMainHelpQuickStartGuideClick);
    AddItem("muMainHelpTopicsClick", "Help Topics", &HelpMenu::muMainHelpTopicsClick);
    AddSeparator();
    AddItem("muMainHelpUserManualsTaxPreparationClick", "User Manual: Quillory",
            &HelpMenu::muMainHelpUserManualsTaxPreparationClick);
    AddItem("muMainHelpUserManualsImportClick", "User Manual: Import Mapping Utility",
            &HelpMenu::muMainHelpUserManualsImportClick);
    AddItem("muMainHelpApplicationforACATCCClick", "ACA - Application for TCC Instructions",
            &HelpMenu::muMainHelpApplicationforACATCCClick);
    AddItem("muMainHelpUploadTestScenarioClick", "ACA - How to Upload a Test Scenario",
            &HelpMenu::muMainHelpUploadTestScenarioClick);
    AddItem("muMainHelpSimpleEFILEIRSClick", "Simple EFILE Instructions (IRS)",
            &HelpMenu::muMainHelpSimpleEFILEIRSClick);
    AddItem("muMainHelpSimpleEFILESSAClick", "Simple EFILE Instructions (SSA)",
            &HelpMenu::muMainHelpSimpleEFILESSAClick);
    AddItem("muMainHelpSimpleEFILEACAClick", "Simple EFILE Instructions (ACA)",
            &HelpMenu::muMainHelpSimpleEFILEACAClick);
    AddItem("muMainHelpUserManualsIRSGeneralClick", "IRS General Instructions",
            &HelpMenu::muMainHelpUserManualsIRSGeneralClick);
    AddSeparator();
    AddItem("pnInformationClick", kHelpInstructionsCaption, &HelpMenu::pnInformationClick)
        ->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F1));
    AddItem("muMainHelpDueDatesClick", kHelpDueDatesCaption, &HelpMenu::muMainHelpDueDatesClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F1));
    AddItem("muMainHelpUserManualsGetAcrobatReaderClick", "Get Acrobat Reader",
            &HelpMenu::muMainHelpUserManualsGetAcrobatReaderClick);
    AddSeparator();
    QAction* eMail = AddItem("muMainHelpEMailSupportClick", "E-Mail Technical Support (Create Ticket)",
                             &HelpMenu::muMainHelpEMailSupportClick);
    eMail->setShortcut(QKeySequence(Qt::Key_F7));
    AddItem("muMainHelpFAQClick", "Frequently Asked Questions", &HelpMenu::muMainHelpFAQClick);
    AddItem("muMainHelpJoinOurListClick", "Join our Mailing List", &HelpMenu::muMainHelpJoinOurListClick);
    QAction* helpDesk = AddItem("muMainHelpHelpDeskSupportClick", "Help Desk ( Remote ) Support",
                                &HelpMenu::muMainHelpHelpDeskSupportClick);
    helpDesk->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F7));
    AddItem("muMainHelpEndTaskTeamviewerClick", "Exit TeamViewer", &HelpMenu::muMainHelpEndTaskTeamviewerClick);
    AddItem("muMainHelpWindowsTaskManagerClick", "Windows Task Manager",
            &HelpMenu::muMainHelpWindowsTaskManagerClick);
    AddSeparator();
    AddItem("muMainHelpFIRESystemClick", "IRS FIRE System", &HelpMenu::muMainHelpFIRESystemClick);
    AddItem("muMainHelpSSABSOClick", "SSA Business Services Online", &HelpMenu::muMainHelpSSABSOClick);
    AddSeparator();
    AddItem("muMainHelpZelmHomePageClick", "Quillory Home Page", &HelpMenu::muMainHelpZelmHomePageClick);
    AddItem("muMainHelpZelmFormsClick", datamodel::LoadStr(datamodel::kStrFormsDivision),
            &HelpMenu::muMainHelpZelmFormsClick);
    AddItem("muMainHelpZelmSupportPageClick", "Quillory Support", &HelpMenu::muMainHelpZelmSupportPageClick);
    AddSeparator();
    AddItem("muMainHelpForm8809Click", "Form 8809 - Extension of Time to File", &HelpMenu::muMainHelpForm8809Click);
    AddItem("muMainHelpPrintFormW7Click", "Form W-7", &HelpMenu::muMainHelpPrintFormW7Click);
    AddItem("muMainHelpPrintFormW9Click", "Form W-9", &HelpMenu::muMainHelpPrintFormW9Click);
    AddItem("muMainHelpPrintFormW9SClick", "Form W-9S", &HelpMenu::muMainHelpPrintFormW9SClick);
    AddItem("muMainHelpPrintFormSS4Click", "Form SS-4", &HelpMenu::muMainHelpPrintFormSS4Click);
    AddItem("muMainHelpUSPSClick", "United States Postal Service", &HelpMenu::muMainHelpUSPSClick);
    AddSeparator();
    // The two reference windows' items toggle; the menu's trigger toggles
    // the check mark before it runs the command.
    QAction* cfsp = AddItem("muMainHelpCFSPClick", "CF/SF, FIPS Codes", nullptr);
    cfsp->setCheckable(true);
    connections_.push_back(
        QObject::connect(cfsp, &QAction::triggered, platform::ui::GuardedHandler(services_.dialogs, [this](bool checked) {
            ToggleReferenceWindow("muMainHelpCFSPClick", "TqlStateInformation", checked);
        })));
    QAction* countries = AddItem("muMainHelpCountryCodesClick", "Country Codes", nullptr);
    countries->setCheckable(true);
    connections_.push_back(
        QObject::connect(countries, &QAction::triggered, platform::ui::GuardedHandler(services_.dialogs, [this](bool checked) {
            ToggleReferenceWindow("muMainHelpCountryCodesClick", "TqlCountryCodes", checked);
        })));
    AddItem("muMainHelpSampleTextFilesClick", "Sample Import Text Files (TXT)",
            &HelpMenu::muMainHelpSampleTextFilesClick);
    AddItem("muMainHelpSampleSpreadsheetsClick", "Sample Import Spreadsheets (CSV)",
            &HelpMenu::muMainHelpSampleSpreadsheetsClick);
    AddSeparator();
    AddItem("muMainHelpTipoftheDayClick", "Tip of the Day", &HelpMenu::muMainHelpTipoftheDayClick);
    AddItem("muMainHelpAboutAAClick", "About Quillory (Check for Updates)", &HelpMenu::muMainHelpAboutAAClick);
    AddItem("muMainHelpAboutDBClick", "About Quillory's Database (" + std::string(quillory::kTaxYear) + ")", &HelpMenu::muMainHelpAboutDBClick);
    AddItem("muMainHelpLocatePriorYearClick", "Locate Prior Year Database (" + std::string(quillory::kPriorTaxYear) + ")",
            &HelpMenu::muMainHelpLocatePriorYearClick);

    connections_.push_back(QObject::connect(&menu_, &QMenu::aboutToShow, [this] { Refresh(); }));
}

HelpMenu::~HelpMenu() {
    for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
}

QAction* HelpMenu::AddItem(const char* handlerName, std::string_view caption, void (HelpMenu::*handler)()) {
    QAction* action = menu_.addAction(HelpMenuText(caption));
    action->setObjectName(platform::ui::ToQString(handlerName));
    if (handler != nullptr)
        // A failing command shows its error and the program goes on.
        connections_.push_back(QObject::connect(
            action, &QAction::triggered, platform::ui::GuardedHandler(services_.dialogs, [this, handler](bool) { (this->*handler)(); })));
    actions_.emplace(handlerName, action);
    return action;
}

void HelpMenu::AddSeparator() { menu_.addSeparator(); }

QAction* HelpMenu::Action(std::string_view handlerName) {
    const auto found = actions_.find(handlerName);
    return found == actions_.end() ? nullptr : found->second;
}

void HelpMenu::Refresh() {
    host_.MainWindow().ShowTrayMessage("", "");
    if (TqlAbout* about = host_.AboutWindow().Window(); about != nullptr && about->AboutRole()) about->close();

    Action("muMainHelpCFSPClick")->setChecked(host_.ReferenceWindowVisible("TqlStateInformation"));
    Action("muMainHelpCountryCodesClick")->setChecked(host_.ReferenceWindowVisible("TqlCountryCodes"));

    const std::string formName = host_.ActiveFormName();
    const bool formOpen = !formName.empty();
    const std::string forForm = formOpen ? " for Form " + formName : std::string();
    QAction* instructions = Action("pnInformationClick");
    QAction* dueDates = Action("muMainHelpDueDatesClick");
    instructions->setText(HelpMenuText(std::string(kHelpInstructionsCaption) + forForm));
    dueDates->setText(HelpMenuText(std::string(kHelpDueDatesCaption) + forForm));
    for (QAction* item : {instructions, dueDates}) {
        item->setEnabled(formOpen);
        item->setVisible(formOpen);
    }

    Action("muMainHelpZelmFormsClick")->setText(HelpMenuText(datamodel::LoadStr(datamodel::kStrFormsDivision)));
    Action("muMainHelpZelmHomePageClick")->setToolTip(platform::ui::DialogText(WebPageAddress(kHomePage)));
    Action("muMainHelpEMailSupportClick")->setToolTip(platform::ui::DialogText(kSupportAddress));
    Action("muMainHelpAboutDBClick")
        ->setText(HelpMenuText("About " + std::string("Quillory") + "'s Database (" + std::string(quillory::kTaxYear) + ")"));
    Action("muMainHelpLocatePriorYearClick")
        ->setText(HelpMenuText("Locate Prior Year Database (" + std::string(quillory::kPriorTaxYear) + ")"));
}

// ---- Shared steps

void HelpMenu::OpenWebPage(std::string_view page) {
    services_.launcher.OpenUrl(WebPageAddress(page));
}

void HelpMenu::OpenUserGuide(std::string_view handlerName, std::string_view fileName) {
    const std::string path = host_.Program().UserGuideFolder + "/" + std::string(fileName);
    if (!HelpDocumentExists(path)) {
        // The manuals and forms are not shipped: the item says so, once.
        const std::string caption = HelpCaptionWithoutAccelerator(Action(handlerName)->text());
        HelpShowMessage(services_.dialogs, DocumentNotInstalledText("The document \"" + caption + "\"", path),
                        caption, platform::ui::DialogIcon::Information);
        return;
    }
    services_.launcher.OpenDocument(path);
}

void HelpMenu::ShowHelpContext(int context) {
    if (!PrepareHelpFile(services_.dialogs, services_.help, host_.HelpFile(), host_.Program().InstalledProgram,
                         kHelpUnavailableCaption, host_.InstallationHint()))
        return;
    services_.help.ShowContext(host_.HelpFile(), context);
}

// ---- Help and manuals

void HelpMenu::muMainHelpQuickStartGuideClick() { OpenWebPage(kQuickStartGuide); }

void HelpMenu::muMainHelpTopicsClick() {
    if (!PrepareHelpFile(services_.dialogs, services_.help, host_.HelpFile(), host_.Program().InstalledProgram,
                         kHelpUnavailableCaption, host_.InstallationHint()))
        return;
    if (!host_.ActiveFormName().empty())
        services_.help.ShowContext(host_.HelpFile(), kContextFormWindows);
    else
        services_.help.ShowContents(host_.HelpFile());
}

void HelpMenu::muMainHelpUserManualsTaxPreparationClick() { OpenUserGuide("muMainHelpUserManualsTaxPreparationClick", "QLHELP.PDF"); }
void HelpMenu::muMainHelpUserManualsImportClick() { OpenUserGuide("muMainHelpUserManualsImportClick", "IMPMAP.PDF"); }
void HelpMenu::muMainHelpApplicationforACATCCClick() { OpenWebPage(kAcaTccApplicationPage); }
void HelpMenu::muMainHelpUploadTestScenarioClick() { OpenWebPage(kAcaTestScenarioGuide); }
void HelpMenu::muMainHelpSimpleEFILEIRSClick() { ShowHelpContext(kContextEFileIrs); }
void HelpMenu::muMainHelpSimpleEFILESSAClick() { ShowHelpContext(kContextEFileSsa); }
void HelpMenu::muMainHelpSimpleEFILEACAClick() { ShowHelpContext(kContextEFileAca); }
void HelpMenu::muMainHelpUserManualsIRSGeneralClick() { OpenUserGuide("muMainHelpUserManualsIRSGeneralClick", "1099GI.PDF"); }

void HelpMenu::pnInformationClick() {
    const std::string formName = host_.ActiveFormName();
    if (formName.empty()) return;
    const std::string path = host_.Program().AppFolder + "/INSTRUCTIONS/" + std::string(quillory::kTaxYear) + "/" + formName + ".PDF";
    if (!HelpDocumentExists(path)) throw platform::Exception("File not found: \r\n" + path);
    services_.launcher.OpenDocument(path);
}

void HelpMenu::muMainHelpDueDatesClick() { host_.ShowDueDates(); }

void HelpMenu::muMainHelpUserManualsGetAcrobatReaderClick() { OpenWebPage(kPdfReaderPage); }

// ---- Support

void HelpMenu::muMainHelpEMailSupportClick() { host_.EMailTechnicalSupport(); }

void HelpMenu::muMainHelpFAQClick() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    dialogs.Beep(platform::ui::DialogBeep::Default);
    const std::optional<std::string> answer =
        dialogs.AskText({"Search FAQ Knowledge Base", "Enter keyword(s) to search for:", ""});
    if (!answer) return;
    const std::string keywords = datamodel::TrimStr(*answer);
    const std::string page = WebPageAddress(kFaqPage);
    services_.launcher.OpenUrl(keywords.empty() ? page
                                                                   : page + std::string(kFilterTextQuery) + keywords);
}

void HelpMenu::muMainHelpJoinOurListClick() { OpenWebPage(kMailingListPage); }

void HelpMenu::muMainHelpHelpDeskSupportClick() { host_.HelpDeskSupport(); }

QWidget* VisibleRemoteSupportWindow() {
    for (const std::string_view title : {kHelpHelpDeskWindowTitle, kHelpRemoteSupportProgram}) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == platform::ui::DialogText(title)) return window;
    }
    return nullptr;
}

void HelpMenu::muMainHelpEndTaskTeamviewerClick() {
    QWidget* found = VisibleRemoteSupportWindow();
    if (found == nullptr) throw platform::Exception(std::string(kHelpRemoteSupportProgram) + " is not running");
    try {
        found->close();
        host_.MainWindow().ShowTrayMessage(kHelpRemoteSupportProgram, "Task successfully ended");
    } catch (const platform::Exception&) {
        // Ending the remote support is best effort.
    }
}

void HelpMenu::muMainHelpWindowsTaskManagerClick() {
    services_.launcher.StartProgram(kHelpTaskManagerProgram, {});
}

void HelpMenu::muMainHelpFIRESystemClick() { ShowHelpContext(kContextFireSystem); }
void HelpMenu::muMainHelpSSABSOClick() { ShowHelpContext(kContextSsaBso); }

// ---- The maker's pages

void HelpMenu::muMainHelpZelmHomePageClick() { OpenWebPage(kHomePage); }
void HelpMenu::muMainHelpZelmSupportPageClick() { OpenWebPage(kSupportPage); }

void HelpMenu::muMainHelpZelmFormsClick() {
    const std::string taxCode = host_.ClientTaxCode();
    std::string suffix;
    if (taxCode == "V")
        suffix = " VIRGIN ISLANDS";
    else if (taxCode == "G")
        suffix = " GUAM";
    else if (taxCode == "S")
        suffix = " AMERICAN SAMOA";
    std::string formName;
    try {
        formName = host_.ActiveFormName();
    } catch (const platform::Exception&) {
        formName.clear();
    }
    std::string searchText = formName + (formName == "W-2" ? suffix : std::string());
    const std::string prompt =
        searchText.empty() ? "Search for (e.g. 1099 Envelopes)? " : "Click OK to list forms and envelopes for:";
    if (!presetFormsSearchText_.empty()) {
        searchText = std::move(presetFormsSearchText_);
        presetFormsSearchText_.clear();
    }
    if (searchText != "VB94D") {
        platform::ui::Dialogs& dialogs = services_.dialogs;
        dialogs.Beep(platform::ui::DialogBeep::Default);
        const std::optional<std::string> answer = dialogs.AskText(
            {HelpCaptionWithoutAccelerator(Action("muMainHelpZelmFormsClick")->text()), prompt, searchText});
        if (!answer) return;
        searchText = *answer;
    }
    const std::string trimmed = datamodel::TrimStr(searchText);
    const std::string page = WebPageAddress(kFormsOrderingPage);
    services_.launcher.OpenUrl(trimmed.empty() ? page
                                                                  : page + std::string(kFilterTextQuery) + trimmed);
}

// ---- IRS forms and the Postal Service

void HelpMenu::muMainHelpForm8809Click() {
    HelpShowMessage(services_.dialogs, "The 'Reports' bar of 'Client (Filer) Management' includes a selection\r\n"
                    "for creating 'Extension of Time to File' electronic transmittals.",
                    "Did you know?", platform::ui::DialogIcon::Information);
    OpenUserGuide("muMainHelpForm8809Click", "8809.PDF");
}

void HelpMenu::muMainHelpPrintFormW7Click() { OpenUserGuide("muMainHelpPrintFormW7Click", "W7.PDF"); }
void HelpMenu::muMainHelpPrintFormW9Click() { OpenUserGuide("muMainHelpPrintFormW9Click", "W9.PDF"); }
void HelpMenu::muMainHelpPrintFormW9SClick() { OpenUserGuide("muMainHelpPrintFormW9SClick", "W9S.PDF"); }
void HelpMenu::muMainHelpPrintFormSS4Click() { OpenUserGuide("muMainHelpPrintFormSS4Click", "SS4.PDF"); }
void HelpMenu::muMainHelpUSPSClick() { OpenWebPage(kPostalServicePage); }

// ---- Reference windows and sample files

void HelpMenu::muMainHelpCFSPClick() { Action("muMainHelpCFSPClick")->trigger(); }
void HelpMenu::muMainHelpCountryCodesClick() { Action("muMainHelpCountryCodesClick")->trigger(); }

void HelpMenu::ToggleReferenceWindow(std::string_view handlerName, std::string_view className, bool checked) {
    Action(handlerName)->setChecked(checked);
    host_.ShowReferenceWindow(className, checked);
}

void HelpMenu::muMainHelpSampleTextFilesClick() { ShowSampleFiles(false); }
void HelpMenu::muMainHelpSampleSpreadsheetsClick() { ShowSampleFiles(true); }

void HelpMenu::ShowSampleFiles(bool spreadsheets) {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    if (!sampleFilesExplained_) {
        sampleFilesExplained_ = true;
        dialogs.Beep(platform::ui::DialogBeep::Default);
        dialogs.ShowMessageBox(platform::ui::MessageDialog(
            platform::ui::DialogType::Information,
            std::string("Click OK to display a list of sample ") +
                (spreadsheets ? "spreadsheets (CSV)." : "text (TXT) files.") + "\r\n\r\n" +
                "Refer to \"Help Topics -> Appendix A\" on the \"Help\" menu.",
            platform::ui::DialogButtons::Ok));
    }
    const std::string folder = host_.Program().AppFolder +
                               "/SCHEMA/" + std::string(quillory::kTaxYear) + (spreadsheets ? "/SPREADSHEETS/" : "/TEXT");
    host_.MainWindow().SetBusyCursor(true);
    try {
        services_.launcher.ExploreFolder(folder);
    } catch (const platform::launcher::ELaunchError& error) {
        host_.MainWindow().SetBusyCursor(false);
        dialogs.Beep(platform::ui::DialogBeep::Default);
        dialogs.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                                           "Error:\r\n" + error.Message(),
                                                           platform::ui::DialogButtons::Ok));
        return;
    }
    host_.MainWindow().SetBusyCursor(false);
}

// ---- Windows of this menu

void HelpMenu::muMainHelpTipoftheDayClick() {
    host_.MainWindow().StopMessageTimer();
    try {
        tips_.Execute(host_.HostWindow());
    } catch (...) {
        host_.MainWindow().StartMessageTimer();
        throw;
    }
    host_.MainWindow().StartMessageTimer();
}

void HelpMenu::muMainHelpAboutAAClick() {
    TqlAbout::ShowAboutWindow(host_.AboutWindow(), services_, host_.HostWindow(),
                              AboutWindowContext{host_.InstallationHint(), host_.HelpFile(), downloadServicePack_,
                                                 &host_.Program(), &host_.MainWindow()});
}

void HelpMenu::muMainHelpAboutDBClick() {
    zod::TZODDatabase* database = host_.YearDatabase();
    if (database == nullptr) return;
    // Freed when the command ends, however it ends.
    struct Showing {
        std::unique_ptr<TAboutQuilloryDB>& window;
        ~Showing() { window.reset(); }
    } showing{databaseWindow_};
    databaseWindow_ = std::make_unique<TAboutQuilloryDB>(host_.HostWindow(), *database, host_.Program().UserDataFolder);
    databaseWindow_->exec();
}

void HelpMenu::muMainHelpLocatePriorYearClick() { host_.LocatePriorYearDatabase(); }

// ---- Other web commands

void HelpMenu::sbIRSApplicationsClick() { OpenWebPage(kIrsApplicationsLogin); }
void HelpMenu::pnSocialMediaClick() { OpenWebPage(kSocialMediaPage); }
void HelpMenu::ACAEFileInstructions() { OpenWebPage(kAcaEFileInstructions); }
void HelpMenu::ACACorrectionInstructions() { OpenWebPage(kAcaCorrectionInstructions); }

} // namespace shell
