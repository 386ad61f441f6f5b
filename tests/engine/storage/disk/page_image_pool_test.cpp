// TZODPageImagePool: buffers given back are handed out again only at the
// size they have, never beyond the bound on the bytes kept, and a buffer of
// another size starts the pool anew.
#include "engine/storage/disk/page_image_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zod {
namespace page_image_pool_test {
namespace {

std::vector<uint8_t> Filled(size_t size, uint8_t fill) { return std::vector<uint8_t>(size, fill); }

TEST(PageImagePoolTest, AGivenBufferComesBackAtItsSizeOnly) {
    TZODPageImagePool pool(4096);
    std::vector<uint8_t> buffer = Filled(512, 7);
    const uint8_t* storage = buffer.data();
    pool.Give(std::move(buffer));
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(pool.KeptCount(), 1u);

    // Another size is made afresh; the kept buffer stays.
    const std::vector<uint8_t> other = pool.Take(1024);
    EXPECT_EQ(other.size(), 1024u);
    EXPECT_EQ(pool.KeptCount(), 1u);

    const std::vector<uint8_t> again = pool.Take(512);
    EXPECT_EQ(again.size(), 512u);
    EXPECT_EQ(again.data(), storage);
    EXPECT_EQ(pool.KeptCount(), 0u);
    EXPECT_EQ(pool.Take(512).size(), 512u); // empty pool: a new buffer
}

TEST(PageImagePoolTest, KeepsWhatTheBoundAllowsAndStartsAnewForAnotherSize) {
    struct Case {
        const char* name;
        size_t keptBytes;
        std::vector<size_t> given; // sizes given in turn
        size_t keptAfter;          // buffers kept at the end
    };
    const Case cases[] = {
        {"within the bound", 4096, {512, 512, 512}, 3},
        {"up to the bound exactly", 1536, {512, 512, 512, 512}, 3},
        {"a bound below one buffer", 256, {512}, 0},
        {"another size starts anew", 4096, {512, 512, 1024}, 1},
        {"an empty buffer is not kept", 4096, {512, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZODPageImagePool pool(c.keptBytes);
        for (const size_t size : c.given) pool.Give(Filled(size, 1));
        EXPECT_EQ(pool.KeptCount(), c.keptAfter);
        pool.Clear();
        EXPECT_EQ(pool.KeptCount(), 0u);
    }
}

} // namespace
} // namespace page_image_pool_test
} // namespace zod
