// Tests of the Help menu: its items and their refresh, help topics and
// contexts with the installation advice, documents and web pages through
// the launcher, the forms ordering and FAQ searches, the reference-window
// toggles, the sample files, the tip of the day and the about window.
#include "shell/help_menu.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "platform/base/exception.h"
#include "platform/base/version_info.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/user_settings.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/database_info_window.h"
#include "shell/help_web_pages.h"
#include "shell/installation_advice.h"
#include "shell/tips.h"
#include "tests/shell/about_window_cleanup.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/help_test_fakes.h"
#include "tests/shell/test_services.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace shell {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using Handler = void (HelpMenu::*)();

constexpr const char* kHint = "~/opt/quillory~(Bad Installation)|Quillory is not installed correctly";

class HelpMenuTest : public ::testing::Test {
protected:
    HelpMenuTest() {
        host_.program.AppFolder = folder_.Path().string();
        host_.program.UserGuideFolder = host_.program.AppFolder + "/USERGUIDE";
        host_.program.InstalledProgram = true;
        host_.installationHint = kHint;
        platform::SetProgramVersionInfo(platform::VersionInfo{"33.00", "D", ""});
    }
    ~HelpMenuTest() override {
        testing::DeleteAboutWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ResetProgramVersionInfo();
        dialogs_.Verify();
    }

    std::vector<std::string> VisibleItems() {
        std::vector<std::string> items;
        for (QAction* action : menu_.actions())
            if (!action->isSeparator() && action->isVisible()) items.push_back(platform::ui::FromQString(action->text()));
        return items;
    }
    std::string Url(std::string_view page) { return "url " + WebPageAddress(page); }

    platform::testing::TempDir folder_;
    testing::TestServices services_;
    platform::ui::ScriptedDialogs& dialogs_ = services_.dialogs;
    testing::HelpRecordingLauncher launcher_;
    testing::HelpRecordingViewer viewer_;
    testing::FakeHelpMenuHost host_;
    datamodel::RecordingMainWindow& mainWindow_ = host_.mainWindow;
    QMenu menu_;
    HelpMenu help_{menu_, host_, UsingFakes()};

    platform::ui::Services UsingFakes() {
        services_.launcherInUse = &launcher_;
        services_.helpInUse = &viewer_;
        return services_.Services();
    }
};

TEST_F(HelpMenuTest, ItemsInOrderAndTheirRefresh) {
    help_.Refresh();
    const std::vector<std::string> withoutForm = {
        "Quick Start Guide for New Users",
        "Help Topics",
        "User Manual: Quillory",
        "User Manual: Import Mapping Utility",
        "ACA - Application for TCC Instructions",
        "ACA - How to Upload a Test Scenario",
        "Simple EFILE Instructions (IRS)",
        "Simple EFILE Instructions (SSA)",
        "Simple EFILE Instructions (ACA)",
        "IRS General Instructions",
        "Get Acrobat Reader",
        "E-Mail Technical Support (Create Ticket)",
        "Frequently Asked Questions",
        "Join our Mailing List",
        "Help Desk ( Remote ) Support",
        "Exit TeamViewer",
        "Windows Task Manager",
        "IRS FIRE System",
        "SSA Business Services Online",
        "Quillory Home Page",
        "Quillory Forms Division",
        "Quillory Support",
        "Form 8809 - Extension of Time to File",
        "Form W-7",
        "Form W-9",
        "Form W-9S",
        "Form SS-4",
        "United States Postal Service",
        "CF/SF, FIPS Codes",
        "Country Codes",
        "Sample Import Text Files (TXT)",
        "Sample Import Spreadsheets (CSV)",
        "Tip of the Day",
        "About Quillory (Check for Updates)",
        "About Quillory's Database (2024)",
        "Locate Prior Year Database (2023)",
    };
    EXPECT_EQ(VisibleItems(), withoutForm);
    EXPECT_FALSE(help_.Action("pnInformationClick")->isEnabled());
    EXPECT_FALSE(help_.Action("muMainHelpDueDatesClick")->isEnabled());
    EXPECT_EQ(help_.Action("pnInformationClick")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F1));
    EXPECT_EQ(platform::ui::FromQString(help_.Action("muMainHelpZelmHomePageClick")->toolTip()), WebPageAddress(kHomePage));
    // The support commands are the main window's.
    for (const char* handler : {"muMainHelpEMailSupportClick", "muMainHelpHelpDeskSupportClick"}) {
        ASSERT_TRUE(help_.Action(handler)->isEnabled()) << handler;
        help_.Action(handler)->trigger();
    }
    EXPECT_EQ(host_.hostCommands, (std::vector<std::string>{"EMailTechnicalSupport", "HelpDeskSupport"}));
    // The prior year's database is the main window's command.
    QAction* locatePriorYear = help_.Action("muMainHelpLocatePriorYearClick");
    ASSERT_TRUE(locatePriorYear->isEnabled());
    locatePriorYear->trigger();
    EXPECT_EQ(host_.priorYearLocations, 1);
    EXPECT_EQ(help_.Action("noSuchHandler"), nullptr);
    ASSERT_FALSE(mainWindow_.Calls().empty());
    EXPECT_EQ(mainWindow_.Calls().front(), "ShowTrayMessage(|)") << "the balloon is hidden";

    host_.formName = "1099-MISC";
    host_.visible["TqlCountryCodes"] = true;
    emit menu_.aboutToShow();
    EXPECT_EQ(help_.Action("pnInformationClick")->text(), QStringLiteral("Instructions for Form 1099-MISC"));
    EXPECT_EQ(help_.Action("muMainHelpDueDatesClick")->text(), QStringLiteral("Due Dates for Form 1099-MISC"));
    EXPECT_TRUE(help_.Action("pnInformationClick")->isVisible());
    EXPECT_TRUE(help_.Action("muMainHelpDueDatesClick")->isEnabled());
    help_.Action("muMainHelpDueDatesClick")->trigger();
    EXPECT_EQ(host_.hostCommands.back(), "ShowDueDates");
    EXPECT_TRUE(help_.Action("muMainHelpCountryCodesClick")->isChecked());
    EXPECT_FALSE(help_.Action("muMainHelpCFSPClick")->isChecked());
    EXPECT_EQ(VisibleItems().size(), withoutForm.size() + 2);
}

TEST_F(HelpMenuTest, ItemsOutliveTheMenuObjectHarmlessly) {
    QMenu menu;
    auto help = std::make_unique<HelpMenu>(menu, host_, services_.Services());
    QAction* home = help->Action("muMainHelpZelmHomePageClick");
    help.reset();
    home->trigger();
    emit menu.aboutToShow();
    EXPECT_TRUE(launcher_.Calls().empty());
    EXPECT_EQ(menu.actions().size(), menu_.actions().size());
}

TEST_F(HelpMenuTest, RefreshClosesTheAboutWindowOfTheAboutRole) {
    help_.muMainHelpAboutAAClick();
    ASSERT_NE(host_.aboutWindow.Window(), nullptr);
    help_.Refresh();
    EXPECT_EQ(host_.aboutWindow.Window(), nullptr);
}

TEST_F(HelpMenuTest, InstallationAdviceText) {
    EXPECT_EQ(InstallationAdviceText(kHint),
              "/opt/quillory\n(Bad Installation)\nQuillory is not installed correctly.\r\n\r\n"
              "Solution (Show to your IT manager):\r\n\r\n"
              "1) Add the desktop entry 'Quillory 2024 Tax Form Preparation Workstation' to the applications menu\r\n"
              "   (a .desktop file in '~/.local/share/applications') that starts the program in the folder above.\r\n"
              "2) Restart Quillory and try again.");
    EXPECT_EQ(InstallationAdviceText("Workstation setup|Installed for this user").rfind(
                  "Workstation setup\nInstalled for this user.\r\n\r\nSolution", 0),
              0U)
        << "no \"(\", no extra line";

    CheckInstallation(dialogs_, host_.program.InstalledProgram, "Caption", kHint); // installed: nothing
    host_.program.InstalledProgram = false;
    dialogs_.ExpectMessageBox(InstallationAdviceText(kHint), "Caption", DialogButtons::Ok, DialogIcon::Warning,
                              DialogResult::Ok);
    CheckInstallation(dialogs_, host_.program.InstalledProgram, "Caption", kHint);
}

TEST_F(HelpMenuTest, HelpTopicsOpensContentsOrTheFormWindowsContext) {
    help_.muMainHelpTopicsClick();
    host_.formName = "W-2";
    help_.muMainHelpTopicsClick();
    EXPECT_EQ(viewer_.Calls(), (std::vector<std::string>{"contents /opt/quillory/help/QLTFP24.CHM",
                                                         "context 2010 /opt/quillory/help/QLTFP24.CHM"}));

    host_.program.InstalledProgram = false;
    dialogs_.ExpectMessageBox(InstallationAdviceText(kHint), "Unable to load HTML Help!", DialogButtons::Ok,
                              DialogIcon::Warning, DialogResult::Ok);
    help_.muMainHelpTopicsClick();
    EXPECT_EQ(viewer_.Calls().size(), 3U) << "the help is tried after the advice";
}

TEST_F(HelpMenuTest, HelpContextsOfTheFilingCommands) {
    const std::pair<Handler, int> cases[] = {
        {&HelpMenu::muMainHelpSimpleEFILEIRSClick, 3800}, {&HelpMenu::muMainHelpSimpleEFILESSAClick, 3810},
        {&HelpMenu::muMainHelpSimpleEFILEACAClick, 4430}, {&HelpMenu::muMainHelpFIRESystemClick, 696},
        {&HelpMenu::muMainHelpSSABSOClick, 700},
    };
    host_.program.InstalledProgram = false;
    for (const auto& [handler, context] : cases) {
        dialogs_.ExpectMessageBox(InstallationAdviceText(kHint), "Unable to load HTML Help!", DialogButtons::Ok,
                                  DialogIcon::Warning, DialogResult::Ok);
        (help_.*handler)();
        EXPECT_EQ(viewer_.Calls().back(), "context " + std::to_string(context) + " /opt/quillory/help/QLTFP24.CHM");
    }
}

TEST_F(HelpMenuTest, DocumentsOpenFromTheUserGuideFolder) {
    const std::pair<Handler, const char*> cases[] = {
        {&HelpMenu::muMainHelpUserManualsTaxPreparationClick, "QLHELP.PDF"},
        {&HelpMenu::muMainHelpUserManualsImportClick, "IMPMAP.PDF"},
        {&HelpMenu::muMainHelpUserManualsIRSGeneralClick, "1099GI.PDF"},
        {&HelpMenu::muMainHelpPrintFormW7Click, "W7.PDF"},
        {&HelpMenu::muMainHelpPrintFormW9Click, "W9.PDF"},
        {&HelpMenu::muMainHelpPrintFormW9SClick, "W9S.PDF"},
        {&HelpMenu::muMainHelpPrintFormSS4Click, "SS4.PDF"},
    };
    // The documents are not shipped: these are a site's own copies.
    std::filesystem::create_directories(host_.program.UserGuideFolder);
    for (const char* file : {"QLHELP.PDF", "IMPMAP.PDF", "1099GI.PDF", "W7.PDF", "W9.PDF", "W9S.PDF", "SS4.PDF",
                             "8809.PDF"})
        std::ofstream(host_.program.UserGuideFolder + "/" + file) << "%PDF-1.4\n";
    for (const auto& [handler, file] : cases) {
        (help_.*handler)();
        EXPECT_EQ(launcher_.Calls().back(), "document " + host_.program.UserGuideFolder + "/" + file);
    }
    dialogs_.ExpectMessageBox("The 'Reports' bar of 'Client (Filer) Management' includes a selection\r\n"
                              "for creating 'Extension of Time to File' electronic transmittals.",
                              "Did you know?", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    help_.muMainHelpForm8809Click();
    EXPECT_EQ(launcher_.Calls().back(), "document " + host_.program.UserGuideFolder + "/8809.PDF");

    launcher_.FailWith("No program opens this document");
    EXPECT_THROW(help_.muMainHelpUserManualsImportClick(), platform::launcher::ELaunchError);
}

TEST_F(HelpMenuTest, WebPagesOpenInTheBrowser) {
    const std::pair<Handler, std::string_view> cases[] = {
        {&HelpMenu::muMainHelpQuickStartGuideClick, kQuickStartGuide},
        {&HelpMenu::muMainHelpApplicationforACATCCClick, kAcaTccApplicationPage},
        {&HelpMenu::muMainHelpUploadTestScenarioClick, kAcaTestScenarioGuide},
        {&HelpMenu::muMainHelpUserManualsGetAcrobatReaderClick, kPdfReaderPage},
        {&HelpMenu::muMainHelpJoinOurListClick, kMailingListPage},
        {&HelpMenu::muMainHelpZelmHomePageClick, kHomePage},
        {&HelpMenu::muMainHelpZelmSupportPageClick, kSupportPage},
        {&HelpMenu::muMainHelpUSPSClick, kPostalServicePage},
        {&HelpMenu::sbIRSApplicationsClick, kIrsApplicationsLogin},
        {&HelpMenu::pnSocialMediaClick, kSocialMediaPage},
        {&HelpMenu::ACAEFileInstructions, kAcaEFileInstructions},
        {&HelpMenu::ACACorrectionInstructions, kAcaCorrectionInstructions},
    };
    for (const auto& [handler, page] : cases) {
        (help_.*handler)();
        EXPECT_EQ(launcher_.Calls().back(), Url(page));
        EXPECT_EQ(launcher_.Calls().back().rfind("url https://", 0), 0U);
    }
    EXPECT_EQ(WebPageAddress("http://127.0.0.1/x"), "http://127.0.0.1/x") << "a scheme is kept";
    help_.muMainHelpWindowsTaskManagerClick();
    EXPECT_EQ(launcher_.Calls().back().rfind("program ", 0), 0U);
}

TEST_F(HelpMenuTest, InstructionsOfTheActiveForm) {
    help_.pnInformationClick();
    EXPECT_TRUE(launcher_.Calls().empty()) << "without a form window nothing happens";

    host_.formName = "1099-NEC";
    const std::string path = host_.program.AppFolder + "/INSTRUCTIONS/2024/1099-NEC.PDF";
    try {
        help_.pnInformationClick();
        ADD_FAILURE() << "a missing file was opened";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "File not found: \r\n" + path);
    }
    std::filesystem::create_directories(host_.program.AppFolder + "/INSTRUCTIONS/2024");
    std::ofstream(path) << "%PDF-1.4\n";
    help_.Action("pnInformationClick")->setEnabled(true);
    help_.Action("pnInformationClick")->trigger();
    EXPECT_EQ(launcher_.Calls(), (std::vector<std::string>{"document " + path}));
}

TEST_F(HelpMenuTest, FormsOrderingProposesTheActiveFormWithTheTerritoryForW2) {
    struct Case {
        const char* taxCode;
        const char* formName;
        const char* prompt;
        const char* proposed;
        std::optional<std::string> typed;
        std::optional<std::string> url; // after the forms page; nullopt: nothing opens
    };
    const Case cases[] = {
        {"G", "W-2", "Click OK to list forms and envelopes for:", "W-2 GUAM", std::string("W-2 GUAM"),
         std::string("?FilterText=W-2 GUAM")},
        {"V", "W-2", "Click OK to list forms and envelopes for:", "W-2 VIRGIN ISLANDS", std::string(" W-2 VI "),
         std::string("?FilterText=W-2 VI")},
        {"S", "W-2", "Click OK to list forms and envelopes for:", "W-2 AMERICAN SAMOA", std::string("x"),
         std::string("?FilterText=x")},
        {"X", "W-2", "Click OK to list forms and envelopes for:", "W-2", std::string("W-2"),
         std::string("?FilterText=W-2")},
        {"G", "1099-NEC", "Click OK to list forms and envelopes for:", "1099-NEC", std::string("1099-NEC"),
         std::string("?FilterText=1099-NEC")},
        {"G", "", "Search for (e.g. 1099 Envelopes)? ", "", std::string("   "), std::string("")},
        {"", "", "Search for (e.g. 1099 Envelopes)? ", "", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.taxCode) + "/" + c.formName);
        host_.taxCode = c.taxCode;
        host_.formName = c.formName;
        dialogs_.ExpectText("Quillory Forms Division", c.prompt, c.proposed, c.typed);
        const size_t before = launcher_.Calls().size();
        help_.muMainHelpZelmFormsClick();
        if (c.url) {
            ASSERT_EQ(launcher_.Calls().size(), before + 1);
            EXPECT_EQ(launcher_.Calls().back(), Url(kFormsOrderingPage) + *c.url);
        } else {
            EXPECT_EQ(launcher_.Calls().size(), before);
        }
    }
    dialogs_.Verify();
}

TEST_F(HelpMenuTest, PresetSearchTextIsUsedOnceAndVB94DOpensWithoutPrompt) {
    help_.SetFormsSearchText("VB94D");
    help_.muMainHelpZelmFormsClick();
    EXPECT_EQ(launcher_.Calls().back(), Url(kFormsOrderingPage) + "?FilterText=VB94D");
    EXPECT_TRUE(dialogs_.Beeps().empty()) << "no prompt, no beep";

    host_.formName = "W-2";
    help_.SetFormsSearchText("W-9 Envelopes");
    dialogs_.ExpectText("Quillory Forms Division", "Click OK to list forms and envelopes for:", "W-9 Envelopes",
                        std::string("W-9 Envelopes"));
    help_.muMainHelpZelmFormsClick();
    dialogs_.ExpectText("Quillory Forms Division", "Click OK to list forms and envelopes for:", "W-2",
                        std::string("W-2"));
    help_.muMainHelpZelmFormsClick();
    EXPECT_EQ(launcher_.Calls().back(), Url(kFormsOrderingPage) + "?FilterText=W-2") << "the preset is used once";
}

TEST_F(HelpMenuTest, FaqSearchesTheTrimmedKeywords) {
    dialogs_.ExpectText("Search FAQ Knowledge Base", "Enter keyword(s) to search for:", "", std::nullopt)
        .ExpectText("Search FAQ Knowledge Base", "Enter keyword(s) to search for:", "", std::string(" 1099 envelopes "))
        .ExpectText("Search FAQ Knowledge Base", "Enter keyword(s) to search for:", "", std::string(""));
    help_.muMainHelpFAQClick();
    EXPECT_TRUE(launcher_.Calls().empty()) << "Cancel ends";
    help_.muMainHelpFAQClick();
    help_.muMainHelpFAQClick();
    EXPECT_EQ(launcher_.Calls(),
              (std::vector<std::string>{Url(kFaqPage) + "?FilterText=1099 envelopes", Url(kFaqPage)}));
    EXPECT_EQ(dialogs_.Beeps().size(), 3U);
}

TEST_F(HelpMenuTest, ReferenceWindowItemsToggle) {
    help_.muMainHelpCFSPClick();
    EXPECT_TRUE(help_.Action("muMainHelpCFSPClick")->isChecked());
    help_.Action("muMainHelpCFSPClick")->trigger();
    EXPECT_FALSE(help_.Action("muMainHelpCFSPClick")->isChecked());
    help_.muMainHelpCountryCodesClick();
    EXPECT_EQ(host_.shown, (std::vector<std::string>{"TqlStateInformation shown", "TqlStateInformation hidden",
                                                     "TqlCountryCodes shown"}));
}

TEST_F(HelpMenuTest, SampleFilesAreExplainedOncePerRun) {
    dialogs_.ExpectMessageBox("Click OK to display a list of sample spreadsheets (CSV).\r\n\r\n"
                              "Refer to \"Help Topics -> Appendix A\" on the \"Help\" menu.",
                              "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    help_.muMainHelpSampleSpreadsheetsClick();
    help_.muMainHelpSampleTextFilesClick();
    EXPECT_TRUE(help_.SampleFilesExplained());
    EXPECT_EQ(launcher_.Calls(),
              (std::vector<std::string>{"folder " + host_.program.AppFolder + "/SCHEMA/2024/SPREADSHEETS/",
                                        "folder " + host_.program.AppFolder + "/SCHEMA/2024/TEXT"}));
    EXPECT_FALSE(mainWindow_.BusyCursor());

    launcher_.FailWith("No file manager");
    dialogs_.ExpectMessageBox("Error:\r\nNo file manager", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    help_.muMainHelpSampleTextFilesClick();
    EXPECT_FALSE(mainWindow_.BusyCursor());
}

TEST_F(HelpMenuTest, TipOfTheDayRunsWithTheMessageTimerOff) {
    platform::settings::SettingsStore& store = *services_.store;
    EXPECT_EQ(help_.Tips().TipsCount(), 42);
    bool timerRunningWhileShown = true;
    qytest::AnswerNextModal([&](QWidget* w) {
        timerRunningWhileShown = mainWindow_.TimerRunning();
        EXPECT_EQ(platform::ui::FromQString(dynamic_cast<TTipForm*>(w)->TipText()->text()), DefaultTips()[0]);
        dynamic_cast<TTipForm*>(w)->OkClick();
    });
    help_.muMainHelpTipoftheDayClick();
    EXPECT_FALSE(timerRunningWhileShown);
    EXPECT_TRUE(mainWindow_.TimerRunning());
    ASSERT_NE(store.OpenKey("QUILLORY\\Tips"), nullptr);
}

TEST_F(HelpMenuTest, AboutTwiceStaysOneWindow) {
    help_.muMainHelpAboutAAClick();
    TqlAbout* first = host_.aboutWindow.Window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->AboutRole());
    help_.Action("muMainHelpAboutAAClick")->trigger();
    EXPECT_EQ(host_.aboutWindow.Window(), first);
}

TEST_F(HelpMenuTest, DatabaseWindowShowsTheDataModulesYearDatabase) {
    help_.muMainHelpAboutDBClick(); // no data module: nothing to show
    EXPECT_EQ(help_.DatabaseWindow(), nullptr);

    // The data module's year database (multi-user), not connected yet.
    zod::TZODDatabase yearDatabase;
    yearDatabase.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    yearDatabase.MultiUser = true;
    host_.yearDatabase = &yearDatabase;
    bool shown = false;
    qytest::AnswerNextModal([&](QWidget* w) {
        auto* window = dynamic_cast<TAboutQuilloryDB*>(w);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(help_.DatabaseWindow(), window);
        shown = true;
        EXPECT_EQ(window->windowTitle(), QStringLiteral("About Quillory's 2024 Database"));
        EXPECT_EQ(window->PictureIcon(), TAboutQuilloryDB::kIconNotConnected);
        EXPECT_EQ(window->EngineLine()->text(), QStringLiteral("6.20  (Network Ready)"));
        window->close();
    });
    help_.muMainHelpAboutDBClick();
    EXPECT_TRUE(shown);
    EXPECT_EQ(help_.DatabaseWindow(), nullptr) << "the command frees the window";
}

TEST_F(HelpMenuTest, ExitRemoteSupportNeedsItsWindow) {
    try {
        help_.muMainHelpEndTaskTeamviewerClick();
        ADD_FAILURE() << "no failure";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "TeamViewer is not running");
    }
    QWidget helpDesk;
    helpDesk.setWindowTitle(QStringLiteral("Help Desk Support"));
    helpDesk.show();
    help_.muMainHelpEndTaskTeamviewerClick();
    EXPECT_FALSE(helpDesk.isVisible());
    EXPECT_EQ(mainWindow_.TrayMessages().back(), (std::pair<std::string, std::string>{"TeamViewer", "Task successfully ended"}));
}

} // namespace
} // namespace shell
