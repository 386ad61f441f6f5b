// What becomes of a journal that a dead committer left, when live managers
// share the file: the first header lock settles it before any allocation, so
// that a later opener never plays it back over pages allocated and committed
// since; a journal that cannot belong to the file is refused and left as it
// is; a clean close removes an empty journal.
#include "disk_page_manager_test_support.h"

#include "engine/storage/disk/commit_journal.h"
#include "engine/storage/format/file_format_constants.h"
#include "platform/files/memory_file_system.h"

#include <set>

namespace zod {
namespace disk_journal_settling_test {
namespace {

using namespace disk_test;

const std::string kName = "/db/settle.qdb";

// Writes `bytes` as the whole file, in place when it exists, so that
// handles already open on it see them.
void WriteFile(platform::MemoryFileSystem& files, const std::string& path, const std::vector<uint8_t>& bytes) {
    auto file = files.Exists(path)
                    ? files.Open(path, platform::FileAccess::ReadWrite, platform::FileShare::ReadWrite)
                    : files.Create(path);
    file->SetSize(0);
    if (!bytes.empty()) file->WriteAt(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    file->Close();
}

// A database with two committed pages; answers their numbers.
std::vector<int32_t> MakeDatabase(platform::MemoryFileSystem& files, platform::Clock& clock) {
    TZODDiskPageManager pages(files, clock);
    pages.Create(kName, {}, kTestPageSize, kTestExtent);
    std::vector<int32_t> pageNos{AddFilledPage(pages, 0x21), AddFilledPage(pages, 0x22)};
    pages.ApplyChanges(kSession);
    return pageNos;
}

// The journal a commit writes before it touches the file as it is now:
// the header and the before-image of every page in `pageNos`.
TZODCommitJournalRecord JournalOfFile(const std::vector<uint8_t>& image, const std::vector<int32_t>& pageNos) {
    TZODCommitJournalRecord record;
    record.ChangeCounter = LoadLE<int32_t>(image.data() + TZODDatabaseHeader::ChangeCounterOffset);
    record.PageSize = kTestPageSize;
    record.OriginalFileSize = static_cast<int64_t>(image.size());
    record.HeaderImage.assign(image.begin(), image.begin() + TZODDatabaseHeader::StoredSize);
    for (int32_t pageNo : pageNos)
        record.Pages.push_back({PageOffsetIn(pageNo), std::vector<uint8_t>(image.begin() + PageOffsetIn(pageNo),
                                                                       image.begin() + PageOffsetIn(pageNo + 1))});
    return record;
}

TEST(JournalSettlingTest, ADeadCommittersJournalNeverUndoesWorkDoneAfterIt) {
    // A committer died after its journal's sync and before its first write
    // to the database (State 2 on disk). A live manager then allocates and
    // commits pages while another opens and closes: the journal must not
    // come back over the live manager's allocation (which would free its
    // pages for others to hand out again).
    platform::MemoryFileSystem files;
    platform::ManualClock clock;
    const std::vector<int32_t> committed = MakeDatabase(files, clock);
    TZODDiskPageManager live(files, clock);
    OpenDatabase(live, kName, {}, true);

    const std::vector<uint8_t> before = files.Contents(kName);
    // Page 0 is the first map page: the dead commit had journaled it and
    // the header, as an allocation or a free of that commit would.
    WriteFile(files, CommitJournalPath(kName), EncodeCommitJournal(JournalOfFile(before, {0, committed[0]})));

    const int32_t added = AddFilledPage(live, 0x31); // an allocation under the header lock
    EXPECT_TRUE(files.Contents(CommitJournalPath(kName)).empty());
    {
        TZODDiskPageManager passing(files, clock);
        OpenDatabase(passing, kName, {}, true);
    }
    live.ApplyChanges(kSession);
    const int32_t second = AddFilledPage(live, 0x32);
    live.ApplyChanges(kSession);
    live.Close();

    EXPECT_NE(second, added);
    const std::set<int32_t> distinct{committed[0], committed[1], added, second};
    EXPECT_EQ(distinct.size(), 4u);
    TZODDiskPageManager check(files, clock);
    const OpenResult opened = OpenDatabase(check, kName);
    EXPECT_FALSE(opened.NeedsRepair);
    EXPECT_EQ(PageFill(check, committed[0]), 0x21);
    EXPECT_EQ(PageFill(check, committed[1]), 0x22);
    EXPECT_EQ(PageFill(check, added), 0x31);
    EXPECT_EQ(PageFill(check, second), 0x32);
    // A further allocation takes none of them.
    EXPECT_EQ(distinct.count(AddFilledPage(check, 0x33)), 0u);
}

TEST(JournalSettlingTest, TheFirstHeaderLockSettlesWhatADeadCommitterLeft) {
    struct Case {
        const char* name;
        int32_t counterDelta; // journal ChangeCounter - header ChangeCounter
        uint8_t stateOnDisk;
        bool tornJournal; // cut short, as a death before its sync leaves it
        bool played;      // the page returns to its before-image
    };
    const Case cases[] = {
        {"hot, pages half written (State 1)", 0, kStateCommitting, false, true},
        {"hot, nothing written yet (State 2)", 0, kStateConsistent, false, false},
        {"of a finished commit", -1, kStateConsistent, false, false},
        {"torn, State 2", 0, kStateConsistent, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryFileSystem files;
        platform::ManualClock clock;
        const std::vector<int32_t> committed = MakeDatabase(files, clock);
        TZODDiskPageManager live(files, clock);
        OpenDatabase(live, kName, {}, true);

        std::vector<uint8_t> image = files.Contents(kName);
        TZODCommitJournalRecord record = JournalOfFile(image, {committed[0]});
        record.ChangeCounter += c.counterDelta;
        std::vector<uint8_t> journal = EncodeCommitJournal(record);
        if (c.tornJournal) journal.resize(journal.size() / 2);
        WriteFile(files, CommitJournalPath(kName), journal);
        // What the dead commit wrote in place, when it got that far.
        if (c.stateOnDisk == kStateCommitting) {
            for (int64_t i = PageOffsetIn(committed[0]) + 40; i < PageOffsetIn(committed[0] + 1); ++i)
                image[static_cast<size_t>(i)] = 0x66;
            image[TZODDatabaseHeader::StateOffset] = kStateCommitting;
            WriteFile(files, kName, image);
        }

        EXPECT_GE(live.GetTotalPageCount(), 2); // takes the header lock
        EXPECT_TRUE(files.Contents(CommitJournalPath(kName)).empty());
        const std::vector<uint8_t> after = files.Contents(kName);
        EXPECT_EQ(after[TZODDatabaseHeader::StateOffset], kStateConsistent * c.played +
                                                              c.stateOnDisk * !c.played);
        EXPECT_EQ(after[static_cast<size_t>(PageOffsetIn(committed[0]) + 100)],
                  c.played || c.stateOnDisk != kStateCommitting ? 0x21 : 0x66);
    }
}

TEST(JournalSettlingTest, AJournalThatCannotBelongToTheFileIsLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void(TZODCommitJournalRecord&)> damage;
    };
    const Case cases[] = {
        {"old file size of 64 GiB", [](auto& r) { r.OriginalFileSize = int64_t{64} << 30; }},
        {"old file size inside the header area", [](auto& r) { r.OriginalFileSize = 100; }},
        {"page image far beyond the file", [](auto& r) { r.Pages[0].FileOffset = int64_t{1} << 40; }},
        {"page image beyond the old size", [](auto& r) { r.Pages[0].FileOffset = r.OriginalFileSize; }},
        {"page image off a page boundary", [](auto& r) { r.Pages[0].FileOffset += 7; }},
        {"page image over the header", [](auto& r) { r.Pages[0].FileOffset = 0; }},
        {"header image of another page size", [](auto& r) { StoreLE<int16_t>(r.HeaderImage.data() + 26, 1024); }},
        {"header image without the signature", [](auto& r) { r.HeaderImage[0] ^= 0xFF; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryFileSystem files;
        platform::ManualClock clock;
        const std::vector<int32_t> committed = MakeDatabase(files, clock);
        std::vector<uint8_t> image = files.Contents(kName);
        TZODCommitJournalRecord record = JournalOfFile(image, {committed[0]});
        c.damage(record);
        const std::vector<uint8_t> journal = EncodeCommitJournal(record);
        WriteFile(files, CommitJournalPath(kName), journal);
        image[TZODDatabaseHeader::StateOffset] = kStateCommitting;
        WriteFile(files, kName, image);

        {
            TZODDiskPageManager pages(files, clock);
            const OpenResult opened = OpenDatabase(pages, kName, {}, true);
            EXPECT_TRUE(opened.NeedsRepair); // State 1 and nothing to undo it with
            EXPECT_GE(pages.GetTotalPageCount(), 2);
            EXPECT_EQ(files.Contents(kName), image);
            EXPECT_EQ(files.Contents(CommitJournalPath(kName)), journal);
        }
        EXPECT_EQ(files.Contents(CommitJournalPath(kName)), journal); // not removed at close either
    }
}

TEST(JournalSettlingTest, ACleanCloseRemovesTheEmptyJournal) {
    platform::MemoryFileSystem files;
    platform::ManualClock clock;
    MakeDatabase(files, clock);
    EXPECT_FALSE(files.Exists(CommitJournalPath(kName)));

    TZODDiskPageManager first(files, clock);
    TZODDiskPageManager second(files, clock);
    OpenDatabase(first, kName, {}, true);
    OpenDatabase(second, kName, {}, true);
    AddFilledPage(first, 0x41);
    first.ApplyChanges(kSession);
    ASSERT_TRUE(files.Exists(CommitJournalPath(kName)));
    // While another holds the header lock, a closer leaves the journal.
    ASSERT_TRUE(second.LockHeader());
    first.Close();
    EXPECT_TRUE(files.Exists(CommitJournalPath(kName)));
    second.UnlockHeader();
    AddFilledPage(second, 0x42);
    second.ApplyChanges(kSession);
    second.Close();
    EXPECT_FALSE(files.Exists(CommitJournalPath(kName)));

    // A read-only closer leaves what it finds.
    WriteFile(files, CommitJournalPath(kName), {});
    TZODDiskPageManager reader(files, clock);
    OpenDatabase(reader, kName, {}, false, false, true);
    reader.Close();
    EXPECT_TRUE(files.Exists(CommitJournalPath(kName)));
}

} // namespace
} // namespace disk_journal_settling_test
} // namespace zod
