// The fault-injecting file: counted failures of every kind of call, writes
// lost at a crash unless synced, and the crash at the Nth sync; over the
// in-memory images and over real files.
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/file_errors.h"
#include "platform/files/memory_file_system.h"
#include "platform/files/os_file_system.h"
#include "tests/platform/files/temp_dir.h"

#include <cerrno>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

std::string ReadText(File& file) {
    std::string text(static_cast<size_t>(file.GetSize()), '\0');
    text.resize(static_cast<size_t>(file.ReadAt(text.data(), static_cast<int32_t>(text.size()), 0)));
    return text;
}

class FaultInjectingFileSystemTest : public ::testing::Test {
protected:
    MemoryFileSystem memory_;
    FaultInjectingFileSystem files_{memory_};
};

TEST_F(FaultInjectingFileSystemTest, FailsTheNthCallOfEachKindOnly) {
    struct Case {
        FileCall kind;
        std::function<void(File&)> call;
    };
    const Case cases[] = {
        {FileCall::Read, [](File& f) { char c; f.ReadAt(&c, 1, 0); }},
        {FileCall::Write, [](File& f) { f.WriteAt("w", 1, 0); }},
        {FileCall::GetSize, [](File& f) { f.GetSize(); }},
        {FileCall::SetSize, [](File& f) { f.SetSize(4); }},
        {FileCall::Sync, [](File& f) { f.Sync(); }},
        {FileCall::Lock, [](File& f) { if (f.LockBytes(9, 1)) f.UnlockBytes(9, 1); }},
        {FileCall::Unlock, [](File& f) { f.UnlockBytes(9, 1); }},
    };
    auto file = files_.Create("f.db");
    for (const Case& c : cases) {
        files_.FailCall(c.kind, 2, EIO);
        const uint64_t before = files_.Calls(c.kind);
        EXPECT_NO_THROW(c.call(*file)) << static_cast<int>(c.kind);
        try {
            c.call(*file);
            ADD_FAILURE() << "the second call of kind " << static_cast<int>(c.kind) << " did not fail";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), EIO);
            EXPECT_EQ(e.FileName(), "f.db");
        }
        EXPECT_NO_THROW(c.call(*file)) << "only the second call fails, kind " << static_cast<int>(c.kind);
        EXPECT_GE(files_.Calls(c.kind), before + 3);
    }
}

TEST_F(FaultInjectingFileSystemTest, FailsOpensCreatesAndClosesAndRunsOfCalls) {
    files_.Create("f.db")->Close();
    files_.FailCall(FileCall::Open, 1, EACCES);
    EXPECT_THROW(files_.Open("f.db", FileAccess::Read, FileShare::ReadWrite), EInOutError);
    auto file = files_.Open("f.db", FileAccess::ReadWrite, FileShare::ReadWrite);

    files_.FailCall(FileCall::Write, 1, ENOSPC, 3);
    for (int i = 0; i < 3; ++i) EXPECT_THROW(file->WriteAt("x", 1, 0), EInOutError);
    EXPECT_NO_THROW(file->WriteAt("x", 1, 0));

    files_.FailCall(FileCall::Close, 1, EIO);
    EXPECT_THROW(file->Close(), EInOutError);
    file->Close();
    files_.FailCall(FileCall::Create, 1, EROFS);
    EXPECT_THROW(files_.Create("g.db"), EInOutError);
    EXPECT_FALSE(memory_.Exists("g.db")) << "a failed call does not reach the wrapped files";
}

TEST_F(FaultInjectingFileSystemTest, TheFailedNthWriteLeavesTheFileUnchanged) {
    auto file = files_.Create("f.db");
    files_.FailCall(FileCall::Write, 3, EIO);
    file->WriteAt("a", 1, 0);
    file->WriteAt("b", 1, 1);
    EXPECT_THROW(file->WriteAt("c", 1, 2), EInOutError);
    file->WriteAt("d", 1, 3);
    EXPECT_EQ(ReadText(*file), std::string("ab\0d", 4));
}

TEST_F(FaultInjectingFileSystemTest, ACrashLosesTheWritesThatWereNotSynced) {
    auto file = files_.Create("f.db");
    file->WriteAt("durable", 7, 0);
    file->Sync();
    file->WriteAt("LOST", 4, 0);
    file->WriteAt("-tail", 5, 7);
    ASSERT_TRUE(file->LockBytes(50, 1));
    files_.Crash();

    EXPECT_THROW(file->GetSize(), EInOutError) << "the handles died with the crash";
    auto reopened = files_.Open("f.db", FileAccess::ReadWrite, FileShare::ReadWrite);
    EXPECT_EQ(ReadText(*reopened), "durable");
    EXPECT_TRUE(reopened->LockBytes(50, 1)) << "the dead handle's locks were released";
}

TEST_F(FaultInjectingFileSystemTest, AFileNeverSyncedIsEmptyAfterACrash) {
    auto file = files_.Create("f.db");
    file->WriteAt("never synced", 12, 0);
    files_.Crash();
    EXPECT_TRUE(memory_.Contents("f.db").empty());
}

TEST_F(FaultInjectingFileSystemTest, RenameAndDeleteAreDurableAtOnce) {
    auto file = files_.Create("work.db");
    file->WriteAt("synced", 6, 0);
    file->Sync();
    file->Close();
    files_.Rename("work.db", "final.db");
    files_.Create("gone.db")->Close();
    files_.Delete("gone.db");
    files_.Crash();
    EXPECT_FALSE(memory_.Exists("work.db"));
    EXPECT_FALSE(memory_.Exists("gone.db"));
    auto reopened = files_.Open("final.db", FileAccess::Read, FileShare::ReadWrite);
    EXPECT_EQ(ReadText(*reopened), "synced");
    files_.FailCall(FileCall::Rename, 1, EACCES);
    EXPECT_THROW(files_.Rename("final.db", "other.db"), EInOutError);
    EXPECT_TRUE(memory_.Exists("final.db"));
}

TEST_F(FaultInjectingFileSystemTest, StopsTheWorldAtTheNthSync) {
    auto a = files_.Create("a.db");
    auto b = files_.Create("b.db");
    files_.CrashAtSync(3);
    a->WriteAt("a1", 2, 0);
    a->Sync(); // 1
    b->WriteAt("b1", 2, 0);
    b->Sync(); // 2
    a->WriteAt("a2", 2, 0);
    b->WriteAt("b2", 2, 0);
    EXPECT_THROW(a->Sync(), ESimulatedCrash); // 3: does not happen
    EXPECT_THROW(b->WriteAt("b3", 2, 0), EInOutError);

    const auto a1 = std::vector<uint8_t>{'a', '1'};
    const auto b1 = std::vector<uint8_t>{'b', '1'};
    EXPECT_EQ(memory_.Contents("a.db"), a1);
    EXPECT_EQ(memory_.Contents("b.db"), b1);
}

TEST(FaultInjectingOsFileTest, ACrashRevertsARealFileToItsLastSync) {
    testing::TempDir dir;
    OsFileSystem os;
    FaultInjectingFileSystem files(os);
    const std::string path = dir.File("f.db");
    {
        auto file = os.Create(path);
        file->WriteAt("on disk", 7, 0);
    }
    auto file = files.Open(path, FileAccess::ReadWrite, FileShare::ReadWrite);
    file->WriteAt("changed", 7, 0);
    file->SetSize(20);
    files.Crash();
    auto check = os.Open(path, FileAccess::Read, FileShare::ReadWrite);
    EXPECT_EQ(ReadText(*check), "on disk");
}

} // namespace
} // namespace platform
