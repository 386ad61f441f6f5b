// Disk tables across a power cut: the file system loses every write not yet
// synced at the Nth sync of a run of record changes, for every N the run
// reaches. The process unwinds without its objects raising; the next
// process opens the file, and the table holds a prefix of the changes with
// a header that agrees with its pages.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "platform/files/fault_injecting_file_system.h"

#include <set>

namespace zod::testing {
namespace disk_table_crash_test {
namespace {

using DiskTableCrash = DiskTest;

TEST_P(DiskTableCrash, APowerCutKeepsAPrefixOfTheCommittedChanges) {
    const std::vector<std::string> names = {"a", "b", "c", "d", "e"};
    bool crashedOnce = false;
    for (uint64_t crashAt = 1; crashAt < 200; ++crashAt) {
        SCOPED_TRACE(crashAt);
        platform::FaultInjectingFileSystem files(Files());
        {
            TZODDiskDatabaseData creator(Path(), files, Clock());
            creator.CreateDatabase();
        }
        // The table and the first record reach the disk before the cut is
        // armed.
        size_t committed = 0;
        bool crashed = false;
        {
            DiskProcess process(files, Path(), Clock());
            DiskSession& session = process.Connect(true);
            process.CreateFilers(session, "Filers");
            DiskCursor& cursor = process.Open(session, "Filers");
            Insert(cursor, "first", 0, std::string("first notes"));
            process.Database().Flush();
            files.CrashAtSync(crashAt);
            try {
                for (const std::string& name : names) {
                    Insert(cursor, name, 1, std::string(3000, name[0]));
                    ++committed;
                    if (committed == 3) {
                        Find(cursor, "b");
                        ASSERT_TRUE(cursor.Delete());
                    }
                }
            } catch (const platform::ESimulatedCrash&) {
                crashed = true;
            }
            EXPECT_NO_THROW(process.End());
        }
        files.ClearFaults();
        if (!crashed) {
            EXPECT_TRUE(crashedOnce);
            break;
        }
        crashedOnce = true;

        DiskProcess next(files, Path(), Clock());
        DiskSession& session = next.Connect(false);
        EXPECT_FALSE(session.NeedRepair);
        DiskCursor& cursor = next.Open(session, "Filers");
        const std::vector<std::string> found = Names(cursor);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front(), "first");
        EXPECT_EQ(RecordCount(cursor), static_cast<int64_t>(found.size()));
        // What survived is one of the states the run committed one after
        // another.
        const std::set<std::string> survived(found.begin(), found.end());
        EXPECT_EQ(survived.size(), found.size());
        const std::vector<std::set<std::string>> states = {
            {"first"},
            {"first", "a"},
            {"first", "a", "b"},
            {"first", "a", "b", "c"},
            {"first", "a", "c"},
            {"first", "a", "c", "d"},
            {"first", "a", "c", "d", "e"},
        };
        EXPECT_NE(std::find(states.begin(), states.end(), survived), states.end()) << ::testing::PrintToString(found);
        // Every surviving record keeps its BLOB value.
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) {
            const std::string name = NameOf(cursor);
            EXPECT_EQ(ReadNotes(cursor), name == "first" ? std::string("first notes") : std::string(3000, name[0]));
        }
        cursor.Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DiskTableCrash, ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os),
                         FileSystemName);

} // namespace
} // namespace disk_table_crash_test
} // namespace zod::testing
