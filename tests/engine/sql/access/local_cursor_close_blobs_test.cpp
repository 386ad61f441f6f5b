// Closing a cursor of a database file's table releases the BLOB values the
// table cached for the cursor's record buffers and no other cursor's, and a
// table without BLOB fields (or with nothing cached) closes without touching
// them: a table with BLOB fields next to one without, cursors of both opened
// and closed in turns while another cursor keeps the BLOB table's object
// (and its cache) alive.
#include "tests/engine/sql/access/local_cursor_test_support.h"

#include "engine/storage/disk/disk_blob_manager.h"
#include "engine/storage/disk/disk_table_data.h"

namespace zod::testing {
namespace {

using LocalCursorCloseBlobs = LocalCursorTest;

TEST_P(LocalCursorCloseBlobs, ClosingReleasesTheCursorsCachedValuesOnlyWhereThereAreBlobFields) {
    Make("WITH_BLOBS", {{"K", adtInteger}, {"B", adtBlob}, {"S", adtString, 8}, {"M", adtMemo}});
    Make("PLAIN", {{"K", adtInteger}, {"S", adtString, 8}});
    {
        TZODLocalCursor& writer = Open("WITH_BLOBS");
        for (int32_t key = 1; key <= 3; ++key) {
            writer.InsertRecord();
            writer.InitRecordBuffer(writer.RecordBuffer, true);
            SetValues(writer, {Int(key), Null(), Str("s" + std::to_string(key))});
            TZODStream* stream = writer.OpenBlob(true, false, false, 0, 1);
            ASSERT_NE(stream, nullptr);
            const std::string value = "value " + std::to_string(key);
            stream->Write(value.data(), static_cast<int32_t>(value.size()));
            writer.CloseBlob(1);
            writer.PostRecord(true);
            ASSERT_EQ(writer.ErrorCode, crOK);
        }
        TZODLocalCursor& plain = Open("PLAIN");
        ASSERT_EQ(Insert(plain, {Int(1), Str("p")}), crOK);
    }
    // The first cursor stays open: the table object and its cache outlive
    // the cursors closed below.
    TZODLocalCursor& keeper = Open("WITH_BLOBS");
    auto& table = static_cast<TZODDiskTableData&>(*keeper.TableData);
    ASSERT_NE(table.BlobManager, nullptr);
    // The keeper's own cached value stays through the other cursors'
    // closes.
    ASSERT_TRUE(Seek(keeper, 2));
    EXPECT_EQ(keeper.ReadBlob(1), "value 2");
    const int32_t cachedBefore = table.BlobManager->CacheSize();
    ASSERT_GT(cachedBefore, 0);

    for (int32_t key = 1; key <= 3; ++key) {
        SCOPED_TRACE(key);
        {
            TZODLocalCursor reader(*database_, session_, "WITH_BLOBS");
            reader.OpenTable(nullptr, nullptr, nullptr);
            ASSERT_TRUE(Seek(reader, key));
            EXPECT_EQ(reader.ReadBlob(1), "value " + std::to_string(key));
            ASSERT_GT(table.BlobManager->CacheSize(), cachedBefore);
            // A cursor of the table without BLOB fields opens and closes
            // meanwhile and leaves the other table's values alone.
            {
                TZODLocalCursor plain(*database_, session_, "PLAIN");
                plain.OpenTable(nullptr, nullptr, nullptr);
                EXPECT_EQ(Column(plain, 1), (std::vector<std::string>{"p"}));
            }
            EXPECT_GT(table.BlobManager->CacheSize(), cachedBefore);
            EXPECT_EQ(reader.ReadBlob(1), "value " + std::to_string(key));
        }
        EXPECT_EQ(table.BlobManager->CacheSize(), cachedBefore);
    }
    EXPECT_EQ(keeper.ReadBlob(1), "value 2");
    // A cursor that read no value closes without freeing the keeper's.
    {
        TZODLocalCursor idle(*database_, session_, "WITH_BLOBS");
        idle.OpenTable(nullptr, nullptr, nullptr);
        EXPECT_EQ(Column(idle, 2), (std::vector<std::string>{"s1", "s2", "s3"}));
    }
    EXPECT_EQ(table.BlobManager->CacheSize(), cachedBefore);
    // The table without BLOB fields still reads after its closes.
    TZODLocalCursor& plain = Open("PLAIN");
    EXPECT_EQ(Column(plain, 0), (std::vector<std::string>{"1"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, LocalCursorCloseBlobs, ::testing::Values(CursorEngine::Disk, CursorEngine::SharedDisk),
                         CursorEngineName);

} // namespace
} // namespace zod::testing
