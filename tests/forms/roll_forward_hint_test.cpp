// The prior-year hint of the 1099-NEC window of a real main window over a
// real year database and a prior-year database file made by the test: the
// message pane's text, look and blinking, the "ding.wav" sound (the
// launcher records it, nothing plays), each case of prior-year and
// current-year returns, a missing prior-year file, the check running only
// once, and the hint cleared again.
#include "formkit/window/roll_forward_hint.h"

#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"

#include <QLabel>
#include <QTimer>

#include <string>
#include <vector>

namespace formkit::testing {
namespace {

constexpr std::string_view kPriorWriter = "HintTestPrior";

class RollForwardHintTest : public TaxChildTest {
protected:
    // ACME's 1099-NEC window over a data module that opened the year
    // database as the program does (so that its prior-year table connects
    // to PriorYearDatabaseFile), with `current` returns in the window's
    // table.
    TTaxChild& OpenWindow(int current) {
        Start();
        ReopenAsTheProgramDoes("{00000000-0000-0000-0000-0000000000AB}");
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        for (int i = 0; i < current; ++i) AddReturn(*form, "CURRENT " + std::to_string(i));
        return *form;
    }

    // A prior-year file `name` (made PriorYearDatabaseFile) with the
    // 1099-NEC table of `clientId` holding `returns` returns (no table when
    // negative).
    void MakePriorYear(int returns, const std::string& clientId = kClient, const std::string& name = "RA2023") {
        program_.PriorYearDatabaseFile = AppFolder() + "/" + name + ".zod";
        WritePriorYearFile(kPriorWriter, program_.PriorYearDatabaseFile, [&] {
            if (returns < 0) return;
            datamodel::CreateT0NETable(kPriorWriter, clientId);
            zod::TZODTable table;
            table.SetDatabaseName(std::string(kPriorWriter));
            table.SetTableName("T0NE" + clientId);
            table.Open();
            for (int i = 0; i < returns; ++i) {
                table.Append();
                table.FieldByName("Id").SetAsString(clientId);
                table.FieldByName("Name1").SetAsString("PRIOR " + std::to_string(i));
                table.Post();
            }
            table.Close();
        });
    }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> sounds;
        for (const std::string& request : launcher_.Requests())
            if (request.rfind("PlaySound(", 0) == 0) sounds.push_back(request);
        return sounds;
    }
    QLabel& Pane() const { return window_->MessagesPane(); }
    bool Blinking() const {
        return Pane().findChild<QTimer*>(QStringLiteral("RollForwardHintBlink")) != nullptr;
    }
};

TEST_F(RollForwardHintTest, TheHintNamesThePriorYear) {
    EXPECT_EQ(RollForwardHintText(), "Select 'Import' on the 'File' menu to roll forward 2023");
}

TEST_F(RollForwardHintTest, EachCaseOfPriorAndCurrentReturnsShowsOrHidesTheHint) {
    struct Case {
        const char* name;
        int prior;   // prior-year returns; negative: no table; -2: no file
        int current; // returns of the window's table
        bool hint;
        bool sound;
    };
    const Case cases[] = {
        {"prior returns, empty table", 2, 0, true, true},
        {"prior returns, returns of this year", 2, 1, false, true},
        {"prior table empty", 0, 0, false, false},
        {"no prior table", -1, 0, false, false},
        {"no prior-year file", -2, 0, false, false},
    };
    // One window lends its services; each case checks a table of its own
    // client against a prior-year file of its own.
    TTaxChild& form = OpenWindow(0);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string clientId = "C" + std::to_string(++index);
        launcher_.Clear();
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, clientId);
        std::vector<ReturnValues> current;
        for (int i = 0; i < c.current; ++i) current.push_back({{"Name1", "CURRENT " + std::to_string(i)}});
        InsertStoredReturns("T0NE" + clientId, clientId, current);
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("T0NE" + clientId);
        table.Open();
        if (c.prior >= -1) MakePriorYear(c.prior, clientId, "PRIOR" + clientId);
        else program_.PriorYearDatabaseFile = AppFolder() + "/MISSING.zod";

        RollForwardHintState state;
        CheckRollForwardData(form, state, table);
        EXPECT_TRUE(state.Checked);
        EXPECT_EQ(state.DataExists, c.hint);
        EXPECT_EQ(Blinking(), c.hint);
        if (c.hint) {
            EXPECT_EQ(platform::ui::FromQString(Pane().text()), RollForwardHintText());
            EXPECT_TRUE(Pane().font().bold());
            EXPECT_EQ(Pane().palette().color(QPalette::WindowText), QColor(Qt::black));
        } else {
            EXPECT_TRUE(Pane().text().isEmpty());
        }
        const std::vector<std::string> expected =
            c.sound ? std::vector<std::string>{"PlaySound(" + program_.ResourcesFolder + "/ding.wav)"}
                    : std::vector<std::string>{};
        EXPECT_EQ(Sounds(), expected);
        // The prior year is left disconnected.
        EXPECT_FALSE(dm_->DOVUYearDataBase().GetConnected());

        // Once per window: a second check asks nothing and plays nothing.
        launcher_.Clear();
        CheckRollForwardData(form, state, table);
        EXPECT_TRUE(Sounds().empty());

        ShowRollForwardHint(form, state, false);
        EXPECT_FALSE(state.DataExists);
        EXPECT_FALSE(Blinking());
        EXPECT_TRUE(Pane().text().isEmpty());
        EXPECT_FALSE(Pane().font().bold());
        table.Close();
    }
}

TEST_F(RollForwardHintTest, TheHintBlinksUntilItIsCleared) {
    TTaxChild& form = OpenWindow(0);
    MakePriorYear(1);
    RollForwardHintState state;
    CheckRollForwardData(form, state, form.ReturnTable());
    ASSERT_TRUE(Blinking());
    const QColor before = Pane().palette().color(QPalette::WindowText);
    QTest::qWait(kRollForwardBlinkMilliseconds + 200);
    EXPECT_NE(Pane().palette().color(QPalette::WindowText), before);
    ShowRollForwardHint(form, state, false);
    EXPECT_FALSE(Blinking());
}

} // namespace
} // namespace formkit::testing
