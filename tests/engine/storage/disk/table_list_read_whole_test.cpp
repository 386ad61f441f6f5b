// The table list read whole while another process changes it. The list of
// 60 tables fills five pages; a reader (its own process on the file) is
// stopped before it reads one of the list's pages, and meanwhile another
// process deletes 20 tables from the middle of the list, or creates them
// again at its end, either wholly while the reader waits or by committing
// there a structure change it had begun before the reader started. Every
// reading the engine makes without the tables lock is tried: the load when
// a process connects, the list of tables, the look-up CreateTable makes
// before it locks, and the base's TableExists over the list. Each answers
// one committed version of the list, whole, or the same error a load that
// no commit overlapped would raise; never a list missing a table that was
// not deleted or naming one twice, never "Cannot read internal file".
#include "tests/engine/storage/disk/disk_fixture.h"
#include "tests/engine/storage/disk/pausing_file_system.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/disk/internal_transacted_file.h"
#include "engine/storage/disk/system_directory.h"
#include "engine/storage/format/internal_file_header.h"
#include "engine/storage/format/page_types.h"

#include <cstdio>
#include <string>
#include <vector>

namespace zod::testing {
namespace table_list_read_whole_test {
namespace {

constexpr char kPath[] = "/db/quillory.zdb";
constexpr int kTables = 60;
// Tables kFirstMoved .. kFirstMoved + kMoved - 1 are deleted and created
// again: the list goes from five pages to three and back.
constexpr int kFirstMoved = 20;
constexpr int kMoved = 20;

std::string TableName(int i) {
    char name[8];
    std::snprintf(name, sizeof name, "T%02d", i);
    return name;
}

void CreateSmall(DiskProcess& process, DiskSession& session, const std::string& name) {
    TZODFieldDefs fields;
    AddField(fields, "Code", adtInteger);
    TZODIndexDefs indexes;
    TZODConstraintDefs constraints;
    process.Create(session, name, fields, indexes, constraints);
}

void DeleteSmall(DiskProcess& process, DiskSession& session, const std::string& name) {
    DiskCursor& cursor = process.NewCursor(session, name);
    process.Database().GetTableData(cursor)->DeleteTable(&cursor, false);
    process.Drop(cursor);
}

// The file offsets of the table list's pages, in chain order, as the
// process's file holds them now.
std::vector<int64_t> ListPageOffsets(TZODDiskDatabaseData& database) {
    TZODDiskPageManager& pages = *database.DiskPages();
    constexpr int32_t session = TZODPageManager::SystemSessionID;
    TZODSystemDirectory directory(pages);
    directory.OpenDirectory();
    TZODInternalDBTransactedAccessFile file(pages, ptTableList);
    file.Open(directory.FindEntry(TZODDiskDatabaseData::kTableListEntry));
    const int32_t stored = file.GetSize(session, true).StoredSize + kInternalFileHeaderSize;
    const int32_t count = (stored + pages.DataSize() - 1) / pages.DataSize();
    std::vector<int64_t> offsets;
    for (int32_t k = 0; k < count; ++k) offsets.push_back(pages.GetPageOffset(file.GetPageNoAt(session, k)));
    return offsets;
}

enum class Reading : uint8_t { Connect, TablesList, TableInList, TableExists };
enum class Order : uint8_t { ChangedWhileStopped, CommittedWhileStopped };

const char* NameOf(Reading reading) {
    switch (reading) {
    case Reading::Connect:
        return "connect";
    case Reading::TablesList:
        return "tables list";
    case Reading::TableInList:
        return "table in list";
    case Reading::TableExists:
        return "table exists";
    }
    return "";
}

TEST(TableListReadWhole, AReaderStoppedBetweenTwoPagesSeesOneCommittedList) {
    platform::ManualClock clock;
    platform::MemoryFileSystem memory;
    {
        TZODDiskDatabaseData database(kPath, memory, clock);
        database.MaxConnections = 8;
        database.CreateDatabase();
    }
    DiskProcess changer(memory, kPath, clock);
    DiskSession& changing = changer.Connect(true);
    std::vector<std::string> listed;
    for (int i = 0; i < kTables; ++i) {
        CreateSmall(changer, changing, TableName(i));
        listed.push_back(TableName(i));
    }
    PausingFileSystem pausing(memory);
    // A reader that stays connected (its list pages cached), and the one a
    // Connect reading makes anew.
    DiskProcess reader(pausing, kPath, clock);
    reader.Connect(true);

    int runs = 0;
    for (const Order order : {Order::ChangedWhileStopped, Order::CommittedWhileStopped}) {
        for (const Reading reading : {Reading::Connect, Reading::TablesList, Reading::TableInList, Reading::TableExists}) {
            for (int stop = 1; stop <= 4; ++stop) {
                // Deleted while the list has five pages, created again
                // while it has three.
                for (const bool deleting : {true, false}) {
                    const std::vector<int64_t> offsets = ListPageOffsets(changer.Database());
                    ASSERT_EQ(offsets.size(), deleting ? 5U : 3U);
                    const size_t page = deleting ? static_cast<size_t>(stop) : static_cast<size_t>((stop - 1) % 2 + 1);
                    SCOPED_TRACE(std::string(order == Order::ChangedWhileStopped ? "changed" : "committed") +
                                 " while stopped before page " + std::to_string(page) + ", " + NameOf(reading) +
                                 (deleting ? ", tables deleted" : ", tables created"));
                    const std::vector<std::string> before = listed;
                    std::vector<std::string> after;
                    for (const std::string& name : before)
                        if (!deleting || name < TableName(kFirstMoved) || name >= TableName(kFirstMoved + kMoved))
                            after.push_back(name);
                    if (!deleting)
                        for (int i = kFirstMoved; i < kFirstMoved + kMoved; ++i) after.push_back(TableName(i));

                    auto change = [&] {
                        for (int i = kFirstMoved; i < kFirstMoved + kMoved; ++i) {
                            if (deleting)
                                DeleteSmall(changer, changing, TableName(i));
                            else
                                CreateSmall(changer, changing, TableName(i));
                        }
                    };
                    std::optional<TZODDiskStructureChange> begun;
                    if (order == Order::CommittedWhileStopped) {
                        begun.emplace(changer.Database());
                        change();
                        pausing.Arm(offsets[page], changer.Database().PageSize, [&] { begun->Commit(); });
                    } else {
                        pausing.Arm(offsets[page], changer.Database().PageSize, change);
                    }

                    int32_t error = 0;
                    TZODStringList names;
                    bool found = false;
                    std::unique_ptr<DiskProcess> connecting;
                    try {
                        switch (reading) {
                        case Reading::Connect:
                            connecting = std::make_unique<DiskProcess>(pausing, kPath, clock);
                            connecting->Connect(true);
                            break;
                        case Reading::TablesList:
                            reader.Database().GetTablesList(names);
                            break;
                        case Reading::TableInList:
                            found = reader.Database().TableInList(TableName(5));
                            break;
                        case Reading::TableExists:
                            found = reader.Database().TableExists(TableName(kTables - 1));
                            break;
                        }
                    } catch (const EZODException& e) {
                        error = e.NativeError();
                        ADD_FAILURE() << "the reading raised " << e.what();
                    }
                    pausing.Disarm();
                    begun.reset();
                    ASSERT_TRUE(pausing.Fired()) << "the reader never reached the page";
                    listed = after;
                    ++runs;
                    if (error != 0) continue;
                    switch (reading) {
                    case Reading::Connect:
                        break;
                    case Reading::TablesList:
                        EXPECT_TRUE(names == TZODStringList(before.begin(), before.end()) ||
                                    names == TZODStringList(after.begin(), after.end()))
                            << "a list of " << names.size() << " names, neither before nor after the change";
                        break;
                    case Reading::TableInList:
                    case Reading::TableExists:
                        EXPECT_TRUE(found) << "a table never deleted was not found";
                        break;
                    }
                    // The list as the change left it, once nothing overlaps.
                    TZODStringList now;
                    (connecting ? connecting->Database() : reader.Database()).GetTablesList(now);
                    EXPECT_TRUE(now == TZODStringList(after.begin(), after.end()));
                }
            }
        }
    }
    EXPECT_EQ(runs, 64);
}

} // namespace
} // namespace table_list_read_whole_test
} // namespace zod::testing
