// A table that another connection rebuilds again and again (dropped and
// created anew under the same name, with pages the old table freed) while a
// reader keeps opening it between the rebuilds: every open must show the
// records of the latest table, never a page the reader cached from an
// earlier one, also when the new table has as many records (the same
// change counter) as the one the reader saw before.
#include "tests/engine/storage/disk/disk_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace zod::testing {
namespace disk_table_rebuilt_storage_test {
namespace {

using NameList = std::vector<std::string>;

struct RebuildCase {
    const char* Name;
    bool OtherProcess; // else another session of the reader's process
    bool Park;         // the reader's table object parked in its database
};

class DiskRebuiltStorage : public DiskTest {
protected:
    // Drops `table` and creates it anew as the Filers table with one record
    // per name.
    static void Rebuild(DiskProcess& process, DiskSession& session, const std::string& table, const NameList& names) {
        DiskCursor& deleter = process.NewCursor(session, table);
        process.Database().GetTableData(deleter)->DeleteTable(&deleter, false);
        process.Drop(deleter);
        process.CreateFilers(session, table);
        DiskCursor& cursor = process.Open(session, table);
        int32_t amount = 0;
        for (const std::string& name : names) Insert(cursor, name, ++amount);
        process.Drop(cursor);
    }

    static NameList ReadNames(DiskProcess& process, DiskSession& session, const std::string& table, bool park) {
        DiskCursor& cursor = process.Open(session, table);
        TZODTableData* data = cursor.TableData;
        NameList names = DiskTest::Names(cursor);
        EXPECT_EQ(RecordCount(cursor), static_cast<int64_t>(names.size()));
        process.Drop(cursor);
        if (park) static_cast<TZODDiskTableData*>(data)->FreeIfUnused();
        return names;
    }
};

TEST_P(DiskRebuiltStorage, EachOpenSeesTheLatestRebuild) {
    // Rebuilds with as many records as the table had (the change counter
    // comes back to the same value) and with other counts.
    const std::vector<NameList> rebuilds = {
        {"C", "D"}, {"E", "F"}, {"G"}, {"H", "I", "J"}, {"K", "L", "M"}, {"N", "O"},
    };
    const std::vector<RebuildCase> cases = {
        {"other process, kept", true, false},
        {"other process, parked", true, true},
        {"other session, kept", false, false},
        {"other session, parked", false, true},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CreateDatabase();
        auto readerProcess = NewProcess();
        DiskSession& reader = readerProcess->Connect(true);
        std::unique_ptr<DiskProcess> otherProcess = c.OtherProcess ? NewProcess() : nullptr;
        DiskProcess& changerProcess = c.OtherProcess ? *otherProcess : *readerProcess;
        DiskSession& changer = changerProcess.Connect(true);

        readerProcess->CreateFilers(reader, "T");
        {
            DiskCursor& cursor = readerProcess->Open(reader, "T");
            Insert(cursor, "A", 1);
            Insert(cursor, "B", 2);
            readerProcess->Drop(cursor);
        }
        EXPECT_EQ(ReadNames(*readerProcess, reader, "T", c.Park), (NameList{"A", "B"}));
        for (const NameList& names : rebuilds) {
            SCOPED_TRACE(names.front());
            Rebuild(changerProcess, changer, "T", names);
            for (int round = 0; round < 2; ++round) EXPECT_EQ(ReadNames(*readerProcess, reader, "T", c.Park), names);
        }
        otherProcess.reset();
        readerProcess.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DiskRebuiltStorage, ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os),
                         [](const ::testing::TestParamInfo<FileSystemKind>& info) {
                             return info.param == FileSystemKind::Memory ? std::string("Memory") : std::string("Os");
                         });

} // namespace
} // namespace disk_table_rebuilt_storage_test
} // namespace zod::testing
