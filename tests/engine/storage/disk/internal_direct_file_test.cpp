// The direct-access internal file over a small page store with 64-byte pages
// (40 bytes of page header, 24 of data) whose direct reads, writes and byte
// locks act on the stored page images: chain creation and loading, reads and
// writes across page boundaries against a model, byte and region locks, and
// the errors of closed files, positions past the end and damaged chains.
#include "engine/storage/disk/direct_page_access.h"
#include "engine/storage/disk/internal_direct_file.h"
#include "engine/storage/disk/internal_file_errors.h"
#include "engine/storage/format/page_header.h"
#include "tests/engine/storage/disk/direct_map_page_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zod {
namespace internal_direct_file_test {
namespace {

using zod::testing::DirectMapPageManager;
using zod::testing::NativeErrorOf;

// Drives TZODInternalDBDirectAccessFile through its life over a page manager kept in memory,
// checking both what the calls return and which bytes of the stored pages they touch. MakeFile
// builds a file with one object, applies it under the system session and opens it by start page in
// a second object, so the tests begin with a chain read back from the store. Positions are turned
// into pages by one rule: ten bytes of file header come before the content, so position p lies at
// data offset p + 10, in page (p + 10) / 24. The damage test changes stored images directly and
// then opens the chain with new objects.
constexpr uint16_t kFileType = 11;
constexpr int32_t kData = 24;

// Creates a file of `size` bytes, applies it and opens it in `file`.
int32_t MakeFile(DirectMapPageManager& pm, TZODInternalDBDirectAccessFile& file, int32_t size) {
    // The apply has to come before Open, because direct access works on the stored page images and
    // the created pages reach them by being applied.
    TZODInternalDBDirectAccessFile creator{pm, pm, kFileType};
    creator.CreateInternalFile(size);
    pm.ApplyChanges(TZODPageManager::SystemSessionID);
    file.Open(creator.StartPageNo());
    return creator.StartPageNo();
}

TEST(InternalDirectFileTest, CreatedChainsHoldThePagesTheSizeNeeds) {
    struct Case {
        int32_t size;
        size_t pages;
        int32_t fileSize; // after Open
    };
    // Pages are (size + 10) / 24 rounded up: 14 bytes fill the first page, 15 need a second, and
    // 100 give 110 / 24, so five. FileSize after Open is not below the 14 bytes of the first page,
    // so a file of 1 reports 14, while GetSize still returns the 1 it was created with.
    const Case cases[] = {{1, 1, kData - 10}, {kData - 10, 1, kData - 10}, {kData - 9, 2, kData - 9}, {100, 5, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        DirectMapPageManager pm;
        TZODInternalDBDirectAccessFile file{pm, pm, kFileType};
        MakeFile(pm, file, c.size);
        EXPECT_EQ(pm.stored.size(), c.pages);
        EXPECT_EQ(file.PageNos().size(), c.pages);
        EXPECT_EQ(file.FileSize(), c.fileSize);
        EXPECT_EQ(file.GetSize(), c.size);
        for (int32_t pageNo : file.PageNos()) EXPECT_EQ(page_header::GetPageType(pm.stored.at(pageNo)), kFileType);
        // The last page ends the chain with -1 as its next page number.
        EXPECT_EQ(page_header::GetNextPageNo(pm.stored.at(file.PageNos().back())), -1);
    }
}

TEST(InternalDirectFileTest, WritesLandInPlaceAndReadBackAgainstAModel) {
    DirectMapPageManager pm;
    TZODInternalDBDirectAccessFile file{pm, pm, kFileType};
    MakeFile(pm, file, 100);
    std::vector<uint8_t> model(100, 0);

    // Six bytes at position 12: two at the end of the first page, four at
    // the start of the second.
    const uint8_t six[] = {1, 2, 3, 4, 5, 6};
    // Position 12 is data offset 22, which is byte 40 + 22 = 62 of the first page. The third byte,
    // at position 14, is data offset 24 and so byte 40 of the second page.
    EXPECT_EQ(file.DirectWriteBuffer(six, 12), 6);
    std::copy(std::begin(six), std::end(six), model.begin() + 12);
    EXPECT_EQ(pm.stored.at(file.PageNos()[0])[62], 1);
    EXPECT_EQ(pm.stored.at(file.PageNos()[0])[63], 2);
    EXPECT_EQ(pm.stored.at(file.PageNos()[1])[40], 3);
    EXPECT_EQ(pm.stored.at(file.PageNos()[1])[43], 6);

    struct Write {
        int32_t position;
        int32_t count;
    };
    // The positions sit on the page edges: 13 is the last byte of the first page and 14 the first
    // of the second. The 50 bytes from 37 cover data offsets 47 to 96, from the last byte of the
    // second page to the first of the fifth. A count of zero writes nothing and returns 0.
    const Write writes[] = {{0, 1}, {13, 1}, {14, 1}, {0, 100}, {37, 50}, {99, 1}, {60, 0}};
    uint8_t value = 10;
    for (const Write& w : writes) {
        SCOPED_TRACE(w.position);
        // Each write has its own value, from 10 up, so bytes left over from an earlier write show
        // as a mismatch with the model.
        const std::vector<uint8_t> bytes(static_cast<size_t>(w.count), value++);
        EXPECT_EQ(file.DirectWriteBuffer(bytes, w.position), w.count);
        std::copy(bytes.begin(), bytes.end(), model.begin() + w.position);
        std::vector<uint8_t> all(100);
        EXPECT_EQ(file.DirectReadBuffer(all, 0), 100);
        EXPECT_EQ(all, model);
    }
    // The header stays intact; a read past the end is cut at the end.
    EXPECT_EQ(file.GetSize(), 100);
    std::vector<uint8_t> tail(10);
    // Five bytes remain from 95 to the end at 100, so the call returns 5 instead of failing, and
    // just those five are compared.
    EXPECT_EQ(file.DirectReadBuffer(tail, 95), 5);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 5, model.begin() + 95));
}

TEST(InternalDirectFileTest, ByteAndRegionLocks) {
    DirectMapPageManager pm;
    TZODInternalDBDirectAccessFile file{pm, pm, kFileType};
    MakeFile(pm, file, 100);
    const auto& pages = file.PageNos();

    EXPECT_TRUE(file.LockByte(14)); // first data byte of the second page
    EXPECT_EQ(pm.ownLocks.count({pages[1], 40}), 1u);
    EXPECT_TRUE(file.IsByteLocked(14));
    EXPECT_FALSE(file.IsByteLocked(13));

    struct Region {
        int32_t position;
        int32_t count;
        bool locked;
    };
    // With byte 14 locked, 10+4 stops at 13 and is free, 10+5 reaches 14, and 15+30 starts just
    // after it. A count of zero or less covers no byte, so it reports no lock even when it starts
    // on the locked one.
    const Region regions[] = {{10, 4, false}, {10, 5, true}, {14, 1, true}, {15, 30, false},
                              {0, 100, true}, {14, 0, false}, {14, -1, false}};
    for (const Region& r : regions) {
        SCOPED_TRACE(::testing::Message() << r.position << "+" << r.count);
        EXPECT_EQ(file.IsRegionLocked(r.position, r.count), r.locked);
    }
    EXPECT_TRUE(file.UnlockByte(14));
    EXPECT_FALSE(file.IsRegionLocked(0, 100));

    // The file lock is the first byte of the first page; held by another
    // process it is refused, and the file still opens (that byte is skipped).
    pm.foreignLocks.insert({pages[0], 0});
    EXPECT_FALSE(file.LockFile());
    TZODInternalDBDirectAccessFile other{pm, pm, kFileType};
    other.Open(pages[0]);
    EXPECT_EQ(other.PageNos(), pages);
    pm.foreignLocks.clear();
    EXPECT_TRUE(file.LockFile());
    EXPECT_TRUE(file.UnlockFile());
}

TEST(InternalDirectFileTest, DeleteFreesTheChain) {
    DirectMapPageManager pm;
    TZODInternalDBDirectAccessFile file{pm, pm, kFileType};
    // 60 bytes take 70 / 24, rounded up to three pages. The deletion goes through an object that
    // never opened the file and knows just its start page.
    const int32_t start = MakeFile(pm, file, 60);
    TZODInternalDBDirectAccessFile other{pm, pm, kFileType};
    other.DeleteInternalFile(start);
    EXPECT_FALSE(other.IsOpen());
    pm.ApplyChanges(TZODPageManager::SystemSessionID);
    EXPECT_TRUE(pm.stored.empty());
}

TEST(InternalDirectFileTest, FailuresCarryTheirNativeCodes) {
    DirectMapPageManager pm;
    TZODInternalDBDirectAccessFile closed{pm, pm, kFileType};
    std::vector<uint8_t> buf(1);
    // The names double as expected text: each error message must contain the name of the call that
    // raised it.
    const std::pair<const char*, std::function<void()>> closedCalls[] = {
        {"GetSize", [&] { closed.GetSize(); }},
        {"DirectReadBuffer", [&] { closed.DirectReadBuffer(buf, 0); }},
        {"DirectWriteBuffer", [&] { closed.DirectWriteBuffer(buf, 0); }},
        {"LockFile", [&] { closed.LockFile(); }},
        {"UnlockFile", [&] { closed.UnlockFile(); }},
        {"LockByte", [&] { closed.LockByte(0); }},
        {"UnlockByte", [&] { closed.UnlockByte(0); }},
        {"IsByteLocked", [&] { closed.IsByteLocked(0); }},
        {"IsRegionLocked", [&] { closed.IsRegionLocked(0, 1); }},
    };
    for (const auto& [name, call] : closedCalls) {
        SCOPED_TRACE(name);
        try {
            call();
            // Reached when the call returns normally; it records the failure and lets the
            // remaining calls be tried.
            ADD_FAILURE() << "no error";
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), kErrDirectFileClosed);
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }

    TZODInternalDBDirectAccessFile file{pm, pm, kFileType};
    MakeFile(pm, file, 30); // two pages, room for 38 bytes
    EXPECT_EQ(NativeErrorOf([&] { file.CreateInternalFile(5); }), kErrDirectFileExists);
    std::vector<uint8_t> two(2);
    // Two bytes at 29 would end at 31, beyond the size of 30. The pages have room up to 38, so the
    // limit is the file's size and not the space in its last page.
    EXPECT_EQ(NativeErrorOf([&] { file.DirectWriteBuffer(two, 29); }), kErrDirectFileWritePastEnd);
    // Position 31 lies beyond the end itself, which is refused, unlike the read at 95 in the model
    // test that starts inside the file and is merely shortened.
    EXPECT_EQ(NativeErrorOf([&] { file.DirectReadBuffer(two, 31); }), kErrDirectFileSeekPastEnd);
    EXPECT_EQ(NativeErrorOf([&] { file.LockByte(31); }), kErrDirectFileSeekPastEnd);
    EXPECT_EQ(NativeErrorOf([&] { file.IsByteLocked(-1); }), kErrDirectFileSeekPastEnd);
}

TEST(InternalDirectFileTest, DamagedChainsGiveEngineErrors) {
    enum class Damage { OtherType, Loop, EndsEarly };
    struct Case {
        const char* name;
        Damage damage;
        int32_t openError;
        int32_t deleteError;
    };
    // A chain cut after its third page cannot hold 100 bytes, which need five, so Open fails.
    // Deleting it raises no error, hence the 0.
    const Case cases[] = {
        {"page of another type", Damage::OtherType, kErrDirectFileWrongPageType, kErrDirectFileWrongPageType},
        {"loop", Damage::Loop, kErrInternalFileBrokenChain, kErrInternalFileBrokenChain},
        {"ends early", Damage::EndsEarly, kErrInternalFileBrokenChain, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectMapPageManager pm;
        TZODInternalDBDirectAccessFile file{pm, pm, kFileType};
        const int32_t start = MakeFile(pm, file, 100);
        auto& third = pm.stored.at(file.PageNos()[2]);
        switch (c.damage) {
        case Damage::OtherType: page_header::SetPageType(third, 3); break;
        case Damage::Loop: page_header::SetNextPageNo(third, start); break;
        case Damage::EndsEarly: page_header::SetNextPageNo(third, -1); break;
        }
        // A new object is needed, since `file` loaded its page list before the damage was done.
        TZODInternalDBDirectAccessFile reopened{pm, pm, kFileType};
        EXPECT_EQ(NativeErrorOf([&] { reopened.Open(start); }), c.openError);
        TZODInternalDBDirectAccessFile victim{pm, pm, kFileType};
        EXPECT_EQ(NativeErrorOf([&] { victim.DeleteInternalFile(start); }), c.deleteError);
        // Drops whatever the delete attempt changed under the system session before it ended or
        // failed.
        pm.CancelChanges(TZODPageManager::SystemSessionID);
    }
}

} // namespace
} // namespace internal_direct_file_test
} // namespace zod
