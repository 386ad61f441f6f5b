// MetafileReader: walks the records of a form image (an enhanced metafile,
// metafile_records.h lists the records it decodes) with every length and
// offset checked against the bytes, so that a damaged image raises
// EMetafileError and nothing is ever read past the end of the record or of
// the image. The reader borrows the bytes; they must outlive it and the
// records it hands out (polyline points point into them). One thread uses
// a reader.
//
// The header record (offsets from the image's start; see also metafile.h):
//
//   offset  size  meaning
//   0       4     type 1
//   4       4     size of the header record: at least 88, a multiple of 4
//   8       16    bounds (reference-device pixels)
//   24      16    frame (0.01 mm): right above left, bottom above top
//   40      4     signature " EMF"
//   44      4     version
//   48      4     size of the whole image (not relied on)
//   52      4     record count (not relied on)
//   56      2     handle count: object handles run 1 .. count - 1
//   58      2     reserved
//   60      12    description length and offset, palette entries
//   72      8     reference device in pixels (x, y): both above 0
//   80      8     reference device in millimetres (x, y)
//   88      12    pixel format size and offset, OpenGL flag (header of 100+ bytes)
//   100     8     reference device in micrometres (x, y) (header of 108+ bytes)
//
// Records follow the header one after another, each at least 8 bytes long
// and a multiple of 4; the end-of-file record (type 14) ends the image.
#pragma once

#include "platform/print/metafile.h"
#include "platform/print/metafile_records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::print {

struct MetafileHeader {
    uint32_t Size = 0; // of the header record
    MetafileRectL Bounds;
    MetafileRectL Frame;
    uint16_t Handles = 0;
    int32_t DeviceX = 0, DeviceY = 0;             // pixels
    int32_t MillimetersX = 0, MillimetersY = 0;
    int32_t MicrometersX = 0, MicrometersY = 0;   // 0 when the header has none

    // Hundredths of a millimetre per logical unit (reference-device pixel):
    // through the micrometres when the header has them (both above 0), else
    // through the millimetres.
    double HundredthsPerUnitX() const noexcept;
    double HundredthsPerUnitY() const noexcept;
};

class MetafileReader {
public:
    // Reads the header of `bytes`. Raises EMetafileError "Form image is
    // damaged: ..." when the header is cut off, not a header, has a size
    // below 88 or not a multiple of 4, an empty frame, a reference device
    // without size, or no usable millimetre or micrometre size.
    explicit MetafileReader(std::span<const uint8_t> bytes);
    explicit MetafileReader(const TMetafile& image) : MetafileReader(std::span<const uint8_t>(image.Bytes())) {}

    const MetafileHeader& Header() const noexcept { return header_; }

    // Decodes the next record; nothing after the end-of-file record. Raises
    // EMetafileError "Form image is damaged: ..." with the record's offset
    // when the record is cut off, has a size below 8, not a multiple of 4
    // or reaching past the image, when a field of a record of the subset
    // lies outside the record (a text's characters included), when an
    // object handle is 0 or not below the header's handle count, or when
    // the image ends without its end-of-file record. After a raise the
    // reader stays where it was.
    std::optional<MetafileRecord> Next();

private:
    std::span<const uint8_t> bytes_;
    MetafileHeader header_;
    size_t position_ = 0;
    bool ended_ = false;
};

} // namespace platform::print
