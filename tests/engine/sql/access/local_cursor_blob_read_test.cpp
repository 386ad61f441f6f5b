// Reading a BLOB value whole through a cursor (ReadBlob, ReadBlobField):
// every length, around the boundaries of a database file's BLOB pages,
// plain and compressed, comes back byte for byte into a string reused from
// value to value; a value changed in the record buffer and not yet posted
// is the one read; and a value another session changes is read anew once
// the record is read again, while a string read before keeps the old one.
#include "tests/engine/sql/access/local_cursor_test_support.h"
#include "tests/support/scrambled_bytes.h"

#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/storage/disk/disk_blob_manager.h"

#include <algorithm>

namespace zod::testing {
namespace {

using LocalCursorBlobRead = LocalCursorTest;

// Field numbers of table DOCS: K (key), B (plain BLOB), Z (zlib BLOB).
constexpr int32_t kPlainField = 1;
constexpr int32_t kZippedField = 2;

class BlobReadTable {
public:
    // Creates DOCS in `database`: K INTEGER, B BLOB and Z BLOB stored
    // zlib-compressed.
    static void Make(TZODDatabaseData& database, TZODBaseSession& session, bool temporary) {
        TZODFieldDefs fields;
        auto add = [&](const char* name, uint8_t type) -> TZODFieldDef& {
            TZODFieldDef& def = fields.AddFieldDef();
            def.Name = name;
            def.SetDataType(type, 0);
            return def;
        };
        add("K", adtInteger);
        add("B", adtBlob);
        TZODFieldDef& zipped = add("Z", adtBlob);
        zipped.BlobCompressionAlgorithm = caZlib;
        zipped.BlobCompressionMode = 1;
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        TZODLocalCursor cursor(database, session, "DOCS");
        cursor.Temporary = temporary;
        cursor.CreateTable(fields, indexes, constraints);
    }
};

// Posts record `key` with `plain` in B and `zipped` in Z (empty: NULL).
void InsertDocument(TZODLocalCursor& cursor, int32_t key, const std::string& plain, const std::string& zipped) {
    cursor.InsertRecord();
    cursor.InitRecordBuffer(cursor.RecordBuffer, true);
    SetValues(cursor, {Int(key), Null(), Null()});
    cursor.WriteBlob(kPlainField, plain);
    cursor.WriteBlob(kZippedField, zipped);
    cursor.PostRecord(true);
    ASSERT_EQ(cursor.ErrorCode, crOK);
}

TEST_P(LocalCursorBlobRead, EveryLengthReadsBackWholeIntoAReusedString) {
    BlobReadTable::Make(*database_, session_, IsTemp());
    TZODLocalCursor& writer = Open("DOCS");
    // The first BLOB page of a database file holds the value after its
    // header; the lengths around it and around whole pages.
    const int32_t pageData = IsDisk() && writer.TableData->PageManager != nullptr
                                 ? writer.TableData->PageManager->DataSize()
                                 : TZODDiskDatabaseData::kDefaultPageSize;
    const int32_t firstPage = pageData - TZODDiskBlobManager::kLargeDataAt;
    // Long and short values alternate, so that the reused string both
    // grows and shrinks.
    const std::vector<size_t> sizes = {100 * 1024,
                                       0,
                                       1,
                                       static_cast<size_t>(firstPage),
                                       2,
                                       static_cast<size_t>(firstPage + 1),
                                       static_cast<size_t>(firstPage - 1),
                                       static_cast<size_t>(pageData),
                                       static_cast<size_t>(firstPage + pageData),
                                       static_cast<size_t>(firstPage + pageData + 1),
                                       static_cast<size_t>(7 * pageData + 3),
                                       5};
    for (size_t i = 0; i < sizes.size(); ++i)
        InsertDocument(writer, static_cast<int32_t>(i), ScrambledBytes(sizes[i], static_cast<uint32_t>(i)),
                       ScrambledBytes(sizes[i], static_cast<uint32_t>(i + 100)));

    TZODLocalCursor& reader = Open("DOCS");
    std::string reused = "left over from before";
    for (size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE("size " + std::to_string(sizes[i]));
        ASSERT_TRUE(Seek(reader, static_cast<int32_t>(i)));
        for (const auto& [field, seed] : {std::pair{kPlainField, i}, std::pair{kZippedField, i + 100}}) {
            const std::string expected = ScrambledBytes(sizes[i], static_cast<uint32_t>(seed));
            reader.ReadBlobField(reader.RecordBuffer, field, reused);
            EXPECT_EQ(reused.size(), expected.size());
            EXPECT_TRUE(reused == expected) << "field " << field;
            // A second read of the same record (its value cached) gives
            // the same bytes.
            EXPECT_TRUE(reader.ReadBlob(field) == expected) << "field " << field;
        }
    }
}

TEST_P(LocalCursorBlobRead, AValueChangedInTheBufferIsTheOneRead) {
    BlobReadTable::Make(*database_, session_, IsTemp());
    TZODLocalCursor& cursor = Open("DOCS");
    const std::string stored = ScrambledBytes(20000, 1);
    // A new record's value, read before the record is posted.
    cursor.InsertRecord();
    cursor.InitRecordBuffer(cursor.RecordBuffer, true);
    SetValues(cursor, {Int(1), Null(), Null()});
    cursor.WriteBlob(kPlainField, stored);
    cursor.WriteBlob(kZippedField, stored);
    EXPECT_TRUE(cursor.ReadBlob(kPlainField) == stored);
    EXPECT_TRUE(cursor.ReadBlob(kZippedField) == stored);
    cursor.PostRecord(true);
    ASSERT_EQ(cursor.ErrorCode, crOK);
    if (IsTemp()) GTEST_SKIP() << "temporary tables refuse changes";
    ASSERT_TRUE(Seek(cursor, 1));
    ASSERT_TRUE(cursor.ReadBlob(kPlainField) == stored);

    cursor.EditRecord();
    ASSERT_EQ(cursor.ErrorCode, crOK);
    std::memcpy(cursor.OldRecordBuffer, cursor.RecordBuffer, static_cast<size_t>(cursor.RecordBufferSize));
    const std::string changed = ScrambledBytes(300, 2);
    cursor.WriteBlob(kPlainField, changed);
    cursor.WriteBlob(kZippedField, changed);
    EXPECT_TRUE(cursor.ReadBlob(kPlainField) == changed);
    EXPECT_TRUE(cursor.ReadBlob(kZippedField) == changed);
    cursor.PostRecord(false);
    ASSERT_EQ(cursor.ErrorCode, crOK);

    TZODLocalCursor& fresh = Open("DOCS");
    ASSERT_TRUE(Seek(fresh, 1));
    EXPECT_TRUE(fresh.ReadBlob(kPlainField) == changed);
    EXPECT_TRUE(fresh.ReadBlob(kZippedField) == changed);
}

TEST_P(LocalCursorBlobRead, AnotherSessionsChangeIsReadOnceTheRecordIsReadAgain) {
    if (IsTemp()) GTEST_SKIP() << "a temporary table belongs to one session";
    BlobReadTable::Make(*database_, session_, IsTemp());
    const std::string before = ScrambledBytes(50000, 3);
    InsertDocument(Open("DOCS"), 1, before, before);
    TZODLocalCursor& reader = Open("DOCS");
    ASSERT_TRUE(Seek(reader, 1));
    std::string held;
    reader.ReadBlobField(reader.RecordBuffer, kPlainField, held);
    ASSERT_TRUE(held == before);

    // Longer, then shorter than a page: the value moves to other pages or
    // to a shared one.
    for (const size_t size : {size_t{70000}, size_t{40}}) {
        SCOPED_TRACE(size);
        TZODLocalCursor& writer = Open("DOCS", &Other());
        ASSERT_TRUE(Seek(writer, 1));
        writer.EditRecord();
        ASSERT_EQ(writer.ErrorCode, crOK);
        std::memcpy(writer.OldRecordBuffer, writer.RecordBuffer, static_cast<size_t>(writer.RecordBufferSize));
        const std::string after = ScrambledBytes(size, static_cast<uint32_t>(size));
        writer.WriteBlob(kPlainField, after);
        writer.WriteBlob(kZippedField, after);
        writer.PostRecord(false);
        ASSERT_EQ(writer.ErrorCode, crOK);

        ASSERT_TRUE(Seek(reader, 1));
        std::string read;
        reader.ReadBlobField(reader.RecordBuffer, kPlainField, read);
        EXPECT_TRUE(read == after);
        EXPECT_TRUE(reader.ReadBlob(kZippedField) == after);
        // What was read before is the caller's own copy.
        EXPECT_TRUE(held == before);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LocalCursorBlobRead,
                         ::testing::Values(CursorEngine::Memory, CursorEngine::Temp, CursorEngine::Disk,
                                           CursorEngine::SharedDisk),
                         CursorEngineName);

} // namespace
} // namespace zod::testing
