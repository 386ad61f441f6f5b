// TMetafile: a form image held in memory as the bytes of an enhanced
// metafile file, as the forms-overlay database stores it. Loading checks
// that the bytes start with the metafile's header record; drawing the
// records is the printing code's business. One thread uses an object.
//
// The part of the header that is checked (all numbers little-endian):
//
//   offset  size  meaning
//   0       4     record type, 1 (the header record)
//   4       4     size of the header record in bytes, at least 88
//   8       16    bounds rectangle (device units)
//   24      16    frame rectangle (0.01 mm)
//   40      4     signature, the bytes " EMF" (0x464D4520)
//   44      44    version, total size, record and handle counts, description
//                 and palette references, reference device sizes
#pragma once

#include "platform/base/exception.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {
class TStream;
} // namespace platform

namespace platform::print {

// The smallest header record of an enhanced metafile, in bytes.
inline constexpr size_t kMetafileHeaderSize = 88;
// The record type of the header record and the signature at offset 40.
inline constexpr uint32_t kMetafileHeaderRecord = 1;
inline constexpr uint32_t kMetafileSignature = 0x464D4520; // " EMF"
inline constexpr size_t kMetafileSignatureOffset = 40;

// Bytes that are not an enhanced metafile.
class EMetafileError : public Exception {
public:
    using Exception::Exception;
};

class TMetafile {
public:
    // Replaces the image with the bytes from the stream's position to its
    // end. Bytes without the header record ("Stream is not an enhanced
    // metafile: ..." with the reason) raise EMetafileError and leave the
    // image empty; the stream's read errors pass on, also leaving it empty.
    void LoadFromStream(TStream& stream);
    // The same from bytes in memory.
    void LoadFromBytes(std::span<const uint8_t> bytes);
    // Drops the image.
    void Clear() { bytes_.clear(); }
    // Whether no image is loaded.
    bool Empty() const { return bytes_.empty(); }
    // The metafile file's bytes; empty when no image is loaded.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace platform::print
