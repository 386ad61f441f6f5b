// TZODTemporaryPageManager: pages below a lowered memory limit in memory,
// the rest in the temporary file, written through ApplyChanges and read
// back after the cache let them go; page numbers, freeing and reuse; the
// file's growth; the in-memory flag never making a file; the file gone
// after destruction and a failing disk; and the engine errors.
#include "engine/storage/temporary/temporary_page_manager.h"

#include "engine/storage/pages/page_errors.h"
#include "engine/storage/temporary/temporary_errors.h"
#include "tests/engine/storage/temporary/temporary_test_support.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zod::testing {
namespace {

constexpr int32_t kSession = 0;

// Fills page `n`'s data with a pattern of its number.
void Fill(TZODPage& page, int32_t n) {
    std::memset(page.DataArea(), 0x30 + n % 64, static_cast<size_t>(page.DataSize()));
    std::memcpy(page.DataArea(), &n, sizeof n);
}

bool Holds(const TZODPage& page, int32_t n) {
    std::vector<uint8_t> expected(static_cast<size_t>(page.DataSize()), static_cast<uint8_t>(0x30 + n % 64));
    std::memcpy(expected.data(), &n, sizeof n);
    return std::memcmp(page.DataArea(), expected.data(), expected.size()) == 0;
}

// Adds `count` pages filled with their numbers and applies the changes.
std::vector<int32_t> AddPages(TZODPageManager& pages, int32_t count) {
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < count; ++i) {
        TZODPage* page = pages.AddPage(kSession, 0);
        Fill(*page, page->PageNo());
        numbers.push_back(page->PageNo());
        pages.ReleasePage(page);
    }
    pages.ApplyChanges(kSession);
    return numbers;
}

void ExpectPagesHold(TZODPageManager& pages, const std::vector<int32_t>& numbers) {
    for (const int32_t n : numbers) {
        TZODPage* page = pages.GetPage(kSession, n, true, TZODPageManager::AnyPageType);
        EXPECT_TRUE(Holds(*page, n)) << "page " << n;
        pages.ReleasePage(page);
    }
}

class BreakablePages : public TZODTemporaryPageManager {
public:
    BreakablePages(int32_t limit, std::shared_ptr<FailureSwitch> failures)
        : TZODTemporaryPageManager(false, limit), failures_(std::move(failures)) {}

protected:
    std::unique_ptr<TZODStream> NewTemporaryFile() override { return std::make_unique<FailingFile>(failures_); }

private:
    std::shared_ptr<FailureSwitch> failures_;
};

TEST(TemporaryPageManager, PagesPastTheLimitGoToTheFileAndComeBack) {
    TemporaryFiles files;
    {
        TZODTemporaryPageManager pages(false, 3);
        // A cache of one page: file pages must really be read back.
        pages.SetCacheLimit(1);
        EXPECT_EQ(pages.PageSize(), 4096);
        EXPECT_EQ(pages.HeaderSize(), 0);

        const std::vector<int32_t> numbers = AddPages(pages, 8);
        EXPECT_EQ(numbers, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(pages.PageCount(), 8);
        EXPECT_EQ(pages.GetTotalPageCount(), 8);
        EXPECT_TRUE(pages.HasFile());
        EXPECT_EQ(files.ZODFileCount(), 1);
        EXPECT_TRUE(pages.IsMemoryPage(2));
        EXPECT_FALSE(pages.IsMemoryPage(3));
        EXPECT_EQ(pages.MemoryPages().TotalPageCount(), 3);

        // Read back in an order that keeps evicting.
        ExpectPagesHold(pages, {7, 0, 3, 6, 1, 5, 2, 4});
        // A change to a file page survives its eviction.
        TZODPage* page = pages.GetPage(kSession, 5, true, TZODPageManager::AnyPageType);
        Fill(*page, 55);
        page->SetIsDirty(true);
        pages.ReleasePage(page);
        pages.ApplyChanges(kSession);
        ExpectPagesHold(pages, {0, 6});
        page = pages.GetPage(kSession, 5, true, TZODPageManager::AnyPageType);
        EXPECT_TRUE(Holds(*page, 55));
        pages.ReleasePage(page);
    }
    EXPECT_EQ(files.ZODFileCount(), 0);
}

TEST(TemporaryPageManager, FreedMemoryPagesComeBackFilePagesDoNot) {
    TemporaryFiles files;
    TZODTemporaryPageManager pages(false, 2);
    AddPages(pages, 4);
    pages.FreePage(kSession, 1);
    pages.FreePage(kSession, 3);
    pages.ApplyChanges(kSession);
    EXPECT_FALSE(pages.IsAllocated(1));
    EXPECT_FALSE(pages.IsAllocated(3));
    EXPECT_EQ(pages.GetTotalPageCount(), 2);
    // PageCount 4 lies beyond the limit: new pages go to the file, at 4.
    EXPECT_EQ(AddPages(pages, 2), (std::vector<int32_t>{4, 5}));
    // Freeing twice, or a number never handed out, changes nothing.
    pages.DeallocatePage(3);
    pages.DeallocatePage(99);
    EXPECT_EQ(pages.GetTotalPageCount(), 4);
}

TEST(TemporaryPageManager, CancelledPagesGoBackToTheStorage) {
    TemporaryFiles files;
    TZODTemporaryPageManager pages(false, 1);
    AddPages(pages, 1);
    TZODPage* page = pages.AddPage(kSession, 0);
    EXPECT_EQ(page->PageNo(), 1);
    pages.ReleasePage(page);
    pages.CancelChanges(kSession);
    EXPECT_FALSE(pages.IsAllocated(1));
    EXPECT_EQ(pages.GetTotalPageCount(), 1);
}

TEST(TemporaryPageManager, FileGrowsByHalfAgainOfWhatItNeeds) {
    TemporaryFiles files;
    TZODTemporaryPageManager pages(false, 0);
    AddPages(pages, 1);
    // Page 0 needs 4096 bytes: the file takes 6144.
    const auto fileSize = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(files.Path()))
            return static_cast<int64_t>(entry.file_size());
        return int64_t{-1};
    };
    EXPECT_EQ(fileSize(), 6144);
    AddPages(pages, 1); // needs 8192
    EXPECT_EQ(fileSize(), 12288);
    AddPages(pages, 1); // needs 12288, which it has
    EXPECT_EQ(fileSize(), 12288);
}

TEST(TemporaryPageManager, InMemoryNeverMakesAFile) {
    TemporaryFiles files;
    ::setenv("TMPDIR", (files.Path() / "absent").c_str(), 1);
    TZODTemporaryPageManager pages(true, 0);
    pages.SetCacheLimit(2);
    const std::vector<int32_t> numbers = AddPages(pages, 60);
    EXPECT_FALSE(pages.HasFile());
    ExpectPagesHold(pages, numbers);
}

TEST(TemporaryPageManager, NoTemporaryFolderRefusesTheFilePage) {
    TemporaryFiles files;
    ::setenv("TMPDIR", (files.Path() / "absent").c_str(), 1);
    TZODTemporaryPageManager pages(false, 1);
    AddPages(pages, 1);
    EXPECT_ANY_THROW(pages.AddPage(kSession, 0));
    EXPECT_EQ(pages.PageCount(), 1);
    EXPECT_EQ(pages.GetTotalPageCount(), 1);
    EXPECT_FALSE(pages.HasFile());
}

TEST(TemporaryPageManager, AFailingDiskFailsTheWriteAndLeavesNoFile) {
    TemporaryFiles files;
    auto failures = std::make_shared<FailureSwitch>();
    {
        BreakablePages pages(1, failures);
        AddPages(pages, 2);
        ASSERT_EQ(files.ZODFileCount(), 1);
        failures->FailWrites = true;
        TZODPage* page = pages.AddPage(kSession, 0);
        Fill(*page, page->PageNo());
        pages.ReleasePage(page);
        EXPECT_EQ(EngineErrorCode([&] { pages.ApplyChanges(kSession); }), kErrTemporaryPageWrite);
        pages.CancelChanges(kSession);

        // A page that cannot be read is refused by GetPage.
        failures->FailWrites = false;
        failures->FailReads = true;
        // Without room in the cache the new page is written and dropped.
        pages.SetCacheLimit(0);
        const int32_t uncached = AddPages(pages, 1).front();
        EXPECT_EQ(EngineErrorCode([&] { pages.GetPage(kSession, uncached, true, TZODPageManager::AnyPageType); }),
                  kErrPageReadFailed);
    }
    EXPECT_EQ(files.ZODFileCount(), 0);
}

TEST(TemporaryPageManager, PagesNotAllocatedAreRefused) {
    TZODTemporaryPageManager pages(false, 1);
    TZODPage page(&pages);
    for (const int32_t n : {0, 5}) {
        page.SetPageNo(n);
        EXPECT_EQ(EngineError(kErrTemporaryPageReadUnallocated, [&] { pages.ReadPage(page); }),
                  "Page allocation not released - Native error: 10396");
        EXPECT_EQ(EngineErrorCode([&] { pages.WritePage(page); }), kErrTemporaryPageWriteUnallocated);
    }
}

TEST(TemporaryPageManager, MemoryLimitFromFreeMemory) {
    const TZODTemporaryPageManager pages(false);
    EXPECT_GE(pages.MemoryPageLimit(), 0);
    EXPECT_FALSE(pages.HasFile());
}

} // namespace
} // namespace zod::testing
