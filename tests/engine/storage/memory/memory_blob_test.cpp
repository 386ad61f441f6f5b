// BLOB values of memory tables: written through OpenBLOB / CloseBLOB and
// read back by another cursor under every compression algorithm, rewritten,
// appended to, emptied and NULL; copied between records with GetBLOBData /
// SetBLOBData; the block store's handles and live blocks as records are
// updated, deleted, emptied and the database freed; an edit given up after
// a BLOB was written; and the engine errors of the BLOB operations.
#include "tests/engine/storage/memory/memory_table_fixture.h"

#include "engine/foundation/streams/zod_memory_stream.h"
#include "engine/foundation/streams/zod_temporary_stream.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/memory/memory_errors.h"
#include "engine/storage/metadata/record_fields.h"
#include "tests/support/engine_error.h"

#include <functional>
#include <ostream>
#include <random>

namespace zod::testing {
namespace memory_blob_test {
namespace {

// Text that compresses: words and numbers drawn from `seed`.
std::string Value(size_t size, uint32_t seed) {
    // The loop below picks with % 7, the length of this list, so adding or dropping a word means
    // changing that number too.
    static const char* const words[] = {"alpha ", "beta ", "gamma ", "delta ", "1099 ", "form ", "\n"};
    // minstd_rand gives a fixed sequence for a seed, so a test can recompute the expected text
    // instead of keeping it. Seeds 0 and 1 give the same text, because the standard turns a zero
    // seed of this generator into 1.
    std::minstd_rand random(seed);
    std::string value;
    while (value.size() < size) value += words[random() % 7];
    // The last word may run past the size, so the text is cut to exactly the length asked for;
    // Value(1, seed) is a single character.
    value.resize(size);
    return value;
}

// Reads the handle from the first four bytes of a BLOB field, the same little-endian form that the
// damaged-handle test stores there.
uint32_t HandleOf(const uint8_t* bytes) { return LoadLE<uint32_t>(bytes); }

// ---- Every compression algorithm

struct Compression {
    const char* Name;
    // The third number of each entry below is the block size. The tests' sizes and block counts
    // are worked out from 1000, so changing it means changing them as well.
    BLOBSettings Settings;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the algorithm's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const Compression& compression, std::ostream* out) { *out << compression.Name; }

const Compression kCompressions[] = {
    {"NONE", {0, 0, 1000}},
    {"ZLIB", {1, 6, 1000}},
    {"BZIP", {2, 9, 1000}},
    {"PPM", {3, 4, 1000}},
};

class MemoryBLOBs : public MemoryTableTest, public ::testing::WithParamInterface<Compression> {
protected:
    FixtureCursor& Create(const std::string& name) { return CreateTable(name, GetParam().Settings); }
    // Algorithm 0 stores the value as it is, and the expectations on stored bytes split on this.
    bool Compressed() const { return GetParam().Settings.Algorithm != 0; }
};

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so a new entry in the table above needs such a Name.
INSTANTIATE_TEST_SUITE_P(Algorithms, MemoryBLOBs, ::testing::ValuesIn(kCompressions),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_P(MemoryBLOBs, ValuesWrittenByOneCursorAreReadByAnother) {
    FixtureCursor& writer = Create("Values");
    FixtureCursor& reader = OpenCursor("Values");
    // Around the block size of 1000: one byte, a partial, a full and a
    // split block, and many blocks.
    const size_t sizes[] = {1, 999, 1000, 1001, 25000};
    for (const size_t size : sizes) InsertRecord(writer, std::to_string(size), Value(size, static_cast<uint32_t>(size)));
    // One live block per value, however many compression blocks the value is split into: the
    // 25000-byte value spans 25 lengths of 1000 but counts once. The mData fields were not written
    // and hold no block.
    EXPECT_EQ(LiveBlocks(writer), 5);

    reader.SetToBegin();
    for (const size_t size : sizes) {
        // The records are expected in the order they were inserted. A failed step ends the test
        // here, as the buffer would not hold the record that the checks below are about.
        ASSERT_EQ(reader.Step(gmNext), grOK);
        EXPECT_EQ(NameOf(reader), std::to_string(size));
        EXPECT_EQ(ReadBLOB(reader, mNotes), Value(size, static_cast<uint32_t>(size)));
        EXPECT_EQ(ReadBLOB(reader, mData), std::nullopt);
    }
}

TEST_P(MemoryBLOBs, StoredBytesAreTheCompressedImage) {
    FixtureCursor& cursor = Create("Image");
    const std::string value = Value(20000, 3);
    InsertRecord(cursor, "big", value);
    std::vector<uint8_t> data;
    TZODBLOBDataDescriptor descriptor;
    // Hands out the bytes as they are stored, without decompressing them; the descriptor carries
    // what is needed to interpret them.
    cursor.TableData->GetBLOBData(cursor, mNotes, data, descriptor, nullptr);
    EXPECT_EQ(descriptor.UncompressedSize, 20000);
    EXPECT_EQ(descriptor.StoredSize, static_cast<int64_t>(data.size()));
    if (Compressed()) {
        // 20000 bytes in blocks of 1000 make 20.
        EXPECT_EQ(descriptor.BlockCount, 20);
        // Text made of seven repeated words must shrink below 10000 bytes, which shows that the
        // data really is the compressed form.
        EXPECT_LT(descriptor.StoredSize, 20000 / 2);
    } else {
        // An uncompressed value is not divided: the count stays 0 although the value is 20 times
        // the block size, and the stored bytes equal the text with nothing added.
        EXPECT_EQ(descriptor.BlockCount, 0);
        EXPECT_EQ(std::string(data.begin(), data.end()), value);
    }
}

// One record's value through a series of changes, each posted with an
// update; the old block goes with every update that replaces it.
TEST_P(MemoryBLOBs, RewrittenAppendedEmptiedAndNullValues) {
    FixtureCursor& cursor = Create("Changes");
    FixtureCursor& reader = OpenCursor("Changes");
    InsertRecord(cursor, "one");
    std::optional<std::string> expected;
    // The change runs inside Update, and value is what the other cursor must read afterwards, with
    // nullopt standing for NULL.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::optional<std::string> value;
    };
    const std::string first = Value(2500, 1);
    const std::string tail = Value(700, 2);
    const std::string shorter = Value(10, 3);
    // The steps share one record and depend on their order: the append needs the 2500 bytes of the
    // first step, and the truncation works on the 3200 bytes that the append leaves.
    const Step steps[] = {
        {"first value", [&] { WriteBLOB(cursor, mNotes, first); }, first},
        {"appended in read-write mode",
         [&] {
             auto stream = cursor.TableData->OpenBLOB(cursor, false, bmReadWrite, mNotes);
             // Read-write mode opens the stream on the existing value. Moving to its end puts the
             // 700 bytes after the first 2500, where the expected text has them.
             stream->Seek(0, platform::soFromEnd);
             // ASSERT needs a function returning void, which this lambda is. A failure leaves only
             // the lambda, so CloseBLOB is skipped and the checks after the update still run.
             ASSERT_EQ(stream->Write(tail.data(), static_cast<int32_t>(tail.size())), 700);
             cursor.TableData->CloseBLOB(cursor, mNotes, *stream);
         },
         first + tail},
        {"truncated in read-write mode",
         [&] {
             auto stream = cursor.TableData->OpenBLOB(cursor, false, bmReadWrite, mNotes);
             // Cuts the 3200 bytes to 1500. That is less than the 2500 of the first value, so
             // nothing of the tail remains in the expected text.
             stream->SetSize(1500);
             cursor.TableData->CloseBLOB(cursor, mNotes, *stream);
         },
         first.substr(0, 1500)},
        {"a shorter value", [&] { WriteBLOB(cursor, mNotes, shorter); }, shorter},
        {"emptied", [&] { WriteBLOB(cursor, mNotes, ""); }, std::nullopt},
        {"written again", [&] { WriteBLOB(cursor, mNotes, first); }, first},
        {"freed", [&] { cursor.TableData->FreeBLOB(cursor.RecordBuffer, mNotes); }, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Each step looks the record up again, so the edit starts from what the previous update
        // stored.
        Find(cursor, "one");
        ASSERT_TRUE(cursor.Update(step.change));
        Find(reader, "one");
        EXPECT_EQ(ReadBLOB(reader, mNotes), step.value);
        // The count is taken after the update, when the replaced block must be gone: a value
        // leaves exactly one block, and NULL, including an emptied value, leaves none.
        EXPECT_EQ(LiveBlocks(cursor), step.value ? 1 : 0);
    }
}

TEST_P(MemoryBLOBs, GetAndSetBLOBDataCopyAValueBetweenRecords) {
    FixtureCursor& source = Create("Copy");
    FixtureCursor& target = OpenCursor("Copy");
    const std::string value = Value(4321, 9);
    InsertRecord(source, "original", value);
    InsertRecord(source, "empty");

    Find(source, "original");
    std::vector<uint8_t> data;
    TZODBLOBDataDescriptor descriptor;
    source.TableData->GetBLOBData(source, mNotes, data, descriptor, nullptr);
    // The copy is assembled in the target cursor's buffer, and both BLOB fields are set before
    // Insert posts it. With nullptr as the last argument the value goes to the cursor's own
    // buffer, the one the second call names explicitly.
    NewRecord(target, "copy");
    target.TableData->SetBLOBData(target, mNotes, data, descriptor, nullptr);
    // The value goes into the other BLOB field of the copy too.
    target.TableData->SetBLOBData(target, mData, data, descriptor, target.RecordBuffer);
    ASSERT_TRUE(target.Insert());
    // One block for the original and two for the copy; the record named empty has none.
    EXPECT_EQ(LiveBlocks(source), 3);
    // The copy must have a block of its own. If both records shared a handle, deleting the
    // original would take the copy's value with it.
    EXPECT_NE(HandleOf(HandleBytes(source, mNotes)), HandleOf(HandleBytes(target, mNotes)));

    // The original goes; its copy stays readable.
    Find(source, "original");
    ASSERT_TRUE(source.Delete());
    Find(target, "copy");
    EXPECT_EQ(ReadBLOB(target, mNotes), value);
    EXPECT_EQ(ReadBLOB(target, mData), value);
    EXPECT_EQ(LiveBlocks(source), 2);

    // A NULL field copies as no bytes and a zero descriptor, and stores
    // NULL, releasing the value the target held.
    Find(source, "empty");
    // data and descriptor still hold the 4321-byte value from the first call, so the checks below
    // also show that a NULL field overwrites both.
    source.TableData->GetBLOBData(source, mNotes, data, descriptor, nullptr);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(descriptor.BlockCount, 0);
    EXPECT_EQ(descriptor.UncompressedSize, 0);
    EXPECT_EQ(descriptor.StoredSize, 0);
    ASSERT_TRUE(target.Update([&] { target.TableData->SetBLOBData(target, mNotes, data, descriptor, nullptr); }));
    EXPECT_EQ(ReadBLOB(target, mNotes), std::nullopt);
    // Of the copy's two blocks the one of mNotes went with the update, and the one of mData stays.
    EXPECT_EQ(LiveBlocks(source), 1);
}

// ---- The block store

TEST(MemoryBLOBBlocks, HandlesAreReusedOnlyAfterReleaseOldestFirst) {
    TZODMemoryBLOBBlocks blocks;
    // The arguments are the block count, the uncompressed size and the stored size, so block(2) is
    // expected to report 2, 20 and 4.
    auto block = [](int32_t count) { return TZODMemoryBLOBBlocks::NewBlock(count, count * 10, 4); };
    EXPECT_EQ(blocks.Add(block(1)), 1u);
    EXPECT_EQ(blocks.Add(block(2)), 2u);
    EXPECT_EQ(blocks.Add(block(3)), 3u);
    // Handles start at 1, so 0 names no block, and neither does 4, one past the last handed out.
    EXPECT_EQ(blocks.Find(0), nullptr);
    EXPECT_EQ(blocks.Find(4), nullptr);
    const uint8_t* second = blocks.Find(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TZODMemoryBLOBBlocks::BlockCount(second), 2);
    EXPECT_EQ(TZODMemoryBLOBBlocks::UncompressedSize(second), 20);
    EXPECT_EQ(TZODMemoryBLOBBlocks::StoredSize(second), 4);

    blocks.MarkStored(2);
    EXPECT_TRUE(blocks.IsStored(2));
    EXPECT_FALSE(blocks.IsStored(1));
    EXPECT_TRUE(blocks.Release(2));
    EXPECT_TRUE(blocks.Release(1));
    // A second release of the same handle reports false and must not queue it for reuse again.
    EXPECT_FALSE(blocks.Release(1));
    EXPECT_FALSE(blocks.IsStored(2));
    EXPECT_EQ(blocks.Find(2), nullptr);
    EXPECT_EQ(blocks.LiveCount(), 1);

    // Handle 2 was released before 1 and so comes back first; taking the latest release first
    // would give 1 here. Once both are used up, numbering goes on at 4.
    EXPECT_EQ(blocks.Add(block(4)), 2u);
    // The stored mark set on handle 2 earlier must not pass to the new block that reuses the
    // number.
    EXPECT_FALSE(blocks.IsStored(2));
    EXPECT_EQ(blocks.Add(block(5)), 1u);
    EXPECT_EQ(blocks.Add(block(6)), 4u);
    EXPECT_EQ(blocks.LiveCount(), 4);
}

// ---- Releasing blocks

class MemoryBLOBBlocksOfTables : public MemoryTableTest {};

TEST_F(MemoryBLOBBlocksOfTables, ReleasedByDeleteEmptyTableAndTheDatabasesEnd) {
    // Taken before the table exists, so the comparison at the end covers the table and its cursors
    // as well as the blocks.
    const int64_t before = MemoryManager().AllocatedSize();
    FixtureCursor& cursor = CreateTable("Blocks");
    for (int i = 0; i < 10; ++i) {
        NewRecord(cursor, "R" + std::to_string(i));
        WriteBLOB(cursor, mNotes, Value(100 + i, i));
        WriteBLOB(cursor, mData, Value(50, i));
        ASSERT_TRUE(cursor.Insert());
    }
    EXPECT_EQ(LiveBlocks(cursor), 20);
    for (const char* name : {"R0", "R5", "R9"}) {
        Find(cursor, name);
        ASSERT_TRUE(cursor.Delete());
    }
    // Three records with two BLOBs each are gone: 20 - 6 = 14.
    EXPECT_EQ(LiveBlocks(cursor), 14);
    cursor.TableData->EmptyTable(&cursor);
    EXPECT_EQ(LiveBlocks(cursor), 0);

    for (int i = 0; i < 5; ++i) InsertRecord(cursor, "S" + std::to_string(i), Value(3000, i));
    EXPECT_EQ(LiveBlocks(cursor), 5);
    // Five blocks are still live here, so the memory returns to its starting size only if ending
    // the database releases them.
    DropDatabase();
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
}

TEST_F(MemoryBLOBBlocksOfTables, AStreamNotWrittenToStoresNothing) {
    FixtureCursor& cursor = CreateTable("Unwritten");
    InsertRecord(cursor, "kept", "value");
    Find(cursor, "kept");
    for (const uint8_t mode : {bmWrite, bmRead, bmReadWrite}) {
        auto stream = cursor.TableData->OpenBLOB(cursor, false, mode, mNotes);
        EXPECT_FALSE(stream->Written());
        // Writing zero bytes does not count as writing, so closing the stream leaves the field
        // alone even in write mode.
        EXPECT_EQ(stream->Write("x", 0), 0);
        EXPECT_FALSE(stream->Written());
        EXPECT_EQ(stream->FieldNo(), mNotes);
        EXPECT_EQ(stream->Mode(), mode);
        cursor.TableData->CloseBLOB(cursor, mNotes, *stream);
        EXPECT_EQ(ReadBLOB(cursor, mNotes), "value");
    }
    EXPECT_EQ(LiveBlocks(cursor), 1);
    // A size change counts as writing.
    auto stream = cursor.TableData->OpenBLOB(cursor, false, bmReadWrite, mNotes);
    // Shortens "value" to its first two bytes without any Write call, and CloseBLOB still has to
    // store the result.
    stream->SetSize(2);
    EXPECT_TRUE(stream->Written());
    cursor.TableData->CloseBLOB(cursor, mNotes, *stream);
    EXPECT_EQ(ReadBLOB(cursor, mNotes), "va");
}

TEST_F(MemoryBLOBBlocksOfTables, StreamsOfMemoryTablesNeverSpillToAFile) {
    FixtureCursor& cursor = CreateTable("InMemory");
    NewRecord(cursor, "big");
    auto stream = cursor.TableData->OpenBLOB(cursor, true, bmWrite, mNotes);
    const auto* image = dynamic_cast<TZODTemporaryStream*>(&stream->Image());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->NeverSpill());
    // Ten bytes over the default threshold, so a stream that was allowed to spill would have
    // reason to do so.
    const std::string value = Value(TZODTemporaryStream::DefaultSpillThreshold + 10, 4);
    ASSERT_EQ(stream->Write(value.data(), static_cast<int32_t>(value.size())), static_cast<int32_t>(value.size()));
    EXPECT_TRUE(image->InMemory());
    cursor.TableData->CloseBLOB(cursor, mNotes, *stream);
    EXPECT_EQ(ReadBLOB(cursor, mNotes), value);
}

// Writing a BLOB while editing puts a new block into the cursor's buffer;
// the stored record keeps its block until the update, so an edit that is
// given up (the buffer re-read) still finds the stored value.
TEST_F(MemoryBLOBBlocksOfTables, AnEditGivenUpAfterWritingKeepsTheStoredValue) {
    FixtureCursor& cursor = CreateTable("GivenUp");
    FixtureCursor& other = OpenCursor("GivenUp");
    InsertRecord(cursor, "rec", "stored");
    Find(cursor, "rec");
    WriteBLOB(cursor, mNotes, "draft 1");
    WriteBLOB(cursor, mNotes, "draft 2"); // releases draft 1, held by no record
    // The block of the stored record and that of draft 2.
    EXPECT_EQ(LiveBlocks(cursor), 2);
    Find(other, "rec");
    EXPECT_EQ(ReadBLOB(other, mNotes), "stored");

    // Reading the current record again overwrites the buffer, which brings back the stored handle
    // in place of the draft's.
    ASSERT_EQ(cursor.Step(gmCurrent), grOK);
    EXPECT_EQ(ReadBLOB(cursor, mNotes), "stored");
    // Emptying the field of the buffer leaves the stored value too.
    WriteBLOB(cursor, mNotes, "");
    ASSERT_EQ(cursor.Step(gmCurrent), grOK);
    EXPECT_EQ(ReadBLOB(cursor, mNotes), "stored");
}

// ---- Errors

TEST_F(MemoryBLOBBlocksOfTables, FieldBlockSizeZeroIsRefused) {
    // Creating the table with a block size of 0 is accepted; the refusal comes only when a BLOB is
    // opened.
    FixtureCursor& cursor = CreateTable("ZeroBlocks", BLOBSettings{0, 0, 0});
    NewRecord(cursor, "x");
    const std::string message =
        EngineError(kErrMemoryBLOBBlockSizeZero, [&] { cursor.TableData->OpenBLOB(cursor, false, bmWrite, mNotes); });
    EXPECT_NE(message.find("Stream block size = 0 is not allowed"), std::string::npos);
}

// An image that delivers half of what is asked.
class ShortReadImage : public TZODStream {
public:
    int64_t GetSize() override { return inner_.GetSize(); }
    void SetSize(int64_t newSize) override { inner_.SetSize(newSize); }
    // Only reading falls short: a request for 10 bytes delivers 5, while the size still reports
    // all 10. That gap is what CloseBLOB has to notice.
    int32_t Read(void* buffer, int32_t count) override { return inner_.Read(buffer, count / 2); }
    int32_t Write(const void* buffer, int32_t count) override { return inner_.Write(buffer, count); }
    int64_t Seek(int64_t offset, int origin) override { return inner_.Seek(offset, origin); }

private:
    TZODMemoryStream inner_;
};

TEST_F(MemoryBLOBBlocksOfTables, AShortReadOfTheImageKeepsTheOldValue) {
    FixtureCursor& cursor = CreateTable("ShortRead");
    InsertRecord(cursor, "rec", "old value");
    Find(cursor, "rec");
    const TZODFieldDef& notes = cursor.FieldDefs.GetFieldDef(mNotes);
    // The stream is built by hand instead of through OpenBLOB, so that the faulty image can be put
    // into it.
    TZODTableBLOBStream stream(mNotes, bmWrite, std::make_unique<ShortReadImage>(),
                               TZODTableBLOBStream::DescriptorFor(notes, kErrMemoryBLOBBlockSizeZero), true);
    ASSERT_EQ(stream.Write("0123456789", 10), 10);
    const std::string message =
        EngineError(kErrMemoryBLOBShortRead, [&] { cursor.TableData->CloseBLOB(cursor, mNotes, stream); });
    EXPECT_NE(message.find("Cannot read from stream. Position = 0, Stream size = 10, Block size = 10, Bytes Read = 5"),
              std::string::npos)
        << message;
    EXPECT_EQ(ReadBLOB(cursor, mNotes), "old value");
    // Only the old value's block is left; the failed close adds none.
    EXPECT_EQ(LiveBlocks(cursor), 1);
}

// A field that is not NULL but whose handle names no live block: nothing,
// one never handed out, one whose block was released.
TEST_F(MemoryBLOBBlocksOfTables, AHandleNamingNoBlockIsANilPointer) {
    FixtureCursor& cursor = CreateTable("Damaged");
    InsertRecord(cursor, "gone", "released");
    Find(cursor, "gone");
    // The handle is noted before FreeBLOB, which releases the block at once without waiting for an
    // update. The last round of the loop relies on that.
    const uint32_t released = HandleOf(HandleBytes(cursor, mNotes));
    cursor.TableData->FreeBLOB(cursor.RecordBuffer, mNotes);

    for (const uint32_t handle : {0u, 999u, released}) {
        SCOPED_TRACE(handle);
        auto damage = [&] {
            // The NULL flag has to be cleared first, since a NULL field counts as having no value
            // and its handle would not be looked up.
            SetFieldNull(cursor.RecordBuffer, mNotes, false);
            StoreLE<uint32_t>(HandleBytes(cursor, mNotes), handle);
        };
        const std::pair<int32_t, std::function<void()>> calls[] = {
            {kErrMemoryBLOBOpenNoBlock, [&] { cursor.TableData->OpenBLOB(cursor, false, bmRead, mNotes); }},
            {kErrMemoryBLOBGetNoBlock,
             [&] {
                 std::vector<uint8_t> data;
                 TZODBLOBDataDescriptor descriptor;
                 cursor.TableData->GetBLOBData(cursor, mNotes, data, descriptor, nullptr);
             }},
            {kErrMemoryBLOBFreeNoBlock, [&] { cursor.TableData->FreeBLOB(cursor.RecordBuffer, mNotes); }},
        };
        for (const auto& [code, call] : calls) {
            // The damage is done anew before each call, so that no call depends on the state an
            // earlier one left in the buffer. Each operation has its own error code, which shows
            // which of them refused.
            damage();
            EngineError(code, call);
        }
    }
    EXPECT_EQ(LiveBlocks(cursor), 0);
}

TEST_F(MemoryBLOBBlocksOfTables, BLOBOperationsRefuseOtherFieldsMissingBuffersAndMismatchedData) {
    FixtureCursor& cursor = CreateTable("Misuse");
    NewRecord(cursor, "x");
    TZODTableData& table = *cursor.TableData;
    std::vector<uint8_t> data{1, 2, 3};
    // Agrees with the three bytes of data, so the calls on non-BLOB fields fail because of the
    // field and not because of a size mismatch.
    TZODBLOBDataDescriptor descriptor{0, 3, 3};
    // Gives CloseBLOB a stream with bytes in it, so there is something to store when the refusal
    // comes.
    auto written = [&] {
        auto stream = table.OpenBLOB(cursor, false, bmWrite, mNotes);
        stream->Write("abc", 3);
        return stream;
    };
    const std::pair<int32_t, std::function<void()>> calls[] = {
        {kErrMemoryNotBLOBField, [&] { table.OpenBLOB(cursor, false, bmRead, mName); }},
        {kErrMemoryNotBLOBField, [&] { table.CloseBLOB(cursor, mID, *written()); }},
        {kErrMemoryNotBLOBField, [&] { table.FreeBLOB(cursor.RecordBuffer, mName); }},
        {kErrMemoryNotBLOBField, [&] { table.GetBLOBData(cursor, mID, data, descriptor, nullptr); }},
        {kErrMemoryNotBLOBField, [&] { table.SetBLOBData(cursor, mName, data, descriptor, nullptr); }},
        {kErrMemoryBLOBNoBuffer,
         [&] {
             auto stream = written();
             uint8_t* buffer = cursor.RecordBuffer;
             // The buffer is taken away only after the stream has been opened and written, so the
             // error comes from CloseBLOB.
             cursor.RecordBuffer = nullptr;
             try {
                 table.CloseBLOB(cursor, mNotes, *stream);
             } catch (...) {
                 // The buffer is put back before the error travels on to EngineError, because the
                 // later calls and the final checks use this cursor.
                 cursor.RecordBuffer = buffer;
                 throw;
             }
             cursor.RecordBuffer = buffer;
         }},
        {kErrMemoryBLOBDataSize,
         [&] { table.SetBLOBData(cursor, mNotes, data, TZODBLOBDataDescriptor{0, 3, 2}, nullptr); }},
    };
    for (const auto& [code, call] : calls) EngineError(code, call);
    // None of them left a value or a block behind.
    EXPECT_TRUE(IsFieldNull(cursor.RecordBuffer, mNotes));
    EXPECT_EQ(LiveBlocks(cursor), 0);
}

} // namespace
} // namespace memory_blob_test
} // namespace zod::testing
