// TZODTemporaryTableData and TZODTemporaryDatabaseData: records written one
// after another through a cursor and read back in record order and through
// an index, with records, index pages and BLOB values spilling past lowered
// budgets; record numbers and counts; update and delete refused; BLOB
// values appended to the BLOB stream (a value written again leaves both
// copies) and copied between records; NoTempFiles never making a file; the
// temporary files gone after DeleteTable, EmptyTable, the database's end and
// a failure; and the engine errors.
#include "engine/storage/temporary/temporary_database_data.h"

#include "engine/storage/format/little_endian.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/temporary/temporary_errors.h"
#include "tests/engine/storage/memory/memory_table_fixture.h"
#include "tests/engine/storage/temporary/temporary_test_support.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zod::testing {
namespace {

// Budgets small enough that a few hundred records spill everything.
constexpr TZODTemporaryBudgets kSmallBudgets{5, 2, 4096};

// The memory table fixture's field layout and record helpers, over a
// "TEMP" database of the test's own.
class TemporaryTable : public MemoryTableTest {
protected:
    // The default budgets keep 5 records and 2 index pages in memory and 4096 bytes of BLOB
    // values, so the tests' file counts and loop sizes depend on these three numbers.
    explicit TemporaryTable(const TZODTemporaryBudgets& budgets = kSmallBudgets)
        : temp_(std::make_unique<TZODTemporaryDatabaseData>(budgets)) {
        temp_->RegisterSession(Session());
    }
    // Runs DropTemp in the destructor body, so the cursors and the database are gone before the
    // members and the base fixture are destroyed.
    ~TemporaryTable() override { DropTemp(); }

    // The vector holds pointers, so a returned reference stays valid while later cursors are
    // added. It ends with DropTemp, which destroys every cursor.
    FixtureCursor& NewTempCursor(const std::string& name) {
        cursors_.push_back(std::make_unique<FixtureCursor>(*temp_, Session(), name));
        return *cursors_.back();
    }
    // Creates table `name` (with an index on Name when `indexed`) and opens
    // a cursor on it; `noTempFiles` is the cursor's setting.
    FixtureCursor& CreateTemp(const std::string& name, bool indexed = false, bool noTempFiles = false) {
        FixtureCursor& cursor = NewTempCursor(name);
        // Set ahead of Create, so the setting is already in place when the table and its BLOB
        // stream are made.
        cursor.NoTempFiles = noTempFiles;
        TZODFieldDefs fields;
        AddMemoryFields(fields, {});
        TZODIndexDefs indexes;
        if (indexed) {
            TZODIndexDef& def = indexes.AddIndexDef();
            def.Name = "ByName";
            def.Columns.emplace_back().FieldName = "Name";
        }
        TZODConstraintDefs constraints;
        cursor.Create(fields, indexes, constraints);
        cursor.Open();
        return cursor;
    }
    // Cursors go first because each was constructed with a reference to the database. A second
    // call finds an empty vector and a null pointer and does nothing, so a test may call this
    // midway and the destructor again later.
    void DropTemp() {
        cursors_.clear();
        temp_.reset();
    }
    TZODTemporaryDatabaseData& Temp() { return *temp_; }
    // The cast is unchecked: it holds only for cursors on the TEMP database, which are the ones
    // NewTempCursor makes.
    static TZODTemporaryTableData& Table(FixtureCursor& cursor) {
        return static_cast<TZODTemporaryTableData&>(*cursor.TableData);
    }

    // Declared ahead of temp_ and cursors_, so it is constructed before the database and destroyed
    // after it.
    TemporaryFiles files_;

private:
    std::unique_ptr<TZODTemporaryDatabaseData> temp_;
    std::vector<std::unique_ptr<FixtureCursor>> cursors_;
};

// Names in scrambled order: 0, 1, 2, 3 give N1000, N1919, N1838, N1757. As 7919 shares no factor
// with 1000, the first 1000 values of `i` give distinct names. The number always has four digits,
// so sorting the strings sorts the numbers too.
std::string NameFor(int i) { return "N" + std::to_string((i * 7919) % 1000 + 1000); }

// 400 records against a budget of 5 and an index against one of 2 pages: both walks must cross
// from memory into the files. The reader is a second cursor opened before the first insert, so it
// also has to see records added after its Open.
TEST_F(TemporaryTable, RecordsReadBackInOrderAndThroughAnIndexPastEveryBudget) {
    FixtureCursor& writer = CreateTemp("Result", true);
    FixtureCursor& reader = NewTempCursor("Result");
    reader.Open();
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i) {
        names.push_back(NameFor(i));
        InsertRecord(writer, names.back());
        // The record ID carries the insertion number from 0, which is why a walk without an index
        // returns the names in the order they were inserted.
        ASSERT_EQ(TZODTemporaryRecordManager::RecordNo(writer.RecordID), i);
    }
    TZODTemporaryTableData& table = Table(writer);
    EXPECT_EQ(table.Records()->MemoryCount(), 5);
    EXPECT_TRUE(table.Records()->HasFile());
    EXPECT_GT(table.Pages()->PageCount(), 2) << "the index needs file pages";
    EXPECT_TRUE(table.Pages()->HasFile());
    // One file for the records and one for the index pages. No BLOB value was written, so the BLOB
    // stream adds none.
    EXPECT_EQ(files_.ZODFileCount(), 2);

    EXPECT_EQ(Names(reader), names);
    reader.UseIndex("ByName");
    std::vector<std::string> sorted = names;
    // Plain string order can stand in for the index order because the names are distinct and
    // differ only in their four digits.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Names(reader), sorted);
    EXPECT_EQ(table.GetRecordCount(reader), 400);

    // Both cursors are closed before the delete, and the table object is then fetched through the
    // database instead of through the cursor's TableData.
    reader.Close();
    writer.Close();
    Temp().GetTableData(writer)->DeleteTable(nullptr, false);
    EXPECT_FALSE(Temp().TableExists("Result"));
    EXPECT_EQ(files_.ZODFileCount(), 0);
}

// Record numbers count from 1 while the insertion number in a record ID counts from 0. With 12
// records and 5 in memory, numbers 1 to 5 are read from memory and 6 to 12 from the file.
TEST_F(TemporaryTable, RecordNumbersAndCount) {
    FixtureCursor& cursor = CreateTemp("Numbers");
    for (int i = 0; i < 12; ++i) InsertRecord(cursor, NameFor(i));
    TZODTemporaryTableData& table = Table(cursor);
    EXPECT_EQ(table.InternalGetRecordCount(cursor), 12);
    EXPECT_EQ(table.GetBitmapSize(0), 12);
    // recNo below 2 lands on record 0.
    const std::pair<int64_t, int64_t> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {7, 7}, {12, 12}};
    // Number 7 must land on the record inserted as NameFor(6). For -3 and 0 the position is moved
    // up, so reading the number back gives 1 and the name is NameFor(0).
    for (const auto& [recNo, expected] : cases) {
        table.InternalSetRecNo(cursor, recNo);
        EXPECT_EQ(table.InternalGetRecNo(cursor), expected) << recNo;
        ASSERT_EQ(cursor.Step(gmCurrent), grOK);
        EXPECT_EQ(NameOf(cursor), NameFor(static_cast<int>(expected - 1)));
    }
    // The same mapping through SetRecNo and GetRecNo: number 9 is the record with insertion number
    // 8.
    table.SetRecNo(cursor, 9);
    EXPECT_EQ(table.GetRecNo(cursor), 9);
    ASSERT_EQ(cursor.Step(gmCurrent), grOK);
    EXPECT_EQ(NameOf(cursor), NameFor(8));
    TZODRecordID id;
    // Bit indexes count from 0, so 11 is the last one in a bitmap of size 12. The check is the
    // round trip through a record ID.
    table.BitIndexToRecordID(id, 11);
    EXPECT_EQ(table.RecordIDToBitIndex(id), 11);
}

TEST_F(TemporaryTable, UpdateAndDeleteAnswerFalseAndChangeNothing) {
    FixtureCursor& cursor = CreateTemp("Fixed", true);
    for (int i = 0; i < 8; ++i) InsertRecord(cursor, NameFor(i));
    Find(cursor, NameFor(3));
    EXPECT_FALSE(cursor.Update([&] {
        TZODVariant value;
        value.SetAsString("Changed");
        cursor.Set(mName, value);
    }));
    // Positioned afresh, so the delete and the name check after it do not depend on what the
    // refused update left in the cursor.
    Find(cursor, NameFor(3));
    EXPECT_FALSE(cursor.Delete());
    EXPECT_EQ(NameOf(cursor), NameFor(3));
    EXPECT_EQ(Table(cursor).InternalGetRecordCount(cursor), 8);
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) names.push_back(NameFor(i));
    // A full walk over all eight records, three of them beyond the memory budget, shows that
    // neither refusal altered, removed or added one.
    EXPECT_EQ(Names(cursor), names);
}

TEST_F(TemporaryTable, BLOBValuesAreAppendedAndSpillToAFile) {
    FixtureCursor& cursor = CreateTemp("Blobs");
    TZODTemporaryTableData& table = Table(cursor);
    // The stream exists as soon as a table with BLOB fields is created, before any value is
    // written.
    ASSERT_NE(table.BLOBStream(), nullptr);
    // Under the lowered threshold the first values stay in memory.
    InsertRecord(cursor, "small", std::string(100, 's'));
    EXPECT_TRUE(table.BLOBStream()->InMemory());
    std::vector<std::string> values;
    // Counting value bytes alone, 100 + 1500 + 1501 = 3101 stays within 4096 and the next value
    // brings 4603, so the spill comes partway through the loop. Each value has its own letter and
    // length, so a read at a wrong position would show.
    for (int i = 0; i < 10; ++i) {
        values.push_back(std::string(1500 + i, static_cast<char>('a' + i)));
        InsertRecord(cursor, NameFor(i), values.back());
    }
    EXPECT_FALSE(table.BLOBStream()->InMemory());
    NewRecord(cursor, "empty");
    // An empty value is stored as NULL: the last read of this record gives nullopt, not an empty
    // string.
    WriteBLOB(cursor, mNotes, "");
    ASSERT_TRUE(cursor.Insert());

    // Reading through a second cursor makes the values come by way of the stored records and the
    // table's stream, not from what the writing cursor still holds.
    FixtureCursor& reader = NewTempCursor("Blobs");
    reader.Open();
    reader.SetToBegin();
    ASSERT_EQ(reader.Step(gmNext), grOK);
    EXPECT_EQ(ReadBLOB(reader, mNotes), std::string(100, 's'));
    for (const std::string& value : values) {
        ASSERT_EQ(reader.Step(gmNext), grOK);
        EXPECT_EQ(ReadBLOB(reader, mNotes), value);
        EXPECT_EQ(ReadBLOB(reader, mData), std::nullopt);
    }
    ASSERT_EQ(reader.Step(gmNext), grOK);
    EXPECT_EQ(ReadBLOB(reader, mNotes), std::nullopt);
    // A stream opened for a new record starts empty whatever the buffer.
    EXPECT_EQ(table.OpenBLOB(reader, true, bmRead, mNotes)->GetSize(), 0);
}

TEST_F(TemporaryTable, ValueWrittenTwiceLeavesBothCopies) {
    FixtureCursor& cursor = CreateTemp("Twice");
    TZODTemporaryTableData& table = Table(cursor);
    NewRecord(cursor, "one");
    WriteBLOB(cursor, mNotes, "first value");
    // The field's bytes in the record buffer hold the position of the value's entry in the BLOB
    // stream, as an 8-byte little-endian number. The first entry starts at 0; the second starts
    // where the stream ended after the first, since writing again appends and only moves the
    // reference.
    const int64_t first = LoadLE<int64_t>(HandleBytes(cursor, mNotes));
    const int64_t sizeAfterFirst = table.BLOBStream()->GetSize();
    WriteBLOB(cursor, mNotes, "second value");
    const int64_t second = LoadLE<int64_t>(HandleBytes(cursor, mNotes));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, sizeAfterFirst);
    ASSERT_TRUE(cursor.Insert());
    cursor.SetToBegin();
    ASSERT_EQ(cursor.Step(gmNext), grOK);
    EXPECT_EQ(ReadBLOB(cursor, mNotes), "second value");
    // The first entry is still whole at its place.
    StoreLE<int64_t>(HandleBytes(cursor, mNotes), first);
    // The old position was put into this cursor's buffer only; the record in the table still
    // refers to the second value.
    EXPECT_EQ(ReadBLOB(cursor, mNotes), "first value");
}

TEST_F(TemporaryTable, BLOBDataCopiedBetweenRecords) {
    FixtureCursor& source = CreateTemp("From");
    FixtureCursor& target = CreateTemp("To");
    InsertRecord(source, "a", std::string(3000, 'q'));
    std::vector<uint8_t> data;
    TZODBLOBDataDescriptor descriptor;
    // GetBLOBData hands out the stored bytes with a descriptor of them. The two belong together:
    // SetBLOBData refuses data whose length differs from StoredSize, as the end of this test
    // shows.
    Table(source).GetBLOBData(source, mNotes, data, descriptor, nullptr);
    EXPECT_EQ(descriptor.UncompressedSize, 3000);
    EXPECT_EQ(descriptor.StoredSize, static_cast<int64_t>(data.size()));
    // Taken after the first read and compared after the read of the NULL field, which must not
    // move the stream.
    const int64_t position = Table(source).BLOBStream()->GetPosition();

    NewRecord(target, "b");
    // The reference to the appended value goes into the target's record buffer, so this call has
    // to come between NewRecord and Insert.
    Table(target).SetBLOBData(target, mNotes, data, descriptor, nullptr);
    ASSERT_TRUE(target.Insert());
    target.SetToBegin();
    ASSERT_EQ(target.Step(gmNext), grOK);
    EXPECT_EQ(ReadBLOB(target, mNotes), std::string(3000, 'q'));

    // A NULL field gives nothing; the source stream kept its position.
    std::vector<uint8_t> none;
    Table(source).GetBLOBData(source, mData, none, descriptor, nullptr);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(descriptor.StoredSize, 0);
    EXPECT_EQ(Table(source).BLOBStream()->GetPosition(), position);
    // Empty data with a default descriptor stands for no value and leaves the field NULL.
    Table(target).SetBLOBData(target, mData, {}, TZODBLOBDataDescriptor{}, nullptr);
    EXPECT_TRUE(IsFieldNull(target.RecordBuffer, mData));

    // Read again because the NULL field reset the descriptor. StoredSize is then set to 1 so that
    // it disagrees with the length of the data.
    Table(source).GetBLOBData(source, mNotes, data, descriptor, nullptr);
    descriptor.StoredSize = 1;
    EXPECT_EQ(EngineErrorCode([&] { Table(target).SetBLOBData(target, mNotes, data, descriptor, nullptr); }),
              kErrTemporaryBLOBDataSize);
}

TEST_F(TemporaryTable, NoTempFilesNeverMakesAFile) {
    ::setenv("TMPDIR", (files_.Path() / "absent").c_str(), 1);
    FixtureCursor& cursor = CreateTemp("Memory", true, true);
    TZODTemporaryTableData& table = Table(cursor);
    EXPECT_TRUE(table.InMemoryBLOBs);
    std::vector<std::string> names;
    // The same 400 names that pushed records and index pages into files in the first test, plus
    // 400 * 900 = 360000 bytes of BLOB values: every budget is passed, and only the setting keeps
    // the files away.
    for (int i = 0; i < 400; ++i) {
        names.push_back(NameFor(i));
        InsertRecord(cursor, names.back(), std::string(900, 'm'));
    }
    EXPECT_FALSE(table.Records()->HasFile());
    EXPECT_FALSE(table.Pages()->HasFile());
    EXPECT_TRUE(table.BLOBStream()->InMemory());
    EXPECT_EQ(Names(cursor), names);
}

TEST_F(TemporaryTable, EmptyTableRemovesFilesAndTheBLOBStream) {
    FixtureCursor& cursor = CreateTemp("Emptied", true);
    for (int i = 0; i < 300; ++i) InsertRecord(cursor, NameFor(i), std::string(2000, 'e'));
    // One file each for records, index pages and BLOB values.
    ASSERT_EQ(files_.ZODFileCount(), 3);
    TZODTemporaryTableData& table = Table(cursor);
    table.EmptyTable(&cursor);
    EXPECT_EQ(table.InternalGetRecordCount(cursor), 0);
    EXPECT_EQ(table.BLOBStream(), nullptr);
    EXPECT_EQ(files_.ZODFileCount(), 1) << "the index pages stay allocated in their file";
    EXPECT_EQ(Names(cursor), std::vector<std::string>{});

    // Records still go in; BLOB values no longer do.
    InsertRecord(cursor, "again");
    EXPECT_EQ(Names(cursor), std::vector<std::string>{"again"});
    std::vector<uint8_t> data;
    TZODBLOBDataDescriptor descriptor;
    // A size other than 0 keeps the call from describing an empty value, which would only set the
    // field to NULL; here SetBLOBData has to get as far as needing the stream.
    descriptor.UncompressedSize = 1;
    EXPECT_EQ(EngineErrorCode([&] { table.OpenBLOB(cursor, false, bmWrite, mNotes); }), kErrTemporaryOpenNoStream);
    EXPECT_EQ(EngineErrorCode([&] { table.SetBLOBData(cursor, mNotes, data, descriptor, nullptr); }),
              kErrTemporarySetNoStream);
    // Opened directly, because OpenBLOB already refuses without a BLOB stream and CloseBLOB needs
    // an open value to be tried at all.
    auto stream = TZODTableBLOBStream::Open(mNotes, bmWrite, true, TZODTableBLOBStream::DescriptorFor(
                                                                        cursor.FieldDefs.GetFieldDef(mNotes), 1),
                                            {});
    EXPECT_EQ(EngineErrorCode([&] { table.CloseBLOB(cursor, mNotes, *stream); }), kErrTemporaryCloseNoStream);
    // The field must count as filled, since GetBLOBData answers a NULL field with empty data and
    // no error.
    SetFieldNull(cursor.RecordBuffer, mNotes, false);
    EXPECT_EQ(EngineErrorCode([&] { table.GetBLOBData(cursor, mNotes, data, descriptor, nullptr); }),
              kErrTemporaryGetNoStream);
}

// A result table filled again after EmptyTable gets a new BLOB stream; a
// table that has one, or has no BLOB fields, is left as it is.
TEST_F(TemporaryTable, RenewBLOBStreamAfterEmptyTableTakesBLOBValuesAgain) {
    FixtureCursor& cursor = CreateTemp("Refilled", true);
    InsertRecord(cursor, "old", std::string(3000, 'o'));
    TZODTemporaryTableData& table = Table(cursor);
    const TZODTemporaryStream* before = table.BLOBStream();
    ASSERT_NE(before, nullptr);
    table.RenewBLOBStream();
    EXPECT_EQ(table.BLOBStream(), before);
    table.EmptyTable(&cursor);
    ASSERT_EQ(table.BLOBStream(), nullptr);
    table.RenewBLOBStream();
    ASSERT_NE(table.BLOBStream(), nullptr);
    EXPECT_EQ(table.BLOBStream()->GetPosition(), 0);
    InsertRecord(cursor, "new", std::string(2500, 'n'));
    EXPECT_EQ(Names(cursor), std::vector<std::string>{"new"});
    cursor.SetToBegin();
    ASSERT_EQ(cursor.Step(gmNext), grOK);
    EXPECT_EQ(ReadBLOB(cursor, mNotes), std::string(2500, 'n'));
}

// Emptied to be filled again, a result table keeps a BLOB stream that is in
// memory within the spill threshold (its memory with it) and gets a new one
// otherwise; either way the old values are gone and new ones read back.
TEST_F(TemporaryTable, EmptyForRefillKeepsOnlyASmallInMemoryBLOBStream) {
    // Value bytes against the threshold of 4096: 3 * 300 = 900 and 2 * 100 = 200 are within it, 10
    // * 1500 = 15000 is beyond. The third case shows that being in memory is not enough: a stream
    // that never spills is still replaced when it has grown past the threshold.
    const struct {
        const char* Name;
        bool NoTempFiles;
        int Values;
        size_t Size;
        bool Kept;
    } cases[] = {
        {"in memory, small", false, 3, 300, true},
        {"spilled into a file", false, 10, 1500, false},
        {"never spills, beyond the threshold", true, 10, 1500, false},
        {"never spills, small", true, 2, 100, true},
    };
    // Numbers the table names, because the tables of earlier cases stay in the database until
    // DropTemp.
    int table = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FixtureCursor& cursor = CreateTemp("Refill" + std::to_string(table++), true, c.NoTempFiles);
        TZODTemporaryTableData& data = Table(cursor);
        for (int i = 0; i < c.Values; ++i) InsertRecord(cursor, NameFor(i), std::string(c.Size, 'o'));
        // After the refill this pointer serves for its address only: where the stream is replaced,
        // the object behind it is gone.
        const TZODTemporaryStream* before = data.BLOBStream();
        ASSERT_NE(before, nullptr);
        const int64_t capacity = before->MemoryCapacity();
        data.EmptyForRefill();
        EXPECT_EQ(data.InternalGetRecordCount(cursor), 0);
        TZODTemporaryStream* after = data.BLOBStream();
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(after->InMemory());
        EXPECT_EQ(after->GetSize(), 0);
        EXPECT_EQ(after->GetPosition(), 0);
        // A replaced stream is recognised by its capacity of 0 and not by a different address,
        // since a new object may be placed where the old one was.
        if (c.Kept) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(after->MemoryCapacity(), capacity);
        } else {
            EXPECT_EQ(after->MemoryCapacity(), 0); // a new stream
        }
        EXPECT_EQ(Names(cursor), std::vector<std::string>{});
        // Both new values are shorter than the old ones and use other letters, so bytes left over
        // in a kept stream would show up in the reads.
        InsertRecord(cursor, "new", std::string(50, 'n'));
        InsertRecord(cursor, "next", std::string(20, 'x'));
        cursor.SetToBegin();
        ASSERT_EQ(cursor.Step(gmNext), grOK);
        EXPECT_EQ(ReadBLOB(cursor, mNotes), std::string(50, 'n'));
        ASSERT_EQ(cursor.Step(gmNext), grOK);
        EXPECT_EQ(ReadBLOB(cursor, mNotes), std::string(20, 'x'));
        EXPECT_EQ(cursor.Step(gmNext), grEOF);
    }
    // Nothing spilled is left behind but the index pages' files.
    DropTemp();
    EXPECT_EQ(files_.ZODFileCount(), 0);
}

TEST_F(TemporaryTable, FilesGoneWithTheDatabaseEvenWithCursorsOpen) {
    FixtureCursor& one = CreateTemp("One", true);
    FixtureCursor& two = CreateTemp("Two");
    for (int i = 0; i < 300; ++i) {
        InsertRecord(one, NameFor(i));
        InsertRecord(two, NameFor(i), std::string(2000, 'x'));
    }
    // Two files for each table: "One" has records and index pages but no BLOB values, "Two" has
    // records and BLOB values but no index.
    ASSERT_EQ(files_.ZODFileCount(), 4);
    DropTemp();
    EXPECT_EQ(files_.ZODFileCount(), 0);
}

TEST_F(TemporaryTable, FilesGoneWhenAnExceptionUnwindsMidway) {
    // The block holds only a reference to the cursor. Cursor and database belong to the fixture
    // and survive the unwinding, so it is the DropTemp after it that removes the three files.
    EXPECT_THROW(
        {
            FixtureCursor& cursor = CreateTemp("Abandoned", true);
            for (int i = 0; i < 300; ++i) InsertRecord(cursor, NameFor(i), std::string(2000, 'x'));
            ASSERT_EQ(files_.ZODFileCount(), 3);
            throw std::runtime_error("query abandoned");
        },
        std::runtime_error);
    DropTemp();
    EXPECT_EQ(files_.ZODFileCount(), 0);
}

TEST_F(TemporaryTable, NoTemporaryFolderFailsTheInsertThatNeedsAFile) {
    FixtureCursor& cursor = CreateTemp("NoFolder");
    ::setenv("TMPDIR", (files_.Path() / "absent").c_str(), 1);
    // Five records fill the memory budget without touching the missing folder. The sixth is the
    // first that needs a file, and its failure comes back as false from Insert, not as an
    // exception.
    for (int i = 0; i < 5; ++i) InsertRecord(cursor, NameFor(i));
    NewRecord(cursor, "sixth");
    EXPECT_FALSE(cursor.Insert());
    EXPECT_EQ(Table(cursor).InternalGetRecordCount(cursor), 5);
    EXPECT_EQ(files_.ZODFileCount(), 0);
}

TEST_F(TemporaryTable, EngineErrors) {
    FixtureCursor& cursor = NewTempCursor("Errors");
    TZODFieldDefs noFields;
    TZODIndexDefs indexes;
    TZODConstraintDefs constraints;
    EXPECT_EQ(EngineError(kErrTemporaryNoFields, [&] { cursor.Create(noFields, indexes, constraints); }),
              "Error creating table - no fields were specified - Native error: 10132");

    // A table object that was never created has no record manager.
    TZODTemporaryTableData& bare = static_cast<TZODTemporaryTableData&>(*Temp().GetTableData(cursor));
    struct Case {
        int32_t Code;
        std::function<void()> Call;
    };
    const Case cases[] = {
        {kErrTemporaryInsertNoRecords, [&] { bare.InsertRecord(cursor); }},
        {kErrTemporarySetRecNo, [&] { bare.InternalSetRecNo(cursor, 1); }},
        {kErrTemporaryGetRecNo, [&] { bare.InternalGetRecNo(cursor); }},
        {kErrTemporaryRecordCount, [&] { bare.InternalGetRecordCount(cursor); }},
    };
    // The four calls share one message text, so the native error number alone tells which method
    // refused.
    for (const Case& c : cases)
        EXPECT_EQ(EngineError(c.Code, c.Call), "Nil pointer occured - Native error: " + std::to_string(c.Code));

    FixtureCursor& table = CreateTemp("Fields");
    std::vector<uint8_t> data;
    TZODBLOBDataDescriptor descriptor;
    EXPECT_EQ(EngineErrorCode([&] { Table(table).OpenBLOB(table, false, bmRead, mName); }), kErrTemporaryNotBLOBField);
    EXPECT_EQ(EngineErrorCode([&] { Table(table).GetBLOBData(table, mID, data, descriptor, nullptr); }),
              kErrTemporaryNotBLOBField);
    // Kept aside so that the two missing-buffer errors can be raised with a null pointer; the
    // cursor gets its own buffer back at the end of the test.
    uint8_t* own = table.RecordBuffer;
    table.RecordBuffer = nullptr;
    EXPECT_EQ(EngineErrorCode([&] { Table(table).InsertRecord(table); }), kErrTemporaryInsertNoBuffer);
    EXPECT_EQ(EngineErrorCode([&] { Table(table).GetBLOBData(table, mNotes, data, descriptor, nullptr); }),
              kErrTemporaryBLOBNoBuffer);
    table.RecordBuffer = own;
}

TEST_F(TemporaryTable, DamagedBLOBReferencesAreReported) {
    FixtureCursor& cursor = CreateTemp("Damaged");
    InsertRecord(cursor, "a", "value");
    cursor.SetToBegin();
    ASSERT_EQ(cursor.Step(gmNext), grOK);
    std::vector<uint8_t> data;
    TZODBLOBDataDescriptor descriptor;
    // Before the start the stream cannot go; past the end there is no
    // header to read.
    const struct {
        int64_t Position;
        // Opening and fetching report the same damage with codes of their own. Position -5 fails
        // at the seek; 1 << 20 lies far past the few bytes stored here, so the seek succeeds and
        // reading the header fails.
        int32_t OpenCode, GetCode;
    } cases[] = {{-5, kErrTemporaryOpenSeek, kErrTemporaryGetSeek},
                 {1 << 20, kErrTemporaryOpenRead, kErrTemporaryGetRead}};
    for (const auto& c : cases) {
        StoreLE<int64_t>(HandleBytes(cursor, mNotes), c.Position);
        EXPECT_EQ(EngineErrorCode([&] { Table(cursor).OpenBLOB(cursor, false, bmRead, mNotes); }), c.OpenCode);
        EXPECT_EQ(EngineErrorCode([&] { Table(cursor).GetBLOBData(cursor, mNotes, data, descriptor, nullptr); }),
                  c.GetCode);
        // A fetch that fails hands out no partial data.
        EXPECT_TRUE(data.empty());
    }
    // Inside the stream, but a header whose stored size runs past its end.
    StoreLE<int64_t>(HandleBytes(cursor, mNotes), 0);
    // The data field is pointed at the entry of the notes value at position 0 and marked as
    // filled, so that the fetch reads that header.
    StoreLE<int64_t>(HandleBytes(cursor, mData), 0);
    SetFieldNull(cursor.RecordBuffer, mData, false);
    const int64_t end = Table(cursor).BLOBStream()->GetSize();
    // The stored size sits at byte 12 of the entry's header and takes 8 bytes. The write replaces
    // bytes 12 to 19 inside the entry, so the stream keeps its length; the header then reads
    // whole, but the 1 << 20 bytes it promises are not there.
    Table(cursor).BLOBStream()->Seek(12, platform::soFromBeginning);
    uint8_t huge[8];
    StoreLE<int64_t>(huge, 1 << 20);
    ASSERT_EQ(Table(cursor).BLOBStream()->Write(huge, 8), 8);
    EXPECT_EQ(EngineErrorCode([&] { Table(cursor).GetBLOBData(cursor, mData, data, descriptor, nullptr); }),
              kErrTemporaryGetReadBytes);
    EXPECT_EQ(Table(cursor).BLOBStream()->GetSize(), end);
}

TEST(TemporaryDatabase, NameAndObjectIDs) {
    TZODTemporaryDatabaseData database;
    EXPECT_EQ(database.DatabaseName, "TEMP");
    // The database object has no page manager; the index pages belong to each table, which the
    // tests above reach through Pages().
    EXPECT_EQ(database.PageManager, nullptr);
    EXPECT_EQ(database.GetNextObjectID(), 1);
    EXPECT_EQ(database.GetNextObjectID(), 2);
    // The counter holds the last ID handed out, not the next one.
    EXPECT_EQ(database.ObjectIDCounter(), 2);
}

} // namespace
} // namespace zod::testing
