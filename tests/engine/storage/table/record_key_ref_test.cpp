// Record keys: the layout an index definition gives (column parts, prefix
// truncation, sizes), the stored and full key bytes of record buffers, the
// comparison rules (NULL order, direction, NO_CASE, partial keys, fewer
// columns, equal prefixes resolved by reading the records), agreement with
// the general value comparison over random rows, and the errors of Init and
// of reading a record.
#include "engine/storage/table/record_key_ref.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/storage/table/table_errors.h"
#include "tests/engine/storage/table/record_key_fixture.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace zod {
namespace record_key_ref_test {
namespace {

using zod::testing::Bytes;
using zod::testing::Column;
using zod::testing::EngineError;
using zod::testing::FakeRecordManager;
using zod::testing::FixtureTable;
using zod::testing::MakeIndex;
using zod::testing::Row;

// Names of 25 characters that share their first 20.
const std::string kLongA = "ABCDEFGHIJKLMNOPQRSTUVWXA";
const std::string kLongB = "ABCDEFGHIJKLMNOPQRSTUVWXB";
const std::string k20 = "ABCDEFGHIJKLMNOPQRST";

TEST(RecordKeyLayout, FixtureTableOffsets) {
    // The hand-made layouts below rest on these record offsets.
    const FixtureTable table;
    const int32_t expected[] = {1, 5, 36, 44, 48, 59, 85};
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(table.fields.GetFieldDef(i).MemoryOffset, expected[i]) << i;
    EXPECT_EQ(table.fields.GetRecordBufferSize(), 95);
}

// Every column kind: the sizes of its part, truncated or not.
TEST(RecordKeyLayout, ColumnPartsFollowTheTruncationRule) {
    struct Case {
        Column column;
        int32_t keyColumnSize, fullColumnSize, tailSize;
        uint8_t baseType;
    };
    const Case cases[] = {
        {{"Name", 20}, 23, 32, 2, bdtString},          // text cut to 20 bytes
        {{"Name", 30}, 33, 32, 2, bdtString},          // 30 < 31: still cut (the terminator's byte)
        {{"Name", 31}, 32, 32, 0, bdtString},          // M = MemoryDataSize: whole
        {{"Name", 500}, 32, 32, 0, bdtString},
        {{"Name", 0}, 32, 32, 0, bdtString},           // no limit
        {{"ID", 20}, 5, 5, 0, bdtInteger},             // a number is never cut ...
        {{"Amount", 4}, 9, 9, 0, bdtFloat},            // ... not even below its size
        {{"Day", 2}, 5, 5, 0, bdtDate},
        {{"Code", 20}, 12, 12, 0, bdtString},
        {{"Code", 10}, 13, 12, 2, bdtString},
        {{"Title", 20}, 23, 27, 2, bdtWideString},     // UTF-16: 20 bytes, 10 characters
        {{"Title", 21}, 23, 27, 2, bdtWideString},     // odd: down to whole characters
    };
    const FixtureTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column.field) + " M=" + std::to_string(c.column.maxIndexedSize));
        TZODRecordKeyRef ref;
        ref.Init(*MakeIndex({c.column}), &table.fields, nullptr);
        ASSERT_EQ(ref.GetColumnCount(), 1);
        const TZODKeyColumn& col = ref.Columns[0];
        EXPECT_EQ(col.KeyColumnSize, c.keyColumnSize);
        EXPECT_EQ(col.FullColumnSize, c.fullColumnSize);
        EXPECT_EQ(col.TailSize, c.tailSize);
        EXPECT_EQ(col.BaseType, c.baseType);
        EXPECT_EQ(ref.KeySize, c.keyColumnSize);
        EXPECT_EQ(ref.FullKeySize, c.fullColumnSize);
    }
}

TEST(RecordKeyLayout, DescriptorsOfAThreeColumnIndex) {
    const FixtureTable table;
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex({{"Name", 20}, {"Amount", 20, true}, {"Code", 20, false, true}}), &table.fields, nullptr);
    EXPECT_EQ(ref.ColumnCount, 3);
    EXPECT_EQ(ref.KeySize, 23 + 9 + 12);
    EXPECT_EQ(ref.FullKeySize, 32 + 9 + 12);
    EXPECT_EQ(ref.DataSize, 6);
    EXPECT_EQ(ref.CompareLengths, (std::vector<int32_t>{-1, -1, -1}));
    struct Expected {
        int32_t keyOffset, fullKeyOffset, recordOffset, fieldNo;
        uint8_t descending, caseInsensitive;
    };
    const Expected expected[] = {{0, 0, 5, 1, 0, 0}, {23, 32, 36, 2, 1, 0}, {32, 41, 48, 4, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        const TZODKeyColumn& c = ref.Columns[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.KeyOffset, expected[i].keyOffset) << i;
        EXPECT_EQ(c.FullKeyOffset, expected[i].fullKeyOffset) << i;
        EXPECT_EQ(c.RecordOffset, expected[i].recordOffset) << i;
        EXPECT_EQ(c.FieldNo, expected[i].fieldNo) << i;
        EXPECT_EQ(c.Descending, expected[i].descending) << i;
        EXPECT_EQ(c.CaseInsensitive, expected[i].caseInsensitive) << i;
    }
}

// (Name M=20, Amount DESC, ID): the bytes worked out by hand.
TEST(RecordKeyBytes, StoredAndFullKeysOfARecord) {
    const FixtureTable table;
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex({{"Name", 20}, {"Amount", 20, true}, {"ID"}}), &table.fields, nullptr);
    ASSERT_EQ(ref.KeySize, 37);
    ASSERT_EQ(ref.FullKeySize, 46);
    const Bytes record = table.Buffer({258, kLongA, 1.5, 7, "x"});

    const Bytes amount = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}; // 1.5
    Bytes stored;
    stored.reserve(64); // (GCC 12 at -O3 misreads growing a one-byte vector)
    stored.push_back(0);
    stored.insert(stored.end(), kLongA.begin(), kLongA.begin() + 20);
    stored.insert(stored.end(), {0, 0});                 // tail
    stored.push_back(0);
    stored.insert(stored.end(), amount.begin(), amount.end());
    stored.insert(stored.end(), {0, 0x02, 0x01, 0, 0}); // ID 258
    Bytes key(37, 0xAA);
    ref.BuildKey(record.data(), key.data());
    EXPECT_EQ(key, stored);
    EXPECT_EQ(ref.CurrentRecord, record.data());

    Bytes full;
    full.reserve(64);
    full.push_back(0);
    full.insert(full.end(), kLongA.begin(), kLongA.end());
    full.resize(32, 0); // the text's 31 bytes, zero-filled after it
    full.push_back(0);
    full.insert(full.end(), amount.begin(), amount.end());
    full.insert(full.end(), {0, 0x02, 0x01, 0, 0});
    Bytes fullKey(46, 0xAA);
    ref.BuildFullKey(record.data(), fullKey.data());
    EXPECT_EQ(fullKey, full);
}

TEST(RecordKeyBytes, NullColumnsHoldTheIndicatorAndZeros) {
    const FixtureTable table;
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex({{"Name", 20}, {"ID"}}), &table.fields, nullptr);
    Bytes record = table.Buffer({5, kLongA});
    SetFieldNull(record.data(), zod::testing::fName, true); // the text stays in the buffer
    Bytes key(static_cast<std::size_t>(ref.KeySize), 0xAA);
    ref.BuildKey(record.data(), key.data());
    Bytes expected(23, 0);
    expected[0] = 1;
    expected.insert(expected.end(), {0, 5, 0, 0, 0});
    EXPECT_EQ(key, expected);
    Bytes fullKey(static_cast<std::size_t>(ref.FullKeySize), 0xAA);
    ref.BuildFullKey(record.data(), fullKey.data());
    Bytes fullExpected(32, 0);
    fullExpected[0] = 1;
    fullExpected.insert(fullExpected.end(), {0, 5, 0, 0, 0});
    EXPECT_EQ(fullKey, fullExpected);
}

// One comparison: two rows stored as records 1 and 2, their stored keys,
// and how CompareKeys is called.
struct CompareCase {
    const char* name;
    std::vector<Column> index;
    Row row1, row2;
    int expected;
    int32_t expectedReads = 0;
    bool useRecords = true;
    bool giveRecordID2 = true;
    bool giveRecordID1 = false; // else key1 is the current record's
    int32_t columnCount = -1;   // -1: all
    bool partial = false;       // compare lengths from row1
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class RecordKeyCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(RecordKeyCompare, StoredKeys) {
    const CompareCase& c = GetParam();
    const FixtureTable table;
    FakeRecordManager records(table.fields.GetRecordBufferSize() + 7);
    const Bytes buffer1 = table.Buffer(c.row1);
    const Bytes buffer2 = table.Buffer(c.row2);
    const TZODRecordID id1 = records.Add(buffer1);
    const TZODRecordID id2 = records.Add(buffer2);
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex(c.index), &table.fields, &records);
    Bytes key1(static_cast<std::size_t>(ref.KeySize)), key2(key1.size());
    ref.BuildKey(buffer2.data(), key2.data());
    ref.BuildKey(buffer1.data(), key1.data()); // the current record
    if (c.columnCount >= 0) ref.ColumnCount = c.columnCount;
    if (c.partial) ref.SetCompareLengths(buffer1.data(), true);
    const int result = ref.CompareKeys(key1.data(), key2.data(), c.useRecords, 3,
                                       c.giveRecordID1 ? id1.Bytes.data() : nullptr,
                                       c.giveRecordID2 ? id2.Bytes.data() : nullptr);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(records.reads, c.expectedReads);
    if (records.reads > 0) {
        EXPECT_EQ(records.lastSession, 3);
    }
}

// The full keys of the same rows give the same answer wherever the stored
// prefixes did not hide the difference (cases without reads, where all
// columns count, whole values are compared and records are used).
TEST_P(RecordKeyCompare, FullKeysAgree) {
    const CompareCase& c = GetParam();
    if (c.expectedReads == 0 && (!c.useRecords || !c.giveRecordID2)) GTEST_SKIP() << "stored prefixes only";
    const FixtureTable table;
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex(c.index), &table.fields, nullptr);
    const Bytes buffer1 = table.Buffer(c.row1);
    const Bytes buffer2 = table.Buffer(c.row2);
    Bytes full1(static_cast<std::size_t>(ref.FullKeySize)), full2(full1.size());
    ref.BuildFullKey(buffer1.data(), full1.data());
    ref.BuildFullKey(buffer2.data(), full2.data());
    if (c.columnCount >= 0) ref.ColumnCount = c.columnCount;
    if (c.partial) ref.SetCompareLengths(buffer1.data(), true);
    EXPECT_EQ(ref.CompareFullKeys(full1.data(), full2.data()), c.expected);
}

const CompareCase kCompareCases[] = {
    {"IntegerAscending", {{"ID"}}, {1}, {2}, -1},
    {"IntegerDescending", {{"ID", 20, true}}, {1}, {2}, 1},
    {"NegativeBeforePositive", {{"ID"}}, {-5}, {3}, -1},
    {"EqualIntegers", {{"ID"}}, {7}, {7}, 0},
    {"FloatDescending", {{"Amount", 20, true}}, {{}, {}, 1.5}, {{}, {}, 2.5}, 1},
    {"DateAscending", {{"Day"}}, {{}, {}, {}, 700000}, {{}, {}, {}, 700001}, -1},
    {"NullFirstAscending", {{"ID"}}, {}, {-100}, -1},
    {"ValueAfterNullAscending", {{"ID"}}, {-100}, {}, 1},
    {"NullLastDescending", {{"ID", 20, true}}, {}, {-100}, 1},
    {"ValueBeforeNullDescending", {{"ID", 20, true}}, {-100}, {}, -1},
    {"TwoNullsEqualNextColumnDecides", {{"Amount"}, {"ID"}}, {1}, {2}, -1},
    {"NoCaseEqual", {{"Code", 20, false, true}}, {{}, {}, {}, {}, "abc"}, {{}, {}, {}, {}, "ABC"}, 0},
    {"NoCaseOrder", {{"Code", 20, false, true}}, {{}, {}, {}, {}, "ABC"}, {{}, {}, {}, {}, "abd"}, -1},
    {"CaseCounts", {{"Code"}}, {{}, {}, {}, {}, "abc"}, {{}, {}, {}, {}, "ABC"}, -1},
    // One whole text column (the short way of CompareKeys): direction,
    // NULLs, texts that end one before the other or differ only in accent.
    {"TextDescending", {{"Code", 20, true}}, {{}, {}, {}, {}, "abc"}, {{}, {}, {}, {}, "abd"}, 1},
    {"TextNullFirst", {{"Code"}}, {}, {{}, {}, {}, {}, "a"}, -1},
    {"TextNullLastDescending", {{"Code", 20, true}}, {}, {{}, {}, {}, {}, "a"}, 1},
    {"TextNullsEqual", {{"Code"}}, {}, {}, 0},
    {"TextShorterFirst", {{"Code"}}, {{}, {}, {}, {}, "ab"}, {{}, {}, {}, {}, "abc"}, -1},
    {"TextAccentAfterPlain", {{"Code", 20, false, true}}, {{}, {}, {}, {}, "r\xE9sum\xE9"}, {{}, {}, {}, {}, "RESUME"}, 1},
    {"TextFirstOfTwoColumns", {{"Code"}, {"ID"}}, {1, {}, {}, {}, "abc"}, {2, {}, {}, {}, "abc"}, 0, 0, true, true, false, 1},
    // Several whole columns: a later column decides, in its direction;
    // one that needs the general comparison (accent only, a truncated
    // prefix tie, a partial value, a wide text) takes it after equal ones.
    {"TwoTextsSecondDecides", {{"Code"}, {"Name", 31}}, {{}, "Baker", {}, {}, "NY"}, {{}, "Adams", {}, {}, "NY"}, 1},
    {"TextThenNumberDescending", {{"Code"}, {"ID", 20, true}}, {1, {}, {}, {}, "NY"}, {2, {}, {}, {}, "NY"}, 1},
    {"DateThenNullText", {{"Day"}, {"Code"}}, {{}, {}, {}, 700000}, {{}, {}, {}, 700000, "a"}, -1},
    {"NumberThenAccentOnly", {{"ID"}, {"Code", 20, false, true}}, {1, {}, {}, {}, "r\xE9sum\xE9"},
     {1, {}, {}, {}, "RESUME"}, 1},
    {"TextThenPrefixTieReads", {{"Code"}, {"Name"}}, {{}, kLongA, {}, {}, "NY"}, {{}, kLongB, {}, {}, "NY"}, -1, 2,
     true, true, true},
    {"NumberThenPartialText", {{"ID"}, {"Code"}}, {1, {}, {}, {}, "AB"}, {1, {}, {}, {}, "ABC"}, 0, 0, true, true,
     false, -1, true},
    {"NumberThenWideText", {{"ID"}, {"Title", 40}}, {1, {}, {}, {}, {}, u"abd"}, {1, {}, {}, {}, {}, u"abc"}, 1},
    {"NumbersEqualAcrossColumns", {{"ID"}, {"Day"}}, {1, {}, {}, 5}, {1, {}, {}, 5}, 0},
    {"WideNoCase", {{"Title", 40, false, true}}, {{}, {}, {}, {}, {}, u"stra\u00DF"}, {{}, {}, {}, {}, {}, u"STRA\u00DF"}, 0},
    {"WidePrefixDiffers", {{"Title", 8}}, {{}, {}, {}, {}, {}, u"abc"}, {{}, {}, {}, {}, {}, u"abd"}, -1},
    // Truncated Name (20 of 31 bytes): equal full prefixes read both
    // records (key1's by its ID) or the current record and key2's.
    {"PrefixTieReadsRecords", {{"Name"}, {"ID"}}, {9, kLongA}, {1, kLongB}, -1, 2, true, true, true},
    {"PrefixTieReadsRecordsReversed", {{"Name"}, {"ID"}}, {1, kLongB}, {9, kLongA}, 1, 2, true, true, true},
    {"PrefixTieCurrentRecord", {{"Name"}, {"ID"}}, {9, kLongA}, {1, kLongB}, -1, 1},
    {"PrefixTieDescending", {{"Name", 20, true}, {"ID"}}, {9, kLongA}, {1, kLongB}, 1, 1},
    {"PrefixTieEqualValuesLaterColumn", {{"Name"}, {"ID"}}, {9, kLongA}, {1, kLongA}, 1, 1},
    {"Exactly20Characters", {{"Name"}, {"ID"}}, {2, k20}, {1, k20}, 1, 1},
    {"Exactly20Against21", {{"Name"}, {"ID"}}, {2, k20}, {1, k20 + "A"}, -1, 1},
    {"TwentyOneAgainst20", {{"Name"}, {"ID"}}, {1, k20 + "A"}, {2, k20}, 1, 1},
    // Without records the prefixes decide, and later columns are not seen.
    {"PrefixTieWithoutRecords", {{"Name"}, {"ID"}}, {9, kLongA}, {1, kLongB}, 0, 0, false},
    // Without key2's record the column counts as equal.
    {"PrefixTieWithoutRecordID2", {{"Name"}, {"ID"}}, {9, kLongA}, {1, kLongB}, 1, 0, true, false},
    // A value shorter than the prefix is whole: no read.
    {"ShortValuesEqualNoRead", {{"Name"}, {"ID"}}, {1, "Smith"}, {2, "Smith"}, -1, 0},
    {"ShortAgainstLongNoRead", {{"Name"}, {"ID"}}, {1, "ABCDEFGHIJ"}, {2, kLongA}, -1, 0},
    {"PrefixesDifferNoRead", {{"Name"}, {"ID"}}, {1, "ABCDEFGHIJKLMNOPQRSZZZ"}, {2, kLongA}, 1, 0},
    {"NullPrefixesNoRead", {{"Name"}, {"ID"}}, {1}, {2}, -1, 0},
    // ColumnCount lowered: later columns are ignored.
    {"FewerColumns", {{"Name"}, {"ID"}}, {1, "Smith"}, {2, "Smith"}, 0, 0, true, true, false, 1},
    {"FewerColumnsWithRecords", {{"ID"}, {"Name"}, {"Amount"}}, {1, kLongA, 1.0}, {1, kLongA, 2.0}, 0, 1, true, true,
     false, 2},
    {"NoColumns", {{"ID"}}, {1}, {2}, 0, 0, true, true, false, 0},
    // Partial keys: row1 is the search value.
    {"PartialNoCase", {{"Code", 20, false, true}}, {{}, {}, {}, {}, "AB"}, {{}, {}, {}, {}, "abc"}, 0, 0, true, true,
     false, -1, true},
    {"PartialStillOrders", {{"Code", 20, false, true}}, {{}, {}, {}, {}, "AC"}, {{}, {}, {}, {}, "abc"}, 1, 0, true,
     true, false, -1, true},
    {"PartialWithinPrefixNoRead", {{"Name"}}, {{}, "ABC"}, {{}, kLongA}, 0, 0, true, true, false, -1, true},
    {"PartialBeyondPrefixReads", {{"Name"}}, {{}, kLongA.substr(0, 23)}, {{}, kLongB}, 0, 1, true, true, false, -1,
     true},
    {"PartialBeyondPrefixDiffers", {{"Name"}}, {{}, k20 + "Z"}, {{}, kLongB}, 1, 1, true, true, false, -1, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, RecordKeyCompare, ::testing::ValuesIn(kCompareCases),
                         [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// CompareKeys and CompareFullKeys against the general value comparison,
// column by column, over random rows: NULLs, texts with shared beginnings,
// accents, case, and lengths around the eight-byte steps and the prefix
// sizes, garbage behind every terminator, NO_CASE, descending, truncated
// columns (compared without records) and partial search values.
struct EquivalenceCase {
    const char* name;
    std::vector<Column> index;
    bool partial;
};

// The answer of the general comparison for two stored (or full) keys.
int ReferenceCompare(const TZODRecordKeyRef& ref, const uint8_t* key1, const uint8_t* key2, bool full) {
    for (std::size_t i = 0; i < ref.Columns.size(); ++i) {
        const TZODKeyColumn& column = ref.Columns[i];
        const int32_t offset = full ? column.FullKeyOffset : column.KeyOffset;
        const int32_t partSize = full ? column.FullColumnSize : column.KeyColumnSize;
        const uint8_t* part1 = key1 + offset;
        const uint8_t* part2 = key2 + offset;
        const int32_t length = ref.CompareLengths[i];
        const int32_t maxLength = length < 0 || full ? length : std::min(length, partSize - column.TailSize);
        const int c = CompareKeyValues(part1 + 1, part2 + 1, column.BaseType, column.BaseType,
                                       column.CaseInsensitive != 0, maxLength, part1[0] == 1, part2[0] == 1,
                                       partSize - 1, partSize - 1);
        if (c != 0) return column.Descending != 0 ? -c : c;
        if (!full && column.TailSize != 0) return 0;
    }
    return 0;
}

// Random bytes behind the terminator of each present text column's data
// (the tail of a truncated part stays zero).
void ScrambleBehindText(const TZODRecordKeyRef& ref, uint8_t* key, bool full, std::mt19937& random) {
    for (const TZODKeyColumn& column : ref.Columns) {
        if (column.BaseType != bdtString) continue;
        uint8_t* part = key + (full ? column.FullKeyOffset : column.KeyOffset);
        if (part[0] == 1) continue;
        const int32_t dataSize = (full ? column.FullColumnSize : column.KeyColumnSize - column.TailSize) - 1;
        auto* end = static_cast<uint8_t*>(std::memchr(part + 1, 0, static_cast<std::size_t>(dataSize)));
        if (end == nullptr) continue;
        for (uint8_t* p = end + 1; p < part + 1 + dataSize; ++p) *p = static_cast<uint8_t>(random());
    }
}

const EquivalenceCase kEquivalenceCases[] = {
    {"Whole", {{"Name", 40}, {"Code"}, {"ID"}}, false},
    {"NoCaseDescending", {{"Name", 40, true, true}, {"Code", 20, false, true}}, false},
    {"Truncated", {{"Name", 9}, {"ID"}}, false},
    {"TruncatedNoCaseDescending", {{"Code", 5, true, true}, {"Name", 17, false, true}}, false},
    {"Partial", {{"Name", 40}, {"Code", 20, true}}, true},
    {"PartialNoCaseTruncated", {{"Name", 12, false, true}, {"Code", 20, true, true}}, true},
    // Numbers and whole texts in one key (compared without the general
    // loop) and the kinds after them that still take it: a truncated
    // column, NO_CASE accents, a partial search value.
    {"NumberThenTexts", {{"ID", 20, true}, {"Code"}, {"Name", 40, true}}, false},
    {"TextThenTruncated", {{"Code", 20, false, true}, {"Name", 9}}, false},
    {"NumberThenPartial", {{"ID"}, {"Name", 40}}, true},
};

class RecordKeyEquivalence : public ::testing::TestWithParam<EquivalenceCase> {};

TEST_P(RecordKeyEquivalence, AgreesWithTheGeneralComparison) {
    const EquivalenceCase& c = GetParam();
    const FixtureTable table;
    std::mt19937 random(1234);
    // Characters of every collation group, accents and case variants.
    const std::string alphabet = "aAbBeEzZ09 -._\xE9\xC9\xEA\xDF\xFF\x9F\x01";
    auto text = [&](std::size_t maxLength) -> std::optional<std::string> {
        if (random() % 8 == 0) return std::nullopt;
        static const std::string stems[] = {"", "Name", "ABCDEFGH", "abcdefghijklmnop", "Name12345"};
        std::string s = stems[random() % std::size(stems)];
        const std::size_t extra = random() % 12;
        for (std::size_t k = 0; k < extra; ++k) s += alphabet[random() % alphabet.size()];
        return s.substr(0, maxLength);
    };
    std::vector<Row> rows;
    for (int k = 0; k < 150; ++k) {
        Row row;
        if (random() % 8 != 0) row.id = static_cast<int32_t>(random() % 5) - 2;
        row.name = text(30);
        row.code = text(10);
        rows.push_back(row);
    }
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex(c.index), &table.fields, nullptr);
    std::vector<Bytes> buffers, keys, fullKeys;
    for (const Row& row : rows) {
        buffers.push_back(table.Buffer(row));
        Bytes key(static_cast<std::size_t>(ref.KeySize)), full(static_cast<std::size_t>(ref.FullKeySize));
        ref.BuildKey(buffers.back().data(), key.data());
        ref.BuildFullKey(buffers.back().data(), full.data());
        ScrambleBehindText(ref, key.data(), false, random);
        ScrambleBehindText(ref, full.data(), true, random);
        keys.push_back(std::move(key));
        fullKeys.push_back(std::move(full));
    }
    int differences = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ref.SetCompareLengths(buffers[i].data(), c.partial);
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const int stored = ref.CompareKeys(keys[i].data(), keys[j].data(), false, 0, nullptr, nullptr);
            ASSERT_EQ(stored, ReferenceCompare(ref, keys[i].data(), keys[j].data(), false)) << i << " " << j;
            const int full = ref.CompareFullKeys(fullKeys[i].data(), fullKeys[j].data());
            ASSERT_EQ(full, ReferenceCompare(ref, fullKeys[i].data(), fullKeys[j].data(), true)) << i << " " << j;
            differences += full != 0;
        }
    }
    EXPECT_GT(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordKeyEquivalence, ::testing::ValuesIn(kEquivalenceCases),
                         [](const ::testing::TestParamInfo<EquivalenceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RecordKeyCompareLengths, OnlyTextValuesThatAreNotNull) {
    const FixtureTable table;
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex({{"Name"}, {"ID"}, {"Code"}, {"Title"}}), &table.fields, nullptr);
    const Bytes search = table.Buffer({5, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", {}, {}, {}, u"\u00E9t\u00E9"});
    ref.SetCompareLengths(search.data(), true);
    EXPECT_EQ(ref.CompareLengths, (std::vector<int32_t>{26, -1, -1, 3}));
    ref.SetCompareLengths(search.data(), false);
    EXPECT_EQ(ref.CompareLengths, (std::vector<int32_t>{-1, -1, -1, -1}));
    ref.SetCompareLengths(search.data(), true);
    ref.SetColumnCount(2);
    EXPECT_EQ(ref.CompareLengths, (std::vector<int32_t>{-1, -1}));
}

// What a read for a key asks of the record manager.
TEST(RecordKeyRecords, BuildFullKeyOfRecordReadsTheCurrentRecord) {
    const FixtureTable table;
    FakeRecordManager records(table.fields.GetRecordBufferSize() + 7);
    const Bytes buffer = table.Buffer({42, kLongA, -2.0});
    records.Add(table.Buffer({1}));
    const TZODRecordID id = records.Add(buffer);
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex({{"Name"}, {"ID"}}), &table.fields, &records);
    Bytes viaRecord(static_cast<std::size_t>(ref.FullKeySize), 0xAA), direct(viaRecord.size());
    ref.BuildFullKeyOfRecord(id, viaRecord.data(), 11);
    ref.BuildFullKey(buffer.data(), direct.data());
    EXPECT_EQ(viaRecord, direct);
    EXPECT_EQ(records.reads, 1);
    EXPECT_EQ(records.lastSession, 11);
    EXPECT_EQ(records.lastMode, nmCurrent);
    EXPECT_EQ(records.lastRecordID, id);
    EXPECT_TRUE(records.bufferWasZero);
}

TEST(RecordKeyRecords, MissingRecordRaises20170) {
    const FixtureTable table;
    FakeRecordManager records(table.fields.GetRecordBufferSize());
    const Bytes present = table.Buffer({1, kLongA});
    const TZODRecordID id = records.Add(present);
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex({{"Name"}}), &table.fields, &records);
    Bytes full(static_cast<std::size_t>(ref.FullKeySize));
    EXPECT_EQ(EngineError(kErrKeyRecordNotRead,
                          [&] { ref.BuildFullKeyOfRecord(TZODRecordID::Make(99, 0), full.data(), 0); }),
              "Cannot retrieve record for index - Native error: 20170");
    // Through a comparison: key2's record is gone.
    Bytes key1(static_cast<std::size_t>(ref.KeySize)), key2(key1.size());
    ref.BuildKey(present.data(), key2.data());
    ref.BuildKey(present.data(), key1.data());
    const TZODRecordID gone = TZODRecordID::Make(77, 0);
    EngineError(kErrKeyRecordNotRead,
                [&] { ref.CompareKeys(key1.data(), key2.data(), true, 0, id.Bytes.data(), gone.Bytes.data()); });
}

TEST(RecordKeyRecords, WithoutRecordManagerReadsAreRefused) {
    const FixtureTable table;
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex({{"Name"}}), &table.fields, nullptr);
    Bytes full(static_cast<std::size_t>(ref.FullKeySize));
    EXPECT_EQ(EngineError(kErrMethodNotOverridden,
                          [&] { ref.BuildFullKeyOfRecord(TZODRecordID::Make(1, 0), full.data(), 0); }),
              "The method 'BuildFullKeyOfRecord' not overrided in class 'TZODRecordKeyRef' - Native error: 30339");
}

TEST(RecordKeyInit, Errors) {
    const FixtureTable table;
    struct Case {
        const char* name;
        std::vector<Column> index;
        const TZODFieldDefs* fields;
        int32_t code;
        std::string message;
    };
    const Case cases[] = {
        {"UnknownColumn", {{"ID"}, {"Nope"}}, &table.fields, kErrKeyFieldNotFound,
         "Cannot find index field 'Nope' - Native error: 20043"},
        {"BlobColumn", {{"Notes"}}, &table.fields, kErrKeyBlobField,
         "Cannot index BLOB field 'Notes'. Direct indexing of BLOB fields is not supported yet, please use "
         "CAST(blob_field, string) function to convert BLOB field to a string expression before indexing. - "
         "Native error: 20295"},
        {"NilFieldDefinitions", {{"ID"}}, nullptr, kErrKeyNoFieldDefs, "Pointer is nil - Native error: 20045"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZODRecordKeyRef ref;
        ref.Init(*MakeIndex({{"ID"}}), &table.fields, nullptr);
        EXPECT_EQ(EngineError(c.code, [&] { ref.Init(*MakeIndex(c.index), c.fields, nullptr); }), c.message);
        // A refused definition leaves the reference as it was.
        EXPECT_EQ(ref.KeySize, 5);
        EXPECT_EQ(ref.GetColumnCount(), 1);
    }
}

TEST(RecordKeyInit, FieldNamesMatchWithoutRegardToCase) {
    const FixtureTable table;
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex({{"amount"}}), &table.fields, nullptr);
    EXPECT_EQ(ref.Columns[0].FieldNo, zod::testing::fAmount);
}

// Keys up to 1003 bytes are taken (four leaf entries fit a 4056-byte data
// area: 4 x (1003 + 6) + 18 = 4054); a byte more is refused at once.
TEST(RecordKeyInit, KeysAboveTheLimitAreRefused) {
    FixtureTable table;
    table.Add("Big", adtString, 2000);
    table.fields.CalculateOffsets();
    TZODRecordKeyRef ref;
    ref.Init(*MakeIndex({{"Big", 995}, {"ID"}}), &table.fields, nullptr);
    EXPECT_EQ(ref.KeySize, TZODRecordKeyRef::kMaxKeySize);
    EXPECT_LE(4 * (ref.KeySize + 6) + TZODBTreePage::ItemsOffset, kDefaultPageSize - kPageHeaderSize);
    EXPECT_EQ(EngineError(kErrKeyTooLarge, [&] { ref.Init(*MakeIndex({{"Big", 996}, {"ID"}}, "ByBig"), &table.fields, nullptr); }),
              "Key of index 'ByBig' takes 1004 bytes, more than the 1003 bytes an index key may take - Native "
              "error: 20042");
    // Whole columns count the same way: many columns of a modest field.
    std::vector<Column> many(40, Column{"Name", 31});
    EngineError(kErrKeyTooLarge, [&] { ref.Init(*MakeIndex(many), &table.fields, nullptr); });
    EXPECT_EQ(ref.KeySize, TZODRecordKeyRef::kMaxKeySize);
}

} // namespace
} // namespace record_key_ref_test
} // namespace zod
