// Copying, importing and restructuring tables: the records and indexes
// that arrive, the progress reports and their stop, the error log of
// failed records, the refusals, the wait window, and restructures that add,
// drop, rename and retype columns and indexes keeping the data (and put the
// old table back when they fail).
#include "engine/access/query.h"
#include "engine/access/table_copy.h"
#include "engine/foundation/types/data_types.h"
#include "tests/engine/access/table_fixture.h"

#include <algorithm>
#include <filesystem>

namespace zod::testing {
namespace table_copy_test {
namespace {

// Tests build a source table through the fixture, run a copy, restructure or import on it, and
// read the outcome back mainly through table components fetched by name, so that what is checked
// is the stored table and not only the call's answer. Two results travel through reference
// arguments: a log, which is appended to, and a continue flag, which is set true beforehand and
// comes back false after a stop. PeopleOf, IndexNames and CopyReports hold the steps that several
// tests share. The fixture owns the tables it hands out in tables_, and the source is often left
// closed because its open state and current record are themselves under test.
class TableCopyTest : public TableTest {
protected:
    // People with `count` records named "N<i>" in cities "City<i % 4>".
    TZODTable& PeopleOf(int count) {
        // The row number decides everything: record 5 becomes I5, N5, City1, since 5 % 4 is 1.
        // Tests below rely on this to foretell counts and names. The table is handed back closed.
        CreatePeople();
        TZODTable& table = Table("People");
        table.Open();
        std::vector<PersonRow> rows;
        for (int i = 0; i < count; ++i) rows.push_back({"I" + std::to_string(i), "N" + std::to_string(i), "City" + std::to_string(i % 4)});
        AddPeople(table, rows);
        table.Close();
        return table;
    }

    std::vector<std::string> IndexNames(TZODTable& table) {
        // Taking back the updated mark makes Update read the definitions again, so indexes made
        // since the last look are seen.
        table.IndexDefs().SetUpdated(false);
        table.IndexDefs().Update();
        std::vector<std::string> names;
        for (const auto& def : table.IndexDefs()) names.push_back(def->Name);
        // Sorted so that two tables can be compared whatever order their indexes are listed in;
        // expected lists must therefore be in alphabetical order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Copies with the given range, answering the percents reported.
    static std::vector<int> CopyReports(TZODTable& table, const std::string& newName, int32_t max, int32_t min,
                                        std::string& log, bool& continueWork) {
        std::vector<int> reports;
        table.OnCopyProgress = [&](platform::TComponent*, int percent, bool&) { reports.push_back(percent); };
        // The range is passed as maximum first, then minimum. The three flags after it ask for the
        // indexes, for overwriting an existing target and for ignoring errors; the last two
        // strings are the password and the file of the target.
        EXPECT_TRUE(table.CopyTable(newName, log, max, min, true, false, false, "", "", continueWork));
        return reports;
    }
};

// ---- CopyTable.

TEST_F(TableCopyTest, CopyBringsEveryRecordAndIndexAndReportsAfterEachOfTenRecords) {
    TZODTable& people = PeopleOf(10);
    std::string log;
    bool continueWork = true;
    const std::vector<int> reports = CopyReports(people, "People2", 100, 0, log, continueWork);
    EXPECT_EQ(log, "");
    EXPECT_TRUE(continueWork);
    // A report comes after its record is copied: the first of 10 records gives 10 percent, not 0,
    // and the last gives 100.
    EXPECT_EQ(reports, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_FALSE(people.Active()) << "a closed table stays closed";

    TZODTable& copy = Table("People2");
    copy.Open();
    // The source was left closed by the copy, so it has to be opened before its columns can be
    // compared.
    people.Open();
    EXPECT_EQ(Column(copy, "Name"), Column(people, "Name"));
    EXPECT_EQ(Column(copy, "Counter"), Column(people, "Counter")) << "auto-increment values are kept";
    EXPECT_EQ(IndexNames(copy), IndexNames(people));
    copy.SetIndexName("IX_NAME");
    copy.First();
    EXPECT_EQ(Current(copy), "N0");
}

TEST_F(TableCopyTest, ProgressStepsFollowTheRecordCount) {
    // The fields max and min are the percent range handed to CopyTable, reports is the expected
    // number of calls, and first and last are the percents of the outer two.
    struct Case {
        int records;
        int32_t max;
        int32_t min;
        size_t reports;
        int first;
        int last;
    };
    // 1000 records over 100 percent report every 11 records; an equal
    // range reports after every record; an empty table reports nothing.
    const std::vector<Case> cases = {{1000, 100, 0, 91, 0, 99}, {40, 60, 60, 40, 60, 60}, {0, 100, 0, 0, 0, 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        // Every case gets its own source and target name, because the copy is made without
        // overwriting and would be refused on a name already used.
        const std::string name = "P" + std::to_string(n++);
        CreatePeople(name);
        TZODTable& table = Table(name);
        table.Open();
        // All rows are alike, so the empty log checked below also shows that no index of People
        // refuses repeated values.
        std::vector<PersonRow> rows(static_cast<size_t>(c.records), PersonRow{"x", "y", "z"});
        AddPeople(table, rows);
        table.Close();
        std::string log;
        bool continueWork = true;
        const std::vector<int> reports = CopyReports(table, name + "_copy", c.max, c.min, log, continueWork);
        EXPECT_EQ(reports.size(), c.reports);
        // The empty table yields no reports, and front and back must not be called on an empty
        // vector.
        if (!reports.empty()) {
            EXPECT_EQ(reports.front(), c.first);
            EXPECT_EQ(reports.back(), c.last);
        }
        EXPECT_EQ(log, "");
    }
}

TEST_F(TableCopyTest, StoppingKeepsTheRecordsCopiedSoFar) {
    TZODTable& people = PeopleOf(10);
    // Reports of 10 and 20 let the copy go on and 30 stops it. The third record is already in the
    // target by then, hence the count of 3 below.
    people.OnCopyProgress = [](platform::TComponent*, int percent, bool& continueWork) { continueWork = percent < 30; };
    std::string log = "before ";
    bool continueWork = true;
    // A stop by the user is not a failure of CopyTable: it answers true, and only the flag and the
    // log tell that the copy is partial.
    EXPECT_TRUE(people.CopyTable("Part", log, 100, 0, true, false, false, "", "", continueWork));
    EXPECT_FALSE(continueWork);
    EXPECT_EQ(log, "before Terminated by User.\r\n");
    TZODTable& part = Table("Part");
    part.Open();
    EXPECT_EQ(part.RecordCount(), 3);
}

TEST_F(TableCopyTest, WithoutEventsTheWaitWindowShowsAndItsAbortStops) {
    TZODTable& people = PeopleOf(10);
    // No progress handler is set on this table, and silent mode is off just for this test, so the
    // engine shows its own window. The mode is put back at the end.
    main_->SilentMode = false;
    // The user presses Abort at the third scroll (First, then past the
    // first and the second record): two records are copied.
    std::string text;
    int scrolled = 0;
    people.AfterScroll = [&](platform::TDataSet&) {
        // Scrolls can also happen while no window is up; those must neither be counted nor touch
        // the null window.
        if (people.WaitWindow() == nullptr) return;
        text = people.WaitWindow()->Text();
        if (++scrolled == 3) people.WaitWindow()->Abort();
    };
    std::string log;
    bool continueWork = true;
    EXPECT_TRUE(people.CopyTable("Part", log, 100, 0, true, false, false, "", "", continueWork));
    // The handler refers to local variables of this test, so it is taken off before the table
    // scrolls again.
    people.AfterScroll = nullptr;
    EXPECT_EQ(text, "Copy Table...");
    EXPECT_FALSE(continueWork);
    EXPECT_EQ(log, "Terminated by User.\r\n");
    EXPECT_EQ(people.WaitWindow(), nullptr) << "the after step finished the window";
    TZODTable& part = Table("Part");
    part.Open();
    EXPECT_EQ(part.RecordCount(), 2);
    main_->SilentMode = true;
}

TEST_F(TableCopyTest, AnOpenTableStaysOnItsRecord) {
    TZODTable& people = OpenPeople();
    // Two steps from the first record reach Carl, a record in the middle, so that a table merely
    // rewound after the copy would not pass.
    people.Next();
    people.Next();
    std::string log;
    bool continueWork = true;
    ASSERT_TRUE(people.CopyTable("Copy", log, 100, 0, false, false, false, "", "", continueWork));
    EXPECT_TRUE(people.Active());
    EXPECT_EQ(Current(people), "Carl");
    TZODTable& copy = Table("Copy");
    EXPECT_EQ(IndexNames(copy), std::vector<std::string>{}) << "indexes not asked for";
}

TEST_F(TableCopyTest, RefusedCopies) {
    TZODTable& people = PeopleOf(3);
    Table("Other").FieldDefs().Add("A", platform::ftInteger);
    // Table has just put Other at the end of tables_, so back is that same component.
    tables_.back()->CreateTable();
    struct Case {
        const char* name;
        std::string target;
        bool overwrite;
        int32_t code;       // raised without IgnoreErrors
        std::string logged; // logged with IgnoreErrors
    };
    // The first target differs from the source only in letter case and still counts as the same
    // table; the message gives the name as the source has it. Neither case allows overwriting.
    const std::vector<Case> cases = {
        {"into itself", "people", false, 30447, "Cannot copy table '" + file_ + ".People' into it self"},
        {"onto an existing table", "Other", false, 30448, "Table '" + file_ + ".Other' already exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        bool continueWork = true;
        // Each case runs twice with the same target: first with errors raised, where the code is
        // checked, then with errors ignored, where the answer is false and the reason goes to the
        // log.
        EXPECT_EQ(NativeErrorOf([&] {
                      people.CopyTable(c.target, log, 100, 0, true, c.overwrite, false, "", "", continueWork);
                  }),
                  c.code);
        // The log is appended to, so it is emptied to let the exact comparison see the text of the
        // second call alone.
        log.clear();
        EXPECT_FALSE(people.CopyTable(c.target, log, 100, 0, true, c.overwrite, true, "", "", continueWork));
        EXPECT_EQ(log, c.logged);
        EXPECT_FALSE(people.Active());
    }
    // With OverwriteTable the existing table is replaced.
    std::string log;
    bool continueWork = true;
    // Other had one column A and no records. Finding 3 records and a Name column afterwards shows
    // that its structure was replaced too, not just its data.
    EXPECT_TRUE(people.CopyTable("Other", log, 100, 0, true, true, false, "", "", continueWork));
    TZODTable& other = Table("Other");
    other.Open();
    EXPECT_EQ(other.RecordCount(), 3);
    EXPECT_NE(other.FindField("Name"), nullptr);
}

TEST_F(TableCopyTest, CopyIntoAnotherFileAndIntoMemory) {
    TZODTable& people = PeopleOf(6);
    const std::string other = File("other.zod");
    CreateFile(other, "secret");
    std::string log;
    bool continueWork = true;
    // The copy gets only a path and a password for the other file; the database component that
    // reads the result is made later.
    ASSERT_TRUE(people.CopyTable("People", log, 100, 0, true, false, false, "secret", other, continueWork));
    ASSERT_TRUE(people.CopyTable("People_m", log, 100, 0, true, false, false, "", "MEMORY", continueWork));
    EXPECT_EQ(log, "");
    {
        auto database = Component("Other", other);
        database->Password = "secret";
        database->Open();
        TZODTable& copy = Table("People", "Other");
        copy.Open();
        EXPECT_EQ(copy.RecordCount(), 6);
        copy.Close();
        // The table component is destroyed here, while the database it belongs to still exists;
        // the database goes at the end of this block.
        tables_.pop_back();
        database->Close();
    }
    TZODTable& inMemory = Table("People_m", "MEMORY");
    inMemory.Open();
    EXPECT_EQ(inMemory.RecordCount(), 6);
    inMemory.Close();
    // Closed first, then deleted, so that the copy does not stay behind in the memory database.
    inMemory.DeleteTable();

    // A file that cannot be connected: an error, or false with IgnoreErrors.
    EXPECT_NE(NativeErrorOf([&] {
                  people.CopyTable("X", log, 100, 0, true, false, false, "", File("missing.zod"), continueWork);
              }),
              0);
    log.clear();
    EXPECT_FALSE(people.CopyTable("X", log, 100, 0, true, false, true, "", File("missing.zod"), continueWork));
    EXPECT_NE(log.find("Cannot connect to database"), std::string::npos) << log;
}

// ---- The record-copy routine's error log.

TEST_F(TableCopyTest, RecordsThatCannotBePostedAreLoggedAndSkipped) {
    TZODTable& people = OpenPeople(); // cities Boston, Austin, boston, Chicago, Austin
    TZODTable& cities = Table("Cities");
    cities.FieldDefs().Add("City", platform::ftString, 20);
    cities.CreateTable();
    // The unique index is what makes a record fail. Boston and boston both get in, so it tells
    // letter case apart; only the second Austin, record 5, collides.
    cities.AddIndex("IX_CITY", "City", platform::ixUnique);
    cities.Open();
    TZODRecordCopy copy;
    copy.Owner = &people;
    copy.IgnoreErrors = true;
    bool continueWork = true;
    std::string log;
    TZODCopyCounts counts;
    // The answer is false as soon as a record was refused, even though errors are ignored and the
    // remaining records were posted.
    EXPECT_FALSE(CopyDataSetRecords(copy, people, cities, continueWork, log, &counts));
    EXPECT_EQ(counts.Read, 5);
    EXPECT_EQ(counts.Posted, 4) << "the second Austin is refused";
    // Only the beginning is compared, since the engine's own error text follows it. Record numbers
    // count from 1.
    EXPECT_EQ(log.rfind("Error copying table \"People\". Record #5 was not imported due to error: ", 0), 0u) << log;
    EXPECT_TRUE(log.ends_with("\r\n\r\n"));
    EXPECT_EQ(cities.RecordCount(), 4);
    EXPECT_EQ(Current(people), "Dora") << "the source is back on its record";

    // Without IgnoreErrors the first failure passes on, logged.
    cities.Close();
    // Without emptying, the four cities of the first run would make record 1 collide already, and
    // the failure would not be at record 5 as expected below.
    cities.EmptyTable();
    cities.Open();
    log.clear();
    copy.IgnoreErrors = false;
    EXPECT_NE(RecordErrorOf([&] { CopyDataSetRecords(copy, people, cities, continueWork, log); }), 0);
    EXPECT_NE(log.find("Record #5 was not imported"), std::string::npos);
}

// ---- RestructureTable.

TEST_F(TableCopyTest, RestructureAddsDropsRenamesAndRetypesColumnsKeepingTheData) {
    TZODTable& people = PeopleOf(25);
    people.Open();
    // The values are taken before the restructure, as the old table with its column names is gone
    // afterwards.
    const std::vector<std::string> names = Column(people, "Name");
    const std::vector<std::string> cities = Column(people, "City");
    const std::vector<std::string> counters = Column(people, "Counter");
    people.Close();

    // The restructure definitions start out as the table's present columns, so the lines below
    // edit that list; a column left alone is kept as it is.
    people.InitFieldDefs();
    TZODAdvFieldDefs& fields = people.RestructureFieldDefs();
    fields.FindByName("Name")->Name = "FullName";                // renamed: kept by field id
    fields.FindByName("Id")->Size = 30;                          // widened
    fields.DeleteByName("Notes");                                // dropped
    TZODAdvFieldDef& added = fields.Add();                       // added
    added.Name = "Zip";
    added.DataType = FieldTypeToAdvancedType(platform::ftInteger);
    people.IndexDefs().Update();
    TZODAdvIndexDefs& indexes = people.RestructureIndexDefs();
    for (int32_t i = 0; i < indexes.Count(); ++i) {
        // Index definitions refer to columns by name and do not follow a rename, so every index
        // that is to use the renamed column is given FullName here.
        if (indexes.GetItem(i).Name == "IX_NAME") indexes.GetItem(i).Fields = "FullName";
        if (indexes.GetItem(i).Name == "IX_CITY") indexes.GetItem(i).Fields = "City;FullName";
    }
    TZODAdvIndexDef& zipIndex = indexes.Add();
    zipIndex.Name = "IX_ZIP";
    zipIndex.Fields = "Zip";

    int before = 0, after = 0;
    people.BeforeRestructure = [&](platform::TComponent*) { ++before; };
    people.AfterRestructure = [&](platform::TComponent*) { ++after; };
    std::string log;
    ASSERT_TRUE(people.RestructureTable(log)) << log;
    EXPECT_EQ(log, "");
    EXPECT_EQ(people.GetTableName(), "People");
    EXPECT_FALSE(people.Active());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);

    TZODTable& changed = Table("People");
    changed.Open();
    // Comparing with the values saved under the old name shows that the renamed column kept its
    // data instead of being dropped and added anew.
    EXPECT_EQ(Column(changed, "FullName"), names);
    EXPECT_EQ(Column(changed, "City"), cities);
    EXPECT_EQ(Column(changed, "Counter"), counters);
    EXPECT_EQ(changed.FindField("Notes"), nullptr);
    EXPECT_EQ(changed.FindField("Name"), nullptr);
    ASSERT_NE(changed.FindField("Zip"), nullptr);
    // Records from before the restructure have no value for an added column, so it is null in
    // them.
    EXPECT_TRUE(changed.FieldByName("Zip").IsNull());
    EXPECT_EQ(IndexNames(changed), (std::vector<std::string>{"IX_CITY", "IX_DEFAULT", "IX_NAME", "IX_ZIP"}));
    changed.SetIndexName("IX_NAME");
    changed.First();
    EXPECT_EQ(Current(changed, "FullName"), "N0");
    // No table is left under a temporary name.
    TZODStringList tables;
    main_->GetTablesList(tables);
    EXPECT_EQ(std::count_if(tables.begin(), tables.end(), [](const std::string& t) { return t.starts_with("OLD_"); }), 0);
}

TEST_F(TableCopyTest, AFailedRestructurePutsTheOldTableBack) {
    TZODTable& people = PeopleOf(8);
    people.InitFieldDefs();
    people.IndexDefs().Update();
    TZODAdvIndexDef& broken = people.RestructureIndexDefs().Add();
    broken.Name = "IX_BROKEN";
    // The column does not exist, so the new table cannot be created with this index. The failure
    // comes back as false with a logged reason, not as an exception.
    broken.Fields = "NoSuchField";
    std::string log;
    EXPECT_FALSE(people.RestructureTable(log));
    EXPECT_EQ(log.rfind("Error restructuring table. Cannot create table due to error: ", 0), 0u) << log;
    EXPECT_EQ(people.GetTableName(), "People");
    TZODTable& again = Table("People");
    again.Open();
    EXPECT_EQ(again.RecordCount(), 8);
    TZODStringList tables;
    main_->GetTablesList(tables);
    // The old table must be back under its own name, with nothing left under a temporary one.
    EXPECT_EQ(std::count_if(tables.begin(), tables.end(), [](const std::string& t) { return t.starts_with("OLD_"); }), 0);
}

TEST_F(TableCopyTest, RestructureStoppedByTheUserKeepsTheOldTable) {
    TZODTable& people = PeopleOf(12);
    people.InitFieldDefs();
    people.RestructureFieldDefs().DeleteByName("Notes");
    // The first report already asks to stop. Unlike CopyTable, which keeps a partial target and
    // answers true, a stopped restructure answers false and drops the partial work.
    people.OnRestructureProgress = [](platform::TComponent*, int, bool& continueWork) { continueWork = false; };
    std::string log;
    EXPECT_FALSE(people.RestructureTable(log));
    EXPECT_EQ(log, "Terminated by User.\r\n");
    TZODTable& again = Table("People");
    again.Open();
    EXPECT_EQ(again.RecordCount(), 12);
    // Notes was to be dropped, so finding it shows that the old structure is in place as well as
    // the records.
    EXPECT_NE(again.FindField("Notes"), nullptr);
}

// ---- ImportTable.

TEST_F(TableCopyTest, ImportFromAnEngineTableAndFromAQuery) {
    TZODTable& people = PeopleOf(9);
    TZODTable& imported = Table("Imported");
    std::string log;
    // No index definitions are passed: with an engine table as source they are taken from the
    // source itself.
    EXPECT_TRUE(imported.ImportTable(people, log));
    EXPECT_EQ(log, "");
    EXPECT_FALSE(imported.Active());
    EXPECT_EQ(IndexNames(imported), IndexNames(people));
    imported.Open();
    EXPECT_EQ(imported.RecordCount(), 9);
    imported.Close();

    // From a query: the structure of its fields, the indexes given.
    TZODQuery query;
    query.SetDatabaseName("Main");
    query.SetSQL("SELECT Name, City FROM People WHERE City = 'City1'");
    query.Open();
    platform::TIndexDefs indexDefs;
    // A query result has no indexes of its own, so the caller supplies them; the primary one is
    // stored under the name idxPrimaryKey.
    indexDefs.Add("", "Name", platform::ixPrimary | platform::ixUnique);
    platform::TIndexDef& expression = indexDefs.Add("IX_EXPR", "", platform::ixExpression);
    expression.Expression = "UPPER(City)";
    TZODTable& fromQuery = Table("FromQuery");
    log.clear();
    // The skipped expression index alone makes the answer false; the primary index and the records
    // are imported all the same.
    EXPECT_FALSE(fromQuery.ImportTable(query, log, &indexDefs));
    EXPECT_EQ(log, "Cannot import index 'IX_EXPR'. Index type is not supported, index skipped");
    EXPECT_EQ(IndexNames(fromQuery), std::vector<std::string>{"idxPrimaryKey"});
    fromQuery.Open();
    EXPECT_EQ(fromQuery.RecordCount(), 2);
    // Nine records are numbered 0 to 8, and i % 4 is 1 only for 1 and 5, which gives the two
    // names.
    EXPECT_EQ(Column(fromQuery, "Name"), (std::vector<std::string>{"N1", "N5"}));
}

} // namespace
} // namespace table_copy_test
} // namespace zod::testing
