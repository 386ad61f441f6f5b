// The bulk TIN response window over a small year database, driven as a
// person does: a response loaded (rows, count, file panes, the archive's
// name in bold), title clicks switching the order and the bold title, the
// result colours as painted, "Suppress IRS Matches" hiding the matches and
// refusing the posting, posting with a second user holding a return, the
// Properties box, the export read back, the print buttons' hand-over and
// cancel, and the window pictures with and without posting.
#include "datamodel/bulk_tin_response_table.h"
#include "datamodel/comma_text.h"
#include "datamodel/data_module.h"
#include "engine/access/database.h"
#include "engine/access/database_data_list.h"
#include "engine/access/session.h"
#include "engine/access/table.h"
#include "formkit/files/bulk_tin_report_window.h"
#include "platform/clock/clock.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/shared_tables_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/widget_layout_checks.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace formkit::bulk_tin_report_window_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// The dialogs of the data module: the scripted ones, except that the
// warning listing the rows that could not be posted is kept for the test.
class PostingReportDialogs final : public platform::ui::Dialogs {
public:
    // Keeps a reference, so the scripted dialogs must live as long as this object. In the fixture
    // they belong to the base class and are therefore built earlier and destroyed later.
    explicit PostingReportDialogs(platform::ui::ScriptedDialogs& inner) : inner_(inner) {}
    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        // The icon alone decides. A warning is recorded and answered with Ok without needing a
        // script entry, so tests can search its long text for parts; every other box goes to the
        // scripted dialogs, where it must have been expected.
        if (request.Icon == DialogIcon::Warning) {
            warnings.push_back(request);
            return DialogResult::Ok;
        }
        return inner_.ShowMessageBox(request);
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest& request) override {
        return inner_.AskPassword(request);
    }
    void ShowWait(std::string_view text) override { inner_.ShowWait(text); }
    void HideWait() override { inner_.HideWait(); }
    void Beep(platform::ui::DialogBeep sound) override { inner_.Beep(sound); }

    std::vector<platform::ui::MessageBoxRequest> warnings;

private:
    platform::ui::ScriptedDialogs& inner_;
};

// Two clients' returns (1099-MISC of BRIX01, 1099-NEC of ACME) and the
// response to them: every colour group, a code 5, a TIN type "3" and an
// account whose form is not on file.
const std::vector<std::string> kResponse = {
    "1;482913706;John Smith;0004711T00ABRIX01;3;", "2;123456780;MARY;0004712T00ABRIX01;5",
    "2;223456780;ANN;0004713T00ABRIX01;0",         "2;323456780;PAT;0000012T0NEACME;0",
    "2;423456780;LEE;0000013T0NEACME;6",           "3;000000000;NO TIN;0004714T00ABRIX01;1",
    "2;999999999;GHOST;0000099TXXXACME;2",
};

// Holds the window under test, the counters its callbacks raise, and a second database session
// that is opened just for the locking test. Tests fill hooks_ and register expected dialogs first,
// then call Open and work the real controls.
class BulkTinReportWindowTest : public datamodel::testing::SharedTablesTest {
protected:
    void SetUp() override {
        // The clock is set before the base class opens the database, so the engine runs on the
        // manual clock from the start. TearDown takes it out again only after the base has
        // finished, because the engine would otherwise keep a pointer to a destroyed member.
        zod::DatabaseDataList().SetClock(&clock_);
        SharedTablesTest::SetUp();
        const std::string_view year = datamodel::kCurrentYearDatabaseName;
        datamodel::CreateRecipientTable(year);
        datamodel::CreateT00ATable(year, "BRIX01");
        datamodel::CreateT0NETable(year, "ACME");
        zod::TZODTable& client = Table("Client");
        client.Open();
        AddRow(client, {{"Id", "BRIX01"}, {"Name1", "BRIX"}});
        AddRow(client, {{"Id", "ACME"}, {"Name1", "ACME"}});
        client.Close();
        // No return is added for id 4714 and no table is created for TXXXACME, although the
        // response names both. BulkTinResult is left empty, so a code found there later was
        // written by a posting.
        AddReturn("T00ABRIX01", 4711, "EIN", "482913706", "JOHN SMITH");
        AddReturn("T00ABRIX01", 4712, "SSN", "123456780", "MARY");
        AddReturn("T00ABRIX01", 4713, "SSN", "223456780", "ANN");
        AddReturn("T0NEACME", 12, "SSN", "323456780", "PAT");
        AddReturn("T0NEACME", 13, "SSN", "423456780", "LEE");
        program_.PrefRealTimeMode = false;
        // Just a path: the tests never write this file, since LoadResponseFile is handed the lines
        // along with the name. The name still matters, because the tracking digits 123456 and the
        // export file's name are taken from it.
        responseFile_ = folder_.File("BULKTIN_ACME.123456.TXT");
    }
    void TearDown() override {
        // The window goes first, while the data module it uses and the counters its closing
        // callback raises still exist. The second user's table is then closed before its database;
        // both pointers stay null in tests that never call OtherUserEditsLee.
        window_.reset();
        if (other_) other_->Close();
        if (otherDatabase_) otherDatabase_->Close();
        SharedTablesTest::TearDown();
        zod::DatabaseDataList().SetClock(nullptr);
    }
    // Gives the data module the recording dialogs in place of the plain scripted ones, which is
    // how the posting warnings end up in reportDialogs_.
    datamodel::TQLDMCollaborators Collaborators() override {
        return {program_, mainWindow_, reportDialogs_, application_, {}, {}};
    }

    void AddReturn(const std::string& tableName, int id, const std::string& type, const std::string& tin,
                   const std::string& name) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        AddRow(table, {{"BulkTinId", std::to_string(id)}, {"TINType", type}, {"TIN", tin}, {"Name1", name}});
        table.Close();
    }

    // BULKTINRESULT of each return of `tableName` by its BULKTINID.
    std::map<int, std::string> Results(const std::string& tableName) {
        // Reads through a table object of its own, so the cursor of the table that Table() hands
        // out is not moved. A return without a posted code shows up as an empty string, and one
        // that is not in the table has no entry in the map.
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(tableName);
        table.Open();
        std::map<int, std::string> results;
        for (table.First(); !table.Eof(); table.Next())
            results[table.FieldByName("BulkTinId").AsInteger()] = table.FieldByName("BulkTinResult").AsString();
        table.Close();
        return results;
    }

    // The window made as the program makes it, loaded with `lines` from
    // `source` (the chosen file) and shown.
    TfmBulkTINReport& Open(const std::vector<std::string>& lines, bool missingTin = false,
                           std::string source = {}) {
        // hooks_ is handed over here, so a test has to fill it before calling Open.
        BulkTinReportServices services{.DataModule = *dm_,
                                       .CollapseToolPanel = [this] { ++collapsed_; },
                                       .RestoreToolPanel = [this] { ++restored_; },
                                       .HideBalloon = {},
                                       .ShowHelp = [this](int32_t topic) { helpTopics_.push_back(topic); },
                                       .NotifyFormWindows = [this] { ++notified_; },
                                       .Print = hooks_};
        // The new window is built before the assignment destroys the old one. A test that opens a
        // second window should reset window_ first, or two windows exist for a moment and their
        // collapse and restore callbacks overlap.
        window_ = std::make_unique<TfmBulkTINReport>(std::move(services));
        // The source is the file the user chose and may be an archive, while responseFile_ is the
        // text file the lines belong to. With no source given the two are the same.
        window_->SetSourceFile(source.empty() ? responseFile_ : source);
        window_->LoadResponseFile(responseFile_, lines);
        window_->SetMissingTinMode(missingTin);
        window_->show();
        QCoreApplication::processEvents();
        return *window_;
    }

    // The text in `column` of every grid row, in grid order.
    static std::vector<std::string> ColumnTexts(TfmBulkTINReport& window, int column) {
        std::vector<std::string> texts;
        // Reads the display text through the grid's model, so the result follows the current order
        // and leaves out rows hidden by the match filter.
        QAbstractItemModel& model = *window.Grid().model();
        for (int row = 0; row < model.rowCount(); ++row)
            texts.push_back(platform::ui::FromQString(model.index(row, column).data().toString()));
        return texts;
    }

    // Clicks the title of `column` as a person does.
    static void ClickTitle(TfmBulkTINReport& window, int column) {
        QHeaderView& header = *window.Grid().horizontalHeader();
        // The click goes to the header's viewport, since that is the widget that receives mouse
        // events in a Qt item view. Five pixels from the section's left edge and half way down is
        // inside the title, clear of its right-hand edge where a drag would resize the column.
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + 5, header.height() / 2));
        QCoreApplication::processEvents();
    }

    // Call this before the click on Post: the question is shown during the click and answered from
    // the script at once.
    void ExpectPostQuestion(DialogResult answer) {
        dialogs_.ExpectMessageBox("Response codes will be posted to each recipient's account.\r\n\r\nOkay to proceed?",
                                  TfmBulkTINReport::kCaption, DialogButtons::YesNo, DialogIcon::Question, answer);
    }

    // A second user of the year database holding LEE's return in edit.
    void OtherUserEditsLee() {
        // A separate session and database object on the same file make this a real second user.
        // The names must be set before anything is opened, because the table finds its session and
        // database through them.
        otherSession_.SetSessionName("Other");
        otherDatabase_ = std::make_unique<zod::TZODDatabase>(&otherSession_);
        otherDatabase_->SetDatabaseName("OtherUser");
        otherDatabase_->SetDatabaseFileName(file_);
        otherDatabase_->MultiUser = true;
        otherDatabase_->SilentMode = true;
        otherDatabase_->Open();
        other_ = std::make_unique<zod::TZODTable>();
        other_->SetSessionName("Other");
        other_->SetDatabaseName("OtherUser");
        other_->SetTableName("T0NEACME");
        other_->Open();
        ASSERT_TRUE(other_->Locate("BulkTinId", platform::Variant::FromInteger(13), 0));
        // The row stays in edit mode when the helper returns, and that is what holds the lock. The
        // test has to call Cancel on other_ to let it go.
        other_->Edit();
    }

    static std::string ReadWholeFile(const std::string& path) {
        // Opened in binary mode so that CR LF pairs arrive unchanged for the check of the line
        // ends. A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    platform::ManualClock clock_;
    PostingReportDialogs reportDialogs_{dialogs_};
    std::string responseFile_;
    BulkTinPrintHooks hooks_;
    std::unique_ptr<TfmBulkTINReport> window_;
    int collapsed_ = 0;
    int restored_ = 0;
    int notified_ = 0;
    std::vector<int32_t> helpTopics_;
    // Declared in the order session, database, table, so that they are destroyed in the opposite
    // order and no object outlives the one it depends on.
    zod::TZODSession otherSession_;
    std::unique_ptr<zod::TZODDatabase> otherDatabase_;
    std::unique_ptr<zod::TZODTable> other_;
};

TEST_F(BulkTinReportWindowTest, LoadingShowsEveryLineWithItsFileAndCount) {
    TfmBulkTINReport& window = Open(kResponse);
    EXPECT_EQ(window.Grid().model()->rowCount(), 7);
    EXPECT_EQ(window.RecordCountPane().text(), QStringLiteral("Records: 7"));
    EXPECT_EQ(platform::ui::FromQString(window.TableNamePane().text()), window.Responses()->Name());
    EXPECT_EQ(window.FileSpecLabel().text(), QStringLiteral("BULKTIN_ACME.123456.TXT"));
    EXPECT_FALSE(window.FileSpecLabel().font().bold());
    EXPECT_EQ(platform::ui::FromQString(window.PathLabel().text()), folder_.Path().string());
    // The export path is the response path with .TXT replaced by .CSV, in the same folder.
    EXPECT_EQ(window.ExportFile(), folder_.File("BULKTIN_ACME.123456.CSV"));
    EXPECT_EQ(window.TrackingDigits(), "123456");
    EXPECT_FALSE(window.SuppressMatchesBox().isChecked());
    EXPECT_TRUE(window.PostButton().isEnabled());
    EXPECT_EQ(window.windowTitle(), platform::ui::ToQString(TfmBulkTINReport::kCaption));
    // Opening the window collapses the tool panel and stops the main window's timer. Destroying it
    // must undo both, which the checks after the reset confirm.
    EXPECT_EQ(collapsed_, 1);
    EXPECT_FALSE(mainWindow_.TimerRunning());
    // In TIN order at first, that title in bold.
    EXPECT_EQ(window.ActiveIndexName(), "IX_TIN");
    // Grid columns count from zero: client, tax form, recipient, type, TIN, result. The TIN order
    // puts 482913706 sixth, so index 5 in the checks below is John Smith's line; his name arrives
    // in mixed case and is shown in capitals.
    EXPECT_EQ(window.BoldTitleColumn(), 4);
    EXPECT_EQ(ColumnTexts(window, 4), (std::vector<std::string>{"000000000", "123456780", "223456780", "323456780",
                                                                 "423456780", "482913706", "999999999"}));
    // The line of the account 0004711T00ABRIX01 as the columns show it.
    EXPECT_EQ(ColumnTexts(window, 2)[5], "JOHN SMITH");
    EXPECT_EQ(ColumnTexts(window, 0)[5], "BRIX01");
    EXPECT_EQ(ColumnTexts(window, 1)[5], "1099-MISC");
    EXPECT_EQ(ColumnTexts(window, 3)[5], "EIN");
    // The response holds just the digit 3; the text after it is added when the line is loaded.
    EXPECT_EQ(ColumnTexts(window, 5)[5], "3: TIN does not match IRS records");

    window_.reset();
    EXPECT_EQ(restored_, 1);
    EXPECT_TRUE(mainWindow_.TimerRunning());
}

TEST_F(BulkTinReportWindowTest, AResponseFromAnArchiveNamesTheArchiveInBold) {
    TfmBulkTINReport& window = Open(kResponse, false, folder_.File("BULKTIN_ACME.123456.ZIP"));
    EXPECT_EQ(window.FileSpecLabel().text(), QStringLiteral("BULKTIN_ACME.123456.ZIP"));
    EXPECT_TRUE(window.FileSpecLabel().font().bold());
    // The archive changes the label alone; the loaded file is still the text file inside it.
    EXPECT_EQ(window.LoadedFile(), responseFile_);
}

TEST_F(BulkTinReportWindowTest, TitleClicksSwitchTheOrderAndTheBoldTitle) {
    TfmBulkTINReport& window = Open(kResponse);
    struct Click {
        int column;
        const char* index;
        int boldColumn;
        const char* firstRecipient;
    };
    // The steps build on each other, so their order matters. A click on the title already in use
    // goes back to natural order, where no title is bold (-1); a click on another title sorts by
    // it. The last step starts from the TIN order and must leave it as it was.
    const Click clicks[] = {
        {5, "IX_RESULTCODE", 5, "ANN"},      {5, "IX_PRIMARY", -1, "JOHN SMITH"}, {0, "IX_CLIENTID", 0, "LEE"},
        {2, "IX_RECIPIENT", 2, "ANN"},       {2, "IX_PRIMARY", -1, "JOHN SMITH"}, {4, "IX_TIN", 4, "NO TIN"},
        {1, "IX_TIN", 4, "NO TIN"}, // "Tax Form" has no order of its own
    };
    for (const Click& click : clicks) {
        // Puts text into the search box before every click, to show that a change of order empties
        // it. Column 1 changes no order and is left out of that check.
        window.SearchBox().setText(QStringLiteral("X"));
        ClickTitle(window, click.column);
        SCOPED_TRACE(click.column);
        EXPECT_EQ(window.ActiveIndexName(), click.index);
        EXPECT_EQ(window.BoldTitleColumn(), click.boldColumn);
        EXPECT_EQ(ColumnTexts(window, 2).front(), click.firstRecipient);
        if (click.column != 1) {
            EXPECT_TRUE(window.SearchBox().text().isEmpty());
        }
    }
    // The natural-order pane: window colour in natural order only.
    ClickTitle(window, 5);
    // The order at this point is by TIN, so the first click on column 5 sorts by result and the
    // second returns to natural order.
    const QColor sorted = window.NaturalOrderPane().palette().color(QPalette::Window);
    ClickTitle(window, 5);
    const QColor natural = window.NaturalOrderPane().palette().color(QPalette::Window);
    EXPECT_NE(sorted, natural);
    EXPECT_EQ(natural, window.palette().color(QPalette::Base));
}

TEST_F(BulkTinReportWindowTest, ResultCellsArePaintedInTheirCodesColours) {
    TfmBulkTINReport& window = Open(kResponse);
    ClickTitle(window, 5); // by result code: 0, 0, 1, 2, 3, 5, 6
    // Selection and current cell are removed because their highlight would be painted over the
    // colours being measured.
    window.Grid().clearSelection();
    window.Grid().setCurrentIndex({});
    QCoreApplication::processEvents();
    const QImage picture = window.Grid().viewport()->grab().toImage();
    QAbstractItemModel& model = *window.Grid().model();
    const auto cellColour = [&](int row, int column) {
        const QRect cell = window.Grid().visualRect(model.index(row, column));
        // Samples a point three pixels inside the top right corner, which avoids the cell's border
        // and lies away from short text. The grid's viewport was grabbed, so the coordinates from
        // visualRect fit the picture directly.
        return picture.pixelColor(cell.right() - 3, cell.top() + 3);
    };
    struct Expected {
        int row;
        int column;
        QColor background;
    };
    // Sorted by code, the rows are ANN 0, PAT 0, NO TIN 1, GHOST 2, JOHN SMITH 3, MARY 5 and LEE
    // 6. A match is green, codes 1, 3 and 5 are red and 6 is yellow; type and form cells turn
    // yellow when the value is not known.
    const Expected cells[] = {
        {0, 5, QColor(0, 255, 0)},   {2, 5, QColor(255, 0, 0)}, {4, 5, QColor(255, 0, 0)},
        {5, 5, QColor(255, 0, 0)},   {6, 5, QColor(255, 255, 0)},
        {2, 3, QColor(255, 255, 0)}, // type "N/A"
        {3, 1, QColor(255, 255, 0)}, // no form of prefix TXXX
    };
    for (const Expected& cell : cells) {
        SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.column));
        EXPECT_EQ(cellColour(cell.row, cell.column), cell.background);
    }
    // The colour belongs to the result cell and not to the whole row: the name of the same matched
    // recipient stays uncoloured.
    EXPECT_NE(cellColour(0, 2), QColor(0, 255, 0));
}

TEST_F(BulkTinReportWindowTest, SuppressedMatchesVanishAndCannotBePosted) {
    TfmBulkTINReport& window = Open(kResponse);
    window.SuppressMatchesBox().click();
    QCoreApplication::processEvents();
    // ANN and PAT have code 0, so 7 rows become 5, and the record count follows the filter.
    EXPECT_EQ(window.Grid().model()->rowCount(), 5);
    EXPECT_EQ(window.RecordCountPane().text(), QStringLiteral("Records: 5"));
    for (const std::string& result : ColumnTexts(window, 5)) EXPECT_FALSE(result.starts_with("0:")) << result;

    // Posting is refused as long as rows are hidden. The check box's text turns red to point at
    // the cause, no code is written, and clearing the box brings back the rows and the black text.
    ExpectErrorDialog("Cannot post while \"IRS matches are suppressed\".");
    window.PostButton().click();
    EXPECT_EQ(window.SuppressMatchesBox().palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(Results("T00ABRIX01").at(4711), "");

    window.SuppressMatchesBox().click();
    EXPECT_EQ(window.RecordCountPane().text(), QStringLiteral("Records: 7"));
    EXPECT_EQ(window.SuppressMatchesBox().palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(BulkTinReportWindowTest, PostingWritesTheCodesAndLeavesCode5Alone) {
    TfmBulkTINReport& window = Open(kResponse);
    // Answering No must leave the returns untouched. It must not notify the form windows either,
    // which is why notified_ is still expected to be 1 after the second, accepted posting.
    ExpectPostQuestion(DialogResult::No);
    window.PostButton().click();
    EXPECT_EQ(Results("T00ABRIX01").at(4711), "");

    ExpectPostQuestion(DialogResult::Yes);
    window.PostButton().click();
    // 4712 has code 5, which is skipped without being reported. 4714 has no return in the table,
    // so it gets no entry here, and it does not raise the count in the warning, which stays at 1
    // for GHOST.
    EXPECT_EQ(Results("T00ABRIX01"), (std::map<int, std::string>{{4711, "3"}, {4712, ""}, {4713, "0"}}));
    EXPECT_EQ(Results("T0NEACME"), (std::map<int, std::string>{{12, "0"}, {13, "6"}}));
    // The posting runs in a transaction, and that must be closed by the time the click returns, or
    // the year database would stay locked for others.
    EXPECT_FALSE(Database().InTransaction());
    EXPECT_EQ(notified_, 1);
    ASSERT_FALSE(mainWindow_.TrayMessages().empty());
    EXPECT_EQ(mainWindow_.TrayMessages().back(),
              (std::pair<std::string, std::string>{"BULKTIN_ACME.123456.TXT", "Posting complete"}));
    // Only the account whose form is not on file is reported.
    ASSERT_EQ(reportDialogs_.warnings.size(), 1u);
    EXPECT_NE(reportDialogs_.warnings[0].Text.find("1 response(s) could not be posted:"), std::string::npos);
    EXPECT_NE(reportDialogs_.warnings[0].Text.find("(GHOST) TXXXACME"), std::string::npos);
    EXPECT_TRUE(window.PostButton().isEnabled());
    EXPECT_FALSE(mainWindow_.BusyCursor());
}

TEST_F(BulkTinReportWindowTest, AReturnHeldByAnotherUserIsListedAndTheRestCommitted) {
    TfmBulkTINReport& window = Open(kResponse);
    // The row must be held before Post is clicked. Two responses then fail, LEE because of the
    // lock and GHOST for want of a form, which gives the 2 in the warning.
    OtherUserEditsLee();
    ExpectPostQuestion(DialogResult::Yes);
    window.PostButton().click();
    other_->Cancel();
    ASSERT_EQ(reportDialogs_.warnings.size(), 1u);
    const std::string& text = reportDialogs_.warnings[0].Text;
    EXPECT_TRUE(text.starts_with("Posting complete\r\n\r\n2 response(s) could not be posted:")) << text;
    EXPECT_NE(text.find("(LEE) T0NEACME"), std::string::npos) << text;
    // PAT's code in the same table is written although LEE's row was refused, so one held row does
    // not roll back the others.
    EXPECT_EQ(Results("T0NEACME"), (std::map<int, std::string>{{12, "0"}, {13, ""}}));
    EXPECT_EQ(Results("T00ABRIX01").at(4711), "3");
}

TEST_F(BulkTinReportWindowTest, TypedSearchAndTheNavigatorMoveTheCurrentRow) {
    // Twenty lines in natural order, ids 1 to 20.
    std::vector<std::string> lines;
    // The zeros keep the fields at fixed width: i = 1 gives TIN 123456701, account number 0000001
    // and PAYEE A, while i = 20 gives 123456720, 0000020 and PAYEE T.
    for (int i = 1; i <= 20; ++i)
        lines.push_back("2;1234567" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ";PAYEE " +
                        std::string(1, static_cast<char>('A' + i - 1)) + ";" + std::string(i < 10 ? "000000" : "00000") +
                        std::to_string(i) + "T00ABRIX01;0");
    TfmBulkTINReport& window = Open(lines);
    ClickTitle(window, 2); // by recipient: PAYEE A .. PAYEE T
    // Typed in lower case and turned into capitals by the box. K is the eleventh letter, so the
    // current row becomes index 10 and the pane shows record 11.
    QTest::keyClicks(&window.SearchBox(), QStringLiteral("payee k"));
    EXPECT_EQ(window.SearchBox().text(), QStringLiteral("PAYEE K"));
    EXPECT_EQ(window.NaturalOrderPane().text(), QStringLiteral("11"));
    EXPECT_EQ(window.Grid().currentIndex().row(), 10);

    struct Move {
        const char* button;
        int row; // in the grid, after the move
    };
    // A page is 15 rows here and moves stop at the ends: 0 to 15, then 30 is cut to 19, back to 4,
    // then -11 is cut to 0.
    const Move moves[] = {{"nbFirst", 0}, {"nbNextPage", 15}, {"nbNextPage", 19},
                          {"nbPriorPage", 4}, {"nbPriorPage", 0}, {"nbLast", 19}};
    for (const Move& move : moves) {
        SCOPED_TRACE(move.button);
        QToolButton* button = window.findChild<QToolButton*>(QString::fromLatin1(move.button));
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(window.Grid().currentIndex().row(), move.row);
        // Holds because the names rise with the record numbers, so recipient order and natural
        // order are the same for these lines.
        EXPECT_EQ(window.NaturalOrderPane().text(), QString::number(move.row + 1));
    }
}

TEST_F(BulkTinReportWindowTest, PropertiesDescribeTheCurrentRow) {
    TfmBulkTINReport& window = Open(kResponse);
    ClickTitle(window, 5);
    ClickTitle(window, 5); // natural order: John Smith first
    QToolButton* first = window.findChild<QToolButton*>(QStringLiteral("nbFirst"));
    ASSERT_NE(first, nullptr);
    first->click();
    EXPECT_EQ(window.NaturalOrderPane().text(), QStringLiteral("1"));
    // The dashes follow the TIN type: type 1 is an EIN, so 482913706 is written 48-2913706. Key,
    // client and form all come from the account 0004711T00ABRIX01.
    dialogs_.ExpectMessageBox("Record ID: 1\r\nRecipient: JOHN SMITH\r\nTIN: 48-2913706\r\nInternal Key: 4711\r\n"
                              "Client: BRIX01\r\nForm: 1099-MISC\r\nResponse = 3: TIN does not match IRS records",
                              "Recipient Properties", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    QAction* properties = window.PopupMenu().findChild<QAction*>(QStringLiteral("popupProperties"));
    ASSERT_NE(properties, nullptr);
    ASSERT_TRUE(properties->isEnabled());
    properties->trigger();
}

TEST_F(BulkTinReportWindowTest, TheExportHoldsTheVisibleRowsInTheirOrder) {
    TfmBulkTINReport& window = Open(kResponse);
    window.SuppressMatchesBox().click();
    ClickTitle(window, 2); // by recipient
    // An older export is replaced whole.
    std::ofstream(window.ExportFile()) << "old";
    // Remembers the current recipient, because the export walks through the whole table and must
    // put the cursor back afterwards.
    const std::string current = window.Responses()->Table().FieldByName("RECIPIENT").AsString();
    dialogs_.ExpectMessageBox(window.ExportFile(), "Results successfully exported to:", DialogButtons::Ok,
                              DialogIcon::Information, DialogResult::Ok);
    window.ExportButton().click();
    const std::string text = ReadWholeFile(window.ExportFile());
    std::vector<std::vector<std::string>> lines;
    size_t start = 0;
    // Cuts the text at each CR LF and leaves start just behind the last one. start equals the size
    // of the text only if nothing follows that final CR LF, which is what the next check relies
    // on.
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(datamodel::SplitCommaText(std::string_view(text).substr(start, end - start)));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    // One header line and the five rows left after the two matches are hidden. By recipient they
    // run GHOST, JOHN SMITH, LEE, MARY, NO TIN.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"Client ID", "Tax Form", "Recipient", "Type", "TIN",
                                                  "Bulk TIN Test Results"}));
    // The tax form is empty because the prefix TXXX belongs to no known form, and the TIN is
    // exported as plain digits without dashes.
    EXPECT_EQ(lines[1], (std::vector<std::string>{"ACME", "", "GHOST", "SSN", "999999999",
                                                  "2: TIN has not been issued"}));
    EXPECT_EQ(lines[5][2], "NO TIN");
    // Checked on the raw text, since SplitCommaText has already removed the quotes from the fields
    // above.
    EXPECT_TRUE(text.starts_with("\"Client ID\",\"Tax Form\","));
    // The table stays on the row it stood on.
    EXPECT_EQ(window.Responses()->Table().FieldByName("RECIPIENT").AsString(), current);
}

TEST_F(BulkTinReportWindowTest, PrintButtonsHandTheTableOverAndCloseCancelsARun) {
    std::string previewedSource;
    // Starts as true so that the false expected later can only have been written by the hook.
    bool previewedSuppressed = true;
    std::vector<bool> cancelAnswers;
    QString closeCaptionWhilePrinting;
    // Both hooks are set before Open builds the window. They reach it through window_, since the
    // local reference does not exist yet at this point.
    hooks_.PreviewResults = [&](const BulkTinPrintContext& context) {
        previewedSource = context.SourceFile;
        previewedSuppressed = context.SuppressMatches;
    };
    hooks_.PrintNotices = [&](const BulkTinPrintContext& context) {
        context.SetPrinting(true);
        closeCaptionWhilePrinting = window_->CloseButton().text();
        cancelAnswers.push_back(context.CancelRequested());
        // Clicks Close from inside the running print job, as a user would. While printing, the
        // button asks whether to abort instead of closing, and the scripted Yes makes the next
        // CancelRequested answer true.
        window_->CloseButton().click();
        cancelAnswers.push_back(context.CancelRequested());
        // The print path does not clear the flag itself: the window does.
    };
    TfmBulkTINReport& window = Open(kResponse);
    window.PrintButton().click();
    EXPECT_EQ(previewedSource, responseFile_);
    EXPECT_FALSE(previewedSuppressed);

    dialogs_.ExpectMessageBox("Operator interrupt acknowledged!\r\n\r\nOkay to abort?", "Confirm",
                              DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    window.PrintW9Button().click();
    EXPECT_EQ(closeCaptionWhilePrinting, QStringLiteral("&Cancel"));
    EXPECT_EQ(cancelAnswers, (std::vector<bool>{false, true}));
    // The hook never calls SetPrinting(false), so the caption and the printing state show that the
    // window resets itself once the hook returns. The next click on Close then really closes it,
    // without a question.
    EXPECT_EQ(window.CloseButton().text(), QStringLiteral("&Close"));
    EXPECT_FALSE(window.Printing());
    EXPECT_TRUE(window.isVisible()) << "the cancel did not close the window";

    window.CloseButton().click();
    EXPECT_FALSE(window.isVisible());
}

// The window pictures, offscreen, with their caption and controls.
TEST_F(BulkTinReportWindowTest, ScreenshotWithAResponseAndInMissingTinMode) {
    struct Case {
        const char* picture;
        std::vector<std::string> lines;
        bool missingTin;
        const char* caption;
        bool postEnabled;
    };
    // The second case is the missing-TIN mode, in which posting and the match filter are switched
    // off while printing, export and close stay available. One of its lines ends in an extra
    // semicolon and must still load as one row.
    const Case cases[] = {
        {"bulk_tin_report_response", kResponse, false, "Bulk TIN Response Processing", true},
        {"bulk_tin_report_missing_tin",
         {"3;000000000;NO TIN;0004714T00ABRIX01;1", "3;000000000;PAT;0000012T0NEACME;1;"},
         true,
         "Missing TIN Response Processing",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        TfmBulkTINReport& window = Open(c.lines, c.missingTin);
        window.resize(900, 480);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(window.PostButton().text(), QStringLiteral("P&ost"));
        EXPECT_EQ(window.PostButton().isEnabled(), c.postEnabled);
        EXPECT_EQ(window.SuppressMatchesBox().isEnabled(), c.postEnabled);
        for (QPushButton* button : {&window.PrintButton(), &window.PrintW9Button(), &window.ExportButton(),
                                    &window.CloseButton()})
            EXPECT_TRUE(button->isVisible() && button->isEnabled()) << platform::ui::FromQString(button->text());
        EXPECT_EQ(window.Grid().model()->rowCount(), static_cast<int>(c.lines.size()));
        // The layout check describes each fault it finds as text, so an empty string means none,
        // and a failure prints the faults themselves.
        EXPECT_EQ(qytest::DescribeFaults(qytest::LayoutFaults(window)), "");
        const std::filesystem::path folder = QY_SHELL_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (std::string(c.picture) + ".png")).string();
        ASSERT_TRUE(window.grab().save(platform::ui::PathToQString(path), "PNG"));
        const QImage saved(platform::ui::PathToQString(path));
        // The picture is read back from disk and measured in device pixels: at a ratio of 2, a
        // window of 900 by 480 gives 1800 by 960.
        EXPECT_EQ(saved.size(), window.size() * window.devicePixelRatio());
        // Destroys this window before the next case opens its own; the reference window must not
        // be used after this.
        window_.reset();
    }
}

} // namespace
} // namespace formkit::bulk_tin_report_window_test
