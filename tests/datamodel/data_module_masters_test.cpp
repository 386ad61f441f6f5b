// Tests of the data module's taxpayer masters: posting returns into
// Recipient and Employee, and filling returns from a chosen master entry.
#include "datamodel/table_writers.h"
#include "platform/dataset/data_set.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/datamodel/year_database_fixture.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace datamodel::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

using MasterValues = std::map<std::string, std::string>;

// Sets up both masters, open and empty, and the return tables for suffix 0001, which stay closed
// until a test opens them. A test usually adds a return, posts it through the module and then
// compares the master row, the current flag and the recorded main window calls.
class MastersTest : public YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        CreateRecipientTable(kCurrentYearDatabaseName);
        CreateEmployeeTable(kCurrentYearDatabaseName);
        // The suffix becomes part of the table name, so this one is reached as T0NE0001 later on.
        CreateT0NETable(kCurrentYearDatabaseName, "0001");
        CreateT006Table(kCurrentYearDatabaseName, "0001");
        CreateT0W2Table(kCurrentYearDatabaseName, "0001");
        CreateT00WTable(kCurrentYearDatabaseName, "0001");
        dm_->Recipient().Open();
        dm_->Employee().Open();
        // Both flags start as true, so a false later on is the trace of a post that wrote to that
        // master.
        dm_->SetRecipientMasterCurrent(true);
        dm_->SetEmployeeMasterCurrent(true);
    }
    void TearDown() override {
        // Verify signals a dialog script that wasn't met by throwing. Catching that here turns it
        // into a test failure and still lets the base TearDown run.
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }

    // Posts a return with `values` into `table` (opened) and leaves the
    // table on it; answers its Counter.
    int32_t AddReturn(zod::TZODTable& table, const MasterValues& values) {
        // Callers may pass the table closed or open; the loops below add several returns to the
        // same table.
        if (!table.Active()) table.Open();
        table.Insert();
        for (const auto& [field, value] : values) table.FieldByName(field).SetAsString(value);
        table.Post();
        // Counter isn't among the values the tests supply, so it is read back from the row after
        // Post. The posts to a master need it to name the return.
        return table.FieldByName("Counter").AsInteger();
    }

    // The fields of the master row with `tin`; empty when there is none.
    MasterValues MasterRow(zod::TZODTable& master, const std::string& tin, std::initializer_list<const char*> fields) {
        MasterValues row;
        // FindKey searches by the table's current index, which therefore has to begin with the
        // TIN. A hit also moves the master to that row, and callers may go on to edit it there.
        const std::array<platform::Variant, 1> key = {TextValue(tin)};
        // An empty map differs from any expected set of fields, so a missing master row shows as a
        // failed comparison.
        if (!master.FindKey(key)) return row;
        for (const char* field : fields) row[field] = master.FieldByName(field).AsString();
        return row;
    }

    // Complete enough to be posted as it stands. Tests that need a blank field copy the map and
    // change the copy.
    const MasterValues payee_ = {{"TIN", "123456789"}, {"TINType", "SSN"},   {"Name1", "ANN LEE"},
                           {"Street", "1 MAIN ST"}, {"City", "ERIE"}, {"State", "PA"},
                           {"Zip", "16501"},     {"Email", "ann@example.com"}, {"Foreign", "False"}};
    // An employee's name is held in separate parts, and the employee master requires both first
    // and last name besides the TIN.
    const MasterValues employee_ = {{"TIN", "987654321"}, {"FirstName", "BO"},    {"LastName", "DIAZ"},
                              {"Suffix", "JR"},     {"Street", "2 OAK"},    {"City", "YORK"},
                              {"State", "PA"},      {"ForeignState", ""}, {"CountryCode", ""}};
};

TEST_F(MastersTest, ANewPayeeIsAddedWithItsFieldsAndTheFlagCleared) {
    zod::TZODTable& nec = Table("T0NE0001");
    const int32_t counter = AddReturn(nec, payee_);
    // The return is identified twice, by the table's current row and by its Counter, and the two
    // have to agree.
    dm_->PostToRecipientMaster(nec, counter);

    zod::TZODTable& master = dm_->Recipient();
    EXPECT_EQ(master.RecordCount(), 1);
    EXPECT_EQ(MasterRow(master, "123456789", {"TIN", "TINType", "Name1", "Street", "City", "State", "Zip", "Email"}),
              (MasterValues{{"TIN", "123456789"}, {"TINType", "SSN"}, {"Name1", "ANN LEE"}, {"Street", "1 MAIN ST"},
                      {"City", "ERIE"}, {"State", "PA"}, {"Zip", "16501"}, {"Email", "ann@example.com"}}));
    // Only the flag of the master that was written drops; the employee master's flag keeps its
    // value.
    EXPECT_FALSE(dm_->RecipientMasterCurrent());
    EXPECT_TRUE(dm_->EmployeeMasterCurrent());
    // The timer is off while the master row is written, and on again after.
    EXPECT_EQ(mainWindow_.Calls(), (std::vector<std::string>{"StopMessageTimer", "StartMessageTimer"}));
    EXPECT_TRUE(mainWindow_.TimerRunning());
}

TEST_F(MastersTest, AnUnchangedPayeeWritesNothingAndAChangedOneIsEdited) {
    zod::TZODTable& nec = Table("T0NE0001");
    const int32_t counter = AddReturn(nec, payee_);
    dm_->PostToRecipientMaster(nec, counter);
    // The first post cleared the flag. It is raised again by hand, so that the next post can show
    // whether it clears it.
    dm_->SetRecipientMasterCurrent(true);
    const size_t callsAfterFirst = mainWindow_.Calls().size();

    dm_->PostToRecipientMaster(nec, counter);
    EXPECT_TRUE(dm_->RecipientMasterCurrent());
    // No further calls means that the comparison comes before the message timer is stopped: an
    // unchanged payee doesn't even interrupt it.
    EXPECT_EQ(mainWindow_.Calls().size(), callsAfterFirst);

    // The return is changed, not the master. It stays the same row with the same Counter, so the
    // Counter from above is still valid.
    nec.Edit();
    nec.FieldByName("Street").SetAsString("9 ELM AVE");
    nec.Post();
    dm_->PostToRecipientMaster(nec, counter);
    zod::TZODTable& master = dm_->Recipient();
    EXPECT_FALSE(dm_->RecipientMasterCurrent());
    // The row with the same TIN was edited in place; a second row for the payee would make this 2.
    EXPECT_EQ(master.RecordCount(), 1);
    EXPECT_EQ(MasterRow(master, "123456789", {"Street", "Name1"}),
              (MasterValues{{"Street", "9 ELM AVE"}, {"Name1", "ANN LEE"}}));
}

// Returns that are not posted: blank required fields, another return's
// Counter, a closed return table or master.
TEST_F(MastersTest, ReturnsWithoutTheRequiredFieldsOrOnAnotherRowAreNotPosted) {
    struct Case {
        const char* name;
        const char* field;
        const char* value;
        // Added to the real Counter of the row. With 1 the call names a return other than the one
        // the table stands on, and the post has to refuse it.
        int32_t counterOffset;
        bool closeMaster;
    };
    const Case cases[] = {
        {"blank TIN", "TIN", "   ", 0, false},
        {"blank Name1", "Name1", "  ", 0, false},
        {"another Counter", "City", "ERIE", 1, false},
        {"master closed", "City", "ERIE", 0, true},
    };
    zod::TZODTable& nec = Table("T0NE0001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterValues values = payee_;
        // Replaces one field in the copy. In the last two cases ERIE is the payee's own city, so
        // the return stays complete and the refusal comes from the Counter or the closed master.
        values[c.field] = c.value;
        const int32_t counter = AddReturn(nec, values);
        // The master is closed just for the call and opened again afterwards, because the record
        // count is read from the open table.
        if (c.closeMaster) dm_->Recipient().Close();
        dm_->PostToRecipientMaster(nec, counter + c.counterOffset);
        if (c.closeMaster) dm_->Recipient().Open();
        EXPECT_EQ(dm_->Recipient().RecordCount(), 0);
        EXPECT_TRUE(dm_->RecipientMasterCurrent());
    }
    // With the return table closed there is no current row to compare, and the post has to end
    // quietly whatever Counter it gets.
    nec.Close();
    dm_->PostToRecipientMaster(nec, 1);
    EXPECT_EQ(dm_->Recipient().RecordCount(), 0);
    // None of the refused posts reached the stage where the message timer is stopped.
    EXPECT_TRUE(mainWindow_.Calls().empty());
}

TEST_F(MastersTest, AnEmployeeNeedsTinLastAndFirstName) {
    zod::TZODTable& w2 = Table("T0W20001");
    // Each pass blanks one of the three required fields with a single space, which has to count as
    // empty. The returns pile up in the W-2 table, but the post looks at the newest, current one.
    for (const char* field : {"TIN", "LastName", "FirstName"}) {
        SCOPED_TRACE(field);
        MasterValues values = employee_;
        values[field] = " ";
        // Arguments are evaluated before the call, so AddReturn has already put the table on the
        // new return when the post begins.
        dm_->PostToEmployeeMaster(w2, AddReturn(w2, values));
        EXPECT_EQ(dm_->Employee().RecordCount(), 0);
    }
    EXPECT_TRUE(dm_->EmployeeMasterCurrent());

    // The same employee with all three fields filled is accepted, so the refusals above were due
    // to the blanks. The recipient flag stays untouched.
    dm_->PostToEmployeeMaster(w2, AddReturn(w2, employee_));
    EXPECT_FALSE(dm_->EmployeeMasterCurrent());
    EXPECT_TRUE(dm_->RecipientMasterCurrent());
    EXPECT_EQ(MasterRow(dm_->Employee(), "987654321", {"FirstName", "LastName", "Suffix", "Street", "City"}),
              (MasterValues{{"FirstName", "BO"}, {"LastName", "DIAZ"}, {"Suffix", "JR"}, {"Street", "2 OAK"},
                      {"City", "YORK"}}));
}

// A master that refuses the write: the error is swallowed, the master row
// cancelled, the flag kept and the timer on again.
TEST_F(MastersTest, AFailedMasterWriteIsSwallowed) {
    zod::TZODTable& master = dm_->Recipient();
    master.Close();
    // The master is reopened as read-only, so it passes the check for an open table and fails only
    // when the row is to be written.
    master.SetReadOnly(true);
    master.Open();
    zod::TZODTable& nec = Table("T0NE0001");
    EXPECT_NO_THROW(dm_->PostToRecipientMaster(nec, AddReturn(nec, payee_)));
    // Browse state shows that no half-made insert is left pending in the master; a later move or
    // post would otherwise stumble over it.
    EXPECT_EQ(master.State(), platform::dsBrowse);
    EXPECT_EQ(master.RecordCount(), 0);
    // The flag reports writes that succeeded, so a failed one must not clear it.
    EXPECT_TRUE(dm_->RecipientMasterCurrent());
    EXPECT_TRUE(mainWindow_.TimerRunning());
    EXPECT_EQ(nec.State(), platform::dsBrowse);
}

// W-2G returns have no DeliveryPoint: the field is left out of the copy and
// of the comparison, so the master keeps its delivery point and an
// otherwise unchanged payee writes nothing.
TEST_F(MastersTest, AFieldOneTableLacksIsNeitherCopiedNorCompared) {
    zod::TZODTable& w2g = Table("T00W0001");
    const int32_t counter = AddReturn(w2g, payee_);
    dm_->PostToRecipientMaster(w2g, counter);
    zod::TZODTable& master = dm_->Recipient();
    ASSERT_EQ(master.RecordCount(), 1);
    // A new master row gets an empty delivery point, since the W-2G return has none to offer.
    EXPECT_EQ(MasterRow(master, "123456789", {"DeliveryPoint", "Name1"}),
              (MasterValues{{"DeliveryPoint", ""}, {"Name1", "ANN LEE"}}));
    // MasterRow has just left the master on the payee's row, so this edit changes that row.
    master.Edit();
    master.FieldByName("DeliveryPoint").SetAsString("07");
    master.Post();

    dm_->SetRecipientMasterCurrent(true);
    // The master's "07" has no counterpart in the return. Taking the lacking field for an empty
    // text would find a difference, clear the flag and wipe the "07".
    dm_->PostToRecipientMaster(w2g, counter);
    EXPECT_TRUE(dm_->RecipientMasterCurrent());
    EXPECT_EQ(MasterRow(master, "123456789", {"DeliveryPoint"}), (MasterValues{{"DeliveryPoint", "07"}}));
}

// A module made without the lookups cannot fill a return from a master: the
// fill raises the engine's 30339 naming itself, before it touches the
// return or shows anything.
TEST_F(MastersTest, AFillWithoutItsLookupRaisesNamingTheFill) {
    struct Case {
        const char* table;
        // Wraps the two fills behind one signature, so a single loop can check both.
        std::function<bool(TQLDM&, platform::TDataSet&)> fill;
        const char* operation;
    };
    const Case cases[] = {
        {"T0NE0001", [](TQLDM& dm, platform::TDataSet& t) { return dm.FillFromRecipientLookup(t); },
         "FillFromRecipientLookup"},
        {"T0W20001", [](TQLDM& dm, platform::TDataSet& t) { return dm.FillFromEmployeeLookup(t); },
         "FillFromEmployeeLookup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        zod::TZODTable& table = Table(c.table);
        table.Open();
        // Caught by hand because both the error number and the full message are checked, including
        // the name of the fill that raised it.
        try {
            c.fill(*dm_, table);
            // Reached only when the fill returns normally. Without it a fill that didn't raise
            // would go unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const zod::EZODException& error) {
            EXPECT_EQ(error.NativeError(), 30339);
            EXPECT_EQ(error.Message(), std::string("The method '") + c.operation +
                                           "' not overrided in class 'TQLDM' - Native error: 30339");
        }
        // The error comes before the insert, so the return table has neither a pending nor a
        // stored row.
        EXPECT_EQ(table.State(), platform::dsBrowse);
        EXPECT_EQ(table.RecordCount(), 0);
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
    EXPECT_TRUE(mainWindow_.Calls().empty());
}

// Adds a scripted lookup and one entry in each master, so a fill can run to its end. Tests steer
// the lookup through `choice_` and see from `lookups_` whether it was asked.
class MasterFillTest : public MastersTest {
protected:
    // The module gets the scripted lookup for both masters.
    TQLDMCollaborators Collaborators() override {
        // Captures the fixture, not a copy of the choice, so a test can change `choice_` after the
        // module has been built. This override is reached only once the fixture is constructed; a
        // call from a base constructor would get the base version.
        const MasterLookup lookup = [this](zod::TZODTable& master) { return Choose(master); };
        return {program_, mainWindow_, dialogs_, application_, lookup, lookup};
    }
    void SetUp() override {
        MastersTest::SetUp();
        AddMasterRow(dm_->Recipient(), payee_);
        // MasterValues holds texts, so the Withhold flag is set in a second step on the row just
        // posted, which is still current.
        dm_->Recipient().Edit();
        dm_->Recipient().FieldByName("Withhold").SetAsBoolean(true);
        dm_->Recipient().Post();
        AddMasterRow(dm_->Employee(), employee_);
    }
    // Writes straight to the master, which has to be open already. The module's posting isn't
    // involved, so no main window calls are recorded.
    void AddMasterRow(zod::TZODTable& master, const MasterValues& values) {
        master.Insert();
        for (const auto& [field, value] : values) master.FieldByName(field).SetAsString(value);
        master.Post();
    }
    // The scripted lookup: positions on `choice_`, or cancels when empty.
    bool Choose(zod::TZODTable& master) {
        // Counted before the cancel check, so a cancelled lookup counts as well.
        ++lookups_;
        if (choice_.empty()) return false;
        // One lookup serves both masters, so the index is picked by table name before the search
        // by TIN.
        master.SetIndexName(master.GetTableName() == "Recipient" ? "RECIPIENT" : "EMPLOYEE");
        const std::array<platform::Variant, 1> key = {TextValue(choice_)};
        // A TIN that isn't in the master answers false, the same as a cancelled lookup.
        return master.FindKey(key);
    }
    std::string choice_ = "123456789";
    int lookups_ = 0;
};

// The state withholding notice belongs to 1099-NEC (also MISC and W-2G),
// not to 1099-INT; both returns get the payee's fields in a new return.
TEST_F(MasterFillTest, ABrowsingReturnGetsANewRowWithThePayeeAndTheNoticeWhereItApplies) {
    struct Case {
        const char* table;
        std::vector<std::string> calls;
    };
    // Withhold is set for this payee, so NEC and W-2G show the notice with the master's name in
    // it. INT makes no status call at all, not even one to clear the line.
    const Case cases[] = {
        {"T0NE0001", {"SetMessageColor(255)", "ShowStatusMessage(STATE W/H REQUIRED FOR ANN LEE)"}},
        {"T0060001", {}},
        {"T00W0001", {"SetMessageColor(255)", "ShowStatusMessage(STATE W/H REQUIRED FOR ANN LEE)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        zod::TZODTable& table = Table(c.table);
        table.Open();
        // The recorded calls add up over the loop, so the count before the fill marks where this
        // case's own calls begin.
        const size_t calls = mainWindow_.Calls().size();
        EXPECT_TRUE(dm_->FillFromRecipientLookup(table));
        // The new row is filled but not posted; storing or dropping it is left to the caller.
        EXPECT_EQ(table.State(), platform::dsInsert);
        EXPECT_EQ(table.FieldByName("Name1").AsString(), "ANN LEE");
        EXPECT_EQ(table.FieldByName("Street").AsString(), "1 MAIN ST");
        EXPECT_EQ(table.FieldByName("TIN").AsString(), "123456789");
        EXPECT_EQ(std::vector<std::string>(mainWindow_.Calls().begin() + static_cast<std::ptrdiff_t>(calls),
                                           mainWindow_.Calls().end()),
                  c.calls);
        // Drops the unposted row, so the table isn't left in insert state when the next case
        // starts.
        table.Cancel();
    }
}

TEST_F(MasterFillTest, APayeeWithoutWithholdingClearsTheStatusLine) {
    // Turns off the flag that SetUp had set. For a NEC return the status line is then cleared, so
    // a notice about an earlier payee can't linger.
    dm_->Recipient().Edit();
    dm_->Recipient().FieldByName("Withhold").SetAsBoolean(false);
    dm_->Recipient().Post();
    zod::TZODTable& nec = Table("T0NE0001");
    nec.Open();
    EXPECT_TRUE(dm_->FillFromRecipientLookup(nec));
    EXPECT_EQ(mainWindow_.Calls(), (std::vector<std::string>{"ClearStatusMessage"}));
}

// An existing return is overwritten only after Yes to the Edit-mode
// question; No leaves it unchanged.
TEST_F(MasterFillTest, AnEditedReturnAsksBeforeItIsOverwritten) {
    const std::string question = "You are currently in an \"Edit\" mode!\r\n\r\nTaxpayer information will be "
                                 "overwritten!\r\n\r\nAre you sure?";
    zod::TZODTable& intTable = Table("T0060001");
    AddReturn(intTable, {{"TIN", "111111111"}, {"Name1", "OLD NAME"}});

    // The answer has to be scripted before the fill, which asks while it runs.
    dialogs_.ExpectMessageBox(question, "Warning", DialogButtons::YesNo, DialogIcon::Warning, DialogResult::No);
    // The question depends on this state: a browsing return gets a new row instead and nothing is
    // asked.
    intTable.Edit();
    EXPECT_FALSE(dm_->FillFromRecipientLookup(intTable));
    EXPECT_EQ(intTable.FieldByName("Name1").AsString(), "OLD NAME");
    EXPECT_EQ(intTable.FieldByName("TIN").AsString(), "111111111");
    // Ends the test if no prompt was recorded, because back() on an empty list would be undefined.
    ASSERT_FALSE(dialogs_.Prompts().empty());
    EXPECT_EQ(dialogs_.Prompts().back().DefaultButton, 2);

    dialogs_.ExpectMessageBox(question, "Warning", DialogButtons::YesNo, DialogIcon::Warning, DialogResult::Yes);
    // The return is still in edit state, as No didn't cancel the edit. The second fill therefore
    // asks again and this time gets Yes.
    EXPECT_TRUE(dm_->FillFromRecipientLookup(intTable));
    EXPECT_EQ(intTable.State(), platform::dsEdit);
    EXPECT_EQ(intTable.FieldByName("Name1").AsString(), "ANN LEE");
    intTable.Post();
    // The payee replaced the old values in the same row; no second return was added.
    EXPECT_EQ(intTable.RecordCount(), 1);
}

TEST_F(MasterFillTest, ACancelledLookupOrAClosedMasterCopiesNothing) {
    zod::TZODTable& nec = Table("T0NE0001");
    nec.Open();
    choice_.clear();
    EXPECT_FALSE(dm_->FillFromRecipientLookup(nec));
    // Nothing was inserted, so the return is opened for writing only after a master entry has been
    // chosen.
    EXPECT_EQ(nec.State(), platform::dsBrowse);
    EXPECT_EQ(lookups_, 1);

    choice_ = "123456789";
    dm_->Recipient().Close();
    EXPECT_FALSE(dm_->FillFromRecipientLookup(nec));
    // Still 1: a closed master ends the fill before the lookup is asked, even though a valid
    // choice is set.
    EXPECT_EQ(lookups_, 1);
    EXPECT_EQ(nec.State(), platform::dsBrowse);
}

TEST_F(MasterFillTest, AReadOnlyReturnEndsWithTheErrorBoxAndTheSilentAbort) {
    zod::TZODTable& nec = Table("T0NE0001");
    // The mode is set before opening, so the table opens normally and the failure appears when the
    // fill tries to start a new row.
    nec.SetReadOnly(true);
    nec.Open();
    dialogs_.ExpectMessageBox("File is locked and cannot be altered.", "Error", DialogButtons::Ok,
                              DialogIcon::Error, DialogResult::Ok);
    // The user is told by the box, and EAbort then stops the caller's work without a second
    // message, so callers must let it pass.
    EXPECT_THROW(dm_->FillFromRecipientLookup(nec), platform::EAbort);
    EXPECT_EQ(nec.State(), platform::dsBrowse);
}

TEST_F(MasterFillTest, AnEmployeeFillsAW2WithoutANotice) {
    // The default choice is the payee's TIN, which the employee master doesn't hold.
    choice_ = "987654321";
    zod::TZODTable& w2 = Table("T0W20001");
    // All three values differ from the master's, so each one shows whether it was overwritten.
    AddReturn(w2, {{"TIN", "555555555"}, {"FirstName", "X"}, {"LastName", "Y"}});
    w2.Edit();
    dialogs_.ExpectMessageBox(
        "You are currently in an \"Edit\" mode!\r\n\r\nEmployee information will be overwritten!\r\n\r\nAre you sure?",
        "Warning", DialogButtons::YesNo, DialogIcon::Warning, DialogResult::Yes);
    EXPECT_TRUE(dm_->FillFromEmployeeLookup(w2));
    EXPECT_EQ(w2.FieldByName("TIN").AsString(), "987654321");
    EXPECT_EQ(w2.FieldByName("FirstName").AsString(), "BO");
    EXPECT_EQ(w2.FieldByName("LastName").AsString(), "DIAZ");
    EXPECT_EQ(w2.FieldByName("City").AsString(), "YORK");
    // The status line belongs to the recipient fills; an employee fill neither sets nor clears it.
    EXPECT_TRUE(mainWindow_.Calls().empty());
}

} // namespace
} // namespace datamodel::testing
