// The kept record blocks of temporary record stores (temporary_block_cache.h).
#include "engine/storage/temporary/temporary_block_cache.h"

#include "engine/foundation/core/ezod_exception.h"

#include <utility>
#include <vector>

namespace zod {

namespace {

// What a thread keeps: blocks from kTemporaryBlockMinBytes (the C heap
// recycles smaller ones well itself) to kTemporaryBlockMaxBytes, at most
// kTemporaryBlockMaxKept of them and kTemporaryBlockMaxTotal bytes in all:
// enough for the result tables of a join of several tables, little beside
// the memory a statement uses anyway.
constexpr int64_t kTemporaryBlockMinBytes = 4096;
constexpr int64_t kTemporaryBlockMaxBytes = int64_t{1} << 20;
constexpr int64_t kTemporaryBlockMaxTotal = int64_t{4} << 20;
constexpr size_t kTemporaryBlockMaxKept = 16;

struct TemporaryKeptBlock {
    ZODBuffer Block;
    int64_t Bytes = 0;
};

struct TemporaryKeptBlocks {
    std::vector<TemporaryKeptBlock> Blocks;
    int64_t TotalBytes = 0;
};

TemporaryKeptBlocks& TemporaryThreadBlocks() {
    thread_local TemporaryKeptBlocks kept;
    return kept;
}

} // namespace

ZODBuffer TakeTemporaryBlock(int64_t bytes) {
    TemporaryKeptBlocks& kept = TemporaryThreadBlocks();
    // The smallest kept block that fits and is not more than twice the need.
    size_t best = kept.Blocks.size();
    for (size_t i = 0; i < kept.Blocks.size(); ++i) {
        const int64_t size = kept.Blocks[i].Bytes;
        if (size < bytes || size / 2 > bytes) continue;
        if (best == kept.Blocks.size() || size < kept.Blocks[best].Bytes) best = i;
    }
    if (best < kept.Blocks.size()) {
        ZODBuffer block = std::move(kept.Blocks[best].Block);
        kept.TotalBytes -= kept.Blocks[best].Bytes;
        kept.Blocks.erase(kept.Blocks.begin() + static_cast<std::ptrdiff_t>(best));
        return block;
    }
    try {
        return ZODBuffer(static_cast<uint8_t*>(MemoryManager().GetMem(bytes)));
    } catch (const EZODException&) {
        // The kept blocks may be what stands between the request and the
        // memory limit.
        if (FreeKeptTemporaryBlocks() == 0) throw;
    }
    return ZODBuffer(static_cast<uint8_t*>(MemoryManager().GetMem(bytes)));
}

void GiveBackTemporaryBlock(ZODBuffer block) noexcept {
    if (block == nullptr) return;
    try {
        const int64_t bytes = MemoryManager().GetMemSize(block.get());
        TemporaryKeptBlocks& kept = TemporaryThreadBlocks();
        if (bytes < kTemporaryBlockMinBytes || bytes > kTemporaryBlockMaxBytes ||
            kept.Blocks.size() >= kTemporaryBlockMaxKept || kept.TotalBytes + bytes > kTemporaryBlockMaxTotal)
            return;
        kept.Blocks.push_back(TemporaryKeptBlock{std::move(block), bytes});
        kept.TotalBytes += bytes;
    } catch (...) {
        // A block that cannot be kept is freed by its owner going out of
        // scope.
    }
}

int32_t FreeKeptTemporaryBlocks() noexcept {
    TemporaryKeptBlocks& kept = TemporaryThreadBlocks();
    const auto count = static_cast<int32_t>(kept.Blocks.size());
    kept.Blocks.clear();
    kept.TotalBytes = 0;
    return count;
}

} // namespace zod
