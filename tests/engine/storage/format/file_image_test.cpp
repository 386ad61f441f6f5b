// A small database file assembled from the encoders (header area and page
// 0), byte for byte; opening it at the start and behind other bytes; and
// every refusal of the opening with its code.
#include "engine/storage/format/file_image.h"
#include "engine/storage/format/header_checks.h"
#include "engine/storage/format/page_header.h"
#include "engine/storage/format/page_types.h"
#include "tests/engine/storage/format/byte_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace zod {
namespace {

using format_test::Bytes;
using format_test::Concat;
using format_test::ExpectZODError;
using format_test::Fill;
using format_test::Text;

// Added to the 380-byte header area, this makes a file of 444 bytes, short enough for the tests
// below to try every truncation.
constexpr int16_t kSmallPageSize = 64; // 40-byte page header + 24 data bytes

// A one-page file: header area with page size 64, page 0 a PFS page whose
// own bit is set, NextObjectID 5.
Bytes SmallFile(const TZODDatabaseHeader& header, const TZODPasswordCheckBlock& checkBlock = {},
                const TZODReservedBlock& reserved = {}) {
    // The vector starts zeroed, so whatever the encoders and page setters leave alone reads as 0,
    // such as the 23 data bytes behind the PFS byte.
    Bytes file(kDefaultHeaderAreaSize + kSmallPageSize);
    // A span of fixed extent requires a count equal to that extent, so the literal 380 here and
    // below must stay equal to kDefaultHeaderAreaSize.
    EncodeHeaderArea(header, checkBlock, reserved, 5, std::span<uint8_t, kDefaultHeaderAreaSize>(file.data(), 380));
    const std::span<uint8_t> page(file.data() + 380, kSmallPageSize);
    // Init comes before the setter, which then changes one field of an already initialised header.
    page_header::Init(page);
    page_header::SetPageType(page, ptPFS);
    // Byte 40 is the first one behind the page header, and its lowest bit stands for page 0.
    page[40] = 0x01;
    return file;
}

// Returned by value, so a test can change fields of its own copy before passing it to SmallFile,
// and can compare a decoded header with a fresh one.
TZODDatabaseHeader SmallHeader() {
    TZODDatabaseHeader header = TZODDatabaseHeader::ForNewFile(kSmallPageSize, 8, false);
    // Matches the single page that SmallFile appends; LastUsedPageNo stays at -1, as the expected
    // image below shows.
    header.TotalPageCount = 1;
    return header;
}

TEST(FileImage, SmallFileByteForByte) {
    // The number behind each field is its offset in the file, and each block starts where the size
    // of the previous one ends: 76, then 76 + 280 = 356, then 356 + 20 = 376. Numbers are stored
    // low byte first, so 0x18, 0x01 is 0x0118 = 280.
    const Bytes expected = Concat({
        // header block 1
        Text("ROV0UZIZEVEZURIZ"),                       // 0   Signature
        {0x4C, 0x00},                                   // 16  BlockSize 76
        {0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x18, 0x40}, // 18  Version 6.2
        {0x40, 0x00},                                   // 26  PageSize 64
        {0x08, 0x00},                                   // 28  ExtentPageCount 8
        {0x01, 0x00, 0x00, 0x00},                       // 30  TotalPageCount 1
        {0xFF, 0xFF, 0xFF, 0xFF},                       // 34  LastUsedPageNo -1
        {0x00, 0x00, 0x00, 0x00},                       // 38  ChangeCounter 0
        {0x02, 0x00},                                   // 42  State 2, Encrypted 0
        Fill(32, 0x00),                                 // 44  reserved
        // header block 2
        {0x18, 0x01},                                   // 76  BlockSize 280
        Fill(278, 0x00),                                // 78  no password
        // header block 3
        {0x14, 0x00},                                   // 356 BlockSize 20
        Fill(18, 0x00),                                 // 358 reserved
        {0x05, 0x00, 0x00, 0x00},                       // 376 NextObjectID 5
        // page 0, page header
        {0x44, 0x4F, 0x56, 0x55},                       // 380 Magic "DOVU"
        {0x00, 0x00, 0x00, 0x00},                       // 384 PageVersion 0
        {0x03, 0x00},                                   // 388 PageType PFS
        {0xFF, 0xFF, 0xFF, 0xFF},                       // 390 NextPageNo -1
        {0x00, 0x00, 0x00, 0x00},                       // 394 DataCRC 0
        {0x00, 0x00, 0x00, 0x00},                       // 398 reserved, CryptoAlgorithm 0, reserved
        {0xFF, 0xFF, 0xFF, 0xFF},                       // 402 OwnerTableID -1
        {0xFF, 0xFF, 0xFF, 0xFF},                       // 406 reserved -1
        Fill(10, 0x00),                                 // 410 reserved
        // page 0, data area
        {0x01},                                         // 420 PFS bit of page 0
        Fill(23, 0x00),                                 // 421
    });
    // Checks the literal itself: 380 + 64 = 444. A segment of the wrong length stops the test
    // here, before the comparison of the images could blame the encoders.
    ASSERT_EQ(expected.size(), 444u);
    EXPECT_EQ(SmallFile(SmallHeader()), expected);
}

TEST(FileImage, OpensAtTheStartAndBehindOtherBytes) {
    const Bytes file = SmallFile(SmallHeader());
    // The odd prefixes 7 and 12345 also put the multi-byte fields at unaligned positions. The
    // filler 0xA5 is no letter of the signature, so no match can begin inside the prefix.
    for (size_t prefix : {size_t{0}, size_t{7}, size_t{9990}, size_t{12345}}) {
        SCOPED_TRACE(prefix);
        Bytes shifted(prefix, 0xA5);
        shifted.insert(shifted.end(), file.begin(), file.end());
        const auto s = static_cast<int64_t>(prefix);

        // The search has to find the signature at s, and the offsets in the layout are then
        // absolute positions in the shifted bytes. With prefix 7 the first page starts at 387.
        const TZODHeaderArea area = ReadHeaderArea(shifted, {});
        EXPECT_EQ(area.Layout, TZODFileLayout::WithDefaultBlocks(s));
        EXPECT_EQ(area.Layout.FirstPageOffset, s + 380);
        EXPECT_EQ(area.Header, SmallHeader());
        EXPECT_EQ(area.CheckBlock, TZODPasswordCheckBlock{});
        EXPECT_EQ(area.ReservedBlockSize, 20);
        EXPECT_EQ(area.NextObjectID, 5);
        EXPECT_FALSE(area.NeedsRepair);

        // Reading through the layout that the opening returned must give the same 64 bytes that
        // lie at 380 in the unshifted file, which ties ReadHeaderArea and ReadPageBytes together.
        std::array<uint8_t, kSmallPageSize> page{};
        EXPECT_EQ(ReadPageBytes(shifted, area.Layout, kSmallPageSize, 0, page), kSmallPageSize);
        EXPECT_TRUE(std::equal(page.begin(), page.end(), file.begin() + 380));
        EXPECT_NO_THROW(CheckPageType(page_header::GetPageType(page), ptPFS, 30424));
    }
}

TEST(FileImage, PagesBeyondTheEndReadAsZeros) {
    const Bytes file = SmallFile(SmallHeader());
    const TZODFileLayout layout = TZODFileLayout::WithDefaultBlocks(0);
    std::array<uint8_t, kSmallPageSize> page{};
    // Filled with a non-zero value first, so that zeros found afterwards must have been written by
    // ReadPageBytes. Page 1 would start at 380 + 64 = 444, exactly the end of the file, so 0 bytes
    // are read and the whole buffer is cleared.
    page.fill(0x77);
    EXPECT_EQ(ReadPageBytes(file, layout, kSmallPageSize, 1, page), 0);
    EXPECT_EQ(page, (std::array<uint8_t, kSmallPageSize>{}));

    // Half a page left in the file.
    const Bytes truncated(file.begin(), file.end() - 30);
    // The truncated file has 444 - 30 = 414 bytes, and page 0 starts at 380, so 34 bytes are left.
    // The return value counts just these, and the other 30 bytes of the buffer must be zeroed
    // rather than keep 0x77.
    page.fill(0x77);
    EXPECT_EQ(ReadPageBytes(truncated, layout, kSmallPageSize, 0, page), 34);
    EXPECT_TRUE(std::equal(page.begin(), page.begin() + 34, file.begin() + 380));
    EXPECT_TRUE(std::all_of(page.begin() + 34, page.end(), [](uint8_t b) { return b == 0; }));

    // A negative page number raises an error, unlike a page past the end, which reads as zeros.
    ExpectZODError([&] { ReadPageBytes(file, layout, kSmallPageSize, -1, page); }, 10471,
                   "Invalid PageNo = -1 - Native error: 10471");
}

TEST(FileImage, EncryptedFileOpensWithThePasswordUnderItsOwnAlgorithm) {
    TZODDatabaseHeader header = SmallHeader();
    // Set by hand because SmallHeader makes an unencrypted header. Page 0 itself stays in plain
    // bytes, which does not matter here because the test opens only the header area.
    header.Encrypted = 0xFF;
    const TZODPasswordCheckBlock block = MakeCheckBlock({"Tax2024", 4});
    const Bytes file = SmallFile(header, block);

    // The record names algorithm 0; the file's block names 4, which wins.
    const TZODHeaderArea area = ReadHeaderArea(file, {"Tax2024", 0});
    // The result joins the caller's password text with the algorithm number from the file, so code
    // that goes on with area.Password does not use the caller's number.
    EXPECT_EQ(area.Password, (TZODPassword{"Tax2024", 4}));
    EXPECT_EQ(area.CheckBlock, block);

    // Passwords are case-sensitive: the algorithm is right here and only the first letter differs.
    // An empty password gets the same code and message as a wrong one.
    ExpectZODError([&] { ReadHeaderArea(file, {"tax2024", 4}); }, 30445,
                   "Cannot open database - incorrect password - Native error: 30445");
    ExpectZODError([&] { ReadHeaderArea(file, {}); }, 30445,
                   "Cannot open database - incorrect password - Native error: 30445");
}

TEST(FileImage, UnencryptedFileIgnoresAPassword) {
    // With no encryption there is no check block to compare with or to take an algorithm from, so
    // both parts of the password come back as they were given.
    const TZODHeaderArea area = ReadHeaderArea(SmallFile(SmallHeader()), {"anything", 6});
    EXPECT_EQ(area.Password, (TZODPassword{"anything", 6}));
}

TEST(FileImage, RefusalsWithTheirCodes) {
    const std::string badSignature =
        "Invalid file format. Found signature: '%s', expected: 'ROV0UZIZEVEZURIZ' - Native error: 10470";
    const std::string badFormat = "Invalid database format - Native error: 20237";
    // Works on a copy, so the template keeps its placeholder for the next case. The two characters
    // of the placeholder are replaced by the text the opening is expected to report.
    auto withFound = [&](const std::string& found) {
        std::string text = badSignature;
        return text.replace(text.find("%s"), 2, found);
    };
    struct Case {
        const char* what;
        Bytes file;
        int32_t code;
        std::string message;
    };
    const Bytes good = SmallFile(SmallHeader());
    // Changes stored bytes after encoding, on a fresh copy of the good file, so the cases do not
    // affect one another.
    auto patched = [&](size_t offset, Bytes bytes) {
        Bytes file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
        return file;
    };
    // Changes the header before encoding, for values that are easier to give as fields than as
    // bytes.
    auto withHeader = [&](auto change) {
        TZODDatabaseHeader header = SmallHeader();
        change(header);
        return SmallFile(header);
    };
    // Signature failures give 10470, and the reported text ends at the first zero byte or at the
    // end of the file. Once the signature is accepted, each bad size gives 20237. The sizes sit
    // just outside the limits: 0x4B is 75 against 76, 0x0119 is 281 against 280, 0x13 is 19
    // against 20, and 0x8000 is -32768 as a signed 16-bit number. A page size of 40 would leave no
    // room for data behind the page header.
    const Case cases[] = {
        {"last signature letter", patched(15, {'X'}), 10470, withFound("ROV0UZIZEVEZURIX")},
        {"signature cut by a zero byte", patched(6, {0x00}), 10470, withFound("ROV0UZ")},
        {"empty file", {}, 10470, withFound("")},
        {"shorter than the signature", Text("ROV0UZIZ"), 10470, withFound("ROV0UZIZ")},
        // The signature at 0 with another block size is not found by the
        // search; S falls back to 0, where the signature is present, and
        // the block size must then be at least 76.
        {"block 1 shorter than 76", patched(16, {0x4B, 0x00}), 20237, badFormat},
        {"page size no larger than its header", withHeader([](auto& h) { h.PageSize = 40; }), 20237, badFormat},
        {"negative page size", withHeader([](auto& h) { h.PageSize = -4096; }), 20237, badFormat},
        {"no pages per extent", withHeader([](auto& h) { h.ExtentPageCount = 0; }), 20237, badFormat},
        {"block 2 size 281", patched(76, {0x19, 0x01}), 20237, badFormat},
        {"block 2 size 0", patched(76, {0x00, 0x00}), 20237, badFormat},
        {"file ends after block 1", Bytes(good.begin(), good.begin() + 76), 20237, badFormat},
        {"block 3 size 19", patched(356, {0x13, 0x00}), 20237, badFormat},
        {"block 3 size negative", patched(356, {0x00, 0x80}), 20237, badFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = c.file; // exactly sized, for the sanitizer
        ExpectZODError([&] { ReadHeaderArea(file, {}); }, c.code, c.message);
    }
}

TEST(FileImage, PasswordIsCheckedBeforeTheBlock2Size) {
    TZODDatabaseHeader header = SmallHeader();
    header.Encrypted = 0xFF;
    TZODPasswordCheckBlock block = MakeCheckBlock({"pw", 2});
    // Changed after MakeCheckBlock, so the password data stays valid and only the size is wrong.
    // The wrong password must then stop at 30445, while the right one gets past that check and
    // fails on the size with 20237.
    block.BlockSize = 300;
    const Bytes file = SmallFile(header, block);
    ExpectZODError([&] { ReadHeaderArea(file, {"wrong", 2}); }, 30445,
                   "Cannot open database - incorrect password - Native error: 30445");
    ExpectZODError([&] { ReadHeaderArea(file, {"pw", 2}); }, 20237, "Invalid database format - Native error: 20237");
}

TEST(FileImage, LargerBlock3MovesNextObjectIDAndPages) {
    // A file written with a 24-byte block 3: NextObjectID at 380, page 0 at 384.
    TZODReservedBlock reserved;
    // The encoder still writes only 380 bytes, so its NextObjectID at 376 falls into the last four
    // bytes of the longer block, 356 + 24 = 380. That is why 0 is passed for it, and the real
    // value is written separately behind the block.
    reserved.BlockSize = 24;
    Bytes file(384 + kSmallPageSize);
    EncodeHeaderArea(SmallHeader(), {}, reserved, 0, std::span<uint8_t, 380>(file.data(), 380));
    // The three bytes behind it are still zero from the vector, so the four bytes read as 42, low
    // byte first.
    file[380] = 0x2A; // NextObjectID 42
    const TZODHeaderArea area = ReadHeaderArea(file, {});
    EXPECT_EQ(area.Layout.ObjectIDOffset, 380);
    EXPECT_EQ(area.Layout.FirstPageOffset, 384);
    EXPECT_EQ(area.NextObjectID, 42);
}

TEST(FileImage, RepairIsNeededAfterAnInterruptedCommitOrForAnOldFormat) {
    struct Case {
        uint8_t state;
        double version;
        bool repair;
    };
    // Either condition is enough: a state other than 2, or a version below the limit, which these
    // cases place above 2.98 and no higher than 2.99.
    const Case cases[] = {
        {2, 6.2, false}, {2, 2.99, false}, {2, 2.98, true}, {1, 6.2, true}, {0, 6.2, true}, {1, 2.0, true},
    };
    for (const Case& c : cases) {
        TZODDatabaseHeader header = SmallHeader();
        header.State = c.state;
        header.Version = c.version;
        // The state is widened to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(NeedsRepair(header), c.repair) << int{c.state} << " " << c.version;
        // Opening reports it and does not refuse the file.
        EXPECT_EQ(ReadHeaderArea(SmallFile(header), {}).NeedsRepair, c.repair);
    }
}

TEST(FileImage, DamagedOrTruncatedFilesFailOnlyWithEngineErrors) {
    // Every truncation of the small file and every single-byte change of
    // its header area either opens or raises an engine error; nothing reads
    // past the given bytes (each file is an exactly sized copy).
    const Bytes good = SmallFile(SmallHeader());
    // Only engine errors are caught, so any other exception escapes and fails the test. The
    // password matters when a changed byte turns on the Encrypted field at offset 43, which leads
    // the opening into the password check.
    auto openOrRaise = [](const Bytes& file) {
        try {
            (void)ReadHeaderArea(file, {"pw", 1});
        } catch (const EZODException&) {
        }
    };
    // The bound is inclusive, so both the empty file and the complete one are tried.
    for (size_t length = 0; length <= good.size(); ++length)
        openOrRaise(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
    for (size_t offset = 0; offset < kDefaultHeaderAreaSize; ++offset) {
        // 0x80 and 0xFF set the sign bit when they land in the high byte of a stored number. At
        // offset 357, for example, 0x80 turns the block 3 size of 20 into 0x8014, which is -32748.
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0x80}, uint8_t{0xFF}}) {
            Bytes file = good;
            file[offset] = value;
            openOrRaise(file);
        }
    }
}

} // namespace
} // namespace zod
