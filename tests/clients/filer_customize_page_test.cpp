// Tests of the Customize page of the filer edit window over a real year
// database with several filers, the window opened by a form window's page
// request as a person meets it: the labels of the 1099-MISC and 1099-NEC
// layouts, the "Suppress Instructions" box switching the one-up stock and
// the lower box, clicks that open the forms shop, "Use this setting for
// all clients" (enabled only while browsing, No, Yes both ways, a failure),
// the UPDATE statement it runs checked on the engine itself, and pictures
// of the page.
#include "clients/client_activation.h"
#include "clients/filer/filer_customize_page.h"
#include "clients/filer/filer_customize_sheet.h"
#include "clients/filer/filer_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/clock/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/variant/variant.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/qt_text.h"
#include "shell/client_page_requests.h"
#include "shell/hint_text.h"
#include "shell/server_constants.h"
#include "tests/clients/filer_window_fixture.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace clients {
namespace filer_customize_page_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::FromQString;
using shell::ClientPage;

// The tests compare this with the whole hint string, so the "~" and the closing "|" are part of
// the expected text.
constexpr std::string_view kOrderHint = "Click to order this form online~(requires an Internet connection)|";
// Matched as the full text of the prompt, so the two CR LF pairs that make the blank line count as
// well.
constexpr std::string_view kAllClientsQuestion = "This setting will be used for all clients.\r\n\r\nOkay to proceed?";

// One row of the Client table: its Id and the SuppressInstructionsA value it starts with.
struct Filer {
    std::string id;
    bool suppress;
};
// Two filers start with each value, so setting all rows either way has to change two of them.
// Tests open ACME for a box that starts unchecked and BETA for one that starts checked.
const std::vector<Filer> kFilers = {{"ACME", false}, {"BETA", true}, {"GAMMA", false}, {"DELTA", true}};

// Builds the address expected from a click: the code "QF330" gives kFormsShop followed by
// "?FilterText=QF330".
std::string ShopUrl(std::string_view code) {
    return std::string(shell::kFormsShop) + "?FilterText=" + std::string(code);
}

// Fixture for the page over four stored filers. Tests open a window with Open(), act on it through
// Page() and Layout(), and compare the database with Initial() or All(). A test that opens several
// windows calls CloseWindow() between them, so that no unsaved edit reaches the next one.
class FilerCustomizePageTest : public testing::FilerWindowFixture {
protected:
    // The rows are written before the tables are opened and the client list is made, so both start
    // from the complete set of filers.
    void SetUp() override {
        FilerWindowFixture::SetUp();
        StoreFilers(kFilers, [](zod::TZODTable& clients, const Filer& filer) {
            testing::WriteFiler(clients, filer.id, filer.id + " Co");
            clients.FieldByName("CorporateApplies").SetAsBoolean(false);
            clients.FieldByName("SuppressInstructionsA").SetAsBoolean(filer.suppress);
        });
        OpenFilerTables();
        MakeClientList();
        activeForm_ = 1;
    }
    // The window goes first, because CloseWindow() still needs the data module that the base
    // fixture provides.
    void TearDown() override {
        CloseWindow();
        FilerWindowFixture::TearDown();
    }

    // The Edit window on `id`, opened by the form window's request
    // `request` (CustomizeMISC or CustomizeNEC), shown and active.
    TqlClient& Open(std::string_view id, ClientPage request, bool withBrowser = true) {
        SelectFiler(id);
        // Starting from an empty set leaves this request as the only one pending, even when a test
        // opens several windows in turn.
        requests_ = shell::ClientPageRequests();
        requests_.Set(request, true);
        FilerWindowServices services = FilerServices();
        // Records the address in place of opening it. Without a browser, OpenUrl stays as
        // FilerServices() made it. The callback holds this fixture's pointer, so the window must
        // not outlive the fixture.
        if (withBrowser) services.OpenUrl = [this](std::string_view url) { urls_.emplace_back(url); };
        testing::ShowActive(MakeFiler(FilerWindowMode::Edit, std::move(services)));
        return *window_;
    }
    // Drops the window and whatever change of Client it left.
    void CloseWindow() {
        window_.reset();
        // A clicked box leaves Client in edit state, and cancelling keeps that change out of the
        // next case. The Active() test is needed because TearDown() also comes here after a test
        // that has closed Client itself.
        if (dm_->Client().Active()) dm_->Client().Cancel();
    }
    FilerCustomizePage& Page() { return window_->CustomizePage(); }
    const FilerPaperLayoutControls& Layout(FilerPaperLayout layout) { return Page().Layout(layout); }
    std::string Text(const QLabel& label) { return FromQString(label.text()); }

    // The assertion returns from this helper only, not from the calling test: on a disabled widget
    // the failure is recorded, no click is sent and the test goes on.
    static void Click(QWidget& widget) {
        ASSERT_TRUE(widget.isEnabled());
        QTest::mouseClick(&widget, Qt::LeftButton);
    }
    // Call this before the click on the button, since the prompt is answered while that click is
    // still being handled.
    void ExpectAllClientsQuestion(DialogResult answer) {
        ExpectBox(DialogType::Confirmation, std::string(kAllClientsQuestion), DialogButtons::YesNo, answer);
    }

    // The stored SuppressInstructionsA of every filer, read anew.
    std::map<std::string, bool> Stored() {
        zod::TZODTable& table = Table("Client");
        table.Open();
        // Keyed by Id, so the order in which the table yields its rows does not matter, and
        // comparing whole maps also reveals a missing or an extra filer.
        std::map<std::string, bool> values;
        for (table.First(); !table.Eof(); table.Next())
            values[table.FieldByName("Id").AsString()] = table.FieldByName("SuppressInstructionsA").AsBoolean();
        table.Close();
        return values;
    }
    // The state SetUp() stores: ACME and GAMMA false, BETA and DELTA true.
    static std::map<std::string, bool> Initial() {
        std::map<std::string, bool> values;
        for (const Filer& filer : kFilers) values[filer.id] = filer.suppress;
        return values;
    }
    // The state after a successful change for all clients: the same four Ids, all with `value`.
    static std::map<std::string, bool> All(bool value) {
        std::map<std::string, bool> values;
        for (const Filer& filer : kFilers) values[filer.id] = value;
        return values;
    }

    // Addresses passed to OpenUrl, in the order of the clicks. They add up over all windows of one
    // test until cleared.
    std::vector<std::string> urls_;
};

// ---- The layouts of each form --------------------------------------------

TEST_F(FilerCustomizePageTest, TheRequestShowsTheFormsLayoutsAndTheBoxSwitchesTheOneUpStock) {
    // The two texts that are looked up by the state of the box: the one-up order label and the
    // caption of the last one-up box.
    struct Shown {
        std::string oneUpLabel;
        std::string lowerBox;
    };
    struct Case {
        const char* name;
        std::string id;
        ClientPage request;
        std::string formCode;
        std::string pressureSeal;
        std::string threeUp;
        Shown unchecked;
        Shown checked;
    };
    // For MISC the box changes only the lower caption, and the stock stays QF110. For NEC it
    // changes the stock too: unchecked gives NECQF112 with "Instructions", checked gives NECQF110
    // with "Copy 2". Each form is opened once with either stored value, as the expected texts
    // depend on the box and not on the filer.
    const std::vector<Case> cases = {
        {"MISC, instructions printed", "ACME", ClientPage::CustomizeMISC, "", "(Use Form QF310)", "(Use Form QF330)",
         {"(Use Form QF110)", "Instructions"}, {"(Use Form QF110)", "Copy 2"}},
        {"MISC, instructions suppressed", "BETA", ClientPage::CustomizeMISC, "", "(Use Form QF310)",
         "(Use Form QF330)", {"(Use Form QF110)", "Instructions"}, {"(Use Form QF110)", "Copy 2"}},
        {"NEC, instructions printed", "ACME", ClientPage::CustomizeNEC, "NEC", "(Use Form NECQF310)",
         "(Use Form NECQF330)", {"(Use Form NECQF112)", "Instructions"}, {"(Use Form NECQF110)", "Copy 2"}},
        {"NEC, instructions suppressed", "BETA", ClientPage::CustomizeNEC, "NEC", "(Use Form NECQF310)",
         "(Use Form NECQF330)", {"(Use Form NECQF112)", "Instructions"}, {"(Use Form NECQF110)", "Copy 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TqlClient& window = Open(c.id, c.request);
        // Read from the database and not from the window, so the opening state of the box is
        // checked against an independent value.
        const bool stored = Stored().at(c.id);
        platform::ui::TDBCheckBox& box = Page().SuppressInstructions();
        EXPECT_EQ(window.CustomizeFormCode(), c.formCode);
        EXPECT_EQ(window.Pages().pcClient->currentIndex(), static_cast<int>(FilerPage::Customize));
        EXPECT_TRUE(window.Pages().pcClient->isTabVisible(static_cast<int>(FilerPage::Customize)));
        EXPECT_EQ(QApplication::focusWidget(), &box);
        EXPECT_EQ(FromQString(box.text()), "Suppress Instructions");
        EXPECT_EQ(box.isChecked(), stored);
        EXPECT_EQ(Text(*Layout(FilerPaperLayout::PressureSeal).OrderLabel), c.pressureSeal);
        EXPECT_EQ(Text(*Layout(FilerPaperLayout::ThreeUp).OrderLabel), c.threeUp);
        const FilerPaperLayoutControls& oneUp = Layout(FilerPaperLayout::OneUp);
        // The first pass checks the page as it opened, the next two a switch there and back. For
        // BETA that is checked, unchecked, checked.
        for (const bool checked : {stored, !stored, stored}) {
            SCOPED_TRACE(checked ? "checked" : "unchecked");
            // A click toggles, so it is sent only when the wanted state differs; on the first pass
            // it would turn the box the wrong way.
            if (checked != box.isChecked()) Click(box); // as a person does
            // The field of the open record follows the click at once, before any Apply.
            EXPECT_EQ(dm_->Client().FieldByName("SuppressInstructionsA").AsBoolean(), checked);
            const Shown& shown = checked ? c.checked : c.unchecked;
            EXPECT_EQ(Text(*oneUp.OrderLabel), shown.oneUpLabel);
            EXPECT_EQ(Text(*oneUp.Boxes.back()), shown.lowerBox);
            // The other layouts do not depend on the box.
            EXPECT_EQ(Text(*Layout(FilerPaperLayout::PressureSeal).OrderLabel), c.pressureSeal);
            EXPECT_EQ(Text(*Layout(FilerPaperLayout::ThreeUp).OrderLabel), c.threeUp);
        }
        // Drops the edit begun by the clicks, so the next case on the same filer finds the stored
        // value unchanged.
        CloseWindow();
        dialogs_.Verify();
    }
}

TEST_F(FilerCustomizePageTest, TheOneUpBoxesOfNecStandWhereTheThreeUpCopiesDo) {
    Open("ACME", ClientPage::CustomizeNEC);
    // Both references stay bound to the page's own controls, so after each SetCustomizeForm()
    // below the same names give the new geometry.
    const FilerPaperLayoutControls& threeUp = Layout(FilerPaperLayout::ThreeUp);
    const FilerPaperLayoutControls& oneUp = Layout(FilerPaperLayout::OneUp);
    const auto captions = [this](const FilerPaperLayoutControls& layout) {
        std::vector<std::string> texts;
        for (const QLabel* box : layout.Boxes) texts.push_back(Text(*box));
        return texts;
    };
    EXPECT_EQ(captions(Layout(FilerPaperLayout::PressureSeal)),
              (std::vector<std::string>{"Copy B for Recipient", "Copy 2 for Recipient's State", "Instructions"}));
    EXPECT_EQ(captions(threeUp), (std::vector<std::string>{"Copy B for Recipient", "Copy 2 for Recipient's State",
                                                           "State or Extra File Copy"}));
    EXPECT_EQ(captions(oneUp), (std::vector<std::string>{"Copy B for Recipient", "Instructions"}));
    // Fatal, because the lines below index both boxes.
    ASSERT_EQ(oneUp.Boxes.size(), 2U);
    // NEC: both one-up boxes take the three-up Copy B and Copy 2 places,
    // and the lower third of the one-up sheet stays empty.
    EXPECT_EQ(oneUp.Boxes[0]->geometry(), threeUp.Boxes[0]->geometry());
    EXPECT_EQ(oneUp.Boxes[1]->geometry(), threeUp.Boxes[1]->geometry());
    // Vertical positions grow downwards, so a bottom less than the top of the third three-up box
    // means that the second one-up box ends above it.
    EXPECT_LT(oneUp.Boxes[1]->geometry().bottom(), threeUp.Boxes[2]->geometry().top());

    // The form window of 1099-MISC: Copy B on the upper half, the lower
    // box on the lower half of the page.
    window_->SetCustomizeForm("");
    EXPECT_EQ(window_->CustomizeFormCode(), "");
    EXPECT_EQ(Text(*Layout(FilerPaperLayout::ThreeUp).OrderLabel), "(Use Form QF330)");
    // Copies taken after the switch to 1099-MISC, and compared with the three-up boxes as they
    // stand in that same layout.
    const QRect copyB = oneUp.Boxes[0]->geometry();
    const QRect lower = oneUp.Boxes[1]->geometry();
    EXPECT_GT(copyB.height(), threeUp.Boxes[0]->geometry().height());
    EXPECT_EQ(copyB.top(), threeUp.Boxes[0]->geometry().top());
    EXPECT_GT(lower.top(), copyB.bottom());
    // QRect's bottom() is top + height - 1, so touching boxes differ by 1: a box from 0 to 99 and
    // one starting at 100. The check above rules out an overlap, and this one limits the gap to a
    // few pixels.
    EXPECT_LT(lower.top() - copyB.bottom(), 8);
    // One pixel of slack here and for the heights allows for an odd height that does not divide
    // into equal halves.
    EXPECT_NEAR(lower.bottom(), threeUp.Boxes[2]->geometry().bottom(), 1);
    EXPECT_NEAR(lower.height(), copyB.height(), 1);

    // Going back has to restore the NEC places in full, with nothing left over from the half-page
    // boxes.
    window_->SetCustomizeForm("NEC");
    EXPECT_EQ(oneUp.Boxes[0]->geometry(), threeUp.Boxes[0]->geometry());
    EXPECT_EQ(oneUp.Boxes[1]->geometry(), threeUp.Boxes[1]->geometry());
}

// ---- Ordering the forms ---------------------------------------------------

TEST_F(FilerCustomizePageTest, AClickOnALayoutOpensTheShopForItsStock) {
    struct Case {
        const char* name;
        std::string id; // BETA suppresses the instructions, ACME prints them
        ClientPage request;
        FilerPaperLayout layout;
        int box; // -1: the order label
        std::string code;
    };
    // A box and the order label of the same layout lead to the same code. Only the one-up stock of
    // NEC also depends on the filer's setting: ACME gets NECQF112, BETA NECQF110.
    const std::vector<Case> cases = {
        {"MISC pressure seal Copy B", "ACME", ClientPage::CustomizeMISC, FilerPaperLayout::PressureSeal, 0, "QF310"},
        {"MISC pressure seal label", "ACME", ClientPage::CustomizeMISC, FilerPaperLayout::PressureSeal, -1, "QF310"},
        {"MISC 3-up file copy", "ACME", ClientPage::CustomizeMISC, FilerPaperLayout::ThreeUp, 2, "QF330"},
        {"MISC one-up lower box", "ACME", ClientPage::CustomizeMISC, FilerPaperLayout::OneUp, 1, "QF110"},
        {"MISC one-up label, suppressed", "BETA", ClientPage::CustomizeMISC, FilerPaperLayout::OneUp, -1, "QF110"},
        {"NEC pressure seal instructions", "ACME", ClientPage::CustomizeNEC, FilerPaperLayout::PressureSeal, 2,
         "NECQF310"},
        {"NEC 3-up label", "BETA", ClientPage::CustomizeNEC, FilerPaperLayout::ThreeUp, -1, "NECQF330"},
        {"NEC one-up Copy B, instructions printed", "ACME", ClientPage::CustomizeNEC, FilerPaperLayout::OneUp, 0,
         "NECQF112"},
        {"NEC one-up label, suppressed", "BETA", ClientPage::CustomizeNEC, FilerPaperLayout::OneUp, -1, "NECQF110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.id, c.request);
        // The list outlives the window, and without clearing it the comparison with exactly one
        // address would fail from the second case on.
        urls_.clear();
        const FilerPaperLayoutControls& layout = Layout(c.layout);
        // The cast gives both branches the type QLabel, so the conditional yields the widget
        // itself for the reference to bind to. Box -1 picks the order label, box 2 the third entry
        // of Boxes.
        QLabel& target =
            c.box < 0 ? static_cast<QLabel&>(*layout.OrderLabel) : *layout.Boxes[static_cast<size_t>(c.box)];
        EXPECT_EQ(shell::Hint(target), kOrderHint);
        Click(target);
        EXPECT_EQ(urls_, std::vector<std::string>{ShopUrl(c.code)});
        // A right click orders nothing.
        QTest::mouseClick(&target, Qt::RightButton);
        // The count is still 1, the address from the left click.
        EXPECT_EQ(urls_.size(), 1U);
        CloseWindow();
    }
}

TEST_F(FilerCustomizePageTest, WithoutABrowserAClickOpensNothing) {
    // The false leaves out the recording browser. A box and an order label are both tried, and
    // neither may raise a prompt.
    Open("ACME", ClientPage::CustomizeMISC, false);
    Click(*Layout(FilerPaperLayout::ThreeUp).Boxes[0]);
    Click(*Layout(FilerPaperLayout::OneUp).OrderLabel);
    EXPECT_TRUE(urls_.empty());
    EXPECT_TRUE(dialogs_.Prompts().empty());
}

// ---- "Use this setting for all clients" -----------------------------------

TEST_F(FilerCustomizePageTest, TheSettingForAllClientsIsOfferedOnlyWhileTheFilerIsBrowsing) {
    TqlClient& window = Open("ACME", ClientPage::CustomizeMISC);
    // The reference is kept through the whole test, so each isEnabled() reads the button as it
    // stands at that moment.
    QPushButton& all = Page().AllClientsButton();
    EXPECT_EQ(FromQString(all.text()), "Use this setting for all clients");
    EXPECT_TRUE(all.isEnabled());
    // Enter on the page asks nothing (the scripted dialogs would fail).
    QTest::keyClick(&Page().SuppressInstructions(), Qt::Key_Return);
    EXPECT_TRUE(dialogs_.Prompts().empty());
    // ACME starts unchecked, so this click sets the field and puts Client into edit state. The
    // button has to stay disabled until Apply has posted the record.
    Click(Page().SuppressInstructions());
    EXPECT_EQ(dm_->Client().State(), platform::dsEdit);
    EXPECT_FALSE(all.isEnabled());
    Click(*window.Pages().bApply);
    EXPECT_EQ(dm_->Client().State(), platform::dsBrowse);
    EXPECT_TRUE(all.isEnabled());
    EXPECT_EQ(Stored().at("ACME"), true);
}

TEST_F(FilerCustomizePageTest, TheSettingForAllClientsStoresTheFilersChoiceInEveryRow) {
    // `after` lists the rows of all four filers, so a statement that reached only the open one
    // would fail.
    struct Case {
        const char* name;
        std::string id;
        bool toggle; // click the box and Apply first
        DialogResult answer;
        std::map<std::string, bool> after;
    };
    // The value spread is the one stored after any Apply. DELTA starts as true, the click and
    // Apply make it false, and Yes then gives false in all four rows.
    const std::vector<Case> cases = {
        {"No changes nothing", "BETA", false, DialogResult::No, Initial()},
        {"checked as stored", "BETA", false, DialogResult::Yes, All(true)},
        {"unchecked as stored", "ACME", false, DialogResult::Yes, All(false)},
        {"checked after Apply", "ACME", true, DialogResult::Yes, All(true)},
        {"unchecked after Apply", "DELTA", true, DialogResult::Yes, All(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case answered with Yes leaves all rows equal, so both values are put back before the
        // next window opens. The assertion stops the test if that did not work.
        Exec("UPDATE CLIENT SET SuppressInstructionsA=FALSE WHERE Id IN ('ACME', 'GAMMA')");
        Exec("UPDATE CLIENT SET SuppressInstructionsA=TRUE WHERE Id IN ('BETA', 'DELTA')");
        ASSERT_EQ(Stored(), Initial());
        TqlClient& window = Open(c.id, ClientPage::CustomizeNEC);
        if (c.toggle) {
            Click(Page().SuppressInstructions());
            Click(*window.Pages().bApply);
        }
        // Cleared after opening and Apply, so that only calls made by the button are compared
        // below.
        mainWindow_.ClearCalls();
        ExpectAllClientsQuestion(c.answer);
        Click(Page().AllClientsButton());
        dialogs_.Verify();
        EXPECT_EQ(Stored(), c.after);
        EXPECT_FALSE(mainWindow_.BusyCursor());
        const std::vector<std::string> busy = {"SetBusyCursor(1)", "SetBusyCursor(0)"};
        // Compares two truth values: after Yes the calls must be precisely this pair, after No
        // they must not be.
        EXPECT_EQ(mainWindow_.Calls() == busy, c.answer == DialogResult::Yes);
        EXPECT_TRUE(window.isVisible());
        CloseWindow();
    }
}

// The engine's lock retries wait on the year database's clock, which it
// takes when it connects: here one that stands still.
class FilerCustomizeLockedRowTest : public FilerCustomizePageTest {
protected:
    // Declared before scopedClock, which refers to it: members are built in this order and
    // destroyed in reverse. Both exist before SetUp() runs, so the still clock is already in place
    // when the tables are prepared.
    platform::ManualClock clock;
    const platform::ScopedClock scopedClock{clock};
};

TEST_F(FilerCustomizeLockedRowTest, AFailedUpdateIsReportedAndTheCursorRestored) {
    Open("ACME", ClientPage::CustomizeMISC);
    // The work query was left open by an earlier user.
    zod::TZODQuery& work = dm_->ZODWorkQuery();
    // An open query makes the button's handler deal with a work query already in use. The check
    // after the click expects it closed, even though the update failed.
    work.SetSQL("SELECT Id FROM CLIENT");
    work.Open();
    // Another user holds BETA's row.
    zod::TZODTable& other = Table("Client");
    other.Open();
    // FindKey searches the current index, so the index is chosen first.
    other.SetIndexName("CLIENT");
    // Fatal, because without the right row the Edit() below would not hold BETA.
    ASSERT_TRUE(other.FindKey(std::array{platform::Variant::FromString("BETA")}));
    other.Edit();
    // Two prompts are expected from one click: the question, answered Yes, and then the error box.
    ExpectAllClientsQuestion(DialogResult::Yes);
    dialogs_.ExpectMessageBox("Table is locked - Native error: 30799", "Error", DialogButtons::Ok,
                              platform::ui::DialogIcon::Error, DialogResult::Ok);
    mainWindow_.ClearCalls();
    Click(Page().AllClientsButton());
    dialogs_.Verify();
    EXPECT_FALSE(work.Active());
    // The busy cursor has to be switched off on the failure path as well.
    EXPECT_EQ(mainWindow_.Calls(), (std::vector<std::string>{"SetBusyCursor(1)", "SetBusyCursor(0)"}));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(Page().AllClientsButton().isEnabled());
    EXPECT_GT(clock.Sleeps(), 0U); // it was retried before it failed
    // The lock is released and the table closed before the rows are read back.
    other.Cancel();
    other.Close();
    // DELTA is the telling row: nobody holds it and the update would have set it to false, yet it
    // must still be true. A failed statement may leave no row changed.
    EXPECT_EQ(Stored(), Initial());
}

// ---- The statement on the engine -------------------------------------------

TEST_F(FilerCustomizePageTest, TheEngineSetsTheBooleanOnEveryClientRow) {
    // No window is opened here. The data module's own table is closed so that the statements run
    // without it.
    dm_->Client().Close();
    // The values alternate, so from the second pass on each statement has to change all four rows.
    // Both spellings of each literal are covered.
    for (const std::string_view literal : {"TRUE", "FALSE", "True", "False", "TRUE"}) {
        SCOPED_TRACE(std::string(literal));
        Exec("UPDATE CLIENT SET SuppressInstructionsA=" + std::string(literal));
        EXPECT_EQ(Stored(), All(literal == "TRUE" || literal == "True"));
    }
}

// ---- Pictures ---------------------------------------------------------------

TEST_F(FilerCustomizePageTest, ThePageLooksRight) {
    // The two pictures differ in form and in box: ACME shows MISC with the box unchecked, BETA
    // shows NEC with it checked, where the lower one-up box reads "Copy 2".
    Open("ACME", ClientPage::CustomizeMISC);
    shell::testing::ExpectWindowLooksRight(*window_, "TqlClient_Customize");
    CloseWindow();
    Open("BETA", ClientPage::CustomizeNEC);
    shell::testing::ExpectWindowLooksRight(*window_, "TqlClient_Customize_NEC");
}

} // namespace
} // namespace filer_customize_page_test
} // namespace clients
