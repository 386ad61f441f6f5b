// Field values in a record buffer: null flags, the bytes of every base
// type at the field's offset, conversion to the field's type, text cut to
// the field's size, the fields whose values only BLOB streams reach, and
// the values made of those streams' bytes.
#include "engine/storage/metadata/record_fields.h"

#include "engine/storage/metadata/field_defs.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zod {
namespace record_fields_test {
namespace {

using Bytes = std::vector<uint8_t>;
using zod::testing::EngineErrorCode;

// A record of nine leading BYTE fields (so that the field under test has
// its null flag in the second byte) followed by the field under test.
struct Record {
    // Lays out ten fields and starts the one under test as NULL. Two flag bytes and nine one-byte
    // fillers come first, so X begins at offset 11; with INTEGER the record is 15 bytes and the
    // buffer 19.
    explicit Record(uint8_t advancedType, int32_t size) {
        for (int i = 0; i < 9; ++i) {
            TZODFieldDef& filler = defs.AddFieldDef();
            filler.Name = "F" + std::to_string(i);
            filler.SetDataType(adtByte, 0);
        }
        TZODFieldDef& def = defs.AddFieldDef();
        def.Name = "X";
        def.SetDataType(advancedType, size);
        // Has to follow the last SetDataType and precede the assign below: the buffer's size and
        // X's MemoryOffset both come from this layout.
        defs.CalculateOffsets();
        buffer.assign(static_cast<size_t>(defs.GetRecordBufferSize()) + 4, 0xEE); // 4 guard bytes
        buffer[0] = 0x00;
        buffer[1] = 0xFF; // field 9 (bit 1 of byte 1) and the padding bits NULL
    }
    const TZODFieldDef& Field() const { return defs.GetItem(9); }
    // Copies the field's whole room, terminator and zero fill included, so a comparison also
    // catches bytes left over behind a short value.
    Bytes FieldBytes() const {
        const auto* p = buffer.data() + Field().MemoryOffset;
        return {p, p + Field().MemoryDataSize};
    }
    bool Null() const { return IsFieldNull(buffer.data(), 9); }
    // The index is passed beside the definition because it picks the null flag, while the
    // definition gives the offset and type.
    void Write(const TZODVariant& v) { WriteRecordField(Field(), 9, buffer.data(), v); }
    // With copy false the value may point into this record's buffer, so the record must outlive it
    // and stay unchanged while it is in use.
    void Read(TZODVariant& v, bool copy = true) const { ReadRecordField(Field(), 9, buffer.data(), v, copy); }
    // X is the last field, so a write that runs past its end lands in these four bytes and changes
    // their 0xEE.
    bool GuardIntact() const {
        return std::all_of(buffer.end() - 4, buffer.end(), [](uint8_t b) { return b == 0xEE; });
    }

    TZODFieldDefs defs;
    Bytes buffer;
};

TEST(RecordNullFlags, BitNOfByteNDiv8) {
    uint8_t flags[2] = {0, 0};
    // 9 / 8 = 1 picks the second byte and 9 % 8 = 1 the bit, giving 0x02; fields 0 and 7 below
    // share byte 0 as 0x01 + 0x80 = 0x81.
    SetFieldNull(flags, 9, true);
    EXPECT_EQ(flags[1], 0x02);
    SetFieldNull(flags, 0, true);
    SetFieldNull(flags, 7, true);
    EXPECT_EQ(flags[0], 0x81);
    SetFieldNull(flags, 0, false);
    EXPECT_EQ(flags[0], 0x80);
    EXPECT_TRUE(IsFieldNull(flags, 7));
    // Field 8 is bit 0 of byte 1. That byte holds 0x02 from field 9, so a neighbour's flag must
    // not show here.
    EXPECT_FALSE(IsFieldNull(flags, 8));
}

// Every base type that lives in the record buffer: the value written, the
// field's bytes worked out by hand, and the value read back.
TEST(RecordFields, EveryBaseTypeRoundTrips) {
    struct Case {
        uint8_t advanced;
        int32_t size;
        std::function<void(TZODVariant&)> set;
        // Numbers are stored low byte first: -300 as SMALLINT is 0xFED4, hence D4 FE. Text and
        // byte fields have room for one unit more than Size, so CHAR(4) takes 5 bytes, WIDECHAR(2)
        // takes 6 and BYTES(3) takes 4.
        Bytes expected;
    };
    const Case cases[] = {
        {adtChar, 4, [](TZODVariant& v) { v.SetAsString("ab"); }, {'a', 'b', 0, 0, 0}},
        {adtWideChar, 2, [](TZODVariant& v) { v.SetAsWideString(u"\u00E9"); }, {0xE9, 0, 0, 0, 0, 0}},
        {adtString, 3, [](TZODVariant& v) { v.SetAsString("xyz"); }, {'x', 'y', 'z', 0}},
        {adtWideString, 2, [](TZODVariant& v) { v.SetAsWideString(u"Ab"); }, {'A', 0, 'b', 0, 0, 0}},
        {adtShortInt, 0, [](TZODVariant& v) { v.SetAsShortInt(-2); }, {0xFE}},
        {adtSmallInt, 0, [](TZODVariant& v) { v.SetAsSmallInt(-300); }, {0xD4, 0xFE}},
        {adtInteger, 0, [](TZODVariant& v) { v.SetAsInteger(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
        {adtLargeInt, 0, [](TZODVariant& v) { v.SetAsLargeInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {adtByte, 0, [](TZODVariant& v) { v.SetAsByte(200); }, {0xC8}},
        {adtWord, 0, [](TZODVariant& v) { v.SetAsWord(0xBEEF); }, {0xEF, 0xBE}},
        {adtCardinal, 0, [](TZODVariant& v) { v.SetAsCardinal(0xFFFFFFFEu); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {adtSingle, 0, [](TZODVariant& v) { v.SetAsSingle(1.5f); }, {0x00, 0x00, 0xC0, 0x3F}},
        {adtFloat, 0, [](TZODVariant& v) { v.SetAsDouble(1.5); }, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {adtExtended, 0, [](TZODVariant& v) { v.SetAsExtended(1.5L); }, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}},
        {adtDate, 0, [](TZODVariant& v) { v.SetAsDate(738000); }, {0xD0, 0x42, 0x0B, 0x00}},
        {adtTime, 0, [](TZODVariant& v) { v.SetAsTime(43200000); }, {0x00, 0x2E, 0x93, 0x02}},
        {adtDateTime, 0, [](TZODVariant& v) { v.SetAsDateTime({738000, 1000}); },
         {0xD0, 0x42, 0x0B, 0x00, 0xE8, 0x03, 0x00, 0x00}},
        {adtLogical, 0, [](TZODVariant& v) { v.SetAsBoolean(true); }, {0xFF, 0xFF}},
        {adtCurrency, 0, [](TZODVariant& v) { v.SetAsCurrency(2.25); }, {0, 0, 0, 0, 0, 0, 0x02, 0x40}},
        {adtBytes, 3, [](TZODVariant& v) { const uint8_t b[] = {1, 2, 3, 4}; v.SetBuffer(b, 4, true, bdtBytes); },
         {1, 2, 3, 4}},
        {adtVarBytes, 2, [](TZODVariant& v) { const uint8_t b[] = {9, 8}; v.SetBuffer(b, 2, true, bdtVarBytes); },
         {9, 8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GetAdvancedTypeName(c.advanced));
        Record r(c.advanced, c.size);
        TZODVariant value(r.Field().BaseType);
        c.set(value);
        ASSERT_FALSE(value.IsNull());
        r.Write(value);
        EXPECT_FALSE(r.Null());
        // The constructor set this byte to 0xFF; clearing bit 1 alone leaves 0xFD, so field 8's
        // flag in bit 0 is still set.
        EXPECT_EQ(r.buffer[1], 0xFD) << "only the field's own flag is cleared";
        EXPECT_EQ(r.FieldBytes(), c.expected);
        EXPECT_TRUE(r.GuardIntact());

        // Both ways of reading must give the same value: copied into the variant, or borrowed from
        // r's buffer, which stays alive and unchanged for the whole pass.
        for (bool copy : {true, false}) {
            TZODVariant back;
            r.Read(back, copy);
            EXPECT_FALSE(back.IsNull());
            EXPECT_EQ(back.DataType(), r.Field().BaseType);
            EXPECT_EQ(back.BufferBorrowed(), !copy);
            // Writing the value into a second record compares it by its stored bytes, so one check
            // serves every type without a getter for each.
            Record again(c.advanced, c.size);
            again.Write(back);
            EXPECT_EQ(again.FieldBytes(), c.expected) << "what was read writes the same bytes";
        }

        // NULL: only the flag changes; reading gives a NULL of the field's type.
        const Bytes before = r.FieldBytes();
        // An INTEGER NULL goes into every field type, even BYTES, which refuses an INTEGER that
        // has a value (30052 in a later test). NULL therefore has to be handled before any
        // conversion.
        r.Write(TZODVariant(bdtInteger));
        EXPECT_TRUE(r.Null());
        EXPECT_EQ(r.FieldBytes(), before);
        // Starts with another type and old text, so the read must replace both the content and the
        // type of a reused variant.
        TZODVariant back(bdtString);
        back.SetAsString("stale");
        r.Read(back);
        EXPECT_TRUE(back.IsNull());
        EXPECT_EQ(back.DataType(), r.Field().BaseType);
    }
}

TEST(RecordFields, ValuesAreConvertedToTheFieldsType) {
    struct Case {
        const char* what;
        uint8_t advanced;
        int32_t size;
        std::function<void(TZODVariant&)> set;
        Bytes expected;
    };
    // A cut text keeps its terminator: "abcdef" in STRING(3) leaves three characters and a zero.
    // BYTES reserves none, so BYTES(1) fills both of its bytes with 5 and 6. The INTEGER 3 becomes
    // the double 0x4008000000000000.
    const Case cases[] = {
        {"text into INTEGER", adtInteger, 0, [](TZODVariant& v) { v.SetAsString("42"); }, {42, 0, 0, 0}},
        {"INTEGER into SMALLINT", adtSmallInt, 0, [](TZODVariant& v) { v.SetAsInteger(7); }, {7, 0}},
        {"INTEGER into FLOAT", adtFloat, 0, [](TZODVariant& v) { v.SetAsInteger(3); }, {0, 0, 0, 0, 0, 0, 0x08, 0x40}},
        {"INTEGER into STRING", adtString, 5, [](TZODVariant& v) { v.SetAsInteger(123); },
         {'1', '2', '3', 0, 0, 0}},
        {"text cut to the field's size", adtString, 3, [](TZODVariant& v) { v.SetAsString("abcdef"); },
         {'a', 'b', 'c', 0}},
        {"STRING into CHAR", adtChar, 2, [](TZODVariant& v) { v.SetAsString("pq"); }, {'p', 'q', 0}},
        {"STRING into WIDESTRING", adtWideString, 3, [](TZODVariant& v) { v.SetAsString("hi"); },
         {'h', 0, 'i', 0, 0, 0, 0, 0}},
        {"wide text cut", adtWideChar, 1, [](TZODVariant& v) { v.SetAsWideString(u"xyz"); }, {'x', 0, 0, 0}},
        {"WIDESTRING into STRING", adtString, 4, [](TZODVariant& v) { v.SetAsWideString(u"ok"); },
         {'o', 'k', 0, 0, 0}},
        {"BYTES cut to the field", adtBytes, 1,
         [](TZODVariant& v) { const uint8_t b[] = {5, 6, 7}; v.SetBuffer(b, 3, true, bdtBytes); }, {5, 6}},
    };
    for (const Case& c : cases) {
        Record r(c.advanced, c.size);
        // Old content that is neither zero nor the guard value, so a tail that Write fails to zero
        // shows up as 0x55.
        std::memset(r.buffer.data() + r.Field().MemoryOffset, 0x55, static_cast<size_t>(r.Field().MemoryDataSize));
        // Left untyped, unlike in the round-trip test: the setter decides the source type, which
        // is what makes Write convert.
        TZODVariant value;
        c.set(value);
        r.Write(value);
        EXPECT_FALSE(r.Null()) << c.what;
        EXPECT_EQ(r.FieldBytes(), c.expected) << c.what << ": the rest of the field is zero-filled";
        EXPECT_TRUE(r.GuardIntact()) << c.what;
    }
}

// One-byte text written into a one-byte text field (the common case, which
// takes its own short way) keeps the characters before the text's
// terminator, at most the field's Size, and zeros the rest of the field;
// a text without characters stores NULL over the field's old bytes. A
// value of the field's type that is shorter than the field is zero-filled.
TEST(RecordFields, TextEndsAtItsTerminatorOrTheFieldsSize) {
    struct Case {
        const char* what;
        uint8_t advanced;
        std::function<void(TZODVariant&)> set;
        Bytes expected; // empty: NULL, the field's bytes untouched
    };
    // The text ends at the first zero byte, the value's length or Size 5, whichever comes first:
    // "ab\0cd" keeps "ab", and "xyz" given as 3 bytes needs no terminator. "\0z" has nothing
    // before its zero and so becomes NULL. The two INTEGER bytes 7 and 8 are widened with zeros to
    // four.
    const Case cases[] = {
        {"shorter", adtString, [](TZODVariant& v) { v.SetAsString("ab"); }, {'a', 'b', 0, 0, 0, 0}},
        {"as long as the field", adtString, [](TZODVariant& v) { v.SetAsString("abcde"); },
         {'a', 'b', 'c', 'd', 'e', 0}},
        {"longer", adtString, [](TZODVariant& v) { v.SetAsString("abcdefg"); }, {'a', 'b', 'c', 'd', 'e', 0}},
        {"a zero byte inside", adtString, [](TZODVariant& v) { v.SetBuffer("ab\0cd", 5, true, bdtString); },
         {'a', 'b', 0, 0, 0, 0}},
        {"no terminator in the value", adtString, [](TZODVariant& v) { v.SetBuffer("xyz", 3, true, bdtString); },
         {'x', 'y', 'z', 0, 0, 0}},
        {"STRING into CHAR", adtChar, [](TZODVariant& v) { v.SetAsString("pq"); }, {'p', 'q', 0, 0, 0, 0}},
        {"CHAR into STRING", adtString, [](TZODVariant& v) { v.SetBuffer("rs", 3, true, bdtChar); },
         {'r', 's', 0, 0, 0, 0}},
        {"no characters", adtString, [](TZODVariant& v) { v.SetBuffer("\0z", 2, true, bdtString); }, {}},
        {"INTEGER of two bytes", adtInteger,
         [](TZODVariant& v) { const uint8_t b[] = {7, 8}; v.SetBuffer(b, 2, true, bdtInteger); }, {7, 8, 0, 0}},
    };
    for (const Case& c : cases) {
        Record r(c.advanced, 5);
        // Taken from the layout because the Size of 5 matters only to text: those fields have 6
        // bytes, while INTEGER has 4 whatever Size says.
        const auto size = static_cast<size_t>(r.Field().MemoryDataSize);
        std::memset(r.buffer.data() + r.Field().MemoryOffset, 0x55, size);
        TZODVariant value;
        c.set(value);
        r.Write(value);
        // An empty list cannot be a real expectation, since every field here has at least four
        // bytes, so it can stand for NULL.
        if (c.expected.empty()) {
            EXPECT_TRUE(r.Null()) << c.what;
            EXPECT_EQ(r.FieldBytes(), Bytes(size, 0x55)) << c.what;
        } else {
            EXPECT_FALSE(r.Null()) << c.what;
            EXPECT_EQ(r.FieldBytes(), c.expected) << c.what;
        }
        EXPECT_TRUE(r.GuardIntact()) << c.what;
    }
}

// A value that cannot be converted must raise before the flag or any field byte changes; otherwise
// a failed write would leave a half-changed record behind.
TEST(RecordFields, RefusedValuesLeaveTheBufferAlone) {
    Record r(adtInteger, 0);
    // Takes the whole buffer, so the comparison at the end covers flags, fillers and guard bytes
    // as well as the field.
    const Bytes before = r.buffer;
    TZODVariant text;
    text.SetAsString("x");
    EXPECT_EQ(EngineErrorCode([&] { r.Write(text); }), 30051);
    TZODVariant number;
    number.SetAsInteger(1);
    Record bytes(adtBytes, 4);
    // A number has no conversion to BYTES, which raises a different code from text that does not
    // parse as a number. The flag must still say NULL afterwards.
    EXPECT_EQ(EngineErrorCode([&] { bytes.Write(number); }), 30052);
    EXPECT_EQ(r.buffer, before);
    EXPECT_TRUE(bytes.Null());
}

TEST(RecordFields, TextFieldsWithoutRoomStoreNull) {
    Record r(adtString, 0);
    TZODVariant value;
    value.SetAsString("a");
    // With Size 0 the text is cut to no characters at all, and a text without characters is stored
    // as NULL, not as an empty string.
    r.Write(value);
    EXPECT_TRUE(r.Null());
}

TEST(RecordFields, TextWithoutATerminatorInsideTheFieldIsReadSafely) {
    Record r(adtString, 3);
    // Fills all four bytes of STRING(3), the terminator's place included. The next byte is a 0xEE
    // guard, so looking for a zero beyond the field would pick up foreign bytes.
    std::memcpy(r.buffer.data() + r.Field().MemoryOffset, "abcd", 4);
    // The bytes were put in directly and not through Write, so the flag has to be cleared by hand
    // or the read would stop at NULL.
    SetFieldNull(r.buffer.data(), 9, false);
    TZODVariant value;
    // Borrowing is asked for but cannot be granted: the field has no zero to end the text, so the
    // value gets its own copy of 4 characters plus a terminator, 5 bytes.
    r.Read(value, false);
    EXPECT_EQ(value.GetAsString(), "abcd");
    EXPECT_FALSE(value.BufferBorrowed()) << "copied with a terminator of its own";
    EXPECT_EQ(value.DataSize(), 5);

    std::memset(r.buffer.data() + r.Field().MemoryOffset, 0, 4);
    // The null flag is still clear here; the NULL comes from the zero in the first byte alone,
    // matching how Write stores a text without characters.
    r.Read(value);
    EXPECT_TRUE(value.IsNull()) << "an empty text reads as NULL";
}

TEST(RecordFields, BlobFieldsAreLeftToBlobStreams) {
    for (uint8_t type : {adtBlob, adtMemo, adtWideMemo, adtGraphic}) {
        Record r(type, 0);
        TZODVariant value;
        // The null flag is looked at before the type, so reading a NULL BLOB field does not raise;
        // once the flag is cleared below, the same call raises 10590.
        r.Read(value);
        EXPECT_TRUE(value.IsNull()) << "a NULL BLOB field reads as NULL";
        SetFieldNull(r.buffer.data(), 9, false);
        EXPECT_EQ(EngineErrorCode([&] { r.Read(value); }), 10590);
        TZODVariant text;
        text.SetAsString("text");
        EXPECT_EQ(EngineErrorCode([&] { r.Write(text); }), 10591);
    }
}

// The value made of a BLOB stream's bytes gives the same bytes back as the
// text that the SQL engine writes into the stream again.
TEST(RecordFields, BlobStreamBytesMakeValuesThatGiveThemBack) {
    // The explicit length is needed because the first byte is zero: built from the bare literal,
    // the string would be empty.
    const std::string binary("\0\x01\xFF\x80 bytes \0 end\0", 15);
    // Two bytes above 0x7F make the WIDEMEMO case meaningful: they must survive the conversion to
    // wide text and back to one-byte text.
    const std::string text = "text \xE9\xFC 1252";
    struct Case {
        uint8_t Type;
        // Inside Case this member hides the Bytes alias; a std::string is used so that it compares
        // directly with GetAsString.
        std::string Bytes;
        // Memo fields yield ordinary string values, not values of a memo type; BLOB and GRAPHIC
        // both yield bdtBlob.
        uint8_t ValueType;
    };
    const Case cases[] = {
        {adtBlob, binary, bdtBlob},
        {adtGraphic, binary, bdtBlob},
        {adtMemo, text, bdtString},
        {adtFormattedMemo, text, bdtString},
        {adtWideMemo, text, bdtWideString},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Type));
        TZODVariant value;
        SetBlobFieldValue(value, AdvancedTypeToBaseType(c.Type), c.Bytes);
        ASSERT_FALSE(value.IsNull());
        EXPECT_EQ(value.DataType(), c.ValueType);
        EXPECT_EQ(value.GetAsString(), c.Bytes);
        // A value owns its bytes: the stream's buffer may go.
        EXPECT_FALSE(value.BufferBorrowed());
    }
    TZODVariant blob;
    SetBlobFieldValue(blob, bdtBlob, binary);
    // DataSize counts the added zero, so 15 stream bytes give 16, and the real length of a BLOB
    // value is one less than its DataSize.
    EXPECT_EQ(blob.DataSize(), static_cast<int32_t>(binary.size()) + 1) << "the bytes and one zero byte";
    EXPECT_EQ(blob.Data()[binary.size()], 0);
}

// Bytes that carry no value are zeroed so that records can be compared as raw memory: those behind
// a text's terminator and all those of a NULL field. The INTEGER and the full CHAR must come
// through unchanged.
TEST(RecordFields, ClearUnusedBytesMakesEqualRecordsEqual) {
    TZODFieldDefs defs;
    defs.AddFieldDef().SetDataType(adtString, 5);
    defs.AddFieldDef().SetDataType(adtWideString, 2);
    defs.AddFieldDef().SetDataType(adtInteger, 0);
    defs.AddFieldDef().SetDataType(adtChar, 2);
    defs.CalculateOffsets();
    // flags: field 1 NULL; STRING "ab" then rubbish; WIDESTRING rubbish;
    // INTEGER 0x77777777; CHAR "xy" filling its room.
    Bytes buffer = {0x02, 'a', 'b', 0, 'z', 'z', 0, 1, 2, 3, 4, 5, 6, 0x77, 0x77, 0x77, 0x77, 'x', 'y', 0};
    // ClearUnusedBytes gets only a pointer and trusts the layout for the length, so a mismatch
    // must stop the test first. Here 1 flag byte + 6 + 6 + 4 + 3 = 20.
    ASSERT_EQ(buffer.size(), static_cast<size_t>(defs.GetRecordBufferSize()));
    ClearUnusedBytes(defs, buffer.data());
    const Bytes expected = {0x02, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x77, 0x77, 0x77, 0x77, 'x', 'y', 0};
    EXPECT_EQ(buffer, expected);
}

} // namespace
} // namespace record_fields_test
} // namespace zod
