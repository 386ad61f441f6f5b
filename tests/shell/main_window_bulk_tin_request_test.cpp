// Module > TIN Matching through the real main window, as a person uses it:
// the submenu opened, an item chosen, the client id typed into the scripted
// prompt (one not on file is reported in the tray and asked again), the
// folder chosen; the file checked byte for byte, the closing message and
// the tray texts, the folder kept, the timer running again and the meter
// hidden. Also the cancels at either prompt, the empty run and the
// e-Services item's clipboard and page.
#include "datamodel/bulk_tin_request.h"
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/widgets/qt_text.h"
#include "shell/server_constants.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPoint>
#include <QProgressBar>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell::bulk_tin_request_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The scripted text prompt is set up with these texts. Each test passes the caption, the prompt,
// the id that should already stand in the edit, and then the answer to give.
constexpr const char* kPrompt = "Specific Client ID < leave blank for all clients >";
constexpr const char* kRequestCaption = "Create a Bulk TIN Transmittal";
constexpr const char* kMissingCaption = "Create a Missing TIN Response File";

// Builds a database with two clients and three returns, and the expected counts and file lines
// below follow from these rows. ACME01 has one return with TIN 4711 and one without a TIN; BETA
// has one return with the same 4711. Adding a row here changes the totals in the closing messages.
class BulkTinRequestCommandTest : public testing::MainWindowTest {
protected:
    BulkTinRequestCommandTest() {
        WriteIniForDefaultDatabase();
        ShellEnvironment environment;
        // The window is started before the data module exists, so the function reads dm_ at the
        // time of the call. A pointer taken here would stay null.
        environment.DataModule = [this] { return dm_.get(); };
        TqlMain& main = StartMainWindow(std::move(environment));
        // The data module takes the main window as a collaborator and can therefore be made only
        // after StartMainWindow.
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, main, dialogs_, application_, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        // Password and file are both set before the connection is opened below.
        dm_->ZEVIRezuZaduBase().Password = std::string(datamodel::kCurrentYearPassword);
        dm_->SetCurrentYearDatabaseFile(DefaultDatabase());
        dm_->ConnectCurrentYearDatabase();
        datamodel::CreateClientTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& client = dm_->Client();
        client.Open();
        // The order matters: BETA is posted last, so the client table stands on it, and the
        // all-clients test expects BETA as the offered id.
        for (const char* id : {"ACME01", "BETA"}) {
            client.Insert();
            client.FieldByName("Id").SetAsString(id);
            client.Post();
        }
        // A form table is named by its prefix followed by the client id, so T00A and ACME01 give
        // T00AACME01, the name AddReturn uses below.
        for (const char* id : {"ACME01", "BETA"}) EXPECT_TRUE(dm_->EnsureFormTable("T00A", id));
        // The apostrophe and the double space are there to be cleaned: the file must show O BRIEN
        // JOHN.
        AddReturn("T00AACME01", "EIN", "4711", "O'BRIEN  JOHN", 4711);
        // Without a TIN this return stays out of the request file and is the one line of the
        // missing TIN file.
        AddReturn("T00AACME01", "SSN", "", "No Tin Yet", 12);
        AddReturn("T00ABETA", "SSN", "4711", "Beta Payee", 5);
        // The timer must be running before a command is chosen, because the tests check that it
        // runs afterwards.
        main.StartMessageTimer();
    }
    // The data module refers to the main window, so it is released here, before the base fixture
    // that keeps the window is torn down.
    ~BulkTinRequestCommandTest() override { dm_.reset(); }
    TqlMain& Main() { return *window_; }

    static void AddReturn(const std::string& table, const std::string& tinType, const std::string& tin,
                          const std::string& name, int32_t id) {
        zod::TZODQuery query;
        query.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        // The table name is an identifier and cannot be a parameter, so it is joined into the text
        // in quotes. The values go in as parameters, which lets the apostrophe in O'BRIEN pass
        // without escaping.
        query.SetSQL("INSERT INTO \"" + table +
                     "\" (Void, TINType, TIN, Name1, BulkTinResult, BulkTinId) VALUES (FALSE, :T, :N, :M, '', :I)");
        query.ParamByName("T").SetAsString(tinType);
        query.ParamByName("N").SetAsString(tin);
        query.ParamByName("M").SetAsString(name);
        query.ParamByName("I").SetAsInteger(id);
        query.ExecSQL();
    }

    // Opens Module > TIN Matching as a person does and chooses `itemName`.
    void Choose(const char* itemName) {
        // A failed ASSERT in this helper returns from the helper alone; the calling test is marked
        // as failed but goes on with its next line.
        auto* submenu = Main().ModuleMenu().findChild<QMenu*>(QStringLiteral("muMainModuleTINMatching"));
        ASSERT_NE(submenu, nullptr);
        // popup() shows a menu and returns at once, where exec() would wait for a choice. The
        // events are then processed so that the menus are really up before an item is looked for.
        Main().ModuleMenu().popup(QPoint(0, 0));
        submenu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        QAction* item = nullptr;
        for (QAction* action : submenu->actions())
            if (action->objectName() == QLatin1String(itemName)) item = action;
        // Both menus are closed before the item is triggered, so neither is still open while the
        // command shows its prompts.
        submenu->hide();
        Main().ModuleMenu().hide();
        ASSERT_NE(item, nullptr);
        // A disabled action ignores trigger(), which would look like a command that did nothing.
        ASSERT_TRUE(item->isEnabled());
        // The command asks its questions from here, so the scripted answers have to be queued
        // before Choose is called.
        item->trigger();
        QCoreApplication::processEvents();
    }

    // The last argument is what comes back when no folder has been stored, which is the result the
    // cancel test looks for.
    std::string StoredFolder() {
        return platform::settings::RegIniFile(*store_, "QUILLORY").ReadString("Efile\\RA2024", "BULKTINDIR", "");
    }
    static std::string ReadWholeFile(const std::string& path) {
        // Binary mode keeps the CR LF pairs, so the comparisons cover the line ends too. A file
        // that cannot be opened reads as empty text and fails the comparison.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The command has put everything back.
    void ExpectCleanedUp() {
        EXPECT_TRUE(Main().TimerRunning());
        EXPECT_FALSE(Main().Meter().isVisible());
        // The position is checked apart from the visibility, since a hidden bar can still hold an
        // old value.
        EXPECT_EQ(Main().Meter().value(), 0);
    }

    std::string Out() const { return out_.Path().string(); }

    platform::testing::TempDir out_;
    std::unique_ptr<datamodel::TQLDM> dm_;
};

TEST_F(BulkTinRequestCommandTest, SubmenuFollowsTheOutsourcingServices) {
    // The reconciliation item, the "Outsourcing Services" submenu, then
    // "TIN Matching".
    const QList<QAction*> items = Main().ModuleMenu().actions();
    // Stays at -1 when the item is not found; the signed type lets the check below catch that.
    qsizetype rev = -1;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->objectName() == QLatin1String("muMainModuleRev1667")) rev = i;
    ASSERT_GE(rev, 0);
    // Covers both index accesses that follow, rev + 1 and rev + 2.
    ASSERT_LT(rev + 2, items.size());
    ASSERT_NE(items[rev + 1]->menu(), nullptr);
    EXPECT_EQ(items[rev + 1]->menu()->title(), QStringLiteral("Outsourcing Services"));
    QMenu* submenu = items[rev + 2]->menu();
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->title(), QStringLiteral("TIN Matching"));
    std::vector<std::string> captions;
    // Separators are skipped, so the comparison fixes the order of the items but not where the
    // dividing lines stand.
    for (QAction* action : submenu->actions())
        if (!action->isSeparator()) captions.push_back(platform::ui::FromQString(action->text()));
    EXPECT_EQ(captions, (std::vector<std::string>{"Create a BULKTIN Transmittal...",
                                                  "Create a Missing TIN Response File...",
                                                  "Open a BULKTIN Response File...",
                                                  "Open a Missing TIN Response File...",
                                                  "Help Topics - IRS TIN Matching",
                                                  "IRS e-Services Login/Registration"}));
}

TEST_F(BulkTinRequestCommandTest, RequestFileOfOneClientAfterAnUnknownId) {
    program_.ActiveClientID = "ACME01";
    dialogs_.ExpectText(kRequestCaption, kPrompt, "ACME01", std::string("nosuch"));
    // After the refusal the prompt again offers the active client, not the refused text. The
    // second answer shows that surrounding blanks and lower case are accepted for ACME01.
    dialogs_.ExpectText(kRequestCaption, kPrompt, "ACME01", std::string(" acme01 "));
    dialogs_.ExpectFolder("Select a folder for your transmittal...", program_.BulkTinFolder, Out());
    // Only ACME01 is read: its return without a TIN is not counted, leaving 1, and BETA's equal
    // TIN plays no part, so there are 0 duplicates.
    dialogs_.ExpectMessageBox("Transmittal \"BULKTIN-ACME01.TXT\"\r\n\r\nhas been written to folder\r\n\r\n" + Out() +
                                  "\r\n\r\nDuplicate TINs not tested this session = 0",
                              "Total TINs to be tested = 1", DialogButtons::Ok, DialogIcon::Information,
                              DialogResult::Ok);
    Choose("muMainModuleCreateBULKTIN");
    // Title and text of the refusal can still be read although the balloon is no longer shown. The
    // id typed as nosuch is reported in capitals.
    EXPECT_EQ(Main().LastBalloon().Title, "Error");
    EXPECT_EQ(Main().LastBalloon().Text, "Client ID \"NOSUCH\" not found?");
    EXPECT_FALSE(Main().LastBalloon().Shown);
    // TIN 4711 is padded to nine digits, and the return's id 4711 to seven with its table name
    // behind it. The EIN return starts with 1; the SSN return in the missing TIN file starts with
    // 2.
    EXPECT_EQ(ReadWholeFile(Out() + "/BULKTIN-ACME01.TXT"), "1;000004711;O BRIEN JOHN;0004711T00AACME01\r\n");
    EXPECT_EQ(StoredFolder(), Out());
    ExpectCleanedUp();
}

TEST_F(BulkTinRequestCommandTest, RequestFileOfAllClientsCountsTheDuplicateTin) {
    // An empty answer means all clients, and the file name then carries no client id.
    dialogs_.ExpectText(kRequestCaption, kPrompt, "BETA", std::string(""));
    dialogs_.ExpectFolder("Select a folder for your transmittal...", program_.BulkTinFolder, Out());
    dialogs_.ExpectMessageBox("Transmittal \"BULKTIN.TXT\"\r\n\r\nhas been written to folder\r\n\r\n" + Out() +
                                  "\r\n\r\nDuplicate TINs not tested this session = 1",
                              "Total TINs to be tested = 1", DialogButtons::Ok, DialogIcon::Information,
                              DialogResult::Ok);
    // Without an active client the prompt offers the client the table
    // stands on (the last one added).
    Choose("muMainModuleCreateBULKTIN");
    // BETA's return has another TIN type and another name, yet it counts as a duplicate of 4711.
    // The line written is the one from ACME01.
    EXPECT_EQ(ReadWholeFile(Out() + "/BULKTIN.TXT"), "1;000004711;O BRIEN JOHN;0004711T00AACME01\r\n");
    ExpectCleanedUp();
}

TEST_F(BulkTinRequestCommandTest, MissingTinFileAndItsClosingMessage) {
    program_.ActiveClientID = "ACME01";
    // The empty answer selects all clients even though ACME01 is active, so the file name has no
    // id.
    dialogs_.ExpectText(kMissingCaption, kPrompt, "ACME01", std::string(""));
    dialogs_.ExpectFolder("Select a folder for your response file...", program_.BulkTinFolder, Out());
    dialogs_.ExpectMessageBox("Response file \"MISSING_TIN.TXT\"\r\n\r\nhas been written to folder\r\n\r\n" + Out() +
                                  "\r\n\r\nTo print W-9s, open this response file using the selection\r\n\r\n"
                                  "\"Module -> TIN Matching -> Open a Missing TIN Response File...\"",
                              "Total TINs Missing = 1", DialogButtons::Ok, DialogIcon::Information,
                              DialogResult::Ok);
    Choose("muMainModuleCreateaMissingTINResponseFile");
    // Nine zeros stand in for the TIN, the name is put in capitals, and id 12 becomes 0000012
    // before the table name. Unlike a request line, this one has a fifth field.
    EXPECT_EQ(ReadWholeFile(Out() + "/MISSING_TIN.TXT"), "2;000000000;NO TIN YET;0000012T00AACME01;1\r\n");
    ExpectCleanedUp();
}

TEST_F(BulkTinRequestCommandTest, NothingToSendLeavesNoFileAndSaysSoInTheTray) {
    program_.ActiveClientID = "BETA";
    // BETA's only return has a TIN, so nothing is missing. No closing message box is scripted,
    // because the result is told in the tray.
    dialogs_.ExpectText(kMissingCaption, kPrompt, "BETA", std::string("BETA"));
    dialogs_.ExpectFolder("Select a folder for your response file...", program_.BulkTinFolder, Out());
    Choose("muMainModuleCreateaMissingTINResponseFile");
    EXPECT_EQ(Main().LastBalloon().Title, "Create Response File");
    EXPECT_EQ(Main().LastBalloon().Text, "No missing TINs detected for client BETA");
    EXPECT_FALSE(std::filesystem::exists(Out() + "/MISSING_TIN-BETA.TXT"));
    // The folder is kept all the same.
    EXPECT_EQ(StoredFolder(), Out());
    ExpectCleanedUp();
}

TEST_F(BulkTinRequestCommandTest, CancelAtEitherPromptWritesNothing) {
    program_.ActiveClientID = "ACME01";
    // No value means the prompt was cancelled, as opposed to the empty string, which means all
    // clients. No folder prompt is scripted for this run because the command ends here.
    dialogs_.ExpectText(kRequestCaption, kPrompt, "ACME01", std::nullopt);
    Choose("muMainModuleCreateBULKTIN");
    dialogs_.ExpectText(kRequestCaption, kPrompt, "ACME01", std::string(""));
    dialogs_.ExpectFolder("Select a folder for your transmittal...", program_.BulkTinFolder, std::nullopt);
    Choose("muMainModuleCreateBULKTIN");
    EXPECT_TRUE(std::filesystem::is_empty(out_.Path()));
    // Cancelling the folder prompt stores nothing, whereas a chosen folder is stored even when the
    // run finds nothing to write.
    EXPECT_EQ(StoredFolder(), "");
    EXPECT_TRUE(Main().TimerRunning());
}

TEST_F(BulkTinRequestCommandTest, UnreadableTableIsNamedInTheClosingMessage) {
    program_.ActiveClientID = "ACME01";
    zod::TZODQuery query;
    query.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    // The name fits the pattern of ACME01's form tables, but the table has just one column, so the
    // request's read statement fails on it.
    query.SetSQL("CREATE TABLE \"T001ACME01\" (Name1 VARCHAR(40))");
    query.ExecSQL();
    // The engine's own words for the failing read.
    std::string reason;
    try {
        // The same statement the request mode uses is run here to obtain the error text, so the
        // expected message does not depend on the engine's wording.
        query.SetSQL(datamodel::BulkTinReadStatement("T001ACME01", datamodel::BulkTinFileMode::Request));
        query.Open();
    } catch (const std::exception& error) {
        reason = error.what();
    }
    // Without an error text the table would have been readable and the rest of the test would
    // prove nothing.
    ASSERT_FALSE(reason.empty());
    dialogs_.ExpectText(kRequestCaption, kPrompt, "ACME01", std::string("ACME01"));
    dialogs_.ExpectFolder("Select a folder for your transmittal...", program_.BulkTinFolder, Out());
    // The failing table does not stop the run: the total is still 1 from T00AACME01, and the icon
    // changes from Information to Warning.
    dialogs_.ExpectMessageBox("Transmittal \"BULKTIN-ACME01.TXT\"\r\n\r\nhas been written to folder\r\n\r\n" + Out() +
                                  "\r\n\r\nDuplicate TINs not tested this session = 0\r\n\r\n"
                                  "The returns of these tables could not be read and are not in the file:\r\n"
                                  "T001ACME01 (" + reason + ")",
                              "Total TINs to be tested = 1", DialogButtons::Ok, DialogIcon::Warning,
                              DialogResult::Ok);
    Choose("muMainModuleCreateBULKTIN");
    EXPECT_EQ(ReadWholeFile(Out() + "/BULKTIN-ACME01.TXT"), "1;000004711;O BRIEN JOHN;0004711T00AACME01\r\n");
}

TEST_F(BulkTinRequestCommandTest, EServicesPutsTheFolderOnTheClipboardAndOpensThePage) {
    // Cleared first so that text left by an earlier test cannot satisfy the check.
    QGuiApplication::clipboard()->clear();
    Choose("muMainModuleIRSEServices");
    // The folder is put on the clipboard with a closing slash, and no prompt is scripted because
    // this item asks nothing.
    EXPECT_EQ(platform::ui::FromQString(QGuiApplication::clipboard()->text()), program_.BulkTinFolder + "/");
    EXPECT_EQ(launcher_.Requests(), std::vector<std::string>{"OpenUrl(" + std::string(kIrsTinMatchingPage) + ")"});
}

} // namespace
} // namespace shell::bulk_tin_request_test
