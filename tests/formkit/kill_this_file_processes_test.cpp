// Tools > Kill This File of the 1099-NEC window while another desktop (a
// forked child made while the window is open, on the same year database)
// uses the window's return table: it has the table open, is editing a
// return, or has changed a return inside a transaction it has not
// committed. Each time the window refuses with the error box, every stored
// return stays and the window shows them again; once nobody else uses the
// table the same command empties it.
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/support/second_process.h"

#include "engine/access/database.h"
#include "formkit/window/tax_child_menus.h"
#include "engine/access/table.h"

#include <string>

namespace formkit::testing {
namespace kill_this_file_processes_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// What the other desktop does to the return table before it holds.
enum class OtherHold { Open, Editing, UncommittedChange };

class KillThisFileProcessesTest : public TaxChildTest {
protected:
    // The 1099-NEC window over three stored returns of ACME.
    TTaxChild& OpenWithReturns() {
        Start();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        InsertStoredReturns(form->ReturnTable().GetTableName(), kClient,
                            {{{"TIN", "100000001"}, {"Name1", "ABLE"}},
                             {{"TIN", "100000002"}, {"Name1", "BAKER"}},
                             {{"TIN", "100000003"}, {"Name1", "CHARLIE"}}});
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        return *form;
    }

    // Kill This File chosen and confirmed; `refused`: the error box follows.
    void ChooseKillThisFile(TTaxChild& form, bool refused) {
        form.ToolsMenuOpened();
        QAction* item = form.Menus().Tools->findChild<QAction*>(QStringLiteral("muMainToolsKillThisFile"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        dialogs_.ExpectMessageBox(
            "You are requesting to DELETE all of the selected client's returns!\r\n\r\nAre you sure?", "Confirm",
            DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
        if (refused)
            dialogs_.ExpectMessageBox("Unable to erase existing records. Table may be in use by another user.",
                                      "Error", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        item->trigger();
        QCoreApplication::processEvents();
    }
};

TEST_F(KillThisFileProcessesTest, AnotherDesktopUsingTheReturnsKeepsEveryReturn) {
    struct Case {
        const char* name;
        OtherHold hold;
    };
    const Case cases[] = {
        {"the other has the table open", OtherHold::Open},
        {"the other edits a return", OtherHold::Editing},
        {"the other's uncommitted change", OtherHold::UncommittedChange},
    };
    TTaxChild& form = OpenWithReturns();
    const std::string file = DefaultDatabase();
    const std::string table = form.ReturnTable().GetTableName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OtherHold hold = c.hold;
        qytest::SecondProcess other([&](qytest::SecondProcess::Holder& holder) {
            zod::TZODDatabase database;
            database.SetDatabaseName("Theirs");
            database.SetDatabaseFileName(file);
            database.Password = std::string(datamodel::kCurrentYearPassword);
            database.MultiUser = true;
            database.SilentMode = true;
            database.Open();
            zod::TZODTable theirs;
            theirs.SetDatabaseName("Theirs");
            theirs.SetTableName(table);
            theirs.Open();
            theirs.First();
            if (hold == OtherHold::UncommittedChange) database.StartTransaction();
            if (hold != OtherHold::Open) {
                theirs.Edit();
                theirs.FieldByName("Name1").SetAsString("THEIRS");
            }
            if (hold == OtherHold::UncommittedChange) theirs.Post();
            holder.HoldUntilReleased();
            if (hold == OtherHold::Editing) theirs.Cancel();
            if (hold == OtherHold::UncommittedChange) database.Rollback();
            theirs.Close();
            database.Close();
            return std::string("let go");
        });
        ASSERT_TRUE(other.WaitUntilHeld());
        ChooseKillThisFile(form, true);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(StoredReturnCount(table), 3);
        EXPECT_TRUE(qytest::EndedWith(other.Release(), "let go"));
        EXPECT_TRUE(form.GetDataSet().Active());
        EXPECT_EQ(form.RecordCount(), 3);
    }

    ChooseKillThisFile(form, false);
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(StoredReturnCount(table), 0);
    EXPECT_EQ(form.RecordCount(), 0);
}

} // namespace
} // namespace kill_this_file_processes_test
} // namespace formkit::testing
