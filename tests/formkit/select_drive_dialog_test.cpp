// Tests of the e-file options dialog driven as a person drives it, over a
// real year database opened by the real main window's data module with
// client ACME active and a complete Transmitter row: the state list and
// its pop-up menu, states checked with the keyboard, which returns are
// left out, federal and state-only files, OK's enabling and its checks in
// order with their messages, the year and test flag read from an RIRIDE
// file in the folder, the folder dialog and the settings store, the type
// of file advice, the CFSP label, the Edit buttons through the main
// window's transmitter window, and a picture of a federal and a
// state-only run. Every prompt is scripted.
#include "formkit/efile/select_drive_dialog.h"

#include "datamodel/data_module.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/transmitter_information_window.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::FromQString;
using platform::ui::ToQString;

constexpr const char* kClient = "ACME";

// A Transmitter row with every value the T record needs.
const std::map<std::string, std::string> kCompleteTransmitter = {
    {"TIN", "123456789"},
    {"TCC", "12ABC"},
    {"Name1", "Harbor Filing"},
    {"Name2", "Services"},
    {"Address", "1 Pier Rd"},
    {"City", "Portland"},
    {"State", "ME"},
    {"Zip", "04101"},
    {"CompanyName1", "Harbor Filing"},
    {"CompanyName2", ""},
    {"CompanyAddress", "1 Pier Rd"},
    {"CompanyCity", "Portland"},
    {"CompanyState", "ME"},
    {"CompanyZip", "04101"},
    {"ContactName", "Ann Lee"},
    {"ContactTelephone", "2075550100"},
};

// The first 750 bytes of an RIRIDE file: a T record of `year`, with the
// test indicator at position 28 when `test`.
std::string TRecord(std::string_view year, bool test) {
    std::string record(750, ' ');
    record.replace(0, 1, "T");
    record.replace(1, year.size(), year);
    if (test) record[27] = 'T';
    record.replace(748, 2, "\r\n");
    return record;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class SelectDriveDialogTest : public shell::testing::MainWindowTest {
protected:
    SelectDriveDialogTest() { WriteIniForDefaultDatabase(); }
    ~SelectDriveDialogTest() override {
        dialog_.reset();
        window_.reset();
        dm_.reset();
    }

    void SetUp() override {
        shell::ShellEnvironment environment;
        environment.ClientManagement = [this]() -> QWidget* { return &clients_; };
        environment.DataModule = [this] { return dm_.get(); };
        shell::TqlMain& main = StartMainWindow(std::move(environment));
        main.resize(1024, 700);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, main, dialogs_, application_, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->OpenCurrentYearDatabase();
        ASSERT_TRUE(dm_->ZEVIRezuZaduBase().GetConnected());

        zod::TZODTable& client = dm_->Client();
        client.Append();
        client.FieldByName("Id").SetAsString(kClient);
        client.Post();
        program_.ActiveClientID = kClient;
        program_.IrsFolder = (dataFolder_.Path() / "IRS").string();
        std::filesystem::create_directories(program_.IrsFolder);
        StoreTransmitter(kCompleteTransmitter);

        dialog_ = std::make_unique<TfmSelectDrive>(main, *dm_, Services());
    }
    void TearDown() override {
        if (dialog_ != nullptr && dialog_->isVisible()) dialog_->reject();
        MainWindowTest::TearDown();
    }

    void StoreTransmitter(const std::map<std::string, std::string>& values) {
        zod::TZODTable& table = dm_->Transmitter();
        if (!table.Active()) table.Open();
        if (table.IsEmpty())
            table.Append();
        else
            table.Edit();
        for (const auto& [column, value] : values) table.FieldByName(column).SetAsString(value);
        table.Post();
    }
    void SetClientFlag(std::string_view column, bool value) {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName(column).SetAsBoolean(value);
        client.Post();
    }
    void StoreFolderSetting(const std::string& folder) {
        platform::settings::RegIniFile ini(*store_, "QUILLORY");
        ini.WriteString(TfmSelectDrive::kEfileSection, TfmSelectDrive::kFolderValue, folder);
    }

    // What a form window does before it runs the dialog, then the dialog
    // shown (modeless here, so the test can act on it).
    TfmSelectDrive& Open(std::string_view formName = "1099-NEC", std::array<int, 3> counts = {3, 0, 0},
                         std::string_view defaultYear = "2024") {
        dialog_->SetTitle(TfmSelectDrive::TitleFor(std::string(formName) + " Client ACME"));
        dialog_->SetFormName(formName);
        dialog_->SetCombinedFederalState(combinedFederalState_);
        dialog_->SetDefaultYear(defaultYear);
        dialog_->SetReturnCounts(counts[0], counts[1], counts[2]);
        dialog_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
        dialog_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
        return *dialog_;
    }

    template <typename T>
    T& Child(std::string_view name) {
        T* child = dialog_->findChild<T*>(ToQString(name));
        if (child == nullptr) throw std::logic_error("no control " + std::string(name));
        return *child;
    }
    void Click(std::string_view name) { QTest::mouseClick(&Child<QAbstractButton>(name), Qt::LeftButton); }
    QListWidget& States() { return Child<QListWidget>("StateList"); }
    QListWidgetItem& StateItem(std::string_view id) {
        QListWidget& list = States();
        for (int row = 0; row < list.count(); ++row)
            if (FromQString(list.item(row)->text()).substr(0, 2) == id) return *list.item(row);
        throw std::logic_error("no state " + std::string(id));
    }
    // Clicks the state's item and presses the space bar: its check turns.
    void ToggleState(std::string_view id) {
        QListWidget& list = States();
        QListWidgetItem& item = StateItem(id);
        list.scrollToItem(&item);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(&item).center());
        QTest::keyClick(&list, Qt::Key_Space);
    }
    std::vector<std::string> CheckedStates() {
        std::vector<std::string> ids;
        QListWidget& list = States();
        for (int row = 0; row < list.count(); ++row)
            if (list.item(row)->checkState() == Qt::Checked)
                ids.push_back(FromQString(list.item(row)->text()).substr(0, 2));
        return ids;
    }
    // A right click on the state list at `at` (viewport coordinates): the
    // pop-up menu opens there.
    QMenu& RightClickStates(QPoint at) {
        QListWidget& list = States();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
        QMenu& menu = dialog_->StatePopup();
        EXPECT_TRUE(menu.isVisible());
        return menu;
    }
    QMenu& RightClickState(std::string_view id) {
        QListWidgetItem& item = StateItem(id);
        States().scrollToItem(&item);
        return RightClickStates(States().visualItemRect(&item).center());
    }
    static void ChooseFromMenu(QMenu& menu, std::string_view actionName) {
        QAction* action = menu.findChild<QAction*>(ToQString(actionName));
        ASSERT_NE(action, nullptr) << actionName;
        ASSERT_TRUE(action->isVisible()) << actionName;
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
        EXPECT_FALSE(menu.isVisible());
    }
    std::string YearShown() { return FromQString(Child<QLineEdit>("edReportingYear").text()); }
    bool YearRed() { return Child<QLineEdit>("edReportingYear").palette().color(QPalette::Text) == QColor(Qt::red); }
    bool OkEnabled() { return Child<QPushButton>("bOkay").isEnabled(); }
    void ExpectError(const std::string& text) {
        dialogs_.ExpectMessageBox(text, "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
    }
    std::string Folder() const { return program_.IrsFolder; }

    platform::testing::TempDir dataFolder_;
    QWidget clients_;
    std::unique_ptr<datamodel::TQLDM> dm_;
    std::unique_ptr<TfmSelectDrive> dialog_;
    // What the calling form's description says of the CF/SF program (the
    // test form is the 1099-NEC's table: it takes part).
    bool combinedFederalState_ = true;
};

TEST(SelectDriveStateItemText, IdTwoBlanksAndTheNameCutTo26Characters) {
    struct Case {
        std::string_view id, name, text;
    };
    const Case cases[] = {
        {"CA", "California", "CA  (California)"},
        {"99", "NJ FLI P.P. #", "99  (NJ FLI P.P. #)"},
        {"FM", "Federated States of Micronesia", "FM  (Federated States of Micron)"},
        {"XX", "", "XX  ()"},
    };
    for (const Case& c : cases) EXPECT_EQ(TfmSelectDrive::StateItemText(c.id, c.name), c.text) << c.name;
    EXPECT_EQ(TfmSelectDrive::TitleFor("1099-NEC Client ACME"), "Electronic Reporting Options (1099-NEC Client ACME)");
}

TEST_F(SelectDriveDialogTest, TheStateListHoldsThe62StatesSortedAndUnchecked) {
    Open();
    QListWidget& list = States();
    ASSERT_EQ(list.count(), 62);
    std::vector<std::string> texts;
    for (int row = 0; row < list.count(); ++row) {
        texts.push_back(FromQString(list.item(row)->text()));
        EXPECT_EQ(list.item(row)->checkState(), Qt::Unchecked) << texts.back();
    }
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
    EXPECT_EQ(texts.front(), "99  (NJ FLI P.P. #)");
    EXPECT_EQ(texts.back(), "WY  (Wyoming)");
    // The built-in table has Nebraska before the Carolinas; the list not.
    const auto at = [&](std::string_view text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
    EXPECT_LT(at("NC  (North Carolina)"), at("ND  (North Dakota)"));
    EXPECT_LT(at("ND  (North Dakota)"), at("NE  (Nebraska)"));
    EXPECT_EQ(shell::Hint(list), "Right click for more options");
    EXPECT_EQ(FromQString(dialog_->windowTitle()), "Electronic Reporting Options (1099-NEC Client ACME)");
}

TEST_F(SelectDriveDialogTest, IsExcludedFollowsTheCheckedStatesAndTheForeignBox) {
    struct Query {
        std::string_view state;
        bool foreign;
        bool excluded;
    };
    struct Case {
        const char* name;
        std::vector<std::string_view> checked;
        bool excludeForeign;
        std::vector<Query> queries;
    };
    const Case cases[] = {
        {"nothing checked",
         {},
         false,
         {{"CA", false, false}, {"", false, false}, {"ZZ", false, false}, {"", true, false}}},
        {"only foreign excluded",
         {},
         true,
         {{"CA", false, false}, {"", false, false}, {"CA", true, true}, {"", true, true}}},
        {"California checked",
         {"CA"},
         false,
         {{"CA", false, true},
          {" ca ", false, true},
          {"TX", false, false},
          {"", false, true},
          {"   ", false, true},
          {"ZZ", false, false},
          {"CA", true, false},
          {"", true, false}}},
        {"California checked, foreign excluded",
         {"CA"},
         true,
         {{"TX", false, false}, {"TX", true, true}, {"", true, true}}},
        {"two states", {"NY", "TX"}, false, {{"ny", false, true}, {"TX", false, true}, {"NJ", false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        for (std::string_view id : c.checked) ToggleState(id);
        if (c.excludeForeign) Click("cbExcludeForeign");
        for (const Query& q : c.queries)
            EXPECT_EQ(dialog_->IsExcluded(q.state, q.foreign), q.excluded)
                << "\"" << q.state << "\"" << (q.foreign ? " foreign" : "");
        dialog_->reject();
    }
}

TEST_F(SelectDriveDialogTest, OnlyOneStateLeftUncheckedMakesAStateOnlyFile) {
    Open();
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string state;
        size_t checked;
    };
    const Step steps[] = {
        {"Specific State on Texas", [&] { ChooseFromMenu(RightClickState("TX"), "muSpecificState"); }, "TX", 61},
        {"Alaska unchecked too", [&] { ToggleState("AK"); }, "", 60},
        {"Alaska checked again", [&] { ToggleState("AK"); }, "TX", 61},
        {"Texas checked", [&] { ToggleState("TX"); }, "", 62},
        {"Texas unchecked by hand", [&] { ToggleState("TX"); }, "TX", 61},
        {"Include ALL", [&] { ChooseFromMenu(RightClickStates(QPoint(2, 2)), "muIncludeAll"); }, "", 0},
        {"Exclude ALL", [&] { ChooseFromMenu(RightClickStates(QPoint(2, 2)), "muExcludeAll"); }, "", 62},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(CheckedStates().size(), step.checked);
        EXPECT_EQ(dialog_->EfileState(), step.state);
    }
}

TEST_F(SelectDriveDialogTest, ThePopupMenuNamesTheStateUnderTheCursor) {
    Open();
    QMenu& menu = RightClickState("PA");
    QAction& specific = *menu.findChild<QAction*>(QStringLiteral("muSpecificState"));
    EXPECT_TRUE(specific.isVisible());
    EXPECT_EQ(FromQString(specific.text()), "\"PA\" State Reporting");
    EXPECT_EQ(FromQString(States().currentItem()->text()), "PA  (Pennsylvania)");
    std::vector<std::string> captions;
    for (QAction* action : menu.actions())
        if (action->isVisible()) captions.push_back(FromQString(action->text()));
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Exclude ALL States", "Include ALL States", "\"PA\" State Reporting"}));
    ChooseFromMenu(menu, "muSpecificState");
    EXPECT_EQ(CheckedStates().size(), 61u);
    EXPECT_EQ(StateItem("PA").checkState(), Qt::Unchecked);

    // Beside every item with nothing selected (the items fill the list,
    // so the mouse cannot get there): no specific state.
    dialog_->reject();
    Open();
    dialog_->StatePopupAt(QPoint(-1, -1));
    EXPECT_FALSE(menu.findChild<QAction*>(QStringLiteral("muSpecificState"))->isVisible());
    menu.hide();
}

TEST_F(SelectDriveDialogTest, OkIsEnabledOnlyWithAYearAndSomethingLeftToReport) {
    struct Case {
        const char* name;
        std::string_view defaultYear;
        bool allStates;
        bool excludeForeign;
        bool enabled;
    };
    const Case cases[] = {
        {"nothing excluded", "2024", false, false, true},
        {"all states, foreign included", "2024", true, false, true},
        {"foreign only excluded", "2024", false, true, true},
        {"all states and foreign excluded", "2024", true, true, false},
        {"no year", "", false, false, false},
        {"a three-character year", "202", false, false, false},
        {"a prior year", "2023", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("1099-NEC", {3, 0, 0}, c.defaultYear);
        EXPECT_EQ(YearShown(), c.defaultYear) << "an empty folder shows the default year";
        if (c.allStates) ChooseFromMenu(RightClickStates(QPoint(2, 2)), "muExcludeAll");
        if (c.excludeForeign) Click("cbExcludeForeign");
        EXPECT_EQ(OkEnabled(), c.enabled);
        dialog_->reject();
    }
    // Taking foreign entities back in enables it again.
    Open();
    ChooseFromMenu(RightClickStates(QPoint(2, 2)), "muExcludeAll");
    Click("cbExcludeForeign");
    EXPECT_FALSE(OkEnabled());
    Click("cbExcludeForeign");
    EXPECT_TRUE(OkEnabled());
}

TEST_F(SelectDriveDialogTest, TheYearAndTestFlagComeFromTheFoldersRirideFile) {
    struct Case {
        const char* name;
        std::string fileName; // "" for no file
        std::string bytes;
        std::string year;
        bool test;
        bool red;
    };
    const Case cases[] = {
        {"empty folder", "", "", "2024", false, false},
        {"a 2023 test file", "RIRIDE", TRecord("2023", true), "2023", true, true},
        {"a 2024 production file", "RIRIDE", TRecord("2024", false), "2024", false, false},
        {"named in small letters", "riride", TRecord("2022", true), "2022", true, true},
        {"shorter than one record", "RIRIDE", TRecord("2023", true).substr(0, 749), "2024", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) std::filesystem::remove(entry.path());
        if (!c.fileName.empty()) WriteFile(std::filesystem::path(Folder()) / c.fileName, c.bytes);
        Open();
        EXPECT_EQ(YearShown(), c.year);
        EXPECT_EQ(dialog_->ReportingYear(), c.year);
        EXPECT_EQ(dialog_->IsTestFile(), c.test);
        EXPECT_EQ(Child<QCheckBox>("cbTestMedia").isChecked(), c.test);
        EXPECT_EQ(YearRed(), c.red);
        EXPECT_EQ(dialog_->IsPriorYear(), c.red);
        dialog_->reject();
    }
}

TEST_F(SelectDriveDialogTest, ARefreshReadsTheFileAgain) {
    Open();
    EXPECT_EQ(YearShown(), "2024");
    WriteFile(std::filesystem::path(Folder()) / "RIRIDE", TRecord("2023", true));
    // F5.
    QTest::keyClick(dialog_.get(), Qt::Key_F5);
    EXPECT_EQ(YearShown(), "2023");
    EXPECT_TRUE(dialog_->IsTestFile());
    std::filesystem::remove(std::filesystem::path(Folder()) / "RIRIDE");
    Click("bRefresh");
    EXPECT_EQ(YearShown(), "2024");
    EXPECT_FALSE(dialog_->IsTestFile());
}

TEST_F(SelectDriveDialogTest, AFederalRunRefusesAFolderWithAnotherYearsFile) {
    WriteFile(std::filesystem::path(Folder()) / "RIRIDE", TRecord("2023", false));
    Open();
    ExpectError("Destination folder\r\r" + Folder() +
                "\r\ralready contains an RIRIDE file for reporting year 2023.\r\r"
                "You cannot report tax year 2024 on a 2023 RIRIDE file.");
    Click("bOkay");
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);

    // A state-only file does not look at the federal file.
    ChooseFromMenu(RightClickState("NJ"), "muSpecificState");
    EXPECT_EQ(dialog_->EfileState(), "NJ");
    Click("bOkay");
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->ReportingYear(), "2023");
}

TEST_F(SelectDriveDialogTest, AFederalRunIntoAnEmptyFolderReportsTheDefaultYear) {
    Open();
    Click("bOkay");
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->ReportingYear(), "2024");
    EXPECT_FALSE(dialog_->IsPriorYear());
    EXPECT_EQ(dialog_->EfileState(), "");
    EXPECT_EQ(dialog_->GetDestinationFolder(), Folder() + "/");
    EXPECT_TRUE(dialog_->IsOriginalFile());
}

TEST_F(SelectDriveDialogTest, MissingTransmitterDataIsNamedInTheOrderOfTheChecks) {
    struct Case {
        std::string_view column;
        std::string_view named;
    };
    const Case cases[] = {
        {"TIN", "Transmitter Information: Taxpayer ID (TIN)"},
        {"TCC", "Transmitter Information: TCC Number"},
        {"Name1", "Transmitter Information: Name"},
        {"CompanyName1", "Correspondence Information: Name"},
        {"CompanyAddress", "Correspondence Information: Address"},
        {"CompanyCity", "Correspondence Information: City"},
        {"CompanyState", "Correspondence Information: State"},
        {"CompanyZip", "Correspondence Information: Zip Code"},
        {"ContactName", "Correspondence Information: Contact"},
        {"ContactTelephone", "Correspondence Information: Contact telephone"},
    };
    for (size_t first = 0; first < std::size(cases); ++first) {
        SCOPED_TRACE(std::string(cases[first].column));
        // This one and every later one blank (blanks only in the first).
        std::map<std::string, std::string> row = kCompleteTransmitter;
        row[std::string(cases[first].column)] = "   ";
        for (size_t later = first + 1; later < std::size(cases); ++later) row[std::string(cases[later].column)] = "";
        StoreTransmitter(row);
        Open();
        ExpectError("The following required information is missing:\r\r" + std::string(cases[first].named) +
                    "\r\rPlease correct and try again.");
        Click("bOkay");
        EXPECT_TRUE(dialog_->isVisible());
        dialog_->reject();
    }
    // Complete again: OK closes.
    StoreTransmitter(kCompleteTransmitter);
    Open();
    Click("bOkay");
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
}

TEST_F(SelectDriveDialogTest, TheCountsChooseWhichTypesOfFileAreOffered) {
    struct Case {
        std::array<int, 3> counts;
        std::array<bool, 3> enabled;
        int chosen;
    };
    const Case cases[] = {
        {{5, 2, 1}, {true, true, true}, TfmSelectDrive::kOriginals},
        {{0, 2, 1}, {false, true, true}, -1},
        {{0, 3, 0}, {false, true, false}, TfmSelectDrive::kCorrectedG},
        {{0, 0, 4}, {false, false, true}, TfmSelectDrive::kCorrectedC},
        {{0, 0, 0}, {false, false, false}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts[0] * 100 + c.counts[1] * 10 + c.counts[2]);
        Open("1099-NEC", c.counts);
        EXPECT_EQ(FromQString(Child<QLabel>("lbOriginals").text()), std::to_string(c.counts[0]));
        EXPECT_EQ(FromQString(Child<QLabel>("lbCorrectedG").text()), std::to_string(c.counts[1]));
        EXPECT_EQ(FromQString(Child<QLabel>("lbCorrectedC").text()), std::to_string(c.counts[2]));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Child<QRadioButton>("rbFileType" + std::to_string(i)).isEnabled(),
                      c.enabled[static_cast<size_t>(i)]);
        EXPECT_EQ(dialog_->FileTypeIndex(), c.chosen);
        EXPECT_EQ(dialog_->IsOriginalFile(), c.chosen == TfmSelectDrive::kOriginals);
        EXPECT_EQ(dialog_->IsCorrectedGFile(), c.chosen == TfmSelectDrive::kCorrectedG);
        EXPECT_EQ(dialog_->IsCorrectedCFile(), c.chosen == TfmSelectDrive::kCorrectedC);
        dialog_->reject();
    }
}

TEST_F(SelectDriveDialogTest, OkWithoutATypeOfFileColoursTheGroupAndStays) {
    Open("1099-NEC", {0, 0, 0});
    ExpectError("You must specify the \"Type of File\" being reported.");
    Click("bOkay");
    EXPECT_TRUE(dialog_->isVisible());
    QGroupBox& group = Child<QGroupBox>("rgPayerFileIndicator");
    EXPECT_EQ(group.palette().color(QPalette::WindowText), QColor(Qt::red));
    // The next showing starts with the normal colour.
    dialog_->reject();
    Open();
    EXPECT_NE(group.palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(SelectDriveDialogTest, LeavingTheTypeOfFileAdvisesWhatTheFilerIsMarkedFor) {
    struct Case {
        const char* name;
        bool correctionClient;
        int chosen;
        const char* advice; // nullptr: none
    };
    const Case cases[] = {
        {"originals for a correction client", true, TfmSelectDrive::kOriginals, "CORRECTED"},
        {"correction (G) for a correction client", true, TfmSelectDrive::kCorrectedG, nullptr},
        {"correction (C) for an ordinary client", false, TfmSelectDrive::kCorrectedC, "ORIGINAL"},
        {"originals for an ordinary client", false, TfmSelectDrive::kOriginals, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClientFlag("CorrectedReturns", c.correctionClient);
        Open("1099-NEC", {2, 2, 2});
        QRadioButton& type = Child<QRadioButton>("rbFileType" + std::to_string(c.chosen));
        QTest::mouseClick(&type, Qt::LeftButton);
        ASSERT_TRUE(type.hasFocus());
        if (c.advice != nullptr)
            dialogs_.ExpectMessageBox(
                std::string("Confirm your choice for \"Type of File\"\r\n\r\nFiler has been marked for ") + c.advice +
                    " returns only!",
                "Suggestion...", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
        QTest::keyClick(&type, Qt::Key_Tab);
        EXPECT_FALSE(Child<QGroupBox>("rgPayerFileIndicator").isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(dialog_->FileTypeIndex(), c.chosen) << "advice only";
        dialog_->reject();
    }
}

TEST_F(SelectDriveDialogTest, TheFolderButtonKeepsTheChosenFolderInTheSettings) {
    Open();
    EXPECT_EQ(FromQString(Child<QLineEdit>("edDestinationFolder").text()), Folder());
    EXPECT_EQ(FromQString(Child<QLabel>("StatusBar").text()), Folder());
    EXPECT_TRUE(Child<QLineEdit>("edDestinationFolder").hasFocus());

    // Cancelled: nothing changes.
    dialogs_.ExpectFolder("Select a folder for RIRIDE", Folder(), std::nullopt);
    Click("bSelectFolder");
    EXPECT_EQ(StoredPreference("Efile\\RA2024", "RIRIDEDIR"), "");

    platform::testing::TempDir other;
    const std::string chosen = other.Path().string();
    WriteFile(other.Path() / "RIRIDE", TRecord("2023", true));
    dialogs_.ExpectFolder("Select a folder for RIRIDE", Folder(), chosen);
    Click("bSelectFolder");
    EXPECT_EQ(FromQString(Child<QLineEdit>("edDestinationFolder").text()), chosen);
    EXPECT_EQ(FromQString(Child<QLabel>("StatusBar").text()), chosen);
    EXPECT_EQ(shell::Hint(Child<QLineEdit>("edDestinationFolder")), chosen);
    EXPECT_EQ(YearShown(), "2023");
    EXPECT_TRUE(dialog_->IsTestFile());
    EXPECT_EQ(StoredPreference("Efile\\RA2024", "RIRIDEDIR"), chosen);
    EXPECT_EQ(dialog_->GetDestinationFolder(), chosen + "/");

    // Explore opens the folder.
    Click("bExploreFolder");
    EXPECT_EQ(launcher_.Requests(), std::vector<std::string>{"ExploreFolder(" + chosen + ")"});

    // The next showing starts there; the test box as the file says.
    dialog_->reject();
    Open();
    EXPECT_EQ(FromQString(Child<QLineEdit>("edDestinationFolder").text()), chosen);
    EXPECT_EQ(YearShown(), "2023");
}

TEST_F(SelectDriveDialogTest, AStoredFolderThatIsGoneGivesTheIrsFolderMadeAnew) {
    program_.IrsFolder = (dataFolder_.Path() / "NEWIRS").string();
    StoreFolderSetting((dataFolder_.Path() / "gone").string());
    Open();
    EXPECT_EQ(FromQString(Child<QLineEdit>("edDestinationFolder").text()), program_.IrsFolder);
    EXPECT_TRUE(std::filesystem::is_directory(program_.IrsFolder));
}

TEST_F(SelectDriveDialogTest, TypingAFolderReadsItsFile) {
    platform::testing::TempDir other;
    WriteFile(other.Path() / "RIRIDE", TRecord("2021", false));
    Open();
    QLineEdit& edit = Child<QLineEdit>("edDestinationFolder");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, platform::ui::PathToQString(other.Path().string()));
    EXPECT_EQ(YearShown(), "2021");
    EXPECT_EQ(FromQString(Child<QLabel>("StatusBar").text()), other.Path().string());
}

TEST_F(SelectDriveDialogTest, TheCfspLabelBlinksForCombinedFilersOfTheFormsThatFileSo) {
    struct Case {
        std::string_view form;
        bool formTakesPart; // the form's description: a CF/SF form
        bool cfsp;          // the client is a combined filer
        bool shown;
    };
    const Case cases[] = {
        {"1099-NEC", true, true, true},   {"5498", true, true, true},    {"1099-PATR", true, true, true},
        {"1099-A", false, true, false},   {"1099-NEC", true, false, false}, {"W-2G", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + (c.cfsp ? " CFSP" : ""));
        SetClientFlag("CFSP", c.cfsp);
        combinedFederalState_ = c.formTakesPart;
        Open(c.form);
        QLabel& label = Child<QLabel>("lbCFSP");
        EXPECT_EQ(label.isVisible(), c.shown);
        EXPECT_EQ(dialog_->CfspBlinking(), c.shown);
        if (c.shown) {
            EXPECT_EQ(FromQString(label.text()), "[ COMBINED FED/STATE FILER ]");
            EXPECT_EQ(shell::Hint(label), "|Client \"ACME\" is a combined federal/state filer");
        }
        Click("bCancel");
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_EQ(dialog_->result(), QDialog::Rejected);
        EXPECT_FALSE(label.isVisible());
        EXPECT_FALSE(dialog_->CfspBlinking());
    }
}

TEST_F(SelectDriveDialogTest, TheLabelsShowTheTransmitterRowAndItsEdits) {
    Open();
    EXPECT_EQ(FromQString(Child<QLabel>("lbName1").text()), "Harbor Filing");
    EXPECT_EQ(FromQString(Child<QLabel>("lbTCC").text()), "12ABC");
    EXPECT_EQ(FromQString(Child<QLabel>("lbContactName").text()), "Ann Lee");
    EXPECT_EQ(FromQString(Child<QLabel>("lbCompanyZip").text()), "04101");
    EXPECT_EQ(FromQString(Child<QGroupBox>("gbTransmitter").title()), " Transmitter Information ");

    struct Case {
        const char* button;
        const char* column;
        const char* typed;
    };
    const Case cases[] = {
        {"bEditCorrespondenceInformation", "CompanyName1", "Bay Returns Co"},
        {"bEditTransmitter", "Name1", "Pier Filing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        bool shown = false;
        qytest::AnswerNextModal([&](QWidget* modal) {
            auto* window = dynamic_cast<shell::TfmTransmitterInformation*>(modal);
            shown = window != nullptr;
            if (window == nullptr) return;
            platform::ui::TDBEdit* edit = window->Edit(c.column);
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->isVisible()) << "the window opens at the column's page";
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            window->OKButton().click();
        });
        Click(c.button);
        EXPECT_TRUE(shown);
        EXPECT_EQ(FromQString(Child<QLabel>(std::string("lb") + c.column).text()), c.typed);
        EXPECT_TRUE(dialog_->isVisible());
    }
}

TEST_F(SelectDriveDialogTest, HelpShowsTopic2680) {
    program_.InstalledProgram = true;
    Open();
    Click("bHelp");
    ASSERT_FALSE(help_.Requests().empty());
    EXPECT_NE(help_.Requests().back().find("|2680)"), std::string::npos) << help_.Requests().back();
}

TEST_F(SelectDriveDialogTest, LooksRightForAFederalAndAStateOnlyFile) {
    SetClientFlag("CFSP", true);
    Open("1099-NEC", {12, 3, 0});
    shell::testing::ExpectWindowLooksRight(*dialog_, "SelectDriveFederal");
    ChooseFromMenu(RightClickState("OH"), "muSpecificState");
    EXPECT_EQ(dialog_->EfileState(), "OH");
    shell::testing::ExpectWindowLooksRight(*dialog_, "SelectDriveStateOnly");
}

} // namespace
} // namespace formkit
