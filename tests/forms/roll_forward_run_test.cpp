// The roll forward's copying over real return tables of a year database:
// the 1099-NEC defaults (voids excluded, a new calendar year) carrying the
// recipient, TIN-matching, W-9 and B-notice data but no amounts or state
// lines; 1099-MISC carrying amounts and indicators; a CFSP code outside
// the program dropped; a void return arriving non-void when voids are
// kept; two runs appending twice; a failing return excluded while the run
// goes on; and the user's Cancel stopping the run. The carried columns
// come from each form's description, its columns by role among them: a
// form without a void role keeps every return, and a role the form names
// otherwise or lacks is carried under its own name or not at all. The
// 1098's hooks leave behind a return not occupied to the year's end.
#include "formkit/files/roll_forward_run.h"

#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "forms/common/form1099_roles.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "forms/w2/w2_description.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace formkit {
namespace roll_forward_run_test {
namespace {

using Texts = std::vector<std::string>;

// Keeps both sides of a roll forward in one year database: tables ending in PRIOR play the prior
// year, tables ending in C001 the client's current year. A test fills the first with Prior, opens
// the second with Target, runs RollForwardReturns with Hooks and reads the result back with
// Column. Nothing here empties a table, so rows stay until the test ends.
class RollForwardRunTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The base fixture is set up first, since the tables are then created by the year database's
    // name. Both forms get a source and a target table; a test of another form creates its own
    // pair, as the 1098 test does.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "PRIOR");
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "C001");
        datamodel::CreateT00ATable(datamodel::kCurrentYearDatabaseName, "PRIOR");
        datamodel::CreateT00ATable(datamodel::kCurrentYearDatabaseName, "C001");
    }

    // Three prior-year returns of `table`: ANN (printed, CFSP "CA", W-9
    // and B-notice dates, a note, state line 1), BOB (void) and CAL (CFSP
    // "TX", no dates).
    zod::TZODTable& Prior(const char* table) {
        // Call this once per table in a test: each call appends the three rows again, and the
        // expected counts and lists would no longer match.
        zod::TZODTable& prior = Table(table);
        prior.Open();
        struct Row {
            const char* name;
            bool isVoid;
            const char* cfsp;
        };
        // The order matters, because the tests compare whole columns in row order. The void return
        // stands between two good ones, so a run that stopped at it instead of skipping it would
        // lose CAL.
        for (const Row& row : {Row{"ANN", false, "CA"}, Row{"BOB", true, ""}, Row{"CAL", false, "TX"}}) {
            prior.Append();
            prior.FieldByName("Id").SetAsString("C001");
            prior.FieldByName("Name1").SetAsString(row.name);
            prior.FieldByName("TINType").SetAsString("SSN");
            // BOB and CAL share a TIN, so a test that must tell those two apart has to look at
            // Name1.
            prior.FieldByName("TIN").SetAsString(std::string(row.name) == "ANN" ? "123456789" : "222334444");
            prior.FieldByName("Street").SetAsString("1 MAIN ST");
            prior.FieldByName("City").SetAsString("SACRAMENTO");
            prior.FieldByName("State").SetAsString("CA");
            prior.FieldByName("Zip").SetAsString("95814");
            prior.FieldByName("Void").SetAsBoolean(row.isVoid);
            prior.FieldByName("CFSP").SetAsString(row.cfsp);
            // Every row has amounts other than zero, so a zero in the target shows that the amount
            // was not carried and not that the source was empty.
            prior.FieldByName("Nonemployee").SetAsCurrency(12345000);
            prior.FieldByName("Federal").SetAsCurrency(10000);
            // Only ANN has the optional data. CAL leaves these columns unset, which is why the
            // expected lists pair ANN's value with an empty text, as in "called twice" and "" for
            // Notes.
            if (std::string(row.name) == "ANN") {
                prior.FieldByName("Printed").SetAsBoolean(true);
                prior.FieldByName("CorrectedG").SetAsBoolean(true);
                prior.FieldByName("BulkTinResult").SetAsString("0");
                prior.FieldByName("BulkTinId").SetAsInteger(42);
                prior.FieldByName("W9Date").SetAsDateTime(platform::EncodeDate(2023, 2, 1));
                prior.FieldByName("B1Date").SetAsDateTime(platform::EncodeDate(2023, 5, 2));
                prior.FieldByName("B2Date").SetAsDateTime(platform::EncodeDate(2023, 9, 3));
                prior.FieldByName("Notes").SetAsString("called twice");
                prior.FieldByName("State1").SetAsString("CA");
                prior.FieldByName("State1Income").SetAsCurrency(5000000);
            }
            prior.Post();
        }
        return prior;
    }

    // Opens the table without clearing it, so a second run in the same test adds its rows after
    // those of the first.
    zod::TZODTable& Target(const char* table) {
        zod::TZODTable& target = Table(table);
        target.Open();
        return target;
    }

    // The least a run needs: a CFSP test that knows only CA, so that CAL's TX is dropped, and the
    // client's Id for each new row. Progress is not set here, so runs with these hooks also cover
    // a roll forward that nobody watches.
    static RollForwardHooks Hooks() {
        RollForwardHooks hooks;
        hooks.IsCfspState = [](std::string_view code) { return code == "CA"; };
        hooks.OnNewRecord = [](platform::TDataSet& target) { target.FieldByName("Id").SetAsString("C001"); };
        return hooks;
    }

    // Walks the table to its end and leaves the cursor there. A caller that then wants a single
    // field has to move to a row first, with First or Last.
    static Texts Column(platform::TDataSet& table, const char* field) {
        Texts values;
        for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(field).AsString());
        return values;
    }
};

TEST_F(RollForwardRunTest, NecDefaultsCarryTheRecipientButNoAmounts) {
    zod::TZODTable& prior = Prior("T0NEPRIOR");
    zod::TZODTable& target = Target("T0NEC001");
    const RollForwardChoices choices{.ExcludeVoids = true, .ZeroNumerics = true, .EraseNotes = false};
    // The counts are the returns copied and the returns excluded: ANN and CAL arrive and BOB is
    // left out as void, which gives 2 and 1.
    EXPECT_EQ(RollForwardReturns(prior, target, forms::misc_nec::kNecDescription, choices, Hooks()), (RollForwardCounts{2, 1}));
    EXPECT_EQ(Column(target, "Name1"), (Texts{"ANN", "CAL"}));
    EXPECT_EQ(Column(target, "TIN"), (Texts{"123456789", "222334444"}));
    EXPECT_EQ(Column(target, "City"), (Texts{"SACRAMENTO", "SACRAMENTO"}));
    EXPECT_EQ(Column(target, "CFSP"), (Texts{"CA", ""})) << "TX is outside the program";
    EXPECT_EQ(Column(target, "Notes"), (Texts{"called twice", ""}));
    EXPECT_EQ(Column(target, "BulkTinResult"), (Texts{"0", ""}));
    // Column left the cursor at the end of the table, so it goes back to ANN, the one row with a
    // TIN-matching id and dates.
    target.First();
    EXPECT_EQ(target.FieldByName("BulkTinId").AsInteger(), 42);
    EXPECT_EQ(target.FieldByName("W9Date").AsDateTime(), platform::EncodeDate(2023, 2, 1));
    EXPECT_EQ(target.FieldByName("B1Date").AsDateTime(), platform::EncodeDate(2023, 5, 2));
    EXPECT_EQ(target.FieldByName("B2Date").AsDateTime(), platform::EncodeDate(2023, 9, 3));
    // A new calendar year: no amounts, state lines or indicators.
    for (target.First(); !target.Eof(); target.Next()) {
        // ANN had all of these set in the prior year, the state line and both indicators included,
        // so her row is the one that proves they were left behind; CAL's proves it for the two
        // amounts only.
        EXPECT_EQ(target.FieldByName("Nonemployee").AsCurrency(), 0);
        EXPECT_EQ(target.FieldByName("Federal").AsCurrency(), 0);
        EXPECT_EQ(target.FieldByName("State1").AsString(), "");
        EXPECT_EQ(target.FieldByName("State1Income").AsCurrency(), 0);
        EXPECT_FALSE(target.FieldByName("Printed").AsBoolean());
        EXPECT_FALSE(target.FieldByName("CorrectedG").AsBoolean());
        EXPECT_FALSE(target.FieldByName("Void").AsBoolean());
    }
    EXPECT_EQ(Column(prior, "Name1"), (Texts{"ANN", "BOB", "CAL"})) << "the prior year is only read";
}

// The 1098: a prior-year return not occupied to December 31 of that year
// is left behind; a rolled one is occupied the whole program year and
// keeps its shares, loan and property; box 10 comes along unless the
// dialog's "Other" box is ticked, the amounts only when the year is not
// initialized.
TEST_F(RollForwardRunTest, The1098SkipsAPeriodEndingBeforeTheYearEndAndResetsThePeriod) {
    // SetUp makes only the NEC and MISC tables, so the 1098 pair is created here, before Table
    // opens either of them.
    datamodel::CreateT003Table(datamodel::kCurrentYearDatabaseName, "PRIOR");
    datamodel::CreateT003Table(datamodel::kCurrentYearDatabaseName, "C001");
    zod::TZODTable& prior = Table("T003PRIOR");
    prior.Open();
    struct Owner {
        const char* name;
        // The end of the occupied period as a date number, where 0 stands for no date at all.
        double to;
    };
    // One owner for each outcome: ANN's period ends exactly on the last day of the year and is
    // rolled, BOB's ends in June and is not, and CAL has no end date, which counts as not reaching
    // the year's end.
    for (const Owner& owner : {Owner{"ANN", platform::EncodeDate(2023, 12, 31)},
                               Owner{"BOB", platform::EncodeDate(2023, 6, 30)}, Owner{"CAL", 0}}) {
        prior.Append();
        prior.FieldByName("Id").SetAsString("C001");
        prior.FieldByName("Name1").SetAsString(owner.name);
        prior.FieldByName("OwnedFrom").SetAsDateTime(platform::EncodeDate(2023, 1, 1));
        // For CAL the column is not written at all, so the run meets a field without a value and
        // not a stored zero date.
        if (owner.to != 0) prior.FieldByName("OwnedTo").SetAsDateTime(owner.to);
        prior.FieldByName("TotalShares").SetAsFloat(250);
        prior.FieldByName("MntPaidPct").SetAsFloat(50);
        prior.FieldByName("Origination").SetAsDateTime(platform::EncodeDate(2019, 6, 1));
        prior.FieldByName("Acquisition").SetAsDateTime(platform::EncodeDate(2023, 3, 1));
        prior.FieldByName("PropertyAddress1").SetAsString("12 OAK ST");
        prior.FieldByName("Desc1").SetAsString("ESCROW");
        prior.FieldByName("Interest").SetAsCurrency(5'027'300);
        prior.Post();
    }
    struct Case {
        const char* name;
        RollForwardChoices choices;
        const char* desc1;
        int64_t interest;
    };
    // The two choices are set opposite to each other, so each expected value can be traced to one
    // of them: Desc1 follows Other, giving ESCROW and then nothing, while Interest follows
    // ZeroNumerics, giving 0 and then 5027300.
    const Case cases[] = {
        {"a new year with box 10", {.ZeroNumerics = true, .Other = false}, "ESCROW", 0},
        {"the amounts without box 10", {.ZeroNumerics = false, .Other = true}, "", 5'027'300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zod::TZODTable& target = Target("T003C001");
        // ANN is copied, and BOB and CAL count as excluded although neither is void: returns that
        // the form's own hooks turn away go into the same count.
        EXPECT_EQ(RollForwardReturns(prior, target, forms::mortgage::k1098Description, c.choices, Hooks()),
                  (RollForwardCounts{1, 2}));
        // Both cases append to the same table, so the second run leaves two rows for ANN. The last
        // one is the row this case made.
        target.Last();
        EXPECT_EQ(target.FieldByName("Name1").AsString(), "ANN");
        // The source period was the whole of 2023. The target has the whole of 2024, so the dates
        // are set anew and not copied.
        EXPECT_EQ(target.FieldByName("OwnedFrom").AsDateTime(), platform::EncodeDate(2024, 1, 1));
        EXPECT_EQ(target.FieldByName("OwnedTo").AsDateTime(), platform::EncodeDate(2024, 12, 31));
        EXPECT_EQ(target.FieldByName("TotalShares").AsFloat(), 250);
        EXPECT_EQ(target.FieldByName("MntPaidPct").AsFloat(), 50);
        EXPECT_EQ(target.FieldByName("Origination").AsDateTime(), platform::EncodeDate(2019, 6, 1));
        // The acquisition date stays behind in both cases, even when the amounts are carried,
        // while the origination date above comes along. An unset field and a zero date are both
        // accepted as empty.
        EXPECT_TRUE(target.FieldByName("Acquisition").IsNull() || target.FieldByName("Acquisition").AsDateTime() == 0);
        EXPECT_EQ(target.FieldByName("PropertyAddress1").AsString(), "12 OAK ST");
        EXPECT_EQ(target.FieldByName("Desc1").AsString(), c.desc1);
        EXPECT_EQ(target.FieldByName("Interest").AsCurrency(), c.interest);
    }
}

TEST_F(RollForwardRunTest, MiscCarriesAmountsAndIndicatorsWhenTheYearIsNotInitialized) {
    zod::TZODTable& prior = Prior("T00APRIOR");
    zod::TZODTable& target = Target("T00AC001");
    const RollForwardChoices choices{.ExcludeVoids = true, .ZeroNumerics = false, .EraseNotes = true};
    // BOB is still excluded, since leaving the year uninitialized changes which columns are
    // carried and not which returns.
    EXPECT_EQ(RollForwardReturns(prior, target, forms::misc_nec::kMiscDescription, choices, Hooks()), (RollForwardCounts{2, 1}));
    target.First();
    // These are ANN's values unchanged, the cursor being on the first row. The NEC test expects
    // zero or empty for the same columns, and ZeroNumerics makes the difference.
    EXPECT_EQ(target.FieldByName("Nonemployee").AsCurrency(), 12345000);
    EXPECT_EQ(target.FieldByName("Federal").AsCurrency(), 10000);
    EXPECT_EQ(target.FieldByName("State1").AsString(), "CA");
    EXPECT_EQ(target.FieldByName("State1Income").AsCurrency(), 5000000);
    EXPECT_TRUE(target.FieldByName("Printed").AsBoolean());
    EXPECT_TRUE(target.FieldByName("CorrectedG").AsBoolean());
    EXPECT_EQ(Column(target, "Notes"), (Texts{"", ""})) << "notes erased";
}

TEST_F(RollForwardRunTest, KeptVoidsArriveNonVoidAndTwoRunsAppendTwice) {
    zod::TZODTable& prior = Prior("T0NEPRIOR");
    zod::TZODTable& target = Target("T0NEC001");
    const RollForwardChoices keepVoids{.ExcludeVoids = false, .ZeroNumerics = true, .EraseNotes = false};
    EXPECT_EQ(RollForwardReturns(prior, target, forms::misc_nec::kNecDescription, keepVoids, Hooks()), (RollForwardCounts{3, 0}));
    // Nothing rewinds the prior table between the runs, so the run itself has to start at its
    // first row. Nor does it look for returns already rolled: the same three are appended once
    // more.
    EXPECT_EQ(RollForwardReturns(prior, target, forms::misc_nec::kNecDescription, keepVoids, Hooks()), (RollForwardCounts{3, 0}));
    EXPECT_EQ(Column(target, "Name1"), (Texts{"ANN", "BOB", "CAL", "ANN", "BOB", "CAL"}));
    // BOB is void in the prior table and arrives twice here, as the second and the fifth row, so
    // those two rows carry the proof.
    for (target.First(); !target.Eof(); target.Next()) EXPECT_FALSE(target.FieldByName("Void").AsBoolean());
}

TEST_F(RollForwardRunTest, AFailingReturnIsExcludedAndCancelStopsTheRun) {
    zod::TZODTable& prior = Prior("T0NEPRIOR");
    zod::TZODTable& target = Target("T0NEC001");
    const RollForwardChoices choices{.ExcludeVoids = false, .ZeroNumerics = true, .EraseNotes = false};
    RollForwardHooks failing = Hooks();
    int made = 0;
    failing.OnNewRecord = [&made](platform::TDataSet& row) {
        row.FieldByName("Id").SetAsString("C001");
        // No return is excluded as void, so the second new row is BOB's. The hook throws after
        // writing the Id, which leaves a half-filled row that the run must discard before it goes
        // on to CAL.
        if (++made == 2) throw std::runtime_error("refused");
    };
    EXPECT_EQ(RollForwardReturns(prior, target, forms::misc_nec::kNecDescription, choices, failing), (RollForwardCounts{2, 1}));
    EXPECT_EQ(Column(target, "Name1"), (Texts{"ANN", "CAL"}));
    // Browse state shows that the refused row was cancelled and is not still waiting to be posted.
    EXPECT_EQ(target.State(), platform::dsBrowse);

    RollForwardHooks cancelled = Hooks();
    std::vector<int32_t> reads;
    // The hook gets the number of returns read so far and answers whether to go on: true after the
    // first, false after the second. CAL is therefore never read, and the numbers seen are 1 and
    // 2.
    cancelled.Progress = [&reads](int32_t read, const RollForwardCounts&) {
        reads.push_back(read);
        return read < 2;
    };
    // Cancel leaves the run as an EAbort that the caller must catch, whereas an error in a single
    // return, as above, is only counted.
    EXPECT_THROW(RollForwardReturns(prior, target, forms::misc_nec::kNecDescription, choices, cancelled), platform::EAbort);
    EXPECT_EQ(reads, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(target.State(), platform::dsBrowse);
}

TEST_F(RollForwardRunTest, AFormWithoutAVoidRoleExcludesNoReturn) {
    zod::TZODTable& prior = Prior("T0NEPRIOR");
    zod::TZODTable& target = Target("T0NEC001");
    FormDescription form = forms::misc_nec::kNecDescription;
    // The table still has its Void column with BOB marked. With the role empty the run has no
    // column to ask, so ExcludeVoids has no effect and all three are copied.
    form.roles.voided = {};
    const RollForwardChoices choices{.ExcludeVoids = true, .ZeroNumerics = true, .EraseNotes = false};
    EXPECT_EQ(RollForwardReturns(prior, target, form, choices, Hooks()), (RollForwardCounts{3, 0}));
    EXPECT_EQ(Column(target, "Name1"), (Texts{"ANN", "BOB", "CAL"}));
}

// The roles a roll forward carries, by the names the form gives them.
TEST(RollForwardCarriedFieldsTest, RolesAreCarriedByTheFormsNames) {
    // No name here equals a usual 1099 name, so a column name written into the code instead of
    // taken from the role would show up among those that must be missing.
    const RoleColumns renamed{.correctedG = "CorrG", .correctedC = "CorrC", .account = "AcctNo",
                              .w9Date = "W9Received", .printed = "WasPrinted", .voided = "Voided"};
    struct Case {
        const char* name;
        RoleColumns roles;
        Texts carried;
        Texts left;
    };
    // The first name in each carried list is also the one expected at the front of the result, so
    // the order there matters. The empty text in the last case checks that a missing role adds no
    // nameless column.
    const Case cases[] = {
        {"1099 roles", forms::misc_nec::kNecDescription.roles,
         {"CorrectedG", "CorrectedC", "Printed", "Account", "W9Date"}, {"Void"}},
        {"renamed roles", renamed,
         {"CorrG", "CorrC", "WasPrinted", "AcctNo", "W9Received"},
         {"CorrectedG", "CorrectedC", "Printed", "Account", "W9Date", "Voided"}},
        {"no correction, account or W-9 role", forms::w2::kW2Description.roles, {"Printed"},
         {"CorrectedG", "CorrectedC", "Account", "W9Date", ""}},
    };
    for (const Case& c : cases) {
        // The MISC description serves each case and only its roles are swapped, so any difference
        // between the lists comes from the roles.
        FormDescription form = forms::misc_nec::kMiscDescription;
        form.roles = c.roles;
        const Texts fields = RollForwardCarriedFields(form, {.ZeroNumerics = false});
        // Exactly one is asked for, so a column that is both a role and one of the form's own must
        // not be listed twice.
        for (const std::string& name : c.carried)
            EXPECT_EQ(std::count(fields.begin(), fields.end(), name), 1) << c.name << ": " << name;
        for (const std::string& name : c.left)
            EXPECT_EQ(std::count(fields.begin(), fields.end(), name), 0) << c.name << ": " << name;
        EXPECT_EQ(fields.front(), c.carried.front()) << c.name << ": the indicators come first";
    }
}

TEST(RollForwardCarriedFieldsTest, ListsFollowTheChoicesInOrder) {
    // With a new year the correction and printed indicators are gone from the front, so the list
    // opens with the recipient's TINType. It ends with Notes because they are not erased.
    const Texts nec = RollForwardCarriedFields(forms::misc_nec::kNecDescription, {.ExcludeVoids = true, .ZeroNumerics = true});
    EXPECT_EQ(nec.front(), "TINType");
    EXPECT_EQ(nec.back(), "Notes");
    EXPECT_EQ(std::count(nec.begin(), nec.end(), "FATCA"), 0);
    // The opposite choices: the indicators lead the list, the state columns close it, and Notes is
    // missing because it is erased.
    const Texts misc = RollForwardCarriedFields(forms::misc_nec::kMiscDescription, {.ZeroNumerics = false, .EraseNotes = true});
    EXPECT_EQ((Texts{misc.begin(), misc.begin() + 3}), (Texts{"CorrectedG", "CorrectedC", "Printed"}));
    EXPECT_EQ(std::count(misc.begin(), misc.end(), "Notes"), 0);
    EXPECT_EQ(std::count(misc.begin(), misc.end(), "FATCA"), 1);
    EXPECT_EQ(misc.back(), "State2IncomeTax");
    // These are left out even when everything else is carried. Id, for one, is written by
    // OnNewRecord in the runs above, and the void mark must not pass to the new year.
    for (const char* never : {"Id", "Counter", "Void", "Summary", "Mag", "RGuid", "CreateDate"})
        EXPECT_EQ(std::count(misc.begin(), misc.end(), never), 0) << never;
    // A form without columns of its own still carries the recipient.
    constexpr FormDescription kBare{.formType = 25, .className = "TqlBare", .recordNoun = "beneficiary",
                                    .returnTypeCode = "V", .roles = forms::kForm1099Roles};
    // Without columns of its own the form still gets the indicators from its roles first, then the
    // recipient, and Notes last.
    const Texts other = RollForwardCarriedFields(kBare, {.ZeroNumerics = false});
    EXPECT_EQ(other.front(), "CorrectedG");
    EXPECT_EQ(std::count(other.begin(), other.end(), "TIN"), 1);
    EXPECT_EQ(other.back(), "Notes");
}

} // namespace
} // namespace roll_forward_run_test
} // namespace formkit
