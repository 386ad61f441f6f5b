// TZODDatabaseFile: the closed/open checks, the modes, reads and writes at
// positions, the engine errors with their file, position and system text,
// the retry after re-opening a broken handle, and byte locks between two
// objects (in-memory images, real files, another process).
#include "engine/storage/file/database_file.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/file/database_file_errors.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/file_errors.h"
#include "platform/files/memory_file_system.h"
#include "platform/files/os_file_system.h"
#include "tests/platform/files/temp_dir.h"

#include <cerrno>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace zod {
namespace {

using platform::FileCall;

// Runs `call` and answers the native code of the EZODException it raised
// (0 when none) and its message.
std::pair<int32_t, std::string> Raised(const std::function<void()>& call) {
    // Only EZODException is turned into a result. An exception of another type leaves the helper
    // and fails the test that called it.
    try {
        call();
    } catch (const EZODException& e) {
        return {e.NativeError(), e.what()};
    }
    return {0, ""};
}

// Tests reach the same image by two routes: through faulty_, where faults can be planted and calls
// counted, and straight through memory_, which plays another opener that the planted faults do not
// touch.
class DatabaseFileTest : public ::testing::Test {
protected:
    // "f.db" holding "0123456789", closed.
    void SetUp() override {
        // The handle dies at the end of SetUp, so the tests start with no opener on the file.
        auto file = memory_.Create("f.db");
        file->WriteAt("0123456789", 10, 0);
    }
    // A database file over the fault-injecting files, opened shared.
    std::unique_ptr<TZODDatabaseFile> OpenShared() {
        auto db = std::make_unique<TZODDatabaseFile>(faulty_, clock_);
        db->OpenFile("f.db", kDatabaseFileReadWrite, kDatabaseFileSharedReadWrite);
        return db;
    }

    platform::MemoryFileSystem memory_;
    // Declared after memory_ because it is built on it; members are constructed in this order and
    // destroyed in reverse.
    platform::FaultInjectingFileSystem faulty_{memory_};
    platform::ManualClock clock_;
};

TEST_F(DatabaseFileTest, OperationsOnAClosedFileNameThemselves) {
    TZODDatabaseFile db(memory_, clock_);
    char buffer[4];
    // The first member of each pair is the exact operation name expected inside the message, so it
    // has to match the text the method reports, not just label the case.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"CloseFile", [&] { db.CloseFile(); }},
        {"Seek", [&] { db.Seek(0); }},
        {"SetPosition", [&] { db.SetPosition(0); }},
        {"GetPosition", [&] { db.GetPosition(); }},
        {"SetSize", [&] { db.SetSize(0); }},
        {"GetSize", [&] { db.GetSize(); }},
        {"ReadBuffer", [&] { db.ReadBuffer(buffer, 0, 1); }},
        {"ReadAt", [&] { db.ReadAt(buffer, 1, 0, 1); }},
        {"WriteBuffer", [&] { db.WriteBuffer(buffer, 1, 0, 1); }},
        {"FlushFileBuffers", [&] { db.FlushFileBuffers(); }},
        {"LockByte", [&] { db.LockByte(1, 0); }},
        {"UnlockByte", [&] { db.UnlockByte(1, 0); }},
        {"IsByteLocked", [&] { db.IsByteLocked(0); }},
        {"IsRegionLocked", [&] { db.IsRegionLocked(1, 0); }},
    };
    for (const auto& [name, call] : cases) {
        const auto [code, message] = Raised(call);
        EXPECT_EQ(code, kErrDatabaseFileClosed) << name;
        EXPECT_EQ(message, std::string("Cannot perform this operation (") + name +
                               ") on a closed file - Native error: 30376");
    }
    // From here the same object is open, and the opposite check applies: OpenFile and CreateFile
    // must refuse to replace the file it already has.
    db.OpenFile("f.db", kDatabaseFileReadOnly, kDatabaseFileSharedReadWrite);
    EXPECT_EQ(Raised([&] { db.OpenFile("f.db", 0, 1); }).second,
              "Cannot perform this operation (OpenFile) on a opened file - Native error: 30377");
    EXPECT_EQ(Raised([&] { db.CreateFile("g.db"); }).first, kErrDatabaseFileOpened);
}

TEST_F(DatabaseFileTest, OpenAndCreateErrors) {
    struct Case {
        const char* what;
        std::function<void(TZODDatabaseFile&)> call;
        int32_t code;
        std::string message;
    };
    // The first three cases are rejected for their arguments, the last by the file system, so only
    // its message carries a system error number and text.
    const Case cases[] = {
        {"access mode", [](TZODDatabaseFile& db) { db.OpenFile("f.db", 2, 1); }, 30366,
         "Unknown Access mode: '2' - Native error: 30366"},
        {"share mode", [](TZODDatabaseFile& db) { db.OpenFile("f.db", 1, 3); }, 30367,
         "Unknown Share mode: '3' - Native error: 30367"},
        {"blank name", [](TZODDatabaseFile& db) { db.CreateFile(""); }, 30374,
         "Cannot create file with blank FileName - Native error: 30374"},
        {"missing file", [](TZODDatabaseFile& db) { db.OpenFile("none.db", 1, 1); }, 30364,
         "Cannot open file:'none.db' Error code: 2. ErrorMessage: No such file or directory - Native error: 30364"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps one failed open from influencing the next.
        TZODDatabaseFile db(memory_, clock_);
        EXPECT_EQ(Raised([&] { c.call(db); }), std::make_pair(c.code, c.message)) << c.what;
        EXPECT_FALSE(db.IsOpen()) << c.what;
    }
    TZODDatabaseFile db(faulty_, clock_);
    // FailCall takes the kind of call, which upcoming call of that kind fails first, counted from
    // here, the errno to report and, optionally, how many calls in a row fail. Here just the next
    // Create fails.
    faulty_.FailCall(FileCall::Create, 1, EROFS);
    EXPECT_EQ(Raised([&] { db.CreateFile("g.db"); }).second,
              "Cannot create file: 'g.db' Error code: 30. ErrorMessage: Read-only file system - Native error: 30361");
}

TEST_F(DatabaseFileTest, ANotSharedFileRefusesASecondOpener) {
    TZODDatabaseFile first(memory_, clock_);
    first.OpenFile("f.db", kDatabaseFileReadWrite, kDatabaseFileNotShared);
    TZODDatabaseFile second(memory_, clock_);
    // The second opener is willing to share, but the first one's refusal decides.
    EXPECT_EQ(Raised([&] { second.OpenFile("f.db", kDatabaseFileReadOnly, kDatabaseFileSharedReadWrite); }).second,
              "Cannot open file:'f.db' Error code: 13. ErrorMessage: Permission denied - Native error: 30364");
    first.CloseFile();
    EXPECT_FALSE(first.IsOpen());
    // The object whose open was refused is still usable once the first has closed.
    second.OpenFile("f.db", kDatabaseFileReadOnly, kDatabaseFileSharedReadWrite);
}

TEST_F(DatabaseFileTest, ReadsAndWritesAtPositionsMoveThePointer) {
    auto db = OpenShared();
    char buffer[8] = {};
    // Offset 7 with a count of 8 asks for bytes 7 to 14, but the file ends at 10, so three bytes
    // arrive and the pointer stops at 10. ReadBuffer does not report the shortfall, so callers
    // cannot take true to mean a full buffer.
    ASSERT_TRUE(db->ReadBuffer(buffer, 7, 8)); // stops early at the end: still a success
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(db->GetPosition(), 10);
    // The arguments are buffer, native error code, position and count. Writing two bytes at 12 in
    // a 10-byte file leaves a gap at 10 and 11 and makes the size 14.
    db->WriteBuffer("ab", 10001, 12, 2);
    EXPECT_EQ(db->GetPosition(), 14);
    EXPECT_EQ(db->GetSize(), 14);
    db->ReadAt(buffer, 10002, 9, 5);
    // The gap reads back as zeros. The explicit length 5 is needed because a plain string literal
    // would end at the first zero byte.
    EXPECT_EQ(std::string(buffer, 5), std::string("9\0\0ab", 5));
    db->SetSize(4);
    EXPECT_EQ(db->GetSize(), 4);
    // Seek answers false for a negative position where SetPosition raises. A position beyond the
    // end is accepted, here 100 in a file of 4 bytes.
    EXPECT_FALSE(db->Seek(-1));
    EXPECT_TRUE(db->Seek(100));
    EXPECT_EQ(db->GetPosition(), 100);
    // The reported FilePosition is still 100, so a refused move leaves the pointer where it was.
    EXPECT_EQ(Raised([&] { db->SetPosition(-5); }).second,
              "Cannot Set File Position to -5. FileName='f.db'. FilePosition = 100, FileSize = 4 - Native error: 30372");
    // The code passed by the caller becomes the native error, which lets each call site be told
    // apart.
    EXPECT_EQ(Raised([&] { db->WriteBuffer("x", 10003, -1, 1); }).first, 10003);
    db->FlushFileBuffers();
}

TEST_F(DatabaseFileTest, OneFailureIsRetriedAfterCheckingTheHandle) {
    struct Case {
        FileCall kind;
        std::function<void(TZODDatabaseFile&)> call;
    };
    const Case cases[] = {
        {FileCall::Write, [](TZODDatabaseFile& db) { db.WriteBuffer("W", 1, 0, 1); }},
        {FileCall::Read, [](TZODDatabaseFile& db) { char c; db.ReadAt(&c, 1, 0, 1); }},
        {FileCall::Read, [](TZODDatabaseFile& db) { char c; EXPECT_TRUE(db.ReadBuffer(&c, 0, 1)); }},
        {FileCall::SetSize, [](TZODDatabaseFile& db) { db.SetSize(10); }},
        {FileCall::GetSize, [](TZODDatabaseFile& db) { EXPECT_EQ(db.GetSize(), 10); }},
        {FileCall::Sync, [](TZODDatabaseFile& db) { db.FlushFileBuffers(); }},
        {FileCall::Lock, [](TZODDatabaseFile& db) { EXPECT_TRUE(db.LockByte(1, 3)); db.UnlockByte(1, 3); }},
    };
    // One object serves all the cases, so they must leave the file at 10 bytes: the write replaces
    // one byte in place and SetSize asks for the size it already has, which the GetSize case then
    // expects.
    auto db = OpenShared();
    for (const Case& c : cases) {
        // Just one call fails, so the retry inside the same operation succeeds and the caller sees
        // no error.
        faulty_.FailCall(c.kind, 1, EIO);
        const auto [code, message] = Raised([&] { c.call(*db); });
        EXPECT_EQ(code, 0) << static_cast<int>(c.kind) << " " << message;
    }
    EXPECT_FALSE(db->IgnoreLockErrors()) << "the retried lock succeeded";
    EXPECT_TRUE(db->HeldLocks().empty());
}

TEST_F(DatabaseFileTest, PersistentFailuresRaiseWithFilePositionAndSystemText) {
    struct Case {
        FileCall kind;
        std::function<void(TZODDatabaseFile&)> call;
        std::string message;
    };
    // The failed write reports FilePosition 4, its target, while the failed read at 5 still
    // reports 0: the write moves the pointer before it transfers, and ReadAt has not moved it when
    // it fails.
    const Case cases[] = {
        {FileCall::Write, [](TZODDatabaseFile& db) { db.WriteBuffer("W", 10101, 4, 1); },
         "Cannot Write to file: 'f.db' Position = 4, Count = 1, FilePosition = 4, FileSize = 10, ErrorCode:5. "
         "ErrorMessage: Input/output error - Native error: 10101"},
        {FileCall::Read, [](TZODDatabaseFile& db) { char b[3]; db.ReadAt(b, 10102, 5, 3); },
         "Cannot Read from file: 'f.db' Position = 5, Count = 3, FilePosition = 0, FileSize = 10, ErrorCode:5. "
         "ErrorMessage: Input/output error - Native error: 10102"},
        {FileCall::SetSize, [](TZODDatabaseFile& db) { db.SetSize(3); },
         "Cannot Truncate File 'f.db' to 3 bytes. ErrorCode:5. ErrorMessage: Input/output error - Native error: 30370"},
        {FileCall::GetSize, [](TZODDatabaseFile& db) { db.GetSize(); },
         "Cannot Get File Size for file: 'f.db'. ErrorCode:5. ErrorMessage: Input/output error - Native error: 30371"},
        {FileCall::Sync, [](TZODDatabaseFile& db) { db.FlushFileBuffers(); },
         "Cannot flush file buffers for file: 'f.db'. ErrorCode:5. ErrorMessage: Input/output error - Native error: "
         "30379"},
    };
    for (const Case& c : cases) {
        auto db = OpenShared();
        // A run of 1000 failures outlasts the retries. Only the call under test fails, so the
        // write and read messages can still obtain the file size of 10.
        faulty_.FailCall(c.kind, 1, EIO, 1000);
        EXPECT_EQ(Raised([&] { c.call(*db); }).second, c.message) << static_cast<int>(c.kind);
        // The rest of the 1000 failures must be dropped here, or they would reach the later cases.
        faulty_.ClearFaults();
        db->CloseFile();
    }
    auto db = OpenShared();
    faulty_.FailCall(FileCall::Read, 1, EIO, 1000);
    char b;
    EXPECT_FALSE(db->ReadBuffer(&b, 0, 1)) << "ReadBuffer answers instead of raising";
    faulty_.ClearFaults();
    faulty_.FailCall(FileCall::Close, 1, EIO);
    EXPECT_EQ(Raised([&] { db->CloseFile(); }).second,
              "Cannot close file:'f.db' Error code: 5. ErrorMessage: Input/output error - Native error: 30365");
    EXPECT_TRUE(db->IsOpen()) << "a file that failed to close stays open";
}

TEST_F(DatabaseFileTest, AReopenedHandleTakesBackTheHeldLocks) {
    auto db = OpenShared();
    ASSERT_TRUE(db->LockByte(1, 500));
    // The arguments are count and position, so this lock spans 600 to 603. The probe at 601 below
    // shows that the whole range is taken back, not only its first byte.
    ASSERT_TRUE(db->LockByte(4, 600));
    // The write fails and so does the health check: the handle is re-opened
    // (closing the old one released its locks) and the write retried.
    faulty_.FailCall(FileCall::Write, 1, EIO);
    faulty_.FailCall(FileCall::GetSize, 1, EIO);
    db->WriteBuffer("W", 1, 0, 1);
    // One open from OpenShared and one from the recovery. The opener created next goes through
    // memory_ and would not be counted.
    EXPECT_EQ(faulty_.Calls(FileCall::Open), 2u);

    auto other = memory_.Open("f.db", platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite);
    EXPECT_FALSE(other->LockBytes(500, 1));
    EXPECT_FALSE(other->LockBytes(601, 1));
    // Unlocking succeeds because the object still lists the lock after the re-open, and the other
    // handle can then take the byte, so the lock was really on the new handle.
    EXPECT_TRUE(db->UnlockByte(1, 500));
    EXPECT_TRUE(other->LockBytes(500, 1));
}

TEST_F(DatabaseFileTest, AReopenThatCannotTakeBackALockFailsLoudly) {
    // Another connection takes the byte in the moment no handle holds it.
    struct Hooked : platform::FileSystem {
        platform::FileSystem& inner;
        std::function<void()> beforeOpen;
        explicit Hooked(platform::FileSystem& files) : inner(files) {}
        std::unique_ptr<platform::File> Create(const std::string& path) override { return inner.Create(path); }
        std::unique_ptr<platform::File> Open(const std::string& path, platform::FileAccess access,
                                             platform::FileShare share) override {
            // The hook is empty during the first OpenFile and set later, so it runs only when the
            // file is re-opened.
            if (beforeOpen) beforeOpen();
            return inner.Open(path, access, share);
        }
        void Delete(const std::string& path) override { inner.Delete(path); }
        void Rename(const std::string& from, const std::string& to) override { inner.Rename(from, to); }
    };
    // The hook sits on top of the faulty files, so planted faults still reach the object through
    // it.
    Hooked hooked(faulty_);
    TZODDatabaseFile db(hooked, clock_);
    db.OpenFile("f.db", kDatabaseFileReadWrite, kDatabaseFileSharedReadWrite);
    ASSERT_TRUE(db.LockByte(1, 500));

    auto other = memory_.Open("f.db", platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite);
    // The expectation inside the hook also proves the order of recovery: the old handle is closed,
    // and its lock gone, before the new one is opened.
    hooked.beforeOpen = [&] { EXPECT_TRUE(other->LockBytes(500, 1)); };
    faulty_.FailCall(FileCall::Write, 1, EIO);
    // A failed write alone leads only to a retry. The size query is the health check, and its
    // failure is what forces the re-open.
    faulty_.FailCall(FileCall::GetSize, 1, EIO);
    const auto [code, message] = Raised([&] { db.WriteBuffer("W", 1, 0, 1); });
    // The error is the open error, not the code 1 given to WriteBuffer, because recovery itself
    // broke down.
    EXPECT_EQ(code, kErrDatabaseFileOpen);
    EXPECT_NE(message.find("the byte lock at 500 held before re-opening could not be taken again"),
              std::string::npos)
        << message;
    // The object ends closed with an empty lock list, so it cannot go on as if it still owned byte
    // 500.
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.HeldLocks().empty());
}

TEST_F(DatabaseFileTest, AReopenThatFailsToLockRaisesToo) {
    auto db = OpenShared();
    ASSERT_TRUE(db->LockByte(1, 500));
    faulty_.FailCall(FileCall::Read, 1, EIO, 2);
    faulty_.FailCall(FileCall::GetSize, 1, EIO);
    // The first Lock call belongs to the probe and succeeds. The second is the attempt to take
    // byte 500 back on the new handle, and that one fails.
    faulty_.FailCall(FileCall::Lock, 2, ENOLCK); // the probe of ReadAt locks first
    char b;
    // LockByte tolerates ENOLCK by answering true, but while held locks are being restored the
    // same error must raise, since the caller relies on a lock it was already granted.
    EXPECT_EQ(Raised([&] { db->ReadAt(&b, 1, 0, 1); }).first, kErrDatabaseFileOpen);
    EXPECT_FALSE(db->IsOpen());
}

TEST_F(DatabaseFileTest, ReopeningWaitsASecondBetweenAttempts) {
    auto db = OpenShared();
    faulty_.FailCall(FileCall::Sync, 1, EIO);
    faulty_.FailCall(FileCall::GetSize, 1, EIO);
    // Opens one and two fail and the third works, so there are two waits of 1000 ms, 2000 ms in
    // all, measured on the manual clock.
    faulty_.FailCall(FileCall::Open, 1, EIO, 2);
    db->FlushFileBuffers(); // the third open succeeds
    EXPECT_EQ(clock_.Sleeps(), 2u);
    EXPECT_EQ(clock_.ElapsedMilliseconds(), 2000u);

    faulty_.FailCall(FileCall::Sync, 1, EIO);
    faulty_.FailCall(FileCall::GetSize, 1, EIO); // the health check
    faulty_.FailCall(FileCall::Open, 1, EIO, 3);
    // Three failed opens use up the attempts, and the flush then reports its own error rather than
    // an open error.
    EXPECT_EQ(Raised([&] { db->FlushFileBuffers(); }).first, kErrDatabaseFileFlush);
    EXPECT_EQ(Raised([&] { db->GetSize(); }).first, 0) << "the next call opens the file again";
}

TEST_F(DatabaseFileTest, AFailedLockNeverCountsAsTaken) {
    auto db = OpenShared();
    auto other = memory_.Open("f.db", platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite);
    ASSERT_TRUE(other->LockBytes(9, 1));
    // A refusal because another holds the byte is an ordinary false. Nothing is recorded, which is
    // why the unlock below also answers false.
    EXPECT_FALSE(db->LockByte(1, 9));
    EXPECT_TRUE(db->HeldLocks().empty());
    EXPECT_FALSE(db->UnlockByte(1, 9)) << "nothing to unlock";
    ASSERT_TRUE(other->UnlockBytes(9, 1));

    // A re-open must not take a lock that was never granted.
    faulty_.FailCall(FileCall::Sync, 1, EIO);
    faulty_.FailCall(FileCall::GetSize, 1, EIO);
    db->FlushFileBuffers();
    // Had the refused byte been recorded, the re-open would have taken it now that it was free,
    // and this lock would fail.
    EXPECT_TRUE(other->LockBytes(9, 1));
    ASSERT_TRUE(other->UnlockBytes(9, 1));

    // A lock that failed with a system error answers true, but is not held.
    faulty_.FailCall(FileCall::Lock, 1, EIO, 2);
    EXPECT_TRUE(db->LockByte(1, 11));
    EXPECT_TRUE(db->IgnoreLockErrors());
    EXPECT_TRUE(db->HeldLocks().empty());
    // The other handle gets byte 11, so the true answer above did not stand for a real lock.
    EXPECT_TRUE(other->LockBytes(11, 1));
}

TEST_F(DatabaseFileTest, OnlySystemFailuresSetIgnoreLockErrors) {
    struct Case {
        int error;
        bool ignored;
    };
    // Input/output, handle, permission, lock-service and network errors set the flag. EINVAL and
    // ENOMEM do not, so LockByte answers false for them.
    const Case cases[] = {
        {EIO, true}, {EBADF, true}, {EPERM, true}, {ENOLCK, true}, {ESTALE, true},
        {ENETDOWN, true}, {ECONNRESET, true}, {EHOSTUNREACH, true}, {EINVAL, false}, {ENOMEM, false},
    };
    auto other = memory_.Open("f.db", platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite);
    ASSERT_TRUE(other->LockBytes(9, 1));
    for (const Case& c : cases) {
        // The flag belongs to the object and would carry over, so each case needs its own;
        // otherwise the last two could not expect false.
        auto db = OpenShared();
        faulty_.FailCall(FileCall::Lock, 1, c.error, 2);
        EXPECT_EQ(db->LockByte(1, 20), c.ignored) << c.error;
        EXPECT_EQ(db->IgnoreLockErrors(), c.ignored) << c.error;
        // While set, a lock held by another counts as taken, and so does an
        // unlock of a byte never held.
        EXPECT_EQ(db->LockByte(1, 9), c.ignored) << c.error;
        EXPECT_EQ(db->UnlockByte(1, 30), c.ignored) << c.error;
        // Even where all three calls answered true, no lock is listed, so a later re-open has
        // nothing to take back.
        EXPECT_TRUE(db->HeldLocks().empty());
    }
}

TEST_F(DatabaseFileTest, LocksBetweenTwoObjects) {
    auto a = OpenShared();
    auto b = OpenShared();
    EXPECT_FALSE(a->IsByteLocked(40));
    // IsByteLocked finds out by trying the lock, so it has to release the byte again or it would
    // block everyone else.
    EXPECT_TRUE(b->LockByte(1, 40)) << "the probe left the byte unlocked";
    EXPECT_TRUE(a->IsByteLocked(40));
    EXPECT_TRUE(b->IsByteLocked(40)) << "a range cannot be locked twice, not even by its holder";
    // Ten bytes from 35 are 35 to 44, which include 40. Ten bytes from 41 start just past it.
    EXPECT_TRUE(a->IsRegionLocked(10, 35));
    EXPECT_FALSE(a->IsRegionLocked(10, 41));
    EXPECT_FALSE(a->LockByte(1, 40));
    // An object can release only what it holds itself, so b keeps its lock until it closes.
    EXPECT_FALSE(a->UnlockByte(1, 40));
    b->CloseFile();
    EXPECT_TRUE(a->LockByte(1, 40)) << "closing released the lock";
    // The refusals above were conflicts with another holder, not system failures, so they leave
    // the flag unset.
    EXPECT_FALSE(a->IgnoreLockErrors());
}

TEST_F(DatabaseFileTest, ACrashAtTheNthFlushLosesTheUnflushedWrites) {
    auto db = OpenShared();
    db->WriteBuffer("AB", 1, 0, 2);
    db->FlushFileBuffers();
    // The count starts here, so the flush already done does not matter and the next one crashes.
    faulty_.CrashAtSync(1);
    db->WriteBuffer("CD", 1, 2, 2);
    // The simulated crash passes through the object as its own type: it is neither retried nor
    // turned into an engine error.
    EXPECT_THROW(db->FlushFileBuffers(), platform::ESimulatedCrash);
    const auto expected = std::vector<uint8_t>{'A', 'B', '2', '3', '4', '5', '6', '7', '8', '9'};
    // "AB" was flushed and survives, while "CD" is lost and positions 2 and 3 keep their old
    // digits.
    EXPECT_EQ(memory_.Contents("f.db"), expected);
}

TEST(DatabaseFileOsTest, LocksOnRealFilesBetweenObjectsAndProcesses) {
    platform::testing::TempDir dir;
    platform::OsFileSystem files;
    platform::ManualClock clock;
    const std::string path = dir.File("real.db");
    {
        // The inner scope ends both objects, which closes the unshared created file so that it can
        // be opened shared below.
        TZODDatabaseFile db(files, clock);
        db.CreateFile(path);
        db.WriteBuffer("data", 1, 0, 4);
        TZODDatabaseFile second(files, clock);
        EXPECT_EQ(Raised([&] { second.OpenFile(path, 0, 1); }).first, kErrDatabaseFileOpen) << "created: not shared";
    }
    TZODDatabaseFile a(files, clock);
    TZODDatabaseFile b(files, clock);
    a.OpenFile(path, kDatabaseFileReadWrite, kDatabaseFileSharedReadWrite);
    b.OpenFile(path, kDatabaseFileReadWrite, kDatabaseFileSharedReadWrite);
    ASSERT_TRUE(a.LockByte(1, 70));
    // Plain POSIX record locks never conflict within one process, so this checks that two objects
    // in the same process still exclude each other.
    EXPECT_FALSE(b.LockByte(1, 70));
    EXPECT_TRUE(b.IsByteLocked(70));
    EXPECT_FALSE(b.IsRegionLocked(5, 71));
    EXPECT_TRUE(a.UnlockByte(1, 70));

    // Two pipes fix the order: the child reports its lock on one, then holds it until the parent
    // answers on the other. Without them the parent could probe before the lock is taken or after
    // it is gone.
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The status stays 1 unless the whole exchange succeeds. The catch-all and _exit keep the
        // child from returning into the test runner and running the remaining tests a second time.
        int status = 1;
        try {
            platform::OsFileSystem childFiles;
            TZODDatabaseFile db(childFiles, clock);
            db.OpenFile(path, kDatabaseFileReadWrite, kDatabaseFileSharedReadWrite);
            const char taken = db.LockByte(1, 80) ? 'y' : 'n';
            char go;
            // The blocking read keeps the child alive, and byte 80 locked, while the parent makes
            // its checks.
            if (::write(toParent[1], &taken, 1) == 1 && ::read(toChild[0], &go, 1) == 1) status = 0;
        } catch (...) {
        }
        ::_exit(status);
    }
    char taken = 0;
    // Waits for the child's report, so the probes below run while the lock is held.
    ASSERT_EQ(::read(toParent[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    EXPECT_TRUE(a.IsByteLocked(80));
    EXPECT_FALSE(a.LockByte(1, 80));
    const char go = 'g';
    ASSERT_EQ(::write(toChild[1], &go, 1), 1);
    int status = 0;
    // The child must be gone before the last lock attempt, because its lock is released only when
    // its file is closed.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(a.LockByte(1, 80));
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

} // namespace
} // namespace zod
