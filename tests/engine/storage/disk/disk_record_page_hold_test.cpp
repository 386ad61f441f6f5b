// The page hold of the disk record store (BeginPageHold / EndPageHold): reads
// under a hold answer exactly what reads without one answer, also when
// records are inserted, updated and deleted between the reads and when the
// page the hold keeps is emptied and freed; no page stays in use once the
// last hold ends, and changes give the held page back at once.
#include "tests/engine/storage/disk/disk_record_manager_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zod::testing {
namespace disk_record_page_hold_test {
namespace {

// 128-byte pages and 20-byte records: 4 slots a page.
constexpr uint16_t kPageSize = 128;
constexpr int32_t kTextSize = 14;
constexpr int32_t kTableID = 7;
constexpr int32_t kRecords = 30;

// What one step answered: the result and the key of the record read.
struct Read {
    uint8_t Result;
    int32_t Key;
    bool operator==(const Read&) const = default;
};

// A store of records 1 .. 30, applied.
class HoldStore {
public:
    HoldStore() : pages_(kPageSize), table_(pages_, checks_, kTableID, kTextSize) {
        for (int32_t key = 1; key <= kRecords; ++key) ids_.push_back(table_.Insert(key));
        pages_.ApplyChanges(kSession);
    }

    TZODDiskRecordManager& records() { return table_.records; }
    // Whether any cached page is in use.
    bool AnyPageInUse() {
        for (int32_t pageNo = 1; pageNo < pages_.GetTotalPageCount(); ++pageNo) {
            TZODPage* page = pages_.GetPage(kSession, pageNo, false, TZODPageManager::AnyPageType);
            const bool used = page->UseCount() > 1;
            pages_.ReleasePage(page);
            if (used) return true;
        }
        return false;
    }
    // Steps `count` times in `mode` from `from` (BOF / EOF when nullptr),
    // calling `between(i)` before step i; answers every step.
    std::vector<Read> Steps(uint8_t mode, int32_t count, const std::function<void(int32_t)>& between) {
        std::vector<Read> reads;
        TZODRecordID at;
        bool edge = true;
        for (int32_t i = 0; i < count; ++i) {
            between(i);
            const TZODNavigation step = table_.Step(mode, at, edge && mode == nmNext, edge && mode == nmPrior);
            if (step.Result != nrFound) {
                reads.push_back({step.Result, -1});
                break;
            }
            EXPECT_EQ(table_.buffer, table_.Record(DiskTable::KeyOf(table_.buffer)));
            reads.push_back({step.Result, DiskTable::KeyOf(table_.buffer)});
            at = step.RecordID;
            edge = false;
        }
        return reads;
    }
    void Update(int32_t key, int32_t newKey) {
        const std::vector<uint8_t> buffer = table_.Record(newKey);
        ASSERT_TRUE(records().UpdateRecord(kSession, buffer.data(), ids_[static_cast<size_t>(key - 1)]));
    }
    void Delete(int32_t key) {
        TZODRecordID id = ids_[static_cast<size_t>(key - 1)];
        ASSERT_TRUE(records().DeleteRecord(kSession, id));
    }

    RecordPageStore pages_;
    FakeChecks checks_;
    DiskTable table_;
    std::vector<TZODRecordID> ids_;
};

class DiskRecordPageHold : public ::testing::Test, public HoldStore {};

// Each case walks with changes between its steps; the walk under a hold
// must read what the same walk reads without one (the reference, on a
// fresh store with the same records).
TEST(DiskRecordPageHoldWalks, HeldWalksReadWhatUnheldWalksRead) {
    struct Case {
        const char* Name;
        uint8_t Mode;
        // Changes made before step i (keys 1 .. 30, 4 to a page in key order).
        std::function<void(HoldStore&, int32_t)> Between;
    };
    const Case cases[] = {
        {"no change, forward", nmNext, [](HoldStore&, int32_t) {}},
        {"no change, backward", nmPrior, [](HoldStore&, int32_t) {}},
        {"update the next record on the held page", nmNext,
         [](HoldStore& t, int32_t i) {
             if (i == 2) t.Update(3, 103);
         }},
        {"delete the next record on the held page", nmNext,
         [](HoldStore& t, int32_t i) {
             if (i == 2) t.Delete(3);
         }},
        {"delete the rest of the held page", nmNext,
         [](HoldStore& t, int32_t i) {
             if (i == 6) {
                 t.Delete(7);
                 t.Delete(8);
             }
         }},
        {"empty and free the held page under the walk", nmNext,
         [](HoldStore& t, int32_t i) {
             if (i == 6)
                 for (int32_t key = 5; key <= 8; ++key) t.Delete(key);
         }},
        {"insert into a freed slot ahead", nmNext,
         [](HoldStore& t, int32_t i) {
             if (i == 1) t.Delete(3);
             if (i == 2) t.table_.Insert(200);
         }},
        {"empty the first and the last page", nmNext,
         [](HoldStore& t, int32_t i) {
             if (i == 0)
                 for (int32_t key = 1; key <= 4; ++key) t.Delete(key);
             if (i == 20)
                 for (int32_t key = 29; key <= 30; ++key) t.Delete(key);
         }},
        {"update and delete behind a backward walk", nmPrior,
         [](HoldStore& t, int32_t i) {
             if (i == 3) t.Update(27, 127);
             if (i == 4) t.Delete(26);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HoldStore reference;
        const std::vector<Read> expected = reference.Steps(c.Mode, kRecords + 2, [&](int32_t i) {
            c.Between(reference, i);
        });
        HoldStore held;
        std::vector<Read> got;
        {
            held.records().BeginPageHold();
            got = held.Steps(c.Mode, kRecords + 2, [&](int32_t i) { c.Between(held, i); });
            held.records().EndPageHold();
        }
        EXPECT_EQ(got, expected);
        EXPECT_FALSE(held.AnyPageInUse());
    }
}

TEST_F(DiskRecordPageHold, OnlyTheLastEndOfNestedHoldsGivesThePageBack) {
    records().BeginPageHold();
    records().BeginPageHold();
    const TZODNavigation first = table_.Step(nmNext, {}, true);
    ASSERT_EQ(first.Result, nrFound);
    EXPECT_TRUE(AnyPageInUse());
    records().EndPageHold();
    EXPECT_TRUE(AnyPageInUse());
    records().EndPageHold();
    EXPECT_FALSE(AnyPageInUse());
    // An unmatched end holds nothing and gives nothing back twice.
    records().EndPageHold();
    EXPECT_EQ(table_.Step(nmNext, first.RecordID).Result, nrFound);
    EXPECT_FALSE(AnyPageInUse());
}

TEST_F(DiskRecordPageHold, ChangesAndNewEpochsGiveTheHeldPageBackAtOnce) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"update", [&] { Update(10, 110); }},
        {"delete", [&] { Delete(11); }},
        {"insert", [&] { table_.Insert(300); }},
        {"new read epoch", [&] { records().NewReadEpoch(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        records().BeginPageHold();
        ASSERT_EQ(table_.Step(nmNext, {}, true).Result, nrFound);
        ASSERT_TRUE(AnyPageInUse());
        change();
        EXPECT_FALSE(AnyPageInUse());
        records().EndPageHold();
    }
}

} // namespace
} // namespace disk_record_page_hold_test
} // namespace zod::testing
