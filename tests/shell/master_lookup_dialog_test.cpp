// Tests of the lookup windows of the taxpayer masters over a real year
// database: their columns, the incremental search, choosing and cancelling
// through the lookup functions the data module runs, deleting, the grid
// edit of the recipient list and the read-only employee list, help, and an
// empty master.
#include "shell/master_lookup_dialog.h"

#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/installation_advice.h"
#include "tests/shell/test_services.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/qt_modal_answer.h"
#include "tests/shell/help_test_fakes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace shell {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

using Row = std::map<std::string, std::string>;

// Drives the lookup windows over Recipient and Employee tables created and opened for each test. A
// test either builds TMasterLookupDialog directly and calls its methods, or runs it modally
// through RunLookup, whose answer acts inside the open window and closes it. Results are read in
// three places that must agree: the grid's model, the cursor of the table handed to the dialog,
// and the stored rows as StoredField sees them. Message boxes have to be scripted on dialogs_
// before the click that raises them, and TearDown verifies the script.
class MasterLookupTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The module prompts through the services' dialogs and fills returns
    // from the real employee lookup window.
    datamodel::TQLDMCollaborators Collaborators() override {
        // Reads services_ and help_, members of this class, so it may be called only after the
        // fixture is fully constructed. The module gets the same dialogs object that the tests
        // script, and the same employee lookup that the tests run by hand.
        return {program_, mainWindow_, services_.dialogs, application_, {},
                EmployeeLookup(services_.Services(), nullptr, help_)};
    }
    void SetUp() override {
        // The base set-up has to come first, because dm_ is used below without being set here.
        // Each table is created before the module's component opens it.
        YearDatabaseTest::SetUp();
        datamodel::CreateRecipientTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateEmployeeTable(datamodel::kCurrentYearDatabaseName);
        dm_->Recipient().Open();
        dm_->Employee().Open();
    }
    void TearDown() override {
        // EXPECT_NO_THROW turns a failed verification into a test failure instead of an exception
        // leaving TearDown, so the base class still cleans up.
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }

    // Inserts and posts one row. Row is a std::map, so fields are set in alphabetical order of
    // their names, not in the order written in the test. Flags are given as the strings "True" and
    // "False", and fields not listed are not touched.
    static void AddRow(zod::TZODTable& table, const Row& values) {
        table.Insert();
        for (const auto& [field, value] : values) table.FieldByName(field).SetAsString(value);
        table.Post();
    }
    // The rows go in as 3, 1, 2, so insertion order differs from sorted order. Sorting by TIN and
    // sorting by name both give ANN, BOB, CARL, and the row numbers 0, 1 and 2 used by the tests
    // rely on that.
    void AddRecipients() {
        AddRow(dm_->Recipient(), {{"TIN", "300000003"}, {"Name1", "CARL SMITH"}, {"City", "ERIE"}, {"Withhold", "False"}});
        AddRow(dm_->Recipient(), {{"TIN", "100000001"}, {"Name1", "ANN LEE"}, {"Street", "1 MAIN ST"},
                                  {"Apartment", "4B"}, {"City", "YORK"}, {"State", "PA"}, {"Zip", "17401"},
                                  {"Withhold", "True"}});
        AddRow(dm_->Recipient(), {{"TIN", "200000002"}, {"Name1", "BOB RAY"}, {"Withhold", "False"}});
    }
    // DIAZ goes in first, but BAKER sorts first by TIN as well as by last name, so AL BAKER is row
    // 0 and BO DIAZ is row 1 in either order.
    void AddEmployees() {
        AddRow(dm_->Employee(), {{"TIN", "900000009"}, {"FirstName", "BO"}, {"LastName", "DIAZ"}, {"City", "YORK"}});
        AddRow(dm_->Employee(), {{"TIN", "800000008"}, {"FirstName", "AL"}, {"LastName", "BAKER"}, {"Suffix", "JR"}});
    }

    // A field of the master's row with `tin` as stored, read through a
    // table component of its own.
    std::string StoredField(const std::string& tableName, const std::string& tin, const std::string& field) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        while (!table.Eof()) {
            if (table.FieldByName("TIN").AsString() == tin) return table.FieldByName(field).AsString();
            table.Next();
        }
        return "<none>";
    }

    // Row and column are positions in the grid, so the same row number means another record once
    // the search column reorders the table. The text is that of the display role.
    static std::string Cell(const TMasterLookupDialog& dialog, int row, int column) {
        const auto& model = dialog.Model();
        return platform::ui::FromQString(model.data(model.index(row, column)).toString());
    }
    // Gives -1 when the grid has no current cell, as an invalid Qt index does.
    static int GridRow(const TMasterLookupDialog& dialog) { return dialog.Grid().currentIndex().row(); }

    // Runs `lookup` on `table`, answering its window with `answer`.
    static bool RunLookup(const datamodel::TQLDM::MasterLookup& lookup, zod::TZODTable& table,
                          std::function<void(TMasterLookupDialog&)> answer) {
        // The answer must be armed before lookup is called, because that call does not return
        // until the modal window closes. For the same reason the answer itself has to close the
        // window, by a button or by accept().
        qytest::AnswerNextModal([answer = std::move(answer)](QWidget* modal) {
            auto* dialog = dynamic_cast<TMasterLookupDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
        return lookup(table);
    }

    MasterLookupHelp help_{"/opt/quillory/help/QLTFP24.CHM", "~/opt/quillory~(Bad Installation)|Not installed"};
    shell::testing::TestServices services_;
    // Refers to the object inside services_, so services_ has to be declared before it.
    platform::ui::ScriptedDialogs& dialogs_ = services_.dialogs;
};

// Expected layout of one lookup. The lists fields, titles and widths run in parallel, one entry
// per grid column, while searchTitles is a shorter list holding just the columns offered for
// searching.
struct LayoutCase {
    const char* name;
    TMasterLookupConfig (*config)();
    bool recipient;
    std::vector<std::string> fields;
    std::vector<std::string> titles;
    std::vector<int> widths;
    std::vector<std::string> searchTitles;
    bool editable;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in messages instead
// of a dump of the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class MasterLookupLayoutTest : public MasterLookupTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MasterLookupLayoutTest, ShowsItsColumnsTitlesAndControls) {
    const LayoutCase& c = GetParam();
    zod::TZODTable& table = c.recipient ? dm_->Recipient() : dm_->Employee();
    c.recipient ? AddRecipients() : AddEmployees();
    const TMasterLookupConfig config = c.config();
    // Fatal on a mismatch, because the loop below indexes config.Columns by the positions of
    // c.fields and would otherwise run past its end.
    ASSERT_EQ(config.Columns.size(), c.fields.size());
    for (size_t i = 0; i < c.fields.size(); ++i) {
        EXPECT_EQ(config.Columns[i].FieldName, c.fields[i]);
        EXPECT_EQ(config.Columns[i].Width, c.widths[i]) << c.fields[i];
        // Withhold alone is expected as a check box. The employee list has no such field, so there
        // every column is expected to be plain text.
        EXPECT_EQ(config.Columns[i].CheckBox, c.fields[i] == "Withhold") << c.fields[i];
    }
    EXPECT_EQ(config.EditingAllowed, c.editable);

    TMasterLookupDialog dialog(table, config, help_, services_.Services());
    EXPECT_EQ(platform::ui::FromQString(dialog.windowTitle()), "Lookup...");
    EXPECT_EQ(platform::ui::FromQString(dialog.SelectButton().text()), "&Select");
    EXPECT_EQ(platform::ui::FromQString(dialog.CancelButton().text()), "Cancel");
    EXPECT_EQ(platform::ui::FromQString(dialog.DeleteButton().text()), "Delete");
    EXPECT_EQ(platform::ui::FromQString(dialog.HelpButton().text()), "Help");
    // An upper limit, not an exact height: the window may come out shorter than kHeight.
    EXPECT_LE(dialog.height(), TMasterLookupDialog::kHeight);
    const auto& model = dialog.Model();
    ASSERT_EQ(model.columnCount(), static_cast<int>(c.titles.size()));
    for (int i = 0; i < model.columnCount(); ++i)
        EXPECT_EQ(platform::ui::FromQString(model.headerData(i, Qt::Horizontal).toString()), c.titles[static_cast<size_t>(i)]);
    EXPECT_EQ(dialog.Grid().horizontalHeader()->defaultAlignment(), Qt::Alignment(Qt::AlignCenter));
    EXPECT_TRUE(dialog.Grid().horizontalHeader()->sectionsClickable());
    EXPECT_EQ(dialog.Grid().selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(dialog.SearchColumnTitles(), c.searchTitles);
    ASSERT_EQ(dialog.SearchBy().count(), static_cast<int>(c.searchTitles.size()));
    EXPECT_EQ(platform::ui::FromQString(dialog.SearchBy().itemText(0)), c.searchTitles[0]);
    EXPECT_EQ(model.rowCount(), c.recipient ? 3 : 2);
    // Row 0 exists because the rows were added before the dialog was built. Column 1, a name
    // column in both lists, stands for the grid's editability.
    EXPECT_EQ(static_cast<bool>(model.flags(model.index(0, 1)) & Qt::ItemIsEditable), c.editable);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, MasterLookupLayoutTest,
    ::testing::Values(
        LayoutCase{"Recipient", &RecipientLookupConfig, true,
                   {"TIN", "Name1", "Street", "Apartment", "City", "State", "Zip", "Withhold"},
                   {"Taxpayer ID", "Name", "Street", "Apt.", "City", "State", "Zip", "WH"},
                   {11, 30, 30, 6, 19, 2, 5, 3},
                   {"Taxpayer ID", "Name", "Zip"},
                   true},
        LayoutCase{"Employee", &EmployeeLookupConfig, false,
                   {"TIN", "LastName", "FirstName", "MiddleInitial", "Suffix", "City", "State", "Zip"},
                   {"SSN", "LastName", "FirstName", "MiddleInitial", "Suffix", "City", "State", "Zip"},
                   {11, 20, 15, 1, 4, 19, 2, 5},
                   {"SSN", "LastName"},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterLookupTest, TheRecipientGridShowsTheWithholdingFlagAsACheckBox) {
    AddRecipients();
    TMasterLookupDialog dialog(dm_->Recipient(), RecipientLookupConfig(), help_, services_.Services());
    dialog.SetSearchColumn(1); // by name: ANN, BOB, CARL
    const auto& model = dialog.Model();
    EXPECT_EQ(Cell(dialog, 0, 1), "ANN LEE");
    EXPECT_EQ(Cell(dialog, 0, 3), "4B");
    // Column 7 is Withhold, the last of the eight. ANN was stored with "True" and BOB with
    // "False", so rows 0 and 1 show both states.
    EXPECT_EQ(model.data(model.index(0, 7), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, 7), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model.flags(model.index(0, 7)) & Qt::ItemIsUserCheckable);
}

TEST_F(MasterLookupTest, SearchMovesToTheNearestRowOnTheSearchColumn) {
    AddRecipients();
    zod::TZODTable& table = dm_->Recipient();
    TMasterLookupDialog dialog(table, RecipientLookupConfig(), help_, services_.Services());
    dialog.SetSearchColumn(1);
    EXPECT_EQ(platform::ui::FromQString(dialog.SearchBy().currentText()), "Name");

    struct Step {
        const char* typed;
        const char* name;
    };
    // Typed in any case; a value between two names finds the next one; past
    // the last name: the last row.
    for (const Step step : {Step{"BOB", "BOB RAY"}, Step{"an", "ANN LEE"}, Step{"BZ", "CARL SMITH"},
                            Step{"ZZZ", "CARL SMITH"}, Step{"a", "ANN LEE"}}) {
        // BZ sorts after BOB RAY and before CARL SMITH, so it lands on CARL. The closing "a" comes
        // after ZZZ has left the cursor on the last row, so a search must also be able to move
        // backwards. The table's cursor and the grid's current row are both checked, since they
        // have to move together.
        dialog.Search(step.typed);
        EXPECT_EQ(table.FieldByName("Name1").AsString(), step.name) << step.typed;
        EXPECT_EQ(Cell(dialog, GridRow(dialog), 1), step.name) << step.typed;
    }

    // Typing into the edit searches; the TIN column orders by TIN.
    dialog.SetSearchColumn(0);
    EXPECT_EQ(Cell(dialog, 0, 0), "100000001");
    // TINs compare as text: "25" sorts after 200000002, because 5 is greater than 0 in the second
    // place, and before 300000003. The nearest row is therefore CARL's, row 2.
    QTest::keyClicks(&dialog.SearchEdit(), QStringLiteral("25"));
    EXPECT_EQ(table.FieldByName("TIN").AsString(), "300000003");
    EXPECT_EQ(GridRow(dialog), 2);
}

TEST_F(MasterLookupTest, ClickingATitleSearchesByItsColumnWhenItIsIndexed) {
    AddRecipients();
    TMasterLookupDialog dialog(dm_->Recipient(), RecipientLookupConfig(), help_, services_.Services());
    dialog.SetSearchColumn(0);
    dialog.TitleClick(1); // Name
    EXPECT_EQ(platform::ui::FromQString(dialog.SearchBy().currentText()), "Name");
    EXPECT_EQ(Cell(dialog, 0, 1), "ANN LEE");
    dialog.TitleClick(4); // City: no index, nothing changes
    EXPECT_EQ(platform::ui::FromQString(dialog.SearchBy().currentText()), "Name");
    // Zip is grid column 6 but the third entry of the search list, so a title click has to
    // translate the column rather than use its number as a list position.
    dialog.TitleClick(6); // Zip
    EXPECT_EQ(platform::ui::FromQString(dialog.SearchBy().currentText()), "Zip");
}

TEST_F(MasterLookupTest, SelectAnswersTrueWithTheTableOnTheChosenRowInItsOwnOrder) {
    AddRecipients();
    zod::TZODTable& table = dm_->Recipient();
    // Kept for comparison after the window closes: searching by name may switch the table's index,
    // and the lookup must put the old one back without losing the chosen row.
    const std::string index = table.GetIndexName();
    const bool chosen = RunLookup(RecipientLookup(services_.Services(), nullptr, help_), table, [](TMasterLookupDialog& dialog) {
        // The order is set before the row is picked, since row 1 is counted in the order then in
        // force.
        dialog.SetSearchColumn(1);
        dialog.Grid().setCurrentIndex(dialog.Model().index(1, 0)); // BOB RAY
        QTest::mouseClick(&dialog.SelectButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(table.FieldByName("Name1").AsString(), "BOB RAY");
    EXPECT_EQ(table.GetIndexName(), index);
    EXPECT_EQ(table.State(), platform::dsBrowse);
}

TEST_F(MasterLookupTest, CancelAnswersFalse) {
    AddEmployees();
    const bool chosen = RunLookup(EmployeeLookup(services_.Services(), nullptr, help_), dm_->Employee(), [](TMasterLookupDialog& dialog) {
        // Moves to another row first, so the false answer comes from Cancel and not from an
        // untouched grid.
        dialog.Grid().setCurrentIndex(dialog.Model().index(1, 0));
        QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(chosen);
}

TEST_F(MasterLookupTest, TheDataModuleFillsAReturnFromTheChosenEmployee) {
    AddEmployees();
    datamodel::CreateT0W2Table(datamodel::kCurrentYearDatabaseName, "0001");
    zod::TZODTable& w2 = Table("T0W20001");
    w2.Open();
    // RunLookup does not fit here: the data module opens the window itself, through the employee
    // lookup passed to it in Collaborators. The answer is therefore armed directly, before
    // FillFromEmployeeLookup is called.
    qytest::AnswerNextModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TMasterLookupDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->SetSearchColumn(1); // LastName
        dialog->Search("BAKER");
        dialog->accept();
    });
    ASSERT_TRUE(dm_->FillFromEmployeeLookup(w2));
    EXPECT_EQ(w2.FieldByName("TIN").AsString(), "800000008");
    EXPECT_EQ(w2.FieldByName("Suffix").AsString(), "JR");
    // Ends an insert or edit still open on the return, so nothing pending is carried into
    // tear-down.
    w2.Cancel();
}

// One deletion: which master is used, the reply to the question, and the name the question must
// show. The reply alone decides whether the row is expected to be gone.
struct DeleteCase {
    const char* name;
    bool recipient;
    DialogResult answer;
    std::string shownName;
    std::string deletedTin;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class MasterLookupDeleteTest : public MasterLookupTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(MasterLookupDeleteTest, DeleteAsksWithTheRowsNameAndDeletesOnYes) {
    const DeleteCase& c = GetParam();
    zod::TZODTable& table = c.recipient ? dm_->Recipient() : dm_->Employee();
    // The names are stored with stray blanks. The question must show them trimmed, and for an
    // employee the trimmed first and last names joined by one blank: " ZED " and "POE  " give "ZED
    // POE".
    if (c.recipient)
        AddRow(table, {{"TIN", "400000004"}, {"Name1", "  ZED POE  "}});
    else
        AddRow(table, {{"TIN", "400000004"}, {"FirstName", " ZED "}, {"LastName", "POE  "}});
    // The higher TIN puts this row second in TIN order, so row 0 is the one to delete. It also has
    // to survive, which shows that a Yes removes a single record.
    AddRow(table, {{"TIN", "500000005"}, {c.recipient ? "Name1" : "LastName", "OTHER"}});

    TMasterLookupDialog dialog(table, c.recipient ? RecipientLookupConfig() : EmployeeLookupConfig(), help_, services_.Services());
    dialog.SetSearchColumn(0);
    dialog.Grid().setCurrentIndex(dialog.Model().index(0, 0));
    dialogs_.ExpectMessageBox("Okay to delete\r\n" + c.shownName + "?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, c.answer);
    QTest::mouseClick(&dialog.DeleteButton(), Qt::LeftButton);

    const bool deleted = c.answer == DialogResult::Yes;
    // The grid and the stored table are checked separately: after Yes the model must drop from two
    // rows to one, and the record must be gone for another table component too.
    EXPECT_EQ(dialog.Model().rowCount(), deleted ? 1 : 2);
    EXPECT_EQ(StoredField(c.recipient ? "Recipient" : "Employee", "400000004", "TIN"),
              deleted ? "<none>" : "400000004");
    EXPECT_EQ(StoredField(c.recipient ? "Recipient" : "Employee", "500000005", "TIN"), "500000005");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, MasterLookupDeleteTest,
                         ::testing::Values(DeleteCase{"RecipientYes", true, DialogResult::Yes, "ZED POE", "400000004"},
                                           DeleteCase{"RecipientNo", true, DialogResult::No, "ZED POE", ""},
                                           DeleteCase{"EmployeeYes", false, DialogResult::Yes, "ZED POE", "400000004"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterLookupTest, ARecipientGridEditIsPostedWhenTheDialogCloses) {
    AddRecipients();
    zod::TZODTable& table = dm_->Recipient();
    // Cancel is tried first, on CARL at row 2, then Select on BOB at row 1. Both start with
    // Withhold "False", so a posted tick is visible. Cancel makes the lookup answer false, yet the
    // grid edit is still kept.
    for (const bool select : {false, true}) {
        const char* tin = select ? "200000002" : "300000003";
        const bool chosen = RunLookup(RecipientLookup(services_.Services(), nullptr, help_), table, [&](TMasterLookupDialog& dialog) {
            dialog.SetSearchColumn(0);
            const int row = select ? 1 : 2;
            auto& model = dialog.Model();
            dialog.Grid().setCurrentIndex(model.index(row, 0));
            // The tick goes in through the check state role, the city through the default edit
            // role. Both changes belong to one pending edit of the same record.
            ASSERT_TRUE(model.setData(model.index(row, 7), Qt::Checked, Qt::CheckStateRole));
            ASSERT_TRUE(model.setData(model.index(row, 4), QStringLiteral("ALTOONA")));
            // Pending until the dialog closes.
            EXPECT_EQ(table.State(), platform::dsEdit);
            // StoredField reads through a second component, which must still see the old value
            // while the dialog's table is in edit state.
            EXPECT_EQ(StoredField("Recipient", tin, "Withhold"), "False");
            QTest::mouseClick(select ? &dialog.SelectButton() : &dialog.CancelButton(), Qt::LeftButton);
        });
        EXPECT_EQ(chosen, select);
        EXPECT_EQ(table.State(), platform::dsBrowse);
        EXPECT_EQ(StoredField("Recipient", tin, "Withhold"), "True") << tin;
        EXPECT_EQ(StoredField("Recipient", tin, "City"), "ALTOONA") << tin;
    }
}

TEST_F(MasterLookupTest, TheEmployeeGridRefusesEdits) {
    AddEmployees();
    zod::TZODTable& table = dm_->Employee();
    TMasterLookupDialog dialog(table, EmployeeLookupConfig(), help_, services_.Services());
    auto& model = dialog.Model();
    EXPECT_EQ(dialog.Grid().editTriggers(), QAbstractItemView::NoEditTriggers);
    for (int column = 0; column < model.columnCount(); ++column)
        EXPECT_FALSE(model.flags(model.index(0, column)) & Qt::ItemIsEditable) << column;
    // Calls the model directly, past the view's edit triggers, so the model itself must refuse.
    // The refusal must not put the table into edit state either.
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("CHANGED")));
    EXPECT_EQ(table.State(), platform::dsBrowse);
    // Closing is the moment when a recipient edit would be posted, so the stored names are read
    // after it.
    dialog.reject();
    EXPECT_EQ(StoredField("Employee", "800000008", "LastName"), "BAKER");
    EXPECT_EQ(StoredField("Employee", "900000009", "LastName"), "DIAZ");
}

TEST_F(MasterLookupTest, HelpGivesTheInstallationAdviceThenTheLookupTopic) {
    testing::HelpRecordingViewer viewer;
    services_.helpInUse = &viewer;
    help_.InstalledProgram = false;
    TMasterLookupDialog dialog(dm_->Employee(), EmployeeLookupConfig(), help_, services_.Services());
    // One box is scripted for the two dialogs: the first, marked as not installed, gives the
    // advice, and the second must open help without asking.
    dialogs_.ExpectMessageBox(InstallationAdviceText(help_.InstallationHint), "Unable to load HTML Help!",
                              DialogButtons::Ok, DialogIcon::Warning, DialogResult::Ok);
    QTest::mouseClick(&dialog.HelpButton(), Qt::LeftButton);
    TMasterLookupDialog installed(dm_->Employee(), EmployeeLookupConfig(),
                                  MasterLookupHelp{help_.HelpFile, help_.InstallationHint, true}, services_.Services());
    installed.HelpClick(); // installed: no advice
    // Two identical calls are expected, because the advice comes before the help topic and does
    // not replace it.
    EXPECT_EQ(viewer.Calls(), (std::vector<std::string>{"context 1720 /opt/quillory/help/QLTFP24.CHM",
                                                        "context 1720 /opt/quillory/help/QLTFP24.CHM"}));
}

TEST_F(MasterLookupTest, AnEmptyMasterOffersNothingToChoose) {
    zod::TZODTable& table = dm_->Recipient();
    const bool chosen = RunLookup(RecipientLookup(services_.Services(), nullptr, help_), table, [](TMasterLookupDialog& dialog) {
        EXPECT_EQ(dialog.Model().rowCount(), 0);
        EXPECT_EQ(dialog.Model().columnCount(), 8);
        EXPECT_FALSE(dialog.SelectButton().isEnabled());
        EXPECT_FALSE(dialog.DeleteButton().isEnabled());
        // These calls bypass the disabled buttons, so the methods themselves have to cope with an
        // empty table. No message box is scripted for the delete, and accept() closes the window
        // while the lookup still answers false, as there is no row to choose.
        dialog.Search("ANN");  // nothing to move to
        dialog.DeleteClick();  // nothing to ask
        dialog.accept();       // nothing chosen
    });
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(table.IsEmpty());
}

} // namespace
} // namespace shell
