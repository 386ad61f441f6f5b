// Random inserts, updates and deletes on the record store of a disk table,
// checked against a std::map from record identifier to key: walks in both
// directions, single steps from live and deleted identifiers, record
// numbers, the counters and the page index, under several page layouts.
// Seeded, so that a failure repeats.
#include "tests/engine/storage/disk/disk_record_manager_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <map>
#include <random>
#include <tuple>
#include <vector>

namespace zod::testing {
namespace disk_record_manager_model_test {
namespace {

// Applies the same seeded changes to a DiskTable and to a std::map and compares the two. A layout
// sets the page and record size, from which the fixture builds the page store and the table. Each
// step changes the table first and then enters the result in the map under the record's page and
// slot. Every fiftieth step compares both as a whole, then probes single steps from live and
// deleted identifiers.
struct Layout {
    uint16_t pageSize;
    int32_t textSize;
    // Records of textSize + 6 bytes and one bitmap bit each must fit in the page less its 40
    // header bytes. For 128 and 14, 4 * 20 + 1 = 81 fits in 88, while 5 * 20 + 1 = 101 does not.
    int32_t slots; // N for this layout, worked out by hand
};

// Model order: page number, then slot, as the store walks.
using Position = std::tuple<int32_t, uint16_t>;
Position PositionOf(const TZODRecordID& id) { return {id.PageNo(), id.SlotNo()}; }

class DiskRecordModelTest : public ::testing::TestWithParam<Layout> {
protected:
    DiskRecordModelTest() : pages_(GetParam().pageSize), table_(pages_, checks_, 7, GetParam().textSize) {}

    TZODDiskRecordManager& records() { return table_.records; }

    std::vector<int32_t> ModelKeys(bool forward) const {
        std::vector<int32_t> keys;
        for (const auto& [position, key] : model_) keys.push_back(key);
        if (!forward) std::reverse(keys.begin(), keys.end());
        return keys;
    }

    bool PageIsLive(int32_t pageNo) const {
        // Lands on the first record at or after slot 0 of the page, which may lie on a later page.
        // With records at 3/1 and 5/0, asking for page 4 finds 5/0, so the page number must be
        // compared too.
        const auto it = model_.lower_bound({pageNo, 0});
        return it != model_.end() && std::get<0>(it->first) == pageNo;
    }

    // One step from `from` (live or deleted) against the model.
    void CheckStepsFrom(const TZODRecordID& from) {
        const Position at = PositionOf(from);
        // A deleted identifier can be live again once its slot is reused, so the model decides,
        // not the list the identifier came from.
        const bool live = model_.count(at) != 0;
        SCOPED_TRACE(::testing::Message() << "from " << from.PageNo() << "/" << from.SlotNo());

        const TZODNavigation current = table_.Step(nmCurrent, from);
        if (model_.empty()) {
            EXPECT_EQ(current.Result, nrEOF);
            return;
        }
        EXPECT_EQ(current.Result, live ? nrFound : nrRecordNotFound);
        if (live) {
            // Must come before the next steps, since each one overwrites the table's buffer.
            EXPECT_EQ(DiskTable::KeyOf(table_.buffer), model_.at(at));
        }

        const TZODNavigation next = table_.Step(nmNext, from);
        const TZODNavigation prior = table_.Step(nmPrior, from);
        if (PageIsLive(from.PageNo())) {
            const auto after = model_.upper_bound(at);
            if (after == model_.end()) {
                EXPECT_EQ(next.Result, nrEOF);
            } else {
                EXPECT_EQ(next.Result, nrFound);
                EXPECT_EQ(PositionOf(next.RecordID), after->first);
            }
            // lower_bound serves live and deleted positions alike. With slots 1 and 3 live and 2
            // deleted, it gives 3 and the one before is 1; with 2 live it gives 2, and again 1
            // comes before.
            const auto before = model_.lower_bound(at);
            if (before == model_.begin()) {
                EXPECT_EQ(prior.Result, nrBOF);
            } else {
                EXPECT_EQ(prior.Result, nrFound);
                EXPECT_EQ(PositionOf(prior.RecordID), std::prev(before)->first);
            }
        } else {
            // The page was freed: nothing follows, and prior starts again
            // from the end.
            EXPECT_EQ(next.Result, nrEOF);
            EXPECT_EQ(prior.Result, nrFound);
            EXPECT_EQ(PositionOf(prior.RecordID), model_.rbegin()->first);
        }
    }

    void CheckWhole(std::mt19937& random) {
        ASSERT_EQ(records().RecordCount, static_cast<int64_t>(model_.size()));
        records().VerifyPageIndex(kSession);
        ASSERT_EQ(table_.Walk(true), ModelKeys(true));
        ASSERT_EQ(table_.Walk(false), ModelKeys(false));
        if (model_.empty()) return;
        // Record numbers of a few records, both ways.
        for (int i = 0; i < 5; ++i) {
            const auto n = std::uniform_int_distribution<size_t>(0, model_.size() - 1)(random);
            const auto it = std::next(model_.begin(), static_cast<std::ptrdiff_t>(n));
            TZODRecordID id;
            // Record numbers count from 1 in walking order, so model index 0 is record 1.
            records().SetRecNo(kSession, id, static_cast<int64_t>(n) + 1);
            EXPECT_EQ(PositionOf(id), it->first) << n + 1;
            EXPECT_EQ(records().GetRecNo(kSession, id), static_cast<int64_t>(n) + 1);
        }
        EXPECT_EQ(records().LastPageNo(kSession), std::get<0>(model_.rbegin()->first));
    }

    RecordPageStore pages_;
    FakeChecks checks_;
    // Declared after the store and the checks because it is built on both, and its constructor
    // already creates the page index in the store.
    DiskTable table_;
    std::map<Position, int32_t> model_;
};

TEST_P(DiskRecordModelTest, RandomChangesAgainstAMap) {
    ASSERT_EQ(records().RecordsPerPage(), GetParam().slots);
    // The standard fixes the generator's sequence but not that of the distributions, so a failure
    // repeats only with the same standard library.
    std::mt19937 random(20261212u + GetParam().pageSize);
    std::vector<TZODRecordID> deleted;
    int32_t nextKey = 1;
    int32_t counter = records().ChangeCounter;

    for (int step = 0; step < 1500; ++step) {
        const int action = std::uniform_int_distribution<int>(0, 99)(random);
        // Grow at first, then shrink, then hover.
        const int insertShare = step < 500 ? 70 : step < 900 ? 25 : 50;
        // Needs a non-empty model, as size() - 1 would wrap around at zero; the callers make sure
        // of it.
        auto pick = [&] {
            const auto n = std::uniform_int_distribution<size_t>(0, model_.size() - 1)(random);
            return std::next(model_.begin(), static_cast<std::ptrdiff_t>(n));
        };
        // Updates keep a share of 15 and deletes take the rest. An action of 80 is an update in
        // the first phase (70 to 84) but a delete in the second (from 40 on).
        if (model_.empty() || action < insertShare) {
            const int32_t key = nextKey++;
            const TZODRecordID id = table_.Insert(key);
            ASSERT_EQ(model_.count(PositionOf(id)), 0u) << "slot handed out twice";
            model_[PositionOf(id)] = key;
            ++counter;
        } else if (action < insertShare + 15) {
            const auto it = pick();
            // Updates take fresh keys too, so a record left with its old content shows up in the
            // next walk.
            const int32_t key = nextKey++;
            const std::vector<uint8_t> record = table_.Record(key);
            ASSERT_TRUE(records().UpdateRecord(kSession, record.data(),
                                               TZODRecordID::Make(std::get<0>(it->first), std::get<1>(it->first))));
            it->second = key;
            ++counter;
        } else {
            const auto it = pick();
            TZODRecordID id = TZODRecordID::Make(std::get<0>(it->first), std::get<1>(it->first));
            ASSERT_TRUE(records().DeleteRecord(kSession, id));
            model_.erase(it);
            deleted.push_back(id);
            ++counter;
            // The refused delete must not count as a change, which the counter check below
            // confirms.
            EXPECT_FALSE(records().DeleteRecord(kSession, id)) << "deleted twice";
        }
        ASSERT_EQ(records().ChangeCounter, counter);
        // About one step in four stays unapplied, so its changes mix with those of the following
        // steps.
        if (std::uniform_int_distribution<int>(0, 3)(random) != 0) pages_.ApplyChanges(kSession);

        if (step % 50 == 49) {
            CheckWhole(random);
            if (!model_.empty()) {
                const auto it = pick();
                CheckStepsFrom(TZODRecordID::Make(std::get<0>(it->first), std::get<1>(it->first)));
            }
            for (size_t i = 0; i < 3 && !deleted.empty(); ++i)
                CheckStepsFrom(deleted[std::uniform_int_distribution<size_t>(0, deleted.size() - 1)(random)]);
            // A failed ASSERT in a helper leaves only that helper, so the loop has to stop here
            // itself.
            if (HasFatalFailure() || HasFailure()) return;
        }
    }
    // The last step may have skipped its apply.
    pages_.ApplyChanges(kSession);
    CheckWhole(random);
}

// D = 88, R = 20: N = 4, one bitmap byte. D = 216, R = 8: N = 26, a bitmap
// of 4 bytes whose last holds 2 slots. D = 472, R = 7: N = 66, 9 bytes.
INSTANTIATE_TEST_SUITE_P(Layouts, DiskRecordModelTest,
                         ::testing::Values(Layout{128, 14, 4}, Layout{256, 2, 26}, Layout{512, 1, 66}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             // Test names must be unique within the suite, so two layouts of one
                             // page size would need more than this.
                             return "Page" + std::to_string(info.param.pageSize);
                         });

} // namespace
} // namespace disk_record_manager_model_test
} // namespace zod::testing
