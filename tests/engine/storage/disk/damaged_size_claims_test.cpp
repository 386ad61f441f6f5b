// Sizes a damaged database file claims, and what the engine makes of them:
// internal files (system directory, table list, a table's metadata and
// header) whose first page claims more bytes than their page chain holds,
// and header counters that contradict each other or the file's size. Each
// claim is refused with its engine error before anything of the claimed
// size is allocated or the file grows to it: the claims go up to 2^31 - 1
// bytes or pages, which no test process could allocate and zero. A file a
// little longer or shorter than its header says, as a crash may leave it,
// still opens and takes changes.
#include "tests/engine/storage/disk/disk_fixture.h"

#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/storage/disk/disk_page_manager.h"
#include "engine/storage/disk/internal_file_errors.h"
#include "engine/storage/disk/internal_transacted_file.h"
#include "engine/storage/format/file_format_constants.h"
#include "engine/storage/format/format_errors.h"
#include "engine/storage/format/little_endian.h"
#include "tests/engine/storage/pages/map_page_manager.h"
#include "tests/support/engine_error.h"

#include <climits>
#include <functional>

namespace zod::testing {
namespace damaged_size_claims_test {
namespace {

constexpr char kPath[] = "/db/claims.zdb";
constexpr int32_t kRecords = 5;
// Offsets in header block 1 (database_header.h).
constexpr size_t kTotalPageCountOffset = 30;
constexpr size_t kLastUsedPageNoOffset = 34;

// A database with the Filers table of five records, its page numbers and
// offsets noted, and helpers that change its bytes while it is closed.
class DamagedSizeClaims : public ::testing::Test {
protected:
    void SetUp() override {
        {
            TZODDiskDatabaseData creator(kPath, files_, clock_);
            creator.MaxConnections = 4;
            creator.CreateDatabase();
        }
        DiskProcess process(files_, kPath, clock_);
        DiskSession& session = process.Connect(false);
        process.CreateFilers(session, "Filers");
        DiskCursor& cursor = process.Open(session, "Filers");
        for (int i = 0; i < kRecords; ++i) {
            cursor.Prepare();
            TZODVariant name;
            name.SetAsString("filer " + std::to_string(i));
            cursor.Set(fName, name);
            ASSERT_TRUE(cursor.Insert());
        }
        process.Drop(cursor);
        int32_t tableID = 0;
        process.Database().FindTableInList("Filers", tableID, locksID_, headerStart_, metadataStart_);
        TZODDiskPageManager& pages = *process.Database().DiskPages();
        firstPageOffset_ = pages.Layout().FirstPageOffset;
        pageSize_ = pages.PageSize();
        header_ = pages.GetDatabaseHeader();
        // The system directory's entries (kind, first page) name the table
        // list.
        const std::vector<uint8_t> image = files_.Contents(kPath);
        const uint8_t* directory = image.data() + PageOffset(SystemDirectoryPageNo) + kPageHeaderSize;
        for (int32_t at = 10; at < 10 + LoadLE<int32_t>(directory + 5); at += 5)
            if (directory[at] == TZODDiskDatabaseData::kTableListEntry)
                tableListStart_ = LoadLE<int32_t>(directory + at + 1);
        ASSERT_GT(tableListStart_, SystemDirectoryPageNo);
    }

    int64_t PageOffset(int32_t pageNo) const { return firstPageOffset_ + int64_t{pageNo} * pageSize_; }
    std::vector<uint8_t> Image() const { return files_.Contents(kPath); }
    void Store(const std::vector<uint8_t>& image) {
        std::unique_ptr<platform::File> file = files_.Create(kPath);
        file->WriteAt(image.data(), static_cast<int32_t>(image.size()), 0);
        file->Close();
    }
    // Rewrites the internal file header in the first page `pageNo`.
    void ClaimSizes(int32_t pageNo, int32_t storedSize, int32_t uncompressedSize, uint8_t compression) {
        std::vector<uint8_t> image = Image();
        uint8_t* header = image.data() + PageOffset(pageNo) + kPageHeaderSize;
        StoreLE<int32_t>(header + 1, storedSize);
        StoreLE<int32_t>(header + 5, uncompressedSize);
        header[9] = compression;
        Store(image);
    }
    void SetCounters(int32_t lastUsedPageNo, int32_t totalPageCount) {
        std::vector<uint8_t> image = Image();
        StoreLE<int32_t>(image.data() + kLastUsedPageNoOffset, lastUsedPageNo);
        StoreLE<int32_t>(image.data() + kTotalPageCountOffset, totalPageCount);
        Store(image);
    }
    // The engine error of connecting a process to the file (0 when it
    // connects), with what `use` raises once connected.
    int32_t ConnectAndUse(const std::function<void(DiskProcess&, DiskSession&)>& use = {}) {
        DiskProcess process(files_, kPath, clock_);
        return EngineErrorCode([&] {
            DiskSession& session = process.Connect(false);
            if (use) use(process, session);
        });
    }

    platform::MemoryFileSystem files_;
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    int32_t tableListStart_ = -1;
    int32_t metadataStart_ = -1;
    int32_t headerStart_ = -1;
    int32_t locksID_ = -1;
    int64_t firstPageOffset_ = 0;
    int32_t pageSize_ = 0;
    TZODDatabaseHeader header_;
};

TEST_F(DamagedSizeClaims, InternalFilesClaimingMoreThanTheirChainAreRefusedBeforeReading) {
    enum class Target { SystemDirectory, TableList, Metadata, Header };
    struct Claim {
        const char* name;
        int32_t stored;
        int32_t uncompressed;
        uint8_t compression;
    };
    const Claim claims[] = {
        {"2^31 - 1 bytes", INT32_MAX, INT32_MAX, caNone},
        {"500 MB", 500'000'000, 500'000'000, caNone},
        {"2^31 - 1 stored bytes, compressed", INT32_MAX, 100, caZlib},
        {"a negative size", -7, -7, caNone},
    };
    const std::pair<const char*, Target> targets[] = {
        {"system directory", Target::SystemDirectory},
        {"table list", Target::TableList},
        {"table metadata", Target::Metadata},
        {"table header", Target::Header},
    };
    const std::vector<uint8_t> intact = Image();
    for (const auto& [targetName, target] : targets) {
        for (const Claim& claim : claims) {
            SCOPED_TRACE(std::string(targetName) + ", " + claim.name);
            Store(intact);
            const int32_t pageNo = target == Target::SystemDirectory ? SystemDirectoryPageNo
                                   : target == Target::TableList     ? tableListStart_
                                   : target == Target::Metadata      ? metadataStart_
                                                                     : headerStart_;
            ClaimSizes(pageNo, claim.stored, claim.uncompressed, claim.compression);
            if (target == Target::SystemDirectory || target == Target::TableList) {
                EXPECT_EQ(ConnectAndUse(), kErrInternalFileShortChain);
                continue;
            }
            // The table's own reads, without the open's repair of a bad header.
            EXPECT_EQ(ConnectAndUse([&](DiskProcess& process, DiskSession&) {
                          TZODDiskTableData table(process.Database(), "Filers");
                          table.OpenFiles(metadataStart_, headerStart_, locksID_);
                          if (target == Target::Metadata) table.LoadMetadata(0);
                          else table.ReadTableHeader(0);
                      }),
                      kErrInternalFileShortChain);
        }
    }
}

TEST_F(DamagedSizeClaims, HeaderCountersThatContradictTheFileAreRefusedAtOpen) {
    const int32_t total = header_.TotalPageCount;
    const int32_t lastUsed = header_.LastUsedPageNo;
    ASSERT_GT(total, 0);
    ASSERT_LT(lastUsed, total);
    struct Case {
        const char* name;
        int32_t lastUsed;
        int32_t total;
    };
    const Case cases[] = {
        {"last used page far past the file", total + 300'000, total},
        {"last used page 2^31 - 1", INT32_MAX, total},
        {"last used page at the page count", total, total},
        {"last used page below -1", -2, total},
        {"page count 2^31 - 1", lastUsed, INT32_MAX},
        {"page count past the file by more than one growth", lastUsed, total + total / 10 + 12},
        {"negative page count", -1, -5},
    };
    const std::vector<uint8_t> intact = Image();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(intact);
        SetCounters(c.lastUsed, c.total);
        EXPECT_EQ(ConnectAndUse(), kErrInvalidDatabaseFormat);
        EXPECT_EQ(Image().size(), intact.size()) << "the file changed its size";
    }
}

TEST_F(DamagedSizeClaims, AFileALittleLongerOrShorterThanItsHeaderOpensAndTakesChanges) {
    ASSERT_LT(header_.LastUsedPageNo, header_.TotalPageCount - 1) << "the last page must be free";
    const int64_t declared = PageOffset(header_.TotalPageCount);
    struct Case {
        const char* name;
        int64_t sizeChange;
        int32_t lastUsed; // header values written with it
        int32_t total;
    };
    const Case cases[] = {
        {"as declared", 0, header_.LastUsedPageNo, header_.TotalPageCount},
        {"pages beyond the declared ones", pageSize_ * 5 / 2, header_.LastUsedPageNo, header_.TotalPageCount},
        {"page count below the pages in the file", 0, header_.LastUsedPageNo, header_.LastUsedPageNo + 1},
        {"last page cut short", -100, header_.LastUsedPageNo, header_.TotalPageCount},
        {"a growth whose size was lost and header kept", 0, header_.LastUsedPageNo, header_.TotalPageCount + 9},
    };
    const std::vector<uint8_t> intact = Image();
    ASSERT_EQ(static_cast<int64_t>(intact.size()), declared);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = intact;
        image.resize(static_cast<size_t>(declared + c.sizeChange), 0);
        Store(image);
        SetCounters(c.lastUsed, c.total);
        EXPECT_EQ(ConnectAndUse([&](DiskProcess& process, DiskSession& session) {
                      DiskCursor& cursor = process.Open(session, "Filers");
                      cursor.Prepare();
                      ASSERT_TRUE(cursor.Insert());
                  }),
                  0);
        EXPECT_EQ(ConnectAndUse([&](DiskProcess& process, DiskSession& session) {
                      DiskCursor& cursor = process.Open(session, "Filers");
                      int records = 0;
                      cursor.SetToBegin();
                      while (cursor.Step(gmNext) == grOK) ++records;
                      EXPECT_EQ(records, kRecords + 1);
                  }),
                  0);
    }
}

// The transacted file's own reads over a small page store: a header that
// claims more than the chain holds raises 30388 from every read, whatever
// it claims; a compressed content that claims more than its bytes decode to
// raises 20189.
TEST(TransactedFileSizeClaims, EveryReadRefusesAClaimBeyondTheChain) {
    struct Case {
        const char* name;
        int32_t stored; // 0: as written
        int32_t uncompressed;
        uint8_t compression;
        int32_t contentError;
        int32_t prefixError; // ReadFile of the first 10 bytes
    };
    const Case cases[] = {
        {"plain, 2^31 - 1 bytes", INT32_MAX, INT32_MAX, caNone, kErrInternalFileShortChain, 0},
        {"plain, negative", -1, -1, caNone, kErrInternalFileShortChain, kErrInternalFileReadTooLong},
        {"compressed, 2^31 - 1 stored bytes", INT32_MAX, 2000, caZlib, kErrInternalFileShortChain,
         kErrInternalFileShortChain},
        {"compressed, 2^31 - 1 bytes decoded", -2, INT32_MAX, caZlib, kErrInternalFileShortChain,
         kErrInternalFileShortChain},
        {"compressed, 2^31 - 1 bytes decoded from its true bytes", 0, INT32_MAX, caZlib,
         kErrInternalFileDecompression, kErrInternalFileDecompression},
    };
    std::vector<uint8_t> text(2000);
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>("tax form "[i % 9]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPageManager pages{64, 40};
        TZODInternalDBTransactedAccessFile file{pages, 7};
        file.CreateInternalFile(0);
        file.WriteFile(0, text, 6, c.compression);
        pages.ApplyChanges(0);
        const int32_t trueStored = file.GetSize(0, true).StoredSize;
        std::vector<uint8_t>& first = pages.stored.at(file.StartPageNo());
        StoreLE<int32_t>(first.data() + 41, c.stored == 0 ? trueStored : c.stored);
        StoreLE<int32_t>(first.data() + 45, c.uncompressed);
        pages.DropUnusedSharedPages();

        EXPECT_EQ(EngineErrorCode([&] { file.ReadContent(1, true); }), c.contentError);
        std::vector<uint8_t> prefix(10);
        EXPECT_EQ(EngineErrorCode([&] { file.ReadFile(1, prefix, true); }), c.prefixError);
    }
}

} // namespace
} // namespace damaged_size_claims_test
} // namespace zod::testing
