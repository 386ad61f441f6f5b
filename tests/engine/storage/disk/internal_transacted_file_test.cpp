// The transacted internal file over a small page store with 64-byte pages
// (40 bytes of page header, 24 of data): round trips across page boundaries,
// growing and shrinking chains, compressed contents, session isolation, and
// damaged chains that must give engine errors rather than hang.
#include "engine/storage/disk/internal_file_errors.h"
#include "engine/storage/disk/internal_transacted_file.h"
#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/storage/format/page_header.h"
#include "tests/engine/storage/disk/internal_transacted_file_test_support.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zod {
namespace internal_transacted_file_test {
namespace {

using zod::testing::MapPageManager;
using zod::testing::NativeErrorOf;

using zod::internal_file_test::kData;
using zod::internal_file_test::kFileType;
using zod::internal_file_test::kFirstPageRoom;
using zod::internal_file_test::Pattern;

// Exercises TZODInternalDBTransactedAccessFile by writing contents under one session and checking
// what that session, another session and the stored pages show before and after the change is
// applied or cancelled. Writes stay with their session until ApplyChanges moves them to the
// manager's stored pages, where the tests count pages and follow links. A content of n stored
// bytes takes (n + 10) / 24 pages rounded up, as ten bytes of file header precede it in the first
// page. The tests of damaged files alter the stored images between an apply and the next access.
// Tests that loop over cases mostly build their own manager and file, so no case inherits pages
// from another.
constexpr uint16_t kOtherType = 9;

// Compressible text of `size` bytes.
std::vector<uint8_t> Text(size_t size) {
    const std::string phrase = "the quick brown fox jumps over the lazy dog; ";
    std::vector<uint8_t> bytes(size);
    // The 45-byte phrase starts again at byte 45, so 3000 bytes hold it more than 66 times, which
    // gives the compressors repetition to remove.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(phrase[i % phrase.size()]);
    return bytes;
}

class InternalTransactedFileTest : public ::testing::Test {
protected:
    // `size` must not exceed the content, or ReadFile refuses the call. A smaller one gives a
    // prefix without complaint, so a match here does not prove the content's length; the tests
    // check that through GetSize or the page count.
    std::vector<uint8_t> Read(int32_t session, size_t size) {
        std::vector<uint8_t> out(size);
        file.ReadFile(session, out, true);
        return out;
    }

    // The pages of the stored chain after the changes were applied.
    std::vector<int32_t> StoredChain() {
        std::vector<int32_t> chain;
        int32_t pageNo = file.StartPageNo();
        // The size test ends the walk when damaged links form a loop: three stored pages linked in
        // a circle give four entries and then stop. A link to a page that is not stored makes `at`
        // throw instead.
        while (pageNo != -1 && chain.size() <= pm.stored.size()) {
            chain.push_back(pageNo);
            pageNo = page_header::GetNextPageNo(pm.stored.at(pageNo));
        }
        return chain;
    }

    // Declared before `file`, which is built on it and so must be destroyed first.
    MapPageManager pm{64, 40};
    TZODInternalDBTransactedAccessFile file{pm, kFileType};
};

TEST_F(InternalTransactedFileTest, RoundTripsAcrossPageBoundaries) {
    struct Case {
        const char* name;
        size_t size;
    };
    // The sizes stand on both sides of the page edges: 14 bytes fill the first page, 15 spill into
    // a second, 38 fill two, and 1000 take 1010 / 24, so 43 pages.
    const Case cases[] = {
        {"empty", 0},
        {"one byte", 1},
        {"fills the first page", kFirstPageRoom},
        {"one byte into the second page", kFirstPageRoom + 1},
        {"fills two pages", kFirstPageRoom + kData},
        {"many pages", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPageManager pages{64, 40};
        TZODInternalDBTransactedAccessFile f{pages, kFileType};
        f.CreateInternalFile(0);
        const std::vector<uint8_t> data = Pattern(c.size);
        f.WriteFile(0, data, 0, caNone);
        pages.ApplyChanges(0);

        // Session 1 did not write the content, so it sees what was applied and not the writer's
        // private pages.
        const auto size = f.GetSize(1, true);
        EXPECT_EQ(size.StoredSize, static_cast<int32_t>(c.size));
        EXPECT_EQ(size.UncompressedSize, static_cast<int32_t>(c.size));
        EXPECT_EQ(size.Compression, 0);
        // Adding kData - 1 rounds the division up: 38 bytes give 71 / 24 = 2 pages, and an empty
        // content gives 33 / 24 = 1, because the file header needs a page of its own accord.
        const size_t expectedPages = (c.size + 10 + kData - 1) / kData;
        EXPECT_EQ(pages.stored.size(), expectedPages);

        std::vector<uint8_t> out(c.size);
        f.ReadFile(1, out, true);
        EXPECT_EQ(out, data);
        // A shorter prefix reads as well; more than the content is refused.
        if (c.size > 0) {
            // The check for a size above zero keeps `c.size - 1` from wrapping round to a huge
            // unsigned value for the empty case.
            std::vector<uint8_t> prefix(c.size - 1);
            f.ReadFile(1, prefix, true);
            EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), data.begin()));
        }
        std::vector<uint8_t> tooMuch(c.size + 1);
        EXPECT_EQ(NativeErrorOf([&] { f.ReadFile(1, tooMuch, true); }), kErrInternalFileReadTooLong);
    }
}

TEST_F(InternalTransactedFileTest, PositionsAtPageEdgesLandInTheRightPage) {
    file.CreateInternalFile(0);
    // 72 bytes and the ten of the header make 82, which need four pages, although the content
    // alone would fill exactly three.
    const std::vector<uint8_t> data = Pattern(3 * kData);
    file.WriteFile(0, data, 0, caNone);
    pm.ApplyChanges(0);
    const std::vector<int32_t> chain = StoredChain();
    ASSERT_EQ(chain.size(), 4u);
    // Position 14 (p + 10 = D) is the first data byte of the second page.
    EXPECT_EQ(pm.stored.at(chain[1])[40], data[kFirstPageRoom]);
    EXPECT_EQ(pm.stored.at(chain[0])[63], data[kFirstPageRoom - 1]);
    EXPECT_EQ(file.GetPageNoAt(0, 3), chain[3]);
    // Indexes count from zero, so 4 asks for a fifth page and walks off the end of a chain of
    // four.
    EXPECT_EQ(NativeErrorOf([&] { file.GetPageNoAt(0, 4); }), kErrInternalFileBrokenChain);
}

TEST_F(InternalTransactedFileTest, RewritingShorterFreesPagesAndLongerAddsThem) {
    file.CreateInternalFile(0);
    file.WriteFile(0, Pattern(200), 0, caNone);
    pm.ApplyChanges(0);
    ASSERT_EQ(StoredChain().size(), 9u);

    struct Step {
        size_t size;
        size_t pages;
    };
    // Each step starts from the chain the step before left. 30 bytes take two pages, 500 take 510
    // / 24, so 22, and the last two sizes differ by one byte across the edge at 38, going from two
    // pages to three.
    const Step steps[] = {{30, 2}, {0, 1}, {500, 22}, {kFirstPageRoom + kData, 2}, {kFirstPageRoom + kData + 1, 3}};
    uint8_t seed = 2;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.size);
        const std::vector<uint8_t> data = Pattern(s.size, seed++);
        file.WriteFile(0, data, 0, caNone);
        // The writer must read its new content before the apply; session 1 reads it below, once it
        // is stored.
        EXPECT_EQ(Read(0, s.size), data);
        pm.ApplyChanges(0);
        EXPECT_EQ(StoredChain().size(), s.pages);
        // No page is lost or leaked: the store holds the chain and nothing else.
        EXPECT_EQ(pm.stored.size(), s.pages);
        EXPECT_EQ(Read(1, s.size), data);
    }
}

TEST_F(InternalTransactedFileTest, CompressedContentsRoundTripWithEachAlgorithm) {
    struct Case {
        uint8_t algorithm;
        uint8_t level;
    };
    const Case cases[] = {{caZlib, 6}, {caBzip, 9}, {caPPM, 4}};
    for (const Case& c : cases) {
        // The cast makes the trace print a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(c.algorithm));
        MapPageManager pages{64, 40};
        TZODInternalDBTransactedAccessFile f{pages, kFileType};
        f.CreateInternalFile(0);
        const std::vector<uint8_t> data = Text(3000);
        f.WriteFile(0, data, c.level, c.algorithm);
        pages.ApplyChanges(0);

        const auto size = f.GetSize(1, true);
        EXPECT_EQ(size.Compression, c.algorithm);
        EXPECT_EQ(size.UncompressedSize, 3000);
        EXPECT_GT(size.StoredSize, 0);
        EXPECT_LT(size.StoredSize, 3000);
        // The page count follows from the compressed size. Stored plain, the 3000 bytes would take
        // 126 pages.
        EXPECT_EQ(pages.stored.size(), static_cast<size_t>((size.StoredSize + 10 + kData - 1) / kData));

        std::vector<uint8_t> out(data.size());
        f.ReadFile(1, out, true);
        EXPECT_EQ(out, data);
        // A buffer shorter than the content is valid for compressed files too and receives the
        // first bytes of the decompressed text.
        std::vector<uint8_t> prefix(100);
        f.ReadFile(1, prefix, true);
        EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), data.begin()));

        // Back to a plain content: the chain shrinks to its size.
        const std::vector<uint8_t> plain = Pattern(5);
        // The level is passed on, but with caNone the content is stored plain. Session 1 writes
        // and applies here and session 0 reads, the reverse of the round above.
        f.WriteFile(1, plain, c.level, caNone);
        pages.ApplyChanges(1);
        EXPECT_EQ(f.GetSize(0, true).Compression, 0);
        EXPECT_EQ(pages.stored.size(), 1u);
        std::vector<uint8_t> small(5);
        f.ReadFile(0, small, true);
        EXPECT_EQ(small, plain);
    }
}

TEST_F(InternalTransactedFileTest, EmptyContentWithCompressionIsStoredPlain) {
    file.CreateInternalFile(0);
    // There is nothing to compress, so the file records algorithm 0 and not the caZlib that was
    // asked for.
    file.WriteFile(0, {}, 6, caZlib);
    const auto size = file.GetSize(0, true);
    EXPECT_EQ(size.StoredSize, 0);
    EXPECT_EQ(size.Compression, 0);
    std::vector<uint8_t> none;
    // Reading into an empty buffer is accepted when the content is empty; an exception here would
    // fail the test.
    file.ReadFile(0, none, true);
}

TEST_F(InternalTransactedFileTest, ChangesStayPrivateUntilAppliedAndVanishOnCancel) {
    file.CreateInternalFile(0);
    // 40 bytes take three pages, the count the store must come back to after the cancel below.
    const std::vector<uint8_t> first = Pattern(40, 1);
    file.WriteFile(0, first, 0, caNone);
    pm.ApplyChanges(0);

    // Session 0 grows the file; session 1 still sees the applied content.
    const std::vector<uint8_t> second = Pattern(300, 5);
    file.WriteFile(0, second, 0, caNone);
    EXPECT_EQ(Read(0, 300), second);
    EXPECT_EQ(file.GetSize(1, true).UncompressedSize, 40);
    EXPECT_EQ(Read(1, 40), first);

    pm.CancelChanges(0);
    EXPECT_EQ(Read(0, 40), first);
    EXPECT_EQ(file.GetSize(0, true).UncompressedSize, 40);
    EXPECT_EQ(pm.stored.size(), 3u); // the pages added by the cancelled write are gone

    // Session 1 shrinks it; applied, both see the new content.
    const std::vector<uint8_t> third = Pattern(3, 9);
    // Three bytes fit one page, so this write gives up two pages. Session 0 must still read all 40
    // bytes through them until session 1 applies.
    file.WriteFile(1, third, 0, caNone);
    EXPECT_EQ(Read(0, 40), first);
    pm.ApplyChanges(1);
    EXPECT_EQ(Read(0, 3), third);
    EXPECT_EQ(pm.stored.size(), 1u);
}

TEST_F(InternalTransactedFileTest, DeleteFreesTheWholeChain) {
    file.CreateInternalFile(0);
    file.WriteFile(0, Pattern(100), 0, caNone);
    pm.ApplyChanges(0);
    const int32_t start = file.StartPageNo();

    TZODInternalDBTransactedAccessFile other{pm, kFileType};
    // The start page is enough to delete a file; `other` never opened it. The 100 bytes took five
    // pages, and they stay stored until session 1 applies.
    other.DeleteInternalFile(1, start);
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(pm.stored.size(), 5u); // nothing leaves before the session applies
    pm.ApplyChanges(1);
    EXPECT_TRUE(pm.stored.empty());
}

TEST_F(InternalTransactedFileTest, FailuresCarryTheirNativeCodes) {
    std::vector<uint8_t> buf(1);
    struct ClosedCase {
        const char* operation;
        std::function<void()> call;
    };
    // These calls must run before CreateInternalFile below, while `file` has no start page. Each
    // message must name the operation that failed.
    const ClosedCase closed[] = {
        {"GetSize", [&] { file.GetSize(0, true); }},
        {"SetSize", [&] { file.SetSize(0, 1, 0, 1); }},
        {"ReadFile", [&] { file.ReadFile(0, buf, true); }},
        {"WriteFile", [&] { file.WriteFile(0, buf, 0, caNone); }},
    };
    for (const ClosedCase& c : closed) {
        SCOPED_TRACE(c.operation);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), kErrInternalFileClosed);
            EXPECT_NE(std::string(e.what()).find(c.operation), std::string::npos) << e.what();
        }
    }
    // Without a start page, Reinitialize reports an invalid page, not the closed-file error of the
    // calls above.
    EXPECT_EQ(NativeErrorOf([&] { file.Reinitialize(0); }), kErrInternalFileInvalidPage);

    file.CreateInternalFile(0);
    EXPECT_EQ(NativeErrorOf([&] { file.CreateInternalFile(0); }), kErrInternalFileExists);
    // The content must not be empty here: an empty one is stored plain, so the unknown algorithm
    // 17 would not come into play.
    EXPECT_EQ(NativeErrorOf([&] { file.WriteFile(0, Text(100), 5, 17); }), kErrInternalFileCompression);
    // A failed compression leaves the content as it was.
    EXPECT_EQ(file.GetSize(0, true).StoredSize, 0);
}

TEST_F(InternalTransactedFileTest, CorruptCompressedBytesGiveADecompressionError) {
    file.CreateInternalFile(0);
    file.WriteFile(0, Text(2000), 6, caZlib);
    pm.ApplyChanges(0);
    const std::vector<int32_t> chain = StoredChain();
    // The first page is left alone, so the size and algorithm in its file header still read
    // correctly and the error comes from the compressed bytes. One phrase is already too long for
    // the first page's 14 bytes, so the chain has further pages to overwrite.
    for (size_t i = 1; i < chain.size(); ++i) {
        std::fill(pm.stored.at(chain[i]).begin() + 40, pm.stored.at(chain[i]).end(), uint8_t{0x5A});
    }
    std::vector<uint8_t> out(2000);
    EXPECT_EQ(NativeErrorOf([&] { file.ReadFile(1, out, true); }), kErrInternalFileDecompression);
}

TEST_F(InternalTransactedFileTest, DamagedChainsGiveEngineErrors) {
    enum class Damage { OtherType, LoopToStart, LoopToItself, EndsEarly };
    struct Case {
        const char* name;
        Damage damage;
        int32_t readError;
        int32_t rewriteError; // longer: the walk passes the damage
        int32_t shrinkError;  // shorter: the damage is in the freed tail
        int32_t deleteError;
    };
    // A chain cut after the third page holds 14 + 24 + 24 = 62 of the 100 bytes, so reading falls
    // short. Rewriting and deleting need no more than the links that are left, and they succeed.
    const Case cases[] = {
        {"page of another type", Damage::OtherType, kErrInternalFileWrongPageType, kErrInternalFileWrongPageType,
         kErrInternalFileWrongPageType, kErrInternalFileWrongPageType},
        {"loop back to the first page", Damage::LoopToStart, kErrInternalFileBrokenChain,
         kErrInternalFileBrokenChain, kErrInternalFileBrokenChain, kErrInternalFileBrokenChain},
        {"page linked to itself", Damage::LoopToItself, kErrInternalFileBrokenChain, kErrInternalFileBrokenChain,
         kErrInternalFileBrokenChain, kErrInternalFileBrokenChain},
        {"chain ends early", Damage::EndsEarly, kErrInternalFileShortChain, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapPageManager pages{64, 40};
        TZODInternalDBTransactedAccessFile f{pages, kFileType};
        f.CreateInternalFile(0);
        f.WriteFile(0, Pattern(100), 0, caNone); // five pages
        pages.ApplyChanges(0);
        std::vector<int32_t> chain;
        // The page numbers are collected while the chain is whole; once it is damaged, the walk to
        // index 4 fails.
        for (int32_t i = 0; i < 5; ++i) chain.push_back(f.GetPageNoAt(0, i));
        auto& third = pages.stored.at(chain[2]);
        switch (c.damage) {
        case Damage::OtherType: page_header::SetPageType(third, kOtherType); break;
        case Damage::LoopToStart: page_header::SetNextPageNo(third, chain[0]); break;
        case Damage::LoopToItself: page_header::SetNextPageNo(third, chain[2]); break;
        case Damage::EndsEarly: page_header::SetNextPageNo(third, -1); break;
        }
        pages.DropUnusedSharedPages(); // the next takes read the damaged images

        std::vector<uint8_t> out(100);
        EXPECT_EQ(NativeErrorOf([&] { f.ReadFile(1, out, true); }), c.readError);
        // 400 bytes need 18 pages, so the writer has to go past the damaged third page. The 30
        // bytes tried next need two, which makes the third page the first one to be freed.
        EXPECT_EQ(NativeErrorOf([&] { f.WriteFile(1, Pattern(400), 0, caNone); }), c.rewriteError);
        // Undoes what the attempt changed before it failed, so the next one starts from the
        // stored, damaged chain again.
        pages.CancelChanges(1);
        EXPECT_EQ(NativeErrorOf([&] { f.WriteFile(1, Pattern(30), 0, caNone); }), c.shrinkError);
        pages.CancelChanges(1);
        // A chain that ends early counts as broken here, while ReadFile reports the same damage as
        // a short chain.
        EXPECT_EQ(NativeErrorOf([&] { f.GetPageNoAt(1, 4); }),
                  c.damage == Damage::OtherType ? kErrInternalFileWrongPageType : kErrInternalFileBrokenChain);
        TZODInternalDBTransactedAccessFile victim{pages, kFileType};
        EXPECT_EQ(NativeErrorOf([&] { victim.DeleteInternalFile(2, chain[0]); }), c.deleteError);
        pages.CancelChanges(2);
    }
}

TEST_F(InternalTransactedFileTest, ReinitializeRepairsADamagedFirstPage) {
    file.CreateInternalFile(0);
    file.WriteFile(0, Pattern(10), 0, caNone);
    pm.ApplyChanges(0);
    pm.current = true; // the cache vouches for its pages, as in single-user work
    page_header::SetPageType(pm.stored.at(file.StartPageNo()), kOtherType);
    // The fill starts at byte 40 and so wipes the file header along with the content, leaving
    // neither the page type nor the recorded sizes usable.
    std::fill(pm.stored.at(file.StartPageNo()).begin() + 40, pm.stored.at(file.StartPageNo()).end(), uint8_t{0xEE});
    pm.DropUnusedSharedPages();
    EXPECT_EQ(NativeErrorOf([&] { file.GetSize(0, true); }), kErrInternalFileWrongPageType);

    file.Reinitialize(0);
    // Page checks must be in force again once Reinitialize returns; left off, later damage could
    // go unnoticed.
    EXPECT_FALSE(pm.NoChecks());
    // The repair gives an empty file: the ten bytes written earlier are not recovered.
    EXPECT_EQ(file.GetSize(0, true).StoredSize, 0);
    const std::vector<uint8_t> data = Pattern(50);
    file.WriteFile(0, data, 0, caNone);
    pm.ApplyChanges(0);
    // The type was restored under session 0, so the stored image shows it after the apply.
    EXPECT_EQ(page_header::GetPageType(pm.stored.at(file.StartPageNo())), kFileType);
    EXPECT_EQ(Read(1, 50), data);
}

} // namespace
} // namespace internal_transacted_file_test
} // namespace zod
