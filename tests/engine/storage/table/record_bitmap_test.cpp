// Record bitmap: positions of records (record mode) and of key paths (index
// mode, through the radix of the index named), record numbers and steps
// checked against a sorted list of the set positions, the shortcut when
// every position is set, and when a bitmap counts as outdated.
#include "engine/storage/table/record_bitmap.h"

#include "engine/foundation/arrays/array_errors.h"
#include "engine/storage/table/table_errors.h"
#include "tests/engine/storage/table/fake_index_fixture.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace zod {
namespace record_bitmap_test {
namespace {

using namespace zod::testing;

// The second argument stays 0, so the first one is the bit position itself: Record(5) lands on bit
// 5. Expected positions can therefore be written as plain integers.
TZODRecordID Record(int32_t bit) { return TZODRecordID::Make(bit, 0); }

// A table Items (Qty INTEGER, Code STRING(8)) with two indexes of
// different key-path radixes, ByQty (3) and ByCode (7), and a bitmap over
// it.
class RecordBitmapTest : public ::testing::Test {
protected:
    // The steps depend on each other: the radix map uses the names given to the indexes below, and
    // the table data is taken from the cursor once it is open, because the bitmap is built over
    // that pointer.
    void SetUp() override {
        database_.RegisterSession(session_);
        control_.RadixByIndex = {{"ByQty", 3}, {"ByCode", 7}};
        TZODFieldDefs fields;
        AddTestField(fields, "Qty", adtInteger);
        AddTestField(fields, "Code", adtString, 8);
        TZODIndexDefs indexes;
        AddTestIndex(indexes, "ByQty", {"Qty"}, false, false);
        AddTestIndex(indexes, "ByCode", {"Code"}, false, false);
        TZODConstraintDefs constraints;
        cursor_.Create(fields, indexes, constraints);
        cursor_.Open();
        table_ = cursor_.TableData;
        bitmap_ = std::make_unique<TZODRecordBitmap>(table_);
    }

    // The result of FindByName is dereferenced unchecked, so the name must be one of the indexes
    // that SetUp defines.
    int32_t IndexID(const std::string& name) { return table_->IndexManager->IndexDefs.FindByName(name)->ObjectID; }

    // Record mode: `size` positions with the bits of `set` (sorted).
    void SetRecords(int32_t size, const std::vector<int32_t>& set) {
        // Sizing first leaves clear positions behind the last set bit. Setting bits alone would
        // end the bitmap at the highest one: kPattern would give 41 positions instead of 45.
        bitmap_->SetSize(size);
        for (const int32_t bit : set) bitmap_->SetRecord(Record(bit));
    }

    // The key path of ordinal `ordinal` in an index of radix `radix`.
    static TZODKeyPath PathOf(int64_t ordinal, int32_t radix) {
        // The radix must be the one SetUp gives the index under test. Otherwise the bitmap works
        // out another ordinal from the same path and the expected bit numbers no longer hold.
        TZODKeyPath path;
        path.FromOrdinal(ordinal, radix);
        return path;
    }

    // Declaration order matters: database_ is constructed from control_, and cursor_ from
    // database_ and session_. Destruction runs in reverse, so the bitmap goes before the cursor
    // whose table it was built over. table_ is a plain pointer and owns nothing.
    FakeIndexControl control_;
    TZODBaseSession session_;
    FakeIndexDatabaseData database_{control_};
    FixtureCursor cursor_{database_, session_, "Items"};
    TZODTableData* table_ = nullptr;
    std::unique_ptr<TZODRecordBitmap> bitmap_;
};

// The set positions every model test uses, and their size.
const std::vector<int32_t> kPattern = {0, 3, 4, 9, 15, 16, 17, 31, 40};
// Four positions, 41 to 44, follow the last set bit. This keeps a clear position inside the bitmap
// apart from one beyond its size, which get different answers.
constexpr int32_t kPatternSize = 45;

TEST(RecordBitmapCreate, ATableIsRequired) {
    // The pointer check has to happen in the constructor, since the lambda does nothing else.
    // rfind from position 0 matches at the start alone, so the rest of the message may vary.
    const std::string message = EngineError(kErrBitmapNoTable, [] { TZODRecordBitmap bitmap(nullptr); });
    EXPECT_EQ(message.rfind("Nil pointer occured", 0), 0u) << message;
}

TEST_F(RecordBitmapTest, AFreshBitmapIsEmptyAndOutdatedUntilReset) {
    EXPECT_FALSE(bitmap_->Built);
    EXPECT_FALSE(bitmap_->Indexed);
    EXPECT_EQ(bitmap_->SavedChangeCounter, -1);
    EXPECT_EQ(bitmap_->Bits.BitCount(), 0);
    EXPECT_EQ(bitmap_->GetVisibleCount(), 0);
    EXPECT_TRUE(bitmap_->IsOutdated());

    // An index ID of -1 selects record mode, which is why Indexed stays false here and turns true
    // with the ID of ByQty further down.
    EXPECT_FALSE(ResetBitmap(*bitmap_, -1));
    EXPECT_FALSE(bitmap_->Indexed);
    EXPECT_FALSE(bitmap_->IsOutdated());

    // A change of the table outdates it; the next reset makes it current.
    SetRecords(4, {1, 2});
    // Built is set by hand, along with a size of 4, so that the checks after the second reset show
    // both being cleared and not merely still at their initial values.
    bitmap_->Built = true;
    cursor_.InitRecordBuffer(cursor_.RecordBuffer, false);
    ASSERT_TRUE(cursor_.Insert());
    // The insert moves the record manager's change counter away from the value saved at the last
    // reset; the reset below saves the new one.
    EXPECT_TRUE(bitmap_->IsOutdated());

    EXPECT_TRUE(ResetBitmap(*bitmap_, IndexID("ByQty")));
    EXPECT_TRUE(bitmap_->Indexed);
    EXPECT_FALSE(bitmap_->Built);
    EXPECT_EQ(bitmap_->Bits.BitCount(), 0);
    EXPECT_EQ(bitmap_->SavedChangeCounter, table_->RecordManager->ChangeCounter);
    EXPECT_FALSE(bitmap_->IsOutdated());
}

TEST_F(RecordBitmapTest, RecordModeGrowsToTheRecordsBit) {
    bitmap_->SetRecord(Record(5));
    // Bit 5 needs positions 0 to 5, hence a size of 6. Setting bit 2 afterwards fits inside and
    // must not shrink it.
    EXPECT_EQ(bitmap_->Bits.BitCount(), 6);
    EXPECT_TRUE(bitmap_->Bits.GetBit(5));
    bitmap_->SetRecord(Record(2));
    EXPECT_EQ(bitmap_->Bits.BitCount(), 6);
    EXPECT_EQ(bitmap_->GetVisibleCount(), 2);
    // Clearing beyond the size grows too.
    bitmap_->ClearRecord(Record(9));
    EXPECT_EQ(bitmap_->Bits.BitCount(), 10);
    EXPECT_FALSE(bitmap_->Bits.GetBit(9));
    bitmap_->ClearRecord(Record(5));
    EXPECT_EQ(bitmap_->GetVisibleCount(), 1);
    // Shrinking keeps the bits below the new size.
    bitmap_->SetSize(2);
    // Bit 2 was the one bit still set, and a size of 2 keeps positions 0 and 1, so the count drops
    // to 0.
    EXPECT_EQ(bitmap_->GetVisibleCount(), 0);
    bitmap_->SetSize(3);
    // Growing back over a position cut off earlier must deliver it clear; a stale bit 2 would
    // bring the dropped record back.
    EXPECT_FALSE(bitmap_->Bits.GetBit(2));
}

// In index mode a bit stands for a key-path ordinal, so a record ID does not name a position.
// Setting and clearing a record therefore have the same effect: the bits are dropped and the
// bitmap counts as not built, while the mode stays.
TEST_F(RecordBitmapTest, IndexModeClearsTheBitmapOnRecordChanges) {
    for (const bool set : {true, false}) {
        SCOPED_TRACE(set ? "SetRecord" : "ClearRecord");
        ResetBitmap(*bitmap_, IndexID("ByQty"));
        // Ordinal 5 makes the bitmap 6 bits long, so the size of 0 checked below can come only
        // from the record change.
        bitmap_->SetKeyPath(IndexID("ByQty"), PathOf(5, 3));
        bitmap_->Built = true;
        if (set)
            bitmap_->SetRecord(Record(1));
        else
            bitmap_->ClearRecord(Record(1));
        EXPECT_FALSE(bitmap_->Built);
        EXPECT_EQ(bitmap_->Bits.BitCount(), 0);
        EXPECT_TRUE(bitmap_->Indexed);
    }
}

TEST_F(RecordBitmapTest, RecordNumbersFollowTheSetBits) {
    SetRecords(kPatternSize, kPattern);
    ASSERT_EQ(bitmap_->GetVisibleCount(), static_cast<int64_t>(kPattern.size()));
    // Clear positions are asked too, and they get the number of the nearest set bit before them:
    // bit 9 is the fourth set bit and yields 4, and so do bits 10 to 14. A number alone does not
    // show that the record is in the set.
    for (int32_t bit = 0; bit < kPatternSize; ++bit) {
        // The set bits up to and including this one.
        const auto upTo = std::upper_bound(kPattern.begin(), kPattern.end(), bit) - kPattern.begin();
        EXPECT_EQ(bitmap_->GetRecNoByRecordID(Record(bit)), upTo) << bit;
    }
    // The size itself is the first position outside. Position 44 is clear but inside and yields 9,
    // while 45 yields -1.
    EXPECT_EQ(bitmap_->GetRecNoByRecordID(Record(kPatternSize)), -1);
    EXPECT_EQ(bitmap_->GetRecNoByRecordID(Record(kPatternSize + 1000)), -1);
    // Record numbers start at 1, so number n belongs to kPattern[n - 1]. Converting the record
    // back must return the same n.
    for (std::size_t n = 1; n <= kPattern.size(); ++n) {
        TZODRecordID record;
        bitmap_->GetRecordIDByRecNo(record, static_cast<int64_t>(n));
        EXPECT_EQ(record, Record(kPattern[n - 1])) << n;
        EXPECT_EQ(bitmap_->GetRecNoByRecordID(record), static_cast<int64_t>(n));
    }
}

TEST_F(RecordBitmapTest, FindNextRecordWalksTheSetBitsBothWays) {
    // With fromStart the current position is ignored. An empty expected value means that the call
    // returns false, and found is then left unchecked.
    struct Case {
        bool fromStart;
        bool forward;
        int32_t current;
        std::optional<int32_t> expected;
    };
    const Case cases[] = {
        {true, true, 17, 0},      // the first, wherever the cursor is
        {true, false, 3, 40},     // the last
        {false, true, 4, 9},      // from a set bit
        {false, true, 5, 9},      // from a clear bit
        {false, false, 9, 4},
        {false, false, 15, 9},
        {false, false, 0, std::nullopt},
        {false, true, 40, std::nullopt},
        {false, false, 100, 40},  // from beyond the size: the last comes first
        {false, true, 100, std::nullopt},
    };
    SetRecords(kPatternSize, kPattern);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fromStart << c.forward << " from " << c.current);
        // Position -7 is expected by none of the cases, so a call that returns true without
        // filling in the record fails the comparison.
        TZODRecordID found = Record(-7);
        const bool any = bitmap_->FindNextRecord(c.fromStart, c.forward, found, Record(c.current));
        ASSERT_EQ(any, c.expected.has_value());
        if (any) {
            EXPECT_EQ(found, Record(*c.expected));
        }
    }
    // A bitmap that was never sized has no first or last position, so both directions must report
    // nothing.
    TZODRecordBitmap empty(table_);
    TZODRecordID found;
    EXPECT_FALSE(empty.FindNextRecord(true, true, found, Record(0)));
    EXPECT_FALSE(empty.FindNextRecord(true, false, found, Record(0)));
}

TEST_F(RecordBitmapTest, WithEveryPositionSetTheNumberIsThePositionPlusOne) {
    SetRecords(20, {3});
    // SetAll keeps the size and fills the gaps around bit 3, giving 20 visible positions from 20.
    bitmap_->SetAll();
    EXPECT_EQ(bitmap_->GetVisibleCount(), 20);
    for (int32_t bit = 0; bit < 20; ++bit) {
        EXPECT_EQ(bitmap_->GetRecNoByRecordID(Record(bit)), bit + 1);
        TZODRecordID record;
        bitmap_->GetRecordIDByRecNo(record, bit + 1);
        EXPECT_EQ(record, Record(bit));
    }
    EXPECT_EQ(bitmap_->GetRecNoByRecordID(Record(20)), -1);
    // Valid numbers are 1 to 20. The simple arithmetic for a full bitmap, number minus one, must
    // still reject the neighbours 21 and 0 instead of returning positions 20 and -1.
    EngineError(kErrBitsNthSetInvalid, [&] {
        TZODRecordID record;
        bitmap_->GetRecordIDByRecNo(record, 21);
    });
    EngineError(kErrBitsNthSetInvalid, [&] {
        TZODRecordID record;
        bitmap_->GetRecordIDByRecNo(record, 0);
    });
}

TEST_F(RecordBitmapTest, KeyPathsTakeTheOrdinalInTheirIndexsRadix) {
    // Root entry 0, leaf entry 1: (0 + 1) x (radix + 1) + (1 + 1).
    TZODKeyPath path;
    path.Push(10, 0, 3);
    path.Push(11, 1, 3);
    ResetBitmap(*bitmap_, IndexID("ByQty"));
    bitmap_->SetKeyPath(IndexID("ByQty"), path);
    // With radix 3 the path gives 1 x 4 + 2 = 6, so the bitmap grows to 7 bits.
    EXPECT_EQ(bitmap_->Bits.BitCount(), 7);
    EXPECT_TRUE(bitmap_->Bits.GetBit(6));
    // The radix comes from the index passed in, not from the one named at the reset: with radix 7
    // the same path gives 1 x 8 + 2 = 10. The call does not clear the bitmap, so bits 6 and 10 are
    // both counted below.
    bitmap_->SetKeyPath(IndexID("ByCode"), path);
    EXPECT_EQ(bitmap_->Bits.BitCount(), 11);
    EXPECT_TRUE(bitmap_->Bits.GetBit(10));
    EXPECT_EQ(bitmap_->GetVisibleCount(), 2);
}

TEST_F(RecordBitmapTest, IndexModeNumbersAndStepsOverKeyPaths) {
    constexpr int32_t kRadix = 3;
    const int32_t index = IndexID("ByQty");
    // Ordinals start at 1: bit 0 stays out of the pattern.
    std::vector<int32_t> ordinals(kPattern.begin() + 1, kPattern.end());
    ResetBitmap(*bitmap_, index);
    for (const int32_t ordinal : ordinals) bitmap_->SetKeyPath(index, PathOf(ordinal, kRadix));
    // No size was set beforehand, so the bitmap ends right at the highest ordinal: 40 gives 41
    // bits.
    ASSERT_EQ(bitmap_->Bits.BitCount(), ordinals.back() + 1);

    for (int32_t ordinal = 1; ordinal <= ordinals.back() + 5; ++ordinal) {
        SCOPED_TRACE(ordinal);
        const TZODKeyPath path = PathOf(ordinal, kRadix);
        const bool set = std::binary_search(ordinals.begin(), ordinals.end(), ordinal);
        EXPECT_EQ(bitmap_->IsKeyPathSet(index, path), set);
        const auto upTo = std::upper_bound(ordinals.begin(), ordinals.end(), ordinal) - ordinals.begin();
        // Zero and -1 mean different things. Ordinals 1 and 2 lie inside but before the first set
        // bit, 3, and yield 0; 40 yields 8; 41 to 45 lie beyond the size and yield -1.
        EXPECT_EQ(bitmap_->GetRecNoByKeyPath(index, path), ordinal > ordinals.back() ? -1 : upTo);
    }
    for (std::size_t n = 1; n <= ordinals.size(); ++n) {
        TZODKeyPath path;
        bitmap_->GetKeyPathByRecNo(index, path, static_cast<int64_t>(n));
        EXPECT_EQ(path.ToOrdinal(kRadix), ordinals[n - 1]) << n;
    }

    TZODKeyPath found;
    // An empty path will do as the current one, because a search from the start does not use it.
    ASSERT_TRUE(bitmap_->FindNextKeyPath(true, true, index, found, TZODKeyPath()));
    EXPECT_EQ(found.ToOrdinal(kRadix), ordinals.front());
    ASSERT_TRUE(bitmap_->FindNextKeyPath(true, false, index, found, TZODKeyPath()));
    EXPECT_EQ(found.ToOrdinal(kRadix), ordinals.back());
    ASSERT_TRUE(bitmap_->FindNextKeyPath(false, true, index, found, PathOf(9, kRadix)));
    EXPECT_EQ(found.ToOrdinal(kRadix), 15);
    ASSERT_TRUE(bitmap_->FindNextKeyPath(false, false, index, found, PathOf(9, kRadix)));
    EXPECT_EQ(found.ToOrdinal(kRadix), 4);
    // Ordinals 3 and 40 are the first and last set bits, so a step outward from either finds
    // nothing.
    EXPECT_FALSE(bitmap_->FindNextKeyPath(false, false, index, found, PathOf(3, kRadix)));
    EXPECT_FALSE(bitmap_->FindNextKeyPath(false, true, index, found, PathOf(40, kRadix)));

    bitmap_->ClearKeyPath(index, PathOf(9, kRadix));
    EXPECT_FALSE(bitmap_->IsKeyPathSet(index, PathOf(9, kRadix)));
    bitmap_->ClearKeyPath(index, PathOf(60, kRadix));
    // Clearing ordinal 60 extends the bitmap to 61 bits but sets none, so the count falls by one
    // alone, for ordinal 9.
    EXPECT_EQ(bitmap_->Bits.BitCount(), 61);
    EXPECT_EQ(bitmap_->GetVisibleCount(), static_cast<int64_t>(ordinals.size()) - 1);
}

TEST_F(RecordBitmapTest, ErrorsOfTheBitArrayPassThrough) {
    struct Case {
        const char* what;
        std::function<void()> call;
        int32_t code;
    };
    // Two set bits in eight positions make 1 and 2 the valid record numbers, so 3 is the first one
    // too many.
    SetRecords(8, {1, 6});
    TZODRecordID record;
    const Case cases[] = {
        {"set a negative position", [&] { bitmap_->SetRecord(Record(-1)); }, kErrBitsSetInvalid},
        {"clear a negative position", [&] { bitmap_->ClearRecord(Record(-1)); }, kErrBitsSetInvalid},
        {"number of a negative position", [&] { bitmap_->GetRecNoByRecordID(Record(-1)); }, kErrBitsOrdinalInvalid},
        {"record number 0", [&] { bitmap_->GetRecordIDByRecNo(record, 0); }, kErrBitsNthSetInvalid},
        {"record number past the visible ones", [&] { bitmap_->GetRecordIDByRecNo(record, 3); },
         kErrBitsNthSetInvalid},
        {"record number past 32 bits", [&] { bitmap_->GetRecordIDByRecNo(record, int64_t{1} << 40); },
         kErrBitsNthSetInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = EngineError(c.code, c.call);
        EXPECT_EQ(message.rfind("Invalid bit no = ", 0), 0u) << message;
    }
    // The rejected calls must leave the bitmap as it was, with bits 1 and 6 still counted.
    EXPECT_EQ(bitmap_->GetVisibleCount(), 2);
}

} // namespace
} // namespace record_bitmap_test
} // namespace zod
