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

#include <cerrno>
#include <functional>

namespace zod {
namespace commit_journal_test {
namespace {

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
    ASSERT_EQ(expected.size(), 55u);
    const uint32_t crc = Crc32(0, expected.data(), static_cast<int64_t>(expected.size()));
    for (int shift = 0; shift < 32; shift += 8) expected.push_back(static_cast<uint8_t>(crc >> shift));
    EXPECT_EQ(EncodeCommitJournal(SmallRecord()), expected);
    EXPECT_EQ(DecodeCommitJournal(expected), SmallRecord());
}

TEST(CommitJournalFormat, RoundTripsRecordsOfEveryShape) {
    TZODCommitJournalRecord empty;
    empty.PageSize = 4096;
    empty.HeaderImage.assign(76, 0x33);
    TZODCommitJournalRecord many = empty;
    many.ChangeCounter = -7;
    many.OriginalFileSize = (int64_t{1} << 40) + 3;
    many.HeaderOffset = 12345;
    for (int32_t i = 0; i < 20; ++i) many.Pages.push_back({380 + int64_t{i} * 4096, std::vector<uint8_t>(4096, static_cast<uint8_t>(i))});
    for (const TZODCommitJournalRecord& record : {empty, many, SmallRecord()}) {
        const std::vector<uint8_t> bytes = EncodeCommitJournal(record);
        EXPECT_EQ(bytes.size(), 44 + record.HeaderImage.size() + record.Pages.size() * (8 + static_cast<size_t>(record.PageSize)));
        EXPECT_EQ(DecodeCommitJournal(bytes), record);
    }
}

// A damage done to a good journal; each must make it invalid.
struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
};

// Re-seals `bytes` with a correct checksum, so that only the damage under
// test can make it invalid.
void Reseal(std::vector<uint8_t>& bytes) {
    const size_t at = bytes.size() - 4;
    StoreLE<uint32_t>(bytes.data() + at, Crc32(0, bytes.data(), static_cast<int64_t>(at)));
}

TEST(CommitJournalFormat, RejectsDamagedJournals) {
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
        std::vector<uint8_t> bytes = EncodeCommitJournal(SmallRecord());
        damage.apply(bytes);
        EXPECT_FALSE(DecodeCommitJournal(bytes).has_value());
    }
}

// The second form: the same record with the offset where known zeros begin.
TEST(CommitJournalFormat, EncodesTheZeroTailFormByHand) {
    TZODCommitJournalRecord record = SmallRecord();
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

    const std::vector<Damage> damages = {
        {"zeros beyond the old size", [](auto& b) { StoreLE<int64_t>(b.data() + 40, 0x0103); Reseal(b); }},
        {"negative zero offset", [](auto& b) { StoreLE<int64_t>(b.data() + 40, -1); Reseal(b); }},
        {"first form's magic", [](auto& b) { b[7] = '1'; Reseal(b); }},
        {"shorter than the fixed part", [](auto& b) { b.resize(51); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> bytes = expected;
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
    for (int32_t i = 0; i < 70; ++i) {
        std::vector<uint8_t> bytes(8192);
        for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<uint8_t>(k * 31 + static_cast<size_t>(i));
        record.Pages.push_back({512 + int64_t{i} * 8192, std::move(bytes)});
    }
    const std::vector<uint8_t> encoded = EncodeCommitJournal(record);
    ASSERT_GT(encoded.size(), 512u * 1024u);
    journal.Write(record);
    EXPECT_EQ(files.Contents(journal.Path()), encoded);
    EXPECT_EQ(journal.Read(), record);
    journal.Write(SmallRecord());
    EXPECT_EQ(files.Contents(journal.Path()), EncodeCommitJournal(SmallRecord()));
}

TEST(CommitJournalFile, WritesReadsAndInvalidates) {
    platform::MemoryFileSystem files;
    TZODCommitJournal journal(files, CommitJournalPath("/db/a.qdb"));
    EXPECT_EQ(journal.Path(), "/db/a.qdb-journal");
    EXPECT_FALSE(journal.Read().has_value()); // no file
    journal.Invalidate(true);                 // nothing to empty
    EXPECT_FALSE(files.Exists(journal.Path()));

    TZODCommitJournalRecord big = SmallRecord();
    big.Pages.push_back({0x184, {9, 9, 9, 9}});
    journal.Write(big);
    EXPECT_EQ(journal.Read(), big);
    journal.Write(SmallRecord()); // a shorter journal leaves no tail behind
    EXPECT_EQ(files.Contents(journal.Path()), EncodeCommitJournal(SmallRecord()));
    EXPECT_EQ(journal.Read(), SmallRecord());
    journal.Invalidate(false);
    EXPECT_TRUE(files.Exists(journal.Path()));
    EXPECT_TRUE(files.Contents(journal.Path()).empty());
    EXPECT_FALSE(journal.Read().has_value());
}

TEST(CommitJournalFile, IsDurableOnceWrittenAndFailuresAreEngineErrors) {
    platform::MemoryFileSystem memory;
    platform::FaultInjectingFileSystem files(memory);
    TZODCommitJournal journal(files, "/db/b.qdb-journal");
    journal.Write(SmallRecord());
    files.Crash(); // every unsynced write is lost
    EXPECT_EQ(journal.Read(), SmallRecord());

    files.FailCall(platform::FileCall::Sync, 1, EIO);
    try {
        journal.Write(SmallRecord());
        FAIL() << "the failed sync went unnoticed";
    } catch (const EZODException& error) {
        EXPECT_EQ(error.NativeError(), kErrJournalWrite);
    }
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
