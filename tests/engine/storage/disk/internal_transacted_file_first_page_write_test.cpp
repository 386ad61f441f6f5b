// WriteFile of the transacted internal file when the new content fits the
// first page (the page is taken once and rewritten in place), over a small
// page store (64-byte pages, 24 data bytes): from every earlier content to
// every such content, and on to longer ones, the writer reads its new
// content, the chain keeps exactly the pages the content needs, other
// sessions read the stored content until the change is applied, and a cancel
// brings the stored content back.
#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/storage/disk/internal_transacted_file.h"
#include "engine/storage/format/page_header.h"
#include "tests/engine/storage/disk/internal_transacted_file_test_support.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zod {
namespace internal_transacted_file_first_page_write_test {
namespace {

using zod::testing::MapPageManager;
using zod::testing::NativeErrorOf;

using zod::internal_file_test::kData;
using zod::internal_file_test::kFileType;
using zod::internal_file_test::kFirstPageRoom;
using zod::internal_file_test::Pattern;

// The same byte over and over: compresses to fewer bytes than it holds.
std::vector<uint8_t> Repeated(size_t size) { return std::vector<uint8_t>(size, 'r'); }

struct Content {
    const char* name;
    std::vector<uint8_t> data;
    uint8_t compression;
};

// Pages in the chain as `session` sees it.
int32_t ChainLength(TZODInternalDBTransactedAccessFile& file, int32_t session) {
    int32_t length = 1;
    while (NativeErrorOf([&] { file.GetPageNoAt(session, length); }) == 0) ++length;
    return length;
}

void Write(TZODInternalDBTransactedAccessFile& file, int32_t session, const Content& content) {
    file.WriteFile(session, content.data, content.compression == caNone ? 0 : 6, content.compression);
}

TEST(InternalTransactedFileFirstPageWrite, EveryChangeIsSeenByItsSessionOnlyAndAppliesOrCancels) {
    const Content contents[] = {
        {"empty", {}, caNone},
        {"one byte", Pattern(1, 3), caNone},
        {"fills the first page", Pattern(kFirstPageRoom, 5), caNone},
        {"compressed into the first page", Repeated(40), caZlib},
        {"one byte into the second page", Pattern(kFirstPageRoom + 1, 7), caNone},
        {"many pages", Pattern(200, 9), caNone},
    };
    for (const Content& before : contents) {
        for (const Content& after : contents) {
            for (const bool apply : {true, false}) {
                SCOPED_TRACE(std::string(before.name) + " -> " + after.name + (apply ? ", applied" : ", cancelled"));
                MapPageManager pages{64, 40};
                TZODInternalDBTransactedAccessFile file{pages, kFileType};
                file.CreateInternalFile(0);
                Write(file, 0, before);
                pages.ApplyChanges(0);
                const int32_t storedLength = ChainLength(file, 0);

                Write(file, 1, after);
                EXPECT_EQ(file.ReadContent(1, true), after.data);
                const auto size = file.GetSize(1, true);
                EXPECT_EQ(size.UncompressedSize, static_cast<int32_t>(after.data.size()));
                EXPECT_EQ(size.Compression, after.data.empty() ? uint8_t{caNone} : after.compression);
                if (after.compression == caNone) {
                    EXPECT_EQ(size.StoredSize, size.UncompressedSize);
                }
                const int32_t changedLength = ChainLength(file, 1);
                if (size.StoredSize <= kFirstPageRoom) {
                    EXPECT_EQ(changedLength, 1);
                }
                EXPECT_EQ(file.ReadContent(2, true), before.data);

                if (apply) {
                    pages.ApplyChanges(1);
                    EXPECT_EQ(file.ReadContent(2, true), after.data);
                    EXPECT_EQ(ChainLength(file, 2), changedLength);
                    // What the store holds, read afresh.
                    pages.DropUnusedSharedPages();
                    EXPECT_EQ(file.ReadContent(2, true), after.data);
                } else {
                    pages.CancelChanges(1);
                    EXPECT_EQ(file.ReadContent(1, true), before.data);
                    EXPECT_EQ(ChainLength(file, 1), storedLength);
                }
            }
        }
    }
}

TEST(InternalTransactedFileFirstPageWrite, RepeatedSmallWritesKeepOnlyTheLast) {
    // A table header record, rewritten after every row: each write replaces
    // the one before in the same page, a shorter one included.
    MapPageManager pages{64, 40};
    TZODInternalDBTransactedAccessFile file{pages, kFileType};
    file.CreateInternalFile(0);
    pages.ApplyChanges(0);
    const std::vector<uint8_t> writes[] = {Pattern(kFirstPageRoom, 1), Pattern(3, 50), Pattern(9, 90), {}, Pattern(2, 7)};
    for (const std::vector<uint8_t>& data : writes) {
        file.WriteFile(1, data, 0, caNone);
        EXPECT_EQ(file.ReadContent(1, true), data);
        EXPECT_TRUE(file.ReadContent(2, true).empty());
    }
    pages.ApplyChanges(1);
    pages.DropUnusedSharedPages();
    EXPECT_EQ(file.ReadContent(2, true), writes[4]);
    EXPECT_EQ(ChainLength(file, 2), 1);
}

TEST(InternalTransactedFileFirstPageWrite, FirstPageOfAnotherTypeIsRefusedUnchanged) {
    MapPageManager pages{64, 40};
    TZODInternalDBTransactedAccessFile file{pages, kFileType};
    file.CreateInternalFile(0);
    const std::vector<uint8_t> stored = Pattern(6, 20);
    file.WriteFile(0, stored, 0, caNone);
    pages.ApplyChanges(0);
    std::vector<uint8_t>& first = pages.stored.at(file.StartPageNo());
    page_header::SetPageType(first, kFileType + 1);
    const std::vector<uint8_t> damaged = first;
    pages.DropUnusedSharedPages();

    // A content of many pages takes the first page as the small one does:
    // both are refused alike, and nothing reaches the store.
    const int32_t manyPagesError = NativeErrorOf([&] { file.WriteFile(1, Pattern(200, 60), 0, caNone); });
    EXPECT_NE(manyPagesError, 0);
    pages.CancelChanges(1);
    EXPECT_EQ(NativeErrorOf([&] { file.WriteFile(1, Pattern(4, 60), 0, caNone); }), manyPagesError);
    pages.CancelChanges(1);
    EXPECT_EQ(pages.stored.at(file.StartPageNo()), damaged);
}

} // namespace
} // namespace internal_transacted_file_first_page_write_test
} // namespace zod
