// The kept record blocks of temporary record stores: which blocks are kept
// and which freed at once, which request a kept block serves, the bounds on
// what a thread keeps, the memory limit that kept blocks must never make an
// allocation fail, and record stores made one after another reusing the
// block of the one before with their records intact.
#include "engine/storage/temporary/temporary_block_cache.h"

#include "engine/foundation/core/core_errors.h"
#include "engine/storage/temporary/temporary_record_manager.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace zod::testing {
namespace {

constexpr int64_t kKeptSize = 64 * 1024;

// Each test starts and ends with nothing kept on its thread, and the
// memory limit as it found it.
class TemporaryBlockCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeKeptTemporaryBlocks();
        limit_ = MemoryManager().MemoryLimit();
    }
    void TearDown() override {
        MemoryManager().SetMemoryLimit(limit_);
        FreeKeptTemporaryBlocks();
    }

private:
    int64_t limit_ = 0;
};

// A block of `bytes` given back at once.
void KeepBlockOf(int64_t bytes) { GiveBackTemporaryBlock(TakeTemporaryBlock(bytes)); }

// Which requests a kept block of kKeptSize serves: its own size and down to
// half of it; a larger request or one below half gets a new block.
TEST_F(TemporaryBlockCacheTest, AKeptBlockServesRequestsFromHalfItsSizeToItsSize) {
    struct Case {
        int64_t Request;
        bool Reused;
    };
    const Case cases[] = {
        {kKeptSize, true}, {kKeptSize / 2, true}, {kKeptSize / 2 + 1, true}, {kKeptSize / 2 - 1, false},
        {kKeptSize + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "request " << c.Request);
        FreeKeptTemporaryBlocks();
        ZODBuffer kept = TakeTemporaryBlock(kKeptSize);
        const uint8_t* address = kept.get();
        GiveBackTemporaryBlock(std::move(kept));
        const ZODBuffer taken = TakeTemporaryBlock(c.Request);
        EXPECT_EQ(taken.get() == address, c.Reused);
        EXPECT_GE(MemoryManager().GetMemSize(taken.get()), c.Request);
    }
}

// Of two kept blocks that fit, the smaller serves; the other stays kept.
TEST_F(TemporaryBlockCacheTest, TheSmallestFittingBlockServes) {
    ZODBuffer large = TakeTemporaryBlock(2 * kKeptSize - 16);
    ZODBuffer small = TakeTemporaryBlock(kKeptSize);
    const uint8_t* smallAddress = small.get();
    GiveBackTemporaryBlock(std::move(small));
    GiveBackTemporaryBlock(std::move(large));
    const ZODBuffer taken = TakeTemporaryBlock(kKeptSize - 16);
    EXPECT_EQ(taken.get(), smallAddress);
    EXPECT_EQ(FreeKeptTemporaryBlocks(), 1);
}

// Blocks below 4 KiB and above 1 MiB go back to the memory manager at once;
// a thread keeps at most 16 blocks and 4 MiB: every further block is freed.
TEST_F(TemporaryBlockCacheTest, WhatAThreadKeepsIsBounded) {
    struct Case {
        const char* Name;
        std::vector<int64_t> Sizes;
        int32_t Kept;
    };
    const Case cases[] = {
        {"below 4 KiB", {4095}, 0},
        {"4 KiB", {4096}, 1},
        {"1 MiB", {1 << 20}, 1},
        {"above 1 MiB", {(1 << 20) + 1}, 0},
        {"twenty small blocks", std::vector<int64_t>(20, 8192), 16},
        {"five of 1 MiB", std::vector<int64_t>(5, 1 << 20), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FreeKeptTemporaryBlocks();
        const int64_t before = MemoryManager().AllocatedSize();
        std::vector<ZODBuffer> blocks;
        for (const int64_t size : c.Sizes) blocks.push_back(TakeTemporaryBlock(size));
        // A kept block stays allocated; a freed one leaves the count.
        int32_t kept = 0;
        for (ZODBuffer& block : blocks) {
            const int64_t allocated = MemoryManager().AllocatedSize();
            GiveBackTemporaryBlock(std::move(block));
            if (MemoryManager().AllocatedSize() == allocated) ++kept;
        }
        EXPECT_EQ(kept, c.Kept);
        EXPECT_EQ(FreeKeptTemporaryBlocks(), c.Kept);
        EXPECT_EQ(MemoryManager().AllocatedSize(), before);
    }
}

// Kept blocks count against the memory limit: a request that they would
// push past it frees them and is served; without kept blocks the limit
// still raises 30004.
TEST_F(TemporaryBlockCacheTest, KeptBlocksNeverMakeAnAllocationFail) {
    KeepBlockOf(kKeptSize);
    KeepBlockOf(kKeptSize);
    KeepBlockOf(kKeptSize);
    // Room for one block beyond what is allocated now, kept blocks included.
    MemoryManager().SetMemoryLimit(MemoryManager().AllocatedSize() + 4 * kKeptSize);
    const ZODBuffer larger = TakeTemporaryBlock(5 * kKeptSize);
    EXPECT_NE(larger, nullptr);
    EXPECT_EQ(FreeKeptTemporaryBlocks(), 0);
    EXPECT_EQ(EngineErrorCode([] { TakeTemporaryBlock(8 * kKeptSize); }), kErrMemoryLimitExceeded);
}

// Record stores made one after another, as the temporary tables of one
// statement after another are: the second takes the block the first
// released and reads back its own records, none of the first's.
TEST_F(TemporaryBlockCacheTest, ASecondRecordStoreReusesTheBlockWithItsOwnRecords) {
    constexpr int32_t kRecordSize = 40;
    constexpr int64_t kRecords = 50;
    auto fill = [](TZODTemporaryRecordManager& records, uint8_t pattern) {
        std::vector<uint8_t> record(kRecordSize);
        for (int64_t n = 0; n < kRecords; ++n) {
            std::memset(record.data(), pattern, record.size());
            std::memcpy(record.data(), &n, sizeof n);
            TZODRecordID id;
            ASSERT_TRUE(records.InsertRecord(0, record.data(), id));
        }
    };
    {
        TZODTemporaryRecordManager first(kRecordSize, true, 1000, 10, 0);
        fill(first, 0x11);
    }
    const int64_t afterFirst = MemoryManager().AllocatedSize();
    TZODTemporaryRecordManager second(kRecordSize, true, 1000, 10, 0);
    const int64_t withWriteBuffer = MemoryManager().AllocatedSize();
    fill(second, 0x22);
    // The first store's grown block was kept and serves the second's
    // growth (its small first block is freed again): nothing stays
    // allocated beyond the second's write buffer.
    EXPECT_EQ(MemoryManager().AllocatedSize(), withWriteBuffer);
    EXPECT_GT(withWriteBuffer, afterFirst);
    std::vector<uint8_t> buffer(kRecordSize);
    for (int64_t n = 0; n < kRecords; ++n) {
        second.ReadRecord(n, buffer.data());
        int64_t number = -1;
        std::memcpy(&number, buffer.data(), sizeof number);
        EXPECT_EQ(number, n);
        EXPECT_EQ(buffer.back(), 0x22) << "record " << n;
    }
}

// A block taken on one thread may be given back on another; each thread
// keeps its own and frees them when it ends.
TEST_F(TemporaryBlockCacheTest, BlocksAreKeptPerThreadAndFreedWhenItEnds) {
    const int64_t before = MemoryManager().AllocatedSize();
    ZODBuffer block = TakeTemporaryBlock(kKeptSize);
    std::thread other([&block] {
        GiveBackTemporaryBlock(std::move(block));
        EXPECT_EQ(FreeKeptTemporaryBlocks(), 1);
        KeepBlockOf(kKeptSize);
    });
    other.join();
    EXPECT_EQ(FreeKeptTemporaryBlocks(), 0);
    EXPECT_EQ(MemoryManager().AllocatedSize(), before);
}

} // namespace
} // namespace zod::testing
