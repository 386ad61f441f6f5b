// Which journals an Open plays back: one whose ChangeCounter matches the
// header undoes the commit it belongs to whatever State reads (after a power
// loss the State 1 header may be lost while pages were kept); a journal of
// another commit or a damaged one is emptied unplayed; one of another file
// is left alone.
#include "disk_page_manager_test_support.h"

#include "engine/storage/disk/commit_journal.h"
#include "engine/storage/format/file_format_constants.h"
#include "platform/files/memory_file_system.h"

#include <limits>

namespace zod {
namespace disk_page_manager_journal_test {
namespace {

using namespace disk_test;

const std::string kName = "/db/journal.qdb";

struct JournalCase {
    const char* name;
    int32_t counterDelta; // journal ChangeCounter - header ChangeCounter
    uint8_t stateOnDisk;  // State written into the damaged file's header
    bool damageJournal;   // flip a byte of the journal
    int32_t pageSizeDelta;
    bool restored;        // the page comes back to its committed fill
    bool needsRepair;
    bool journalKept;     // the journal is left as it was
};

TEST(DiskJournalPlaybackTest, OnlyAMatchingValidJournalIsPlayedBack) {
    const std::vector<JournalCase> cases = {
        {"matching, state 1", 0, kStateCommitting, false, 0, true, false, false},
        {"matching, state 2 (state 1 header lost)", 0, kStateConsistent, false, 0, true, false, false},
        {"older commit's journal", -1, kStateConsistent, false, 0, false, false, false},
        {"damaged journal, state 1", 0, kStateCommitting, true, 0, false, true, false},
        {"journal of another page size", 0, kStateCommitting, false, 512, false, true, true},
    };
    for (const JournalCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryFileSystem files;
        platform::ManualClock clock;
        int32_t pageNo = -1;
        int32_t counter = 0;
        {
            TZODDiskPageManager pages(files, clock);
            pages.Create(kName, {}, kTestPageSize, kTestExtent);
            pageNo = AddFilledPage(pages, 0x21);
            AddFilledPage(pages, 0x22);
            pages.ApplyChanges(kSession);
            counter = pages.GetDatabaseHeader().ChangeCounter;
        }
        std::vector<uint8_t> image = files.Contents(kName);
        const int64_t originalSize = static_cast<int64_t>(image.size());
        // The journal of a commit that changed the page and grew the file.
        TZODCommitJournalRecord record;
        record.ChangeCounter = counter + c.counterDelta;
        record.PageSize = kTestPageSize + c.pageSizeDelta;
        record.OriginalFileSize = originalSize;
        record.HeaderImage.assign(image.begin(), image.begin() + 76);
        record.Pages.push_back({PageOffsetIn(pageNo), std::vector<uint8_t>(image.begin() + PageOffsetIn(pageNo),
                                                                       image.begin() + PageOffsetIn(pageNo + 1))});
        record.Pages.back().Bytes.resize(static_cast<size_t>(record.PageSize));
        std::vector<uint8_t> journal = EncodeCommitJournal(record);
        if (c.damageJournal) journal[50] ^= 1;
        // The half-written commit: page bytes changed, the file longer.
        for (int64_t i = PageOffsetIn(pageNo) + 40; i < PageOffsetIn(pageNo + 1); ++i) image[static_cast<size_t>(i)] = 0x66;
        image.resize(image.size() + kTestPageSize, 0x67);
        image[42] = c.stateOnDisk;
        for (const auto& [path, bytes] : {std::pair{kName, image}, std::pair{CommitJournalPath(kName), journal}}) {
            auto file = files.Create(path);
            file->WriteAt(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
            file->Close();
        }

        TZODDiskPageManager pages(files, clock);
        const OpenResult opened = OpenDatabase(pages, kName);
        EXPECT_EQ(opened.NeedsRepair, c.needsRepair);
        EXPECT_EQ(PageFill(pages, pageNo), c.restored ? 0x21 : 0x66);
        const int64_t size = static_cast<int64_t>(files.Contents(kName).size());
        EXPECT_EQ(size, c.restored ? originalSize : originalSize + kTestPageSize);
        // A played-back or retired journal is emptied; one that cannot
        // belong to the file stays as it was.
        EXPECT_EQ(files.Contents(CommitJournalPath(kName)) == journal, c.journalKept);
        EXPECT_EQ(files.Contents(CommitJournalPath(kName)).empty(), !c.journalKept);
    }
}

// A hot journal of the third form, whose patch holds the old bytes of a
// page's version stamp: played back when the patch lies within a page of
// the old file, else refused whole (neither played back nor emptied).
TEST(DiskJournalPlaybackTest, APatchIsPlayedBackOnlyWhereItFitsAPageOfTheOldFile) {
    struct PatchCase {
        const char* name;
        int64_t offsetDelta; // from the stamp of the page; kBeforePages: the
                             // bytes just before page 0
        size_t size;
        bool played;
    };
    constexpr int64_t kBeforePages = std::numeric_limits<int64_t>::min();
    const std::vector<PatchCase> cases = {
        {"the stamp", 0, 4, true},
        {"the page's last bytes", kTestPageSize - 4 - 8, 8, true},
        {"across the end of the page", kTestPageSize - 4 - 2, 4, false},
        {"before the first page", kBeforePages, 4, false},
    };
    for (const PatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryFileSystem files;
        platform::ManualClock clock;
        int32_t pageNo = -1;
        int32_t counter = 0;
        {
            TZODDiskPageManager pages(files, clock);
            pages.Create(kName, {}, kTestPageSize, kTestExtent);
            pageNo = AddFilledPage(pages, 0x31);
            AddFilledPage(pages, 0x32);
            pages.ApplyChanges(kSession);
            counter = pages.GetDatabaseHeader().ChangeCounter;
        }
        const std::vector<uint8_t> committed = files.Contents(kName);
        const int64_t stampAt = PageOffsetIn(pageNo) + 4;
        const int64_t patchAt = c.offsetDelta == kBeforePages ? PageOffsetIn(0) - 4 : stampAt + c.offsetDelta;
        TZODCommitJournalRecord record;
        record.ChangeCounter = counter;
        record.PageSize = kTestPageSize;
        record.OriginalFileSize = static_cast<int64_t>(committed.size());
        record.HeaderImage.assign(committed.begin(), committed.begin() + 76);
        record.Patches.push_back(
            {patchAt, std::vector<uint8_t>(committed.begin() + patchAt,
                                           committed.begin() + patchAt + static_cast<int64_t>(c.size))});
        const std::vector<uint8_t> journal = EncodeCommitJournal(record);
        ASSERT_EQ(journal[7], '3');
        // The half-written commit: State 1, the patched bytes changed.
        std::vector<uint8_t> image = committed;
        for (size_t i = 0; i < c.size; ++i) image[static_cast<size_t>(patchAt) + i] ^= 0xFF;
        image[42] = kStateCommitting;
        for (const auto& [path, bytes] : {std::pair{kName, image}, std::pair{CommitJournalPath(kName), journal}}) {
            auto file = files.Create(path);
            file->WriteAt(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
            file->Close();
        }

        {
            TZODDiskPageManager pages(files, clock);
            const OpenResult opened = OpenDatabase(pages, kName);
            EXPECT_EQ(opened.NeedsRepair, !c.played);
        }
        if (c.played) {
            EXPECT_EQ(files.Contents(kName), committed);
            EXPECT_TRUE(files.Contents(CommitJournalPath(kName)).empty());
        } else {
            EXPECT_EQ(files.Contents(CommitJournalPath(kName)), journal);
        }
    }
}

} // namespace
} // namespace disk_page_manager_journal_test
} // namespace zod
