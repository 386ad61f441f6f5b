// The stored forms of field, index and constraint lists, byte for byte
// against fixtures worked out by hand, read back into equal definitions,
// and the refusal of damaged streams.
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_defs.h"

#include "tests/engine/storage/metadata/sample_definitions.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zod {
namespace definition_streams_test {
namespace {

using Bytes = std::vector<uint8_t>;
using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;
using zod::testing::SampleConstraints;
using zod::testing::SampleFields;
using zod::testing::SampleIndexes;

// Pins down the stored form of definition lists by comparing saved bytes with fixed arrays,
// loading those arrays into fresh lists and saving them again. Saved and Load carry a list to and
// from a byte vector through a memory stream, so the tests can compare, cut or forge streams as
// plain bytes. Integers are little-endian, and each list starts with a four-byte count. The later
// tests feed in unknown types, oversized names, truncated streams and a stream that accepts
// nothing, and check which engine error comes out.
Bytes Saved(const TZODMetaObjectDefs& defs) {
    platform::TMemoryStream stream;
    defs.SaveToStream(stream);
    return {stream.Memory(), stream.Memory() + stream.GetSize()};
}

// Writing leaves the stream at its end, so it is rewound before the list reads from the current
// position. Errors from LoadFromStream pass through to the caller, which the refusal tests rely
// on.
void Load(TZODMetaObjectDefs& defs, const Bytes& bytes) {
    platform::TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    defs.LoadFromStream(stream);
}

// A default value is a type byte, a null flag (0xFF for NULL, with nothing after it), a four-byte
// length and the data. 'ab' has length 3 because its closing zero is counted. The BLOB settings
// follow Size only for the memo field; its block size 00 90 01 00 reads as 0x00019000, which is
// 102400.
const Bytes kSampleFields = {
    0x02, 0x00, 0x00, 0x00,                          // count 2
    0x02, 'I', 'D',                                  // name
    0x01, 0x00, 0x00, 0x00,                          // ObjectID 1
    0x07, 0x07,                                      // BaseType, AdvancedType INTEGER
    0x00, 0x00, 0x00, 0x00,                          // Size 0 (no BLOB settings)
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // AutoincIncrement 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // AutoincInitialValue 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // AutoincMinValue 0
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F,  // AutoincMaxValue
    0x00,                                            // AutoincCycled
    0x00, 0xFF,                                      // default: untyped NULL
    0x04, 'M', 'e', 'm', 'o',                        // name
    0x02, 0x00, 0x00, 0x00,                          // ObjectID 2
    0x13, 0x21,                                      // BaseType MEMO 19, AdvancedType MEMO 33
    0x00, 0x00, 0x00, 0x00,                          // Size 0
    0x01, 0x06,                                      // compression algorithm and mode
    0x00, 0x90, 0x01, 0x00,                          // BlobBlockSize 102400
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // AutoincIncrement 2
    0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // AutoincInitialValue 10
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // AutoincMinValue 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // AutoincMaxValue 0
    0x01,                                            // AutoincCycled
    0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 0x00, // default: STRING 'ab'
};

// A failure here means that the stored form has changed, even if saving and loading still agree
// with each other.
TEST(FieldListStream, ByteExactForm) { EXPECT_EQ(Saved(SampleFields()), kSampleFields); }

TEST(FieldListStream, ReadsBackWithSizes) {
    TZODFieldDefs defs;
    // This entry must be gone after loading: the count of 2 below shows that a load replaces the
    // contents and does not append.
    defs.AddFieldDef().Name = "Stale";
    Load(defs, kSampleFields);
    ASSERT_EQ(defs.Count(), 2);
    const TZODFieldDef& id = defs.GetItem(0);
    EXPECT_EQ(id.Name, "ID");
    EXPECT_EQ(id.BaseType, bdtInteger);
    // The sizes are not in the stream; loading derives them from the data type. An integer takes 4
    // bytes in both layouts.
    EXPECT_EQ(id.MemoryDataSize, 4);
    EXPECT_EQ(id.DataSize, 4);
    // The stream has no BLOB settings for this field, so the constructor's default remains.
    EXPECT_EQ(id.BlobBlockSize, 102400);
    const TZODFieldDef& memo = defs.GetItem(1);
    EXPECT_EQ(memo.ObjectID, 2);
    // A BLOB field is larger in the record buffer, 10 bytes, than in the stored record, 6 bytes.
    EXPECT_EQ(memo.MemoryDataSize, 10);
    EXPECT_EQ(memo.DataSize, 6);
    EXPECT_EQ(memo.BlobCompressionMode, 6);
    EXPECT_EQ(memo.AutoincInitialValue, 10);
    EXPECT_EQ(memo.AutoincMaxValue, 0);
    EXPECT_TRUE(memo.AutoincCycled);
    EXPECT_EQ(memo.DefaultValue.GetAsString(), "ab");
    // Saving what was loaded must give the same bytes again, which also covers the stored values
    // not checked one by one above.
    EXPECT_EQ(Saved(defs), kSampleFields);
}

// After the fixed part of an index come its columns, as many as the column count says: a name with
// its length byte, the descending and case-insensitive flags, and a four-byte MaxIndexedSize. In
// the first column of ByName, 1E 00 00 00 is 30.
const Bytes kSampleIndexes = {
    0x02, 0x00, 0x00, 0x00,             // count: the two stored indexes
    0x02, 'P', 'K',                     // name
    0x05, 0x00, 0x00, 0x00,             // ObjectID 5
    0x00, 0x01, 0x01,                   // IndexType, Unique, Primary
    0x01, 0x00, 0x00, 0x00,             // one column
    0x0C, 0x00, 0x00, 0x00,             // RootPageNo 12
    0x02, 'I', 'D', 0x00, 0x00,         // ID, ascending, case-sensitive
    0x14, 0x00, 0x00, 0x00,             // MaxIndexedSize 20
    0x06, 'B', 'y', 'N', 'a', 'm', 'e', // name
    0x06, 0x00, 0x00, 0x00,             // ObjectID 6
    0x00, 0x00, 0x00,                   // IndexType, Unique, Primary
    0x02, 0x00, 0x00, 0x00,             // two columns
    0xFF, 0xFF, 0xFF, 0xFF,             // RootPageNo -1
    0x04, 'N', 'a', 'm', 'e', 0x01, 0x01, 0x1E, 0x00, 0x00, 0x00,
    0x02, 'I', 'D', 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,
};

// The count in the stream must be that of the indexes really written. Counting a skipped temporary
// index as well would make a reader expect an entry that is not there.
TEST(IndexListStream, ByteExactFormWithoutTemporaryIndexes) { EXPECT_EQ(Saved(SampleIndexes()), kSampleIndexes); }

TEST(IndexListStream, ReadsBackAsPermanentIndexes) {
    TZODIndexDefs defs;
    Load(defs, kSampleIndexes);
    ASSERT_EQ(defs.Count(), 2);
    const TZODIndexDef& pk = defs.GetItem(0);
    EXPECT_TRUE(pk.Unique);
    EXPECT_TRUE(pk.Primary);
    EXPECT_EQ(pk.RootPageNo, 12);
    // Neither the temporary flag nor the owner session is stored, so a loaded index must end up as
    // a permanent one without an owner.
    EXPECT_FALSE(pk.Temporary);
    EXPECT_EQ(pk.OwnerSessionID, -1);
    const TZODIndexDef& byName = defs.GetItem(1);
    ASSERT_EQ(byName.GetColumnCount(), 2);
    EXPECT_EQ(byName.GetColumn(0).FieldName, "Name");
    EXPECT_TRUE(byName.GetColumn(0).Descending);
    EXPECT_TRUE(byName.GetColumn(0).CaseInsensitive);
    EXPECT_EQ(byName.GetColumn(0).MaxIndexedSize, 30);
    EXPECT_EQ(byName.RootPageNo, -1);
    EXPECT_EQ(Saved(defs), kSampleIndexes);
}

// The type byte comes before the name because the reader needs it to choose the class that reads
// the rest. Names after the IDs are written as length plus one and then a short string with its
// own length byte. Not-null and check constraints hold that first number in one byte, the two key
// kinds in four: 'ID' is 03 02 'I' 'D' in the former and 03 00 00 00 02 'I' 'D' in the latter.
const Bytes kSampleConstraints = {
    0x04, 0x00, 0x00, 0x00, // count 4
    // not null
    0x03,                                          // type 3
    0x02, 'N', 'N', 0x07, 0x00, 0x00, 0x00,        // name, ObjectID 7
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // TableID, ReservedID
    0x01, 0x00, 0x00, 0x00,                        // TargetID 1
    0x01, 0x00,                                    // TableName: L+1 = 1, short string ''
    0x01, 0x00,                                    // ReservedName ''
    0x03, 0x02, 'I', 'D',                          // TargetName 'ID'
    // check
    0x04,
    0x02, 'C', 'K', 0x08, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00,
    0x01, 0x00,
    0x01, 0x00,
    0x04, 0x03, 'Q', 't', 'y',
    0x07, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // MinValue INTEGER 1
    0x07, 0xFF,                                                 // MaxValue INTEGER NULL
    // primary key
    0x00,
    0x02, 'P', 'K', 0x09, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x05, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x00,                  // TableName: Integer L+1 = 1, ''
    0x01, 0x00, 0x00, 0x00, 0x00,                  // ReservedName ''
    0x03, 0x00, 0x00, 0x00, 0x02, 'P', 'K',        // TargetName 'PK'
    0x01, 0x00, 0x00, 0x00,                        // one column
    0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 'I', 'D', // field 1 'ID'
    // unique
    0x02,
    0x02, 'U', 'Q', 0x0A, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x06, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x00,
    0x07, 0x00, 0x00, 0x00, 0x06, 'B', 'y', 'N', 'a', 'm', 'e',
    0x02, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x04, 'N', 'a', 'm', 'e',
    0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 'I', 'D',
};

TEST(ConstraintListStream, ByteExactForm) { EXPECT_EQ(Saved(SampleConstraints()), kSampleConstraints); }

TEST(ConstraintListStream, ReadsBackEachKind) {
    TZODConstraintDefs defs;
    Load(defs, kSampleConstraints);
    ASSERT_EQ(defs.Count(), 4);
    // The items come from the type bytes 3, 4, 0 and 2 in that order, so each position must hold
    // the class belonging to its byte.
    EXPECT_NE(dynamic_cast<const TZODConstraintDefNotNull*>(&defs.GetConstraintDef(0)), nullptr);
    const auto* check = dynamic_cast<const TZODConstraintDefCheck*>(&defs.GetConstraintDef(1));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->TargetName, "Qty");
    EXPECT_EQ(check->MinValue.GetAsInteger(), 1);
    // The stored type byte with the flag 0xFF gives a NULL limit, which is different from a limit
    // of 0.
    EXPECT_TRUE(check->MaxValue.IsNull());
    const auto* pk = dynamic_cast<const TZODConstraintDefPrimary*>(&defs.GetConstraintDef(2));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->ConstraintType, ctPrimary);
    const auto* uq = dynamic_cast<const TZODConstraintDefUnique*>(&defs.GetConstraintDef(3));
    ASSERT_NE(uq, nullptr);
    // The cast to the unique class would also succeed for a class derived from it. This second
    // cast shows that the loader did not make a primary key here.
    EXPECT_EQ(dynamic_cast<const TZODConstraintDefPrimary*>(uq), nullptr);
    ASSERT_EQ(uq->Columns.size(), 2u);
    EXPECT_EQ(uq->Columns[0].FieldName, "Name");
    // Key columns keep their stored order and not the order of the field IDs: field 2 comes before
    // field 1.
    EXPECT_EQ(uq->Columns[0].FieldID, 2);
    EXPECT_EQ(uq->TargetID, 6);
    EXPECT_EQ(Saved(defs), kSampleConstraints);
}

TEST(ConstraintListStream, UnknownTypesAreRefused) {
    // 1 lies between valid types, 5 just above them, and 255 is the largest byte; the message must
    // show it as 255 and not as a negative number.
    for (uint8_t type : {uint8_t{1}, uint8_t{5}, uint8_t{255}}) {
        // One item with the type under test, an empty name and ObjectID -1.
        const Bytes bytes = {0x01, 0x00, 0x00, 0x00, type, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
        TZODConstraintDefs defs;
        EXPECT_EQ(EngineErrorMessage([&] { Load(defs, bytes); }),
                  "Unknown Constraint Type: '" + std::to_string(type) + "' - Native error: 30316");
    }
}

TEST(ConstraintListStream, NamesThatTheByteCountCannotHoldAreRefused) {
    TZODConstraintDefs defs;
    // The count byte holds the length plus one: 255 characters need 256, which does not fit, while
    // 254 give 255, the largest that does. The name is refused rather than cut, unlike the names
    // in the next test.
    defs.AddNotNull().TargetName = std::string(255, 'x');
    EXPECT_EQ(EngineErrorCode([&] { Saved(defs); }), 10237);
    defs.GetConstraintDef(0).TargetName = std::string(254, 'x');
    TZODConstraintDefs back;
    Load(back, Saved(defs));
    EXPECT_EQ(back.GetConstraintDef(0).TargetName, std::string(254, 'x'));
}

TEST(DefinitionStreams, LongNamesAreStoredCutToAShortString) {
    TZODIndexDefs defs;
    TZODIndexDef& def = defs.AddIndexDef();
    def.Name = std::string(300, 'n');
    // A short string has one length byte, so 255 characters is its limit. The column name is one
    // character too long and loses just that one; the index name loses 45.
    def.Columns = {{std::string(256, 'c'), false, false, 20}};
    TZODIndexDefs back;
    Load(back, Saved(defs));
    EXPECT_EQ(back.GetItem(0).Name, std::string(255, 'n'));
    EXPECT_EQ(back.GetItem(0).GetColumn(0).FieldName, std::string(255, 'c'));
}

// Every stored form cut short at every length fails with an engine error
// (never reads past the stream, never crashes).
TEST(DefinitionStreams, TruncatedStreamsRaiseEngineErrors) {
    // Takes a function that makes the list, so that each length starts with an empty one and
    // nothing is left over from the previous failure. The loop stops one byte before the full
    // size, since the complete stream is valid.
    auto check = [](const Bytes& full, auto makeList) {
        for (size_t length = 0; length < full.size(); ++length) {
            auto defs = makeList();
            const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_NE(EngineErrorCode([&] { Load(defs, cut); }), 0) << "length " << length;
        }
    };
    check(kSampleFields, [] { return TZODFieldDefs(); });
    check(kSampleIndexes, [] { return TZODIndexDefs(); });
    check(kSampleConstraints, [] { return TZODConstraintDefs(); });
}

TEST(DefinitionStreams, ReadErrorsNameTheirStep) {
    TZODFieldDefs fields;
    // The count needs 4 bytes and only 2 are there. The message gives the position before the
    // read, along with the bytes wanted and the bytes received.
    EXPECT_EQ(EngineErrorMessage([&] { Load(fields, {0x01, 0x00}); }),
              "Cannot read from stream. Position = 0, Stream size = 2, Block size = 4, Bytes Read = 2"
              " - Native error: 20169");
    // The name's length byte promises 3 characters and one follows. A name cut short has an error
    // number of its own, different from that of a short count.
    EXPECT_EQ(EngineErrorCode([&] { Load(fields, {0x01, 0x00, 0x00, 0x00, 0x03, 'A'}); }), 10162);

    // A negative column count and an impossible name count are refused
    // before anything is allocated for them.
    TZODIndexDefs indexes;
    EXPECT_EQ(EngineErrorCode([&] {
                  Load(indexes, {0x01, 0x00, 0x00, 0x00,             // count 1
                                 0x00, 0x00, 0x00, 0x00, 0x00,       // '', ID 0
                                 0x00, 0x00, 0x00,                   // type, unique, primary
                                 0xFF, 0xFF, 0xFF, 0xFF,             // column count -1
                                 0x00, 0x00, 0x00, 0x00});           // RootPageNo
              }),
              10200);
    TZODConstraintDefs constraints;
    // The last four bytes are 0x10000000, a name count of 268435456 in a stream of a few dozen
    // bytes.
    EXPECT_EQ(EngineErrorCode([&] {
                  Load(constraints, {0x01, 0x00, 0x00, 0x00,                          // count 1
                                     0x02, 0x00, 0x00, 0x00, 0x00, 0x00,              // unique, '', ID 0
                                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // TableID, ReservedID
                                     0x00, 0x00, 0x00, 0x00,                          // TargetID
                                     0x00, 0x00, 0x00, 0x10});                        // TableName L+1
              }),
              30315);
}

TEST(DefinitionStreams, WriteErrorsNameTheirStep) {
    // A stream that takes nothing: the first write of each list is its count.
    class FullStream : public platform::TMemoryStream {
    public:
        // Reports that no bytes were written, which the writer must treat as a failure instead of
        // carrying on with an incomplete stream.
        int32_t Write(const void*, int32_t) override { return 0; }
    };
    FullStream full;
    // The block size of 4 identifies the failed step as the list's count, before any field is
    // written.
    EXPECT_EQ(EngineErrorMessage([&] { SampleFields().SaveToStream(full); }),
              "Cannot write to stream. Position = 0, Stream size = 0, Block size = 4, Bytes Write = 0"
              " - Native error: 20168");
}

} // namespace
} // namespace definition_streams_test
} // namespace zod
