// The record store of a disk table: slots per page and the tables that do
// not fit, the stored state, the page images that inserts leave, pages
// filling up, emptied pages being freed, navigation across pages and from
// identifiers whose page was freed or taken by another table, record
// numbers, emptying and dropping a table, rebuilding the page index, and
// walks that go on after changes made between their steps.
#include "engine/storage/btree/btree_errors.h"
#include "engine/storage/disk/record_page_errors.h"
#include "engine/storage/pages/page_errors.h"
#include "tests/engine/storage/disk/disk_record_manager_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zod::testing {
namespace disk_record_manager_test {
namespace {

using Bytes = std::vector<uint8_t>;

// 128-byte pages (D = 88) and records of 20 bytes: N = Trunc(87 / 20.125)
// = 4 slots a page, a one-byte bitmap, slot i at data offset 1 + 20i.
constexpr uint16_t kPageSize = 128;
constexpr int32_t kTextSize = 14;
constexpr int32_t kTableID = 7;
constexpr int32_t kOtherTableID = 8;
constexpr int32_t N = 4;

class DiskRecordManagerTest : public ::testing::Test {
protected:
    DiskRecordManagerTest() : pages_(kPageSize), table_(pages_, checks_, kTableID, kTextSize) {}

    TZODDiskRecordManager& records() { return table_.records; }
    void Apply() { pages_.ApplyChanges(kSession); }
    // Inserts keys first .. last and answers their identifiers.
    std::vector<TZODRecordID> InsertKeys(int32_t first, int32_t last) {
        std::vector<TZODRecordID> ids;
        for (int32_t key = first; key <= last; ++key) ids.push_back(table_.Insert(key));
        return ids;
    }
    bool Delete(TZODRecordID id) { return records().DeleteRecord(kSession, id); }

    RecordPageStore pages_;
    FakeChecks checks_;
    DiskTable table_;
};

TEST(DiskRecordLayout, RecordsThatDoNotFitAPage) {
    RecordPageStore pages(4096);
    FakeChecks checks;
    TZODBaseFieldManager fields;
    TZODDiskRecordManager records(pages, fields, kTableID, checks);

    records.InitLayout(5000, 4054);
    EXPECT_EQ(records.RecordsPerPage(), 1);
    EXPECT_EQ(records.PageIndex().RecordsPerPage, 1);
    EXPECT_EQ(records.DiskRecordSize(), 4054);
    EXPECT_EQ(records.RecordBufferSize, 5000);

    records.RecordCount = 3;
    records.ChangeCounter = 9;
    try {
        records.InitLayout(5001, 4055);
        FAIL() << "4055 bytes do not fit a 4096-byte page";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrRecordTooLarge);
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create table. Record is too large to fit in current database page. Please increase page "
                  "size of database file or decrease record size - Native error: 20174");
    }
    EXPECT_EQ(records.RecordsPerPage(), 1) << "a refused layout changes nothing";
    EXPECT_EQ(records.RecordBufferSize, 5000);
    EXPECT_EQ(records.RecordCount, 3);

    records.InitLayout(20, 10);
    EXPECT_EQ(records.RecordsPerPage(), 400);
    EXPECT_EQ(records.RecordCount, 0);
    EXPECT_EQ(records.ChangeCounter, 0);
}

TEST(DiskRecordLayout, OneRecordPerPageOfTheLargestRecord) {
    RecordPageStore pages(4096);
    FakeChecks checks;
    DiskTable table(pages, checks, kTableID, 4054 - 6);
    ASSERT_EQ(table.records.DiskRecordSize(), 4054);
    const TZODRecordID a = table.Insert(1);
    const TZODRecordID b = table.Insert(2);
    EXPECT_NE(a.PageNo(), b.PageNo());
    EXPECT_EQ(a.SlotNo(), 0);
    EXPECT_EQ(b.SlotNo(), 0);
    EXPECT_EQ(table.Walk(true), (std::vector<int32_t>{1, 2}));
}

TEST(DiskRecordState, HeaderBytes) {
    RecordPageStore pages(kPageSize);
    FakeChecks checks;
    DiskTable table(pages, checks, kTableID, kTextSize);
    TZODDiskRecordManager& records = table.records;
    records.ChangeCounter = 0x01020304;
    records.RecordCount = int64_t{0x180000005};

    Bytes buffer(12, 0xAA);
    int32_t offset = 2;
    records.WriteState(buffer, offset);
    EXPECT_EQ(offset, 10);
    EXPECT_EQ(buffer, (Bytes{0xAA, 0xAA, 0x04, 0x03, 0x02, 0x01, 0x05, 0x00, 0x00, 0x80, 0xAA, 0xAA}));

    offset = 2;
    records.ChangeCounter = 0;
    records.RecordCount = 0;
    records.ReadState(buffer, offset);
    EXPECT_EQ(offset, 10);
    EXPECT_EQ(records.ChangeCounter, 0x01020304);
    EXPECT_EQ(records.RecordCount, -2147483643) << "the low 32 bits, sign-extended";

    offset = 5;
    EXPECT_EQ(NativeErrorOf([&] { records.WriteState(buffer, offset); }), kErrRecordStateWrite);
    EXPECT_EQ(NativeErrorOf([&] { records.ReadState(buffer, offset); }), kErrRecordStateRead);
    EXPECT_EQ(offset, 5);
    EXPECT_EQ(records.RecordCount, -2147483643);
}

TEST(DiskRecordState, PageIndexRoot) {
    RecordPageStore pages(kPageSize);
    FakeChecks checks;
    DiskTable table(pages, checks, kTableID, kTextSize);
    table.records.PageIndex().SetRootPageNo(0x01020304);
    platform::TMemoryStream stream;
    table.records.SavePageIndexRoot(stream);
    ASSERT_EQ(stream.GetSize(), 4);
    EXPECT_EQ(Bytes(stream.Memory(), stream.Memory() + 4), (Bytes{0x04, 0x03, 0x02, 0x01}));

    stream.Seek(0, 0);
    table.records.PageIndex().SetRootPageNo(-1);
    table.records.LoadPageIndexRoot(stream);
    EXPECT_EQ(table.records.PageIndex().RootPageNo(), 0x01020304);
    EXPECT_EQ(NativeErrorOf([&] { table.records.LoadPageIndexRoot(stream); }), kErrRecordPageIndexRootRead);
}

TEST_F(DiskRecordManagerTest, NRecordsFillOnePageAndTheNextStartsASecond) {
    ASSERT_EQ(records().DiskRecordSize(), 20);
    ASSERT_EQ(records().RecordsPerPage(), N);
    const std::vector<TZODRecordID> ids = InsertKeys(1, N);
    const int32_t first = ids[0].PageNo();
    for (int32_t i = 0; i < N; ++i) EXPECT_EQ(ids[static_cast<size_t>(i)], TZODRecordID::Make(first, static_cast<uint16_t>(i)));
    EXPECT_EQ(records().LastPageNo(kSession), first);
    EXPECT_EQ(records().RecordCount, N);
    EXPECT_EQ(records().ChangeCounter, N);

    const TZODRecordID next = table_.Insert(N + 1);
    EXPECT_NE(next.PageNo(), first);
    EXPECT_EQ(next.SlotNo(), 0);
    EXPECT_EQ(records().LastPageNo(kSession), std::max(first, next.PageNo()));
    records().VerifyPageIndex(kSession);

    // The stored images: header fields of a record page, then the bitmap
    // and the disk images at 1 + 20i.
    Apply();
    const std::vector<uint8_t>& image = pages_.stored.at(first);
    EXPECT_EQ(page_header::GetPageType(image), ptTableRecord);
    EXPECT_EQ(page_header::GetOwnerTableID(image), kTableID);
    EXPECT_LE(page_header::GetPageVersion(image), kLastLivePageVersion);
    Bytes expected(88, 0);
    expected[0] = 0x0F;
    for (int32_t i = 0; i < N; ++i) {
        const Bytes record = table_.Record(i + 1);
        std::copy(record.begin(), record.end(), expected.begin() + 1 + 20 * i);
    }
    EXPECT_EQ(pages_.StoredData(first), expected);
    EXPECT_EQ(pages_.StoredData(next.PageNo())[0], 0x01);
}

TEST_F(DiskRecordManagerTest, NewPageStartsWithAnEmptyBitmapWhateverTheStorageLeft) {
    pages_.newPageFill = 0xFF;
    const TZODRecordID id = table_.Insert(1);
    EXPECT_EQ(id.SlotNo(), 0);
    EXPECT_EQ(table_.Walk(true), std::vector<int32_t>{1});
    EXPECT_EQ(table_.Step(nmCurrent, TZODRecordID::Make(id.PageNo(), 1)).Result, nrRecordNotFound);
    table_.Insert(2);
    EXPECT_EQ(table_.Walk(false), (std::vector<int32_t>{2, 1}));
}

TEST_F(DiskRecordManagerTest, UpdateAndDelete) {
    const std::vector<TZODRecordID> ids = InsertKeys(1, N + 1);
    const int32_t counter = records().ChangeCounter;

    const Bytes changed = table_.Record(50);
    EXPECT_TRUE(records().UpdateRecord(kSession, changed.data(), ids[1]));
    EXPECT_EQ(records().ChangeCounter, counter + 1);
    EXPECT_EQ(table_.Step(nmCurrent, ids[1]).Result, nrFound);
    EXPECT_EQ(table_.buffer, changed);

    EXPECT_TRUE(Delete(ids[2]));
    EXPECT_EQ(records().RecordCount, N);
    EXPECT_EQ(records().ChangeCounter, counter + 2);
    // An empty slot: nothing changes.
    EXPECT_FALSE(Delete(ids[2]));
    EXPECT_FALSE(records().UpdateRecord(kSession, changed.data(), ids[2]));
    EXPECT_FALSE(records().UpdateRecord(kSession, nullptr, ids[1]));
    EXPECT_EQ(records().RecordCount, N);
    EXPECT_EQ(records().ChangeCounter, counter + 2);
    records().VerifyPageIndex(kSession);
    EXPECT_EQ(table_.Walk(true), (std::vector<int32_t>{1, 50, 4, 5}));

    // The page index offers the last page with room first; once that is
    // full, the freed slot of the first page.
    for (uint16_t slot = 1; slot < N; ++slot) EXPECT_EQ(table_.Insert(5 + slot), TZODRecordID::Make(ids[N].PageNo(), slot));
    EXPECT_EQ(table_.Insert(9), ids[2]);
}

TEST_F(DiskRecordManagerTest, DeletingTheOnlyRecordOfAPageFreesIt) {
    const std::vector<TZODRecordID> ids = InsertKeys(1, N + 1);
    const int32_t lonely = ids[N].PageNo();
    Apply();
    const int32_t counter = records().ChangeCounter;

    EXPECT_TRUE(Delete(ids[N]));
    EXPECT_EQ(records().RecordCount, N);
    EXPECT_EQ(records().ChangeCounter, counter + 1);
    EXPECT_EQ(records().LastPageNo(kSession), ids[0].PageNo()) << "the page left the index";
    records().VerifyPageIndex(kSession);
    Apply();
    EXPECT_EQ(pages_.Count("dealloc " + std::to_string(lonely)), 1);
    EXPECT_EQ(pages_.Count("dealloc " + std::to_string(ids[0].PageNo())), 0);

    // Emptying the first page slot by slot frees it on the last one only.
    for (int32_t i = 0; i < N; ++i) {
        EXPECT_TRUE(Delete(ids[static_cast<size_t>(i)]));
        Apply();
        EXPECT_EQ(pages_.Count("dealloc " + std::to_string(ids[0].PageNo())), i == N - 1 ? 1 : 0) << i;
    }
    EXPECT_EQ(records().RecordCount, 0);
    EXPECT_EQ(records().LastPageNo(kSession), -1);
    EXPECT_EQ(table_.Step(nmNext, {}, true).Result, nrEOF);
}

TEST_F(DiskRecordManagerTest, NavigationAcrossPages) {
    const std::vector<TZODRecordID> ids = InsertKeys(1, 3 * N);
    // Holes on every page, the middle page's first and last slots among them.
    for (size_t i : {1u, 4u, 7u, 10u}) EXPECT_TRUE(Delete(ids[i]));
    const std::vector<int32_t> forward = {1, 3, 4, 6, 7, 9, 10, 12};
    EXPECT_EQ(table_.Walk(true), forward);
    EXPECT_EQ(table_.Walk(false), std::vector<int32_t>(forward.rbegin(), forward.rend()));

    // From the last record of a page to the first of the next, and back.
    TZODNavigation at = table_.Step(nmNext, ids[3]);
    EXPECT_EQ(at.Result, nrFound);
    EXPECT_EQ(at.RecordID, ids[5]);
    at = table_.Step(nmPrior, ids[5]);
    EXPECT_EQ(at.RecordID, ids[3]);
    // From a deleted slot on a live page.
    EXPECT_EQ(table_.Step(nmNext, ids[7]).RecordID, ids[8]);
    EXPECT_EQ(table_.Step(nmPrior, ids[4]).RecordID, ids[3]);
    EXPECT_EQ(table_.Step(nmCurrent, ids[4]).Result, nrRecordNotFound);

    struct Case {
        const char* what;
        uint8_t mode;
        TZODRecordID from;
        bool bof, eof;
        uint8_t result;
        bool bofAfter, eofAfter;
    };
    const Case cases[] = {
        {"next from BOF", nmNext, {}, true, false, nrFound, false, false},
        {"prior from BOF", nmPrior, {}, true, false, nrBOF, true, false},
        {"current at BOF", nmCurrent, ids[0], true, false, nrRecordNotFound, true, false},
        {"prior from EOF", nmPrior, {}, false, true, nrFound, false, false},
        {"next from EOF", nmNext, {}, false, true, nrEOF, false, true},
        {"current at EOF", nmCurrent, ids[0], false, true, nrRecordNotFound, false, true},
        {"next from the last", nmNext, ids[11], false, false, nrEOF, false, true},
        {"prior from the first", nmPrior, ids[0], false, false, nrBOF, true, false},
        {"current", nmCurrent, ids[5], false, false, nrFound, false, false},
        {"unknown mode", 3, ids[5], false, false, nrRecordNotFound, false, false},
    };
    for (const Case& c : cases) {
        const TZODNavigation n = table_.Step(c.mode, c.from, c.bof, c.eof);
        EXPECT_EQ(n.Result, c.result) << c.what;
        EXPECT_EQ(n.IsBOF, c.bofAfter) << c.what;
        EXPECT_EQ(n.IsEOF, c.eofAfter) << c.what;
    }
    EXPECT_EQ(table_.Step(nmNext, {}, true).RecordID, ids[0]);
    EXPECT_EQ(table_.Step(nmPrior, {}, false, true).RecordID, ids[11]);

    // Without a destination buffer the position moves all the same.
    TZODNavigation bare;
    bare.Mode = nmNext;
    bare.RecordID = ids[0];
    records().GetRecord(kSession, bare);
    EXPECT_EQ(bare.Result, nrFound);
    EXPECT_EQ(bare.RecordID, ids[2]);
}

// A walk forward goes on from a kept page index position between pages: a
// change made between two steps, by this store or by another one over the
// same storage (another connection, whose commit this store then learns of
// by reading the table's state), must be seen by the steps that follow. The
// reference is a store without a kept position over the same storage.
TEST_F(DiskRecordManagerTest, WalkGoesOnAfterChangesBetweenSteps) {
    constexpr int32_t kPages = 40; // enough index entries for several index pages
    DiskTable other(pages_, checks_, kTableID, kTextSize);
    DiskTable reference(pages_, checks_, kTableID, kTextSize);
    // Makes `from` see `to`'s storage: the index root and the stored state.
    auto share = [](DiskTable& from, DiskTable& to) {
        to.records.PageIndex().SetRootPageNo(from.records.PageIndex().RootPageNo());
        std::vector<uint8_t> state(8);
        int32_t offset = 0;
        from.records.WriteState(state, offset);
        offset = 0;
        to.records.ReadState(state, offset);
    };
    struct Case {
        const char* what;
        int32_t stopAfter; // records read before the change
        std::function<void(const std::vector<TZODRecordID>& ids, const TZODRecordID& at)> change;
    };
    const Case cases[] = {
        {"the next page emptied and freed", N * 5 - 1,
         [&](const std::vector<TZODRecordID>& ids, const TZODRecordID&) {
             for (int32_t i = 5 * N; i < 6 * N; ++i) EXPECT_TRUE(Delete(ids[static_cast<size_t>(i)]));
         }},
        {"the page before emptied (entries shift)", N * 7 + 1,
         [&](const std::vector<TZODRecordID>& ids, const TZODRecordID&) {
             for (int32_t i = 0; i < 2 * N; ++i) EXPECT_TRUE(Delete(ids[static_cast<size_t>(i)]));
         }},
        {"new pages added", N * 3,
         [&](const std::vector<TZODRecordID>&, const TZODRecordID&) { InsertKeys(1000, 1000 + 3 * N); }},
        {"emptied and filled again", N * 2,
         [&](const std::vector<TZODRecordID>&, const TZODRecordID&) {
             records().EmptyTable(kSession);
             InsertKeys(2000, 2000 + kPages * N);
         }},
        {"another store frees the next pages and adds others", N * 9 - 1,
         [&](const std::vector<TZODRecordID>& ids, const TZODRecordID&) {
             share(table_, other);
             for (int32_t i = 9 * N; i < 12 * N; ++i) {
                 TZODRecordID id = ids[static_cast<size_t>(i)];
                 EXPECT_TRUE(other.records.DeleteRecord(kSession, id));
             }
             for (int32_t key = 3000; key < 3000 + 5 * N; ++key) other.Insert(key);
             share(other, table_);
         }},
        {"another store empties the pages before", N * 20 + 2,
         [&](const std::vector<TZODRecordID>& ids, const TZODRecordID&) {
             share(table_, other);
             for (int32_t i = 0; i < 15 * N; ++i) {
                 TZODRecordID id = ids[static_cast<size_t>(i)];
                 EXPECT_TRUE(other.records.DeleteRecord(kSession, id));
             }
             share(other, table_);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        records().EmptyTable(kSession);
        Apply();
        const std::vector<TZODRecordID> ids = InsertKeys(1, kPages * N);
        Apply();
        // Walk to the change, taking the kept position on the way.
        std::vector<int32_t> keys;
        TZODNavigation at = table_.Step(nmNext, {}, true);
        for (int32_t read = 0; at.Result == nrFound && read < c.stopAfter; ++read) {
            keys.push_back(DiskTable::KeyOf(table_.buffer));
            at = table_.Step(nmNext, at.RecordID);
        }
        ASSERT_EQ(at.Result, nrFound);
        const TZODRecordID position = at.RecordID;
        c.change(ids, position);
        Apply();

        std::vector<int32_t> expected;
        share(table_, reference);
        for (TZODNavigation step = reference.Step(nmNext, position); step.Result == nrFound;
             step = reference.Step(nmNext, step.RecordID))
            expected.push_back(DiskTable::KeyOf(reference.buffer));
        std::vector<int32_t> seen;
        for (TZODNavigation step = table_.Step(nmNext, position); step.Result == nrFound;
             step = table_.Step(nmNext, step.RecordID))
            seen.push_back(DiskTable::KeyOf(table_.buffer));
        EXPECT_EQ(seen, expected);
        // Only the page under the walk freed and reused ends it early.
        EXPECT_EQ(expected.empty(), std::string(c.what) == "emptied and filled again");
        // A whole walk and one backwards agree with the reference too.
        EXPECT_EQ(table_.Walk(true), reference.Walk(true));
        EXPECT_EQ(table_.Walk(false), reference.Walk(false));
        records().VerifyPageIndex(kSession);
    }
}

TEST_F(DiskRecordManagerTest, EmptyTableAnswersEOF) {
    EXPECT_EQ(table_.Step(nmNext, {}, true).Result, nrEOF);
    EXPECT_EQ(table_.Step(nmPrior, {}, false, true).Result, nrEOF);
    EXPECT_EQ(table_.Step(nmCurrent, TZODRecordID::Make(1, 0)).Result, nrEOF);
}

// A stale identifier: its page was emptied and freed, or then taken by
// another table; before and after the session's changes are applied.
TEST_F(DiskRecordManagerTest, IdentifierWhosePageWasFreed) {
    DiskTable other(pages_, checks_, kOtherTableID, kTextSize);
    TZODRecordID freedSlot0;
    for (bool applied : {false, true}) {
        SCOPED_TRACE(applied ? "applied" : "not yet applied");
        records().EmptyTable(kSession);
        Apply();
        const std::vector<TZODRecordID> ids = InsertKeys(1, 3 * N);
        Apply();
        for (size_t i = N; i < 2 * N; ++i) EXPECT_TRUE(Delete(ids[i]));
        if (applied) Apply();
        const TZODRecordID stale = ids[N + 1];
        freedSlot0 = ids[N];

        const TZODNavigation next = table_.Step(nmNext, stale);
        EXPECT_EQ(next.Result, nrEOF);
        EXPECT_TRUE(next.IsEOF);
        const TZODNavigation prior = table_.Step(nmPrior, stale);
        EXPECT_EQ(prior.Result, nrFound) << "the table's last record";
        EXPECT_EQ(prior.RecordID, ids[3 * N - 1]);
        EXPECT_EQ(table_.Step(nmCurrent, stale).Result, nrRecordNotFound);
        const Bytes record = table_.Record(99);
        EXPECT_FALSE(records().UpdateRecord(kSession, record.data(), stale));
        TZODRecordID copy = stale;
        EXPECT_FALSE(records().DeleteRecord(kSession, copy));
        EXPECT_EQ(records().RecordCount, 2 * N);
        records().VerifyPageIndex(kSession);
    }

    // Another table takes the freed page for one of its record pages.
    const TZODRecordID theirs = other.Insert(500);
    Apply();
    ASSERT_EQ(theirs, freedSlot0);
    EXPECT_EQ(table_.Step(nmCurrent, theirs).Result, nrRecordNotFound);
    EXPECT_EQ(table_.Step(nmNext, theirs).Result, nrEOF);
    EXPECT_EQ(table_.Step(nmPrior, theirs).Result, nrFound);
    EXPECT_EQ(DiskTable::KeyOf(table_.buffer), 3 * N);
    const Bytes record = table_.Record(99);
    EXPECT_FALSE(records().UpdateRecord(kSession, record.data(), theirs)) << "another table's record stays";
    TZODRecordID copy = theirs;
    EXPECT_FALSE(records().DeleteRecord(kSession, copy));
    EXPECT_EQ(other.Walk(true), std::vector<int32_t>{500});
    EXPECT_EQ(records().RecordCount, 2 * N);
}

TEST_F(DiskRecordManagerTest, RecordNumbers) {
    const std::vector<TZODRecordID> ids = InsertKeys(1, 3 * N);
    for (size_t i : {0u, 5u, 6u, 11u}) EXPECT_TRUE(Delete(ids[i]));
    std::vector<TZODRecordID> order;
    for (TZODNavigation at = table_.Step(nmNext, {}, true); at.Result == nrFound; at = table_.Step(nmNext, at.RecordID))
        order.push_back(at.RecordID);
    ASSERT_EQ(order.size(), 8u);

    for (size_t i = 0; i < order.size(); ++i) {
        TZODRecordID id;
        records().SetRecNo(kSession, id, static_cast<int64_t>(i) + 1);
        EXPECT_EQ(id, order[i]) << i + 1;
        EXPECT_EQ(records().GetRecNo(kSession, order[i]), static_cast<int64_t>(i) + 1);
    }
    TZODRecordID id;
    EXPECT_EQ(NativeErrorOf([&] { records().SetRecNo(kSession, id, 9); }), kErrPageIndexRecNoBeyond);
    EXPECT_EQ(NativeErrorOf([&] { records().SetRecNo(kSession, id, 0); }), kErrRecordPageNoOrdinal);
    // A deleted slot counts the records before it.
    EXPECT_EQ(records().GetRecNo(kSession, ids[6]), records().GetRecNo(kSession, ids[7]));
    EXPECT_EQ(records().GetApproxRecNo(kSession, ids[1]), 4);
}

TEST_F(DiskRecordManagerTest, EmptyTableFreesEveryPage) {
    const std::vector<TZODRecordID> ids = InsertKeys(1, 2 * N + 1);
    Apply();
    const int32_t counter = records().ChangeCounter;
    const int32_t root = records().PageIndex().RootPageNo();

    records().EmptyTable(kSession);
    EXPECT_EQ(records().RecordCount, 0);
    EXPECT_EQ(records().ChangeCounter, counter + 1) << "copies taken before must be seen to be stale";
    EXPECT_EQ(records().LastPageNo(kSession), -1);
    EXPECT_EQ(records().PageIndex().RootPageNo(), root);
    EXPECT_EQ(table_.Step(nmNext, {}, true).Result, nrEOF);
    Apply();
    for (const TZODRecordID& id : ids) EXPECT_EQ(pages_.freed.count(id.PageNo()), 1u) << id.PageNo();
    EXPECT_EQ(pages_.freed.count(root), 0u);

    table_.Insert(7);
    EXPECT_EQ(table_.Walk(true), std::vector<int32_t>{7});
    records().VerifyPageIndex(kSession);
}

TEST_F(DiskRecordManagerTest, DropStorageFreesTheIndexToo) {
    InsertKeys(1, 2 * N + 1);
    Apply();
    const int32_t root = records().PageIndex().RootPageNo();
    records().DropStorage(kSession);
    Apply();
    EXPECT_EQ(records().PageIndex().RootPageNo(), -1);
    EXPECT_EQ(pages_.freed.count(root), 1u);
    EXPECT_EQ(pages_.freed.size(), pages_.stored.size() - 1) << "every page but page 0";
}

TEST_F(DiskRecordManagerTest, InsertAnswersFalseInsteadOfRaising) {
    table_.Insert(1);
    InsertKeys(2, N);
    Apply();
    const int32_t counter = records().ChangeCounter;
    const Bytes record = table_.Record(9);
    TZODRecordID id = TZODRecordID::Make(123, 4);

    pages_.allocateNoNumber = true; // the page is full: a new page cannot be had
    EXPECT_FALSE(records().InsertRecord(kSession, record.data(), id));
    pages_.allocateNoNumber = false;
    EXPECT_FALSE(records().InsertRecord(kSession, nullptr, id));
    EXPECT_EQ(id, TZODRecordID::Make(123, 4));
    EXPECT_EQ(records().RecordCount, N);
    EXPECT_EQ(records().ChangeCounter, counter);

    // The page index's pages cannot be read.
    for (const auto& [pageNo, image] : pages_.stored)
        if (page_header::GetPageType(image) == ptTableIndex) pages_.unreadable.insert(pageNo);
    pages_.DropUnusedSharedPages();
    EXPECT_FALSE(records().InsertRecord(kSession, record.data(), id));
    EXPECT_EQ(records().RecordCount, N);
    EXPECT_EQ(records().ChangeCounter, counter);

    TZODBaseFieldManager fields;
    TZODDiskRecordManager noLayout(pages_, fields, kTableID, checks_);
    EXPECT_FALSE(noLayout.InsertRecord(kSession, record.data(), id));
}

// The record page is taken, but the page index cannot grow for it: the
// insert fails, and once the caller cancels the session's changes the
// counters and the index agree again.
TEST_F(DiskRecordManagerTest, FailedInsertLeavesTheCountersAlone) {
    std::vector<int32_t> keys;
    int32_t key = 1;
    for (; key < 500; ++key) {
        // A new record page may be had, a second page (an index split) not.
        pages_.refuseFrom = pages_.allocations + 2;
        const int32_t counter = records().ChangeCounter;
        TZODRecordID id;
        if (!records().InsertRecord(kSession, table_.Record(key).data(), id)) {
            EXPECT_EQ(records().RecordCount, static_cast<int64_t>(keys.size()));
            EXPECT_EQ(records().ChangeCounter, counter);
            break;
        }
        keys.push_back(key);
        Apply();
    }
    ASSERT_LT(key, 500) << "the index never needed a second page";
    EXPECT_GT(keys.size(), static_cast<size_t>(N)) << "the new record page was had";
    pages_.refuseFrom = 0;
    pages_.CancelChanges(kSession);
    records().VerifyPageIndex(kSession);
    EXPECT_EQ(table_.Walk(true), keys);
    table_.Insert(key);
    keys.push_back(key);
    EXPECT_EQ(table_.Walk(true), keys);
    records().VerifyPageIndex(kSession);
}

TEST_F(DiskRecordManagerTest, WhatCountsAsARecordPageOfTheTable) {
    TZODPage* page = pages_.AddPage(kSession, ptTableRecord);
    struct Case {
        int32_t version;
        uint16_t type;
        int32_t owner;
        bool acceptAny, expected;
    };
    const Case cases[] = {
        {0, ptTableRecord, kTableID, false, true},
        {kLastLivePageVersion, ptTableRecord, kTableID, false, true},
        {kLastLivePageVersion + 1, ptTableRecord, kTableID, false, false},
        {kFreedPageVersion, ptTableRecord, kTableID, false, false},
        {5, ptTableIndex, kTableID, false, false},
        {5, ptTableRecord, kOtherTableID, false, false},
        {kFreedPageVersion, ptTableIndex, kOtherTableID, true, true},
    };
    for (const Case& c : cases) {
        page->SetPageVersion(c.version);
        page->SetPageType(c.type);
        page_header::SetOwnerTableID(std::span<uint8_t>(page->Buffer(), 40), c.owner);
        checks_.acceptAny = c.acceptAny;
        EXPECT_EQ(records().IsTableRecordPage(*page), c.expected) << c.version << " " << c.type << " " << c.owner;
    }
    pages_.ReleasePage(page);
}

TEST_F(DiskRecordManagerTest, CompareRecordIDs) {
    struct Case {
        int32_t pageA;
        uint16_t slotA;
        int32_t pageB;
        uint16_t slotB;
        int expected;
    };
    for (const Case& c : {Case{3, 0, 3, 0, 0}, Case{3, 1, 3, 0, 1}, Case{3, 0, 3, 1, -1}, Case{2, 9, 3, 0, -1},
                          Case{4, 0, 3, 65535, 1}, Case{256, 0, 1, 0, 1}, Case{3, 256, 3, 1, 1}})
        EXPECT_EQ(records().CompareRecordIDs(TZODRecordID::Make(c.pageA, c.slotA), TZODRecordID::Make(c.pageB, c.slotB)),
                  c.expected)
            << c.pageA << "/" << c.slotA << " vs " << c.pageB << "/" << c.slotB;
}

// Two tables whose pages interleave; the index of the first is rebuilt from
// the pages of the file.
TEST_F(DiskRecordManagerTest, RepairCountsOnlyTheTablesOwnPages) {
    DiskTable other(pages_, checks_, kOtherTableID, kTextSize);
    std::vector<TZODRecordID> mine;
    for (int32_t key = 1; key <= 5 * N; ++key) {
        mine.push_back(table_.Insert(key));
        if (key % N == 0) other.Insert(1000 + key);
    }
    // Page 3 of the table emptied and freed: a record page of the table
    // with the freed version.
    for (size_t i = 2 * N; i < 3 * N; ++i) EXPECT_TRUE(Delete(mine[i]));
    EXPECT_TRUE(Delete(mine[1]));
    Apply();
    const int32_t notInUse = mine[3 * N].PageNo();
    const int32_t unreadable = mine[4 * N].PageNo();
    checks_.notInUse.insert(notInUse);
    pages_.unreadable.insert(unreadable);
    pages_.DropUnusedSharedPages();

    const int32_t oldRoot = records().PageIndex().RootPageNo();
    records().RecordCount = 1234;
    records().RepairPageIndex(kSession);
    EXPECT_NE(records().PageIndex().RootPageNo(), oldRoot);
    EXPECT_EQ(records().RecordCount, 2 * N - 1);
    records().VerifyPageIndex(kSession);
    std::vector<int32_t> expected = {1, 3, 4};
    for (int32_t key = N + 1; key <= 2 * N; ++key) expected.push_back(key);
    EXPECT_EQ(table_.Walk(true), expected);
    EXPECT_EQ(other.Walk(true).size(), 5u) << "the other table is untouched";

    // In recovery mode the version and type are not looked at, the owner
    // and the free-space map still are.
    checks_.acceptAny = true;
    records().RepairPageIndex(kSession);
    EXPECT_EQ(records().RecordCount, 2 * N - 1);
}

// Pages and index that disagree: the errors pass through, and every page
// taken on the way is given back (ApplyChanges refuses pages still held).
TEST_F(DiskRecordManagerTest, DamageIsReportedAndPagesAreReleased) {
    const std::vector<TZODRecordID> ids = InsertKeys(1, N + 1);
    Apply();
    // The second page loses its record behind the index's back.
    TZODPage* page = pages_.GetPage(kSession, ids[N].PageNo(), true, ptTableRecord);
    page->DataArea()[0] = 0;
    page->SetIsDirty(true);
    pages_.ReleasePage(page);
    // A record page of the same table that its index does not list.
    DiskTable twin(pages_, checks_, kTableID, kTextSize);
    const TZODRecordID unlisted = twin.Insert(77);

    struct Case {
        const char* what;
        std::function<void()> run;
        int32_t code;
    };
    TZODRecordID id;
    const int32_t root = records().PageIndex().RootPageNo();
    const Case cases[] = {
        {"next onto the empty page", [&] { table_.Step(nmNext, ids[N - 1]); }, kErrRecordPageNoFirst},
        {"last record from EOF", [&] { table_.Step(nmPrior, {}, false, true); }, kErrRecordPageNoLast},
        {"record number on the empty page", [&] { records().SetRecNo(kSession, id, N + 1); }, kErrRecordPageNoOrdinal},
        {"next from an unlisted page", [&] { table_.Step(nmNext, unlisted); }, kErrPageIndexNextUnknown},
        {"prior from an unlisted page", [&] { table_.Step(nmPrior, unlisted); }, kErrPageIndexPriorUnknown},
        {"record number on an unlisted page", [&] { records().GetRecNo(kSession, unlisted); }, kErrPageIndexRecNoUnknown},
        {"update on a page of another type, read from storage",
         [&] {
             pages_.DropUnusedSharedPages();
             records().UpdateRecord(kSession, table_.Record(1).data(), TZODRecordID::Make(root, 0));
         },
         kErrPageTypeMismatch},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NativeErrorOf(c.run), c.code) << c.what;
        EXPECT_EQ(NativeErrorOf([&] { Apply(); }), 0) << c.what << ": a page is still held";
    }

    // The page cache checks the type only of pages it reads from storage: a
    // cached index page comes back for a record page and must be left alone.
    page = pages_.GetPage(kSession, root, true, TZODPageManager::AnyPageType);
    const Bytes before(page->Buffer(), page->Buffer() + kPageSize);
    pages_.ReleasePage(page);
    EXPECT_FALSE(records().UpdateRecord(kSession, table_.Record(1).data(), TZODRecordID::Make(root, 0)));
    TZODRecordID onRoot = TZODRecordID::Make(root, 0);
    EXPECT_FALSE(records().DeleteRecord(kSession, onRoot));
    page = pages_.GetPage(kSession, root, true, TZODPageManager::AnyPageType);
    EXPECT_EQ(Bytes(page->Buffer(), page->Buffer() + kPageSize), before);
    pages_.ReleasePage(page);
}

TEST_F(DiskRecordManagerTest, VerifyPageIndex) {
    InsertKeys(1, N + 2);
    records().VerifyPageIndex(kSession);
    records().RecordCount = N + 3;
    try {
        records().VerifyPageIndex(kSession);
        FAIL() << "the counts do not add up";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrPageIndexRecordCount);
        EXPECT_EQ(std::string(e.what()),
                  "Invalid table RecordPageIndex or MostUpdated. RecordPageIndex.RecordCount=6, "
                  "MostUpdated.RecordCount=7 - Native error: 20292");
    }
}

} // namespace
} // namespace disk_record_manager_test
} // namespace zod::testing
