// ReadContentInto of the transacted internal file against ReadContent over a
// small page store (64-byte pages, 24 data bytes): every content, stored or
// private to a session, plain or compressed, in one page or many, and every
// damaged first page or chain gives the same bytes or the same error, and
// the reused output buffer never keeps bytes of an earlier read.
#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/storage/disk/internal_file_errors.h"
#include "engine/storage/disk/internal_transacted_file.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/format/page_header.h"
#include "tests/engine/storage/disk/internal_transacted_file_test_support.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace zod {
namespace internal_transacted_file_read_into_test {
namespace {

using zod::testing::MapPageManager;
using zod::testing::NativeErrorOf;

using zod::internal_file_test::kData;
using zod::internal_file_test::kFileType;
using zod::internal_file_test::kFirstPageRoom;
using zod::internal_file_test::Pattern;

std::vector<uint8_t> Text(size_t size) {
    const std::string phrase = "return filed by the payer; ";
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(phrase[i % phrase.size()]);
    return bytes;
}

// ReadContentInto answers what ReadContent answers: the same bytes, or the
// same error with nothing else to compare.
void ExpectSameRead(TZODInternalDBTransactedAccessFile& file, int32_t session, std::vector<uint8_t>& out) {
    std::vector<uint8_t> expected;
    const int32_t expectedError = NativeErrorOf([&] { expected = file.ReadContent(session, true); });
    const int32_t error = NativeErrorOf([&] { file.ReadContentInto(session, true, out); });
    EXPECT_EQ(error, expectedError);
    if (expectedError == 0) {
        EXPECT_EQ(out, expected);
    }
}

TEST(InternalTransactedFileReadInto, GivesWhatReadContentGivesForEveryContent) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        uint8_t compression;
    };
    const Case cases[] = {
        {"empty", {}, caNone},
        {"one byte", Pattern(1, 3), caNone},
        {"fills the first page", Pattern(kFirstPageRoom, 5), caNone},
        {"one byte into the second page", Pattern(kFirstPageRoom + 1, 7), caNone},
        {"many pages", Pattern(500, 9), caNone},
        {"compressed, small", Text(kFirstPageRoom - 4), caZlib},
        {"compressed, many pages", Text(600), caZlib},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPageManager pages{64, 40};
        TZODInternalDBTransactedAccessFile file{pages, kFileType};
        file.CreateInternalFile(0);
        file.WriteFile(0, c.data, c.compression == caNone ? 0 : 6, c.compression);
        pages.ApplyChanges(0);
        // A buffer that held a longer content before: none of it may stay.
        std::vector<uint8_t> out = Pattern(700, 200);
        ExpectSameRead(file, 1, out);
        EXPECT_EQ(out, c.data);
    }
}

TEST(InternalTransactedFileReadInto, FollowsEachSessionsOwnChangesAndTheirCancel) {
    MapPageManager pages{64, 40};
    TZODInternalDBTransactedAccessFile file{pages, kFileType};
    file.CreateInternalFile(0);
    const std::vector<uint8_t> stored = Pattern(8, 1);
    file.WriteFile(0, stored, 0, caNone);
    pages.ApplyChanges(0);

    std::vector<uint8_t> out;
    file.ReadContentInto(1, true, out);
    EXPECT_EQ(out, stored);
    // Session 1 changes the content, shorter and then longer than a page:
    // it reads its own change each time, session 2 the stored content.
    for (const std::vector<uint8_t>& changed : {Pattern(3, 40), Pattern(kFirstPageRoom + 9, 60), Pattern(5, 80)}) {
        file.WriteFile(1, changed, 0, caNone);
        file.ReadContentInto(1, true, out);
        EXPECT_EQ(out, changed);
        file.ReadContentInto(2, true, out);
        EXPECT_EQ(out, stored);
    }
    pages.CancelChanges(1);
    file.ReadContentInto(1, true, out);
    EXPECT_EQ(out, stored);
}

TEST(InternalTransactedFileReadInto, DamagedFilesGiveReadContentsErrors) {
    enum class Damage { None, SizeNegative, SizeBeyondChain, SizeBeyondFirstPage, OtherType, LoopToStart };
    struct Case {
        const char* name;
        size_t size;
        Damage damage;
        int32_t error;
    };
    const Case cases[] = {
        {"negative size", 6, Damage::SizeNegative, kErrInternalFileShortChain},
        {"size beyond the chain", 6, Damage::SizeBeyondChain, kErrInternalFileShortChain},
        {"one-page chain claiming a second page", 6, Damage::SizeBeyondFirstPage, kErrInternalFileShortChain},
        {"first page of another type", 6, Damage::OtherType, kErrInternalFileWrongPageType},
        {"chain looping to its start", 60, Damage::LoopToStart, kErrInternalFileBrokenChain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPageManager pages{64, 40};
        TZODInternalDBTransactedAccessFile file{pages, kFileType};
        file.CreateInternalFile(0);
        file.WriteFile(0, Pattern(c.size, 11), 0, caNone);
        pages.ApplyChanges(0);
        std::vector<uint8_t>& first = pages.stored.at(file.StartPageNo());
        switch (c.damage) {
        case Damage::None: break;
        case Damage::SizeNegative: StoreLE<int32_t>(first.data() + 45, -1); break;
        case Damage::SizeBeyondChain: StoreLE<int32_t>(first.data() + 45, INT32_MAX); break;
        case Damage::SizeBeyondFirstPage: StoreLE<int32_t>(first.data() + 45, kFirstPageRoom + 1); break;
        case Damage::OtherType: page_header::SetPageType(first, kFileType + 1); break;
        case Damage::LoopToStart: {
            // The second page leads back to the first before the content's
            // bytes are all met.
            const int32_t second = page_header::GetNextPageNo(first);
            page_header::SetNextPageNo(pages.stored.at(second), file.StartPageNo());
            break;
        }
        }
        pages.DropUnusedSharedPages();
        std::vector<uint8_t> out = Pattern(4, 99);
        ExpectSameRead(file, 1, out);
        EXPECT_EQ(NativeErrorOf([&] { file.ReadContentInto(1, true, out); }), c.error);
    }
}

} // namespace
} // namespace internal_transacted_file_read_into_test
} // namespace zod
