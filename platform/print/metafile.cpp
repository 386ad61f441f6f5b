// The in-memory form image: loading and the header check.
#include "platform/print/metafile.h"

#include "platform/base/stream.h"

#include <limits>
#include <string_view>
#include <utility>

namespace platform::print {
namespace {

// Builds the number low byte first, so the host's byte order and the data's alignment do not
// matter. The caller must make sure that four bytes exist at `offset`.
uint32_t MetafileReadUInt32(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

[[noreturn]] void MetafileRefuse(std::string_view reason) {
    throw EMetafileError("Stream is not an enhanced metafile: " + std::string(reason));
}

// Raises EMetafileError unless `bytes` start with a header record.
void MetafileCheckHeader(std::span<const uint8_t> bytes) {
    // Must come first: it keeps the fixed-offset reads below, which reach byte 43, inside the
    // data.
    if (bytes.size() < kMetafileHeaderSize) MetafileRefuse("too short for the header record");
    if (MetafileReadUInt32(bytes, 0) != kMetafileHeaderRecord) MetafileRefuse("the first record is not the header");
    if (MetafileReadUInt32(bytes, kMetafileSignatureOffset) != kMetafileSignature)
        MetafileRefuse("the header has no EMF signature");
    const uint32_t headerSize = MetafileReadUInt32(bytes, 4);
    // With 100 bytes of input, sizes 88 to 100 pass, while 87 and 101 are refused.
    if (headerSize < kMetafileHeaderSize || headerSize > bytes.size())
        MetafileRefuse("the header record's size is out of range");
}

} // namespace

void TMetafile::LoadFromStream(TStream& stream) {
    // Dropping the old image first leaves the object empty if a later step throws.
    Clear();
    const int64_t remaining = stream.GetSize() - stream.GetPosition();
    // Keeps the cast to ReadBuffer's 32-bit count from overflowing, and refuses before allocating.
    if (remaining > std::numeric_limits<int32_t>::max()) MetafileRefuse("too large");
    // A position at or past the end gives an empty buffer, which the header check refuses.
    std::vector<uint8_t> bytes(remaining > 0 ? static_cast<size_t>(remaining) : 0);
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    MetafileCheckHeader(bytes);
    bytes_ = std::move(bytes);
}

void TMetafile::LoadFromBytes(std::span<const uint8_t> bytes) {
    Clear();
    // Checked before the copy, so refused bytes never reach bytes_.
    MetafileCheckHeader(bytes);
    bytes_.assign(bytes.begin(), bytes.end());
}

} // namespace platform::print
