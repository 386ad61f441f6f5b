// Field values through every accessor: text, numbers, money, dates and
// times in their stored forms, booleans, byte and BLOB fields, the errors
// of bad input, and the text events.
#include "tests/platform/dataset/data_set_fixture.h"

#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform::testing {
namespace {

// Sends values through the field accessors and checks what comes back, both as converted values
// and as raw stored bytes. Each test takes its own data set from MakeAllTypes, which opens it and
// appends a record; that leaves it in insert mode, so setters work without a call to Edit. The
// table of cases covers single conversions and their error messages, while the separate tests
// follow money, dates, byte fields, BLOB streams, text events and field sizes through several
// steps. Nothing is posted except in the BLOB test.
std::unique_ptr<VectorDataSet> MakeAllTypes() {
    auto ds = std::make_unique<VectorDataSet>(std::vector<ColumnSpec>{
        {"Str", ftString, 10}, {"Wide", ftWideString, 5}, {"Small", ftSmallint}, {"Int", ftInteger},
        {"Word", ftWord}, {"Big", ftLargeint}, {"Flt", ftFloat}, {"Cur", ftCurrency}, {"Bcd", ftBCD, 2},
        {"Bool", ftBoolean}, {"D", ftDate}, {"T", ftTime}, {"DT", ftDateTime}, {"Bytes", ftBytes, 4},
        {"VarBytes", ftVarBytes, 4}, {"Blob", ftBlob}, {"Memo", ftMemo}, {"Guid", ftGuid, 38},
        {"Auto", ftAutoInc}});
    ds->Open();
    ds->Append();
    return ds;
}

struct ConversionCase {
    const char* name;
    const char* field;
    // Runs against a null field of a newly appended record. It may also only read, for cases where
    // the reading accessor is what raises the error.
    std::function<void(TField&)> set;
    const char* asString; // expected AsString afterwards (when no error)
    const char* error;    // expected message, "" for none
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class FieldConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(FieldConversionTest, SetThenReadAsString) {
    const ConversionCase& c = GetParam();
    auto ds = MakeAllTypes();
    TField& field = ds->FieldByName(c.field);
    // Stays empty when nothing is thrown, which is how the table writes "no error". One comparison
    // therefore catches a missing error, an unexpected one and a wrong message.
    std::string error;
    try {
        c.set(field);
    } catch (const Exception& e) {
        error = e.what();
    }
    EXPECT_EQ(error, c.error);
    if (error.empty()) {
        EXPECT_EQ(field.AsString(), c.asString);
    }
}

// The returned function keeps the pointer, not a copy of the text, so the argument has to outlive
// the test run. String literals do.
auto Str(const char* text) {
    return [text](TField& f) { f.SetAsString(text); };
}

INSTANTIATE_TEST_SUITE_P(
    Values, FieldConversionTest,
    ::testing::Values(
        ConversionCase{"int text", "Int", Str(" 42"), "42", ""},
        ConversionCase{"string from a view without characters", "Str",
                       [](TField& f) {
                           // Stores some text first, so that the empty result below proves the
                           // second call replaced it. A default string_view has a null data
                           // pointer as well as length 0.
                           f.SetAsString("abc");
                           f.SetAsString(std::string_view());
                       },
                       "", ""},
        ConversionCase{"int bad text", "Int", Str("4x"), "", "'4x' is not a valid integer value"},
        ConversionCase{"int empty text clears", "Int", Str(""), "", ""},
        ConversionCase{"int float rounds half to even", "Int", [](TField& f) { f.SetAsFloat(2.5); }, "2", ""},
        ConversionCase{"int float rounds up", "Int", [](TField& f) { f.SetAsFloat(3.5); }, "4", ""},
        ConversionCase{"int from currency", "Int", [](TField& f) { f.SetAsCurrency(25000); }, "2", ""},
        ConversionCase{"smallint range", "Small", [](TField& f) { f.SetAsInteger(40000); }, "",
                       "40000 is not a valid value for field 'Small'. The allowed range is -32768 to 32767"},
        ConversionCase{"word range", "Word", [](TField& f) { f.SetAsInteger(-1); }, "",
                       "-1 is not a valid value for field 'Word'. The allowed range is 0 to 65535"},
        ConversionCase{"largeint text", "Big", Str("9223372036854775807"), "9223372036854775807", ""},
        ConversionCase{"autoinc text", "Auto", Str("7"), "7", ""},
        ConversionCase{"float text", "Flt", Str("1.5"), "1.5", ""},
        ConversionCase{"float bad text", "Flt", Str("abc"), "", "'abc' is not a valid floating point value"},
        ConversionCase{"currency amount", "Cur", [](TField& f) { f.SetAsCurrency(1234567); }, "123.4567", ""},
        ConversionCase{"currency text", "Cur", Str("19.99"), "19.99", ""},
        ConversionCase{"bcd rounds to its decimals", "Bcd", Str("1.235"), "1.24", ""},
        ConversionCase{"bcd negative rounds away", "Bcd", [](TField& f) { f.SetAsCurrency(-12350); }, "-1.24",
                       ""},
        ConversionCase{"boolean prefix text", "Bool", Str("t"), "True", ""},
        ConversionCase{"boolean false text", "Bool", Str("FALSE"), "False", ""},
        ConversionCase{"boolean bad text", "Bool", Str("yes"), "",
                       "'yes' is not a valid boolean value for field 'Bool'"},
        ConversionCase{"string cut to size", "Str", Str("abcdefghijklmno"), "abcdefghij", ""},
        ConversionCase{"string from boolean", "Str", [](TField& f) { f.SetAsBoolean(true); }, "True", ""},
        ConversionCase{"string from float", "Str", [](TField& f) { f.SetAsFloat(0.25); }, "0.25", ""},
        ConversionCase{"wide string cut to size", "Wide", Str("h\xE9llo!"), "h\xE9llo", ""},
        ConversionCase{"date text", "D", Str("12/31/24"), "12/31/24", ""},
        ConversionCase{"date bad text", "D", Str("13/45/24"), "", "'13/45/24' is not a valid date"},
        ConversionCase{"date empty clears", "D", Str("  "), "", ""},
        ConversionCase{"time text", "T", Str("1:05:09 PM"), "1:05:09 PM", ""},
        ConversionCase{"date-time text", "DT", Str("01/15/24 1:05:09 PM"), "01/15/24 1:05:09 PM", ""},
        ConversionCase{"bytes too long", "Bytes", Str("abcde"), "", "Invalid field size"},
        ConversionCase{"var bytes", "VarBytes", Str("ab"), "ab", ""},
        ConversionCase{"memo", "Memo", Str("line1\r\nline2"), "line1\r\nline2", ""},
        ConversionCase{"guid text", "Guid", Str("{00000000-0000-0000-0000-000000000001}"),
                       "{00000000-0000-0000-0000-000000000001}", ""},
        ConversionCase{"boolean as date-time", "Bool", [](TField& f) { f.SetAsDateTime(1.0); }, "",
                       "Cannot access field 'Bool' as type DateTime"},
        ConversionCase{"integer as date-time", "Int", [](TField& f) { (void)f.AsDateTime(); }, "",
                       "Cannot access field 'Int' as type DateTime"},
        ConversionCase{"variant text into integer", "Int",
                       [](TField& f) { f.SetAsVariant(Variant::FromString("17")); }, "17", ""},
        ConversionCase{"variant null clears", "Int", [](TField& f) { f.SetAsVariant(Variant::Null()); }, "", ""},
        ConversionCase{"variant date into string", "Str",
                       [](TField& f) { f.SetAsVariant(Variant::FromInteger(5)); }, "5", ""}));

// A null field converts to zero, false or empty text without raising; only IsNull and a null
// variant tell it from a stored zero. The end of the test shows that Clear brings a field back to
// that state after a write.
TEST(FieldConversion, NullReadsAsZeroesAndEmptyText) {
    auto ds = MakeAllTypes();
    for (const char* name : {"Str", "Int", "Flt", "Cur", "Bcd", "Bool", "D", "DT", "Memo"}) {
        TField& f = ds->FieldByName(name);
        EXPECT_TRUE(f.IsNull()) << name;
        EXPECT_EQ(f.AsString(), "") << name;
        EXPECT_TRUE(f.AsVariant().IsNull()) << name;
    }
    EXPECT_EQ(ds->FieldByName("Int").AsInteger(), 0);
    EXPECT_EQ(ds->FieldByName("Cur").AsCurrency(), 0);
    EXPECT_FALSE(ds->FieldByName("Bool").AsBoolean());
    EXPECT_EQ(ds->FieldByName("DT").AsDateTime(), 0.0);
    ds->FieldByName("Int").SetAsInteger(3);
    EXPECT_FALSE(ds->FieldByName("Int").IsNull());
    ds->FieldByName("Int").Clear();
    EXPECT_TRUE(ds->FieldByName("Int").IsNull());
}

TEST(FieldConversion, MoneyRoundTripsEveryCentExactly) {
    auto ds = MakeAllTypes();
    TField& cur = ds->FieldByName("Cur");
    TField& flt = ds->FieldByName("Flt");
    TField& bcd = ds->FieldByName("Bcd");
    // Walks from -2000.00 to 2000.00 in steps of 7 cents, which passes through negative amounts
    // and many different cent endings.
    for (int64_t cents = -200000; cents <= 200000; cents += 7) {
        // One cent is 100 units of 1/10000, so the amount fits the two decimals of the BCD field
        // and must come back unchanged.
        const TCurrency amount = cents * 100;
        cur.SetAsCurrency(amount);
        ASSERT_EQ(cur.AsCurrency(), amount) << cents;
        bcd.SetAsCurrency(amount);
        ASSERT_EQ(bcd.AsCurrency(), amount) << cents;
    }
    // Large amounts, and binary noise from float arithmetic.
    cur.SetAsCurrency(9'999'999'999'99 * 100);
    EXPECT_EQ(cur.AsCurrency(), 9'999'999'999'99 * 100);
    // The sum is slightly above 0.3 as a double; conversion to currency rounds it to 3000 units.
    flt.SetAsFloat(0.1 + 0.2);
    EXPECT_EQ(flt.AsCurrency(), 3000);
    // The nearest double lies just below 1.005, so cutting off after scaling would give 10049.
    // Rounding gives 10050.
    flt.SetAsFloat(1.005);
    EXPECT_EQ(flt.AsCurrency(), 10050);
    cur.SetAsVariant(Variant::FromDouble(0.07));
    EXPECT_EQ(cur.AsCurrency(), 700);
    // The value went in as a double but is read back as a currency variant, because the field
    // decides the variant type.
    EXPECT_EQ(cur.AsVariant(), Variant::FromCurrency(700));
}

TEST(FieldConversion, DatesAndTimesAreStoredInTheNativeForms) {
    auto ds = MakeAllTypes();
    TField& d = ds->FieldByName("D");
    TField& t = ds->FieldByName("T");
    TField& dt = ds->FieldByName("DT");
    d.SetAsDateTime(EncodeDate(2024, 12, 31) + EncodeTime(18, 0, 0, 0));
    int32_t days = 0;
    ASSERT_TRUE(d.GetData(&days));
    // Dates are stored as a day count in which 0001-01-01 is day 1. EncodeDate counts from
    // 1899-12-30, which is day 693594 in that count, and 2024-12-31 is 45657 days later.
    EXPECT_EQ(days, 45657 + 693594);
    EXPECT_EQ(d.AsDateTime(), EncodeDate(2024, 12, 31)); // the time is dropped
    EXPECT_EQ(d.DataSize(), 4);

    t.SetAsDateTime(EncodeTime(12, 0, 0, 0));
    int32_t ms = 0;
    ASSERT_TRUE(t.GetData(&ms));
    // Times are stored as milliseconds since midnight, and noon is 12 * 3,600,000.
    EXPECT_EQ(ms, 43'200'000);
    // Adds 0.4 ms to the last millisecond of the day. It must round back to 86,399,999, because
    // 86,400,000 would already be the next midnight.
    t.SetAsDateTime(EncodeTime(23, 59, 59, 999) + 0.4 / 86'400'000.0);
    ASSERT_TRUE(t.GetData(&ms));
    EXPECT_EQ(ms, 86'399'999);

    dt.SetAsDateTime(EncodeDate(2024, 1, 15) + EncodeTime(13, 5, 9, 250));
    double stored = 0;
    ASSERT_TRUE(dt.GetData(&stored));
    // A date-time is one double that holds milliseconds: the day number times 86,400,000 plus the
    // time of day. Here the day is 45306 + 693594 = 738900, and 13:05:09.250 is 47,109,250 ms.
    EXPECT_EQ(stored, 738900.0 * 86'400'000.0 + 47'109'250.0);
    EXPECT_EQ(dt.AsDateTime(), EncodeDate(2024, 1, 15) + EncodeTime(13, 5, 9, 250));
    // Before 1899-12-30 the fraction still counts forward from midnight.
    dt.SetAsDateTime(-1.5);
    // -1.5 is noon on 1899-12-29: the whole part goes back one day and the .5 adds twelve hours to
    // it. Treating the value as a plain number line would land on another time.
    EXPECT_EQ(dt.AsDateTime(), -1.5);
    EXPECT_EQ(dt.AsVariant().VarType(), varDate);
    // A stored day 0 is no date.
    const int32_t zero = 0;
    // SetData writes the raw stored form without conversion, so the field is not null but holds a
    // day that cannot be decoded. A null field would read as 0.0 instead of raising.
    d.SetData(&zero);
    EXPECT_THROW(d.AsDateTime(), EConvertError);
}

TEST(FieldConversion, WideStringsAndBytes) {
    auto ds = MakeAllTypes();
    auto& wide = dynamic_cast<TWideStringField&>(ds->FieldByName("Wide"));
    wide.SetAsWideString(u"\u20ACuro");
    EXPECT_EQ(wide.AsWideString(), u"\u20ACuro");
    // The narrow form is in the ANSI code page, where the euro sign is the single byte 0x80.
    EXPECT_EQ(wide.AsString(), "\x80uro");
    EXPECT_EQ(wide.AsVariant(), Variant::FromOleStr(u"\u20ACuro"));
    auto& bytes = dynamic_cast<TBytesField&>(ds->FieldByName("Bytes"));
    const uint8_t two[] = {1, 2};
    bytes.SetAsBytes(two);
    // A fixed-size byte field fills the rest of its 4 bytes with zeros, so the original length is
    // lost.
    EXPECT_EQ(bytes.AsBytes(), std::vector<uint8_t>({1, 2, 0, 0}));
    auto& varBytes = dynamic_cast<TBytesField&>(ds->FieldByName("VarBytes"));
    varBytes.SetAsBytes(two);
    EXPECT_EQ(varBytes.AsBytes(), std::vector<uint8_t>({1, 2}));
    // Two bytes more than the declared size of 4, which leaves room for the actual length; that is
    // how the two bytes above come back without padding.
    EXPECT_EQ(varBytes.DataSize(), 6);
}

TEST(FieldConversion, BlobContentThroughStreams) {
    auto ds = MakeAllTypes();
    auto& blob = dynamic_cast<TBlobField&>(ds->FieldByName("Blob"));
    EXPECT_TRUE(blob.IsNull());
    // The length is given explicitly because the text holds a zero byte, at which the one-argument
    // constructor would stop.
    const std::string content("bin\0ary", 7);
    blob.SetAsString(content);
    EXPECT_TRUE(blob.Modified());
    EXPECT_EQ(blob.AsString(), content);
    EXPECT_FALSE(blob.IsNull());
    ds->FieldByName("Int").SetAsInteger(1);
    ds->Post();
    EXPECT_EQ(blob.AsString(), content);
    // Writing needs edit mode; reading does not.
    try {
        blob.SetAsString("x");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Dataset not in edit or insert mode");
    }
    ds->Edit();
    {
        // The braces destroy the stream before the content is read again below, so the check sees
        // the finished write.
        auto stream = ds->CreateBlobStream(blob, bmReadWrite);
        // A read-write stream starts with the existing content; writing at its end appends instead
        // of overwriting.
        stream->Seek(0, soFromEnd);
        stream->WriteBuffer("!", 1);
    }
    EXPECT_EQ(blob.AsString(), content + "!");
    // The changed content lived only in the edit buffer, so cancelling brings back what was
    // posted.
    ds->Cancel();
    EXPECT_EQ(blob.AsString(), content);
    ds->Edit();
    blob.Clear();
    ds->Post();
    EXPECT_TRUE(blob.IsNull());
    EXPECT_EQ(blob.AsString(), "");
}

TEST(FieldText, EventsAndDisplayForms) {
    auto ds = MakeAllTypes();
    TField& cur = ds->FieldByName("Cur");
    cur.SetAsCurrency(12'345'000);
    // Display text carries the currency sign, separators and fixed decimals, with parentheses for
    // a negative amount. Text is the plain form for editing.
    EXPECT_EQ(cur.DisplayText(), "$1,234.50");
    EXPECT_EQ(cur.Text(), "1234.5");
    cur.SetAsCurrency(-10000);
    EXPECT_EQ(cur.DisplayText(), "($1.00)");
    TField& str = ds->FieldByName("Str");
    // The handler reads AsString, which returns the stored value without raising this event; going
    // through Text or DisplayText here would call the handler again.
    str.OnGetText = [](TField& f, std::string& text, bool display) {
        text = (display ? "<" : "[") + f.AsString() + (display ? ">" : "]");
    };
    // SetText goes through this handler, while the SetAsString inside it writes directly. That is
    // why "hi" gains exactly one "!".
    str.OnSetText = [](TField& f, std::string_view text) { f.SetAsString(std::string(text) + "!"); };
    str.SetText("hi");
    EXPECT_EQ(str.AsString(), "hi!");
    EXPECT_EQ(str.Text(), "[hi!]");
    EXPECT_EQ(str.DisplayText(), "<hi!>");
    auto& dt = dynamic_cast<TDateTimeField&>(ds->FieldByName("DT"));
    dt.SetAsDateTime(EncodeDate(2024, 3, 5));
    // Affects DisplayText only; Text keeps the standard date form, and leaves out the time because
    // it is midnight.
    dt.SetDisplayFormat("yyyy-mm-dd");
    EXPECT_EQ(dt.DisplayText(), "2024-03-05");
    EXPECT_EQ(dt.Text(), "03/05/24");
    auto& b = dynamic_cast<TBooleanField&>(ds->FieldByName("Bool"));
    b.SetDisplayValues("Yes;No");
    // The true text comes first in the pair. Input may be a prefix in any case, so "n" selects
    // "No" and stores false.
    b.SetAsString("n");
    EXPECT_EQ(b.AsString(), "No");
    EXPECT_FALSE(b.AsBoolean());
}

TEST(FieldDefinition, DefaultFieldsFollowTheDefinitions) {
    auto ds = MakeAllTypes();
    EXPECT_TRUE(ds->DefaultFields());
    ASSERT_EQ(ds->FieldCount(), ds->FieldDefs().Count());
    for (int i = 0; i < ds->FieldCount(); ++i) {
        EXPECT_EQ(ds->Fields()[i].FieldName(), ds->FieldDefs()[i].Name);
        EXPECT_EQ(ds->Fields()[i].FieldNo(), i + 1);
        EXPECT_EQ(ds->Fields()[i].Index(), i);
    }
    EXPECT_EQ(ds->FieldByName("Guid").Size(), 38);
    // Text fields store a terminator: 38 + 1 here, 10 + 1 for Str, and (5 + 1) * 2 bytes for the
    // wide string.
    EXPECT_EQ(ds->FieldByName("Guid").DataSize(), 39);
    EXPECT_EQ(ds->FieldByName("Bool").DataSize(), 2);
    EXPECT_EQ(ds->FieldByName("Str").DataSize(), 11);
    EXPECT_EQ(ds->FieldByName("Wide").DataSize(), 12);
    // BLOB contents are not part of the stored form, hence a size of 0.
    EXPECT_EQ(ds->FieldByName("Blob").DataSize(), 0);
    EXPECT_TRUE(ds->FieldByName("Memo").IsBlob());
    ds->Cancel();
    ds->Close();
    EXPECT_EQ(ds->FieldCount(), 0); // default fields go with the close
    // These fields belong to no data set; the size rules are checked by SetSize itself.
    TStringField s;
    EXPECT_THROW(s.SetSize(0), EDatabaseError);
    TGuidField g;
    EXPECT_THROW(g.SetSize(20), EDatabaseError);
}

} // namespace
} // namespace platform::testing
