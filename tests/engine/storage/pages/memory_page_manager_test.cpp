// TZODMemoryPageManager: page allocation over its bit array, pages that use
// the stored buffers in place, resized pages copied back on apply, the
// errors for pages never allocated, and the stream form byte for byte with
// its short-read and short-write errors.
#include "engine/storage/pages/memory_page_manager.h"

#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/format/little_endian.h"
#include "engine/storage/pages/page_errors.h"
#include "map_page_manager.h"
#include "platform/base/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

namespace zod {
namespace {

using testing::NativeErrorOf;
using testing::Scribble;

constexpr int32_t S = 0;

// Adds a page for session S filled with `fill` and releases it.
int32_t AddFilled(TZODMemoryPageManager& manager, uint8_t fill) {
    TZODPage* page = manager.AddPage(S, 12);
    Scribble(page, fill);
    const int32_t pageNo = page->PageNo();
    manager.ReleasePage(page);
    return pageNo;
}

// A stream that accepts at most `limit` bytes in all.
class LimitedStream : public platform::TMemoryStream {
public:
    explicit LimitedStream(int64_t limit) : limit_(limit) {}
    int32_t Write(const void* buffer, int32_t count) override {
        const int64_t room = std::max<int64_t>(0, limit_ - GetSize());
        return TMemoryStream::Write(buffer, static_cast<int32_t>(std::min<int64_t>(room, count)));
    }

private:
    int64_t limit_;
};

TEST(MemoryPageManagerTest, StartsEmptyWithHeaderlessPages) {
    TZODMemoryPageManager manager;
    EXPECT_EQ(manager.PageSize(), 4096);
    EXPECT_EQ(manager.HeaderSize(), 0);
    EXPECT_EQ(manager.DataSize(), 4096);
    EXPECT_EQ(manager.GrowBy(), 50);
    EXPECT_EQ(manager.Capacity(), 0);
    EXPECT_EQ(manager.MaxPageNo(), 0);
    EXPECT_EQ(manager.GetTotalPageCount(), 0);
    EXPECT_EQ(manager.PageBufferCount(), 0);
}

TEST(MemoryPageManagerTest, AllocatesTheLowestFreeNumberAndGrowsByGrowBy) {
    TZODMemoryPageManager manager;
    TZODPage* page = manager.AddPage(S, 12);
    EXPECT_EQ(page->PageNo(), 0);
    EXPECT_FALSE(page->OwnsBuffer());
    EXPECT_EQ(page->Buffer(), manager.PageBuffer(0));
    EXPECT_EQ(std::vector<uint8_t>(page->Buffer(), page->Buffer() + 4096), std::vector<uint8_t>(4096, 0));
    EXPECT_EQ(manager.Capacity(), 50);
    EXPECT_EQ(manager.PageBufferCount(), 50);
    manager.ReleasePage(page);
    for (int32_t n = 1; n < 50; ++n) EXPECT_EQ(AddFilled(manager, 1), n);
    EXPECT_EQ(manager.Capacity(), 50);
    EXPECT_EQ(AddFilled(manager, 1), 50); // all taken: MaxPageNo + 1, and growth
    EXPECT_EQ(manager.Capacity(), 100);
    EXPECT_EQ(manager.PageBufferCount(), 100);
    EXPECT_EQ(manager.MaxPageNo(), 50);
    EXPECT_EQ(manager.GetTotalPageCount(), 51);
    manager.ApplyChanges(S);

    // Freed numbers come back lowest first; their buffers stay.
    uint8_t* buffer7 = manager.PageBuffer(7);
    manager.FreePage(S, 7);
    manager.FreePage(S, 3);
    manager.ApplyChanges(S);
    EXPECT_FALSE(manager.IsAllocated(3));
    EXPECT_FALSE(manager.IsAllocated(7));
    EXPECT_EQ(manager.GetTotalPageCount(), 49);
    EXPECT_EQ(manager.PageBuffer(7), buffer7);
    EXPECT_EQ(AddFilled(manager, 2), 3);
    EXPECT_EQ(AddFilled(manager, 2), 7);
    EXPECT_EQ(AddFilled(manager, 2), 51);
    manager.ApplyChanges(S);
}

TEST(MemoryPageManagerTest, PagesAreChangedInPlace) {
    // Memory pages keep no before-image: a change is in the store at once,
    // for every page object of that number, and a cancel does not undo it.
    TZODMemoryPageManager manager;
    const int32_t pageNo = AddFilled(manager, 0x11);
    manager.ApplyChanges(S);
    TZODPage* page = manager.GetPage(S, pageNo, true, 12);
    Scribble(page, 0x22);
    EXPECT_EQ(manager.PageBuffer(pageNo)[100], 0x22);
    manager.ReleasePage(page);
    manager.CancelChanges(S);
    TZODPage* again = manager.GetPage(S, pageNo, false, 12);
    EXPECT_EQ(again->DataArea()[0], 0x22);
    manager.ReleasePage(again);
}

TEST(MemoryPageManagerTest, AResizedPageIsCopiedBackOnApply) {
    TZODMemoryPageManager manager;
    const int32_t pageNo = AddFilled(manager, 0x11);
    manager.ApplyChanges(S);
    TZODPage* page = manager.GetPage(S, pageNo, false, 12);
    page->ResizeBuffer(5000);
    EXPECT_TRUE(page->OwnsBuffer());
    std::memset(page->Buffer(), 0x33, 5000);
    page->SetIsDirty(true);
    EXPECT_EQ(manager.PageBuffer(pageNo)[0], 0x11); // not yet
    manager.ReleasePage(page);
    manager.ApplyChanges(S);
    EXPECT_EQ(std::vector<uint8_t>(manager.PageBuffer(pageNo), manager.PageBuffer(pageNo) + 4096),
              std::vector<uint8_t>(4096, 0x33));
}

TEST(MemoryPageManagerTest, PagesNeverAllocatedAreRefused) {
    TZODMemoryPageManager manager;
    AddFilled(manager, 1);
    manager.ApplyChanges(S);
    try {
        manager.GetPage(S, 5, false, 12);
        FAIL() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrMemoryReadUnallocated);
        EXPECT_EQ(e.Message(), "Page allocation not released - Native error: 10392");
    }
    EXPECT_EQ(manager.SharedPages().Find(5), nullptr);

    for (int32_t pageNo : {-1, 5, 50, 1000}) {
        TZODPage page(&manager);
        page.SetPageNo(pageNo);
        EXPECT_EQ(NativeErrorOf([&] { manager.ReadPage(page); }), kErrMemoryReadUnallocated) << pageNo;
        page.AllocateBuffer();
        EXPECT_EQ(NativeErrorOf([&] { manager.WritePage(page); }), kErrMemoryWriteUnallocated) << pageNo;
    }

    // Deallocating a number that is not allocated leaves the count alone.
    manager.DeallocatePage(5);
    manager.DeallocatePage(-1);
    EXPECT_EQ(manager.GetTotalPageCount(), 1);
}

TEST(MemoryPageManagerTest, ReadPageReplacesAnOwnedBuffer) {
    TZODMemoryPageManager manager;
    const int32_t pageNo = AddFilled(manager, 0x44);
    manager.ApplyChanges(S);
    TZODPage page(&manager);
    page.SetPageNo(pageNo);
    page.AllocateBuffer();
    EXPECT_TRUE(manager.ReadPage(page));
    EXPECT_FALSE(page.OwnsBuffer());
    EXPECT_EQ(page.Buffer(), manager.PageBuffer(pageNo));
}

// The stream form of a manager with pages 0 and 2 allocated (1 freed).
std::vector<uint8_t> SavedFixtureManager(TZODMemoryPageManager& manager) {
    AddFilled(manager, 0xA0);
    AddFilled(manager, 0xA1);
    AddFilled(manager, 0xA2);
    manager.ApplyChanges(S);
    manager.FreePage(S, 1);
    manager.ApplyChanges(S);
    platform::TMemoryStream stream;
    manager.SaveToStream(stream);
    return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.GetSize());
}

TEST(MemoryPageManagerTest, StreamFormByteForByte) {
    TZODMemoryPageManager manager;
    const std::vector<uint8_t> bytes = SavedFixtureManager(manager);
    const std::vector<uint8_t> head = {
        0x32, 0x00, 0x00, 0x00, // Capacity 50
        0x02, 0x00, 0x00, 0x00, // MaxPageNo 2
        0x32, 0x00, 0x00, 0x00, // GrowBy 50
        0x00, 0x10,             // page size 4096
        0x00, 0x00,             // header size 0
        0x02, 0x00, 0x00, 0x00, // allocated pages 2
        0x32, 0x00, 0x00, 0x00, // bit count 50
        0x02, 0x00, 0x00, 0x00, // set bits 2
        0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // bits 0 and 2 of 7 bytes
    };
    ASSERT_EQ(bytes.size(), head.size() + 50u * 4096u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(head.size())), head);
    const size_t pages = head.size();
    EXPECT_EQ(bytes[pages], 0xA0);
    EXPECT_EQ(bytes[pages + 4096], 0xA1); // a freed page keeps its bytes
    EXPECT_EQ(bytes[pages + 2 * 4096 + 4095], 0xA2);
    EXPECT_EQ(bytes[pages + 3 * 4096], 0x00);
}

TEST(MemoryPageManagerTest, LoadRestoresTheSavedPages) {
    TZODMemoryPageManager source;
    const std::vector<uint8_t> bytes = SavedFixtureManager(source);
    platform::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);

    TZODMemoryPageManager loaded;
    AddFilled(loaded, 0x77); // replaced by the load
    loaded.ApplyChanges(S);
    loaded.ReleasePage(loaded.GetPage(S, 0, false, 12)); // cached, dropped by the load
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded.Capacity(), 50);
    EXPECT_EQ(loaded.MaxPageNo(), 2);
    EXPECT_EQ(loaded.GetTotalPageCount(), 2);
    EXPECT_TRUE(loaded.IsAllocated(0));
    EXPECT_FALSE(loaded.IsAllocated(1));
    EXPECT_TRUE(loaded.IsAllocated(2));
    EXPECT_EQ(loaded.SharedPages().Count(), 0);
    TZODPage* page = loaded.GetPage(S, 2, false, 12);
    EXPECT_EQ(page->DataArea()[4095], 0xA2);
    loaded.ReleasePage(page);
    EXPECT_EQ(AddFilled(loaded, 1), 1);
    loaded.ApplyChanges(S);
}

TEST(MemoryPageManagerTest, LoadRefusesWhilePagesAreInUseOrPending) {
    platform::TMemoryStream empty;
    TZODMemoryPageManager manager;
    AddFilled(manager, 1); // pending
    EXPECT_EQ(NativeErrorOf([&] { manager.LoadFromStream(empty); }), kErrMemoryLoadPagesInUse);
    manager.ApplyChanges(S);
    TZODPage* held = manager.GetPage(S, 0, false, 12);
    EXPECT_EQ(NativeErrorOf([&] { manager.LoadFromStream(empty); }), kErrMemoryLoadPagesInUse);
    EXPECT_EQ(held->Buffer(), manager.PageBuffer(0)); // nothing was replaced
    manager.ReleasePage(held);
}

TEST(MemoryPageManagerTest, ShortOrInvalidStreamsRaiseTheirCodes) {
    TZODMemoryPageManager source;
    const std::vector<uint8_t> bytes = SavedFixtureManager(source);
    const struct {
        size_t length;
        int32_t code;
    } cuts[] = {
        {2, kErrMemoryReadCapacity}, {6, kErrMemoryReadMaxPageNo}, {10, kErrMemoryReadGrowBy},
        {13, kErrMemoryReadPageSize}, {15, kErrMemoryReadHeaderSize}, {18, kErrMemoryReadPageCount},
        {22, 10401},                 {30, 10402},                    {40, kErrMemoryReadPages},
        {bytes.size() - 1, kErrMemoryReadPages},
    };
    for (const auto& cut : cuts) {
        platform::TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<int32_t>(cut.length));
        stream.SetPosition(0);
        TZODMemoryPageManager manager;
        EXPECT_EQ(NativeErrorOf([&] { manager.LoadFromStream(stream); }), cut.code) << cut.length;
        EXPECT_EQ(manager.Capacity(), 0) << cut.length;
        EXPECT_EQ(manager.PageBufferCount(), 0) << cut.length;
        EXPECT_EQ(manager.GetTotalPageCount(), 0) << cut.length;
    }

    const struct {
        size_t offset;
        uint8_t value;
    } damages[] = {
        {3, 0x80},  // negative capacity
        {8, 0x00},  // GrowBy 0
        {13, 0x02}, // page size 512
        {14, 0x01}, // header size 1
        {4, 0x40},  // MaxPageNo beyond Capacity
        {16, 0x40}, // more pages allocated than Capacity
        {20, 0x31}, // bit array shorter than Capacity
    };
    for (const auto& damage : damages) {
        std::vector<uint8_t> broken = bytes;
        broken[damage.offset] = damage.value;
        platform::TMemoryStream stream;
        stream.WriteBuffer(broken.data(), static_cast<int32_t>(broken.size()));
        stream.SetPosition(0);
        TZODMemoryPageManager manager;
        EXPECT_EQ(NativeErrorOf([&] { manager.LoadFromStream(stream); }), kErrMemoryReadPages) << damage.offset;
        EXPECT_EQ(manager.Capacity(), 0) << damage.offset;
        EXPECT_EQ(NativeErrorOf([&] { manager.ReleasePage(manager.AddPage(S, 12)); }), 0) << damage.offset;
        manager.ApplyChanges(S);
    }
}

TEST(MemoryPageManagerTest, ShortWritesRaiseTheirCodes) {
    TZODMemoryPageManager manager;
    SavedFixtureManager(manager);
    const struct {
        int64_t limit;
        int32_t code;
    } cases[] = {
        {0, kErrMemoryWriteCapacity},   {4, kErrMemoryWriteMaxPageNo},   {8, kErrMemoryWriteGrowBy},
        {12, kErrMemoryWritePageSize},  {14, kErrMemoryWriteHeaderSize}, {16, kErrMemoryWritePageCount},
        {20, 10398},                    {35 + 4096, kErrMemoryWritePages},
    };
    for (const auto& c : cases) {
        LimitedStream stream(c.limit);
        EXPECT_EQ(NativeErrorOf([&] { manager.SaveToStream(stream); }), c.code) << c.limit;
    }
}

// Sets the engine memory limit for a scope: a load that allocates more than
// its stream can hold then shows as 30004 instead of its own error.
class ScopedMemoryLimit {
public:
    explicit ScopedMemoryLimit(int64_t extra) : previous_(MemoryManager().MemoryLimit()) {
        MemoryManager().SetMemoryLimit(MemoryManager().AllocatedSize() + extra);
    }
    ~ScopedMemoryLimit() { MemoryManager().SetMemoryLimit(previous_); }

private:
    int64_t previous_;
};

// Stream forms whose numbers promise more than the stream holds or than a
// sound manager ever writes: each is refused by the load, before anything
// of that size is allocated, and the manager stays usable.
TEST(MemoryPageManagerTest, DamagedStreamNumbersAreRefusedBeforeAllocating) {
    TZODMemoryPageManager source;
    const std::vector<uint8_t> bytes = SavedFixtureManager(source);
    const struct {
        const char* name;
        std::vector<std::pair<size_t, int32_t>> fields; // (offset, int32 value)
        int32_t code;
    } cases[] = {
        // The next AddPage allocated millions of 4 KB pages.
        {"GrowByOfMillions", {{8, 5'000'000}}, kErrMemoryReadPages},
        // capacity += growBy overflowed.
        {"GrowByNearInt32Max", {{8, INT32_MAX - 1}}, kErrMemoryReadPages},
        // With Capacity 0 MaxPageNo went unchecked and the second AddPage
        // made 67 million page slots.
        {"MaxPageNoWithCapacityZero", {{0, 0}, {4, 67'000'000}, {16, 0}, {20, 0}, {24, 0}}, kErrMemoryReadPages},
        {"AllocatedCountDiffersFromTheBits", {{16, 3}}, kErrMemoryReadPages},
        // The bit array's size was allocated before its short read failed.
        {"BitCountBeyondTheStream", {{20, INT32_MAX}}, 10402},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> broken = bytes;
        for (const auto& [offset, value] : c.fields) StoreLE<int32_t>(broken.data() + offset, value);
        platform::TMemoryStream stream;
        stream.WriteBuffer(broken.data(), static_cast<int32_t>(broken.size()));
        stream.SetPosition(0);
        TZODMemoryPageManager manager;
        {
            ScopedMemoryLimit limit(4 << 20);
            EXPECT_EQ(NativeErrorOf([&] { manager.LoadFromStream(stream); }), c.code);
        }
        EXPECT_EQ(manager.Capacity(), 0);
        for (int i = 0; i < 3; ++i) AddFilled(manager, 1);
        manager.ApplyChanges(S);
        EXPECT_EQ(manager.Capacity(), TZODMemoryPageManager::DefaultGrowBy);
    }
}

// Every page the stream form claims must follow it; a bit array that fits
// while the pages do not is refused before the pages are allocated.
TEST(MemoryPageManagerTest, PagesMissingBehindTheBitsAreRefused) {
    std::vector<uint8_t> bytes(20 + 8 + 125, 0);
    StoreLE<int32_t>(bytes.data(), 1000);        // Capacity
    StoreLE<int32_t>(bytes.data() + 8, 50);      // GrowBy
    StoreLE<uint16_t>(bytes.data() + 12, 4096);  // page size
    StoreLE<int32_t>(bytes.data() + 20, 1000);   // bit count
    platform::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    TZODMemoryPageManager manager;
    ScopedMemoryLimit limit(1 << 20);
    EXPECT_EQ(NativeErrorOf([&] { manager.LoadFromStream(stream); }), kErrMemoryReadPages);
}

} // namespace
} // namespace zod
