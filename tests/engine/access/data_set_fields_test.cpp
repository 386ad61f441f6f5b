// Field data through TZODDataSet: values of every kind round-trip through
// the cursor's record buffer and the file; an empty text is stored as NULL;
// dates, times and money come back exactly; BLOB fields go through
// TZODBLOBStream; WideString conversion keeps Size - 1 characters of a text
// that is too long; the component properties.
#include "tests/engine/access/data_set_fixture.h"

#include "platform/datetime/date_time.h"

namespace zod::testing {
namespace data_set_fields_test {
namespace {

using platform::EncodeDate;
using platform::EncodeTime;

TEST_F(DataSetTest, ValuesRoundTripThroughTheFile) {
    const platform::TDateTime born = EncodeDate(2024, 12, 31);
    const platform::TDateTime at = EncodeTime(12, 0, 0, 0);
    // This is the last millisecond of 28 February 1999, so rounding up by a single millisecond
    // would show as 1 March.
    const platform::TDateTime stamp = EncodeDate(1999, 2, 28) + EncodeTime(23, 59, 59, 999);
    {
        // The fixture owns the data set and keeps it until TearDown, so leaving this block does
        // not close it. The explicit Close below does.
        TestDataSet& writer = Open();
        writer.Append();
        writer.FieldByName("ID").SetAsInteger(7);
        writer.FieldByName("NAME").SetAsString("Smith");
        writer.FieldByName("AMOUNT").SetAsFloat(1234567.89);
        writer.FieldByName("BORN").SetAsDateTime(born);
        writer.FieldByName("AT").SetAsDateTime(at);
        writer.FieldByName("STAMP").SetAsDateTime(stamp);
        writer.FieldByName("W").SetAsString("wide");
        writer.Post();
        writer.Close();
    }
    // Open makes a second data set on the same table, so the values checked here cannot come from
    // the writer's own record buffer.
    TestDataSet& reader = Open();
    ASSERT_EQ(reader.RecordCount(), 1);
    EXPECT_EQ(reader.FieldByName("ID").AsInteger(), 7);
    EXPECT_EQ(reader.FieldByName("NAME").AsString(), "Smith");
    EXPECT_EQ(reader.FieldByName("AMOUNT").AsFloat(), 1234567.89);
    // AsCurrency returns the amount as an integer scaled by 10000: 1234567.89 * 10000 =
    // 12345678900.
    EXPECT_EQ(reader.FieldByName("AMOUNT").AsCurrency(), 12345678900);
    EXPECT_EQ(reader.FieldByName("BORN").AsDateTime(), born);
    EXPECT_EQ(reader.FieldByName("AT").AsDateTime(), at);
    EXPECT_EQ(reader.FieldByName("STAMP").AsDateTime(), stamp);
    EXPECT_EQ(reader.FieldByName("W").AsString(), "wide");
    EXPECT_TRUE(reader.FieldByName("NOTE").IsNull());

    // The engine's own forms: a day number and milliseconds.
    TZODVariant value;
    // The number is the field's zero-based place in the fixture's table: ID 0, NAME 1, AMOUNT 2,
    // BORN 3, AT 4.
    reader.GetFieldValue(value, 3, false);
    // Day 1 is 1 January of year 1. The 2023 full years before 2024 hold 738885 days, and 31
    // December is day 366 of a leap year: 738885 + 366 = 739251.
    EXPECT_EQ(value.GetAsDate(), 739251); // 2024-12-31
    reader.GetFieldValue(value, 4, false);
    // Noon is 12 * 3600 * 1000 milliseconds after midnight.
    EXPECT_EQ(value.GetAsTime(), 43200000);
}

TEST_F(DataSetTest, EmptyTextIsStoredAsNull) {
    TestDataSet& dataSet = Open();
    dataSet.Append();
    dataSet.FieldByName("ID").SetAsInteger(1);
    // A real text goes in first, so the null found later must come from assigning the empty text
    // and not from a field that was never set.
    dataSet.FieldByName("NAME").SetAsString("x");
    dataSet.FieldByName("NAME").SetAsString("");
    dataSet.Post();
    dataSet.Close();
    // Reopening makes the check read what was stored, not what the edit left behind.
    dataSet.Open();
    EXPECT_TRUE(dataSet.FieldByName("NAME").IsNull());
    ComponentSQL sql(*main_);
    // The same question is put through SQL, past the data set's own field conversion. Column gives
    // a null as the text "NULL".
    EXPECT_EQ(sql.Column("SELECT NAME FROM T"), std::vector<std::string>{"NULL"});
}

TEST_F(DataSetTest, NullsStayNull) {
    TestDataSet& dataSet = Open();
    dataSet.Append();
    dataSet.FieldByName("ID").SetAsInteger(1);
    dataSet.Post();
    // ID is left out because it is the one field that was given a value.
    for (const char* name : {"NAME", "AMOUNT", "BORN", "AT", "STAMP", "NOTE", "W"})
        EXPECT_TRUE(dataSet.FieldByName(name).IsNull()) << name;
    dataSet.Edit();
    // The value is set and cleared within one edit, so the 5 must leave no trace in the posted
    // record.
    dataSet.FieldByName("AMOUNT").SetAsFloat(5);
    dataSet.FieldByName("AMOUNT").Clear();
    dataSet.Post();
    EXPECT_TRUE(dataSet.FieldByName("AMOUNT").IsNull());
}

TEST_F(DataSetTest, WideStringKeepsSizeMinusOneOfALongerText) {
    struct Case {
        std::u16string given;
        std::u16string kept;
    };
    // W is declared with size 10. Ten characters fit whole, but an eleventh cuts the text to nine,
    // not ten: "0123456789A" is kept as "012345678".
    const Case cases[] = {
        {u"0123456789", u"0123456789"},  // exactly Size
        {u"0123456789A", u"012345678"},  // one too many: Size - 1
        {u"abc", u"abc"},
    };
    TestDataSet& dataSet = Open();
    int id = 0;
    for (const Case& c : cases) {
        dataSet.Append();
        dataSet.FieldByName("ID").SetAsInteger(++id);
        // The text goes in and is compared as a UTF-16 variant, so no narrow string conversion
        // takes part in the result.
        dataSet.FieldByName("W").SetAsVariant(platform::Variant::FromOleStr(c.given));
        dataSet.Post();
        EXPECT_EQ(dataSet.FieldByName("W").AsVariant(), platform::Variant::FromOleStr(c.kept));
    }
}

TEST_F(DataSetTest, MemoThroughTheBlobStream) {
    TestDataSet& dataSet = Open();
    dataSet.Append();
    dataSet.FieldByName("ID").SetAsInteger(1);
    dataSet.FieldByName("NOTE").SetAsString("a long note");
    dataSet.Post();
    // The memo is read three ways: right after Post, after reopening, and below as an engine
    // value, where 6 is the zero-based place of NOTE.
    EXPECT_EQ(dataSet.FieldByName("NOTE").AsString(), "a long note");
    dataSet.Close();
    dataSet.Open();
    EXPECT_EQ(dataSet.FieldByName("NOTE").AsString(), "a long note");
    TZODVariant value;
    dataSet.GetFieldValue(value, 6, false);
    EXPECT_EQ(value.GetAsString(), "a long note");
    dataSet.Edit();
    // The new text is shorter than the old one, 7 characters against 11, so a leftover tail of the
    // first note would fail the check.
    dataSet.FieldByName("NOTE").SetAsString("changed");
    dataSet.Post();
    EXPECT_EQ(dataSet.FieldByName("NOTE").AsString(), "changed");
}

// An editor bound to a memo reads it while the table has no row yet.
TEST_F(DataSetTest, MemoOfAnEmptyTableReadsEmpty) {
    TestDataSet& dataSet = Open();
    ASSERT_TRUE(dataSet.IsEmpty());
    EXPECT_EQ(dataSet.FieldByName("NOTE").AsString(), "");
    // The second half empties the table again by deleting its only row, so the memo is also read
    // after a record has been current.
    AddRows(dataSet, {{1, "a"}});
    dataSet.Delete();
    EXPECT_EQ(dataSet.FieldByName("NOTE").AsString(), "");
}

TEST_F(DataSetTest, ReadOnlyDataSetRefusesWritingStreams) {
    TestDataSet& dataSet = Open();
    AddRows(dataSet, {{1, "a"}});
    // The row has to be added before this call, since the data set no longer accepts changes
    // afterwards.
    dataSet.SetReadOnly(true);
    platform::TField& note = dataSet.FieldByName("NOTE");
    // Asking the data set for a stream and constructing the stream directly are refused with
    // different codes, so each entry point is checked by itself. Reading stays allowed, which
    // shows as code 0.
    EXPECT_EQ(NativeErrorOf([&] { (void)dataSet.CreateBlobStream(note, platform::bmWrite); }),
              dataset_error::kCreateBlobReadOnly);
    EXPECT_EQ(NativeErrorOf([&] { TZODBLOBStream stream(note, platform::bmReadWrite); }),
              dataset_error::kBlobStreamReadOnly);
    EXPECT_EQ(NativeErrorOf([&] { (void)dataSet.CreateBlobStream(note, platform::bmRead); }), 0);
    EXPECT_FALSE(dataSet.CanModify());
}

TEST_F(DataSetTest, BlobStreamOnARecordThatIsGoneReadsNothing) {
    TestDataSet& dataSet = Open();
    AddRows(dataSet, {{1, "a"}, {2, "b"}});
    dataSet.First();
    ComponentSQL sql(*main_);
    // The row is removed through SQL, behind the back of the data set, which was placed on record
    // 1 and is not refreshed. The stream is then requested for a record that the table no longer
    // has.
    sql.Run("DELETE FROM T WHERE ID = 1");
    auto stream = dataSet.CreateBlobStream(dataSet.FieldByName("NOTE"), platform::bmRead);
    char byte = 0;
    EXPECT_EQ(stream->Read(&byte, 1), 0);
    // Origin 2 means from the end, so the returned position is the size of the stream.
    EXPECT_EQ(stream->Seek(0, 2), 0);
}

TEST_F(DataSetTest, WritingAStreamOutsideEditingIsRefused) {
    TestDataSet& dataSet = Open();
    AddRows(dataSet, {{1, "a"}});
    // AddRows ends with Post, so the data set is only browsing here. Opening a memo for writing
    // and assigning a plain field are both refused in that state, each with its own code.
    EXPECT_EQ(NativeErrorOf([&] { (void)dataSet.OpenBlob(dataSet.FieldByName("NOTE"), platform::bmWrite); }),
              dataset_error::kOpenBlobNotEditing);
    EXPECT_EQ(NativeErrorOf([&] { dataSet.FieldByName("NAME").SetAsString("x"); }), dataset_error::kNotInEditMode);
}

TEST_F(DataSetTest, Properties) {
    TestDataSet dataSet;
    EXPECT_EQ(TZODDataSet::GetCurrentVersion(), "6.20 ");
    // The special name is recognised in lower case too. Setting the property below writes it back
    // in capitals.
    dataSet.SetDatabaseName("memory");
    EXPECT_TRUE(dataSet.GetInMemory());
    dataSet.SetDatabaseName("Main");
    EXPECT_FALSE(dataSet.GetInMemory());
    dataSet.SetInMemory(true);
    EXPECT_EQ(dataSet.GetDatabaseName(), "MEMORY");
    dataSet.SetDatabaseName("");
    EXPECT_EQ(ComponentErrorOf([&] { dataSet.Open(); }), "other: DatabaseName property is blank");
    // The failed Open must not leave a database component attached.
    EXPECT_EQ(dataSet.Database(), nullptr);
}

TEST_F(DataSetTest, TheDatabaseComponentIsHeldWhileOpen) {
    TestDataSet& dataSet = Open();
    EXPECT_EQ(dataSet.Database(), main_);
    EXPECT_TRUE(dataSet.DBFlag(TZODDataSet::kFlagOpen));
    // While the data set is open, its database name is fixed, because the component found under
    // that name is in use.
    EXPECT_EQ(ComponentErrorOf([&] { dataSet.SetDatabaseName("Other"); }),
              "other: Cannot perform this operation on an open dataset");
    dataSet.Close();
    EXPECT_EQ(dataSet.Database(), nullptr);
    // Closing the data set lets go of the component but does not disconnect it.
    EXPECT_TRUE(main_->GetConnected());
    // The maintenance flag alone is enough to attach the component, with the data set still
    // closed. Renaming is then refused with a message about an open database instead of an open
    // dataset, and clearing the flag releases the component again.
    dataSet.SetDBFlag(TZODDataSet::kFlagMaintenance, true);
    EXPECT_EQ(dataSet.Database(), main_);
    EXPECT_EQ(ComponentErrorOf([&] { dataSet.SetDatabaseName("Other"); }),
              "other: Cannot perform this operation on an open database");
    dataSet.SetDBFlag(TZODDataSet::kFlagMaintenance, false);
    EXPECT_EQ(dataSet.Database(), nullptr);
}

} // namespace
} // namespace data_set_fields_test
} // namespace zod::testing
