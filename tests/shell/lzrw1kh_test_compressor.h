// An LZRW1/KH compressor for tests only: it makes the blocks of the old
// archive generation, which the program reads but no longer writes, from
// the block layout that shell/backup/backup_file_lzrw1kh.cpp documents. It emits
// literals, copies (offsets 1..4095, 3..18 bytes, overlapping where the
// data repeats closely) and runs of one byte (16..4111 bytes), and falls
// back to the stored form (flag 0x80) when that is not shorter.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace shell::testing {

// Which items the compressor may use; a test that wants one kind of item
// alone switches the others off.
struct Lzrw1KHItems {
    bool copies = true;
    bool runs = true;
    // Store the block when compressing does not make it shorter.
    bool storeWhenLarger = true;
};

// One block of at most 32,768 bytes.
std::vector<uint8_t> Lzrw1KHCompressForTest(std::span<const uint8_t> input, Lzrw1KHItems items = {});

// The bytes of an old-generation data segment holding `data`: "ECS\0",
// the byte count of the blocks, then each 32,768-byte piece as a size and
// its block.
std::vector<uint8_t> OldSegmentForTest(std::span<const uint8_t> data, Lzrw1KHItems items = {});

} // namespace shell::testing
