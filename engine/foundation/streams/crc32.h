// Crc32: the engine's one checksum, over database pages, the password check
// and compressed BLOB blocks. CRC-32 with the reflected polynomial
// 0xEDB88320; the register starts at the caller's value (0 for every caller
// in the engine) and the result is not inverted, so "abc" gives 0xCA6598D0
// and "123456789" 0x2DFD2D88, rather than the usual pre- and post-inverted
// CRC-32 (0xCBF43926 for "123456789").
// A pure function; safe from any thread.
#pragma once

#include <cstdint>

namespace zod {

// The checksum of `length` bytes at `data`, continuing from `start`: for each
// byte b, crc := (crc >> 8) ^ Table[(crc ^ b) & 255]. Answers `start`
// unchanged for a null `data` or a `length` of 0 or less. Never raises.
uint32_t Crc32(uint32_t start, const void* data, int64_t length);

} // namespace zod
