// The commit journal: its stored form byte for byte against a hand-worked
// fixture, round trips, the rejection of every kind of damaged journal, and
// the sidecar file's write, read and invalidation.
#include "engine/storage/disk/commit_journal.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/crc32.h"
#include "engine/storage/disk/disk_page_manager_errors.h"
#include "engine/storage/format/little_endian.h"
#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/memory_file_system.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <functional>

namespace zod {
namespace commit_journal_test {
namespace {

// The page lies at 0x180, past the old size of 0x102, and still has to decode: the journal format
// bounds patches by the old size but not page images. The tiny sizes keep the encoded form at 59
// bytes, and the damage tables below address it by fixed offsets, so changing a length here moves
// those offsets.
TZODCommitJournalRecord SmallRecord() {
    TZODCommitJournalRecord record;
    record.ChangeCounter = 5;
    record.PageSize = 4;
    record.OriginalFileSize = 0x0102;
    record.HeaderOffset = 0x10;
    record.HeaderImage = {0xA1, 0xA2, 0xA3};
    record.Pages = {{0x180, {1, 2, 3, 4}}};
    return record;
}

TEST(CommitJournalFormat, EncodesTheHandWorkedFixture) {
    std::vector<uint8_t> expected = {
        'Q',  'Y',  'J',  'R',  'N',  'L',  '0',  '1',  // magic
        0x05, 0x00, 0x00, 0x00,                         // ChangeCounter 5
        0x04, 0x00, 0x00, 0x00,                         // PageSize 4
        0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // OriginalFileSize 0x102
        0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // HeaderOffset 0x10
        0x03, 0x00, 0x00, 0x00,                         // HeaderSize 3
        0x01, 0x00, 0x00, 0x00,                         // PageCount 1
        0xA1, 0xA2, 0xA3,                               // header image
        0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // page at 0x180
        0x01, 0x02, 0x03, 0x04,                         // its before-image
    };
    // 40 bytes of fixed fields, 3 of header image, then 8 of page offset and 4 of page bytes.
    // Checking the count first separates a slip in the hand-typed table from a fault in the
    // encoder.
    ASSERT_EQ(expected.size(), 55u);
    const uint32_t crc = Crc32(0, expected.data(), static_cast<int64_t>(expected.size()));
    // The checksum covers all bytes before it and is stored low byte first. It is built by hand
    // with shifts here, so the fixture does not lean on StoreLE.
    for (int shift = 0; shift < 32; shift += 8) expected.push_back(static_cast<uint8_t>(crc >> shift));
    // Both directions are held against the hand-made bytes. A round trip alone would pass if the
    // encoder and decoder shared the same mistake.
    EXPECT_EQ(EncodeCommitJournal(SmallRecord()), expected);
    EXPECT_EQ(DecodeCommitJournal(expected), SmallRecord());
}

TEST(CommitJournalFormat, RoundTripsRecordsOfEveryShape) {
    // No pages at all: the journal is then just the fixed part, the header image and the checksum,
    // 44 + 76 = 120 bytes.
    TZODCommitJournalRecord empty;
    empty.PageSize = 4096;
    empty.HeaderImage.assign(76, 0x33);
    TZODCommitJournalRecord many = empty;
    // A negative counter must keep its sign, and a size of 2^40 + 3 would come back as 3 if a
    // field were cut to 32 bits. Each page below is filled with its own index, so swapped or
    // repeated pages show up as a difference.
    many.ChangeCounter = -7;
    many.OriginalFileSize = (int64_t{1} << 40) + 3;
    many.HeaderOffset = 12345;
    for (int32_t i = 0; i < 20; ++i) many.Pages.push_back({380 + int64_t{i} * 4096, std::vector<uint8_t>(4096, static_cast<uint8_t>(i))});
    for (const TZODCommitJournalRecord& record : {empty, many, SmallRecord()}) {
        const std::vector<uint8_t> bytes = EncodeCommitJournal(record);
        // The 44 is 40 bytes of fixed fields plus the 4-byte checksum, and each page costs its
        // 8-byte offset plus its image. For the record with 20 pages that is 44 + 76 + 20 * 4104 =
        // 82200 bytes.
        EXPECT_EQ(bytes.size(), 44 + record.HeaderImage.size() + record.Pages.size() * (8 + static_cast<size_t>(record.PageSize)));
        EXPECT_EQ(DecodeCommitJournal(bytes), record);
    }
}

// A damage done to a good journal; each must make it invalid.
struct Damage {
    const char* name;
    // Edits the encoded journal in place. An edit aimed at a field check must reseal the bytes
    // itself, or the checksum would reject them first and the field check would go untested.
    std::function<void(std::vector<uint8_t>&)> apply;
};

// Re-seals `bytes` with a correct checksum, so that only the damage under
// test can make it invalid.
void Reseal(std::vector<uint8_t>& bytes) {
    // Overwrites the last four bytes and does not append, so the journal must already end in a
    // checksum. With fewer than four bytes the unsigned subtraction would wrap.
    const size_t at = bytes.size() - 4;
    StoreLE<uint32_t>(bytes.data() + at, Crc32(0, bytes.data(), static_cast<int64_t>(at)));
}

TEST(CommitJournalFormat, RejectsDamagedJournals) {
    // Offsets in the encoded SmallRecord: magic 0, ChangeCounter 8, PageSize 12, OriginalFileSize
    // 16, HeaderOffset 24, HeaderSize 32, PageCount 36, header image 40, page offset 43, page
    // bytes 51, checksum 55. A length of 43 is one short of the smallest journal, 40 + 4. The huge
    // page count, at 12 bytes a page, needs a total beyond 32 bits, so the length check must not
    // wrap around.
    const std::vector<Damage> damages = {
        {"empty", [](auto& b) { b.clear(); }},
        {"shorter than the fixed part", [](auto& b) { b.resize(43); }},
        {"one byte missing", [](auto& b) { b.pop_back(); }},
        {"one byte more", [](auto& b) { b.push_back(0); }},
        {"magic", [](auto& b) { b[7] = '2'; Reseal(b); }},
        {"flipped byte of a page", [](auto& b) { b[52] ^= 1; }},
        {"flipped checksum", [](auto& b) { b.back() ^= 0x80; }},
        {"page size 0", [](auto& b) { StoreLE<int32_t>(b.data() + 12, 0); Reseal(b); }},
        {"page size too large", [](auto& b) { StoreLE<int32_t>(b.data() + 12, 40000); Reseal(b); }},
        {"negative file size", [](auto& b) { StoreLE<int64_t>(b.data() + 16, -1); Reseal(b); }},
        {"negative header offset", [](auto& b) { StoreLE<int64_t>(b.data() + 24, -1); Reseal(b); }},
        {"negative header size", [](auto& b) { StoreLE<int32_t>(b.data() + 32, -3); Reseal(b); }},
        {"negative page count", [](auto& b) { StoreLE<int32_t>(b.data() + 36, -1); Reseal(b); }},
        {"huge page count", [](auto& b) { StoreLE<int32_t>(b.data() + 36, 0x7FFFFFFF); Reseal(b); }},
        {"negative page offset", [](auto& b) { StoreLE<int64_t>(b.data() + 43, -5); Reseal(b); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each damage starts from a fresh encoding, since the one before it changed its bytes.
        std::vector<uint8_t> bytes = EncodeCommitJournal(SmallRecord());
        damage.apply(bytes);
        // Damage is reported as an empty optional and not as an exception; a throw would fail the
        // test.
        EXPECT_FALSE(DecodeCommitJournal(bytes).has_value());
    }
}

// The second form: the same record with the offset where known zeros begin.
TEST(CommitJournalFormat, EncodesTheZeroTailFormByHand) {
    TZODCommitJournalRecord record = SmallRecord();
    // The offset may not exceed the old size: 0x100 lies within 0x102, while the damage table
    // below tries 0x103.
    record.ZeroTailOffset = 0x0100;
    std::vector<uint8_t> expected = {
        'Q',  'Y',  'J',  'R',  'N',  'L',  '0',  '2',  // magic of the second form
        0x05, 0x00, 0x00, 0x00,                         // ChangeCounter 5
        0x04, 0x00, 0x00, 0x00,                         // PageSize 4
        0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // OriginalFileSize 0x102
        0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // HeaderOffset 0x10
        0x03, 0x00, 0x00, 0x00,                         // HeaderSize 3
        0x01, 0x00, 0x00, 0x00,                         // PageCount 1
        0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // ZeroTailOffset 0x100
        0xA1, 0xA2, 0xA3,                               // header image
        0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // page at 0x180
        0x01, 0x02, 0x03, 0x04,                         // its before-image
    };
    const uint32_t crc = Crc32(0, expected.data(), static_cast<int64_t>(expected.size()));
    for (int shift = 0; shift < 32; shift += 8) expected.push_back(static_cast<uint8_t>(crc >> shift));
    EXPECT_EQ(EncodeCommitJournal(record), expected);
    EXPECT_EQ(DecodeCommitJournal(expected), record);
    // The first form never carries the offset.
    EXPECT_FALSE(DecodeCommitJournal(EncodeCommitJournal(SmallRecord()))->ZeroTailOffset.has_value());

    // The new field sits at offset 40 and makes the fixed part 48 + 4 = 52 bytes, so 51 is one
    // short. Under the first form's magic these 67 bytes are 8 too many, because the same counts
    // then call for 59.
    const std::vector<Damage> damages = {
        {"zeros beyond the old size", [](auto& b) { StoreLE<int64_t>(b.data() + 40, 0x0103); Reseal(b); }},
        {"negative zero offset", [](auto& b) { StoreLE<int64_t>(b.data() + 40, -1); Reseal(b); }},
        {"first form's magic", [](auto& b) { b[7] = '1'; Reseal(b); }},
        {"shorter than the fixed part", [](auto& b) { b.resize(51); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Here the hand-made bytes are already sealed, so each damage changes a copy that would
        // otherwise decode.
        std::vector<uint8_t> bytes = expected;
        damage.apply(bytes);
        EXPECT_FALSE(DecodeCommitJournal(bytes).has_value());
    }
}

// The third form: a record with patches, the few bytes a commit changed
// outside its page images, with and without known zeros.
TZODCommitJournalRecord PatchedRecord() {
    TZODCommitJournalRecord record = SmallRecord();
    // The second patch covers 0xFF to 0x101 and so ends exactly at the old size of 0x102, the
    // furthest a patch may reach.
    record.Patches = {{0x0F0, {0xB1, 0xB2, 0xB3}}, {0x0FF, {0xC1, 0xC2, 0xC3}}};
    return record;
}

// Appends a checksum to bytes that have none yet, unlike Reseal, which replaces the one already
// there.
std::vector<uint8_t> Sealed(std::vector<uint8_t> bytes) {
    const uint32_t crc = Crc32(0, bytes.data(), static_cast<int64_t>(bytes.size()));
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(crc >> shift));
    return bytes;
}

// The third form of PatchedRecord, by hand, its ZeroTailOffset field
// holding `zeroTail` (8 bytes, little-endian).
std::vector<uint8_t> PatchedFormByHand(std::array<uint8_t, 8> zeroTail) {
    // These first 40 bytes have the same layout in all three forms; only the last digit of the
    // magic differs.
    std::vector<uint8_t> bytes = {
        'Q',  'Y',  'J',  'R',  'N',  'L',  '0',  '3',  // magic of the third form
        0x05, 0x00, 0x00, 0x00,                         // ChangeCounter 5
        0x04, 0x00, 0x00, 0x00,                         // PageSize 4
        0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // OriginalFileSize 0x102
        0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // HeaderOffset 0x10
        0x03, 0x00, 0x00, 0x00,                         // HeaderSize 3
        0x01, 0x00, 0x00, 0x00,                         // PageCount 1
    };
    bytes.insert(bytes.end(), zeroTail.begin(), zeroTail.end()); // ZeroTailOffset
    // Each patch is stored as an 8-byte offset, a 4-byte size and then its bytes. PatchBytes
    // counts only the bytes themselves, 3 + 3 = 6, without the 12 bytes in front of each.
    const std::vector<uint8_t> rest = {
        0x02, 0x00, 0x00, 0x00,                         // PatchCount 2
        0x06, 0x00, 0x00, 0x00,                         // PatchBytes 6
        0xA1, 0xA2, 0xA3,                               // header image
        0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // page at 0x180
        0x01, 0x02, 0x03, 0x04,                         // its before-image
        0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // patch at 0xF0
        0x03, 0x00, 0x00, 0x00,                         // of 3 bytes
        0xB1, 0xB2, 0xB3,                               // as they were
        0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // patch at 0xFF
        0x03, 0x00, 0x00, 0x00,                         // of 3 bytes, ending at the old size
        0xC1, 0xC2, 0xC3,                               // as they were
    };
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return Sealed(std::move(bytes));
}

TEST(CommitJournalFormat, EncodesThePatchFormByHand) {
    // Eight 0xFF bytes are -1, which the third form stores when no zero offset is known. It has to
    // decode to an unset ZeroTailOffset and not to a value of -1.
    const std::vector<uint8_t> none = PatchedFormByHand({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // The fixed part is 56 bytes plus the checksum; header image, page, patch heads and patch
    // bytes bring the total to 105.
    ASSERT_EQ(none.size(), 60u + 3u + (8u + 4u) + 2u * 12u + 6u);
    EXPECT_EQ(EncodeCommitJournal(PatchedRecord()), none);
    EXPECT_EQ(DecodeCommitJournal(none), PatchedRecord());

    TZODCommitJournalRecord zeros = PatchedRecord();
    // The second patch, from 0xFF to 0x101, now reaches past the start of the known zeros, and the
    // record must still round-trip: patches are not confined to the part before that offset.
    zeros.ZeroTailOffset = 0x0100;
    const std::vector<uint8_t> withZeros = PatchedFormByHand({0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(EncodeCommitJournal(zeros), withZeros);
    EXPECT_EQ(DecodeCommitJournal(withZeros), zeros);

    // Without patches the record keeps the first and second forms.
    TZODCommitJournalRecord plain = zeros;
    plain.Patches.clear();
    // Byte 7 is the digit that tells the forms apart. Patches select the third form, a zero offset
    // alone the second, and neither the first.
    EXPECT_EQ(EncodeCommitJournal(plain)[7], '2');
    plain.ZeroTailOffset.reset();
    EXPECT_EQ(EncodeCommitJournal(plain), EncodeCommitJournal(SmallRecord()));
}

TEST(CommitJournalFormat, RoundTripsPatchesOfEveryShape) {
    TZODCommitJournalRecord onlyPatches;
    // The page size matters even with no page images, because it is also the longest a patch may
    // be.
    onlyPatches.PageSize = 4096;
    onlyPatches.OriginalFileSize = 380 + 200 * 4096;
    onlyPatches.HeaderImage.assign(76, 0x21);
    // One patch of 4 bytes per page, from 384 up to 815488, all below the old size of 819580. The
    // first byte carries the index, so a lost or reordered patch is noticed.
    for (int32_t i = 0; i < 200; ++i)
        onlyPatches.Patches.push_back({380 + int64_t{i} * 4096 + 4, {static_cast<uint8_t>(i), 0, 0, 0x7F}});
    TZODCommitJournalRecord mixed = onlyPatches;
    // The zeros begin at 614780, so the patches from index 150 on lie behind that offset.
    mixed.ZeroTailOffset = 380 + 150 * 4096;
    mixed.Pages.push_back({380, std::vector<uint8_t>(4096, 0x44)});
    // A patch as large as a page, and one byte long.
    mixed.Patches.push_back({380 + 4096, std::vector<uint8_t>(4096, 0x55)});
    // The last byte of the old file, so the patch ends exactly at its size. The page-sized patch
    // before it overlaps the one at 4480 and comes after higher offsets, so the codec must keep
    // patches in the given order without sorting or merging them.
    mixed.Patches.push_back({onlyPatches.OriginalFileSize - 1, {0x66}});
    for (const TZODCommitJournalRecord& record : {onlyPatches, mixed}) {
        const std::vector<uint8_t> bytes = EncodeCommitJournal(record);
        EXPECT_EQ(DecodeCommitJournal(bytes), record);
    }
}

TEST(CommitJournalFormat, RejectsDamagedPatchJournals) {
    // Offsets in PatchedFormByHand: PatchCount 48, PatchBytes 52, the first
    // patch's offset 71, size 79 and bytes 83, the second's offset 86 and
    // size 94.
    const std::vector<Damage> damages = {
        {"one byte missing", [](auto& b) { b.pop_back(); }},
        {"one byte more", [](auto& b) { b.push_back(0); }},
        {"flipped byte of a patch", [](auto& b) { b[84] ^= 1; }},
        {"shorter than the fixed part", [](auto& b) { b.resize(59); }},
        {"no patches", [](auto& b) { StoreLE<int32_t>(b.data() + 48, 0); Reseal(b); }},
        {"negative patch count", [](auto& b) { StoreLE<int32_t>(b.data() + 48, -1); Reseal(b); }},
        {"more patches than bytes", [](auto& b) { StoreLE<int32_t>(b.data() + 48, 7); Reseal(b); }},
        {"patch count too high", [](auto& b) { StoreLE<int32_t>(b.data() + 48, 3); Reseal(b); }},
        {"patch count too low", [](auto& b) { StoreLE<int32_t>(b.data() + 48, 1); Reseal(b); }},
        {"patch bytes too high", [](auto& b) { StoreLE<int32_t>(b.data() + 52, 7); Reseal(b); }},
        {"patch bytes too low", [](auto& b) { StoreLE<int32_t>(b.data() + 52, 5); Reseal(b); }},
        {"patch bytes negative", [](auto& b) { StoreLE<int32_t>(b.data() + 52, -6); Reseal(b); }},
        {"negative patch offset", [](auto& b) { StoreLE<int64_t>(b.data() + 71, -4); Reseal(b); }},
        {"patch past the old size", [](auto& b) { StoreLE<int64_t>(b.data() + 86, 0x100); Reseal(b); }},
        {"patch of no bytes", [](auto& b) { StoreLE<int32_t>(b.data() + 79, 0); Reseal(b); }},
        {"patch longer than a page", [](auto& b) { StoreLE<int32_t>(b.data() + 79, 5); Reseal(b); }},
        {"patch sizes shifted", [](auto& b) {
             // Sizes 2 and 4 still add up to 6, so the totals agree and only walking the patches
             // finds the fault. The second patch is then read from offset 85 and not 86, which
             // gives an offset of 0xFFB3 and a size of 0x400, both out of range.
             StoreLE<int32_t>(b.data() + 79, 2);
             StoreLE<int32_t>(b.data() + 94, 4);
             Reseal(b);
         }},
        {"zeros beyond the old size", [](auto& b) { StoreLE<int64_t>(b.data() + 40, 0x0103); Reseal(b); }},
        {"zero offset below -1", [](auto& b) { StoreLE<int64_t>(b.data() + 40, -2); Reseal(b); }},
        {"second form's magic", [](auto& b) { b[7] = '2'; Reseal(b); }},
        {"flipped checksum", [](auto& b) { b.back() ^= 0x01; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> bytes = PatchedFormByHand({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        damage.apply(bytes);
        EXPECT_FALSE(DecodeCommitJournal(bytes).has_value());
    }
}

// A journal larger than the writer's run of bytes goes to the file in
// several writes; its bytes are still exactly the encoded form, and a
// smaller journal written after it leaves no tail.
TEST(CommitJournalFile, LargeJournalIsWrittenByteForByte) {
    platform::MemoryFileSystem files;
    TZODCommitJournal journal(files, CommitJournalPath("/db/big.qdb"));
    TZODCommitJournalRecord record;
    record.PageSize = 8192;
    record.ChangeCounter = 41;
    record.OriginalFileSize = 5'000'000;
    record.HeaderOffset = 128;
    record.HeaderImage.assign(76, 0x5A);
    // Each page takes 8 + 8192 bytes, so 70 of them with the header image and fixed part make
    // 574120 bytes. At least 64 pages are needed to pass 512 KiB.
    for (int32_t i = 0; i < 70; ++i) {
        std::vector<uint8_t> bytes(8192);
        // The pattern changes from byte to byte and from page to page, so a run written twice,
        // left out or put at the wrong offset would not compare equal.
        for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(k * 31 + static_cast<size_t>(i));
        record.Pages.push_back({512 + int64_t{i} * 8192, std::move(bytes)});
    }
    const std::vector<uint8_t> encoded = EncodeCommitJournal(record);
    // Keeps the test honest: a smaller record might fit into one write and would no longer
    // exercise the split.
    ASSERT_GT(encoded.size(), 512u * 1024u);
    journal.Write(record);
    // The raw file is compared as well as the decoded record, since only the raw bytes show that
    // writing in runs and encoding in memory agree.
    EXPECT_EQ(files.Contents(journal.Path()), encoded);
    EXPECT_EQ(journal.Read(), record);
    journal.Write(SmallRecord());
    EXPECT_EQ(files.Contents(journal.Path()), EncodeCommitJournal(SmallRecord()));
    // This time the file grows again, from 59 to 105 bytes, and changes to the third form.
    journal.Write(PatchedRecord());
    EXPECT_EQ(files.Contents(journal.Path()), EncodeCommitJournal(PatchedRecord()));
    EXPECT_EQ(journal.Read(), PatchedRecord());
}

TEST(CommitJournalFile, WritesReadsAndInvalidates) {
    platform::MemoryFileSystem files;
    TZODCommitJournal journal(files, CommitJournalPath("/db/a.qdb"));
    EXPECT_EQ(journal.Path(), "/db/a.qdb-journal");
    // A missing journal is an ordinary state, reported as an empty optional and not as an error.
    EXPECT_FALSE(journal.Read().has_value()); // no file
    journal.Invalidate(true);                 // nothing to empty
    EXPECT_FALSE(files.Exists(journal.Path()));

    TZODCommitJournalRecord big = SmallRecord();
    // The second page makes this journal 71 bytes against 59 for the next one. If the file were
    // not cut, 12 old bytes would stay behind the new checksum and the decoder would reject the
    // whole journal for its length.
    big.Pages.push_back({0x184, {9, 9, 9, 9}});
    journal.Write(big);
    EXPECT_EQ(journal.Read(), big);
    journal.Write(SmallRecord()); // a shorter journal leaves no tail behind
    EXPECT_EQ(files.Contents(journal.Path()), EncodeCommitJournal(SmallRecord()));
    EXPECT_EQ(journal.Read(), SmallRecord());
    // Invalidating empties the file but leaves it in place, so a reader must take an existing
    // journal of zero bytes for no journal.
    journal.Invalidate(false);
    EXPECT_TRUE(files.Exists(journal.Path()));
    EXPECT_TRUE(files.Contents(journal.Path()).empty());
    EXPECT_FALSE(journal.Read().has_value());
}

TEST(CommitJournalFile, IsDurableOnceWrittenAndFailuresAreEngineErrors) {
    platform::MemoryFileSystem memory;
    platform::FaultInjectingFileSystem files(memory);
    TZODCommitJournal journal(files, "/db/b.qdb-journal");
    // Write has to sync before it returns. The simulated crash that follows drops whatever was not
    // synced, so the journal can only be read back if that happened.
    journal.Write(SmallRecord());
    files.Crash(); // every unsynced write is lost
    EXPECT_EQ(journal.Read(), SmallRecord());

    // Armed after the first Write, so it hits the sync of the next one. Only EZODException is
    // caught below: a file layer error that Write let through untranslated would escape and fail
    // the test.
    files.FailCall(platform::FileCall::Sync, 1, EIO);
    try {
        journal.Write(SmallRecord());
        FAIL() << "the failed sync went unnoticed";
    } catch (const EZODException& error) {
        EXPECT_EQ(error.NativeError(), kErrJournalWrite);
    }
    // A failed read must throw and not return an empty optional, because callers would take that
    // for having no journal. The file still has to hold bytes at this point, or Read might not
    // reach the failing call.
    files.FailCall(platform::FileCall::Read, 1, EIO);
    try {
        journal.Read();
        FAIL() << "the failed read went unnoticed";
    } catch (const EZODException& error) {
        EXPECT_EQ(error.NativeError(), kErrJournalRead);
    }
}

} // namespace
} // namespace commit_journal_test
} // namespace zod
