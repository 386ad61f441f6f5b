// Builds the bytes of a tiny enhanced metafile file for tests: the header
// record and the end-of-file record, nothing drawn. `width` goes into the
// bounds rectangle, so that images built with different widths differ.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::print::testing {

inline void AppendEmfUInt32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

inline std::vector<uint8_t> TinyEmf(uint32_t width) {
    constexpr uint32_t kHeaderSize = 88;
    constexpr uint32_t kEofSize = 20;
    std::vector<uint8_t> bytes;
    AppendEmfUInt32(bytes, 1);           // header record
    AppendEmfUInt32(bytes, kHeaderSize); // its size
    for (uint32_t value : {0u, 0u, width, 100u}) AppendEmfUInt32(bytes, value);      // bounds
    for (uint32_t value : {0u, 0u, width * 10, 1000u}) AppendEmfUInt32(bytes, value); // frame
    AppendEmfUInt32(bytes, 0x464D4520);  // " EMF"
    AppendEmfUInt32(bytes, 0x10000);     // version
    AppendEmfUInt32(bytes, kHeaderSize + kEofSize);
    AppendEmfUInt32(bytes, 2);           // records
    AppendEmfUInt32(bytes, 1);           // handles (16 bits) and reserved (16 bits)
    for (int i = 0; i < 3; ++i) AppendEmfUInt32(bytes, 0); // description, palette
    for (uint32_t value : {1024u, 768u, 320u, 240u}) AppendEmfUInt32(bytes, value); // device sizes
    AppendEmfUInt32(bytes, 14);          // end-of-file record
    AppendEmfUInt32(bytes, kEofSize);
    AppendEmfUInt32(bytes, 0);           // palette entries
    AppendEmfUInt32(bytes, 16);          // palette offset
    AppendEmfUInt32(bytes, kEofSize);    // size repeated
    return bytes;
}

} // namespace platform::print::testing
