// TZODMemoryRecordManager: slot array, deleted bits, navigation and record
// positions. See memory_record_manager.h.
#include "engine/storage/memory/memory_record_manager.h"

#include "engine/foundation/arrays/bit_routines.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/memory/memory_errors.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace zod {

namespace {

// Gives 8 minus the set bits for each byte value: byte 0x05 has two set bits, so counts[0x05] is
// 6. Being constexpr, the table is ready before any run-time initialisation of statics can use it.
constexpr std::array<uint8_t, 256> MakeLiveBitCounts() {
    std::array<uint8_t, 256> counts{};
    for (int value = 0; value < 256; ++value)
        counts[static_cast<size_t>(value)] = static_cast<uint8_t>(8 - std::popcount(static_cast<unsigned>(value)));
    return counts;
}

// The engine memory manager records a block's size in 31 bits: no block
// may reach 2 GiB.
constexpr int64_t kMaxBlockBytes = INT32_MAX;

// Rounds up to whole bytes: 1000 slots take 125 bytes, 1001 take 126, 0 take 0. The 64-bit
// argument keeps capacity + 7 from overflowing near INT32_MAX.
int64_t BitBytes(int64_t capacity) { return (capacity + 7) / 8; }

// The block must come from the engine's memory manager, because InvariantViolation asks that
// manager for its size. The buffer owns it at once, so a later throw frees it.
ZODBuffer GetBlock(int64_t size) { return ZODBuffer(static_cast<uint8_t*>(MemoryManager().GetMem(size))); }

// Copying through memcpy allows any alignment. Byte order does not matter to the callers, which
// only count bits or compare with all ones.
uint64_t LoadWord(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Records in 64 slots whose deleted bits are `word`.
int64_t LiveInWord(uint64_t word) { return 64 - std::popcount(word); }

// x rounded to the nearest integer, halves to even, whatever the floating
// point rounding mode.
double RoundHalfEven(double x) {
    const double floor = std::floor(x);
    const double fraction = x - floor;
    if (fraction > 0.5) return floor + 1;
    if (fraction < 0.5) return floor;
    // Only an exact half gets here: 2.5 has the even floor 2 and stays 2, 3.5 has the odd floor 3
    // and becomes 4.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

} // namespace

const std::array<uint8_t, 256> TZODMemoryRecordManager::LiveBitCounts = MakeLiveBitCounts();

TZODMemoryRecordManager::TZODMemoryRecordManager(int32_t recordBufferSize, int32_t growBy) {
    // A size of at least 1 is also what lets Grow divide by RecordBufferSize.
    if (recordBufferSize < 1)
        throw EZODException::CreateFmt(kErrMemoryRecordSize, "Invalid record size = %d", recordBufferSize);
    if (growBy < 1) throw EZODException::CreateFmt(kErrMemoryRecordGrowBy, "Invalid record array growth = %d", growBy);
    RecordBufferSize = recordBufferSize;
    growBy_ = growBy;
}

TZODMemoryRecordManager::~TZODMemoryRecordManager() = default;

// No bounds check: callers pass an index below capacity_, either just grown for or found to hold a
// record.
uint8_t* TZODMemoryRecordManager::Slot(int32_t index) const {
    return records_.get() + int64_t{index} * RecordBufferSize;
}

// The range is tested before the bit, so an arbitrary index neither reads outside the bitmap nor
// loses bits in the cast. RecordCount is tested too because an empty table has both ends at 0,
// which would let index 0 through to a bitmap that may be null.
bool TZODMemoryRecordManager::HoldsRecord(int64_t index) const {
    return RecordCount > 0 && index >= firstIndex_ && index <= lastIndex_ &&
           !IsBitSet(static_cast<int32_t>(index), deletedBits_.get());
}

void TZODMemoryRecordManager::CountChange() {
    // Bitmaps compare counters for equality only; -1 stays the mark of a
    // bitmap never reset, so the counter wraps to 0.
    ChangeCounter = ChangeCounter == INT32_MAX ? 0 : ChangeCounter + 1;
}

void TZODMemoryRecordManager::Grow(int32_t index) {
    // With 100-byte records the byte limit decides: 2147483647 / 100 gives at most 21474836 slots.
    // With 1-byte records both limits are the same.
    const int64_t maxSlots = std::min<int64_t>(INT32_MAX, kMaxBlockBytes / RecordBufferSize);
    // With a growth of 1000 the capacity goes 0, 1000, 2000, 4000: the fixed step counts at first,
    // doubling afterwards.
    int64_t capacity = int64_t{capacity_} + std::max<int64_t>(growBy_, capacity_);
    // The limit is applied last, so it wins over both the growth step and the slot asked for; a
    // capacity still not above index then means that the array is full.
    capacity = std::min(std::max(capacity, int64_t{index} + 1), maxSlots);
    if (capacity <= index)
        throw EZODException::CreateFmt(kErrMemoryRecordsFull, "Too many records in memory table. Capacity = %d",
                                       capacity_);

    // Both new blocks first, so that a refusal leaves the store as it was.
    ZODBuffer records = GetBlock(capacity * RecordBufferSize);
    ZODBuffer bits = GetBlock(BitBytes(capacity));
    const int64_t oldRecordBytes = int64_t{capacity_} * RecordBufferSize;
    const int64_t oldBitBytes = BitBytes(capacity_);
    // New slots are written by their insert before anything reads them.
    if (oldRecordBytes > 0) std::memcpy(records.get(), records_.get(), static_cast<size_t>(oldRecordBytes));
    // Going from 10 to 20 slots copies bytes 0 and 1 and fills only byte 2 below. Bits 10 to 15
    // were set when byte 1 was first filled, and no insert clears a bit at or past the capacity.
    if (oldBitBytes > 0) std::memcpy(bits.get(), deletedBits_.get(), static_cast<size_t>(oldBitBytes));
    // New slots hold no record; the old last byte's bits past the old
    // capacity are set already.
    std::memset(bits.get() + oldBitBytes, 0xFF, static_cast<size_t>(BitBytes(capacity) - oldBitBytes));

    // Nothing from here on can fail. The old blocks are freed by these moves, so the copies above
    // must come first.
    records_ = std::move(records);
    deletedBits_ = std::move(bits);
    capacity_ = static_cast<int32_t>(capacity);
}

// RecordBufferSize and growBy_ are kept, so the store can be filled again. With capacity_ at 0 the
// next insert goes through Grow and takes fresh blocks.
void TZODMemoryRecordManager::EmptyTable(int32_t /*sessionID*/) {
    records_.reset();
    deletedBits_.reset();
    capacity_ = 0;
    RecordCount = 0;
    firstIndex_ = 0;
    lastIndex_ = 0;
    noDeletes_ = true;
    CountChange();
}

bool TZODMemoryRecordManager::InsertRecord(int32_t /*sessionID*/, const uint8_t* buffer, TZODRecordID& recordID) {
    if (buffer == nullptr) return false;
    // Computed in 64 bits, since lastIndex_ + 1 could pass INT32_MAX; the test below refuses such
    // an index before it is narrowed.
    const int64_t index = RecordCount > 0 ? int64_t{lastIndex_} + 1 : 0;
    if (index >= capacity_) {
        if (index >= INT32_MAX) return false;
        // Grow changes no member until both allocations have succeeded, so turning its exception
        // into False leaves nothing half done.
        try {
            Grow(static_cast<int32_t>(index));
        } catch (const EZODException&) {
            return false;
        }
    }
    const int32_t slot = static_cast<int32_t>(index);
    std::memcpy(Slot(slot), buffer, static_cast<size_t>(RecordBufferSize));
    // Clearing the bit is what makes the slot a record. noDeletes_ needs no update: a record
    // appended at lastIndex_ + 1 opens no gap, and an empty table already has the flag true.
    SetBufferBit(false, slot, deletedBits_.get());
    if (RecordCount == 0) firstIndex_ = slot;
    lastIndex_ = slot;
    ++RecordCount;
    CountChange();
    recordID = TZODRecordID::Make(slot, 0);
    return true;
}

bool TZODMemoryRecordManager::UpdateRecord(int32_t /*sessionID*/, const uint8_t* buffer,
                                           const TZODRecordID& recordID) {
    const int32_t index = recordID.PageNo();
    if (buffer == nullptr || !HoldsRecord(index)) return false;
    // The record keeps its slot, so bits, ends and count stay as they are; only the change counter
    // tells others that the contents differ.
    std::memcpy(Slot(index), buffer, static_cast<size_t>(RecordBufferSize));
    CountChange();
    return true;
}

bool TZODMemoryRecordManager::DeleteRecord(int32_t /*sessionID*/, TZODRecordID& recordID) {
    recordID.Bytes[4] = 0;
    recordID.Bytes[5] = 0;
    const int32_t index = recordID.PageNo();
    if (!HoldsRecord(index)) return false;

    // The record's bytes stay in the slot; the set bit alone takes it out of the table.
    SetBufferBit(true, index, deletedBits_.get());
    --RecordCount;
    if (RecordCount == 0) {
        firstIndex_ = 0;
        lastIndex_ = 0;
        // Slots refill from 0 in order.
        noDeletes_ = true;
    } else {
        // Removing the highest slot leaves the slots below it as they were.
        if (index != lastIndex_) noDeletes_ = false;
        // Another record remains and lies above this one, so NextLive cannot answer -1 here. The
        // first and last slots differ in this branch, so only one of the two ends moves.
        if (index == firstIndex_) firstIndex_ = NextLive(int64_t{index} + 1);
        if (index == lastIndex_) {
            // With records in slots 0, 1 and 4, deleting slot 4 makes lastIndex_ 1, answers
            // identifier 1, and sends the next insert to slot 2. noDeletes_ stays false although
            // slots 0 and 1 are gapless again; that costs only the counting of bits.
            lastIndex_ = PriorLive(int64_t{index} - 1);
            recordID = TZODRecordID::Make(lastIndex_, 0);
        }
    }
    CountChange();
    return true;
}

// Needs a table that is not empty: with both ends at 0 the loop would read bit 0 of a bitmap that
// may be null. GetRecord and DeleteRecord check RecordCount first.
int32_t TZODMemoryRecordManager::NextLive(int64_t from) const {
    const uint8_t* bits = deletedBits_.get();
    int64_t i = std::max<int64_t>(from, firstIndex_);
    // With slots 3 to 199 empty and the only record from there on in slot 200, a search from 3
    // takes single steps to 8, byte steps to 64, word steps to 192, one byte step to 200, and
    // answers 200. A word is read only when all its 64 slots lie within lastIndex_, which keeps
    // the load inside the bitmap.
    while (i <= lastIndex_) {
        // Whole runs of empty slots at a time.
        if ((i & 63) == 0 && i + 63 <= lastIndex_ && LoadWord(bits + (i >> 3)) == ~uint64_t{0}) {
            i += 64;
        } else if ((i & 7) == 0 && bits[i >> 3] == 0xFF) {
            i += 8;
        } else {
            if (!IsBitSet(static_cast<int32_t>(i), bits)) return static_cast<int32_t>(i);
            ++i;
        }
    }
    return -1;
}

int32_t TZODMemoryRecordManager::PriorLive(int64_t from) const {
    const uint8_t* bits = deletedBits_.get();
    int64_t i = std::min<int64_t>(from, lastIndex_);
    // Mirrors NextLive, so runs are skipped from their highest slot: 63 in a word, 7 in a byte. A
    // byte step may go below firstIndex_, at lowest to -1, which ends the loop. It needs a table
    // that is not empty as well.
    while (i >= firstIndex_) {
        if ((i & 63) == 63 && i - 63 >= firstIndex_ && LoadWord(bits + ((i - 63) >> 3)) == ~uint64_t{0}) {
            i -= 64;
        } else if ((i & 7) == 7 && bits[i >> 3] == 0xFF) {
            i -= 8;
        } else {
            if (!IsBitSet(static_cast<int32_t>(i), bits)) return static_cast<int32_t>(i);
            --i;
        }
    }
    return -1;
}

void TZODMemoryRecordManager::Found(TZODNavigation& navigation, int32_t index) const {
    navigation.RecordID = TZODRecordID::Make(index, 0);
    // The caller's buffer must have room for RecordBufferSize bytes; null asks for the position
    // only.
    if (navigation.Buffer != nullptr)
        std::memcpy(navigation.Buffer, Slot(index), static_cast<size_t>(RecordBufferSize));
    navigation.IsBOF = false;
    navigation.IsEOF = false;
    navigation.Result = nrFound;
}

void TZODMemoryRecordManager::GetRecord(int32_t /*sessionID*/, TZODNavigation& navigation) {
    // Tested before the mode, so an empty table answers end of table even for an unknown mode. The
    // steps below may then rely on firstIndex_ and lastIndex_ naming records.
    if (RecordCount == 0) return navigation.RanOffEnd();
    const uint8_t mode = navigation.Mode;
    if (mode != nmCurrent && mode != nmNext && mode != nmPrior) {
        navigation.Result = nrRecordNotFound;
        return;
    }
    // At either end RecordID is not read, so it may hold anything.
    if (navigation.IsBOF) {
        if (mode == nmNext) return Found(navigation, firstIndex_);
        if (mode == nmPrior) return navigation.RanOffStart();
        navigation.Result = nrRecordNotFound;
        return;
    }
    if (navigation.IsEOF) {
        if (mode == nmPrior) return Found(navigation, lastIndex_);
        if (mode == nmNext) return navigation.RanOffEnd();
        navigation.Result = nrRecordNotFound;
        return;
    }

    // Held in 64 bits so that the steps to current + 1 and current - 1 cannot overflow, whatever
    // slot number the identifier carries.
    const int64_t current = navigation.RecordID.PageNo();
    if (mode == nmCurrent) {
        if (!HoldsRecord(current)) {
            navigation.Result = nrRecordNotFound;
            return;
        }
        return Found(navigation, static_cast<int32_t>(current));
    }
    // The starting slot need not hold a record, so a scan goes on after its record was deleted:
    // with records in slots 2 and 5, moving from empty slot 3 gives 5 for next and 2 for prior.
    if (mode == nmNext) {
        const int32_t next = NextLive(current + 1);
        if (next < 0) return navigation.RanOffEnd();
        return Found(navigation, next);
    }
    const int32_t prior = PriorLive(current - 1);
    if (prior < 0) return navigation.RanOffStart();
    Found(navigation, prior);
}

int TZODMemoryRecordManager::CompareRecordIDs(const TZODRecordID& a, const TZODRecordID& b) const {
    const int32_t left = a.PageNo();
    const int32_t right = b.PageNo();
    // Compared rather than subtracted, since the difference of two 32-bit slot numbers can
    // overflow.
    return left == right ? 0 : (left > right ? 1 : -1);
}

int64_t TZODMemoryRecordManager::GetApproxRecNo(int32_t /*sessionID*/, const TZODRecordID& recordID) {
    const int32_t index = recordID.PageNo();
    if (RecordCount == 0 || index < firstIndex_ || index > lastIndex_) return -1;
    // A single record has firstIndex_ equal to lastIndex_, and the division below would be by
    // zero.
    if (RecordCount == 1) return 1;
    // RecordCount >= 2 puts FirstIndex below LastIndex.
    const double span = static_cast<double>(lastIndex_) - firstIndex_;
    // With records in slots 0, 1, 4 and 9, slot 4 gives 4 / 9 * 3 = 1.33, rounded to 1, so the
    // answer is 2, while PositionOf counts 3. An empty slot between the ends gets a number too.
    const double place = (static_cast<double>(index) - firstIndex_) / span * static_cast<double>(RecordCount - 1);
    return static_cast<int64_t>(RoundHalfEven(place)) + 1;
}

int64_t TZODMemoryRecordManager::IndexOfPosition(int64_t position) const {
    if (position < 0 || position >= RecordCount) return -1;
    if (noDeletes_) return position;

    const uint8_t* bits = deletedBits_.get();
    const int64_t byteCount = BitBytes(capacity_);
    int64_t seen = 0;
    int64_t byte = 0;
    // Skips whole words while the record lies further on: with 10 records seen and 5 in this word,
    // position 12 stops here because 15 > 12. The byte loop then resumes at the start of that
    // word, and also covers the last bytes that fill no word. Set bits past the capacity count as
    // no records.
    for (; byte + 8 <= byteCount; byte += 8) {
        const int64_t live = LiveInWord(LoadWord(bits + byte));
        if (seen + live > position) break;
        seen += live;
    }
    for (; byte < byteCount; ++byte) {
        const int64_t live = LiveBitCounts[bits[byte]];
        if (seen + live > position) break;
        seen += live;
    }
    if (byte == byteCount) return -1; // fewer records than RecordCount: invariant 3 broken
    // With seen at 10, position 11 and byte 3 holding 0b00000110, bit 0 raises seen to 11, bits 1
    // and 2 are skipped, and bit 3 matches: slot 3 * 8 + 3 = 27.
    for (int bit = 0; bit < 8; ++bit) {
        if ((bits[byte] >> bit & 1) != 0) continue;
        if (seen == position) return byte * 8 + bit;
        ++seen;
    }
    return -1;
}

// For a slot holding a record this is the inverse of IndexOfPosition, apart from the base:
// IndexOfPosition(PositionOf(i) - 1) gives i.
int64_t TZODMemoryRecordManager::PositionOf(int64_t index) const {
    if (RecordCount == 0 || index < 0 || index > lastIndex_) return -1;
    if (noDeletes_) return index + 1;

    const uint8_t* bits = deletedBits_.get();
    const int64_t slots = index + 1;
    // Index 12 means 13 slots: one whole byte and a tail of 5, whose mask 0x1F keeps slots 8 to
    // 12.
    const int64_t wholeBytes = slots / 8;
    int64_t live = 0;
    int64_t byte = 0;
    for (; byte + 8 <= wholeBytes; byte += 8) live += LiveInWord(LoadWord(bits + byte));
    for (; byte < wholeBytes; ++byte) live += LiveBitCounts[bits[byte]];
    const int tail = static_cast<int>(slots % 8);
    // Without a tail the next byte must not be read: when index is the last slot of a capacity
    // divisible by 8, it lies past the bitmap.
    if (tail > 0) {
        const unsigned mask = (1u << tail) - 1;
        live += std::popcount(~static_cast<unsigned>(bits[wholeBytes]) & mask);
    }
    return live;
}

std::string TZODMemoryRecordManager::InvariantViolation() const {
    const bool haveBlocks = records_ != nullptr && deletedBits_ != nullptr;
    // The second test catches one block without the other at capacity 0, which the first would let
    // pass.
    if (haveBlocks != (capacity_ > 0) || (records_ == nullptr) != (deletedBits_ == nullptr))
        return "1: blocks present although Capacity is " + std::to_string(capacity_);
    if (capacity_ > 0) {
        const int64_t recordBytes = MemoryManager().GetMemSize(records_.get());
        const int64_t bitBytes = MemoryManager().GetMemSize(deletedBits_.get());
        if (recordBytes != int64_t{capacity_} * RecordBufferSize || bitBytes != BitBytes(capacity_))
            return "1: block sizes " + std::to_string(recordBytes) + " and " + std::to_string(bitBytes) +
                   " for Capacity " + std::to_string(capacity_);
    }
    const uint8_t* bits = deletedBits_.get();
    // For a capacity of 1001 this looks at bits 1001 to 1007. At capacity 0 neither this loop nor
    // the next runs, so the null bitmap is not read.
    for (int64_t i = capacity_; i < BitBytes(capacity_) * 8; ++i)
        if (!IsBitSet(static_cast<int32_t>(i), bits))
            return "2: bit " + std::to_string(i) + " past Capacity is clear";
    int64_t live = 0;
    int64_t lowest = -1;
    int64_t highest = -1;
    for (int64_t i = 0; i < capacity_; ++i) {
        if (IsBitSet(static_cast<int32_t>(i), bits)) continue;
        ++live;
        if (lowest < 0) lowest = i;
        highest = i;
    }
    if (live != RecordCount)
        return "3: " + std::to_string(live) + " clear bits, RecordCount " + std::to_string(RecordCount);
    if (live == 0 ? (firstIndex_ != 0 || lastIndex_ != 0) : (firstIndex_ != lowest || lastIndex_ != highest))
        return "4: FirstIndex " + std::to_string(firstIndex_) + ", LastIndex " + std::to_string(lastIndex_) +
               ", records in slots " + std::to_string(lowest) + " .. " + std::to_string(highest);
    // An empty table is left out because its lastIndex_ + 1 is 1 while RecordCount is 0. The rule
    // runs one way only: a gapless table with the flag false is valid.
    if (noDeletes_ && live > 0 && (firstIndex_ != 0 || RecordCount != int64_t{lastIndex_} + 1))
        return "5: NoDeletes with records in " + std::to_string(RecordCount) + " of slots 0 .. " +
               std::to_string(lastIndex_);
    return {};
}

} // namespace zod
