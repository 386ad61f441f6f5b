// Stored form of the BLOB descriptor (see blob_descriptor.h).
#include "engine/foundation/compression/blob_descriptor.h"

namespace zod {
namespace {

// Converts the descriptor to and from its fixed 32-byte record one byte at a time, so the result
// depends neither on the host's byte order nor on struct padding. Encode and Decode share the same
// offsets and must change together. Neither checks the values; that is left to whoever uses the
// descriptor.
template <typename T>
void PutLE(uint8_t* p, T value) {
    const auto v = static_cast<uint64_t>(value);
    for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

template <typename T>
T GetLE(const uint8_t* p) {
    // Gathered unsigned; the final cast restores the sign, so FF FF FF FF read as int32_t gives
    // -1.
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t{p[i]} << (8 * i);
    return static_cast<T>(v);
}

} // namespace

void TZODBlobDescriptor::Encode(std::span<uint8_t, StoredSize> out) const {
    uint8_t* p = out.data();
    PutLE<int32_t>(p + 0, BlockSize);
    PutLE<int64_t>(p + 4, BlockCount);
    PutLE<int64_t>(p + 12, UncompressedSize);
    PutLE<int64_t>(p + 20, StartPosition);
    p[28] = Algorithm;
    p[29] = Level;
    p[30] = Reserved[0];
    p[31] = Reserved[1];
}

TZODBlobDescriptor TZODBlobDescriptor::Decode(std::span<const uint8_t, StoredSize> in) {
    const uint8_t* p = in.data();
    TZODBlobDescriptor d;
    d.BlockSize = GetLE<int32_t>(p + 0);
    d.BlockCount = GetLE<int64_t>(p + 4);
    d.UncompressedSize = GetLE<int64_t>(p + 12);
    d.StartPosition = GetLE<int64_t>(p + 20);
    d.Algorithm = p[28];
    d.Level = p[29];
    d.Reserved = {p[30], p[31]};
    return d;
}

} // namespace zod
