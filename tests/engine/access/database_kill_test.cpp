// Several processes on one database file while one of them is killed
// (SIGKILL) inside a commit, at a step chosen through the killing file
// system. The others stay connected: one allocates pages for its own
// transactions before and after the kill, and right after it reads and
// rewrites a row beside those the killed commit changed; another process
// connects; then they commit. Then a new process checks the file:
// every acknowledged row exact (tag, MEMO and BLOB bytes), the killed
// transaction wholly there or wholly absent, every key found through each
// index, the record count equal to the rows, no engine error, the file
// not asking for repair, a further insert taken, and RepairDatabase on a
// copy of the file reporting nothing.
//
// The files live in memory (/dev/shm) when the system has it. Children wait
// for each other's locks on the system clock.
#include "tests/engine/access/access_fixture.h"
#include "tests/engine/access/process_kill_fixture.h"
#include "tests/platform/files/temp_dir.h"

#include "platform/files/os_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zod::testing {
namespace database_kill_test {
namespace {

class DatabaseKillTest : public ::testing::Test {
protected:
    void SetUp() override { file_ = dir_.File("year.zod"); }
    void TearDown() override { EXPECT_EQ(DatabaseDataList().Count(), 2u); }

    // A new file holding the Items tables `tables`, the first with rows
    // `seeded` in version 1 (BLOBs of `seededLength` bytes). Nothing of it
    // stays open.
    void CreateDatabase(const std::vector<std::string>& tables, const std::vector<int32_t>& seeded = {},
                        size_t seededLength = 0) {
        {
            TZODDatabase creator;
            creator.SetDatabaseName("Creator");
            creator.SetDatabaseFileName(file_);
            creator.MaxConnections = 16;
            creator.CreateDatabase();
        }
        TZODDatabase setup;
        setup.SetDatabaseName("Setup");
        setup.SetDatabaseFileName(file_);
        setup.SilentMode = true;
        setup.Open();
        for (const std::string& table : tables) CreateItemsTable("Setup", table);
        if (!seeded.empty()) {
            TZODTable table;
            table.SetDatabaseName("Setup");
            table.SetTableName(tables.front());
            table.Open();
            for (int32_t key : seeded) InsertItem(table, key, 1, seededLength);
            table.Close();
        }
        setup.Close();
    }

    // Everything found wrong in the file against the expected rows of
    // each table (empty: the file is as expected).
    std::vector<std::string> Differences(const std::map<std::string, ItemsModel>& expected) {
        std::vector<std::string> tables;
        for (const auto& [name, model] : expected) tables.push_back(name);
        const FileContents contents = ReadFile(file_, tables, false);
        std::vector<std::string> differences = contents.Problems;
        for (const auto& [name, model] : expected) {
            const auto rows = contents.Items.find(name);
            if (rows == contents.Items.end()) continue;
            for (const std::string& difference : CompareItems(rows->second, model))
                differences.push_back(name + ": " + difference);
        }
        return differences;
    }

    // The checks after the contents' check: a copy of the file repairs
    // without a word, and a new process inserts a row into `table`, which
    // a new reader then finds with the expected rows.
    void CheckRepairAndFurtherInsert(std::map<std::string, ItemsModel> expected, const std::string& table) {
        EXPECT_EQ(RepairCopy(file_, dir_.File("copy.zod")), "");
        constexpr int32_t kAfter = 900000;
        ScriptedProcess after({[&] {
            UseFilesInChild(nullptr);
            auto database = ConnectInChild("After", file_);
            auto items = OpenTableInChild("After", table);
            InsertItem(*items, kAfter, 1);
            items->Close();
            database->Close();
        }});
        ASSERT_TRUE(after.Started());
        EXPECT_EQ(after.Step(), "ok");
        after.Finish();
        expected[table].Versions[kAfter] = 1;
        EXPECT_EQ(Joined(Differences(expected)), "");
    }

    // What one run at a kill point left: whether the victim died, and the
    // rows each table must hold with and without its transaction.
    struct KillRun {
        bool Killed = false;
        std::map<std::string, ItemsModel> With;
        std::map<std::string, ItemsModel> Without;
    };

    // Runs `run` (which fills in its KillRun) on a new file holding the Items tables `tables` (the first
    // seeded with rows 1..6 and BLOBs of `seededLength` bytes) once per kill
    // point: for each call kind, the first call, the second, ... until a
    // commit ends without the kill. After each run the file must hold the
    // victim's transaction wholly or not at all (wholly when it was not
    // killed), a copy must repair without a word and a further insert into
    // `insertTable` must be taken. A kind's first failing kill point stands
    // for the ones after it. At the end the walk must have reached the
    // commit's writes and syncs of both files.
    void ForEachKillPoint(const std::vector<std::string>& tables, size_t seededLength, const std::string& insertTable,
                          const std::function<void(const KillPoint&, KillRun&)>& run);

    platform::testing::TempDir dir_{platform::testing::TempPlace::Memory};
    std::string file_;
};

// The state every child keeps between its steps.
struct ChildState {
    platform::OsFileSystem Os;
    KillingFileSystem Killing{Os};
    std::unique_ptr<TZODDatabase> Database;
    std::unique_ptr<TZODTable> Table;
    std::unique_ptr<TZODTable> Second;

    void Connect(const std::string& file, const std::string& table, bool killable) {
        UseFilesInChild(killable ? &Killing : nullptr);
        Database = ConnectInChild("Main", file);
        Table = OpenTableInChild("Main", table);
    }
    // Opens `file` single-user, through the killing file layer, and its
    // table Entries.
    void ConnectSingleUser(const std::string& file) {
        UseFilesInChild(&Killing);
        Database = std::make_unique<TZODDatabase>();
        Database->SetDatabaseName("Main");
        Database->SetDatabaseFileName(file);
        Database->MultiUser = false;
        Database->SilentMode = true;
        Database->Open();
        Table = OpenTableInChild("Main", "Entries");
    }
    void Disconnect() {
        Table->Close();
        Table.reset();
        Database->Close();
        Database.reset();
    }
    // Inserts each row in a transaction of its own.
    void InsertCommitted(const std::vector<int32_t>& keys) {
        for (int32_t key : keys) {
            Database->StartTransaction();
            InsertItem(*Table, key, 1);
            Database->Commit(false);
        }
    }
};

// The failed assertions of the running test so far.
int FailedParts() {
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result.total_part_count(); ++i) failed += result.GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

std::vector<int32_t> Keys(int32_t first, int32_t last) {
    std::vector<int32_t> keys;
    for (int32_t key = first; key <= last; ++key) keys.push_back(key);
    return keys;
}

// Process P dies after its journal was written, before the journal's sync
// and before anything of the commit reached the database file: the
// journal matches the header. Q, connected all along, then allocates pages
// for its own transaction in place; R connects, which must not give P's
// free-space map back (Q's pages would come free and be handed out again);
// Q commits and others commit after it.
TEST_F(DatabaseKillTest, AConnectAfterACommitKilledAtTheJournalsSyncKeepsWhatLiveProcessesAllocated) {
    constexpr size_t kLarge = 20000; // several pages
    CreateDatabase({"Entries"});
    const std::string file = file_;

    auto a = std::make_shared<ChildState>();
    auto q = std::make_shared<ChildState>();
    auto p = std::make_shared<ChildState>();
    auto r = std::make_shared<ChildState>();
    auto s = std::make_shared<ChildState>();
    ScriptedProcess processA({[=] {
        a->Connect(file, "Entries", false);
        a->Database->StartTransaction();
        InsertItem(*a->Table, 1, 1, kLarge);
        a->Database->Commit(false);
        a->Disconnect();
    }});
    ScriptedProcess processQ({
        [=] { q->Connect(file, "Entries", false); },
        [=] {
            q->Database->StartTransaction();
            InsertItem(*q->Table, 3, 1, kLarge);
        },
        [=] { q->Database->Commit(false); },
        [=] { q->InsertCommitted(Keys(9, 12)); },
        [=] { q->Disconnect(); },
    });
    ScriptedProcess processP({
        [=] {
            p->Connect(file, "Entries", true);
            p->Database->StartTransaction();
            DeleteItem(*p->Table, 1);
            InsertItem(*p->Table, 2, 1, kLarge);
        },
        [=] {
            p->Killing.Arm({KilledFile::Journal, KilledCall::Sync, 1});
            p->Database->Commit(false);
        },
    });
    ScriptedProcess processR({[=] {
        r->Connect(file, "Entries", false);
        r->Disconnect();
    }});
    ScriptedProcess processS({[=] {
        s->Connect(file, "Entries", false);
        s->InsertCommitted(Keys(4, 8));
        s->Disconnect();
    }});
    for (ScriptedProcess* process : {&processA, &processQ, &processP, &processR, &processS})
        ASSERT_TRUE(process->Started());

    ASSERT_EQ(processA.Step(), "ok");
    ASSERT_EQ(processQ.Step(), "ok");
    ASSERT_EQ(processP.Step(), "ok");
    ASSERT_EQ(processP.Step(), "ended") << "P's commit ended without the kill";
    ASSERT_EQ(processP.Finish().Signal, SIGKILL);
    EXPECT_EQ(processQ.Step(), "ok") << "Q's insert";
    EXPECT_EQ(processR.Step(), "ok") << "R's connect";
    EXPECT_EQ(processQ.Step(), "ok") << "Q's commit";
    EXPECT_EQ(processS.Step(), "ok") << "S's commits";
    EXPECT_EQ(processQ.Step(), "ok") << "Q's later commits";
    EXPECT_EQ(processQ.Step(), "ok") << "Q's disconnect";
    for (ScriptedProcess* process : {&processA, &processQ, &processR, &processS}) {
        const ChildEnd end = process->Finish();
        EXPECT_TRUE(end.Exited && end.ExitCode == 0) << "exit " << end.ExitCode << " signal " << end.Signal;
    }

    // P's transaction is absent: nothing of it reached the file.
    std::map<std::string, ItemsModel> expected;
    ItemsModel& entries = expected["Entries"];
    for (int32_t key : {1, 3}) {
        entries.Versions[key] = 1;
        entries.DataLengths[key] = kLarge;
    }
    for (int32_t key : Keys(4, 12)) entries.Versions[key] = 1;
    EXPECT_EQ(Joined(Differences(expected)), "");
    CheckRepairAndFurtherInsert(expected, "Entries");
}

// ---- A kill at each step of a commit in turn.

// Every call of a commit that a kill can come before, by file and kind.
struct CallKind {
    const char* Name;
    KilledFile File;
    KilledCall Call;
};

constexpr CallKind kCallKinds[] = {
    {"journal open", KilledFile::Journal, KilledCall::Open},
    {"journal write", KilledFile::Journal, KilledCall::Write},
    {"journal size", KilledFile::Journal, KilledCall::SetSize},
    {"journal sync", KilledFile::Journal, KilledCall::Sync},
    {"database write", KilledFile::Database, KilledCall::Write},
    {"database size", KilledFile::Database, KilledCall::SetSize},
    {"database sync", KilledFile::Database, KilledCall::Sync},
};

void DatabaseKillTest::ForEachKillPoint(const std::vector<std::string>& tables, size_t seededLength,
                                        const std::string& insertTable,
                                        const std::function<void(const KillPoint&, KillRun&)>& run) {
    constexpr uint64_t kMostCalls = 400;
    std::map<std::string, int> kills;
    std::string failedPoints;
    for (const CallKind& kind : kCallKinds) {
        for (uint64_t nth = 1;; ++nth) {
            const int failedBefore = FailedParts();
            ASSERT_LT(nth, kMostCalls) << kind.Name << ": the commit never ended";
            SCOPED_TRACE(std::string(kind.Name) + " " + std::to_string(nth));
            std::error_code ignored;
            std::filesystem::remove(file_, ignored);
            std::filesystem::remove(file_ + "-journal", ignored);
            CreateDatabase(tables, Keys(1, 6), seededLength);

            KillRun result;
            run(KillPoint{kind.File, kind.Call, nth}, result);
            if (HasFatalFailure()) return;
            if (result.Killed) ++kills[kind.Name];
            const std::vector<std::string> withoutVictim = Differences(result.Without);
            const std::vector<std::string> withVictim = Differences(result.With);
            if (!result.Killed) {
                EXPECT_EQ(Joined(withVictim), "");
            } else {
                EXPECT_TRUE(withVictim.empty() || withoutVictim.empty())
                    << "against the file without the killed transaction:" << Joined(withoutVictim)
                    << "\nagainst the file with it:" << Joined(withVictim);
            }
            CheckRepairAndFurtherInsert(withVictim.empty() ? result.With : result.Without, insertTable);
            if (FailedParts() > failedBefore) {
                failedPoints += std::string(" ") + kind.Name + " " + std::to_string(nth) + ";";
                break;
            }
            if (!result.Killed) break;
        }
    }
    EXPECT_EQ(failedPoints, "") << "kill points whose run failed";
    for (const char* kind : {"journal write", "journal sync", "database write", "database sync"})
        EXPECT_GT(kills[kind], 0) << kind;
}

// The rows of the run below: Entries holds 1..6 when the victim starts,
// with BLOBs of several pages; its transaction deletes 2, rewrites 3 as
// version 2 and inserts 7 and 8. After the kill a helper rewrites 5 as
// version 2. The helpers' rows go into Others.
constexpr size_t kSeededLength = 20000;

// Entries 1..6 as seeded, with BLOBs of several pages; and the same once
// a commit deleted 2..5.
ItemsModel SeededEntries() {
    ItemsModel model;
    for (int32_t key : Keys(1, 6)) {
        model.Versions[key] = 1;
        model.DataLengths[key] = kSeededLength;
    }
    return model;
}

ItemsModel SeededEntriesWithout2To5() {
    ItemsModel model = SeededEntries();
    for (int32_t key : Keys(2, 5)) {
        model.Versions.erase(key);
        model.DataLengths.erase(key);
    }
    return model;
}

ItemsModel EntriesWithout() {
    ItemsModel model = SeededEntries();
    model.Versions[5] = 2;
    return model;
}

ItemsModel EntriesWith() {
    ItemsModel model = EntriesWithout();
    model.Versions.erase(2);
    model.Versions[3] = 2;
    model.Versions[7] = 1;
    model.Versions[8] = 1;
    return model;
}

ItemsModel OthersAcknowledged() {
    ItemsModel model;
    for (int32_t key : Keys(101, 110)) model.Versions[key] = 1;
    for (int32_t key : Keys(201, 203)) model.Versions[key] = 1;
    return model;
}

TEST_F(DatabaseKillTest, AKillAtEachCallOfACommitLeavesItWhollyThereOrAbsentAndTheOthersCommitsIntact) {
    const std::string file = file_;
    ForEachKillPoint({"Entries", "Others"}, kSeededLength, "Others", [&](const KillPoint& point, KillRun& result) {
        auto h = std::make_shared<ChildState>();
        auto v = std::make_shared<ChildState>();
        auto g = std::make_shared<ChildState>();
        ScriptedProcess helper({
            [=] {
                h->Connect(file, "Others", false);
                h->InsertCommitted(Keys(101, 103));
                h->Database->StartTransaction();
                for (int32_t key : Keys(104, 106)) InsertItem(*h->Table, key, 1);
            },
            [=] {
                // Reads and rewrites a row beside the ones the killed
                // commit changed, before anything else, and allocates.
                h->Second = OpenTableInChild("Main", "Entries");
                UpdateItem(*h->Second, 5, 2);
                InsertItem(*h->Table, 107, 1);
            },
            [=] {
                h->Database->Commit(false);
                h->Second->Close();
                h->Second.reset();
            },
            [=] {
                h->InsertCommitted(Keys(108, 110));
                h->Disconnect();
            },
        });
        ScriptedProcess victim({
            [=] {
                v->Connect(file, "Entries", true);
                v->Database->StartTransaction();
                DeleteItem(*v->Table, 2);
                UpdateItem(*v->Table, 3, 2);
                InsertItem(*v->Table, 7, 1);
                InsertItem(*v->Table, 8, 1);
            },
            [=] {
                v->Killing.Arm(point);
                v->Database->Commit(false);
            },
            [=] { v->Disconnect(); },
        });
        ScriptedProcess late({
            [=] { g->Connect(file, "Others", false); },
            [=] {
                g->InsertCommitted(Keys(201, 203));
                g->Disconnect();
            },
        });
        ASSERT_TRUE(helper.Started() && victim.Started() && late.Started());

        ASSERT_EQ(helper.Step(), "ok");
        ASSERT_EQ(victim.Step(), "ok");
        const std::string commit = victim.Step();
        result.Killed = commit == "ended";
        if (result.Killed) {
            ASSERT_EQ(victim.Finish().Signal, SIGKILL);
        } else {
            ASSERT_EQ(commit, "ok");
            EXPECT_EQ(victim.Step(), "ok") << "the victim's disconnect";
        }
        EXPECT_EQ(helper.Step(), "ok") << "the helper's rewrite and insert after the kill";
        EXPECT_EQ(late.Step(), "ok") << "the late process's connect";
        EXPECT_EQ(helper.Step(), "ok") << "the helper's commit";
        EXPECT_EQ(late.Step(), "ok") << "the late process's commits";
        EXPECT_EQ(helper.Step(), "ok") << "the helper's later commits";
        for (ScriptedProcess* process : {&helper, &victim, &late}) process->Finish();

        result.With = {{"Entries", EntriesWith()}, {"Others", OthersAcknowledged()}};
        result.Without = {{"Entries", EntriesWithout()}, {"Others", OthersAcknowledged()}};
    });
}

// A single-user process on `file` makes `changes` to Entries in one
// transaction and commits it with the kill point armed; answers in
// `killed` whether it was killed.
void RunKilledSingleUserCommit(const std::string& file, const KillPoint& point, bool& killed,
                               const std::function<void(TZODTable&)>& changes) {
    auto v = std::make_shared<ChildState>();
    ScriptedProcess victim({
        [=] {
            v->ConnectSingleUser(file);
            v->Database->StartTransaction();
            changes(*v->Table);
        },
        [=] {
            v->Killing.Arm(point);
            v->Database->Commit(false);
        },
        [=] { v->Disconnect(); },
    });
    ASSERT_TRUE(victim.Started());
    ASSERT_EQ(victim.Step(), "ok");
    const std::string commit = victim.Step();
    killed = commit == "ended";
    if (killed) {
        ASSERT_EQ(victim.Finish().Signal, SIGKILL);
    } else {
        ASSERT_EQ(commit, "ok");
        EXPECT_EQ(victim.Step(), "ok") << "the victim's disconnect";
        victim.Finish();
    }
}

// A process alone on the file (single-user) whose transaction grows the
// file by many pages (rows with BLOBs of several pages each) is killed at
// each call of its commit in turn. Such a commit journals no images of the
// pages the file gained, only where their zeros begin, and a playback cuts
// them back to zeros. With eight such rows the transaction allocates so
// many pages that it takes runs of them ahead, and its commit gives back
// those it did not use. Whatever the kill point, the file holds the
// transaction wholly or not at all, a copy repairs without a word and a
// further insert is taken.
TEST_F(DatabaseKillTest, ASingleUserCommitThatGrewTheFileKilledAtEachCallIsWhollyThereOrAbsent) {
    constexpr size_t kGrownLength = 30000;
    struct GrowthCase {
        const char* name;
        std::vector<int32_t> grown; // the keys inserted with BLOBs of kGrownLength bytes
    };
    const GrowthCase cases[] = {{"two grown rows", Keys(7, 8)}, {"eight grown rows, pages taken ahead", Keys(7, 14)}};
    for (const GrowthCase& growth : cases) {
        SCOPED_TRACE(growth.name);
        const std::vector<int32_t> grown = growth.grown;
        const ItemsModel without = SeededEntries();
        ItemsModel with = without;
        with.Versions.erase(2);
        with.Versions[3] = 2;
        for (int32_t key : grown) {
            with.Versions[key] = 1;
            with.DataLengths[key] = kGrownLength;
        }
        const std::string file = file_;
        ForEachKillPoint({"Entries"}, kSeededLength, "Entries", [&](const KillPoint& point, KillRun& result) {
            RunKilledSingleUserCommit(file, point, result.Killed, [&](TZODTable& table) {
                DeleteItem(table, 2);
                UpdateItem(table, 3, 2);
                for (int32_t key : grown) InsertItem(table, key, 1, kGrownLength);
            });
            result.With = {{"Entries", with}};
            result.Without = {{"Entries", without}};
        });
        if (HasFatalFailure()) return;
    }
}

// A commit of nothing but deletes of rows whose BLOBs take pages of their
// own, killed at each call: the rows and their BLOB pages are wholly gone
// or wholly there, and what the file holds afterwards repairs cleanly and
// takes a further insert.
TEST_F(DatabaseKillTest, ACommitOfDeletesKilledAtEachCallIsWhollyThereOrAbsent) {
    const ItemsModel without = SeededEntries();
    const ItemsModel with = SeededEntriesWithout2To5();
    const std::string file = file_;
    ForEachKillPoint({"Entries"}, kSeededLength, "Entries", [&](const KillPoint& point, KillRun& result) {
        RunKilledSingleUserCommit(file, point, result.Killed, [&](TZODTable& table) {
            for (int32_t key : Keys(2, 5)) DeleteItem(table, key);
        });
        result.With = {{"Entries", with}};
        result.Without = {{"Entries", without}};
    });
}

// A single-user SQL DELETE of rows whose BLOBs take pages of their own,
// autocommitted, killed at each call of its commit: the statement writes
// the table's header once for all its rows, and the file holds the rows
// and their pages wholly gone or wholly there, with a header that agrees
// (the repair of a copy finds nothing, a further insert is taken).
TEST_F(DatabaseKillTest, AnSQLDeleteOfManyRowsKilledAtEachCallOfItsCommitIsWhollyThereOrAbsent) {
    const ItemsModel without = SeededEntries();
    const ItemsModel with = SeededEntriesWithout2To5();
    const std::string file = file_;
    ForEachKillPoint({"Entries"}, kSeededLength, "Entries", [&](const KillPoint& point, KillRun& result) {
        auto v = std::make_shared<ChildState>();
        ScriptedProcess victim({
            [=] {
                v->ConnectSingleUser(file);
            },
            [=] {
                v->Killing.Arm(point);
                ComponentSQL sql(*v->Database);
                sql.Run("DELETE FROM Entries WHERE Id BETWEEN 2 AND 5");
            },
            [=] { v->Disconnect(); },
        });
        ASSERT_TRUE(victim.Started());
        ASSERT_EQ(victim.Step(), "ok");
        const std::string statement = victim.Step();
        result.Killed = statement == "ended";
        if (result.Killed) {
            ASSERT_EQ(victim.Finish().Signal, SIGKILL);
        } else {
            ASSERT_EQ(statement, "ok");
            EXPECT_EQ(victim.Step(), "ok") << "the victim's disconnect";
            victim.Finish();
        }
        result.With = {{"Entries", with}};
        result.Without = {{"Entries", without}};
    });
}

// The rows of Entries that `table` (open in a child) shows, against the
// file with and without a transaction; raises with the differences when
// it matches neither.
void ExpectEntriesOneOf(TZODTable& table, const ItemsModel& with, const ItemsModel& without) {
    FileContents contents;
    detail::ReadItemsTable(table, "Entries", contents);
    const std::vector<std::string> againstWith = CompareItems(contents.Items["Entries"], with);
    const std::vector<std::string> againstWithout = CompareItems(contents.Items["Entries"], without);
    if (contents.Problems.empty() && (againstWith.empty() || againstWithout.empty())) return;
    throw std::runtime_error("the reader sees neither file:" + Joined(contents.Problems) + "\nagainst the one with it:" +
                             Joined(againstWith) + "\nagainst the one without it:" + Joined(againstWithout));
}

// A multi-user SQL DELETE of a range of rows whose BLOBs take pages of
// their own (freeing many pages, each stamped as freed on its own),
// killed at each call of its commit, while another process stays
// connected: it read every row before (its cache holds the pages), and
// reads them all again after the kill or the commit through the same
// open table. It sees the rows wholly deleted or wholly there, and so does
// a new process; a copy repairs cleanly and a further insert is taken.
TEST_F(DatabaseKillTest, AMultiUserSQLDeleteOfARangeKilledAtEachCallLeavesAConnectedReaderRight) {
    const ItemsModel without = SeededEntries();
    const ItemsModel with = SeededEntriesWithout2To5();
    const std::string file = file_;
    ForEachKillPoint({"Entries"}, kSeededLength, "Entries", [&](const KillPoint& point, KillRun& result) {
        auto r = std::make_shared<ChildState>();
        auto v = std::make_shared<ChildState>();
        ScriptedProcess reader({
            [=] {
                r->Connect(file, "Entries", false);
                ExpectEntriesOneOf(*r->Table, without, without);
            },
            [=] { ExpectEntriesOneOf(*r->Table, with, without); },
            [=] { r->Disconnect(); },
        });
        ScriptedProcess victim({
            [=] { v->Connect(file, "Entries", true); },
            [=] {
                v->Killing.Arm(point);
                ComponentSQL sql(*v->Database);
                sql.Run("DELETE FROM Entries WHERE Id BETWEEN 2 AND 5");
            },
            [=] { v->Disconnect(); },
        });
        ASSERT_TRUE(reader.Started() && victim.Started());
        ASSERT_EQ(reader.Step(), "ok") << "the reader's first reading";
        ASSERT_EQ(victim.Step(), "ok");
        const std::string statement = victim.Step();
        result.Killed = statement == "ended";
        if (result.Killed) {
            ASSERT_EQ(victim.Finish().Signal, SIGKILL);
        } else {
            ASSERT_EQ(statement, "ok");
            EXPECT_EQ(victim.Step(), "ok") << "the victim's disconnect";
            victim.Finish();
        }
        EXPECT_EQ(reader.Step(), "ok") << "the reader's reading after the delete";
        EXPECT_EQ(reader.Step(), "ok") << "the reader's disconnect";
        reader.Finish();
        result.With = {{"Entries", with}};
        result.Without = {{"Entries", without}};
    });
}

} // namespace
} // namespace database_kill_test
} // namespace zod::testing
