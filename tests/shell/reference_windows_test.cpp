// Tests of the two code windows over a real year database holding the
// built-in state and country lists: their captions and object names (by
// which the Help menu finds them), the state window's remembered place
// (also one off the screen) and visibility, the type-ahead typed into each
// grid, the extra width handed out over the columns, a window without a
// data module; the forms-ordering window's links (the pages they open and
// their hints), its start-up switch on every way of closing it, and a
// picture of each window.
#include "shell/country_codes_window.h"
#include "shell/forms_division_window.h"
#include "shell/state_codes_window.h"

#include "datamodel/program_values.h"
#include "datamodel/reference_lists.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/test_services.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shell {
namespace {

class ReferenceWindowsTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateStatesTable(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateCountryTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& states = dm_->States();
        states.Open();
        for (const datamodel::BuiltInStateRow& row : datamodel::BuiltInStates) {
            states.Append();
            states.FieldByName("Id").SetAsString(row.Id);
            states.FieldByName("Name").SetAsString(row.Name);
            states.FieldByName("CFSP").SetAsString(row.CFSP);
            states.FieldByName("FIPSCode").SetAsString(row.FIPSCode);
            states.Post();
        }
        zod::TZODTable& country = dm_->Country();
        country.Open();
        for (const std::string_view text : datamodel::BuiltInCountries) {
            country.Append();
            country.FieldByName("Code").SetAsString(text.substr(0, 2));
            country.FieldByName("Country").SetAsString(text.substr(3));
            country.Post();
        }
    }
    void TearDown() override {
        EXPECT_NO_THROW(services_.dialogs.Verify());
        YearDatabaseTest::TearDown();
    }

    // Stores the state window's section as the main window leaves it.
    void StoreStateInfo(std::optional<int> left, std::optional<int> top, std::optional<bool> visible) {
        platform::settings::RegIniFile ini(*services_.store, kPreferencesRootKey);
        if (left) ini.WriteInteger("StateInfo", "Left", *left);
        if (top) ini.WriteInteger("StateInfo", "Top", *top);
        if (visible) ini.WriteBool("StateInfo", "Visible", *visible);
    }

    // The text of `column` in the grid's current row; "<none>" without one.
    static std::string CurrentCell(const CodeListGrid& grid, int column) {
        const QModelIndex current = grid.currentIndex();
        if (!current.isValid()) return "<none>";
        return platform::ui::FromQString(grid.model()->index(current.row(), column).data().toString());
    }

    static std::vector<int> ColumnWidths(const CodeListGrid& grid, int columns) {
        std::vector<int> widths;
        for (int column = 0; column < columns; ++column) widths.push_back(grid.columnWidth(column));
        return widths;
    }

    testing::TestServices services_;
};

TEST_F(ReferenceWindowsTest, CaptionsCarryTheTaxYearAndObjectNamesTheClass) {
    const std::string year = "(" + std::string(quillory::kTaxYear) + ")";
    TqlStateInformation states(dm_.get(), services_.Services());
    TqlCountryCodes countries(dm_.get(), services_.Services());
    EXPECT_EQ(platform::ui::FromQString(states.windowTitle()), "CFSP/FIPS Codes " + year);
    EXPECT_EQ(platform::ui::FromQString(countries.windowTitle()), "FIPS Country Codes " + year);
    EXPECT_EQ(states.objectName(), QStringLiteral("qlStateInformation"));
    EXPECT_EQ(countries.objectName(), QStringLiteral("qlCountryCodes"));
    EXPECT_EQ(states.StateGrid().objectName(), QStringLiteral("StateGrid"));
    EXPECT_EQ(countries.CountryGrid().objectName(), QStringLiteral("CountryGrid"));
    // Both stay above the main window without being modal.
    EXPECT_TRUE(states.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(countries.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(states.isModal());
    EXPECT_EQ(states.minimumWidth(), 303);
    EXPECT_EQ(countries.minimumWidth(), 283);
    EXPECT_EQ(countries.pos(), QPoint(75, 75));

    const auto& stateModel = *states.StateGrid().Model();
    std::vector<std::string> titles;
    for (int i = 0; i < stateModel.columnCount(); ++i)
        titles.push_back(platform::ui::FromQString(stateModel.headerData(i, Qt::Horizontal).toString()));
    EXPECT_EQ(titles, (std::vector<std::string>{"State", "Name", "CF/SF", "FIPS"}));
    EXPECT_EQ(stateModel.rowCount(), static_cast<int>(datamodel::kBuiltInStateCount));
    // Ordered by name: the states index is IX_NAME from now on.
    EXPECT_EQ(dm_->States().GetIndexName(), "IX_NAME");
    EXPECT_EQ(platform::ui::FromQString(stateModel.index(0, 1).data().toString()), "Alabama");
    EXPECT_EQ(countries.CountryGrid().Model()->rowCount(), static_cast<int>(datamodel::kBuiltInCountryCount));
    EXPECT_EQ(platform::ui::FromQString(countries.CountryGrid().Model()->index(0, 0).data().toString()),
              "Afghanistan");
}

// The state window's place from "StateInfo": centred without one, a place
// off the screen (1024 x 768, window 303 x 420) replaced by 10 on that
// axis, shown when it was showing.
TEST_F(ReferenceWindowsTest, TheStateWindowTakesItsRememberedPlace) {
    struct Case {
        const char* name;
        std::optional<int> left, top;
        std::optional<bool> visible;
        QPoint expected;
        bool shown;
    };
    const int centredLeft = (1024 - TqlStateInformation::kMinimumWidth) / 2;
    const int centredTop = (768 - TqlStateInformation::kHeight) / 2;
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt, {centredLeft, centredTop}, false},
        {"far right and below", 5000, 5000, false, {10, 10}, false},
        {"left of the screen", -5, 100, true, {10, 100}, true},
        {"above the screen", 200, -1, false, {200, 10}, false},
        {"at the right edge", 1024 - 303, 768 - 420, true, {721, 348}, true},
        {"one pixel beyond it", 1024 - 302, 768 - 419, false, {10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_.OpenSettings(services_.settingsFolder.File(std::string(c.name) + ".qys"));
        StoreStateInfo(c.left, c.top, c.visible);
        TqlStateInformation window(dm_.get(), services_.Services());
        EXPECT_EQ(window.pos(), c.expected);
        EXPECT_EQ(window.isVisible(), c.shown);
        const StateCodesWindowState state = window.WindowState();
        EXPECT_EQ(QPoint(state.Left, state.Top), c.expected);
        EXPECT_EQ(state.Visible, c.shown);
    }
}

// What the main window saves follows the window as the user moves, shows
// and hides it.
TEST_F(ReferenceWindowsTest, TheStateWindowReportsWhereItIsAndWhetherItShows) {
    TqlStateInformation window(dm_.get(), services_.Services());
    window.show();
    window.move(40, 60);
    StateCodesWindowState state = window.WindowState();
    EXPECT_EQ(state.Left, 40);
    EXPECT_EQ(state.Top, 60);
    EXPECT_TRUE(state.Visible);
    window.hide();
    EXPECT_FALSE(window.WindowState().Visible);
}

// A letter typed into a grid moves the table to the first name at or after
// it on the table's index (the collation puts "N." before "Ne"); a letter
// after the last name leaves the table on its last row; case does not
// matter. Other keys move the grid, and the table follows.
TEST_F(ReferenceWindowsTest, ALetterTypedIntoAGridMovesToTheNearestName) {
    struct Case {
        const char* name;
        bool states;
        char typed;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"state m", true, 'm', "Maine"},       {"state M", true, 'M', "Maine"},
        {"state n", true, 'n', "N. Mariana Islands"},
        {"state w", true, 'w', "Washington"},  {"state z, past the last", true, 'z', "Wyoming"},
        {"country g", false, 'g', "Gabon"},    {"country x, none with it", false, 'x', "Yemen"},
        {"country Q", false, 'Q', "Qatar"},
    };
    TqlStateInformation states(dm_.get(), services_.Services());
    TqlCountryCodes countries(dm_.get(), services_.Services());
    states.show();
    countries.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodeListGrid& grid = c.states ? states.StateGrid() : countries.CountryGrid();
        const int nameColumn = c.states ? 1 : 0;
        zod::TZODTable& table = c.states ? dm_->States() : dm_->Country();
        grid.setFocus();
        QTest::keyClick(&grid, c.typed);
        EXPECT_EQ(CurrentCell(grid, nameColumn), c.expected);
        EXPECT_EQ(table.FieldByName(c.states ? "Name" : "Country").AsString(), c.expected);
    }

    // The arrow keys stay the grid's: one row down, and the table follows.
    CodeListGrid& grid = states.StateGrid();
    QTest::keyClick(&grid, 'm');
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(CurrentCell(grid, 1), "Marshall Islands");
    EXPECT_EQ(dm_->States().FieldByName("Name").AsString(), "Marshall Islands");
}

// A window wider than its minimum hands the extra pixels to its columns one
// at a time: the state window to name, CF/SF, FIPS, state, name, ...; the
// country window to code, country, code, ...
TEST_F(ReferenceWindowsTest, ExtraWidthIsSpreadOverTheColumnsInTurn) {
    struct Case {
        const char* name;
        bool states;
        int width;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"state at its minimum", true, 303, {41, 150, 41, 41}},
        {"state 5 wider", true, 308, {42, 152, 42, 42}},
        {"state 2 wider", true, 305, {41, 151, 42, 41}},
        {"country at its minimum", false, 283, {215, 40}},
        {"country 3 wider", false, 286, {216, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> window;
        CodeListGrid* grid = nullptr;
        if (c.states) {
            auto states = std::make_unique<TqlStateInformation>(dm_.get(), services_.Services());
            grid = &states->StateGrid();
            window = std::move(states);
        } else {
            auto countries = std::make_unique<TqlCountryCodes>(dm_.get(), services_.Services());
            grid = &countries->CountryGrid();
            window = std::move(countries);
        }
        window->resize(c.width, window->height());
        window->show();
        EXPECT_EQ(ColumnWidths(*grid, static_cast<int>(c.expected.size())), c.expected);
        // Shown again after a resize: the remembered widths are the start,
        // not the widths of the last showing.
        window->hide();
        window->resize(c.width + 1, window->height());
        window->show();
        std::vector<int> wider = ColumnWidths(*grid, static_cast<int>(c.expected.size()));
        EXPECT_EQ(wider, SpreadColumnWidths(grid->RememberedWidths(), c.width + 1 - window->minimumWidth(),
                                            c.states ? std::vector<int>{1, 2, 3, 0} : std::vector<int>{1, 0}));
    }
}

// Without a data module (the year database did not open) the windows come
// up with an empty grid, and typing into it does nothing.
TEST_F(ReferenceWindowsTest, WithoutADataModuleTheGridsAreEmpty) {
    TqlStateInformation states(nullptr, services_.Services());
    TqlCountryCodes countries(nullptr, services_.Services());
    states.show();
    countries.show();
    EXPECT_EQ(states.StateGrid().Model(), nullptr);
    EXPECT_EQ(countries.CountryGrid().Model(), nullptr);
    QTest::keyClick(&states.StateGrid(), 'm');
    QTest::keyClick(&countries.CountryGrid(), 'm');
    EXPECT_FALSE(states.StateGrid().currentIndex().isValid());
}

TEST_F(ReferenceWindowsTest, ScreenshotsOfTheCodeWindows) {
    TqlStateInformation states(dm_.get(), services_.Services());
    states.show();
    QTest::keyClick(&states.StateGrid(), 'n');
    testing::ExpectWindowLooksRight(states, "state_codes_window");
    TqlCountryCodes countries(dm_.get(), services_.Services());
    countries.show();
    QTest::keyClick(&countries.CountryGrid(), 'u');
    testing::ExpectWindowLooksRight(countries, "country_codes_window");
}

class FormsDivisionTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_NO_THROW(services_.dialogs.Verify()); }

    std::unique_ptr<TfmFormsDivision> MakeWindow() {
        return std::make_unique<TfmFormsDivision>(program_, services_.Services(), [this] { ++cleared_; });
    }

    datamodel::ProgramValues program_;
    testing::TestServices services_;
    int cleared_ = 0;
};

// Each link opens the shop's search page for its kind of form, the search
// text encoded for the address; its hint names the link and the shop.
TEST_F(FormsDivisionTest, EachLinkOpensTheShopsSearchForItsForms) {
    struct Case {
        const char* caption;
        const char* url;
    };
    const std::vector<Case> cases = {
        {"Laser Forms", "https://forms.quillory.example/FormsListItems.php?FilterText=Laser%20Cut%20Sheet"},
        {"Laser Kits", "https://forms.quillory.example/FormsListItems.php?FilterText=Laser%20Kit"},
        {"Envelopes", "https://forms.quillory.example/FormsListItems.php?FilterText=Window%20Envelopes"},
        {"Continuous Forms", "https://forms.quillory.example/FormsListItems.php?FilterText=Continuous%20Forms"},
        {"Pressure Seal", "https://forms.quillory.example/FormsListItems.php?FilterText=Pressure%20Seal%20Forms"},
        {"Presentation Envelopes",
         "https://forms.quillory.example/FormsListItems.php?FilterText=Presentation%20Envelopes"},
        {"Income Tax Folders", "https://forms.quillory.example/FormsListItems.php?FilterText=Folders"},
        {"Labor Law", "https://forms.quillory.example/FormsListItems.php?FilterText=Labor%20Law%20Posters"},
        {"ACA Tax Forms", "https://forms.quillory.example/FormsListItems.php?FilterText=ACA"},
    };
    auto window = MakeWindow();
    window->show();
    ASSERT_EQ(cases.size(), kFormsShopLinks.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.caption);
        QLabel& link = window->Link(static_cast<int>(i));
        EXPECT_EQ(platform::ui::FromQString(link.text()), c.caption);
        EXPECT_EQ(Hint(link), std::string("Search for ") + c.caption + " at~forms.quillory.example|");
        services_.launcher.Clear();
        QTest::mouseClick(&link, Qt::LeftButton);
        EXPECT_EQ(services_.launcher.Requests(), std::vector<std::string>{std::string("OpenUrl(") + c.url + ")"});
    }
    // A click opens a page and nothing else: the window stays.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(cleared_, 0);
}

// The pointer over a link underlines it; leaving takes the underline away.
TEST_F(FormsDivisionTest, ALinkIsUnderlinedWhileThePointerIsOverIt) {
    auto window = MakeWindow();
    window->show();
    QLabel& link = window->Link(4);
    EXPECT_FALSE(link.font().underline());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link.mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(link.font().underline());
}

TEST_F(FormsDivisionTest, ABrowserThatCannotStartIsReported) {
    services_.launcher.FailWith("No web browser is set up.");
    services_.dialogs.ExpectExactMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                                                        "No web browser is set up.",
                                                                        platform::ui::DialogButtons::Ok),
                                            platform::ui::DialogResult::Ok);
    auto window = MakeWindow();
    window->show();
    QTest::mouseClick(&window->Link(0), Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
}

// Shown modally as the main window's timer shows it and closed each way a
// user can: the start-up switch follows the check box, and the message
// pane is cleared once.
TEST_F(FormsDivisionTest, UntickingTheStartUpBoxKeepsTheWindowFromTheNextStart) {
    enum class Close { Picture, Escape, TitleBar };
    struct Case {
        const char* name;
        bool untick;
        Close how;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"ticked, picture", false, Close::Picture, true},
        {"unticked, picture", true, Close::Picture, false},
        {"unticked, escape", true, Close::Escape, false},
        {"unticked, title bar", true, Close::TitleBar, false},
        {"ticked, escape", false, Close::Escape, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program_.PrefFormsDivision = true;
        cleared_ = 0;
        auto window = MakeWindow();
        EXPECT_TRUE(window->ShowAtStartup().isChecked());
        qytest::AnswerNextModal([&c](QWidget* modal) {
            auto* shown = dynamic_cast<TfmFormsDivision*>(modal);
            ASSERT_NE(shown, nullptr);
            if (c.untick) QTest::mouseClick(&shown->ShowAtStartup(), Qt::LeftButton, {}, QPoint(4, 4));
            switch (c.how) {
            case Close::Picture: QTest::mouseClick(&shown->Picture(), Qt::LeftButton); break;
            case Close::Escape: QTest::keyClick(shown, Qt::Key_Escape); break;
            case Close::TitleBar: shown->close(); break;
            }
        });
        window->exec();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->ShowAtStartup().isChecked(), !c.untick);
        EXPECT_EQ(program_.PrefFormsDivision, c.expected);
        EXPECT_EQ(cleared_, 1);
    }
}

TEST_F(FormsDivisionTest, Screenshot) {
    auto window = MakeWindow();
    window->show();
    testing::ExpectWindowLooksRight(*window, "forms_division_window");
}

} // namespace
} // namespace shell
