// TZODMemoryRecordManager checked against a simple model: random inserts,
// updates, deletes (of records, of the first and last ones, of slots that
// hold none), EmptyTable and navigation from random positions with BOF and
// EOF given, for several record sizes and growth steps. The model is a
// std::map from slot to record bytes plus the rule that a new record goes
// one slot past the highest (slot 0 when there is none); after every batch
// the manager's records, walks in both directions, record positions,
// counters and approximate record numbers are compared with it.
#include "engine/storage/memory/memory_record_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace zod {
namespace memory_record_manager_model_test {
namespace {

constexpr int32_t S = 0;

using Bytes = std::vector<uint8_t>;

struct Config {
    int32_t recordSize;
    int32_t growBy;
    int batches;
    int stepsPerBatch;
};

class RecordStoreModel {
public:
    RecordStoreModel(const Config& config, uint32_t seed)
        : config_(config), manager_(config.recordSize, config.growBy), random_(seed) {}

    void Run() {
        for (int batch = 0; batch < config_.batches && !::testing::Test::HasFailure(); ++batch) {
            batch_ = batch;
            // Batches lean towards growing, shrinking or churning in turn, so
            // that tables both fill up and thin out to a few records.
            const int lean = batch % 3;
            for (int step = 0; step < config_.stepsPerBatch && !::testing::Test::HasFailure(); ++step) {
                const int pick = Pick(100);
                if (pick == 0 && Pick(20) == 0) {
                    EmptyTable();
                } else if (pick < (lean == 0 ? 60 : lean == 1 ? 20 : 40)) {
                    Insert();
                } else if (pick < 70) {
                    Delete();
                } else if (pick < 82) {
                    Update();
                } else {
                    Navigate();
                }
            }
            CheckAll();
        }
    }

private:
    int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

    Bytes NewRecord() {
        Bytes record(static_cast<size_t>(config_.recordSize));
        ++stamp_;
        for (size_t i = 0; i < record.size(); ++i)
            record[i] = static_cast<uint8_t>(stamp_ * 131 + i * 7 + (stamp_ >> 8));
        return record;
    }

    void CountChange() { ++changes_; }

    int32_t HighestSlot() const { return model_.empty() ? -1 : model_.rbegin()->first; }

    // A slot to act on: mostly one holding a record, else the first, the
    // last, one just outside, or any slot up to a little past the highest.
    int32_t AnySlot() {
        const int32_t highest = HighestSlot();
        switch (Pick(8)) {
        case 0: return model_.empty() ? 0 : model_.begin()->first;
        case 1: return std::max(highest, 0);
        case 2: return model_.empty() ? -1 : model_.begin()->first - 1;
        case 3: return highest + 1;
        case 4: return Pick(highest + 4) - 2;
        default:
            if (model_.empty()) return Pick(4) - 1;
            return std::next(model_.begin(), Pick(static_cast<int>(model_.size())))->first;
        }
    }

    void Insert() {
        const Bytes record = NewRecord();
        const int32_t expected = HighestSlot() + 1;
        TZODRecordID id;
        ASSERT_TRUE(manager_.InsertRecord(S, record.data(), id)) << "batch " << batch_;
        ASSERT_EQ(id, TZODRecordID::Make(expected, 0)) << "batch " << batch_;
        model_[expected] = record;
        CountChange();
    }

    void Update() {
        const int32_t slot = AnySlot();
        const Bytes record = NewRecord();
        const bool exists = model_.count(slot) > 0;
        const TZODRecordID id = TZODRecordID::Make(slot, static_cast<uint16_t>(Pick(3)));
        ASSERT_EQ(manager_.UpdateRecord(S, record.data(), id), exists) << "batch " << batch_ << " slot " << slot;
        if (exists) {
            model_[slot] = record;
            CountChange();
        }
    }

    void Delete() {
        const int32_t slot = AnySlot();
        const bool exists = model_.count(slot) > 0;
        const int32_t highest = HighestSlot();
        TZODRecordID id = TZODRecordID::Make(slot, static_cast<uint16_t>(Pick(3)));
        ASSERT_EQ(manager_.DeleteRecord(S, id), exists) << "batch " << batch_ << " slot " << slot;
        if (exists) {
            model_.erase(slot);
            CountChange();
        }
        // The identifier loses its bytes 4..5; deleting the highest record
        // of several gives the new highest.
        const int32_t answered = exists && slot == highest && !model_.empty() ? HighestSlot() : slot;
        ASSERT_EQ(id, TZODRecordID::Make(answered, 0)) << "batch " << batch_ << " slot " << slot;
    }

    void EmptyTable() {
        manager_.EmptyTable(Pick(2) == 0 ? S : kNoParticularSession);
        model_.clear();
        CountChange();
    }

    struct Outcome {
        uint8_t result;
        int32_t slot = 0; // when found
    };

    // What a navigation from (slot, bof, eof) by `mode` must give.
    Outcome Expected(uint8_t mode, int32_t slot, bool bof, bool eof) const {
        if (model_.empty()) return {nrEOF};
        if (bof) {
            if (mode == nmNext) return {nrFound, model_.begin()->first};
            return {mode == nmPrior ? nrBOF : nrRecordNotFound};
        }
        if (eof) {
            if (mode == nmPrior) return {nrFound, model_.rbegin()->first};
            return {mode == nmNext ? nrEOF : nrRecordNotFound};
        }
        if (mode == nmCurrent) return model_.count(slot) ? Outcome{nrFound, slot} : Outcome{nrRecordNotFound};
        if (mode == nmNext) {
            const auto next = model_.upper_bound(slot);
            return next == model_.end() ? Outcome{nrEOF} : Outcome{nrFound, next->first};
        }
        const auto at = model_.lower_bound(slot);
        return at == model_.begin() ? Outcome{nrBOF} : Outcome{nrFound, std::prev(at)->first};
    }

    void NavigateFrom(uint8_t mode, int32_t slot, bool bof, bool eof) {
        Bytes buffer(static_cast<size_t>(config_.recordSize), 0xEE);
        TZODNavigation navigation;
        navigation.Mode = mode;
        navigation.RecordID = TZODRecordID::Make(slot, 0);
        navigation.Buffer = buffer.data();
        navigation.IsBOF = bof;
        navigation.IsEOF = eof;
        manager_.GetRecord(S, navigation);
        const auto [result, found] = Expected(mode, slot, bof, eof);
        ASSERT_EQ(int(navigation.Result), int(result))
            << "batch " << batch_ << " mode " << int(mode) << " from " << slot << " bof " << bof << " eof " << eof;
        if (result == nrFound) {
            ASSERT_EQ(navigation.RecordID, TZODRecordID::Make(found, 0)) << "batch " << batch_;
            ASSERT_EQ(buffer, model_.at(found)) << "batch " << batch_ << " slot " << found;
            ASSERT_FALSE(navigation.IsBOF || navigation.IsEOF);
        } else if (result != nrRecordNotFound) {
            ASSERT_EQ(navigation.IsBOF, result == nrBOF);
            ASSERT_EQ(navigation.IsEOF, result == nrEOF);
        }
    }

    void Navigate() {
        const int flags = Pick(6);
        NavigateFrom(static_cast<uint8_t>(Pick(3)), AnySlot(), flags == 0, flags == 1);
    }

    // Every record, in slot order, by stepping from BOF or back from EOF.
    std::vector<int32_t> Walk(bool forward) {
        std::vector<int32_t> slots;
        Bytes buffer(static_cast<size_t>(config_.recordSize));
        TZODNavigation navigation;
        navigation.Mode = forward ? nmNext : nmPrior;
        navigation.Buffer = buffer.data();
        navigation.IsBOF = forward;
        navigation.IsEOF = !forward;
        for (size_t guard = 0; guard <= model_.size(); ++guard) {
            manager_.GetRecord(S, navigation);
            if (navigation.Result != nrFound) {
                // An empty table answers EOF either way.
                EXPECT_EQ(int(navigation.Result), forward || model_.empty() ? nrEOF : nrBOF) << "batch " << batch_;
                break;
            }
            const int32_t slot = navigation.RecordID.PageNo();
            slots.push_back(slot);
            if (model_.count(slot)) {
                EXPECT_EQ(buffer, model_.at(slot)) << "batch " << batch_ << " slot " << slot;
            }
        }
        if (!forward) std::reverse(slots.begin(), slots.end());
        return slots;
    }

    void CheckAll() {
        ASSERT_EQ(manager_.InvariantViolation(), "") << "batch " << batch_;
        ASSERT_EQ(manager_.RecordCount, static_cast<int64_t>(model_.size())) << "batch " << batch_;
        ASSERT_EQ(manager_.ChangeCounter, changes_) << "batch " << batch_;

        std::vector<int32_t> slots;
        for (const auto& [slot, record] : model_) slots.push_back(slot);
        EXPECT_EQ(Walk(true), slots) << "batch " << batch_;
        EXPECT_EQ(Walk(false), slots) << "batch " << batch_;

        // Positions: the n-th record's slot and back.
        for (size_t n = 0; n < slots.size(); ++n) {
            ASSERT_EQ(manager_.IndexOfPosition(static_cast<int64_t>(n)), slots[n]) << "batch " << batch_ << " n " << n;
            ASSERT_EQ(manager_.PositionOf(slots[n]), static_cast<int64_t>(n) + 1) << "batch " << batch_;
        }
        EXPECT_EQ(manager_.IndexOfPosition(-1), -1);
        EXPECT_EQ(manager_.IndexOfPosition(static_cast<int64_t>(slots.size())), -1);
        // An empty slot's position is that of the record before it.
        const int32_t highest = HighestSlot();
        for (int32_t slot = -2; slot <= highest + 2; ++slot) {
            int64_t expected = -1;
            if (slot >= 0 && slot <= highest)
                expected = std::distance(model_.begin(), model_.upper_bound(slot));
            ASSERT_EQ(manager_.PositionOf(slot), expected) << "batch " << batch_ << " slot " << slot;
        }
        EXPECT_EQ(manager_.BitmapSize(), highest + 1);

        // Approximate record numbers: 1 at the first record, RecordCount at
        // the last, never falling in between, -1 outside.
        int64_t previous = 0;
        for (int32_t slot : slots) {
            const int64_t approx = manager_.GetApproxRecNo(S, TZODRecordID::Make(slot, 0));
            ASSERT_GE(approx, std::max<int64_t>(previous, 1)) << "batch " << batch_ << " slot " << slot;
            ASSERT_LE(approx, static_cast<int64_t>(slots.size())) << "batch " << batch_;
            previous = approx;
        }
        if (!slots.empty()) {
            EXPECT_EQ(manager_.GetApproxRecNo(S, TZODRecordID::Make(slots.front(), 0)), 1);
            EXPECT_EQ(manager_.GetApproxRecNo(S, TZODRecordID::Make(slots.back(), 0)),
                      static_cast<int64_t>(slots.size()));
            EXPECT_EQ(manager_.GetApproxRecNo(S, TZODRecordID::Make(slots.front() - 1, 0)), -1);
        }
        EXPECT_EQ(manager_.GetApproxRecNo(S, TZODRecordID::Make(highest + 1, 0)), -1);

        // Navigation from every flag and mode at a handful of places.
        for (int probe = 0; probe < 20; ++probe)
            for (uint8_t mode : {nmCurrent, nmNext, nmPrior})
                for (int flags = 0; flags < 3; ++flags) NavigateFrom(mode, AnySlot(), flags == 1, flags == 2);
    }

    Config config_;
    TZODMemoryRecordManager manager_;
    std::mt19937 random_;
    std::map<int32_t, Bytes> model_;
    int32_t changes_ = 0;
    uint32_t stamp_ = 0;
    int batch_ = 0;
};

TEST(MemoryRecordManagerModelTest, RandomChangesAndNavigationMatchTheModel) {
    const Config configs[] = {
        {1, 1, 120, 60},      // one-byte records, growing a slot at a time
        {13, 7, 120, 60},     // odd sizes: no slot aligned
        {100, 1000, 60, 200}, // the memory database's growth
        {8, 64, 150, 120},    // growth in whole words of deleted bits
    };
    for (const Config& config : configs) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(::testing::Message() << "size " << config.recordSize << " growBy " << config.growBy
                                              << " seed " << seed);
            RecordStoreModel(config, seed).Run();
            if (::testing::Test::HasFailure()) return;
        }
    }
}

} // namespace
} // namespace memory_record_manager_model_test
} // namespace zod
