// A table deletion or emptying that fails at any step leaves the database
// file as it was. The file layer makes the Nth read, write or sync of the
// work fail, for each N until the work gets through untouched: work that
// raised left the file byte for byte as before, the table and its rows
// whole, and nothing of it pending in the connection, whose next record
// change and next structure change commit only themselves; work that
// succeeded did all it was asked.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "engine/storage/disk/disk_record_manager.h"
#include "platform/files/fault_injecting_file_system.h"

#include <cerrno>
#include <map>

namespace zod::testing {
namespace disk_structure_failure_test {
namespace {

constexpr char kTable[] = "Filers";
constexpr char kPath[] = "/db/quillory.zdb";

// name -> notes
using Rows = std::map<std::string, std::optional<std::string>>;

const Rows& StartRows() {
    static const Rows rows = {
        {"large", std::string(20000, 'L')},
        {"small", std::string("a few words")},
        {"none", std::nullopt},
    };
    return rows;
}

enum class Work : uint8_t { DeleteTable, EmptyTable };

struct FailedCall {
    const char* Name;
    platform::FileCall Call;
    uint64_t Times; // the failing call and the calls of its kind after it
};

// DiskTest for its record helpers; the file system is the test's own.
class DiskStructureFailure : public DiskTest {
protected:
    static Rows RowsOf(DiskCursor& cursor) {
        Rows rows;
        cursor.SetToBegin();
        while (cursor.Step(gmNext) == grOK) rows[NameOf(cursor)] = ReadNotes(cursor);
        return rows;
    }
};

TEST_P(DiskStructureFailure, WorkFailingAtAnyCallLeavesTheFileAsItWas) {
    const FailedCall calls[] = {
        // A read and its second attempt: the work goes on after the
        // failure as far as it would.
        {"read", platform::FileCall::Read, 2},
        // One write or sync: a failed commit can undo itself at once.
        {"write", platform::FileCall::Write, 1},
        {"sync", platform::FileCall::Sync, 1},
    };
    platform::ManualClock clock;
    // The file every run starts from: the table with its rows, and a
    // second table for the later changes.
    std::vector<uint8_t> start;
    {
        platform::MemoryFileSystem memory;
        TZODDiskDatabaseData database(kPath, memory, clock);
        database.MaxConnections = 8;
        database.CreateDatabase();
        DiskProcess creator(memory, kPath, clock);
        DiskSession& session = creator.Connect(true);
        creator.CreateFilers(session, kTable);
        creator.CreateFilers(session, "Later");
        DiskCursor& cursor = creator.Open(session, kTable);
        for (const auto& [name, notes] : StartRows()) Insert(cursor, name, 1, notes);
        creator.End();
        start = memory.Contents(kPath);
    }
    for (const Work work : {Work::DeleteTable, Work::EmptyTable}) {
        for (const FailedCall& failed : calls) {
            int failures = 0;
            for (uint64_t nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(work == Work::DeleteTable ? "deletion, " : "emptying, ") + failed.Name +
                             " " + std::to_string(nth));
                platform::MemoryFileSystem memory;
                memory.Create(kPath)->WriteAt(start.data(), static_cast<int32_t>(start.size()), 0);
                platform::FaultInjectingFileSystem files(memory);
                DiskProcess worker(files, kPath, clock);
                DiskSession& session = worker.Connect(true);
                DiskCursor& cursor = worker.NewCursor(session, kTable);
                const std::vector<uint8_t> before = memory.Contents(kPath);

                const uint64_t callsBefore = files.Calls(failed.Call);
                files.FailCall(failed.Call, nth, EIO, failed.Times);
                bool raised = false;
                try {
                    TZODTableData& table = *worker.Database().GetTableData(cursor);
                    if (work == Work::DeleteTable)
                        table.DeleteTable(&cursor, false);
                    else
                        table.EmptyTable(&cursor);
                } catch (...) {
                    raised = true;
                }
                const bool fired = files.Calls(failed.Call) - callsBefore >= nth;
                files.ClearFaults();
                worker.Drop(cursor);
                if (raised) {
                    ++failures;
                    EXPECT_TRUE(memory.Contents(kPath) == before) << "the failed work changed the file";
                }
                Insert(worker.Open(session, "Later"), "after", 2);
                worker.CreateFilers(session, "Latest");

                DiskProcess checker(files, kPath, clock);
                DiskSession& checking = checker.Connect(true);
                const bool deleted = !raised && work == Work::DeleteTable;
                const bool listed = checker.Database().TableInList(kTable);
                EXPECT_EQ(listed, !deleted);
                if (listed) {
                    DiskCursor& check = checker.Open(checking, kTable);
                    EXPECT_NO_THROW(check.Disk().DiskRecords()->VerifyPageIndex(checking.SessionID));
                    Rows rows;
                    EXPECT_NO_THROW(rows = RowsOf(check));
                    EXPECT_TRUE(rows == (raised ? StartRows() : Rows{})) << "the rows differ";
                }
                // Calls whose failure is harmless (cleaning up after the
                // commit) may fail under work that succeeds.
                if (!fired) break;
                ASSERT_LT(nth, 2000u) << "the work never gets through";
            }
            EXPECT_GT(failures, 0) << "no " << failed.Name << " of the work failed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DiskStructureFailure, ::testing::Values(FileSystemKind::Memory), FileSystemName);

} // namespace
} // namespace disk_structure_failure_test
} // namespace zod::testing
