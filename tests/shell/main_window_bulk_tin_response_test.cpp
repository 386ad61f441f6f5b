// Module > TIN Matching's response items through the real main window, as
// a person uses them: the item chosen, the file picked in the scripted open
// dialog; what the form-window factory is handed to show (the lines, the
// text file of a ZIP, the missing-TIN mode), the error texts of a bad line
// and an empty file (nothing shown then), cancel showing client
// management, a return in edit refusing the command, and the help items
// and the status glyph's double click.
#include "datamodel/bulk_tin_response_file.h"
#include "datamodel/data_module.h"
#include "platform/widgets/qt_text.h"
#include "platform/zip/zip_writer.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/main_window_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPoint>
#include <QShowEvent>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell::bulk_tin_response_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kTitle = "Select a response file...";
// Captions and patterns alternate, separated by bars, and the pairs count from 1: BULKTIN Results
// is filter 1 and Missing TINs is filter 2, the numbers the first test expects.
constexpr const char* kFilter =
    "BULKTIN Results|BULKTIN*_*.TXT;BULKTIN*_*.ZIP|Missing TINs|MISSING_TIN*.TXT|Text Files (*.TXT)|*.TXT|"
    "Zip Files (*.ZIP)|*.ZIP|All Files (*.*)|*.*";

// A response window that closes itself once shown.
class ClosingResponseWindow final : public QDialog {
protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        // The zero timer puts reject() off until the event loop runs again, so the dialog is not
        // closed inside its own show event. Nobody presses a button here, so a modal loop on the
        // window would otherwise not end.
        QTimer::singleShot(0, this, [this] { reject(); });
    }
};

// The program's factory side of the response command: what it was handed,
// and a form window whose return is in edit.
class ResponseWindows final : public FormWindowFactory {
public:
    // No form windows are made through the factory; tests that need one add a plain widget to the
    // MDI area themselves.
    std::unique_ptr<QWidget> MakeFormWindow(const FormWindowInfo&) override { return nullptr; }
    std::unique_ptr<QDialog> MakeBulkTinReport(const datamodel::BulkTinResponseFile& response) override {
        // A copy is kept, so a test can look at the response after the command has finished and
        // its window is gone.
        handed.push_back(response);
        return std::make_unique<ClosingResponseWindow>();
    }
    std::string FormWindowPendingEdit(QWidget& window) override {
        // A form name means that this window has a change pending; an empty text means that it has
        // none.
        return &window == editing ? "1099-MISC" : std::string();
    }

    std::vector<datamodel::BulkTinResponseFile> handed;
    // While this is null no window matches, so by default nothing is in edit.
    QWidget* editing = nullptr;
};

// Runs the response commands without a data module: the window gets only the recording factory and
// a plain dialog in place of client management. What a test checks is therefore what reaches these
// two and the scripted dialogs.
class BulkTinResponseCommandTest : public testing::MainWindowTest {
protected:
    BulkTinResponseCommandTest() {
        WriteIniForDefaultDatabase();
        ShellEnvironment environment;
        // The window is given the addresses of the fixture's own members, so the tests can read
        // what the command left in them.
        environment.FormWindows = &windows_;
        environment.ClientManagement = [this]() -> QWidget* { return &clients_; };
        StartMainWindow(std::move(environment));
    }
    TqlMain& Main() { return *window_; }

    // Opens Module > TIN Matching as a person does and chooses `itemName`.
    void Choose(const char* itemName) {
        // The item is found by object name and triggered without opening the menus. A failed
        // ASSERT returns from this helper only, not from the test.
        auto* submenu = Main().ModuleMenu().findChild<QMenu*>(QStringLiteral("muMainModuleTINMatching"));
        ASSERT_NE(submenu, nullptr);
        QAction* item = nullptr;
        for (QAction* action : submenu->actions())
            if (action->objectName() == QLatin1String(itemName)) item = action;
        ASSERT_NE(item, nullptr);
        // trigger() does nothing on a disabled action, so that case is caught here instead of
        // showing up as a missing prompt.
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        QCoreApplication::processEvents();
    }

    std::string Write(const std::string& name, const std::string& contents) {
        const std::string path = out_.File(name);
        // Binary mode keeps the CR LF pairs as given. The temporary stream closes at the end of
        // the statement, so the file is complete before its path is returned; empty contents still
        // create a file.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    void ExpectOpen(std::optional<std::string> answer) {
        // An answer without a value stands for cancelling the dialog.
        dialogs_.ExpectOpenFile(kTitle, program_.BulkTinFolder, "", kFilter, std::move(answer));
    }
    int32_t LastFilterIndex() const {
        // Goes through the recorded prompts and keeps the index of the latest open dialog. 0 means
        // that none was recorded, as the filters count from 1.
        int32_t index = 0;
        for (const platform::ui::RecordedPrompt& prompt : dialogs_.Prompts())
            if (prompt.kind == platform::ui::RecordedPrompt::Kind::OpenFile) index = prompt.FilterIndex;
        return index;
    }
    void ExpectError(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }

    platform::testing::TempDir out_;
    ResponseWindows windows_;
    QDialog clients_;
};

TEST_F(BulkTinResponseCommandTest, AResponseFileIsCheckedAndShown) {
    struct Case {
        const char* item;
        const char* name;
        std::string contents;
        int32_t filterIndex;
        bool missingTin;
    };
    // The first line of the BULKTIN case ends in an extra semicolon and the second does not; both
    // forms must be accepted.
    const Case cases[] = {
        {"muMainModuleProcessBULKTINResponse", "BULKTIN_0115.123456.TXT",
         "1;482913706;JOHN SMITH;0004711T00ABRIX01;3;\r\n2;123456780;MARY;0004712T00ABRIX01;5\r\n", 1, false},
        {"muMainModuleProcessMISSINGTINResponse", "MISSING_TIN.TXT",
         "3;000000000;NO TIN YET;0000012T00AACME01;1\r\n", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.contents);
        ExpectOpen(path);
        // Emptied for each case, so that the size check below counts the present run alone.
        windows_.handed.clear();
        Choose(c.item);
        // The chosen item decides the preselected filter: 1 for the BULKTIN response, 2 for the
        // missing TIN response.
        EXPECT_EQ(LastFilterIndex(), c.filterIndex);
        ASSERT_EQ(windows_.handed.size(), 1u);
        const datamodel::BulkTinResponseFile& handed = windows_.handed[0];
        EXPECT_EQ(handed.SourceFile, path);
        // For a plain text file both paths are the same; they differ only when the text comes out
        // of an archive.
        EXPECT_EQ(handed.TextFile, path);
        EXPECT_EQ(handed.MissingTinMode, c.missingTin);
        EXPECT_EQ(handed.Lines.size(), c.missingTin ? 1u : 2u);
    }
}

TEST_F(BulkTinResponseCommandTest, AnArchiveIsOpenedWithTheYearPassword) {
    const std::string text = Write("BULKTIN_0115.TXT", "1;482913706;JOHN SMITH;0004711T00ABRIX01;3\r\n");
    const std::string archive = out_.File("BULKTIN_0115.ZIP");
    platform::WriteSingleFileZip(text, archive, datamodel::kCurrentYearPassword);
    // The text file is removed once it is packed, so the lines handed over can only come from the
    // archive.
    std::filesystem::remove(text);
    ExpectOpen(archive);
    Choose("muMainModuleProcessBULKTINResponse");
    ASSERT_EQ(windows_.handed.size(), 1u);
    EXPECT_EQ(windows_.handed[0].SourceFile, archive);
    // The text is unpacked beside the archive, at the very path the removed file had.
    EXPECT_EQ(windows_.handed[0].TextFile, text);
    // The lines are handed over without their line ends.
    EXPECT_EQ(windows_.handed[0].Lines,
              (std::vector<std::string>{"1;482913706;JOHN SMITH;0004711T00ABRIX01;3"}));
}

TEST_F(BulkTinResponseCommandTest, BadOrEmptyFilesStopBeforeTheWindow) {
    struct Case {
        const char* name;
        std::string contents;
        std::string detail; // the text after the file and its folder
    };
    // Each case breaks a different rule, and the record number counts from 1. Code 9 is refused in
    // record 2. The second case has six semicolons but reports 5, as the closing one is not
    // counted. In the third, the blank line counts as record 2 and has 0 delimiters.
    const Case cases[] = {
        {"BULKTIN_1.TXT", "1;482913706;JOHN SMITH;0004711T00ABRIX01;3\r\n2;1;X;0000001T00AA;9\r\n",
         "(INVALID RESPONSE CODE ;9)  (RECORD 2)."},
        {"BULKTIN_2.TXT", "1;482913706;JOHN SMITH;0004711T00ABRIX01;3;0;\r\n", "(BAD DELIMITER COUNT = 5) (RECORD 1)."},
        {"BULKTIN_3.TXT", "1;482913706;JOHN SMITH;0004711T00ABRIX01;3\r\n\r\n2;1;X;0000001T00AA;0\r\n",
         "(BAD DELIMITER COUNT = 0) (RECORD 2)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.contents);
        ExpectOpen(path);
        // The message splits the path into file name and folder, the folder with a closing slash.
        // No window follows, even when the first record was good.
        ExpectError("Unable to process results from\r\n\r\nFile specification: " + std::string(c.name) +
                    "\r\nin folder: " + out_.Path().string() + "/\r\n\r\n" + c.detail);
        Choose("muMainModuleProcessBULKTINResponse");
    }
    const std::string empty = Write("BULKTIN_4.TXT", "");
    ExpectOpen(empty);
    // An empty file has no record to name, so the message is a different one and gives the whole
    // path in quotes.
    ExpectError("'" + empty + "' is empty.");
    Choose("muMainModuleProcessBULKTINResponse");
    // Checked once after all four runs, since a window made in any of them would have left an
    // entry.
    EXPECT_TRUE(windows_.handed.empty());
}

TEST_F(BulkTinResponseCommandTest, CancelShowsClientManagementOnlyWithoutFormWindows) {
    ExpectOpen(std::nullopt);
    Choose("muMainModuleProcessBULKTINResponse");
    EXPECT_TRUE(clients_.isVisible());
    // Hidden again so that the second check can only see what the second cancel does.
    clients_.hide();

    // Any subwindow in the MDI area is enough to keep client management away; a bare widget serves
    // here.
    Main().MdiArea().addSubWindow(new QWidget())->show();
    ExpectOpen(std::nullopt);
    Choose("muMainModuleProcessBULKTINResponse");
    EXPECT_FALSE(clients_.isVisible());
    EXPECT_TRUE(windows_.handed.empty());
}

TEST_F(BulkTinResponseCommandTest, AReturnInEditIsPostedOrCancelledFirst) {
    auto* quiet = new QWidget();
    auto* editing = new QWidget();
    Main().MdiArea().addSubWindow(editing)->show();
    // Shown last, so the quiet window is the active one when the command starts. The command has
    // to look past it to find the pending edit.
    Main().MdiArea().addSubWindow(quiet)->show();
    windows_.editing = editing;
    // No open dialog is scripted, because the command must stop at this warning before asking for
    // a file.
    dialogs_.ExpectMessageBox("Please post or cancel your changes to form 1099-MISC before continuing.",
                              "Response File Processing", DialogButtons::Ok, DialogIcon::Warning, DialogResult::Ok);
    Choose("muMainModuleProcessBULKTINResponse");
    ASSERT_NE(Main().MdiArea().activeSubWindow(), nullptr);
    // The window with the pending edit has been brought to the front, so the user lands on the
    // form to be posted or cancelled.
    EXPECT_EQ(Main().MdiArea().activeSubWindow()->widget(), editing);
    EXPECT_TRUE(windows_.handed.empty());
}

TEST_F(BulkTinResponseCommandTest, HelpItemAndStatusGlyphOpenTheirTopics) {
    program_.InstalledProgram = true;
    // Requests are counted from here, so any recorded earlier do not disturb the check.
    const size_t before = help_.Requests().size();
    Choose("muMainModuleProcessBULKTINHelp");
    Main().TINStatusPane().setEnabled(true);
    QTest::mouseDClick(&Main().TINStatusPane(), Qt::LeftButton);
    // Qt gives no mouse events to a disabled widget, so the second double click must add nothing:
    // three actions, two requests.
    Main().TINStatusPane().setEnabled(false);
    QTest::mouseDClick(&Main().TINStatusPane(), Qt::LeftButton);
    ASSERT_EQ(help_.Requests().size(), before + 2);
    // The bar and the bracket are part of the search text, so a longer number such as 12970 would
    // not pass for 2970.
    EXPECT_NE(help_.Requests()[before].find("|2970)"), std::string::npos) << help_.Requests()[before];
    EXPECT_NE(help_.Requests()[before + 1].find("|3880)"), std::string::npos) << help_.Requests()[before + 1];
}

} // namespace
} // namespace shell::bulk_tin_response_test
