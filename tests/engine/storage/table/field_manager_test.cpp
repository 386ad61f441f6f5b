// Field manager: the two record layouts of a small table worked out by
// hand, moving records between them, comparing records, default values,
// autoincrement values and sequences drawn by single- and multi-user
// sessions, and the stored block of last values.
#include "engine/storage/table/field_manager.h"

#include "engine/storage/format/little_endian.h"
#include "engine/storage/metadata/record_fields.h"
#include "tests/engine/storage/table/field_manager_fixture.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace zod {
namespace field_manager_test {
namespace {

using zod::testing::AddField;
using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;
using zod::testing::FakeSequenceSession;
using Bytes = std::vector<uint8_t>;
using namespace zod::testing;

// GoogleTest builds a new fixture object for each test, so a test may change definitions or last
// values on manager_ without affecting another. SetUp leaves the nine fields laid out and their
// last values reset, which the tests below rely on when they use fixed offsets and expect the
// first ID to be 1.
class FieldManagerLayout : public ::testing::Test {
protected:
    void SetUp() override { AddLayoutFields(manager_); }
    TZODBaseFieldManager manager_;
};

TEST_F(FieldManagerLayout, OffsetsAndSizesWorkedOutByHand) {
    // Nine fields: two bytes of null flags. The MEMO field takes 10 bytes in
    // the buffer and its 6-byte reference in the stored record.
    struct Expected {
        int32_t memoryOffset, memorySize, dataOffset, dataSize;
    };
    // Each offset is the previous offset plus the previous size, starting at 2 behind the null
    // flags. The layouts agree up to Notes; from Amount on, the stored offset is 4 less than the
    // buffer offset, because Notes takes 10 bytes in one and 6 in the other. The totals follow: 44
    // + 8 = 52 and 40 + 8 = 48.
    const std::array<Expected, kLayoutFields> expected{{
        {2, 4, 2, 4},    // ID AUTOINC
        {6, 11, 6, 11},  // Name STRING(10)
        {17, 2, 17, 2},  // Flag LOGICAL
        {19, 10, 19, 6}, // Notes MEMO
        {29, 8, 25, 8},  // Amount FLOAT
        {37, 1, 33, 1},  // Small AUTOINCSHORTINT
        {38, 4, 34, 4},  // Code CHAR(3)
        {42, 2, 38, 2},  // Count WORD
        {44, 8, 40, 8},  // Big LARGEINT
    }};
    for (int32_t i = 0; i < kLayoutFields; ++i) {
        const TZODFieldDef& f = manager_.FieldDefs.GetFieldDef(i);
        const Expected& e = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(f.MemoryOffset, e.memoryOffset) << f.Name;
        EXPECT_EQ(f.MemoryDataSize, e.memorySize) << f.Name;
        EXPECT_EQ(f.DataOffset, e.dataOffset) << f.Name;
        EXPECT_EQ(f.DataSize, e.dataSize) << f.Name;
    }
    EXPECT_EQ(manager_.RecordBufferSize(), 52);
    EXPECT_EQ(manager_.RecordDataSize(), 48);
}

TEST_F(FieldManagerLayout, DataToMemoryAndBack) {
    // A stored record whose every byte is distinct: each field must land at
    // its own offset, and the MEMO reference's four spare buffer bytes are 0.
    Bytes data(48);
    // The values run from 1 to 48, so no source byte equals 0 or the 0xEE filler. A byte that was
    // skipped or cleared by mistake therefore cannot pass for a copied one.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i + 1);
    Bytes buffer(52, 0xEE);
    manager_.DataToMemory(data.data(), buffer.data());
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 2);
    for (int32_t i = 0; i < kLayoutFields; ++i) {
        const TZODFieldDef& f = manager_.FieldDefs.GetFieldDef(i);
        EXPECT_EQ(0, std::memcmp(buffer.data() + f.MemoryOffset, data.data() + f.DataOffset,
                                 static_cast<std::size_t>(f.DataSize)))
            << f.Name;
    }
    // Notes starts at 19 and its reference takes 6 bytes, so bytes 25 to 28 have no stored
    // counterpart. They held 0xEE before the call, so zeros here prove that DataToMemory writes
    // them.
    EXPECT_EQ(Bytes(buffer.begin() + 25, buffer.begin() + 29), Bytes(4, 0)) << "MEMO tail";

    // The buffer's spare MEMO bytes never reach the stored record.
    buffer[27] = 0x55;
    // The filler makes a stored byte that MemoryToData leaves unwritten show up as 0xEE in the
    // comparison with the original record.
    Bytes back(48, 0xEE);
    manager_.MemoryToData(buffer.data(), back.data());
    EXPECT_EQ(back, data);
}

TEST_F(FieldManagerLayout, RecordsEqualLooksAtNullFlagsAndFieldBytes) {
    Bytes a(52, 0);
    a[0] = 0xF0;
    // Little-endian, the value is stored as 00 00 01 00 at bytes 2 to 5. Flipping byte 3 below
    // makes a difference behind a zero byte, which a comparison that stopped at the first zero, as
    // for C strings, would miss.
    StoreLE<int32_t>(a.data() + 2, 0x00010000); // ID: its changed byte follows zero bytes
    const Bytes b = a;
    EXPECT_TRUE(manager_.RecordsEqual(a.data(), b.data()));

    struct Change {
        const char* what;
        std::size_t at;
        bool equal;
    };
    // The offsets come from the layout table: byte 1 holds the null flag of Big, 51 is the last
    // byte of Big (44 + 8 - 1), and 26 lies in the spare part of Notes, 25 to 28. Only that last
    // change may leave the records equal.
    const Change changes[] = {
        {"null flag of field 9's byte", 1, false},
        {"ID byte after a zero byte", 3, false},
        {"last byte of Big", 51, false},
        {"first byte of Notes", 19, false},
        {"spare MEMO byte beyond the reference", 26, true},
    };
    for (const Change& c : changes) {
        Bytes changed = a;
        changed[c.at] ^= 0x01;
        EXPECT_EQ(manager_.RecordsEqual(a.data(), changed.data()), c.equal) << c.what;
    }
}

// Every byte of the buffer, flipped on its own: the records differ exactly
// when the byte lies in the null flags or within a field's DataSize bytes
// at its MemoryOffset (a BLOB field's handle bytes behind its reference do
// not count), whatever the comparison merges.
TEST_F(FieldManagerLayout, RecordsEqualSeesEveryStoredByteAndNoOther) {
    const int32_t size = manager_.RecordBufferSize();
    // Marks the bytes that must count: 2 of null flags plus the DataSize bytes of each field, 48
    // of the 52. Using MemoryDataSize instead would wrongly mark bytes 25 to 28.
    std::vector<bool> stored(static_cast<std::size_t>(size), false);
    for (int32_t at = 0; at < manager_.FieldDefs.GetNullFlagsSize(); ++at) stored[static_cast<std::size_t>(at)] = true;
    for (int32_t i = 0; i < kLayoutFields; ++i) {
        const TZODFieldDef& f = manager_.FieldDefs.GetFieldDef(i);
        for (int32_t at = 0; at < f.DataSize; ++at) stored[static_cast<std::size_t>(f.MemoryOffset + at)] = true;
    }
    Bytes a(static_cast<std::size_t>(size));
    // The first byte becomes 5, whose bits 0 and 2 mark ID and Flag as NULL. Flips within those
    // two fields are still expected to make the records differ, so the comparison goes by bytes
    // and does not skip NULL fields.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(i * 13 + 5);
    for (int32_t at = 0; at < size; ++at) {
        Bytes changed = a;
        changed[static_cast<std::size_t>(at)] ^= 0x80;
        EXPECT_EQ(manager_.RecordsEqual(a.data(), changed.data()), !stored[static_cast<std::size_t>(at)])
            << "byte " << at;
    }
}

// The list of BLOB fields follows the definitions each time they are laid
// out again; a field manager reused for other definitions keeps nothing
// of the old list.
TEST(FieldManager, BlobFieldListFollowsEachLayout) {
    // The expected entries in blobs are zero-based field numbers in definition order, not object
    // IDs, which start at 1 here.
    struct Case {
        const char* what;
        std::vector<uint8_t> types;
        std::vector<int32_t> blobs;
    };
    const Case cases[] = {
        {"no BLOB field", {adtInteger, adtString}, {}},
        {"MEMO in the middle", {adtInteger, adtMemo, adtString}, {1}},
        {"BLOB first and MEMO last", {adtBlob, adtInteger, adtInteger, adtMemo}, {0, 3}},
        {"no BLOB field again", {adtInteger}, {}},
    };
    // The manager is shared by the cases on purpose: the last case has no BLOB field and follows
    // one that has two, so entries left over from the earlier layout would show.
    TZODBaseFieldManager manager;
    for (const Case& c : cases) {
        manager.FieldDefs.Clear();
        for (std::size_t i = 0; i < c.types.size(); ++i)
            AddField(manager.FieldDefs, ("F" + std::to_string(i)).c_str(), c.types[i],
                     c.types[i] == adtString ? 5 : 0, static_cast<int32_t>(i + 1));
        manager.CalculateOffsets();
        // The span is a view, so it is read only after CalculateOffsets has laid out the current
        // definitions, and it is copied into a vector for the comparison.
        const std::span<const int32_t> listed = manager.BlobFieldNos();
        EXPECT_EQ(std::vector<int32_t>(listed.begin(), listed.end()), c.blobs) << c.what;
    }
}

// The autoincrement fields FillAutoIncValues visits follow the definitions
// as of each CalculateOffsets: a manager redefined over and over fills
// exactly the NULL autoincrement fields of its current definitions.
TEST(FieldManager, AutoIncFieldListFollowsEachLayout) {
    struct Case {
        const char* what;
        std::vector<uint8_t> types;
        std::vector<int32_t> autoIncs;
    };
    const Case cases[] = {
        {"no autoincrement field", {adtInteger, adtString, adtMemo}, {}},
        {"one among others", {adtInteger, adtAutoInc, adtString}, {1}},
        {"first and last, a BLOB between", {adtAutoIncSmallInt, adtMemo, adtInteger, adtAutoIncLargeInt}, {0, 3}},
        {"none again", {adtInteger}, {}},
        {"every field", {adtAutoIncWord, adtAutoIncInteger}, {0, 1}},
    };
    TZODBaseFieldManager manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.FieldDefs.Clear();
        for (std::size_t i = 0; i < c.types.size(); ++i)
            AddField(manager.FieldDefs, ("F" + std::to_string(i)).c_str(), c.types[i],
                     c.types[i] == adtString ? 5 : 0, static_cast<int32_t>(i + 1));
        manager.CalculateOffsets();
        // The last values are indexed by field number and the number of fields changes between
        // cases, so they are reset after each new layout and before anything is drawn.
        manager.ResetAutoIncValues();
        const std::span<const int32_t> listed = manager.AutoIncFieldNos();
        EXPECT_EQ(std::vector<int32_t>(listed.begin(), listed.end()), c.autoIncs);

        Bytes buffer(static_cast<std::size_t>(manager.RecordBufferSize()), 0);
        const auto count = static_cast<int32_t>(c.types.size());
        // With each field NULL at the start, a cleared flag afterwards means that
        // FillAutoIncValues gave that field a value. Plain integer fields must stay NULL, which
        // the loop below checks alongside the autoincrement ones.
        for (int32_t i = 0; i < count; ++i) SetFieldNull(buffer.data(), i, true);
        FakeSequenceSession session(false);
        manager.FillAutoIncValues(session, buffer.data());
        for (int32_t i = 0; i < count; ++i) {
            const bool autoInc = std::find(c.autoIncs.begin(), c.autoIncs.end(), i) != c.autoIncs.end();
            EXPECT_EQ(IsFieldNull(buffer.data(), i), !autoInc) << "field " << i;
        }
    }
}

TEST(FieldManager, TableWithoutBlobsHasOneLayout) {
    TZODBaseFieldManager manager;
    AddField(manager.FieldDefs, "A", adtInteger, 0, 1);
    AddField(manager.FieldDefs, "B", adtString, 5, 2);
    manager.CalculateOffsets();
    // One byte of null flags is enough for two fields, the integer takes 4 bytes and STRING(5)
    // takes 6, one more than its declared size.
    EXPECT_EQ(manager.RecordBufferSize(), 1 + 4 + 6);
    EXPECT_EQ(manager.RecordDataSize(), manager.RecordBufferSize());
    // The flag byte 0x02 marks B as NULL although its bytes hold "ab". The conversions must carry
    // those bytes over unchanged all the same, as the comparisons below require.
    Bytes data{0x02, 1, 2, 3, 4, 'a', 'b', 0, 0, 0, 0};
    Bytes buffer(11), back(11);
    manager.DataToMemory(data.data(), buffer.data());
    manager.MemoryToData(buffer.data(), back.data());
    EXPECT_EQ(buffer, data);
    EXPECT_EQ(back, data);
    // Byte 10 is the last byte of B, behind the zero that ends "ab", and B is flagged NULL. The
    // records must still count as different: equality is about the bytes, not the values they
    // represent.
    back[10] = 1;
    EXPECT_FALSE(manager.RecordsEqual(data.data(), back.data()));
}

TEST(FieldManager, HasBLOBFieldsLooksAtTheFirstBlobOnly) {
    TZODBaseFieldManager manager;
    AddField(manager.FieldDefs, "A", adtInteger, 0, 1);
    EXPECT_FALSE(manager.HasBLOBFields());
    TZODFieldDef& memo = AddField(manager.FieldDefs, "Notes", adtMemo, 0, 2);
    TZODFieldDef& blob = AddField(manager.FieldDefs, "Picture", adtBlob, 0, 3);
    // The second BLOB field gets the unusable block size first, and the call still answers true
    // because Notes comes before it. Once Notes itself has size 0, the same call raises the error
    // and names Notes.
    blob.BlobBlockSize = 0;
    EXPECT_TRUE(manager.HasBLOBFields());
    memo.BlobBlockSize = 0;
    EXPECT_EQ(EngineErrorMessage([&] { manager.HasBLOBFields(); }),
              "BLOB block size should be > 0 for field Notes - Native error: 10421");
}

// ---- Default values.

// An expression that answers a fixed integer and counts its evaluations.
class CountingExpression : public TZODStorageExpression {
public:
    explicit CountingExpression(int32_t value) : value_(value) {}
    // The expression depends on no scan or cursor, so these overrides have no root to hand out and
    // nothing to bind.
    TZODScanNode* GetScanRoot() const override { return nullptr; }
    std::unique_ptr<TZODScanNode> ReplaceScanRoot(std::unique_ptr<TZODScanNode>) override { return nullptr; }
    void BindToCursor(TZODCursor*, TZODAOColumns*, TZODCursor*) override {}
    TZODVariant EvaluateValue(uint8_t* recordBuffer) override {
        ++Evaluations;
        EXPECT_EQ(recordBuffer, nullptr) << "a default is evaluated for no record";
        TZODVariant v(bdtInteger);
        // The counter is part of the result: built with 40, the expression gives 41 on the first
        // evaluation and 42 on the second. A stored value thus tells which evaluation it came
        // from, and a cached result would be noticed.
        v.SetAsInteger(value_ + Evaluations);
        return v;
    }
    int Evaluations = 0;

private:
    int32_t value_;
};

TEST_F(FieldManagerLayout, SetDefaultValuesWritesLiteralsAndExpressionsButNoBlob) {
    TZODFieldDefs& defs = manager_.FieldDefs;
    defs.GetFieldDef(lName).DefaultValue.Clear(bdtString);
    defs.GetFieldDef(lName).DefaultValue.SetAsString("abc");
    defs.GetFieldDef(lAmount).DefaultValue.Clear(bdtFloat);
    defs.GetFieldDef(lAmount).DefaultValue.SetAsDouble(1.5);
    defs.GetFieldDef(lNotes).DefaultValue.Clear(bdtString);
    defs.GetFieldDef(lNotes).DefaultValue.SetAsString("memo");
    // Count holds the expression's value converted to WORD; its text is
    // only what the expression was parsed from.
    TZODFieldDef& count = defs.GetFieldDef(lCount);
    count.DefaultValue.Clear(bdtString);
    count.DefaultValue.SetAsString("F()");
    auto expression = std::make_unique<CountingExpression>(40);
    // The raw pointer is taken before ownership moves into the field definition. It stays valid as
    // long as count.DefaultExpression holds the object, which it does to the end of the test.
    CountingExpression* counting = expression.get();
    count.DefaultExpression = std::move(expression);

    Bytes buffer(52, 0);
    // The record starts with all its fields NULL, so a field that reads back with a value got it
    // from SetDefaultValues, and a field without a default must keep its flag.
    buffer[0] = buffer[1] = 0xFF;
    manager_.SetDefaultValues(buffer.data());
    EXPECT_EQ(counting->Evaluations, 1);

    TZODVariant v;
    ReadRecordField(defs.GetFieldDef(lName), lName, buffer.data(), v, true);
    EXPECT_EQ(v.GetAsString(), "abc");
    ReadRecordField(defs.GetFieldDef(lAmount), lAmount, buffer.data(), v, true);
    EXPECT_EQ(v.GetAsDouble(), 1.5);
    ReadRecordField(count, lCount, buffer.data(), v, true);
    // The expression returns an integer variant, while the field is a WORD. Reading back bdtWord
    // shows that the value was converted to the field's type rather than stored as it came.
    EXPECT_EQ(v.DataType(), bdtWord);
    EXPECT_EQ(v.GetAsWord(), 41);
    EXPECT_TRUE(IsFieldNull(buffer.data(), lNotes)) << "BLOB defaults are not written";
    // These are the 10 buffer bytes of Notes, 19 to 28. The field has a default text, so checking
    // the flag alone would not reveal bytes written behind a flag that is still set.
    EXPECT_EQ(Bytes(buffer.begin() + 19, buffer.begin() + 29), Bytes(10, 0));
    for (int32_t f : {lID, lFlag, lSmall, lCode, lBig}) EXPECT_TRUE(IsFieldNull(buffer.data(), f)) << f;

    // Each new record evaluates the expression again.
    manager_.SetDefaultValues(buffer.data());
    ReadRecordField(count, lCount, buffer.data(), v, true);
    EXPECT_EQ(v.GetAsWord(), 42);
}

TEST_F(FieldManagerLayout, AnExpressionStorageCannotEvaluateIsAnEngineError) {
    // EvaluateValue is deliberately not overridden here, so the call reaches the base class, which
    // raises error 30339. The error also shows that the text "X()" is not used as a literal once a
    // DefaultExpression is set.
    struct Opaque : TZODStorageExpression {
        TZODScanNode* GetScanRoot() const override { return nullptr; }
        std::unique_ptr<TZODScanNode> ReplaceScanRoot(std::unique_ptr<TZODScanNode>) override { return nullptr; }
        void BindToCursor(TZODCursor*, TZODAOColumns*, TZODCursor*) override {}
    };
    TZODFieldDef& code = manager_.FieldDefs.GetFieldDef(lCode);
    code.DefaultValue.Clear(bdtString);
    code.DefaultValue.SetAsString("X()");
    code.DefaultExpression = std::make_unique<Opaque>();
    Bytes buffer(52, 0);
    EXPECT_EQ(EngineErrorMessage([&] { manager_.SetDefaultValues(buffer.data()); }),
              "The method 'EvaluateValue' not overrided in class 'TZODStorageExpression' - Native error: 30339");
}

// ---- Autoincrement values.

// A table of one autoincrement field.
struct OneField {
    // The field has number 0 and object ID 7, the key under which sessions record its values. The
    // sequence settings are assigned before ResetAutoIncValues because that call takes the last
    // value from AutoincInitialValue; set later, the initial value would not be the starting
    // point.
    OneField(uint8_t type, int64_t increment, int64_t initial, int64_t min, int64_t max, bool cycled) {
        TZODFieldDef& f = AddField(manager.FieldDefs, "N", type, 0, 7);
        f.AutoincIncrement = increment;
        f.AutoincInitialValue = initial;
        f.AutoincMinValue = min;
        f.AutoincMaxValue = max;
        f.AutoincCycled = cycled;
        manager.CalculateOffsets();
        manager.ResetAutoIncValues();
    }
    TZODBaseFieldManager manager;
};

constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();

// Each draw adds the increment to the last value, so the initial value itself is not handed out.
// The maximum and the range of the type are separate limits with separate errors, 20160 and 20163,
// and the cases pin down which applies first and what last value remains.
TEST(FieldManagerAutoInc, DrawsValuesWithinIncrementBoundsAndType) {
    struct Case {
        const char* name;
        uint8_t type;
        int64_t increment, initial, min, max;
        bool cycled;
        std::vector<int64_t> values; // drawn in turn
        int32_t error;               // raised by the draw after them (0: none)
        int64_t lastAfter;
    };
    // Cycling restarts at min: with max 10 and min 5, 10 is followed by 11, which is over the
    // maximum and becomes 5. Min is not a floor, since SHORTINT draws -100 with min 0. Cycling
    // does not help against the type's range: BYTE with max 1000 reaches 256, which is under the
    // maximum but does not fit, so 20163 is raised although the field cycles.
    const Case cases[] = {
        {"first value is initial plus increment", adtAutoInc, 1, 0, 0, kI64Max, false, {1, 2, 3}, 0, 3},
        {"increment 0 acts as 1", adtAutoInc, 0, 10, 0, kI64Max, false, {11, 12}, 0, 12},
        {"increment 5", adtAutoIncInteger, 5, 100, 0, kI64Max, false, {105, 110}, 0, 110},
        {"negative increment", adtAutoIncInteger, -2, 10, 0, kI64Max, false, {8, 6}, 0, 6},
        {"cycles from max 10 to min 5", adtAutoInc, 1, 9, 5, 10, true, {10, 5, 6}, 0, 6},
        {"max 10 without cycle raises, last stays advanced", adtAutoInc, 1, 9, 5, 10, false, {10}, 20160, 11},
        {"max 0 is no bound", adtAutoIncLargeInt, 1, 1000000000000, 0, 0, false, {1000000000001}, 0,
         1000000000001},
        {"BYTE at 255", adtAutoIncByte, 1, 254, 0, kI64Max, false, {255}, 20163, 255},
        {"BYTE cycles only within its max", adtAutoIncByte, 1, 254, 1, 255, true, {255, 1}, 0, 1},
        {"BYTE with a max beyond its range", adtAutoIncByte, 1, 254, 0, 1000, true, {255}, 20163, 255},
        {"BYTE going below 0", adtAutoIncByte, -1, 2, 0, kI64Max, false, {1, 0}, 20163, 0},
        {"SHORTINT at 127", adtAutoIncShortInt, 1, 126, 0, kI64Max, false, {127}, 20163, 127},
        {"SHORTINT down to -128", adtAutoIncShortInt, -100, 0, 0, kI64Max, false, {-100}, 20163, -100},
        {"SMALLINT at 32767", adtAutoIncSmallInt, 1, 32766, 0, kI64Max, false, {32767}, 20163, 32767},
        {"WORD at 65535", adtAutoIncWord, 1, 65534, 0, kI64Max, false, {65535}, 20163, 65535},
        {"INTEGER at its max", adtAutoIncInteger, 1, 2147483646, 0, kI64Max, false, {2147483647}, 20163,
         2147483647},
        {"AUTOINC at its max", adtAutoInc, 1, 2147483647, 0, kI64Max, false, {}, 20163, 2147483647},
        {"CARDINAL at 4294967295", adtAutoIncCardinal, 1, 4294967294, 0, kI64Max, false, {4294967295}, 20163,
         4294967295},
        {"LARGEINT past 64 bits hits the max", adtAutoIncLargeInt, 1, kI64Max - 1, 0, kI64Max, false, {kI64Max},
         20160, kI64Max},
        {"LARGEINT past 64 bits cycles", adtAutoIncLargeInt, 1, kI64Max - 1, 3, kI64Max, true, {kI64Max, 3}, 0, 3},
        {"LARGEINT past 64 bits without a max", adtAutoIncLargeInt, 1, kI64Max, 0, 0, false, {}, 20163, kI64Max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case keeps the last value of one sequence from leaking into the
        // next.
        OneField t(c.type, c.increment, c.initial, c.min, c.max, c.cycled);
        for (int64_t expected : c.values) EXPECT_EQ(t.manager.IncAutoIncValue(0), expected);
        if (c.error != 0) {
            EXPECT_EQ(EngineErrorCode([&] { t.manager.IncAutoIncValue(0); }), c.error);
        }
        // The last value is also checked after a failed draw, where the two errors differ. Passing
        // max 10 leaves 11 behind, whereas a BYTE that fails at 256 keeps 255. A LARGEINT at the
        // 64-bit limit keeps that limit with either error, as there is no larger value to store.
        EXPECT_EQ(t.manager.LastAutoIncValues[0], c.lastAfter);
    }
}

TEST(FieldManagerAutoInc, ErrorMessagesNameTheField) {
    // The initial value already equals the maximum, so the very first draw gives 11 and fails. The
    // BYTE field below likewise starts at 255 and fails at 256.
    OneField max(adtAutoInc, 1, 10, 0, 10, false);
    EXPECT_EQ(EngineErrorMessage([&] { max.manager.IncAutoIncValue(0); }),
              "Autoinc max value exceeded for field 'N' - Native error: 20160");
    OneField byte(adtAutoIncByte, 1, 255, 0, kI64Max, false);
    EXPECT_EQ(EngineErrorMessage([&] { byte.manager.IncAutoIncValue(0); }),
              "Next autoinc value of field 'N' does not fit its type AUTOINCBYTE - Native error: 20163");
}

TEST(FieldManagerAutoInc, ExplicitValuesAreReadWithTheirTypesSign) {
    struct Case {
        const char* name;
        uint8_t type;
        int64_t last;
        int64_t explicitValue; // stored in the field's bytes
        int64_t lastAfter;     // also the session's value when it moved
    };
    const Case cases[] = {
        {"a larger value moves the sequence", adtAutoInc, 7, 100, 100},
        {"a smaller value leaves it", adtAutoInc, 7, 3, 7},
        {"an equal value leaves it", adtAutoInc, 7, 7, 7},
        {"INTEGER -1 is not 4294967295", adtAutoIncInteger, 7, -1, 7},
        {"SMALLINT -1 is not 65535", adtAutoIncSmallInt, 7, -1, 7},
        {"SHORTINT -5 is above -10", adtAutoIncShortInt, -10, -5, -5},
        {"BYTE 200 is not -56", adtAutoIncByte, 7, 200, 200},
        {"WORD 65535", adtAutoIncWord, 7, 65535, 65535},
        {"CARDINAL 4294967295 is not -1", adtAutoIncCardinal, 7, 4294967295, 4294967295},
        {"LARGEINT -3 is above -10", adtAutoIncLargeInt, -10, -3, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneField t(c.type, 1, 0, 0, kI64Max, false);
        // Overrides the last value that the constructor's reset derived from the initial value, so
        // each case can start its comparison from any point, including negative ones.
        t.manager.LastAutoIncValues[0] = c.last;
        const TZODFieldDef& f = t.manager.FieldDefs.GetFieldDef(0);
        // A zeroed buffer has its null flag clear, so FillAutoIncValues finds an explicit value in
        // the field and compares it with the last value instead of drawing a new one.
        Bytes buffer(static_cast<std::size_t>(t.manager.RecordBufferSize()), 0);
        uint8_t bytes[8];
        StoreLE<int64_t>(bytes, c.explicitValue);
        // Copying the low bytes of the little-endian 64-bit form narrows the value to the field's
        // width. SMALLINT -1 becomes FF FF, which read without its sign would be 65535, larger
        // than 7, and would wrongly move the sequence.
        std::memcpy(buffer.data() + f.MemoryOffset, bytes, static_cast<std::size_t>(f.MemoryDataSize));
        FakeSequenceSession session(true);
        t.manager.FillAutoIncValues(session, buffer.data());
        EXPECT_EQ(t.manager.LastAutoIncValues[0], c.lastAfter);
        // The session gets an entry, under object ID 7, only if the explicit value moved the
        // sequence. Smaller and equal values must leave the map empty.
        const std::map<int32_t, int64_t> recorded =
            c.lastAfter != c.last ? std::map<int32_t, int64_t>{{7, c.lastAfter}} : std::map<int32_t, int64_t>{};
        EXPECT_EQ(session.Values, recorded);
        EXPECT_EQ(0, std::memcmp(buffer.data() + f.MemoryOffset, bytes, static_cast<std::size_t>(f.MemoryDataSize)))
            << "the explicit value is kept";
    }
}

TEST_F(FieldManagerLayout, FillAutoIncValuesGivesNullFieldsTheNextValue) {
    FakeSequenceSession session(false);
    Bytes buffer(52, 0);
    buffer[0] = buffer[1] = 0xFF;
    manager_.FillAutoIncValues(session, buffer.data());
    EXPECT_EQ(LoadLE<int32_t>(buffer.data() + 2), 1);
    EXPECT_EQ(buffer[37], 1);
    // A set bit means NULL and the bit number is the field number within its byte: ID is bit 0 and
    // Small is bit 5, so 0xFF becomes 0xDE. The flags in byte 1 do not change because Big is not
    // an autoincrement field.
    EXPECT_EQ(buffer[0], 0xFF & ~0x01 & ~0x20) << "ID and Small are no longer NULL";
    EXPECT_EQ(buffer[1], 0xFF);
    // The session's entries are keyed by the object IDs of the fields, 101 and 106, not by the
    // field numbers 0 and 5.
    EXPECT_EQ(session.Values, (std::map<int32_t, int64_t>{{101, 1}, {106, 1}}));

    // An explicit ID of 100: the next generated ID is 101.
    Bytes second(52, 0);
    // Clears just the flag of ID, which makes the 100 stored below an explicit value. The other
    // fields stay NULL.
    second[0] = 0xFF & ~0x01;
    second[1] = 0xFF;
    StoreLE<int32_t>(second.data() + 2, 100);
    manager_.FillAutoIncValues(session, second.data());
    EXPECT_EQ(manager_.IncAutoIncValue(lID), 101);

    // Small at the top of SHORTINT: the insert is refused, not wrapped to -128.
    manager_.LastAutoIncValues[lSmall] = 127;
    Bytes third(52, 0);
    third[0] = third[1] = 0xFF;
    // Fields are filled in order, so ID is served before Small fails. The draw above left the ID
    // sequence at 101, which gives this record 102; Small would need 128 and keeps its null flag.
    EXPECT_EQ(EngineErrorCode([&] { manager_.FillAutoIncValues(session, third.data()); }), 20163);
    EXPECT_EQ(LoadLE<int32_t>(third.data() + 2), 102) << "fields before the failing one keep their values";
    EXPECT_TRUE(IsFieldNull(third.data(), lSmall));
}

// ---- Sequences.

TEST_F(FieldManagerLayout, SingleUserSessionFallsBackToTheTablesLastValue) {
    // The reset after this assignment carries 40 into the table's last value, which is what a
    // session without an entry of its own then sees.
    manager_.FieldDefs.GetFieldDef(lID).AutoincInitialValue = 40;
    manager_.ResetAutoIncValues();
    FakeSequenceSession session(false);
    EXPECT_EQ(manager_.GetLastValue(session, lID), 40);
    // Name is not an autoincrement field, yet a single-user session gets 0 for it rather than an
    // error. The multi-user test below expects error 30012 for the same field.
    EXPECT_EQ(manager_.GetLastValue(session, lName), 0);
    // GetNextVal advances the table's value and records the result in the session. From here on
    // the session has its own entry, so the table's 90 set below does not show through.
    EXPECT_EQ(manager_.GetNextVal(session, lID), 41);
    EXPECT_EQ(manager_.GetLastValue(session, lID), 41);
    // The session's own value wins over the table's.
    manager_.LastAutoIncValues[lID] = 90;
    EXPECT_EQ(manager_.GetLastValue(session, lID), 41);
}

TEST_F(FieldManagerLayout, MultiUserSessionsSeeOnlyWhatTheyDrew) {
    // Both sessions draw from the one sequence kept by the manager, hence 1 and 2, but each
    // remembers only its own draw. The fallback to the table's value is not open to them, so
    // asking before drawing is an error.
    FakeSequenceSession first(true), second(true);
    EXPECT_EQ(EngineErrorMessage([&] { manager_.GetLastValue(first, lID); }),
              "No SequenceLastValue in session for sequence 'ID'. Call GetNextVal first - Native error: 30012");
    EXPECT_EQ(EngineErrorCode([&] { manager_.GetLastValue(first, lName); }), 30012);
    EXPECT_EQ(manager_.GetNextVal(first, lID), 1);
    EXPECT_EQ(manager_.GetNextVal(second, lID), 2);
    EXPECT_EQ(manager_.GetLastValue(first, lID), 1);
    EXPECT_EQ(manager_.GetLastValue(second, lID), 2);
    // The record is kept per field: having drawn an ID does not give the session a last value for
    // Small.
    EXPECT_EQ(EngineErrorCode([&] { manager_.GetLastValue(second, lSmall); }), 30012);

    // UpdateLastValue records a larger value in the session, ignores a smaller one.
    manager_.UpdateLastValue(first, lID, 50);
    EXPECT_EQ(manager_.GetLastValue(first, lID), 50);
    // The comparison is with the table's last value, which the update above raised to 50, and not
    // with the session's own. So 10 is ignored even though it is larger than the 2 this session
    // drew, and the next draw is 51.
    manager_.UpdateLastValue(second, lID, 10);
    EXPECT_EQ(manager_.GetLastValue(second, lID), 2);
    EXPECT_EQ(manager_.GetNextVal(second, lID), 51);
}

TEST_F(FieldManagerLayout, FieldNumbersOutsideTheDefinitionsOrTheLastValues) {
    FakeSequenceSession session(false);
    // The table has nine fields, so 0 to 8 are valid and 9 is the first number past the end.
    EXPECT_EQ(EngineErrorMessage([&] { manager_.IncAutoIncValue(9); }), "Field #9 not found - Native error: 30402");
    EXPECT_EQ(EngineErrorCode([&] { manager_.IncAutoIncValue(-1); }), 30402);
    EXPECT_EQ(EngineErrorCode([&] { manager_.GetNextVal(session, 9); }), 30402);
    EXPECT_EQ(EngineErrorCode([&] { manager_.GetLastValue(session, 9); }), 30402);
    EXPECT_EQ(EngineErrorCode([&] { manager_.UpdateLastValue(session, 9, 1); }), 30402);
    // Shortens the last values below the number of fields, leaving entries 0 to 4. Fields 5 and 8
    // are still defined, so the failure is now 30403 for the missing entry and no longer 30402 for
    // an unknown field.
    manager_.LastAutoIncValues.resize(5);
    EXPECT_EQ(EngineErrorCode([&] { manager_.IncAutoIncValue(5); }), 30403);
    EXPECT_EQ(EngineErrorCode([&] { manager_.GetLastValue(session, 8); }), 30403);
    // None of the refused calls may leave a value behind in the session.
    EXPECT_TRUE(session.Values.empty());
}

// ---- The stored block of last values.

TEST_F(FieldManagerLayout, AutoIncValueBlockBytes) {
    manager_.LastAutoIncValues = {1, 0, 0, 0, 0, -2, 0, 0, 0x0102030405060708};
    // The block is a 4-byte count followed by 8 bytes for each value, 76 bytes for nine fields,
    // with an entry for each field whether or not it is an autoincrement one.
    ASSERT_EQ(manager_.AutoIncValuesSize(), 4 + 9 * 8);
    // Three guard bytes in front and two behind the block catch writes outside it. The offset
    // enters as 3 and must come back as 3 + 76 = 79, just behind the block.
    Bytes data(3 + 76 + 2, 0xEE);
    int32_t offset = 3;
    manager_.SaveAutoIncValues(data, offset);
    EXPECT_EQ(offset, 79);
    Bytes expected(3, 0xEE);
    const Bytes count{9, 0, 0, 0};
    expected.insert(expected.end(), count.begin(), count.end());
    const Bytes one{1, 0, 0, 0, 0, 0, 0, 0}, zero(8, 0), minusTwo{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        big{8, 7, 6, 5, 4, 3, 2, 1};
    for (const Bytes* v : {&one, &zero, &zero, &zero, &zero, &minusTwo, &zero, &zero, &big})
        expected.insert(expected.end(), v->begin(), v->end());
    expected.push_back(0xEE);
    expected.push_back(0xEE);
    EXPECT_EQ(data, expected);

    // This manager has no field definitions, so the number of values loaded comes from the count
    // in the block.
    TZODBaseFieldManager loaded;
    offset = 3;
    loaded.LoadAutoIncValues(data, offset);
    EXPECT_EQ(offset, 79);
    EXPECT_EQ(loaded.LastAutoIncValues, manager_.LastAutoIncValues);
}

TEST_F(FieldManagerLayout, MalformedOrCrampedBlocksAreRefused) {
    const std::vector<int64_t> before = {5, 6};
    struct Case {
        const char* name;
        Bytes data;
        int32_t offset;
    };
    // In the second case a count of 2 calls for 16 bytes of values but only 8 follow. In the
    // fourth, the four bytes would make a valid empty block at offset 0, but from offset 1 only
    // three remain for the count.
    const Case cases[] = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"values beyond the data", {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"count beyond the data", {1, 0, 0}, 0},
        {"offset beyond the data", {0, 0, 0, 0}, 1},
        {"negative offset", {0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager_.LastAutoIncValues = before;
        int32_t offset = c.offset;
        EXPECT_EQ(EngineErrorCode([&] { manager_.LoadAutoIncValues(c.data, offset); }), 20165);
        // A refused load must change neither the offset nor the last values, so the caller's state
        // is the same as before the call.
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(manager_.LastAutoIncValues, before);
    }

    manager_.LastAutoIncValues = before;
    // Two values need 4 + 2 * 8 = 20 bytes. The buffer has exactly 20, but starting at offset 1
    // leaves 19, so the block is one byte too long. The room is checked before writing: no byte of
    // the buffer may change.
    Bytes small(20, 0xEE);
    int32_t offset = 1;
    EXPECT_EQ(EngineErrorMessage([&] { manager_.SaveAutoIncValues(small, offset); }),
              "No room for the autoinc value block at offset 1 - Native error: 20166");
    EXPECT_EQ(small, Bytes(20, 0xEE));
    EXPECT_EQ(offset, 1);
}

TEST_F(FieldManagerLayout, LoadingDefinitionsLaysThemOutAndResetsLastValues) {
    // The initial value is changed without a reset, so this manager's own last value for Small is
    // still 0. The -7 expected after loading can therefore only come from the loaded definition.
    manager_.FieldDefs.GetFieldDef(lSmall).AutoincInitialValue = -7;
    platform::TMemoryStream stream;
    manager_.SaveToStream(stream);
    // Saving leaves the stream positioned behind the written data, so it is rewound before
    // loading.
    stream.SetPosition(0);
    TZODBaseFieldManager loaded;
    // A leftover value from earlier use, which loading must replace with one entry for each loaded
    // field.
    loaded.LastAutoIncValues = {99};
    loaded.LoadFromStream(stream);
    ASSERT_EQ(loaded.FieldDefs.Count(), kLayoutFields);
    // No CalculateOffsets call is made on the loaded manager, so correct offsets and sizes show
    // that LoadFromStream lays out the definitions itself.
    EXPECT_EQ(loaded.FieldDefs.GetFieldDef(lBig).MemoryOffset, 44);
    EXPECT_EQ(loaded.FieldDefs.GetFieldDef(lBig).DataOffset, 40);
    EXPECT_EQ(loaded.RecordBufferSize(), 52);
    EXPECT_EQ(loaded.RecordDataSize(), 48);
    EXPECT_EQ(loaded.LastAutoIncValues, (std::vector<int64_t>{0, 0, 0, 0, 0, -7, 0, 0, 0}));
}

} // namespace
} // namespace field_manager_test
} // namespace zod
