// One record page: the slot count for a page and record size, the bitmap
// and slot bytes that adding and removing records leave (worked out by hand
// for a 60-byte data area), and finding records by position, neighbour and
// ordinal, with stale bits beyond the last slot that must never count.
#include "engine/storage/disk/record_page_errors.h"
#include "engine/storage/disk/small_record_page.h"
#include "engine/storage/format/page_types.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zod::testing {
namespace small_record_page_test {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(SmallRecordPage, SlotsPerPage) {
    struct Case {
        int32_t dataSize, recordSize, slots;
    };
    // The expected counts equal (D - 1) / (R + 1/8) rounded down, the eighth of a byte being the
    // record's bit in the bitmap. For 4056 and 10 that is 4055 / 10.125 = 400.49, so 400. A layout
    // that would fill the data area to the last byte gets one slot fewer: a 4055-byte record and
    // its bitmap byte need all 4056 bytes, and the count is 0.
    const Case cases[] = {
        {4056, 10, 400}, {4056, 100, 40}, {4056, 1000, 4}, {4056, 4054, 1}, {4056, 4055, 0}, {4056, 5000, 0},
        {24, 5, 4},      {60, 5, 11},
        // 57 / 7.125 is exactly 8: the bitmap byte and 8 slots take 57 of 58 bytes.
        {58, 7, 8},      {57, 7, 7},
        {1, 1, 0},
    };
    for (const Case& c : cases) {
        const int32_t slots = TZODSmallRecordPage::RecordsPerPageFor(c.dataSize, c.recordSize);
        EXPECT_EQ(slots, c.slots) << c.dataSize << " / " << c.recordSize;
        // The bitmap takes whole bytes, so the rounded count is checked against the real layout:
        // 11 slots of 5 need 2 + 55 = 57 of 60 bytes.
        EXPECT_LE(TZODSmallRecordPage::BitmapSizeFor(slots) + slots * c.recordSize, c.dataSize);
    }
}

// A page of 100 bytes: D = 60, and with R = 5 N = 11, B = 2, slot i at data
// offset 2 + 5i, bytes 57..59 unused.
class RecordPageTest : public ::testing::Test {
protected:
    static constexpr int32_t kSlots = 11;
    static constexpr int32_t kSize = 5;

    RecordPageTest() : pages_(100, 40), page_(pages_.AddPage(0, ptTableRecord)) {
        // The 0xEE fill makes a write outside the expected bytes show up when the whole data area
        // is compared.
        std::memset(page_->DataArea(), 0xEE, 60);
        // Slot i is bit i % 8, counted from the lowest, of byte i / 8. The 0xF8 in the second byte
        // therefore sets bits 3..7, slots 11..15, and leaves slots 8..10 free.
        page_->DataArea()[0] = 0x00;
        // Stale bits of slots 11..15, which do not exist.
        page_->DataArea()[1] = 0xF8;
        // Starts clean, so that a dirty flag seen later comes from the calls under test.
        page_->SetIsDirty(false);
    }
    // This body runs before the members are destroyed, so the page is released while pages_ still
    // exists.
    ~RecordPageTest() override { pages_.ReleasePage(page_); }

    Bytes Data() const { return Bytes(page_->DataArea(), page_->DataArea() + 60); }
    static Bytes Letter(char c) { return Bytes(kSize, static_cast<uint8_t>(c)); }
    TZODRecordID ID(uint16_t slot) const { return TZODRecordID::Make(page_->PageNo(), slot); }

    // Occupies exactly `slots`: from an empty bitmap (with the stale bits),
    // adds a record to every slot, then removes the others.
    void Occupy(TZODSmallRecordPage& view, const std::vector<int>& slots) {
        // Resetting the bitmap lets one test call this several times with different slots.
        page_->DataArea()[0] = 0x00;
        page_->DataArea()[1] = 0xF8;
        TZODRecordID id;
        // Adding takes the lowest free slot, so letter i lands in slot i; slot 10 holds 'k'.
        for (int i = 0; i < kSlots; ++i) view.AddRecord(Letter(static_cast<char>('a' + i)), id);
        for (int i = 0; i < kSlots; ++i)
            if (std::find(slots.begin(), slots.end(), i) == slots.end()) view.RemoveRecord(ID(static_cast<uint16_t>(i)));
    }

    MapPageManager pages_;
    TZODPage* page_;
};

TEST_F(RecordPageTest, ImageOfAddsAndRemoves) {
    TZODSmallRecordPage view(*page_, kSlots, kSize);
    EXPECT_EQ(view.BitmapSize(), 2);

    // A snapshot of the prepared page, then edited by hand in step with the calls, so every byte
    // of the data area is compared and not just the records.
    Bytes expected = Data();
    for (int i = 0; i < kSlots; ++i) {
        TZODRecordID id;
        view.AddRecord(Letter(static_cast<char>('A' + i)), id);
        EXPECT_EQ(id, ID(static_cast<uint16_t>(i)));
        std::memset(expected.data() + 2 + 5 * i, 'A' + i, 5);
    }
    expected[0] = 0xFF;
    expected[1] = 0xFF; // slots 8..10 and the stale bits
    EXPECT_EQ(Data(), expected);
    EXPECT_TRUE(page_->IsDirty());
    EXPECT_EQ(view.CountRecords(), kSlots);

    // All 11 slots are taken here; the failing add must change neither bitmap nor slots.
    TZODRecordID id;
    EXPECT_EQ(NativeErrorOf([&] { view.AddRecord(Letter('Z'), id); }), kErrRecordPageFull);
    EXPECT_EQ(Data(), expected) << "a full page is left alone";

    EXPECT_TRUE(view.RemoveRecord(ID(3)));
    EXPECT_TRUE(view.RemoveRecord(ID(9)));
    // Slot 3 is bit 3 of the first byte (0xFF - 0x08); slot 9 is bit 1 of the second (0xFF -
    // 0x02).
    expected[0] = 0xF7;
    expected[1] = 0xFD;
    EXPECT_EQ(Data(), expected) << "removing clears the bit only";
    EXPECT_EQ(view.CountRecords(), 9);

    // Slots 3 and 9 are both free. Taking slot 3 sets its bit again and overwrites the old 'D'
    // bytes at offsets 17..21.
    view.AddRecord(Letter('L'), id);
    EXPECT_EQ(id, ID(3)) << "the lowest free slot";
    expected[0] = 0xFF;
    std::memset(expected.data() + 2 + 15, 'L', 5);
    EXPECT_EQ(Data(), expected);

    // Replacing writes the slot's bytes in place, offsets 52..56, and leaves the bitmap as it was.
    EXPECT_TRUE(view.ReplaceRecord(Letter('R'), ID(10)));
    std::memset(expected.data() + 2 + 50, 'R', 5);
    EXPECT_EQ(Data(), expected);
    EXPECT_EQ(expected[57], 0xEE) << "bytes behind the last slot are not touched";
}

TEST_F(RecordPageTest, EmptySlotsAndSlotsBeyondTheLastAreNotRecords) {
    TZODSmallRecordPage view(*page_, kSlots, kSize);
    Occupy(view, {0, 10});
    // Occupy has changed the page, so the flag is cleared again before the refused calls.
    page_->SetIsDirty(false);
    const Bytes before = Data();
    // Zeroed, so that the comparison after the loop shows that a refused read leaves the buffer
    // alone.
    Bytes out(kSize, 0);
    // Slot 11 has a stale bit set, slot 40 lies beyond the bitmap.
    for (uint16_t slot : {1, 5, 11, 15, 40, 65535}) {
        EXPECT_FALSE(view.ReplaceRecord(Letter('X'), ID(slot))) << slot;
        EXPECT_FALSE(view.RemoveRecord(ID(slot))) << slot;
        EXPECT_FALSE(view.ReadRecord(ID(slot), out)) << slot;
        EXPECT_FALSE(view.IsOccupied(slot)) << slot;
    }
    EXPECT_EQ(Data(), before);
    EXPECT_FALSE(page_->IsDirty());
    EXPECT_EQ(out, Bytes(kSize, 0));
    EXPECT_EQ(view.CountRecords(), 2);

    EXPECT_TRUE(view.ReadRecord(ID(10), out));
    EXPECT_EQ(out, Letter('a' + 10));
    EXPECT_FALSE(page_->IsDirty()) << "reading changes nothing";
}

TEST_F(RecordPageTest, FreeSlots) {
    TZODSmallRecordPage view(*page_, kSlots, kSize);
    int32_t slot = -1;
    EXPECT_TRUE(view.FindFreeSlot(slot));
    EXPECT_EQ(slot, 0);
    // The bitmap is now 0xFF 0xFD, so the search must pass the full first byte and find bit 1 of
    // the second.
    Occupy(view, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10});
    EXPECT_TRUE(view.FindFreeSlot(slot));
    EXPECT_EQ(slot, 9);
    Occupy(view, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_FALSE(view.FindFreeSlot(slot)) << "a free bit beyond N is no slot";
}

TEST_F(RecordPageTest, NeighboursAndOrdinals) {
    TZODSmallRecordPage view(*page_, kSlots, kSize);
    Occupy(view, {1, 4, 8, 10});

    TZODRecordID id;
    view.FirstRecord(id);
    EXPECT_EQ(id, ID(1));
    view.LastRecord(id);
    EXPECT_EQ(id, ID(10)) << "the stale bits above slot 10 are not records";

    struct Step {
        uint16_t from;
        bool found;
        uint16_t to;
    };
    // The starting slot need not hold a record: from 0 the next is 1, from 9 it is 10. For 65535 a
    // 16-bit increment would wrap to 0 and wrongly find slot 1.
    for (const Step& s : {Step{0, true, 1}, Step{1, true, 4}, Step{4, true, 8}, Step{9, true, 10},
                          Step{10, false, 10}, Step{11, false, 11}, Step{65535, false, 65535}}) {
        // The ID starts with page number 999 but is compared with one carrying the view's page
        // number, so the call must set the page even when it finds nothing; the slot then stays as
        // given.
        TZODRecordID at = TZODRecordID::Make(999, s.from);
        EXPECT_EQ(view.NextRecord(at), s.found) << "next from " << s.from;
        EXPECT_EQ(at, ID(s.to)) << "next from " << s.from;
    }
    // Searching backwards from beyond the last slot must start at slot 10, not at the stale bits:
    // from 15 a plain bit scan would stop at 14.
    for (const Step& s : {Step{0, false, 0}, Step{1, false, 1}, Step{4, true, 1}, Step{9, true, 8},
                          Step{11, true, 10}, Step{15, true, 10}, Step{65535, true, 10}}) {
        TZODRecordID at = TZODRecordID::Make(999, s.from);
        EXPECT_EQ(view.PriorRecord(at), s.found) << "prior from " << s.from;
        EXPECT_EQ(at, ID(s.to)) << "prior from " << s.from;
    }

    const uint16_t bySlot[] = {1, 4, 8, 10};
    for (int32_t ordinal = 0; ordinal < 4; ++ordinal) {
        view.RecordByOrdinal(ordinal, id);
        EXPECT_EQ(id, ID(bySlot[ordinal])) << ordinal;
        // OrdinalOf undoes RecordByOrdinal: it counts the records in lower slots.
        EXPECT_EQ(view.OrdinalOf(id), ordinal);
    }
    EXPECT_EQ(NativeErrorOf([&] { view.RecordByOrdinal(4, id); }), kErrRecordPageNoOrdinal);
    EXPECT_EQ(NativeErrorOf([&] { view.RecordByOrdinal(-1, id); }), kErrRecordPageNoOrdinal);

    // OrdinalOf also answers for slots without a record. Slot 9 has 1, 4 and 8 below it, so 3;
    // slot 15 gives 4, where counting stale bits 11..14 would give 8.
    struct Below {
        uint16_t slot;
        int32_t count;
    };
    for (const Below& b : {Below{0, 0}, Below{2, 1}, Below{9, 3}, Below{11, 4}, Below{15, 4}, Below{65535, 4}})
        EXPECT_EQ(view.OrdinalOf(ID(b.slot)), b.count) << b.slot;
}

TEST_F(RecordPageTest, EmptyPage) {
    TZODSmallRecordPage view(*page_, kSlots, kSize);
    TZODRecordID id;
    // Caught by hand because the message is checked as well as the code; its count of 0 shows that
    // the five stale bits are left out.
    try {
        view.FirstRecord(id);
        FAIL() << "no first record";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrRecordPageNoFirst);
        EXPECT_EQ(std::string(e.what()), "Record not found. PageNo=" + std::to_string(page_->PageNo()) +
                                             ", PageRecordCount=0 - Native error: 20143");
    }
    EXPECT_EQ(NativeErrorOf([&] { view.LastRecord(id); }), kErrRecordPageNoLast);
    EXPECT_EQ(NativeErrorOf([&] { view.RecordByOrdinal(0, id); }), kErrRecordPageNoOrdinal);
    EXPECT_EQ(view.CountRecords(), 0) << "stale bits beyond N";
}

TEST_F(RecordPageTest, LayoutMustFitTheDataArea) {
    EXPECT_EQ(NativeErrorOf([&] { TZODSmallRecordPage(*page_, 12, 5); }), kErrRecordPageLayout); // 2 + 60 > 60
    EXPECT_EQ(NativeErrorOf([&] { TZODSmallRecordPage(*page_, 1, 60); }), kErrRecordPageLayout);  // 1 + 60 > 60
    // 1 + 59 fills the 60 bytes exactly and is accepted. The constructor's limit is thus one byte
    // wider than the slot count worked out by RecordsPerPageFor.
    EXPECT_EQ(NativeErrorOf([&] { TZODSmallRecordPage(*page_, 1, 59); }), 0);
    EXPECT_EQ(NativeErrorOf([&] { TZODSmallRecordPage(*page_, 8, 7); }), 0); // 1 + 56
}

} // namespace
} // namespace small_record_page_test
} // namespace zod::testing
