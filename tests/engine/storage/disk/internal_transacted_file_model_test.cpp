// The transacted internal file against a model over random workloads: one
// session rewrites the content (plain or compressed, longer or shorter,
// several times before it decides) and applies or cancels; after every step
// both sessions must read what the model says, and after every decision the
// store must hold exactly the pages of the committed chain, none leaked.
#include "engine/storage/disk/internal_transacted_file.h"
#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/storage/format/internal_file_header.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

namespace zod {
namespace internal_transacted_file_model_test {
namespace {

using zod::testing::MapPageManager;

constexpr uint16_t kFileType = 7;

std::vector<uint8_t> RandomContent(std::mt19937& random, size_t size) {
    // Runs of repeated bytes, so that compression has something to find.
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size;) {
        const auto value = static_cast<uint8_t>(random());
        const size_t run = 1 + random() % 12;
        for (size_t j = 0; j < run && i < size; ++j) bytes[i++] = value;
    }
    return bytes;
}

std::vector<uint8_t> ReadAll(TZODInternalDBTransactedAccessFile& file, int32_t session) {
    std::vector<uint8_t> out(static_cast<size_t>(file.GetUncompressedSize(session)));
    file.ReadFile(session, out, true);
    return out;
}

TEST(InternalTransactedFileModelTest, RandomRewritesAgreeWithTheModel) {
    struct Geometry {
        uint16_t pageSize;
        int32_t cacheLimit;
    };
    const Geometry geometries[] = {{64, 1000}, {64, 4}, {100, 1000}, {512, 2}};
    for (const Geometry& g : geometries) {
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(::testing::Message() << "page size " << g.pageSize << ", cache " << g.cacheLimit << ", seed "
                                              << seed);
            std::mt19937 random(seed);
            MapPageManager pm{g.pageSize, 40};
            pm.SetCacheLimit(g.cacheLimit);
            TZODInternalDBTransactedAccessFile file{pm, kFileType};
            file.CreateInternalFile(0);
            pm.ApplyChanges(0);

            std::vector<uint8_t> committed;
            std::optional<std::vector<uint8_t>> pending;
            for (int step = 0; step < 60; ++step) {
                const uint32_t action = random() % 10;
                if (action < 6) {
                    const size_t size = random() % 4 == 0 ? 0 : random() % 900;
                    const uint8_t compression = static_cast<uint8_t>(random() % 4);
                    // Low levels: the higher PPM models take much memory to set up.
                    const uint8_t level = static_cast<uint8_t>(1 + random() % 3);
                    pending = RandomContent(random, size);
                    file.WriteFile(0, *pending, level, compression);
                } else if (action < 8) {
                    pm.ApplyChanges(0);
                    if (pending) committed = *pending;
                    pending.reset();
                } else {
                    pm.CancelChanges(0);
                    pending.reset();
                }
                ASSERT_EQ(ReadAll(file, 0), pending ? *pending : committed) << "step " << step;
                ASSERT_EQ(ReadAll(file, 1), committed) << "step " << step;
                if (!pending) {
                    const auto stored = file.GetSize(1, true).StoredSize;
                    const auto pages = InternalFilePageCount(stored, pm.DataSize());
                    ASSERT_EQ(static_cast<int64_t>(pm.stored.size()), pages) << "step " << step;
                    ASSERT_GE(file.GetPageNoAt(1, static_cast<int32_t>(pages - 1)), 0);
                }
            }
            pm.ApplyChanges(0);
            pm.CheckAllCommitted();
        }
    }
}

} // namespace
} // namespace internal_transacted_file_model_test
} // namespace zod
