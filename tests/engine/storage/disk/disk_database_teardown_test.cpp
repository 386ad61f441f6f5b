// Tearing down a disk database whose file fails: closing cursors, leaving
// sessions and destroying the database and table objects never raise, even
// with a transaction pending, BLOB values held by a record buffer and every
// file call failing; an open that fails leaves the database closed and
// ready for the next attempt.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "platform/files/fault_injecting_file_system.h"

#include <cerrno>

namespace zod::testing {
namespace disk_database_teardown_test {
namespace {

using DiskTeardown = DiskTest;

constexpr platform::FileCall kAllCalls[] = {
    platform::FileCall::Read,    platform::FileCall::Write, platform::FileCall::GetSize,
    platform::FileCall::SetSize, platform::FileCall::Sync,  platform::FileCall::Lock,
    platform::FileCall::Unlock,  platform::FileCall::Close, platform::FileCall::Open,
};

void FailEverything(platform::FaultInjectingFileSystem& files) {
    for (const platform::FileCall kind : kAllCalls) files.FailCall(kind, 1, EIO, 1'000'000);
}

TEST_P(DiskTeardown, DestructorsNeverRaiseOverAFailingFile) {
    for (const bool multiUser : {false, true}) {
        SCOPED_TRACE(multiUser ? "multi-user" : "single-user");
        platform::FaultInjectingFileSystem files(Files());
        {
            TZODDiskDatabaseData creator(Path(), files, Clock());
            creator.CreateDatabase();
        }
        auto database = std::make_unique<TZODDiskDatabaseData>(Path(), files, Clock());
        DiskSession session(multiUser, false);
        database->RegisterSession(session);
        {
            DiskCursor creator(*database, session, "Filers");
            TZODFieldDefs fields;
            AddFilerFields(fields);
            TZODIndexDefs indexes;
            AddFilerIndexes(indexes);
            TZODConstraintDefs constraints;
            creator.Create(fields, indexes, constraints);
        }
        auto reader = std::make_unique<DiskCursor>(*database, session, "Filers");
        reader->Open();
        auto writer = std::make_unique<DiskCursor>(*database, session, "Filers");
        writer->Open();
        Insert(*writer, "kept", 1, std::string("kept notes"));
        session.StartTransaction();
        Insert(*writer, "pending", 2);
        // A value written into the buffer and never posted, and one read
        // into the other cursor's buffer.
        writer->Prepare();
        WriteNotes(*writer, "never posted");
        Find(*reader, "kept");
        EXPECT_EQ(ReadNotes(*reader), "kept notes");

        FailEverything(files);
        EXPECT_NO_THROW(reader.reset());
        EXPECT_NO_THROW(writer.reset());
        // The session is still registered and in its transaction.
        EXPECT_NO_THROW(database.reset());
        files.ClearFaults();

        // The file is whole: the committed record is there, the pending one
        // is not.
        auto process = NewProcess();
        DiskSession& next = process->Connect(false);
        DiskCursor& cursor = process->Open(next, "Filers");
        EXPECT_EQ(Names(cursor), std::vector<std::string>{"kept"});
    }
}

TEST_P(DiskTeardown, LeavingOverAFailingFileStillClosesTheDatabase) {
    CreateDatabase();
    platform::FaultInjectingFileSystem files(Files());
    TZODDiskDatabaseData database(Path(), files, Clock());
    DiskSession session(true, false);
    database.RegisterSession(session);
    session.StartTransaction();
    FailEverything(files);
    try {
        database.UnregisterSession(session);
    } catch (const std::exception&) {
        // The slot cannot be released over the failing file; that error
        // passes on.
    }
    EXPECT_FALSE(database.IsOpen());
    EXPECT_TRUE(database.Sessions.empty());
    EXPECT_TRUE(database.Close());
}

TEST_P(DiskTeardown, AFailedOpenLeavesTheDatabaseClosed) {
    CreateDatabase();
    platform::FaultInjectingFileSystem files(Files());
    TZODDiskDatabaseData database(Path(), files, Clock());
    for (const platform::FileCall kind :
         {platform::FileCall::Open, platform::FileCall::Read, platform::FileCall::GetSize}) {
        SCOPED_TRACE(static_cast<int>(kind));
        files.FailCall(kind, 1, EIO, 1'000'000);
        DiskSession session(true, false);
        EXPECT_ANY_THROW(database.RegisterSession(session));
        EXPECT_FALSE(database.IsOpen());
        EXPECT_EQ(database.PageManager, nullptr);
        EXPECT_TRUE(database.Sessions.empty());
        files.ClearFaults();
    }
    DiskSession session(true, false);
    EXPECT_NO_THROW(database.RegisterSession(session));
    EXPECT_TRUE(database.IsOpen());
    database.UnregisterSession(session);
}

INSTANTIATE_TEST_SUITE_P(Files, DiskTeardown, ::testing::Values(FileSystemKind::Memory, FileSystemKind::Os),
                         FileSystemName);

} // namespace
} // namespace disk_database_teardown_test
} // namespace zod::testing
