// TZODDiskBlobManager: where values go (small or large), the page images
// they leave byte for byte, reading them back, replacing and deleting them,
// the cache of record buffers, and the errors of the record-buffer
// operations.
#include "engine/foundation/streams/zod_memory_stream.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/disk/blob_page_errors.h"
#include "tests/engine/storage/disk/disk_blob_manager_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace zod::testing {
namespace disk_blob_manager_test {
namespace {

// A value is small when its stored size plus 24 is less than the page's data size, which is the
// page size less 40. Small values share a page and get an ID of their own; others get LargeBlobID.
TEST_F(BlobManagerTest, StoredSizePlus24BelowTheDataSizeIsSmall) {
    struct Case {
        uint16_t pageSize;
        int64_t size;
        bool small;
    };
    // Each page size is tried on both sides of its limit. With 4096 the data size is 4056: 4031 +
    // 24 = 4055 is below it, 4032 + 24 = 4056 is not. With 128 it is 88, so 63 gives 87 and 64
    // gives 88.
    const Case cases[] = {{4096, 4031, true}, {4096, 4032, false}, {128, 63, true}, {128, 64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "page " << c.pageSize << ", " << c.size << " bytes");
        Make(c.pageSize);
        const std::vector<uint8_t> value = Pattern(c.size, 3);
        const TZODBlobRef ref = Store(value);
        EXPECT_EQ(ref.BlobID == TZODBlobRef::LargeBlobID, !c.small);
        // Read once before the commit and once after, so the session must see its own uncommitted
        // pages as well as the committed ones.
        EXPECT_EQ(Read(ref), value);
        Commit();
        EXPECT_EQ(Read(ref), value);
    }
}

TEST_F(BlobManagerTest, SmallValuesShareAPageAsLaidOut) {
    const TZODBlobRef a = Store({0xA1, 0xA2, 0xA3});
    const TZODBlobRef b = Store({0xB1, 0xB2, 0xB3, 0xB4, 0xB5}, kMemoField);
    Commit();
    // Page 0 is the page index's root; the shared page is page 1.
    EXPECT_EQ(a, (TZODBlobRef{1, 0}));
    EXPECT_EQ(b, (TZODBlobRef{1, 1}));
    EXPECT_EQ(PageType(1), ptTableBlob);
    // The page starts with a 16-bit count of its values. Each entry then has a 22-byte header
    // (16-bit ID, 32-bit block count, two 64-bit sizes) followed by its bytes. The first entry
    // starts at 2 and ends at 2 + 22 + 3 = 27, where the second begins.
    EXPECT_EQ(DataArea(1), Bytes(88)
                               .U16(0, 2)
                               .U16(2, 0).I32(4, 1).I64(8, 3).I64(16, 3).Raw(24, {0xA1, 0xA2, 0xA3})
                               .U16(27, 1).I32(29, 1).I64(33, 5).I64(41, 5)
                               .Raw(49, {0xB1, 0xB2, 0xB3, 0xB4, 0xB5})
                               .Get());
    // The index counts entry headers and bytes but not the 2-byte count at the start of the page:
    // 22 + 3 = 25 and 22 + 5 = 27.
    EXPECT_EQ(blobs->BlobPageIndex().GetPageUsage(kSession, 1), 25 + 27);
    EXPECT_EQ(Read(b, kMemoField), (std::vector<uint8_t>{0xB1, 0xB2, 0xB3, 0xB4, 0xB5}));
}

TEST_F(BlobManagerTest, LargeValueFirstPageHeaderLocatorDataAndListAsLaidOut) {
    // D = 88: 100 bytes need ceil(132 / 88) = 2 data pages; 56 bytes go on
    // the first, 44 on the second, and the list follows them at offset 44.
    const std::vector<uint8_t> value = Pattern(100, 9);
    const TZODBlobRef ref = Store(value);
    Commit();
    EXPECT_EQ(ref, (TZODBlobRef{1, -1}));
    // A count of 0 in the first two bytes is what a large value's first page has in place of a
    // number of small entries. The header takes 32 bytes, so 88 - 32 = 56 bytes of the value fit
    // behind it.
    EXPECT_EQ(DataArea(1), Bytes(88)
                               .U16(0, 0).I32(2, 1).I64(6, 100).I64(14, 100)
                               .I32(22, 2).U16(26, 44).I32(28, 2)
                               .Raw(32, std::vector<uint8_t>(value.begin(), value.begin() + 56))
                               .Get());
    // The remaining 44 bytes are followed directly by the list, which names the data pages in
    // order as 32-bit numbers, the first page included.
    EXPECT_EQ(DataArea(2),
              Bytes(88).Raw(0, std::vector<uint8_t>(value.begin() + 56, value.end())).I32(44, 1).I32(48, 2).Get());
    for (const int32_t pageNo : {1, 2}) {
        EXPECT_EQ(PageType(pageNo), ptTableBlob);
        EXPECT_EQ(NextPageNo(pageNo), -1);
    }
}

TEST_F(BlobManagerTest, ValueOfDMinus32BytesFillsTheFirstPageAndTheListTakesANewPage) {
    // Only a direct large write makes such a value (it is small by size).
    TZODBlobCacheEntry entry;
    entry.BlockCount = 1;
    entry.UncompressedSize = 56;
    const std::vector<uint8_t> value = Pattern(56, 1);
    entry.Data.reset(static_cast<uint8_t*>(MemoryManager().GetMem(56)));
    std::memcpy(entry.Data.get(), value.data(), 56);
    // Going through Store would take the small path, since 56 + 24 = 80 is below 88. The direct
    // call reaches the case where header and bytes fill the page exactly: 32 + 56 = 88.
    const TZODBlobRef ref = blobs->WriteLargeValue(kSession, entry);
    Commit();
    EXPECT_EQ(ref, (TZODBlobRef{1, -1}));
    // Here the fields at 22 and 28 differ, which tells them apart: 22 holds the page where the
    // list starts (2), 28 the number of data pages (1). The list offset at 26 is 0 because the
    // list begins on a fresh page.
    EXPECT_EQ(DataArea(1),
              Bytes(88).I32(2, 1).I64(6, 56).I64(14, 56).I32(22, 2).U16(26, 0).I32(28, 1).Raw(32, value).Get());
    EXPECT_EQ(DataArea(2), Bytes(88).I32(0, 1).Get());
    EXPECT_EQ(Read(ref), value);
    Delete(ref);
    EXPECT_EQ(FreedPages(), (std::vector<int32_t>{1, 2}));
    Commit();
    // Page 0, the root of the page index, outlives every value, so it alone remains.
    EXPECT_EQ(PagesInUse(), (std::set<int32_t>{0}));
}

TEST_F(BlobManagerTest, PageListsStartWhereTheBytesEndAndChainThroughNextPageNo) {
    struct Case {
        const char* name;
        int64_t size;
        int32_t dataPages;
        int32_t listOffset;
        int32_t listPages;
    };
    // D = 88; a list page from offset 0 holds 22 entries.
    const Case cases[] = {
        {"list after the bytes", 100, 2, 44, 1},
        {"last data page full: list on a page of its own", 2 * 88 - 32, 2, 0, 1},
        {"room for no entry after the bytes", 142, 2, 86, 2},
        {"list over four pages", 4358, 50, 78, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(128);
        const std::vector<uint8_t> value = Pattern(c.size, 5);
        const TZODBlobRef ref = Store(value);
        Commit();
        TZODLargeBlobPages layout;
        ASSERT_TRUE(blobs->InspectLargeValue(kSession, ref.PageNo, layout));
        EXPECT_EQ(layout.PageCount, c.dataPages);
        EXPECT_EQ(static_cast<int32_t>(layout.DataPages.size()), c.dataPages);
        EXPECT_EQ(layout.ListOffset, c.listOffset);
        ASSERT_EQ(static_cast<int32_t>(layout.ListPages.size()), c.listPages);
        // The list shares the last data page exactly when its offset is not 0; offset 0 means that
        // it starts on a page of its own.
        EXPECT_EQ(layout.ListPages.front() == layout.DataPages.back(), c.listOffset != 0);
        for (size_t i = 0; i + 1 < layout.ListPages.size(); ++i)
            EXPECT_EQ(NextPageNo(layout.ListPages[i]), layout.ListPages[i + 1]);
        EXPECT_EQ(NextPageNo(layout.ListPages.back()), -1);
        EXPECT_EQ(Read(ref), value);

        // A set, because a last data page that also holds the start of the list appears in both
        // vectors but is one page in the file.
        std::set<int32_t> own(layout.DataPages.begin(), layout.DataPages.end());
        own.insert(layout.ListPages.begin(), layout.ListPages.end());
        // The extra page is the root of the page index.
        EXPECT_EQ(PagesInUse().size(), own.size() + 1);
        Delete(ref);
        const std::vector<int32_t> freed = FreedPages();
        EXPECT_EQ(std::set<int32_t>(freed.begin(), freed.end()), own);
        // The set comparison above hides repeats, so the plain count is needed to catch a shared
        // page being freed once as data and once as list.
        EXPECT_EQ(freed.size(), own.size()) << "a page was freed twice";
        Commit();
        EXPECT_EQ(PagesInUse(), (std::set<int32_t>{0}));
    }
}

// Each entry carries its ID on the page, so a reference stays good when entries before it are
// removed. The page is given back only when its last entry goes.
TEST_F(BlobManagerTest, RemovingEntriesKeepsTheOthersAndTheLastOneFreesThePage) {
    const TZODBlobRef a = Store(Pattern(5, 1));
    const TZODBlobRef b = Store(Pattern(6, 2));
    const TZODBlobRef c = Store(Pattern(7, 3));
    Commit();
    ASSERT_EQ(a.PageNo, b.PageNo);
    ASSERT_EQ(b.PageNo, c.PageNo);
    Delete(b);
    EXPECT_EQ(Read(a), Pattern(5, 1));
    EXPECT_EQ(Read(c), Pattern(7, 3));
    // With 22 header bytes each, the entries took 27, 28 and 29 bytes; removing b takes its 28 off
    // the usage.
    EXPECT_EQ(blobs->BlobPageIndex().GetPageUsage(kSession, a.PageNo), 27 + 29);
    Delete(a);
    EXPECT_TRUE(FreedPages().empty());
    Delete(c);
    EXPECT_EQ(FreedPages(), (std::vector<int32_t>{c.PageNo}));
    // A usage of -1 means that the index no longer has an entry for the page.
    EXPECT_EQ(blobs->BlobPageIndex().GetPageUsage(kSession, c.PageNo), -1);
    Commit();
    EXPECT_EQ(PagesInUse(), (std::set<int32_t>{0}));
}

// An entry needs its size plus 22, and a page offers 88 - 2 = 86 bytes for entries. The last value
// needs 23: 62 + 23 = 85 fits the first page, while 82 + 23 = 105 is too much for the second.
TEST_F(BlobManagerTest, SmallValuesGoToAPageWithRoomElseToANewPage) {
    const TZODBlobRef a = Store(Pattern(40, 1)); // 62 of 86 bytes used
    const TZODBlobRef b = Store(Pattern(60, 2)); // 82 more do not fit
    const TZODBlobRef c = Store(Pattern(1, 3));  // 23 more fit only the first
    EXPECT_NE(a.PageNo, b.PageNo);
    EXPECT_EQ(c.PageNo, a.PageNo);
    EXPECT_EQ(Read(c), Pattern(1, 3));
}

TEST_F(BlobManagerTest, StoringAReplacedValueDeletesTheOldOne) {
    std::vector<uint8_t> buffer = NewBuffer();
    // 300 bytes make a large value, so the replacement below has to free a whole set of pages and
    // not just an entry.
    Set(buffer, kBlobField, Pattern(300, 1));
    blobs->StoreRecordBlobs(kSession, buffer.data());
    // Storing also releases the buffer's cache entries; afterwards the buffer holds only the
    // reference.
    EXPECT_EQ(blobs->CacheSize(), 0);
    Commit();
    const std::set<int32_t> withLarge = PagesInUse();

    // The same buffer is used again because it still carries the reference to the large value,
    // which the next store has to delete.
    Set(buffer, kBlobField, Pattern(20, 2));
    blobs->StoreRecordBlobs(kSession, buffer.data());
    Commit();
    const TZODBlobRef ref = Ref(buffer, kBlobField);
    EXPECT_NE(ref.BlobID, TZODBlobRef::LargeBlobID);
    EXPECT_EQ(Read(ref), Pattern(20, 2));
    EXPECT_EQ(PagesInUse(), (std::set<int32_t>{0, ref.PageNo}));
    // Pages freed in a transaction must not be handed out again within it, so the new value has to
    // land on a page outside the earlier set.
    EXPECT_EQ(withLarge.count(ref.PageNo), 0u) << "the freed pages were reused before the commit";
}

TEST_F(BlobManagerTest, AnEmptyValueDeletesTheStoredOneAndLeavesMinusOneAndNull) {
    for (const bool throughStream : {false, true}) {
        SCOPED_TRACE(throughStream ? "stream" : "SetBLOBData");
        Make(128);
        std::vector<uint8_t> buffer = NewBuffer();
        Set(buffer, kBlobField, Pattern(30, 1));
        blobs->StoreRecordBlobs(kSession, buffer.data());
        ASSERT_TRUE(Ref(buffer, kBlobField).HasValue());
        ASSERT_FALSE(IsFieldNull(buffer.data(), kBlobField));
        // The cursor opened below has no session and sees committed pages only, so the value must
        // be committed first.
        Commit();

        if (throughStream) {
            TZODCursor cursor;
            cursor.RecordBuffer = buffer.data();
            auto stream = blobs->OpenBLOB(cursor, false, bmReadWrite, kBlobField, true);
            EXPECT_EQ(stream->GetSize(), 30);
            stream->SetSize(0);
            blobs->CloseBLOB(buffer.data(), kBlobField, *stream);
        } else {
            Set(buffer, kBlobField, {});
        }
        // The field turns NULL as soon as the empty value is set or the stream is closed, before
        // anything is stored.
        EXPECT_TRUE(IsFieldNull(buffer.data(), kBlobField));
        blobs->StoreRecordBlobs(kSession, buffer.data());
        EXPECT_EQ(Ref(buffer, kBlobField), (TZODBlobRef{-1, -1}));
        EXPECT_TRUE(IsFieldNull(buffer.data(), kBlobField));
        EXPECT_EQ(blobs->CacheSize(), 0);
        Commit();
        EXPECT_EQ(PagesInUse(), (std::set<int32_t>{0}));
    }
}

TEST_F(BlobManagerTest, StreamsWriteCompressedValuesThatReadBack) {
    fields->FieldDefs.GetFieldDef(kBlobField).BlobCompressionAlgorithm = 1;
    fields->FieldDefs.GetFieldDef(kBlobField).BlobCompressionMode = 6;
    std::string text;
    // The text is repetitive so that it is sure to shrink: 10 * 7 + 90 * 8 + 300 * 9 = 3490 bytes.
    for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + "\n";

    std::vector<uint8_t> buffer = NewBuffer();
    TZODCursor cursor;
    cursor.RecordBuffer = buffer.data();
    {
        auto stream = blobs->OpenBLOB(cursor, true, bmWrite, kBlobField, true);
        ASSERT_EQ(stream->Write(text.data(), static_cast<int32_t>(text.size())), static_cast<int32_t>(text.size()));
        // Closing turns what was written into the field's pending value and clears its NULL flag;
        // StoreRecordBlobs then puts it on pages.
        blobs->CloseBLOB(buffer.data(), kBlobField, *stream);
    }
    EXPECT_FALSE(IsFieldNull(buffer.data(), kBlobField));
    blobs->StoreRecordBlobs(kSession, buffer.data());
    Commit();

    std::vector<uint8_t> copy = buffer;
    cursor.RecordBuffer = copy.data();
    auto stream = blobs->OpenBLOB(cursor, false, bmRead, kBlobField, true);
    ASSERT_EQ(stream->GetSize(), static_cast<int64_t>(text.size()));
    std::string back(text.size(), '\0');
    ASSERT_EQ(stream->Read(back.data(), static_cast<int32_t>(back.size())), static_cast<int32_t>(back.size()));
    EXPECT_EQ(back, text);
    std::vector<uint8_t> data;
    TZODBLOBDataDescriptor descriptor;
    blobs->GetBLOBData(kSession, copy.data(), data, descriptor, kBlobField);
    EXPECT_EQ(descriptor.BlockCount, 1);
    EXPECT_EQ(descriptor.UncompressedSize, static_cast<int64_t>(text.size()));
    // A stored size below the uncompressed one shows that compression took place; reading the text
    // back alone would pass without it.
    EXPECT_LT(descriptor.StoredSize, descriptor.UncompressedSize);
    blobs->CancelBLOBs(copy.data());
}

TEST_F(BlobManagerTest, AnUnwrittenStreamChangesNothing) {
    const TZODBlobRef ref = Store(Pattern(30, 1));
    Commit(); // the cursor has no session: it reads committed pages
    std::vector<uint8_t> buffer = NewBuffer();
    // The buffer is made to look like a record just read: both the reference and a cleared NULL
    // flag are needed for the value to count as present.
    ref.Store(buffer.data() + Offset(kBlobField));
    SetFieldNull(buffer.data(), kBlobField, false);
    TZODCursor cursor;
    cursor.RecordBuffer = buffer.data();
    auto stream = blobs->OpenBLOB(cursor, false, bmRead, kBlobField, true);
    ASSERT_EQ(blobs->CacheSize(), 1);
    // The address is kept to show that closing an unwritten stream neither replaces the entry nor
    // marks it modified.
    TZODBlobCacheEntry* loaded = blobs->CacheEntry(buffer.data(), kBlobField);
    blobs->CloseBLOB(buffer.data(), kBlobField, *stream);
    EXPECT_EQ(blobs->CacheEntry(buffer.data(), kBlobField), loaded);
    EXPECT_FALSE(loaded->Modified);
    blobs->StoreRecordBlobs(kSession, buffer.data());
    EXPECT_EQ(Ref(buffer, kBlobField), ref);
    // No force is needed, since an entry that is not modified is released by a plain free.
    blobs->FreeBLOB(buffer.data(), kBlobField, false);
    EXPECT_EQ(blobs->CacheSize(), 0);
}

TEST_F(BlobManagerTest, CacheEntriesGoAsFreeCancelAndStoreSay) {
    std::vector<uint8_t> buffer = NewBuffer();
    Set(buffer, kBlobField, Pattern(5, 1));
    Set(buffer, kMemoField, Pattern(6, 2));
    EXPECT_EQ(blobs->CacheSize(), 2);
    EXPECT_EQ(NativeErrorOf([&] { blobs->CheckCacheReleased(); }), kErrBlobCacheNotReleased);

    // Modified entries survive FreeBLOB without force and FreeBLOBData.
    blobs->FreeBLOB(buffer.data(), kBlobField, false);
    blobs->FreeBLOBData(buffer.data(), kMemoField);
    // A null buffer is accepted and changes nothing, even with force.
    blobs->FreeBLOB(nullptr, kBlobField, true);
    EXPECT_EQ(blobs->CacheSize(), 2);

    // A copy of the buffer shares the handles; freeing through one leaves
    // the other naming nothing.
    std::vector<uint8_t> copy = buffer;
    blobs->FreeBLOB(buffer.data(), kBlobField, true);
    EXPECT_EQ(blobs->CacheSize(), 1);
    EXPECT_EQ(blobs->CacheEntry(copy.data(), kBlobField), nullptr);

    // A new entry never takes the handle a stale copy still holds.
    Set(buffer, kBlobField, Pattern(7, 3));
    EXPECT_EQ(blobs->CacheEntry(copy.data(), kBlobField), nullptr);

    // Cancelling drops modified entries too, here those of both fields, after which the release
    // check passes without an error.
    blobs->CancelBLOBs(buffer.data());
    EXPECT_EQ(blobs->CacheSize(), 0);
    blobs->CheckCacheReleased();
}

TEST_F(BlobManagerTest, DeletingARecordsValuesClearsModifiedSoAPlainFreeReleasesThem) {
    std::vector<uint8_t> buffer = NewBuffer();
    Set(buffer, kBlobField, Pattern(200, 1));
    blobs->StoreRecordBlobs(kSession, buffer.data());
    // This value exists only in the cache, so DeleteRecordBlobs has no pages to free for it and
    // only has to clear its Modified flag. Without that, the plain free below would leave the
    // entry behind.
    Set(buffer, kMemoField, Pattern(9, 2)); // modified, never stored
    Commit();
    blobs->DeleteRecordBlobs(kSession, buffer.data());
    EXPECT_TRUE(Ref(buffer, kBlobField).HasValue()) << "the reference in the buffer stays";
    blobs->FreeBLOB(buffer.data(), kMemoField, false);
    EXPECT_EQ(blobs->CacheSize(), 0);
    Commit();
    EXPECT_EQ(PagesInUse(), (std::set<int32_t>{0}));
}

TEST_F(BlobManagerTest, DeleteAllBlobsEmptiesTheTableAndDropStorageFreesTheIndex) {
    for (int i = 0; i < 6; ++i) {
        std::vector<uint8_t> buffer = NewBuffer();
        // Even rounds store 20, 22 and 24 bytes, which are small; odd rounds store 150, 450 and
        // 750, which are large. Both kinds must go in the same sweep.
        Set(buffer, kBlobField, Pattern(i % 2 == 0 ? 20 + i : 150 * i, static_cast<uint8_t>(i)));
        if (i % 3 == 0) Set(buffer, kMemoField, Pattern(11, 7));
        blobs->StoreRecordBlobs(kSession, buffer.data());
        TZODRecordID id;
        ASSERT_TRUE(records->InsertRecord(kSession, buffer.data(), id));
    }
    Commit();
    ASSERT_GT(PagesInUse().size(), 5u);
    blobs->DeleteAllBlobs(kSession);
    Commit();
    EXPECT_EQ(PagesInUse(), (std::set<int32_t>{0}));
    int32_t pageNo = -1;
    // The index must forget the freed pages as well, or a later small value would be sent to one
    // of them.
    EXPECT_FALSE(blobs->BlobPageIndex().FindPageWithRoom(kSession, 10, pageNo));

    // As the table does: the records go with their values.
    records->EmptyTable(kSession);
    blobs->DropStorage(kSession);
    Commit();
    EXPECT_TRUE(PagesInUse().empty());
    EXPECT_EQ(blobs->BlobPageIndex().RootPageNo(), -1);
}

TEST_F(BlobManagerTest, PageIndexRootRoundTripsThroughTheMetadataStream) {
    TZODMemoryStream stream;
    blobs->SavePageIndexRoot(stream);
    ASSERT_EQ(stream.GetSize(), 4);
    TZODDiskBlobManager other(*pages, *records, *fields);
    // Saving left the position at the end of the stream, so it has to go back before the root can
    // be read.
    stream.Seek(0, platform::soFromBeginning);
    other.LoadPageIndexRoot(stream);
    EXPECT_EQ(other.BlobPageIndex().RootPageNo(), blobs->BlobPageIndex().RootPageNo());
    // The first load consumed all 4 bytes, so this one meets the end of the stream and must raise
    // an error instead of taking a partial root.
    EXPECT_EQ(NativeErrorOf([&] { other.LoadPageIndexRoot(stream); }), kErrBlobIndexRootRead);
}

TEST_F(BlobManagerTest, RecordBufferOperationsRaiseTheirErrors) {
    std::vector<uint8_t> buffer = NewBuffer();
    TZODCursor cursor;
    cursor.RecordBuffer = buffer.data();
    std::vector<uint8_t> data;
    TZODBLOBDataDescriptor descriptor;
    // A field that is not NULL without a value to load.
    SetFieldNull(buffer.data(), kBlobField, false);
    EXPECT_EQ(NativeErrorOf([&] { blobs->GetBLOBData(kSession, buffer.data(), data, descriptor, kBlobField); }),
              kErrBlobGetNoValue);
    EXPECT_EQ(NativeErrorOf([&] { blobs->OpenBLOB(cursor, false, bmRead, kBlobField, true); }), kErrBlobOpenNoValue);
    EXPECT_EQ(blobs->CacheSize(), 0);
    // A field that is no BLOB field, and one beyond the fields.
    EXPECT_EQ(NativeErrorOf([&] { blobs->FreeBLOB(buffer.data(), kIntField, true); }), kErrBlobNotBLOBField);
    // Cancelling covers the whole record and passes over fields that are not BLOB fields, whereas
    // naming such a field in FreeBLOB is an error. The 0 stands for no error raised.
    EXPECT_EQ(NativeErrorOf([&] { blobs->CancelBLOBs(buffer.data()); }), 0);
    EXPECT_NE(NativeErrorOf([&] { blobs->FreeBLOB(buffer.data(), 3, true); }), 0);
    // Bytes that disagree with the descriptor.
    descriptor = TZODBLOBDataDescriptor{1, 4, 5};
    data = {1, 2, 3, 4};
    EXPECT_EQ(NativeErrorOf([&] { blobs->SetBLOBData(buffer.data(), data, descriptor, kBlobField); }),
              kErrBlobDataSize);
    EXPECT_EQ(blobs->CacheSize(), 0);
    // A negative uncompressed size: the entry goes with the failure.
    descriptor = TZODBLOBDataDescriptor{1, -4, 4};
    // The stored size matches the 4 bytes, so setting succeeds; the negative size is found only
    // when a stream is opened on the value.
    blobs->SetBLOBData(buffer.data(), data, descriptor, kBlobField);
    EXPECT_EQ(NativeErrorOf([&] { blobs->OpenBLOB(cursor, false, bmRead, kBlobField, true); }), kErrBlobInvalidSize);
    EXPECT_EQ(blobs->CacheSize(), 0);
    // A block size of 0.
    fields->FieldDefs.GetFieldDef(kBlobField).BlobBlockSize = 0;
    EXPECT_EQ(NativeErrorOf([&] { blobs->OpenBLOB(cursor, false, bmWrite, kBlobField, true); }),
              kErrStreamBlockSizeZero);
}

// The index proposes a page, but the write checks the page itself. The index shows 2 bytes used,
// so 62 more seem to fit in 86; in fact the entries end at 2 + 62 = 64, and 64 + 62 = 126 exceeds
// 88.
TEST_F(BlobManagerTest, AFullPageThatTheIndexTakesForEmptyIsReportedWithItsSizes) {
    const TZODBlobRef a = Store(Pattern(40, 1));
    // The index loses track: the page looks nearly empty.
    blobs->BlobPageIndex().ReduceOrSetPage(kSession, 0, a.PageNo, 2);
    std::vector<uint8_t> buffer = NewBuffer();
    Set(buffer, kBlobField, Pattern(40, 2));
    try {
        blobs->StoreRecordBlobs(kSession, buffer.data());
        ADD_FAILURE() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrBlobPageFull);
        EXPECT_NE(std::string(e.what()).find("Cannot add blob. Page is full: BlobCount=1, BlobOffset=64, "
                                             "BlobSize=62, PageDataSize=88, SizeInBlobPageIndex=2"),
                  std::string::npos)
            << e.what();
    }
    // The value stays modified in the buffer, the page as it was.
    ASSERT_NE(blobs->CacheEntry(buffer.data(), kBlobField), nullptr);
    // The failed store must keep the pending value, so that the caller can try again or cancel it.
    EXPECT_TRUE(blobs->CacheEntry(buffer.data(), kBlobField)->Modified);
    EXPECT_EQ(Read(a), Pattern(40, 1));
    blobs->CancelBLOBs(buffer.data());
}

} // namespace
} // namespace disk_blob_manager_test
} // namespace zod::testing
