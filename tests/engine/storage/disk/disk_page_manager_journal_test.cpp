// Which journals an Open plays back: one whose ChangeCounter matches the
// header undoes the commit it belongs to whatever State reads (after a power
// loss the State 1 header may be lost while pages were kept); a journal of
// another commit or a damaged one is emptied unplayed; one of another file
// is left alone.
#include "disk_page_manager_test_support.h"

#include "engine/storage/disk/commit_journal.h"
#include "engine/storage/format/file_format_constants.h"
#include "platform/files/memory_file_system.h"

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

} // namespace
} // namespace disk_page_manager_journal_test
} // namespace zod
