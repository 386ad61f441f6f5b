// TZODMemoryRecordManager: navigation edge cases as a table (empty table,
// one record, first, last and middle slots deleted, stepping from a
// deleted or out-of-range current record, BOF / EOF given as input), the
// counters each operation moves, refused updates, deletes and inserts
// leaving the store as it was, record identifier bytes, record positions
// and approximate record numbers, and the constructor's errors.
#include "engine/storage/memory/memory_record_manager.h"

#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/memory/memory_errors.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace zod {
namespace memory_record_manager_test {
namespace {

using testing::EngineError;

// Passed as the first argument wherever a manager call takes one. The one exception is an
// EmptyTable call in the counter test, which uses kNoParticularSession.
constexpr int32_t S = 0;
constexpr int32_t kSize = 12;

using Record = std::array<uint8_t, kSize>;

// The contents every test stores in slot `slot` (stamp 0 on insert).
Record RecordOf(int32_t slot, uint8_t stamp = 0) {
    Record record{};
    // Byte i is slot * 7 + i + stamp * 53 cut to its low byte, so slot 2 holds 14 .. 25 and slot 3
    // holds 21 .. 32. For one stamp the contents repeat only after 256 slots. The largest
    // navigation table has 200, so a record read from the wrong slot there always shows.
    for (int32_t i = 0; i < kSize; ++i)
        record[static_cast<size_t>(i)] = static_cast<uint8_t>(slot * 7 + i + stamp * 53);
    return record;
}

// A store whose records went into slots 0 .. slots - 1, and then the
// `deleted` ones were deleted (in the order given).
struct Fixture {
    // The checks are EXPECT_ and not ASSERT_ because a constructor cannot use the fatal kind,
    // which returns from the function. A failed insert is therefore reported and setup carries on.
    explicit Fixture(int32_t slots, const std::vector<int32_t>& deleted = {}, int32_t growBy = 5)
        : manager(kSize, growBy) {
        for (int32_t slot = 0; slot < slots; ++slot) {
            TZODRecordID id;
            const Record record = RecordOf(slot);
            EXPECT_TRUE(manager.InsertRecord(S, record.data(), id));
            // Later comparisons rest on this: slot n holds RecordOf(n) only if inserts hand out 0,
            // 1, 2 and so on without gaps.
            EXPECT_EQ(id, TZODRecordID::Make(slot, 0));
        }
        // The order of the list can matter, because deleting the highest record also moves the
        // last index down. DeleteRecord takes its identifier by reference and may rewrite it, so
        // each round builds a fresh one.
        for (int32_t slot : deleted) {
            TZODRecordID id = TZODRecordID::Make(slot, 0);
            EXPECT_TRUE(manager.DeleteRecord(S, id)) << slot;
        }
        EXPECT_EQ(manager.InvariantViolation(), "");
    }
    TZODMemoryRecordManager manager;
};

// One row of the navigation table: the store to build, the request put into TZODNavigation and the
// expected answer. The rows are initialized by position, so a new field must go at the end or
// every row has to change.
struct NavigationCase {
    const char* name;
    int32_t slots;                // records inserted into slots 0 .. slots - 1
    std::vector<int32_t> deleted; // then deleted
    uint8_t mode;
    bool bof;
    bool eof;
    // Without effect on where the step starts when BOF or EOF is given: "BOF and EOF, next" comes
    // in with slot 2 and still finds slot 0.
    TZODRecordID from;
    uint8_t result;
    // Rows with any other result put 0 here, and the test does not look at it.
    int32_t slot; // the record found (result 0)
};

// A buffer no record was copied into.
Record Untouched() {
    // RecordOf never yields twelve equal bytes, since its bytes count up by one, so this filling
    // cannot be mistaken for a stored record.
    Record record;
    record.fill(0xEE);
    return record;
}

// Slots `from` to `to` (both included), counting up or down.
std::vector<int32_t> Slots(int32_t from, int32_t to) {
    std::vector<int32_t> slots;
    // The loop ends one step past `to`, which is what includes `to` in both directions. Slots(199,
    // 5) deletes from the top, so each delete hits the current last record, while Slots(1, 190)
    // leaves a hole between slots 0 and 191.
    const int32_t step = from <= to ? 1 : -1;
    for (int32_t slot = from; slot != to + step; slot += step) slots.push_back(slot);
    return slots;
}

TZODRecordID At(int32_t slot) { return TZODRecordID::Make(slot, 0); }

// A step past the last record gives nrEOF, a step before the first gives nrBOF, and nmCurrent on a
// slot without a record gives nrRecordNotFound. A store without records differs: the rows expect
// nrEOF there for all three modes, even for nmPrior and nmCurrent. A step starts from the given
// slot whether or not it holds a record: with 3 .. 6 deleted, next from 2 and next from 4 both
// reach 7, and prior from 7 and prior from 5 both reach 2.
const NavigationCase kNavigationCases[] = {
    // A table that never held a record, and one whose records were all deleted.
    {"never filled, next from BOF", 0, {}, nmNext, true, false, At(0), nrEOF, 0},
    {"never filled, prior from EOF", 0, {}, nmPrior, false, true, At(0), nrEOF, 0},
    {"never filled, current", 0, {}, nmCurrent, false, false, At(0), nrEOF, 0},
    {"never filled, prior", 0, {}, nmPrior, false, false, At(0), nrEOF, 0},
    {"all deleted, next from BOF", 3, {1, 0, 2}, nmNext, true, false, At(0), nrEOF, 0},
    {"all deleted, current", 3, {1, 0, 2}, nmCurrent, false, false, At(1), nrEOF, 0},

    // One record.
    {"one, next from BOF", 1, {}, nmNext, true, false, At(0), nrFound, 0},
    {"one, prior from BOF", 1, {}, nmPrior, true, false, At(0), nrBOF, 0},
    {"one, current at BOF", 1, {}, nmCurrent, true, false, At(0), nrRecordNotFound, 0},
    {"one, prior from EOF", 1, {}, nmPrior, false, true, At(0), nrFound, 0},
    {"one, next from EOF", 1, {}, nmNext, false, true, At(0), nrEOF, 0},
    {"one, current at EOF", 1, {}, nmCurrent, false, true, At(0), nrRecordNotFound, 0},
    {"one, current", 1, {}, nmCurrent, false, false, At(0), nrFound, 0},
    {"one, next", 1, {}, nmNext, false, false, At(0), nrEOF, 0},
    {"one, prior", 1, {}, nmPrior, false, false, At(0), nrBOF, 0},
    {"one left in slot 3, next from BOF", 5, {0, 1, 2, 4}, nmNext, true, false, At(0), nrFound, 3},
    {"one left in slot 3, prior from EOF", 5, {4, 0, 1, 2}, nmPrior, false, true, At(0), nrFound, 3},

    // BOF wins over EOF when both come in.
    {"BOF and EOF, next", 4, {}, nmNext, true, true, At(2), nrFound, 0},
    {"BOF and EOF, prior", 4, {}, nmPrior, true, true, At(2), nrBOF, 0},

    // First slot deleted.
    {"first deleted, next from BOF", 5, {0}, nmNext, true, false, At(0), nrFound, 1},
    {"first deleted, current on it", 5, {0}, nmCurrent, false, false, At(0), nrRecordNotFound, 0},
    {"first deleted, next from it", 5, {0}, nmNext, false, false, At(0), nrFound, 1},
    {"first deleted, prior from it", 5, {0}, nmPrior, false, false, At(0), nrBOF, 0},
    {"first deleted, prior from new first", 5, {0}, nmPrior, false, false, At(1), nrBOF, 0},

    // Last slot deleted.
    {"last deleted, prior from EOF", 5, {4}, nmPrior, false, true, At(0), nrFound, 3},
    {"last deleted, current on it", 5, {4}, nmCurrent, false, false, At(4), nrRecordNotFound, 0},
    {"last deleted, next from it", 5, {4}, nmNext, false, false, At(4), nrEOF, 0},
    {"last deleted, prior from it", 5, {4}, nmPrior, false, false, At(4), nrFound, 3},
    {"last deleted, next from new last", 5, {4}, nmNext, false, false, At(3), nrEOF, 0},

    // A run of deleted slots in the middle.
    {"gap, next over it", 10, {3, 4, 5, 6}, nmNext, false, false, At(2), nrFound, 7},
    {"gap, prior over it", 10, {3, 4, 5, 6}, nmPrior, false, false, At(7), nrFound, 2},
    {"gap, next from inside", 10, {3, 4, 5, 6}, nmNext, false, false, At(4), nrFound, 7},
    {"gap, prior from inside", 10, {3, 4, 5, 6}, nmPrior, false, false, At(5), nrFound, 2},
    {"gap, current inside", 10, {3, 4, 5, 6}, nmCurrent, false, false, At(5), nrRecordNotFound, 0},
    // Runs longer than a byte and a word of deleted bits, not aligned.
    {"long gap, next", 200, {1}, nmNext, false, false, At(0), nrFound, 2},
    {"long gap, next over 190", 200, Slots(1, 190), nmNext, false, false, At(0), nrFound, 191},
    {"long gap, prior over 190", 200, Slots(1, 190), nmPrior, false, false, At(191), nrFound, 0},
    {"long gap at the end, prior from EOF", 200, Slots(199, 5), nmPrior, false, true, At(0), nrFound, 4},

    // Identifiers outside the slots, or with bytes 4..5 set.
    {"before every slot, next", 5, {0}, nmNext, false, false, At(-7), nrFound, 1},
    {"before every slot, prior", 5, {}, nmPrior, false, false, At(-7), nrBOF, 0},
    {"before every slot, current", 5, {}, nmCurrent, false, false, At(-1), nrRecordNotFound, 0},
    {"lowest identifier, prior", 5, {}, nmPrior, false, false, At(INT32_MIN), nrBOF, 0},
    {"lowest identifier, next", 5, {}, nmNext, false, false, At(INT32_MIN), nrFound, 0},
    {"past every slot, prior", 5, {4}, nmPrior, false, false, At(1000), nrFound, 3},
    {"past every slot, next", 5, {}, nmNext, false, false, At(1000), nrEOF, 0},
    {"past every slot, current", 5, {}, nmCurrent, false, false, At(5), nrRecordNotFound, 0},
    {"highest identifier, next", 5, {}, nmNext, false, false, At(INT32_MAX), nrEOF, 0},
    {"highest identifier, prior", 5, {}, nmPrior, false, false, At(INT32_MAX), nrFound, 4},
    {"bytes 4..5 are not read", 5, {}, nmCurrent, false, false, TZODRecordID::Make(2, 0x1234), nrFound, 2},
    {"bytes 4..5 are not read, next", 5, {}, nmNext, false, false, TZODRecordID::Make(2, 0xFFFF), nrFound, 3},

    // A mode that is none of the three.
    {"unknown mode", 5, {}, 3, false, false, At(2), nrRecordNotFound, 0},
    {"unknown mode at BOF", 5, {}, 7, true, false, At(2), nrRecordNotFound, 0},
};

TEST(MemoryRecordManagerTest, NavigationEdgeCases) {
    for (const NavigationCase& c : kNavigationCases) {
        SCOPED_TRACE(c.name);
        // A new store for each row, so no row depends on the deletes or the order of the others.
        Fixture fixture(c.slots, c.deleted);
        Record buffer = Untouched();
        TZODNavigation navigation;
        navigation.Mode = c.mode;
        navigation.IndexID = 17; // not read
        navigation.RecordID = c.from;
        navigation.Buffer = buffer.data();
        navigation.IsBOF = c.bof;
        navigation.IsEOF = c.eof;
        // Preset to a non-zero value so that a GetRecord that never wrote Result is noticed;
        // nrFound is 0 and could otherwise pass by accident.
        navigation.Result = 99;
        fixture.manager.GetRecord(S, navigation);

        EXPECT_EQ(navigation.Result, c.result);
        // The three outcomes differ in what the call may write. A found record replaces RecordID,
        // fills the buffer and clears both flags. Running off an end keeps RecordID and leaves
        // exactly one flag set, so "BOF and EOF, prior" comes in with both and goes out with IsBOF
        // alone. Every other answer leaves RecordID and both flags as they came.
        switch (c.result) {
        case nrFound:
            EXPECT_EQ(navigation.RecordID, At(c.slot));
            EXPECT_EQ(buffer, RecordOf(c.slot));
            EXPECT_FALSE(navigation.IsBOF);
            EXPECT_FALSE(navigation.IsEOF);
            break;
        case nrBOF:
        case nrEOF:
            EXPECT_EQ(navigation.RecordID, c.from);
            EXPECT_EQ(navigation.IsBOF, c.result == nrBOF);
            EXPECT_EQ(navigation.IsEOF, c.result == nrEOF);
            break;
        default:
            EXPECT_EQ(navigation.RecordID, c.from);
            EXPECT_EQ(navigation.IsBOF, c.bof);
            EXPECT_EQ(navigation.IsEOF, c.eof);
            break;
        }
        // A caller may keep its current record in this buffer, so an unsuccessful step must not
        // write even part of it.
        if (c.result != nrFound) {
            EXPECT_EQ(buffer, Untouched());
        }
        EXPECT_EQ(navigation.IndexID, 17);
    }
}

// Buffer is never assigned here and keeps the default of TZODNavigation. The step from slot 0 to
// slot 1 must still succeed and report the new identifier.
TEST(MemoryRecordManagerTest, FoundRecordWithoutBufferOnlyMoves) {
    Fixture fixture(3);
    TZODNavigation navigation;
    navigation.Mode = nmNext;
    navigation.RecordID = At(0);
    fixture.manager.GetRecord(S, navigation);
    EXPECT_EQ(navigation.Result, nrFound);
    EXPECT_EQ(navigation.RecordID, At(1));
}

// Reads slot `slot` by identifier; the navigation result.
uint8_t ReadSlot(TZODMemoryRecordManager& manager, int32_t slot, Record& into) {
    // Mode and both flags keep their defaults. The callers rely on these reading exactly the given
    // slot: a deleted one must answer nrRecordNotFound and not move on to a neighbour.
    TZODNavigation navigation;
    navigation.RecordID = At(slot);
    navigation.Buffer = into.data();
    manager.GetRecord(S, navigation);
    return navigation.Result;
}

TEST(MemoryRecordManagerTest, CountersMoveWithEachChange) {
    // Growth steps of two slots, so the third insert has to enlarge a store that already holds
    // records.
    TZODMemoryRecordManager manager(kSize, 2);
    Record record = RecordOf(1);
    TZODRecordID id;
    // The steps run in order on one manager, so the expected numbers are running totals. Adding or
    // moving a step shifts the numbers of those after it.
    struct Step {
        const char* name;
        std::function<bool()> run;
        // The lambdas capture the manager, the record and the identifier by reference and do
        // nothing until the loop calls them.
        bool succeeds;
        int64_t recordCount;
        // Goes up by one for each successful insert, update, delete or EmptyTable, and stays put
        // for reads and refused calls. EmptyTable continues the count instead of resetting it, and
        // counts even when there was nothing to remove (6 to 7), whereas RecordCount goes back to
        // 0.
        int32_t changeCounter;
    };
    const Step steps[] = {
        {"insert", [&] { return manager.InsertRecord(S, record.data(), id); }, true, 1, 1},
        {"insert", [&] { return manager.InsertRecord(S, record.data(), id); }, true, 2, 2},
        {"insert", [&] { return manager.InsertRecord(S, record.data(), id); }, true, 3, 3},
        {"update", [&] { return manager.UpdateRecord(S, record.data(), At(1)); }, true, 3, 4},
        {"update of a missing slot", [&] { return manager.UpdateRecord(S, record.data(), At(3)); }, false, 3, 4},
        {"update from no buffer", [&] { return manager.UpdateRecord(S, nullptr, At(1)); }, false, 3, 4},
        {"delete", [&] { TZODRecordID d = At(1); return manager.DeleteRecord(S, d); }, true, 2, 5},
        {"delete again", [&] { TZODRecordID d = At(1); return manager.DeleteRecord(S, d); }, false, 2, 5},
        {"update of the deleted slot", [&] { return manager.UpdateRecord(S, record.data(), At(1)); }, false, 2, 5},
        {"insert from no buffer", [&] { return manager.InsertRecord(S, nullptr, id); }, false, 2, 5},
        {"read", [&] { return ReadSlot(manager, 0, record) == nrFound; }, true, 2, 5},
        {"empty table", [&] { manager.EmptyTable(kNoParticularSession); return true; }, true, 0, 6},
        {"empty an empty table", [&] { manager.EmptyTable(S); return true; }, true, 0, 7},
        {"delete in an empty table", [&] { TZODRecordID d = At(0); return manager.DeleteRecord(S, d); }, false, 0, 7},
        {"insert", [&] { return manager.InsertRecord(S, record.data(), id); }, true, 1, 8},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The step must run before the two counters are compared, as they are read from the live
        // manager and not from a snapshot.
        EXPECT_EQ(step.run(), step.succeeds);
        EXPECT_EQ(manager.RecordCount, step.recordCount);
        EXPECT_EQ(manager.ChangeCounter, step.changeCounter);
        EXPECT_EQ(manager.InvariantViolation(), "");
    }
}

TEST(MemoryRecordManagerTest, ChangeCounterWrapsToZeroNeverToMinusOne) {
    // -1 marks a record bitmap that was never reset.
    Fixture fixture(1);
    // Set by hand, since reaching this value would take over two billion changes. The next change
    // must give 0: a plain increment of an int32_t would overflow here, which C++ leaves
    // undefined.
    fixture.manager.ChangeCounter = INT32_MAX;
    const Record record = RecordOf(0, 1);
    EXPECT_TRUE(fixture.manager.UpdateRecord(S, record.data(), At(0)));
    EXPECT_EQ(fixture.manager.ChangeCounter, 0);
}

TEST(MemoryRecordManagerTest, RefusedUpdatesAndDeletesChangeNothing) {
    // Slots 0..5 with 0, 3 and 5 deleted: records in 1, 2 and 4.
    const TZODRecordID missing[] = {At(0), At(3), At(5), At(6), At(-1), At(INT32_MAX), At(INT32_MIN)};
    // The identifiers cover the different ways to miss: 0 lies below the first record, 3 is a hole
    // between records, 5 and 6 lie above the last record in slot 4, and the rest are negative or
    // far outside.
    for (const TZODRecordID& id : missing) {
        SCOPED_TRACE(id.PageNo());
        Fixture fixture(6, {0, 3, 5});
        // Taken after the setup, whose six inserts and three deletes have already moved the
        // counter to 9.
        const int32_t counter = fixture.manager.ChangeCounter;
        const Record update = RecordOf(9, 9);
        EXPECT_FALSE(fixture.manager.UpdateRecord(S, update.data(), id));
        // A copy, because DeleteRecord can rewrite the identifier it is given. A refused delete
        // must hand back the same one.
        TZODRecordID deleted = id;
        EXPECT_FALSE(fixture.manager.DeleteRecord(S, deleted));
        EXPECT_EQ(deleted, id);
        EXPECT_EQ(fixture.manager.RecordCount, 3);
        EXPECT_EQ(fixture.manager.ChangeCounter, counter);
        for (int32_t slot : {1, 2, 4}) {
            Record read{};
            EXPECT_EQ(ReadSlot(fixture.manager, slot, read), nrFound);
            EXPECT_EQ(read, RecordOf(slot));
        }
        Record read{};
        // nrRecordNotFound and not nrEOF, because three records remain; nrEOF for a read by
        // identifier is kept for an empty store.
        EXPECT_EQ(ReadSlot(fixture.manager, id.PageNo(), read), nrRecordNotFound);
        EXPECT_EQ(fixture.manager.InvariantViolation(), "");
    }
}

TEST(MemoryRecordManagerTest, DeleteZeroesTheSlotBytesAndReplacesADeletedLastByTheNewLast) {
    Fixture fixture(6, {4});
    TZODRecordID middle = TZODRecordID::Make(2, 0xBEEF);
    // A delete between other records keeps the slot number, so the caller's identifier now names a
    // deleted slot from which nmNext and nmPrior can still step.
    EXPECT_TRUE(fixture.manager.DeleteRecord(S, middle));
    EXPECT_EQ(middle, At(2));

    TZODRecordID last = TZODRecordID::Make(5, 1);
    // Deleting the highest record moves the identifier to the highest one left. The search passes
    // over slot 4, deleted earlier, and stops at 3, which also becomes LastIndex.
    EXPECT_TRUE(fixture.manager.DeleteRecord(S, last));
    EXPECT_EQ(last, At(3)); // 4 went before
    EXPECT_EQ(fixture.manager.LastIndex(), 3);

    // Slot 4 is now above LastIndex. A refused delete keeps the slot number and does not move the
    // identifier to the last record as a successful one would.
    TZODRecordID missing = TZODRecordID::Make(4, 7);
    EXPECT_FALSE(fixture.manager.DeleteRecord(S, missing));
    EXPECT_EQ(missing, At(4));

    // The only record left: deleting it leaves the identifier alone.
    Fixture single(1);
    TZODRecordID only = At(0);
    EXPECT_TRUE(single.manager.DeleteRecord(S, only));
    EXPECT_EQ(only, At(0));
}

TEST(MemoryRecordManagerTest, SlotsAreAppendedAndRestartAtZeroWhenNoRecordRemains) {
    Fixture fixture(4, {1, 3});
    const Record record = RecordOf(4);
    TZODRecordID id;
    ASSERT_TRUE(fixture.manager.InsertRecord(S, record.data(), id));
    EXPECT_EQ(id, At(3)); // LastIndex was 2 after 3 went; 1 is not reused
    // These are the last three records. Once the count reaches zero the numbering starts over, so
    // the next insert gets slot 0 and not 4, the same as after EmptyTable below.
    for (int32_t slot : {0, 2, 3}) {
        TZODRecordID d = At(slot);
        ASSERT_TRUE(fixture.manager.DeleteRecord(S, d));
    }
    ASSERT_TRUE(fixture.manager.InsertRecord(S, record.data(), id));
    EXPECT_EQ(id, At(0));
    EXPECT_EQ(fixture.manager.FirstIndex(), 0);
    EXPECT_EQ(fixture.manager.LastIndex(), 0);
    EXPECT_EQ(fixture.manager.InvariantViolation(), "");

    fixture.manager.EmptyTable(S);
    ASSERT_TRUE(fixture.manager.InsertRecord(S, record.data(), id));
    EXPECT_EQ(id, At(0));
}

TEST(MemoryRecordManagerTest, RecordIdentifierBytes) {
    // Fills slots 0 .. 0x102, so the next insert gets 0x103, the value that needs two identifier
    // bytes. As 0x103 is 259 = 37 x 7, that insert also begins a new growth step.
    Fixture fixture(0x103, {}, 7);
    TZODRecordID id;
    const Record record = RecordOf(0);
    ASSERT_TRUE(fixture.manager.InsertRecord(S, record.data(), id));
    // The slot number is stored with its low byte first in bytes 0..3, and bytes 4..5 are zero.
    EXPECT_EQ(id.Bytes, (std::array<uint8_t, 6>{0x03, 0x01, 0x00, 0x00, 0x00, 0x00}));

    // All four bytes of this number differ, so any swap in the byte order shows, in either
    // direction of the conversion.
    const TZODRecordID bit = TZODMemoryRecordManager::BitIndexToRecordID(0x12345678);
    EXPECT_EQ(bit.Bytes, (std::array<uint8_t, 6>{0x78, 0x56, 0x34, 0x12, 0x00, 0x00}));
    EXPECT_EQ(TZODMemoryRecordManager::RecordIDToBitIndex(bit), 0x12345678);
    EXPECT_EQ(TZODMemoryRecordManager::RecordIDToBitIndex(TZODRecordID::Make(9, 0xFFFF)), 9);
}

TEST(MemoryRecordManagerTest, IdentifiersCompareBySignedSlotOnly) {
    // Left empty on purpose: the comparison depends on the two identifiers alone and not on
    // whether such records exist.
    TZODMemoryRecordManager manager(kSize, 1);
    struct Case {
        TZODRecordID a, b;
        int expected;
    };
    // The answers are exactly -1, 0 or 1. INT32_MAX against INT32_MIN rules out subtracting the
    // slots, which would overflow. 0x100 against 0xFF rules out comparing the stored bytes in
    // order, because the low byte comes first and 00 01 would sort before FF 00.
    const Case cases[] = {
        {At(3), At(3), 0},
        {TZODRecordID::Make(3, 1), TZODRecordID::Make(3, 2), 0},
        {At(4), At(3), 1},
        {At(3), At(4), -1},
        {At(-1), At(0), -1},
        {At(INT32_MAX), At(INT32_MIN), 1},
        {TZODRecordID::Make(0x100, 0), TZODRecordID::Make(0xFF, 0xFFFF), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.CompareRecordIDs(c.a, c.b), c.expected) << c.a.PageNo() << " " << c.b.PageNo();
}

// The two directions count differently. IndexOfPosition takes a position counted from 0, while
// PositionOf returns the number of records up to and including the slot, so it counts from 1. With
// records in slots 1 and 2, PositionOf(2) is 2 and IndexOfPosition(1) is 2.
TEST(MemoryRecordManagerTest, PositionsAfterDeletes) {
    {
        // The first of three deleted.
        Fixture fixture(3, {0});
        EXPECT_EQ(fixture.manager.FirstIndex(), 1);
        EXPECT_EQ(fixture.manager.PositionOf(2), 2);
        EXPECT_EQ(fixture.manager.IndexOfPosition(1), 2);
        EXPECT_EQ(fixture.manager.IndexOfPosition(0), 1);
        EXPECT_EQ(fixture.manager.PositionOf(0), 0); // no record before it
    }
    {
        // Slots 0..9 with 8 deleted: the 9th record is in slot 9, across the
        // first byte of deleted bits.
        Fixture fixture(10, {8});
        // Slots 0 .. 7 take positions 0 .. 7, slot 8 is skipped, and position 8 falls on slot 9.
        EXPECT_EQ(fixture.manager.IndexOfPosition(8), 9);
        EXPECT_EQ(fixture.manager.IndexOfPosition(7), 7);
        EXPECT_EQ(fixture.manager.PositionOf(9), 9);
        // For a deleted slot between records the answer is the count of records before it, here
        // the eight in slots 0 .. 7.
        EXPECT_EQ(fixture.manager.PositionOf(8), 8);
        EXPECT_EQ(fixture.manager.IndexOfPosition(9), -1);
        // Follows the highest record, LastIndex + 1, and not the number of records, which is 9
        // here.
        EXPECT_EQ(fixture.manager.BitmapSize(), 10);
    }
    {
        // No deletes: slot and position coincide, beyond them -1.
        Fixture fixture(20);
        EXPECT_TRUE(fixture.manager.NoDeletes());
        EXPECT_EQ(fixture.manager.IndexOfPosition(19), 19);
        EXPECT_EQ(fixture.manager.PositionOf(0), 1);
        // Both calls take 64-bit values, and the range check has to come before any narrowing: the
        // low 32 bits of INT64_MIN are 0, which would pass for the first slot.
        for (int64_t outside : {int64_t{-1}, int64_t{20}, int64_t{INT64_MAX}, int64_t{INT64_MIN}}) {
            EXPECT_EQ(fixture.manager.IndexOfPosition(outside), -1) << outside;
            EXPECT_EQ(fixture.manager.PositionOf(outside), -1) << outside;
        }
    }
    {
        // Deleting the highest slot keeps slots and positions together.
        Fixture fixture(5, {4, 3});
        // Each delete here removes the current last record, so LastIndex falls to 2 and slots 0 ..
        // 2 are left without a hole. Slot 3 is then out of range and gives -1, not a count.
        EXPECT_TRUE(fixture.manager.NoDeletes());
        EXPECT_EQ(fixture.manager.PositionOf(2), 3);
        EXPECT_EQ(fixture.manager.PositionOf(3), -1);
        EXPECT_EQ(fixture.manager.BitmapSize(), 3);
    }
    {
        Fixture empty(0);
        EXPECT_EQ(empty.manager.IndexOfPosition(0), -1);
        EXPECT_EQ(empty.manager.PositionOf(0), -1);
        EXPECT_EQ(empty.manager.BitmapSize(), 0);
    }
}

TEST(MemoryRecordManagerTest, ApproximateRecordNumbers) {
    struct Case {
        const char* name;
        int32_t slots;
        std::vector<int32_t> deleted;
        int32_t slot;
        int64_t expected;
    };
    // With deletes, the expected number is 1 + round((slot - FirstIndex) / (LastIndex -
    // FirstIndex) x (RecordCount - 1)), with halves going to the even number. Slot 2 among records
    // 0, 2, 3 and 4 gives 1 + round(1.5) = 3. A single record would divide by zero and answers 1,
    // and slots outside FirstIndex .. LastIndex answer -1. In the sparse row, slots 0 and 999
    // remain, so 999 gives 1 + 1 = 2.
    const Case cases[] = {
        {"empty", 0, {}, 0, -1},
        {"one record", 1, {}, 0, 1},
        {"one record left in slot 2", 4, {0, 1, 3}, 2, 1},
        {"no deletes: exact", 7, {}, 3, 4},
        {"no deletes: last", 7, {}, 6, 7},
        {"below FirstIndex", 5, {0}, 0, -1},
        {"above LastIndex", 5, {}, 5, -1},
        {"negative", 5, {}, -1, -1},
        // Records in 0, 2, 3, 4: FirstIndex 1st, LastIndex 4th, slot 2 at
        // 2/4 x 3 = 1.5, rounded to 2.
        {"first", 5, {1}, 0, 1},
        {"last", 5, {1}, 4, 4},
        {"a half rounds up to even", 5, {1}, 2, 3},
        // Records in 0 and 2: the deleted slot 1 lies at 1/2 x 1 = 0.5,
        // rounded to 0.
        {"a half rounds down to even", 3, {1}, 1, 1},
        // Few records spread far apart stay within 1 .. RecordCount.
        {"sparse", 1000, Slots(1, 998), 999, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(c.slots, c.deleted);
        EXPECT_EQ(fixture.manager.GetApproxRecNo(S, At(c.slot)), c.expected);
    }
}

TEST(MemoryRecordManagerTest, ConstructorRefusesSizesAndGrowthBelowOne) {
    struct Case {
        int32_t size, growBy, code;
    };
    const Case cases[] = {
        {0, 1000, kErrMemoryRecordSize},
        {-5, 1000, kErrMemoryRecordSize},
        {INT32_MIN, 1, kErrMemoryRecordSize},
        {10, 0, kErrMemoryRecordGrowBy},
        {10, -1, kErrMemoryRecordGrowBy},
    };
    // The manager is built inside the lambda, so the error arises where EngineError can catch it
    // and compare its code.
    for (const Case& c : cases)
        EngineError(c.code, [&] { TZODMemoryRecordManager manager(c.size, c.growBy); });
    // The text returned by EngineError must also name the refused value, not just the kind of
    // error.
    EXPECT_NE(EngineError(kErrMemoryRecordSize, [] { TZODMemoryRecordManager manager(0, 1000); })
                  .find("Invalid record size = 0"),
              std::string::npos);
}

// Sets the memory manager's limit for one scope.
class MemoryLimit {
public:
    // old_ is initialized before the body sets the new limit, so it holds the earlier one. The
    // destructor puts that back even when a failed ASSERT_ leaves the scope early; otherwise later
    // tests would run under the small limit.
    explicit MemoryLimit(int64_t limit) : old_(MemoryManager().MemoryLimit()) { MemoryManager().SetMemoryLimit(limit); }
    ~MemoryLimit() { MemoryManager().SetMemoryLimit(old_); }

private:
    int64_t old_;
};

TEST(MemoryRecordManagerTest, RefusedGrowthAnswersFalseAndKeepsEveryRecord) {
    // Sizes whose products pass 32 bits, or growth steps that would pass the
    // slot count, must be refused as allocations, not wrap.
    struct Case {
        int32_t size, growBy, slotsFirst;
    };
    // In the first row four inserts use up the first growth step, so the fifth needs at least 4 x
    // 12 = 48 more bytes. In the second, INT32_MAX slots of 12 bytes come to about 25.8 billion
    // bytes, a product that must be computed in 64 bits to be refused instead of wrapping to a
    // small size.
    const Case cases[] = {
        {kSize, 4, 4},           // the next insert needs more memory than the limit leaves
        {kSize, INT32_MAX, 0},   // one growth step to INT32_MAX slots
        {INT32_MAX, 1, 0},       // one slot of 2 GiB - 1 bytes
        {1 << 20, INT32_MAX, 0}, // slots x size beyond 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size << " x " << c.growBy);
        // The constructor has to accept these sizes; the refusal is expected from the insert, when
        // memory is requested.
        TZODMemoryRecordManager manager(c.size, c.growBy);
        // Larger records are never stored: their inserts must fail.
        const std::vector<uint8_t> record(static_cast<size_t>(std::min(c.size, 1 << 20)), 0x5A);
        TZODRecordID id;
        for (int32_t i = 0; i < c.slotsFirst; ++i) ASSERT_TRUE(manager.InsertRecord(S, record.data(), id));
        const int32_t counter = manager.ChangeCounter;
        {
            // Measured after the first inserts, so just 16 bytes are left for the next request.
            // The inner scope lifts the limit before the records are read back.
            MemoryLimit limit(MemoryManager().AllocatedSize() + 16);
            TZODRecordID untouched = TZODRecordID::Make(77, 77);
            // Running out of memory is answered with false and not with an error. The refusal must
            // also come before any copying, as the buffer for the INT32_MAX row holds only 1 MiB.
            EXPECT_FALSE(manager.InsertRecord(S, record.data(), untouched));
            EXPECT_EQ(untouched, TZODRecordID::Make(77, 77));
        }
        EXPECT_EQ(manager.RecordCount, c.slotsFirst);
        EXPECT_EQ(manager.ChangeCounter, counter);
        EXPECT_EQ(manager.InvariantViolation(), "");
        // Only the first row stored records, so the read buffer of c.size bytes is never allocated
        // for the huge sizes.
        for (int32_t slot = 0; slot < c.slotsFirst; ++slot) {
            std::vector<uint8_t> read(static_cast<size_t>(c.size));
            TZODNavigation navigation;
            navigation.RecordID = At(slot);
            navigation.Buffer = read.data();
            manager.GetRecord(S, navigation);
            EXPECT_EQ(navigation.Result, nrFound);
            EXPECT_EQ(read, record);
        }
    }
}

TEST(MemoryRecordManagerTest, EmptyTableAndDestructionReturnEveryByte) {
    // Taken before the store exists, so both later comparisons cover everything it requested from
    // the memory manager.
    const int64_t before = MemoryManager().AllocatedSize();
    {
        Fixture fixture(2500, {7, 1200}, 1000);
        EXPECT_GE(fixture.manager.Capacity(), 2500);
        // The records alone need 2500 x 12 = 30000 bytes. The total must be higher, as the store
        // also keeps its deleted bits and grows in steps of 1000 slots.
        EXPECT_GT(MemoryManager().AllocatedSize(), before + 2500 * kSize);
        fixture.manager.EmptyTable(S);
        EXPECT_EQ(fixture.manager.Capacity(), 0);
        EXPECT_EQ(MemoryManager().AllocatedSize(), before);
        EXPECT_EQ(fixture.manager.InvariantViolation(), "");
        const Record record = RecordOf(1);
        TZODRecordID id;
        // Makes the emptied store allocate again, so the destructor has memory to return and the
        // last check does not merely repeat the one after EmptyTable.
        ASSERT_TRUE(fixture.manager.InsertRecord(S, record.data(), id));
    }
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
}

} // namespace
} // namespace memory_record_manager_test
} // namespace zod
