// The cursor base: record sizes, buffers and positions, field values by
// table and visible numbers, projection, field copies between cursors, the
// filter and range state, and the error of operations only a table-backed
// cursor provides.
#include "engine/storage/cursor/zod_cursor.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/record_fields.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zod {
namespace {

using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

// Table fields are numbered from 0 in the order of these calls, and the tests use those numbers
// directly. Sizes and offsets are worked out later by CalculateRecordSizes, so every field has to
// be added before that call. The size matters for strings; the other types here leave it at 0.
void AddField(TZODCursor& cursor, const std::string& name, uint8_t type, int32_t size = 0) {
    TZODFieldDef& def = cursor.FieldDefs.AddFieldDef();
    def.Name = name;
    def.SetDataType(type, size);
}

// A cursor over the fields ID INTEGER, Name STRING(10), Amount FLOAT and
// Flag SMALLINT, with its sizes and visible fields set up as for an open
// table, and a record buffer of its own.
class CursorTest : public ::testing::Test {
protected:
    // The order matters: the sizes come from the field definitions, and the buffer is allocated
    // from the sizes. InitRecordBuffer sets the null flags, so each test starts with four NULL
    // fields. The visible fields are a plain copy here, so table and visible numbers agree until a
    // test sets a projection.
    void SetUp() override {
        AddField(cursor_, "ID", adtInteger);
        AddField(cursor_, "Name", adtString, 10);
        AddField(cursor_, "Amount", adtFloat);
        AddField(cursor_, "Flag", adtSmallInt);
        cursor_.CalculateRecordSizes();
        cursor_.CopyVisibleFieldDefs();
        buffer_ = cursor_.AllocRecordBuffer();
        cursor_.InitRecordBuffer(buffer_, false);
        cursor_.RecordBuffer = buffer_;
    }
    // Frees through buffer_ rather than cursor_.RecordBuffer, so a test may set RecordBuffer to
    // null without losing the allocation.
    void TearDown() override { cursor_.FreeRecordBuffer(buffer_); }

    TZODCursor cursor_;
    uint8_t* buffer_ = nullptr;
};

// Four fields fit their null flags in one byte, so the first field starts at offset 1. A
// STRING(10) takes 11 bytes, one more than its length, which gives 1 + 4 + 11 + 8 + 2 = 26 bytes
// of data. A key buffer adds 6 bytes after the data and a record buffer adds 7.
TEST_F(CursorTest, RecordSizes) {
    EXPECT_EQ(cursor_.NullFlagsSize, 1);
    EXPECT_EQ(cursor_.FirstFieldOffset, 1);
    EXPECT_EQ(cursor_.RecordDataSize, 1 + 4 + 11 + 8 + 2);
    EXPECT_EQ(cursor_.KeyBufferSize, 26 + 6);
    EXPECT_EQ(cursor_.RecordBufferSize, 26 + 7);
    EXPECT_EQ(MemoryManager().GetMemSize(buffer_), 33);

    // Without fields there is not even a null flag byte: the data size is 0 and only the 6 or 7
    // trailing bytes remain.
    TZODCursor empty;
    empty.CalculateRecordSizes();
    EXPECT_EQ(empty.RecordDataSize, 0);
    EXPECT_EQ(empty.RecordBufferSize, 7);
    EXPECT_EQ(empty.KeyBufferSize, 6);
}

// Nine fields need nine null flags, one more than a byte holds, so the flags spread over two bytes
// and the field data starts at offset 2. Both bytes must become 0xFF, including the seven bits
// that belong to no field.
TEST(Cursor, InitRecordBufferSetsEveryNullFlag) {
    TZODCursor cursor;
    for (int i = 0; i < 9; ++i) AddField(cursor, "F" + std::to_string(i), adtWord);
    cursor.CalculateRecordSizes();
    uint8_t* buffer = cursor.AllocRecordBuffer();
    // The 0x5A fill makes untouched bytes visible: whatever still holds it after the call was not
    // written by InitRecordBuffer.
    std::memset(buffer, 0x5A, static_cast<size_t>(cursor.RecordBufferSize));
    cursor.InitRecordBuffer(buffer, false);
    EXPECT_EQ(buffer[0], 0xFF);
    EXPECT_EQ(buffer[1], 0xFF);
    for (int32_t i = 2; i < cursor.RecordDataSize; ++i) EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(buffer[cursor.RecordDataSize], 0x5A) << "the record ID is not the record's data";

    uint8_t* key = cursor.AllocKeyBuffer();
    std::memset(key, 0x5A, static_cast<size_t>(cursor.KeyBufferSize));
    // Unlike InitRecordBuffer, this also zeroes the bytes that follow the record data, up to
    // KeyBufferSize.
    cursor.InitKeyBuffer(key);
    EXPECT_EQ(key[1], 0xFF);
    for (int32_t i = cursor.RecordDataSize; i < cursor.KeyBufferSize; ++i) EXPECT_EQ(key[i], 0) << i;
    // Key buffers are released by the same call as record buffers. It takes the pointer by
    // reference and sets it to null.
    cursor.FreeRecordBuffer(key);
    cursor.FreeRecordBuffer(buffer);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(EngineErrorCode([&] { cursor.InitRecordBuffer(nullptr, false); }), 10597);
}

// The last argument picks the numbering: true for a table field number, false for a visible one. A
// null buffer argument to SetFieldValue means the cursor's current RecordBuffer.
TEST_F(CursorTest, FieldValuesByTableAndVisibleNumber) {
    TZODVariant value;
    value.SetAsInteger(17);
    cursor_.SetFieldValue(value, 0, nullptr, true);
    value.Clear(bdtUnknown);
    value.SetAsString("2.5");
    cursor_.SetFieldValue(value, 2, nullptr, false); // converted to FLOAT

    TZODVariant back;
    cursor_.GetFieldValue(back, 0, true);
    EXPECT_EQ(back.DataType(), bdtInteger);
    EXPECT_EQ(back.GetAsInteger(), 17);
    EXPECT_FALSE(back.BufferBorrowed()) << "the value outlives the record buffer";
    cursor_.GetFieldValue(back, 2, false);
    EXPECT_EQ(back.GetAsDouble(), 2.5);
    // Name was never set, so it reads as NULL, yet the variant still takes the field's type.
    cursor_.GetFieldValue(back, 1, true);
    EXPECT_TRUE(back.IsNull());
    EXPECT_EQ(back.DataType(), bdtString);

    // A NULL value sets the flag and leaves the bytes.
    cursor_.SetFieldValue(TZODVariant(), 0, nullptr, true);
    EXPECT_TRUE(IsFieldNull(buffer_, 0));
    int32_t stored = 0;
    // ID lies at offset 1, right after the flag byte, so it is copied out instead of being read
    // through an int32_t pointer, which would be misaligned.
    std::memcpy(&stored, buffer_ + cursor_.FieldDefs.GetItem(0).MemoryOffset, 4);
    EXPECT_EQ(stored, 17);

    // Another buffer than the current record.
    uint8_t* other = cursor_.AllocRecordBuffer();
    value.Clear(bdtUnknown);
    value.SetAsInteger(3);
    // An explicit buffer takes the place of RecordBuffer for this call only, so Flag stays NULL in
    // the current record.
    cursor_.SetFieldValue(value, 3, other, true);
    EXPECT_EQ(other[cursor_.FieldDefs.GetItem(3).MemoryOffset], 3);
    EXPECT_TRUE(IsFieldNull(buffer_, 3));
    cursor_.FreeRecordBuffer(other);
}

// With four fields the valid numbers are 0 to 3. Each way in has its own code: 20192 for setting
// by table number, 20193 for setting by visible number, 20191 for getting by table number and
// 10317 for getting by visible number.
TEST_F(CursorTest, InvalidFieldNumbers) {
    TZODVariant value;
    value.SetAsInteger(1);
    EXPECT_EQ(EngineErrorMessage([&] { cursor_.SetFieldValue(value, 4, nullptr, true); }),
              "Invalid field number - FieldNo = 4, FieldCount = 4 - Native error: 20192");
    EXPECT_EQ(EngineErrorCode([&] { cursor_.SetFieldValue(value, -1, nullptr, true); }), 20192);
    EXPECT_EQ(EngineErrorCode([&] { cursor_.SetFieldValue(value, 4, nullptr, false); }), 20193);
    EXPECT_EQ(EngineErrorCode([&] { cursor_.GetFieldValue(value, 4, true); }), 20191);
    EXPECT_EQ(EngineErrorCode([&] { cursor_.GetFieldValue(value, 9, false); }), 10317);

    // A visible field whose table field is gone.
    cursor_.VisibleFieldDefs.GetItem(1).TableFieldNo = 7;
    EXPECT_EQ(EngineErrorMessage([&] { cursor_.GetFieldValue(value, 1, false); }),
              "Invalid field number - FieldNo = 7, FieldCount = 4 - Native error: 10317");

    // With no buffer passed and no current record there is nothing to read or write, so valid
    // field numbers raise 10597 as well.
    cursor_.RecordBuffer = nullptr;
    EXPECT_EQ(EngineErrorCode([&] { cursor_.GetFieldValue(value, 0, true); }), 10597);
    EXPECT_EQ(EngineErrorCode([&] { cursor_.SetFieldValue(value, 0, nullptr, true); }), 10597);
}

// The first list names table fields, found without regard to case, and the second gives the names
// to show. An empty shown name falls back to the field's own, and a repeated one gets a numbered
// suffix, so the second "A" becomes "A_1".
TEST_F(CursorTest, ProjectionMapsVisibleFieldsToTableFields) {
    cursor_.SetProjection({"Flag", "name", "ID"}, {"A", "A", ""});
    ASSERT_EQ(cursor_.VisibleFieldDefs.Count(), 3);
    EXPECT_TRUE(cursor_.ProjectionSet);
    EXPECT_EQ(cursor_.VisibleFieldDefs.GetItem(0).Name, "A");
    EXPECT_EQ(cursor_.VisibleFieldDefs.GetItem(0).TableFieldNo, 3);
    EXPECT_EQ(cursor_.VisibleFieldDefs.GetItem(1).Name, "A_1");
    EXPECT_EQ(cursor_.VisibleFieldDefs.GetItem(1).TableFieldNo, 1);
    EXPECT_EQ(cursor_.VisibleFieldDefs.GetItem(2).Name, "ID");

    TZODVariant value;
    value.SetAsString("Smith");
    cursor_.SetFieldValue(value, 1, nullptr, false);
    TZODVariant back;
    cursor_.GetFieldValue(back, 1, true);
    EXPECT_EQ(back.GetAsString(), "Smith");

    // Without a projection this call would bring back all four table fields.
    cursor_.CopyVisibleFieldDefs();
    EXPECT_EQ(cursor_.VisibleFieldDefs.Count(), 3) << "a projection is kept";

    // A new projection replaces the old one, and one table field may appear several times. Shown
    // names clash regardless of case: "b" follows two names equal to it, so it becomes "b_2" and
    // keeps its own spelling.
    cursor_.SetProjection({"ID", "ID", "ID"}, {"B", "B", "b"});
    EXPECT_EQ(cursor_.VisibleFieldDefs.GetItem(2).Name, "b_2");

    // The lengths are compared first; two empty lists pass that check and then fail for having no
    // fields.
    EXPECT_EQ(EngineErrorMessage([&] { cursor_.SetProjection({"ID"}, {}); }),
              "Error - different list lengths. L1 = 1, L2 = 0 - Native error: 10321");
    EXPECT_EQ(EngineErrorMessage([&] { cursor_.SetProjection({}, {}); }),
              "No fields were specified while setting projection - Native error: 10322");
    EXPECT_EQ(EngineErrorMessage([&] { cursor_.SetProjection({"Nope"}, {""}); }),
              "Cannot find field Nope - Native error: 10323");
}

// Both the lookup of the old name and the search for a clash ignore case. The field being renamed
// does not count as a clash with itself, which is what lets a change of case through.
TEST_F(CursorTest, RenameField) {
    cursor_.RenameField("name", "FullName");
    EXPECT_EQ(cursor_.FieldDefs.GetItem(1).Name, "FullName");
    cursor_.RenameField("FULLNAME", "FULLNAME");
    EXPECT_EQ(cursor_.FieldDefs.GetItem(1).Name, "FULLNAME") << "a change of case alone is allowed";
    EXPECT_EQ(EngineErrorMessage([&] { cursor_.RenameField("Nope", "X"); }),
              "Field 'Nope' not found - Native error: 30345");
    EXPECT_EQ(EngineErrorMessage([&] { cursor_.RenameField("ID", "amount"); }),
              "Cannot rename field 'ID'. Field 'amount' already exists - Native error: 30346");
}

TEST_F(CursorTest, CopyFieldFromCursor) {
    // The target shows Amount as a STRING and Total as a FLOAT, and has a
    // narrower Name.
    TZODCursor target;
    AddField(target, "Name", adtString, 10);
    AddField(target, "Amount", adtString, 8);
    AddField(target, "Total", adtFloat);
    AddField(target, "Short", adtString, 3);
    target.CalculateRecordSizes();
    target.CopyVisibleFieldDefs();
    uint8_t* targetBuffer = target.AllocRecordBuffer();
    target.InitRecordBuffer(targetBuffer, false);
    // CopyFieldFromCursor takes no buffers: it reads the source's current record and writes the
    // target's, so both cursors need RecordBuffer set.
    target.RecordBuffer = targetBuffer;

    TZODVariant value;
    value.SetAsString("Jones");
    cursor_.SetFieldValue(value, 1, nullptr, true);
    value.Clear(bdtUnknown);
    value.SetAsDouble(12.5);
    cursor_.SetFieldValue(value, 2, nullptr, true);

    // The flag after the first number chooses table or visible numbering for the source field.
    cursor_.CopyFieldFromCursor(1, true, target, 0); // same type and size: bytes
    cursor_.CopyFieldFromCursor(2, false, target, 1); // FLOAT into STRING
    cursor_.CopyFieldFromCursor(2, true, target, 2);
    cursor_.CopyFieldFromCursor(1, true, target, 3); // cut to 3 characters

    TZODVariant back;
    target.GetFieldValue(back, 0, false);
    EXPECT_EQ(back.GetAsString(), "Jones");
    target.GetFieldValue(back, 1, false);
    EXPECT_EQ(back.GetAsString(), "12.5");
    target.GetFieldValue(back, 2, false);
    EXPECT_EQ(back.GetAsDouble(), 12.5);
    target.GetFieldValue(back, 3, false);
    EXPECT_EQ(back.GetAsString(), "Jon");

    // ID was never set, so it is NULL. Total still holds 12.5 from the copy above, so the copy has
    // to set the null flag on a field that already had a value.
    cursor_.CopyFieldFromCursor(0, true, target, 2); // NULL source
    EXPECT_TRUE(IsFieldNull(targetBuffer, 2));

    // A bad source number and a bad target number raise different codes, 10501 and 10502.
    EXPECT_EQ(EngineErrorMessage([&] { cursor_.CopyFieldFromCursor(4, true, target, 0); }),
              "Invalid field number - FieldNo = 4, FieldCount = 4 - Native error: 10501");
    EXPECT_EQ(EngineErrorCode([&] { cursor_.CopyFieldFromCursor(0, true, target, 4); }), 10502);
    target.FreeRecordBuffer(targetBuffer);
}

// The snapshot holds IsBOF in byte 0, IsEOF in byte 1, the page number in bytes 2 to 5 and the
// slot in bytes 6 and 7, both low byte first. Page 0x01020304 is thus stored as 04 03 02 01, and
// slot 0x0506 as 06 05.
TEST_F(CursorTest, PositionsAreEightByteSnapshots) {
    cursor_.IsBOF = false;
    cursor_.IsEOF = true;
    cursor_.RecordID = TZODRecordID::Make(0x01020304, 0x0506);
    ZODBuffer position = cursor_.SavePosition();
    ASSERT_EQ(MemoryManager().GetMemSize(position.get()), 8);
    const uint8_t expected[8] = {0, 1, 0x04, 0x03, 0x02, 0x01, 0x06, 0x05};
    EXPECT_EQ(std::memcmp(position.get(), expected, 8), 0);

    // Both flags and the record ID are changed here, so the checks after RestorePosition pass only
    // if all three come back from the snapshot.
    cursor_.SetToBegin();
    cursor_.RecordID = {};
    EXPECT_TRUE(cursor_.IsBOF);
    EXPECT_FALSE(cursor_.IsEOF);
    cursor_.RestorePosition(position);
    EXPECT_FALSE(cursor_.IsBOF);
    EXPECT_TRUE(cursor_.IsEOF);
    EXPECT_EQ(cursor_.RecordID, TZODRecordID::Make(0x01020304, 0x0506));
    // Freeing empties the caller's handle, and restoring from an empty handle raises 10597.
    TZODCursor::FreePosition(position);
    EXPECT_EQ(position, nullptr);
    EXPECT_EQ(EngineErrorCode([&] { cursor_.RestorePosition(position); }), 10597);

    cursor_.SetToEnd();
    EXPECT_FALSE(cursor_.IsBOF);
    EXPECT_TRUE(cursor_.IsEOF);
}

// Pages are compared first and slots decide only between equal pages. Slot 0xFFFF counts as 65535
// and sorts after 1; read as signed it would be -1 and sort before it. Swapping the arguments must
// flip the sign exactly.
TEST(Cursor, RecordIDOrder) {
    struct Case {
        TZODRecordID a, b;
        int32_t expected;
    };
    const Case cases[] = {
        {TZODRecordID::Make(1, 5), TZODRecordID::Make(2, 0), -1},
        {TZODRecordID::Make(-1, 0), TZODRecordID::Make(0, 0), -1}, // signed page numbers
        {TZODRecordID::Make(3, 0xFFFF), TZODRecordID::Make(3, 1), 1}, // unsigned slots
        {TZODRecordID::Make(3, 7), TZODRecordID::Make(3, 7), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TZODCursor::CompareRecordIDs(c.a, c.b), c.expected);
        EXPECT_EQ(TZODCursor::CompareRecordIDs(c.b, c.a), -c.expected);
    }
}

// SetIndexName looks the name up without regard to case and takes the definition's ObjectID as
// IndexID, while IndexName keeps the spelling it was given. An unknown name raises nothing:
// IndexID goes back to -1.
TEST(Cursor, IndexState) {
    TZODCursor cursor;
    EXPECT_EQ(cursor.IndexID, -1);
    EXPECT_FALSE(cursor.IsIndexed());
    TZODIndexDef& index = cursor.IndexDefs.AddIndexDef();
    index.Name = "ByName";
    index.ObjectID = 42;
    cursor.SetIndexName("BYNAME");
    EXPECT_EQ(cursor.IndexName, "BYNAME");
    EXPECT_EQ(cursor.IndexID, 42);
    EXPECT_TRUE(cursor.IsIndexed());
    cursor.SetIndexName("Other");
    EXPECT_EQ(cursor.IndexID, -1);
}

// A record bitmap that counts how often the cursor empties it.
struct CountingBitmap : TZODCursorRecordBitmap {
    void Clear() override { ++clears; }
    int clears = 0;
};

// A pushed-down condition that records what it was bound to, or refuses
// the binding as the SQL engine does for an unknown field.
struct RecordingExpression : TZODStorageExpression {
    TZODScanNode* GetScanRoot() const override { return nullptr; }
    std::unique_ptr<TZODScanNode> ReplaceScanRoot(std::unique_ptr<TZODScanNode>) override { return nullptr; }
    // The refusal is thrown before anything is recorded, so boundTo stays null for a binding that
    // failed.
    void BindToCursor(TZODCursor* cursor, TZODAOColumns* op, TZODCursor* outer) override {
        if (refuse) throw EZODException::CreateFmt(30115, "Field '%s' not found", "Nope");
        boundTo = cursor;
        outerOperator = op;
        outerCursor = outer;
    }
    bool refuse = false;
    TZODCursor* boundTo = nullptr;
    TZODAOColumns* outerOperator = nullptr;
    TZODCursor* outerCursor = nullptr;
};

class CursorRestrictionTest : public ::testing::Test {
protected:
    // The fixture is rebuilt for each test, so the clear counts below start from 0.
    void SetUp() override { cursor_.RecordBitmap = &bitmap_; }

    TZODCursor cursor_;
    CountingBitmap bitmap_;
};

TEST_F(CursorRestrictionTest, RestrictionsAndTheBitmap) {
    EXPECT_FALSE(cursor_.IsRestricted());

    uint8_t start[8] = {};
    // One bound is enough to make a range. The cursor keeps the pointer to the start key, not a
    // copy, so the array has to live as long as the range is in use.
    cursor_.SetRange(start, nullptr, true, false, 1, 0);
    EXPECT_TRUE(cursor_.HasRange());
    EXPECT_TRUE(cursor_.IsRestricted());
    EXPECT_EQ(cursor_.RangeStartKey, start);
    EXPECT_TRUE(cursor_.RangeStartExclusive);
    EXPECT_EQ(cursor_.RangeStartFieldCount, 1);
    cursor_.CancelRange();
    EXPECT_FALSE(cursor_.HasRange());
    // One clear came from setting the range and one from cancelling it.
    EXPECT_EQ(bitmap_.clears, 2);

    // Each restriction is taken away before the next is tried, so that IsRestricted answers for
    // one cause at a time. Plain assignments such as this one do not empty the bitmap.
    cursor_.DistinctFieldCount = 2;
    EXPECT_TRUE(cursor_.HasIndexFieldCount());
    EXPECT_TRUE(cursor_.IsRestricted());
    cursor_.DistinctFieldCount = 0;

    cursor_.OnFilterRecord = [](const uint8_t*, void*) { return true; };
    EXPECT_TRUE(cursor_.HasFilter());
    EXPECT_TRUE(cursor_.IsRestricted());
    cursor_.OnFilterRecord = nullptr;

    RecordingExpression where;
    TZODCursor outer;
    // The expression is bound to this cursor, with the outer cursor passed along. WhereExpression
    // only points at it and the caller keeps ownership, whereas FilterExpression below is owned by
    // the cursor.
    cursor_.SetWhereExpression(&where, nullptr, &outer);
    EXPECT_EQ(where.boundTo, &cursor_);
    EXPECT_EQ(where.outerCursor, &outer);
    EXPECT_EQ(cursor_.WhereExpression, &where);
    EXPECT_TRUE(cursor_.HasFilter());
    cursor_.SetWhereExpression(nullptr, nullptr, nullptr);
    EXPECT_FALSE(cursor_.IsRestricted());

    cursor_.FilterExpression = std::make_unique<RecordingExpression>();
    EXPECT_TRUE(cursor_.HasFilter());
    cursor_.ClearFilter();
    EXPECT_EQ(cursor_.FilterExpression, nullptr);
    EXPECT_FALSE(cursor_.HasFilter());
    // Three more clears since the range: setting the condition, removing it, and ClearFilter.
    // Assigning OnFilterRecord and FilterExpression directly added none.
    EXPECT_EQ(bitmap_.clears, 5);
}

// SetWhereExpression must bind before it stores the pointer or empties the bitmap. When binding
// throws, the earlier condition stays in force and the single clear counted is the one from
// setting it.
TEST_F(CursorRestrictionTest, AConditionThatCannotBeBoundIsNotKept) {
    RecordingExpression kept;
    cursor_.SetWhereExpression(&kept, nullptr, nullptr);
    RecordingExpression refused;
    refused.refuse = true;
    EXPECT_EQ(EngineErrorCode([&] { cursor_.SetWhereExpression(&refused, nullptr, nullptr); }), 30115);
    EXPECT_EQ(cursor_.WhereExpression, &kept);
    EXPECT_EQ(bitmap_.clears, 1);
}

// RecordBitmap is null by default, so both calls have to check it before clearing. Getting past
// them without a crash is the main point of the test.
TEST(Cursor, WithoutABitmapNothingIsCleared) {
    TZODCursor cursor;
    cursor.ClearBitmap();
    cursor.CancelRange();
    EXPECT_EQ(cursor.RecordBitmap, nullptr);
}

// Operations that need a table say which one is missing and in which class.
TEST(Cursor, TableOperationsRaiseUntilADescendantProvidesThem) {
    // The error message takes the class name from the virtual ClassName, so a descendant that
    // lacks an operation is reported under its own name.
    class NamedCursor : public TZODCursor {
    public:
        const char* ClassName() const override { return "TZODTestCursor"; }
    };
    NamedCursor cursor;
    EXPECT_EQ(EngineErrorMessage([&] { cursor.GetRecord(gmNext); }),
              "The method 'GetRecord' not overrided in class 'TZODTestCursor' - Native error: 30339");
    // Several of these calls pass null arguments and still have to raise 30339, whatever they are
    // given.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"OpenTable", [&] { cursor.OpenTable(nullptr, nullptr, nullptr); }},
        {"CloseTable", [&] { cursor.CloseTable(); }},
        {"Lock", [&] { cursor.Lock(); }},
        {"LockTable", [&] { cursor.LockTable(1, 2, 20, true); }},
        {"GetRecordCount", [&] { cursor.GetRecordCount(); }},
        {"CompareBookmarks", [&] { cursor.CompareBookmarks(nullptr, nullptr); }},
        {"PostRecord", [&] { cursor.PostRecord(true); }},
        {"SetFilter", [&] { cursor.SetFilter("A = 1", false, false); }},
        {"CheckConstraints", [&] { cursor.CheckConstraints(true); }},
        {"ReadBlobField", [&] { std::string bytes; cursor.ReadBlobField(nullptr, 0, bytes); }},
    };
    for (const auto& [name, call] : calls) {
        const std::string message = EngineErrorMessage(call);
        // The quotes are part of the search, so a message about 'LockTable' cannot pass for
        // 'Lock'. Each call runs twice, once for its message and once for its code.
        EXPECT_NE(message.find(std::string("'") + name + "'"), std::string::npos) << message;
        EXPECT_EQ(EngineErrorCode(call), 30339) << name;
    }
    // InsertRecord is the exception among these operations: the base version returns quietly, and
    // a throw here would fail the test.
    cursor.InsertRecord(); // nothing to do before a post
}

} // namespace
} // namespace zod
