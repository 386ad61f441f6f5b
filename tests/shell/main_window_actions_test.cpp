// Every item of the main window's menus and every button of its tool panel,
// used as a person uses them: each menu is opened (which fills and
// refreshes it), each enabled item is triggered and each enabled button
// clicked, never its handler called, and each must do what a person would
// see: a prompt (scripted), a window, a page or document handed to the
// desktop, the help shown, the form windows arranged. The tables below
// hold what each command does today; an item or button that appears
// without a row, or whose row is missing, fails, and so does one that does
// nothing. The commands not built yet are named as such: they must do
// nothing until their row gets its effect.
#include "datamodel/form_registry.h"
#include "engine/access/database.h"
#include "platform/widgets/qt_text.h"
#include "shell/about_window.h"
#include "shell/form_windows.h"
#include "shell/help_web_pages.h"
#include "shell/installation_advice.h"
#include "shell/server_constants.h"
#include "shell/service_packages.h"
#include "shell/stand_in_dialogs.h"
#include "tests/shell/about_window_cleanup.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/qt_modal_answer.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace shell::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// What a command is seen to do. Empty members: not that.
// The open dialog's filter of the response items.
constexpr const char* kBulkTinResponseFilter =
    "BULKTIN Results|BULKTIN*_*.TXT;BULKTIN*_*.ZIP|Missing TINs|MISSING_TIN*.TXT|Text Files (*.TXT)|*.TXT|"
    "Zip Files (*.ZIP)|*.ZIP|All Files (*.*)|*.*";

struct CommandEffect {
    // The launcher's requests ("OpenUrl(...)", "OpenDocument(...)").
    std::vector<std::string> launches{};
    // The help viewer's requests ("Contents(...)", "Context(file|n)").
    std::vector<std::string> help{};
    // Scripts the prompts the command shows, in order.
    std::function<void()> prompts{};
    // The object name of the window it shows; the test closes it (a modal
    // one from its own event loop).
    std::string window{};
    // Any other change a person sees; answers whether it happened.
    std::function<bool()> seen{};
    // Why the command does nothing yet; it must then do nothing.
    const char* notBuiltYet = nullptr;
};

// A menu item by its path of captions ("Help/Form W-9"), or the state it
// must be in when a person cannot use it.
struct ItemRow {
    std::string path;
    enum class State : uint8_t { Enabled, Disabled } state = State::Enabled;
    CommandEffect effect;
};

class MainWindowActionsTest : public MainWindowTest {
protected:
    static constexpr const char* kFormName = "1099-MISC";

    MainWindowActionsTest() { WriteIniForDefaultDatabase(); }
    ~MainWindowActionsTest() override {
        DeleteAboutWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window as the program shows it, with its year database (not
    // connected), two form windows of 1099-MISC open in it and the two
    // reference windows made as the program start makes them (hidden).
    TqlMain& Start() {
        ShellEnvironment environment;
        yearDatabase_.SetDatabaseName("ActionsYear");
        yearDatabase_.SetDatabaseFileName(DefaultDatabase());
        environment.YearDatabase = [this] { return &yearDatabase_; };
        environment.ClientManagement = [this]() -> QWidget* { return &clients_; };
        // The shortcuts go into the test's own folders.
        environment.DesktopFolder = desktopFolder_.Path().string();
        environment.ApplicationsFolder = applicationsFolder_.Path().string();
        environment.ProgramSearchPath = programsFolder_.Path().string();
        TqlMain& main = StartMainWindow(std::move(environment));
        main.resize(1024, 700);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        for (const char* title : {"1099-MISC - First", "1099-MISC - Second"}) {
            auto* form = new QWidget;
            form->setProperty("Tag", datamodel::FindFormTypeByName(kFormName));
            QMdiSubWindow* window = main.MdiArea().addSubWindow(form);
            window->setWindowTitle(platform::ui::ToQString(title));
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            forms_.push_back(window);
        }
        for (const AutoCreatedForm& form : kAutoCreatedForms)
            if (form.ClassName == "TqlStateInformation" || form.ClassName == "TqlCountryCodes")
                referenceWindows_.push_back(std::make_unique<StandInDialog>(form));
        return main;
    }

    // The refusal of a command that needs the form window `caption` closed.
    void CloseFormFirst(const std::string& caption) {
        dialogs_.ExpectMessageBox("Please close Form \"" + caption + "\" and try again.", "Error", DialogButtons::Ok,
                                  DialogIcon::Error, DialogResult::Ok);
    }

    // The form windows' places in the MDI area.
    std::vector<QRect> FormPlaces() const {
        std::vector<QRect> places;
        for (const QMdiSubWindow* window : forms_) places.push_back(window->geometry());
        return places;
    }
    // Puts every form window on the same spot, so that arranging them shows.
    void StackForms() {
        for (QMdiSubWindow* window : forms_) window->setGeometry(10, 10, 300, 200);
    }

    bool TopLevelVisible(const char* objectName) const {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String(objectName) && widget->isVisible()) return true;
        return false;
    }

    // The items of `menu` and its submenus, by path, in menu order; the menu
    // is opened first, as a click on its title opens it, and closed after.
    // `emptyMenus` collects the paths of menus without any item.
    static void CollectItems(QMenu& menu, const std::string& path, std::vector<std::pair<std::string, QAction*>>& items,
                             std::vector<std::string>& emptyMenus) {
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        bool any = false;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) continue;
            any = true;
            const std::string itemPath = path + "/" + Caption(*action);
            if (action->menu() != nullptr) CollectItems(*action->menu(), itemPath, items, emptyMenus);
            else items.emplace_back(itemPath, action);
        }
        if (!any) emptyMenus.push_back(path);
        menu.hide();
    }

    static std::string Caption(const QAction& action) {
        QString text = action.text();
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        return platform::ui::FromQString(text);
    }

    std::string Url(std::string_view page) const { return "OpenUrl(" + WebPageAddress(page) + ")"; }
    std::string Guide(std::string_view file) const {
        return "OpenDocument(" + program_.UserGuideFolder + "/" + std::string(file) + ")";
    }
    std::string Context(int context) const {
        return "Context(" + window_->HelpFile() + "|" + std::to_string(context) + ")";
    }
    // A shortcut made or deleted: "Shortcut successfully " + `what` + ".".
    std::function<void()> Shortcut(const std::string& what) {
        return [this, what] {
            dialogs_.ExpectMessageBox("Shortcut successfully " + what + ".", "Shortcut to Quillory 2024",
                                      DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        };
    }
    // Help without the installed program: the installation advice first.
    std::function<void()> Advice() {
        return [this] {
            dialogs_.ExpectMessageBox(InstallationAdviceText(window_->InstallationHint()),
                                      HelpMenu::kHelpUnavailableCaption, DialogButtons::Ok, DialogIcon::Warning,
                                      DialogResult::Ok);
        };
    }

    // Runs `trigger` with the effect's prompts scripted, and expects the
    // effect (or, for a command not built yet, nothing).
    void ExpectEffect(const CommandEffect& effect, const std::function<void()>& trigger) {
        const std::size_t launchesBefore = launcher_.Requests().size();
        const std::size_t helpBefore = help_.Requests().size();
        const std::size_t promptsBefore = dialogs_.Prompts().size();
        if (effect.prompts) effect.prompts();
        // Kept by the answer, which may outlive this call when no window
        // shows.
        auto modalShown = std::make_shared<std::string>();
        if (!effect.window.empty() && effect.window != "qlAbout") {
            qytest::AnswerNextModal([modalShown](QWidget* modal) {
                *modalShown = platform::ui::FromQString(modal->objectName());
                modal->close();
            });
        }
        trigger();
        QCoreApplication::processEvents();

        const std::vector<std::string> launches(launcher_.Requests().begin() + static_cast<std::ptrdiff_t>(launchesBefore),
                                                launcher_.Requests().end());
        const std::vector<std::string> help(help_.Requests().begin() + static_cast<std::ptrdiff_t>(helpBefore),
                                            help_.Requests().end());
        EXPECT_TRUE(dialogs_.UnusedExpectations().empty()) << "a scripted prompt was not shown";
        if (effect.notBuiltYet != nullptr) {
            EXPECT_TRUE(launches.empty() && help.empty() && dialogs_.Prompts().size() == promptsBefore)
                << "the command now does something: give its row the effect";
            return;
        }
        EXPECT_EQ(launches, effect.launches);
        EXPECT_EQ(help, effect.help);
        if (effect.window == "qlAbout") {
            TqlAbout* about = window_->AboutWindow().Window();
            ASSERT_NE(about, nullptr);
            EXPECT_TRUE(about->isVisible());
            about->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            EXPECT_EQ(*modalShown, effect.window);
        }
        if (effect.seen) {
            EXPECT_TRUE(effect.seen()) << "the change a person would see did not happen";
        }
        const bool anything = !launches.empty() || !help.empty() || dialogs_.Prompts().size() != promptsBefore ||
                              !modalShown->empty() || effect.window == "qlAbout" || effect.seen;
        EXPECT_TRUE(anything) << "the command does nothing a person would see";
    }

    // The Bulk Import Utility's explanation, cancelled.
    std::function<void()> BulkImportQuestion() {
        return [this] {
            dialogs_.ExpectMessageBox("To run the Bulk Import Utility,\r\n\r\n1) Exit Quillory \r\n"
                                      "2) Run BI.exe from folder\r\n\r\n" +
                                          program_.ResourcesFolder,
                                      "Bulk Import Utility (BI.exe)", DialogButtons::OkCancel,
                                      DialogIcon::Information, DialogResult::Cancel);
        };
    }
    std::function<void()> RemoteSupportUnavailable() {
        return [this] {
            dialogs_.ExpectMessageBox("Remote support is not available on this system.", "Help Desk Support",
                                      DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        };
    }

    // Client management shows and hides again.
    bool ClientsShown() {
        const bool shown = clients_.isVisible();
        clients_.hide();
        return shown;
    }

    zod::TZODDatabase yearDatabase_;
    platform::testing::TempDir desktopFolder_;
    platform::testing::TempDir applicationsFolder_;
    // The folder searched for the desktop's programs: none there.
    platform::testing::TempDir programsFolder_;
    StandInDialog clients_{kAutoCreatedForms[3]};
    std::vector<QMdiSubWindow*> forms_;
    std::vector<std::unique_ptr<StandInDialog>> referenceWindows_;
};

TEST_F(MainWindowActionsTest, EveryMenuItemDoesWhatItSays) {
    TqlMain& main = Start();
    const std::string formName = kFormName;
    // The instructions of the active form, where the program looks for them.
    const std::string instructions = program_.AppFolder + "/INSTRUCTIONS/2024/" + formName + ".PDF";
    std::filesystem::create_directories(std::filesystem::path(instructions).parent_path());
    std::ofstream(instructions) << "%PDF-1.4\n";
    // Its due dates beside them.
    const std::string dueDates = program_.AppFolder + "/INSTRUCTIONS/2024/" + formName + "D.PDF";
    std::ofstream(dueDates) << "%PDF-1.4\n";
    // The manuals and forms of the Help menu are not shipped: this site has
    // its own copies.
    std::filesystem::create_directories(program_.UserGuideFolder);
    for (const char* guide : {"QLHELP.PDF", "IMPMAP.PDF", "1099GI.PDF", "8809.PDF", "W7.PDF", "W9.PDF", "W9S.PDF",
                              "SS4.PDF"})
        std::ofstream(program_.UserGuideFolder + "/" + guide) << "%PDF-1.4\n";
    // The remote-support window the program can end.
    QWidget remoteSupport;
    remoteSupport.setWindowTitle(QStringLiteral("Help Desk Support"));
    remoteSupport.show();

    const std::string schema = program_.AppFolder + "/SCHEMA/2024/";
    std::vector<ItemRow> rows = {
        {"Module/Client (Filer, Entity) Management", ItemRow::State::Enabled,
         {.seen = [this] { return ClientsShown(); }}},
        // The transmitter row lives in the year database, which this window
        // lacks.
        {"Module/Transmitter / Submitter Information...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectMessageBox("The database is not open.", "Error", DialogButtons::Ok, DialogIcon::Error,
                                            DialogResult::Ok);
              }}},
        // The open dialog in the IRS folder, cancelled.
        {"Module/View/Delete Filers from a Transmittal/RIRIDE", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile("Locate Transmittal RIRIDE", program_.IrsFolder, "",
                                          "IRS Transmittal (\"RIRIDE\")|RIRIDE", std::nullopt);
              }}},
        // The open dialog in the SSA W-2 folder, cancelled.
        {"Module/View/Delete Filers from a Transmittal/W2REPORT (W-2)", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile("Locate (W2) Transmittal W2REPORT.TXT", program_.SsaW2Folder, "",
                                          "W2 Transmittal (\"W2REPORT.TXT\")|W2REPORT.TXT", std::nullopt);
               }}},
        // The open dialog in the W-2c folder, cancelled.
        {"Module/View/Delete Filers from a Transmittal/W2REPORT (W-2c)", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile("Locate (W2C) Transmittal W2REPORT.TXT", program_.SsaW2cFolder, "",
                                          "W2C Transmittal (\"W2REPORT.TXT\")|W2REPORT.TXT", std::nullopt);
              }}},
        // The e-file viewer comes from the form-window factory, which this
        // window lacks: nothing opens (main_window_transmittal_viewer_test).
        {"Module/Prepare IRS Transmittal 4804...", ItemRow::State::Enabled,
         {.notBuiltYet = "no e-file viewer without the form windows' factory"}},
        {"Module/Prepare SSA Transmittal W-2...", ItemRow::State::Enabled,
         {.notBuiltYet = "no e-file viewer without the form windows' factory"}},
        {"Module/Prepare SSA Transmittal W-2C...", ItemRow::State::Enabled,
         {.notBuiltYet = "no e-file viewer without the form windows' factory"}},
        // The global notes live in the year database, which this window
        // lacks.
        {"Module/Notes...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectMessageBox("The database is not open.", "Error", DialogButtons::Ok, DialogIcon::Error,
                                            DialogResult::Ok);
              }}},
        // The transmittal folders hold no transmittal yet.
        {"Module/Copy a Transmittal's Path/Path to RIRIDE", ItemRow::State::Disabled, {}},
        {"Module/Copy a Transmittal's Path/Path to W2REPORT (W-2)", ItemRow::State::Disabled, {}},
        {"Module/Copy a Transmittal's Path/Path to W2REPORT (W-2c)", ItemRow::State::Disabled, {}},
        {"Module/Copy a Transmittal's Path/Path to BULKTIN.TXT", ItemRow::State::Disabled, {}},
        // The upload sites, the transmittal folder on the clipboard
        // (main_window_transmittal_commands_test).
        {"Module/IRS FIRE System", ItemRow::State::Enabled,
         {.launches = {"OpenUrl(" + std::string(kIrsFireProductionSite) + ")"}}},
        {"Module/IRS FIRE - TEST File Processing", ItemRow::State::Enabled,
         {.launches = {"OpenUrl(" + std::string(kIrsFireTestSite) + ")"}}},
        {"Module/SSA Business Services Online", ItemRow::State::Enabled,
         {.launches = {"OpenUrl(" + std::string(kSsaBusinessServicesOnline) + ")"}}},
        // The rename commands' open dialogs in the program's own folders,
        // cancelled.
        {"Module/Rename an RIRIDE / IRS8809 File...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile("Locate the RIRIDE or IRS8809 transmittal to be renamed...",
                                          program_.IrsFolder, "", "RIRIDE or IRS8809|RIRIDE; IRS8809|All files (*.*)|*.*",
                                          std::nullopt);
              }}},
        {"Module/Rename a W2REPORT (W-2) File...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile("Locate the W2REPORT.TXT transmittal to be renamed...",
                                          program_.SsaW2Folder, "",
                                          "W2REPORT (EFW2 compliant)|W2REPORT.TXT|All files (*.*)|*.*", std::nullopt);
              }}},
        {"Module/Rename a W2REPORT (W-2c) File...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile("Locate the W2REPORT.TXT transmittal to be renamed...",
                                          program_.SsaW2cFolder, "",
                                          "W2REPORT (EFW2C compliant)|W2REPORT.TXT|All files (*.*)|*.*", std::nullopt);
              }}},
        {"Module/Rename a BULKTIN Transmittal...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile(
                      "Locate the BULKTIN transmittal to be renamed...", program_.BulkTinFolder, "",
                      "BULKTIN (Pub. 2108A compliant)|BULKTIN*.TXT|Text files (*.txt)|*.txt|All files (*.*)|*.*",
                      std::nullopt);
              }}},
        {"Module/Explore", ItemRow::State::Enabled, {.launches = {"ExploreFolder(" + program_.AppFolder + ")"}}},
        {"Module/Import Mapping Utility ", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectMessageBox("Have you installed the Import Mapping Utility on this workstation?",
                                            "Import Mapping Utility for 2024", DialogButtons::YesNoCancel,
                                            DialogIcon::Question, DialogResult::Cancel);
              }}},
        {"Module/Bulk Import Utility", ItemRow::State::Enabled, {.prompts = BulkImportQuestion()}},
        // No session table without the data module.
        {"Module/Logged Users...", ItemRow::State::Disabled, {}},
        // Not while form windows are open.
        {"Module/Backup/Restore...", ItemRow::State::Disabled, {}},
        {"Module/Manifest Management and Testing...", ItemRow::State::Enabled,
         {.notBuiltYet = "the manifest window is not built yet"}},
        {"Module/ACA Program Overview (AIR)", ItemRow::State::Enabled,
         {.launches = {"OpenUrl(" + std::string(kIrsAirProgramPage) + ")"}}},
        {"Module/ACA Application for TCC (Services)", ItemRow::State::Enabled,
         {.launches = {"OpenUrl(" + std::string(kIrsAcaServicesPage) + ")"}}},
        {"Module/Microsoft XML Notepad", ItemRow::State::Enabled,
         {.launches = {"OpenUrl(" + std::string(kXmlNotepadDownloadPage) + ")"},
          .prompts =
              [this] {
                  dialogs_.ExpectMessageBox("Do you want to download?", "Microsoft XML Notepad",
                                            DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
              }}},
        {"Module/SSA AccuWage Online", ItemRow::State::Enabled,
         {.launches = {"OpenUrl(" + std::string(kSsaAccuWagePage) + ")"}}},
        {"Module/PA Annual Reconciliation REV-1667...", ItemRow::State::Enabled,
         {.notBuiltYet = "without a form-window factory there is no REV-1667 picker (module_commands_test)"}},
        // The packing commands end when their dialog is cancelled
        // (main_window_service_packages_test).
        {"Module/Outsourcing Services/IRS EFILE Service...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile(ServiceDialogTitle(ServicePackageKind::IrsEFile), program_.IrsFolder, "",
                                          ServicePackage(ServicePackageKind::IrsEFile).Filter, std::nullopt);
              }}},
        {"Module/Outsourcing Services/ACA Outsourcing...", ItemRow::State::Enabled,
         {.launches = {"OpenUrl(" + std::string(kAcaSchedulingPage) + ")"}}},
        {"Module/Outsourcing Services/SSA EFILE (W-2) Service...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile(ServiceDialogTitle(ServicePackageKind::SsaW2), program_.SsaW2Folder, "",
                                          ServicePackage(ServicePackageKind::SsaW2).Filter, std::nullopt);
              }}},
        {"Module/Outsourcing Services/SSA EFILE (W-2c) Service...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile(ServiceDialogTitle(ServicePackageKind::SsaW2c), program_.SsaW2cFolder, "",
                                          ServicePackage(ServicePackageKind::SsaW2c).Filter, std::nullopt);
              }}},
        {"Module/Outsourcing Services/TIN Matching Service...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile(ServiceDialogTitle(ServicePackageKind::TinMatching), program_.BulkTinFolder,
                                          "", ServicePackage(ServicePackageKind::TinMatching).Filter, std::nullopt);
              }}},
        {"Module/Outsourcing Services/Print and Mail Service...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFiles(ServiceDialogTitle(ServicePackageKind::PrintAndMail), program_.PMailFolder,
                                           "", PrintMailFilter(), std::nullopt);
              }}},
        // The TIN-matching files read the year database, which this window
        // lacks (main_window_bulk_tin_request_test).
        {"Module/TIN Matching/Create a BULKTIN Transmittal...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectMessageBox("The database is not open.", "Error", DialogButtons::Ok, DialogIcon::Error,
                                            DialogResult::Ok);
              }}},
        {"Module/TIN Matching/Create a Missing TIN Response File...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectMessageBox("The database is not open.", "Error", DialogButtons::Ok, DialogIcon::Error,
                                            DialogResult::Ok);
              }}},
        // Cancelled at the file: the form windows keep client management
        // away (main_window_bulk_tin_response_test).
        {"Module/TIN Matching/Open a BULKTIN Response File...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile("Select a response file...", program_.BulkTinFolder, "",
                                          kBulkTinResponseFilter, std::nullopt);
              }}},
        {"Module/TIN Matching/Open a Missing TIN Response File...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile("Select a response file...", program_.BulkTinFolder, "",
                                          kBulkTinResponseFilter, std::nullopt);
              }}},
        {"Module/TIN Matching/Help Topics - IRS TIN Matching", ItemRow::State::Enabled,
         {.help = {Context(2970)}, .prompts = Advice()}},
        {"Module/TIN Matching/IRS e-Services Login/Registration", ItemRow::State::Enabled,
         {.launches = {"OpenUrl(" + std::string(kIrsTinMatchingPage) + ")"}}},
        // Offered once the utility's program file is known.
        {"Module/Reallocate/Import Mapping Utility ", ItemRow::State::Disabled, {}},
        // Refused while the form windows are open.
        {"Module/Reallocate/Quillory's 2024 Database", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectMessageBox("Please close all tax forms and try again.", "Error", DialogButtons::Ok,
                                            DialogIcon::Error, DialogResult::Ok);
              }}},
        {"Module/Exit Quillory", ItemRow::State::Enabled,
         {.help = {"Quit(" + main.HelpFile() + ")"},
          .window = "fmOkayToExit",
          .seen = [&main] { return main.isVisible(); }}},
        {"Preferences/Desktop...", ItemRow::State::Enabled, {.window = "qlPreferences"}},
        {"Preferences/Focus Colors...", ItemRow::State::Enabled, {.window = "qlPreferences"}},
        {"Preferences/Printers...", ItemRow::State::Enabled, {.window = "qlPreferences"}},
        {"Preferences/Laser, GDI Offsets...", ItemRow::State::Enabled, {.window = "qlPreferences"}},
        {"Preferences/US Postal Services...", ItemRow::State::Enabled, {.window = "qlPreferences"}},
        {"Preferences/Check for Updates at Startup...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectMessageBox("Should Quillory check for updates at startup?", "Check for Updates",
                                            DialogButtons::YesNo, DialogIcon::Question, DialogResult::No);
              },
          .seen = [this] { return !program_.PrefCheckForUpdates; }}},
        // Offered only after the exit confirmation was switched off.
        {"Preferences/Confirm \"Okay to Exit\"", ItemRow::State::Disabled, {}},
        {"Preferences/E-Mail Delivery Interface/MAPI Mail", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectMessageBox("Do you still want to use MAPI?", "MAPI may not be installed.",
                                            DialogButtons::YesNo, DialogIcon::Warning, DialogResult::Yes);
              },
          .seen = [this] { return program_.PrefMAPIMail && !program_.PrefWEBMail; }}},
        {"Preferences/E-Mail Delivery Interface/WEB Mail", ItemRow::State::Enabled,
         {.seen = [this] { return program_.PrefWEBMail && !program_.PrefMAPIMail; }}},
        {"Preferences/Create Shortcut on the.../Desktop", ItemRow::State::Enabled,
         {.prompts = Shortcut("created on your desktop")}},
        {"Preferences/Create Shortcut on the.../Start Menu", ItemRow::State::Enabled,
         {.prompts = Shortcut("created on your start menu")}},
        {"Preferences/Create Shortcut on the.../Programs Menu", ItemRow::State::Enabled,
         {.prompts = Shortcut("created on your programs menu")}},
        {"Preferences/Delete Shortcut from the.../Desktop", ItemRow::State::Enabled,
         {.prompts = Shortcut("deleted from your desktop")}},
        {"Preferences/Delete Shortcut from the.../Start Menu", ItemRow::State::Enabled,
         {.prompts = Shortcut("deleted from your start menu")}},
        {"Preferences/Delete Shortcut from the.../Programs Menu", ItemRow::State::Enabled,
         {.prompts = Shortcut("deleted from your programs menu")}},
        // The forms-overlay download is refused while the form windows are
        // open, naming the active one.
        {"Preferences/Download 2025 GDI Overlays", ItemRow::State::Enabled,
         {.prompts = [this] { CloseFormFirst("1099-MISC - Second"); }}},
        {"Preferences/Download 2024 GDI Overlays", ItemRow::State::Enabled,
         {.prompts = [this] { CloseFormFirst("1099-MISC - Second"); }}},
        // The password lives in the year database, which this window lacks.
        {"Preferences/Set/Reset Application Password...", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectMessageBox("The database is not open.", "Error", DialogButtons::Ok, DialogIcon::Error,
                                            DialogResult::Ok);
              }}},
        {"Window/Cascade", ItemRow::State::Enabled,
         {.seen = [this] { return FormPlaces()[0] != FormPlaces()[1]; }}},
        {"Window/Stack", ItemRow::State::Enabled,
         {.seen = [this] { return FormPlaces()[0].topLeft() == QPoint(0, 0) && FormPlaces()[1].topLeft() == QPoint(0, 0); }}},
        {"Window/1099-MISC - First", ItemRow::State::Enabled,
         {.seen = [this, &main] { return main.MdiArea().activeSubWindow() == forms_[0]; }}},
        {"Window/1099-MISC - Second", ItemRow::State::Enabled,
         {.seen = [this, &main] { return main.MdiArea().activeSubWindow() == forms_[1]; }}},
        {"Help/Quick Start Guide for New Users", ItemRow::State::Enabled, {.launches = {Url(kQuickStartGuide)}}},
        {"Help/Help Topics", ItemRow::State::Enabled,
         {.help = {Context(HelpMenu::kContextFormWindows)}, .prompts = Advice()}},
        {"Help/User Manual: Quillory", ItemRow::State::Enabled, {.launches = {Guide("QLHELP.PDF")}}},
        {"Help/User Manual: Import Mapping Utility", ItemRow::State::Enabled, {.launches = {Guide("IMPMAP.PDF")}}},
        {"Help/ACA - Application for TCC Instructions", ItemRow::State::Enabled,
         {.launches = {Url(kAcaTccApplicationPage)}}},
        {"Help/ACA - How to Upload a Test Scenario", ItemRow::State::Enabled,
         {.launches = {Url(kAcaTestScenarioGuide)}}},
        {"Help/Simple EFILE Instructions (IRS)", ItemRow::State::Enabled,
         {.help = {Context(HelpMenu::kContextEFileIrs)}, .prompts = Advice()}},
        {"Help/Simple EFILE Instructions (SSA)", ItemRow::State::Enabled,
         {.help = {Context(HelpMenu::kContextEFileSsa)}, .prompts = Advice()}},
        {"Help/Simple EFILE Instructions (ACA)", ItemRow::State::Enabled,
         {.help = {Context(HelpMenu::kContextEFileAca)}, .prompts = Advice()}},
        {"Help/IRS General Instructions", ItemRow::State::Enabled, {.launches = {Guide("1099GI.PDF")}}},
        {"Help/Instructions for Form " + formName, ItemRow::State::Enabled,
         {.launches = {"OpenDocument(" + instructions + ")"}}},
        {"Help/Due Dates for Form " + formName, ItemRow::State::Enabled,
         {.launches = {"OpenDocument(" + dueDates + ")"}}},
        {"Help/Get Acrobat Reader", ItemRow::State::Enabled, {.launches = {Url(kPdfReaderPage)}}},
        // Web mail, as the preferences above left it.
        {"Help/E-Mail Technical Support (Create Ticket)", ItemRow::State::Enabled, {.window = "fmWebMail"}},
        {"Help/Frequently Asked Questions", ItemRow::State::Enabled,
         {.launches = {Url(kFaqPage)},
          .prompts =
              [this] {
                  dialogs_.ExpectText("Search FAQ Knowledge Base", "Enter keyword(s) to search for:", "",
                                      std::string());
              }}},
        {"Help/Join our Mailing List", ItemRow::State::Enabled, {.launches = {Url(kMailingListPage)}}},
        {"Help/Exit TeamViewer", ItemRow::State::Enabled,
         {.seen = [&remoteSupport] { return !remoteSupport.isVisible(); }}},
        // With the remote-support window ended above.
        {"Help/Help Desk ( Remote ) Support", ItemRow::State::Enabled, {.prompts = RemoteSupportUnavailable()}},
        {"Help Desk/Help Desk ( Remote ) Support", ItemRow::State::Enabled, {.prompts = RemoteSupportUnavailable()}},
        {"Help/Windows Task Manager", ItemRow::State::Enabled, {.launches = {"StartProgram(gnome-system-monitor)"}}},
        {"Help/IRS FIRE System", ItemRow::State::Enabled,
         {.help = {Context(HelpMenu::kContextFireSystem)}, .prompts = Advice()}},
        {"Help/SSA Business Services Online", ItemRow::State::Enabled,
         {.help = {Context(HelpMenu::kContextSsaBso)}, .prompts = Advice()}},
        {"Help/Quillory Home Page", ItemRow::State::Enabled, {.launches = {Url(kHomePage)}}},
        {"Help/Quillory Forms Division", ItemRow::State::Enabled,
         {.launches = {"OpenUrl(" + WebPageAddress(kFormsOrderingPage) + std::string(kFilterTextQuery) + formName + ")"},
          .prompts =
              [this, formName] {
                  dialogs_.ExpectText("Quillory Forms Division", "Click OK to list forms and envelopes for:",
                                      formName, formName);
              }}},
        {"Help/Quillory Support", ItemRow::State::Enabled, {.launches = {Url(kSupportPage)}}},
        {"Help/Form 8809 - Extension of Time to File", ItemRow::State::Enabled,
         {.launches = {Guide("8809.PDF")},
          .prompts =
              [this] {
                  dialogs_.ExpectMessageBox(
                      "The 'Reports' bar of 'Client (Filer) Management' includes a selection\r\n"
                      "for creating 'Extension of Time to File' electronic transmittals.",
                      "Did you know?", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
              }}},
        {"Help/Form W-7", ItemRow::State::Enabled, {.launches = {Guide("W7.PDF")}}},
        {"Help/Form W-9", ItemRow::State::Enabled, {.launches = {Guide("W9.PDF")}}},
        {"Help/Form W-9S", ItemRow::State::Enabled, {.launches = {Guide("W9S.PDF")}}},
        {"Help/Form SS-4", ItemRow::State::Enabled, {.launches = {Guide("SS4.PDF")}}},
        {"Help/United States Postal Service", ItemRow::State::Enabled, {.launches = {Url(kPostalServicePage)}}},
        {"Help/CF/SF, FIPS Codes", ItemRow::State::Enabled,
         {.seen = [this] { return TopLevelVisible("qlStateInformation"); }}},
        {"Help/Country Codes", ItemRow::State::Enabled,
         {.seen = [this] { return TopLevelVisible("qlCountryCodes"); }}},
        {"Help/Sample Import Text Files (TXT)", ItemRow::State::Enabled,
         {.launches = {"ExploreFolder(" + schema + "TEXT)"},
          .prompts =
              [this] {
                  dialogs_.ExpectExactMessageBox(
                      platform::ui::MessageDialog(platform::ui::DialogType::Information,
                                                  "Click OK to display a list of sample text (TXT) files.\r\n\r\n"
                                                  "Refer to \"Help Topics -> Appendix A\" on the \"Help\" menu.",
                                                  DialogButtons::Ok),
                      DialogResult::Ok);
              }}},
        // Explained once a run: after the text files, no message.
        {"Help/Sample Import Spreadsheets (CSV)", ItemRow::State::Enabled,
         {.launches = {"ExploreFolder(" + schema + "SPREADSHEETS/)"}}},
        {"Help/Tip of the Day", ItemRow::State::Enabled, {.window = "TipForm"}},
        {"Help/About Quillory (Check for Updates)", ItemRow::State::Enabled, {.window = "qlAbout"}},
        {"Help/About Quillory's Database (2024)", ItemRow::State::Enabled, {.window = "AboutQuilloryDB"}},
        {"Help/Locate Prior Year Database (2023)", ItemRow::State::Enabled,
         {.prompts =
              [this] {
                  dialogs_.ExpectOpenFile("Locate prior year database DU2023.ZOD", "", "",
                                          "Prior Year Database (DU2023.ZOD)|DU2023.ZOD", std::nullopt);
              }}},
    };

    // The form commands: with the 1099-MISC windows open and no client
    // active, only that form's item can be chosen, and it does nothing
    // without a client (the form commands have tests of their own).
    for (const FormWindowInfo& form : kFormWindows) {
        const bool open = form.MenuCaption == kFormName;
        rows.push_back({"Forms/" + std::string(form.MenuCaption),
                        open ? ItemRow::State::Enabled : ItemRow::State::Disabled,
                        {.notBuiltYet = open ? "a form command does nothing without an active client" : nullptr}});
    }

    std::vector<std::pair<std::string, QAction*>> items;
    std::vector<std::string> emptyMenus;
    for (QAction* title : main.menuBar()->actions())
        if (title->menu() != nullptr) CollectItems(*title->menu(), Caption(*title), items, emptyMenus);
    // No menu is empty.
    EXPECT_EQ(emptyMenus, std::vector<std::string>{});

    std::map<std::string, QAction*> byPath(items.begin(), items.end());
    std::set<std::string> listed;
    for (const ItemRow& row : rows) listed.insert(row.path);
    for (const auto& [path, action] : items)
        EXPECT_TRUE(listed.count(path) == 1 || !action->isVisible()) << path << " has no row in the table";

    for (const ItemRow& row : rows) {
        SCOPED_TRACE(row.path);
        const auto found = byPath.find(row.path);
        ASSERT_NE(found, byPath.end()) << "no such item";
        QAction& item = *found->second;
        if (row.state != ItemRow::State::Enabled) {
            EXPECT_FALSE(item.isEnabled() && item.isVisible()) << "a person can use it: give it its effect";
            continue;
        }
        ASSERT_TRUE(item.isEnabled() && item.isVisible()) << "a person cannot reach it";
        if (row.path.rfind("Window/", 0) == 0) {
            StackForms();
            // The window list activates the one not active yet.
            main.MdiArea().setActiveSubWindow(row.path.ends_with("First") ? forms_[1] : forms_[0]);
        }
        ExpectEffect(row.effect, [&item] { item.trigger(); });
    }
    EXPECT_TRUE(dialogs_.Failures().empty());
}

// The tool panel's buttons, clicked; the disabled ones wait for a form
// window's commands.
TEST_F(MainWindowActionsTest, EveryToolButtonDoesWhatItSays) {
    TqlMain& main = Start();
    struct ButtonRow {
        const char* name;
        bool enabled;
        CommandEffect effect;
    };
    const std::vector<ButtonRow> rows = {
        {"sbClientManagement", true, {.seen = [this] { return ClientsShown(); }}},
        {"sbForms", false, {}},
        {"sbNewRecipient", false, {}},
        {"sbLocateRecipient", false, {}},
        {"sbDeleteRecipient", false, {}},
        {"sbTotals", false, {}},
        {"sbFirst", false, {}},
        {"sbPrior", false, {}},
        {"sbNext", false, {}},
        {"sbLast", false, {}},
        {"sbPrint", false, {}},
        {"sbPrintForms", false, {}},
        {"sbMagMedia", false, {}},
        {"sbOK", false, {}},
        {"sbCancel", false, {}},
        // With form windows open, Exit closes the active one.
        {"sbExit", true, {.seen = [&main] { return main.FormWindowCount() == 1; }}},
        // The test's search path holds no calculator.
        {"sbCalculator", true,
         {.prompts =
              [this] {
                  dialogs_.ExpectMessageBox("Calculator not found", "Error", DialogButtons::Ok, DialogIcon::Error,
                                            DialogResult::Ok);
              }}},
        {"sbDueDates", false, {}},
        {"sbIRSInformation", false, {}},
        {"sbInformation", false, {}},
        {"sbBulkImportUtility", true, {.prompts = BulkImportQuestion()}},
        {"sbIRSApplications", true, {.launches = {Url(kIrsApplicationsLogin)}}},
    };
    ASSERT_EQ(main.ToolButtons().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ButtonRow& row = rows[i];
        SCOPED_TRACE(row.name);
        QToolButton* button = main.ToolButtons()[i];
        ASSERT_EQ(platform::ui::FromQString(button->objectName()), row.name);
        ASSERT_EQ(button->isEnabled(), row.enabled);
        if (!row.enabled) continue;
        ExpectEffect(row.effect, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }
    EXPECT_TRUE(dialogs_.Failures().empty());

    // Without form windows, Exit asks to end the program; No keeps it.
    while (main.FormWindowCount() > 0) {
        main.MdiArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ExpectEffect({.help = {"Quit(" + main.HelpFile() + ")"},
                  .window = "fmOkayToExit",
                  .seen = [&main] { return main.isVisible(); }},
                 [&main] { QTest::mouseClick(main.ToolButton("sbExit"), Qt::LeftButton); });
}

} // namespace
} // namespace shell::testing
