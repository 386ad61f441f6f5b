// TZODPage and TZODPageController: the defaults of a new page, the default
// page header byte for byte, buffer ownership through allocation, external
// buffers and ResizeBuffer, and the per-session stamps.
#include "engine/storage/pages/page.h"

#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/pages/page_errors.h"
#include "map_page_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace zod {
namespace {

using testing::MapPageManager;
using testing::NativeErrorOf;

// All sizes come from the manager: a default MapPageManager describes 64-byte pages with a 40-byte
// header, which leaves 24 data bytes.
TEST(PageTest, NewPageDefaults) {
    MapPageManager manager;
    TZODPage page(&manager);
    EXPECT_EQ(page.PageManager(), &manager);
    EXPECT_EQ(page.PageNo(), -1);
    EXPECT_EQ(page.Buffer(), nullptr);
    // Ownership is already reported as true while the buffer is still null; UseBuffer is the call
    // that turns it off.
    EXPECT_TRUE(page.OwnsBuffer());
    EXPECT_FALSE(page.IsDirty());
    EXPECT_EQ(page.UseCount(), 0);
    EXPECT_EQ(page.List(), nullptr);
    EXPECT_FALSE(page.ReadFromDisk());
    EXPECT_TRUE(page.EncryptOnWrite());
    EXPECT_EQ(page.PageSize(), 64);
    EXPECT_EQ(page.HeaderSize(), 40);
    EXPECT_EQ(page.DataSize(), 24);
}

TEST(PageTest, AllocateBufferWritesTheDefaultHeader) {
    MapPageManager manager;
    TZODPage page(&manager);
    page.AllocateBuffer();
    ASSERT_NE(page.Buffer(), nullptr);
    EXPECT_EQ(page.BufferSize(), 64);
    // The data area starts directly behind the header, so its offset in the buffer equals
    // HeaderSize.
    EXPECT_EQ(page.DataArea(), page.Buffer() + 40);

    // Magic "DOVU", PageVersion 0, PageType 0, NextPageNo -1, DataCRC 0,
    // bytes 18..21 zero, OwnerTableID -1, int32 at 26 -1, int16 at 30 zero,
    // 32..39 zero; the data area zero.
    const std::array<uint8_t, 40> header = {
        0x44, 0x4F, 0x56, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 0..9
        0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 10..19
        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // 20..29
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 30..39
    };
    // Both sides are turned into vectors so that a mismatch prints the bytes instead of two
    // pointers.
    EXPECT_EQ(std::vector<uint8_t>(page.Buffer(), page.Buffer() + 40),
              std::vector<uint8_t>(header.begin(), header.end()));
    EXPECT_EQ(std::vector<uint8_t>(page.DataArea(), page.DataArea() + 24), std::vector<uint8_t>(24, 0));

    // The header fields read and write at their offsets.
    page.SetPageType(12);
    // The four bytes of each value differ, so the byte order shows: 0x01020304 must lie in the
    // buffer as 04 03 02 01, least significant byte first.
    page.SetPageVersion(0x01020304);
    page.SetNextPageNo(0x0A0B0C0D);
    EXPECT_EQ(page.Buffer()[8], 12);
    // 12 fits in the low byte, so the second byte of the page type stays zero.
    EXPECT_EQ(page.Buffer()[9], 0);
    EXPECT_EQ((std::vector<uint8_t>(page.Buffer() + 4, page.Buffer() + 8)), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ((std::vector<uint8_t>(page.Buffer() + 10, page.Buffer() + 14)),
              (std::vector<uint8_t>{0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(page.PageType(), 12);
    EXPECT_EQ(page.PageVersion(), 0x01020304);
    EXPECT_EQ(page.NextPageNo(), 0x0A0B0C0D);
}

TEST(PageTest, PagesWithoutHeaderAreNotStamped) {
    // Pages of 32 bytes with a header size of 0: no magic or defaults may be written, because they
    // would land in the data.
    MapPageManager manager(32, 0);
    TZODPage page(&manager);
    page.AllocateBuffer();
    EXPECT_EQ(std::vector<uint8_t>(page.Buffer(), page.Buffer() + 32), std::vector<uint8_t>(32, 0));
    // Without a header the data area is the whole buffer.
    EXPECT_EQ(page.DataArea(), page.Buffer());
    EXPECT_EQ(page.DataSize(), 32);
}

TEST(PageTest, OwnedBuffersComeFromTheMemoryManagerAndGoBack) {
    MapPageManager manager;
    // The allocation count is shared by everything that uses the memory manager, so the checks
    // compare against this starting value and not against zero.
    const int64_t before = MemoryManager().AllocatedSize();
    {
        TZODPage page(&manager);
        page.AllocateBuffer();
        page.AllocateBuffer(); // the first buffer is released, not leaked
        EXPECT_EQ(MemoryManager().AllocatedSize(), before + 64);
        page.FreeBuffer();
        EXPECT_EQ(page.Buffer(), nullptr);
        EXPECT_EQ(MemoryManager().AllocatedSize(), before);
        // Allocated once more so that the destructor has a buffer to give back at the end of the
        // block.
        page.AllocateBuffer();
    }
    EXPECT_EQ(MemoryManager().AllocatedSize(), before); // destruction frees it
}

TEST(PageTest, ExternalBuffersAreNeverFreedByThePage) {
    MapPageManager manager;
    // The store is allocated before the count is taken, so a page that wrongly freed it would show
    // as 64 bytes less than the starting value.
    ZODBuffer store = AllocZODBuffer(64);
    const int64_t before = MemoryManager().AllocatedSize();
    {
        TZODPage page(&manager);
        page.AllocateBuffer();
        // AllocateBuffer raised the count by 64; switching to the external buffer must bring it
        // back, since nothing else would release the owned block.
        page.UseBuffer(store.get()); // the owned buffer is released
        EXPECT_EQ(MemoryManager().AllocatedSize(), before);
        EXPECT_FALSE(page.OwnsBuffer());
        EXPECT_EQ(page.Buffer(), store.get());
    }
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
    EXPECT_EQ(MemoryManager().GetMemSize(store.get()), 64); // still a live block
}

TEST(PageTest, ResizeBufferOfAnOwnedBufferKeepsTheBytes) {
    MapPageManager manager;
    TZODPage page(&manager);
    page.AllocateBuffer();
    // A pattern in the data area only: the header keeps its default bytes, so the magic at byte 0
    // and the pattern behind the header can both be looked for after the move.
    std::memset(page.DataArea(), 0x5A, 24);
    page.ResizeBuffer(100);
    EXPECT_TRUE(page.OwnsBuffer());
    EXPECT_EQ(page.BufferSize(), 100);
    EXPECT_EQ(MemoryManager().GetMemSize(page.Buffer()), 100);
    EXPECT_EQ(page.Buffer()[0], 0x44);
    EXPECT_EQ(std::vector<uint8_t>(page.DataArea(), page.DataArea() + 24), std::vector<uint8_t>(24, 0x5A));
    // The page size is the lower limit: 64 passes here, 63 is refused in ResizeBufferErrors.
    page.ResizeBuffer(64); // equal to the page size is allowed
    EXPECT_EQ(page.BufferSize(), 64);
}

TEST(PageTest, ResizeBufferOfAnExternalBufferCopiesIntoAnOwnedOne) {
    MapPageManager manager;
    ZODBuffer store = AllocZODBuffer(64);
    std::memset(store.get(), 0x77, 64);
    TZODPage page(&manager);
    page.UseBuffer(store.get());
    // The page may not resize memory it does not own, so it takes a new block, copies the 64 bytes
    // and becomes the owner of that block.
    page.ResizeBuffer(80);
    EXPECT_TRUE(page.OwnsBuffer());
    EXPECT_NE(page.Buffer(), store.get());
    EXPECT_EQ(std::vector<uint8_t>(page.Buffer(), page.Buffer() + 64), std::vector<uint8_t>(64, 0x77));
    // The bytes gained by growing, 64 to 79, read as zero.
    EXPECT_EQ(std::vector<uint8_t>(page.Buffer() + 64, page.Buffer() + 80), std::vector<uint8_t>(16, 0));
    // Changing the page no longer changes the store.
    page.Buffer()[0] = 1;
    EXPECT_EQ(store.get()[0], 0x77);
}

TEST(PageTest, ResizeBufferErrors) {
    MapPageManager manager;
    TZODPage page(&manager);
    try {
        page.ResizeBuffer(100);
        // FAIL returns from the test, so a call that does not raise cannot slip through as a pass.
        FAIL() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrPageBufferNil);
        EXPECT_EQ(e.Message(), "Invalid page buffer. Buffer is Nil - Native error: 10440");
    }
    page.AllocateBuffer();
    // With a buffer in place the size is what gets refused: 63 is one byte short of the page size.
    try {
        page.ResizeBuffer(63);
        FAIL() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrPageResizeTooSmall);
        EXPECT_EQ(e.Message(), "Invalid page modification - Native error: 10441");
    }
    // A refused resize leaves the buffer at its former size.
    EXPECT_EQ(page.BufferSize(), 64);
}

TEST(PageTest, SessionStampsAreKeptPerSession) {
    MapPageManager manager;
    TZODPage page(&manager);
    // 99 is a marker: a look-up that finds nothing must leave the output argument as it was.
    int32_t stamp = 99;
    EXPECT_FALSE(page.GetSessionStamp(-2, stamp));
    EXPECT_FALSE(page.GetSessionStamp(3, stamp));
    EXPECT_EQ(stamp, 99);

    page.SetSessionStamp(3, 17); // entries for -2 .. 2 exist now, not valid
    EXPECT_TRUE(page.GetSessionStamp(3, stamp));
    EXPECT_EQ(stamp, 17);
    // Session 4 lies above the highest stamp set, the others below it; neither a gap nor a number
    // past the end counts as valid.
    for (int32_t session : {-2, -1, 0, 1, 2, 4}) EXPECT_FALSE(page.GetSessionStamp(session, stamp)) << session;

    page.SetSessionStamp(-2, 5);
    EXPECT_TRUE(page.GetSessionStamp(-2, stamp));
    EXPECT_EQ(stamp, 5);
    // A second stamp for the same session replaces the first.
    page.SetSessionStamp(3, 18);
    EXPECT_TRUE(page.GetSessionStamp(3, stamp));
    EXPECT_EQ(stamp, 18);

    // Session ids below -2 have no slot: ignored, never valid.
    page.SetSessionStamp(-5, 1);
    EXPECT_FALSE(page.GetSessionStamp(-5, stamp));
}

TEST(PageTest, ControllerForwardsToItsPage) {
    MapPageManager manager;
    TZODPage page(&manager);
    page.AllocateBuffer();
    TZODPageController controller;
    EXPECT_EQ(controller.Page(), nullptr);
    // The controller starts without a page, so one has to be attached before the forwarded calls
    // below.
    controller.SetPage(&page);
    controller.SetPageNo(42);
    EXPECT_EQ(page.PageNo(), 42);
    EXPECT_EQ(controller.PageNo(), 42);
    EXPECT_EQ(controller.PageSize(), 64);
    EXPECT_EQ(controller.DataSize(), 24);
    EXPECT_EQ(controller.DataArea(), page.Buffer() + 40);
    controller.SetIsDirty(true);
    EXPECT_TRUE(page.IsDirty());
    controller.ResizeBuffer(96);
    EXPECT_EQ(page.BufferSize(), 96);
    EXPECT_EQ(controller.DataArea(), page.Buffer() + 40); // follows the new buffer
    // The lower limit holds through the controller too: 10 is less than the page size of 64.
    EXPECT_EQ(NativeErrorOf([&] { controller.ResizeBuffer(10); }), kErrPageResizeTooSmall);
}

} // namespace
} // namespace zod
