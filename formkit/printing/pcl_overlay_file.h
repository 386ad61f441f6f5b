// The PCL overlay files of the laser forms: each is a PCL 5 stream that
// draws one copy of a form, stored with a one-byte shift so that it does
// not read as a printer stream by itself. The laser printer undoes the
// shift when it sends an overlay ahead of a page (laser_printer.h); this
// file owns the stored form, its writer and its reader. Pure functions and
// a file writer; safe from any thread.
//
// Stored form (byte by byte, from offset 0):
//   offset  size  meaning
//   0       n     the PCL bytes, each byte other than CR (13) and LF (10)
//                 increased by kOverlayKey modulo 256; CR and LF as they are
//   n       1     26, the end mark; the reader stops at the first stored 26
//                 and ignores it and anything after it
// A file without an end mark is read to its end. Because the reader stops
// at a stored 26 and passes stored CR and LF unchanged, three PCL byte
// values cannot be stored: those that the shift turns into 26, 13 or 10
// (0xD3, 0xC6 and 0xC3 with the key 0x47). The writer refuses them; an
// overlay that needs them draws with another command (rectangle fills and
// HP-GL/2 vectors never do).
#pragma once

#include "platform/base/exception.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace formkit {

// The one-byte key shared by the program and its overlay files.
inline constexpr uint8_t kOverlayKey = 0x47;
// The stored byte at which an overlay ends.
inline constexpr uint8_t kOverlayEndMark = 26;

// A PCL stream that cannot be stored as an overlay file.
class EOverlayError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The stored form of `pcl`, end mark included. Raises EOverlayError
// "Byte <value> at offset <offset> cannot be stored in an overlay file"
// for a byte the reader would not give back.
std::vector<uint8_t> ScrambleOverlay(std::span<const uint8_t> pcl);

// The PCL bytes of the stored overlay `stored`: the bytes before the first
// 26 (or all of them), each other than CR and LF decreased by kOverlayKey
// modulo 256 when `scrambled` is set. Never raises.
std::vector<uint8_t> UnscrambleOverlay(std::span<const uint8_t> stored, bool scrambled);
// The same in place: restores the bytes before the first 26 of `stored`
// and answers their count. Never raises.
size_t UnscrambleOverlayInPlace(std::span<uint8_t> stored, bool scrambled);

// Writes the stored form of `pcl` to `path` through a temporary file in
// the same folder, renamed over `path` only when all is written: a failure
// leaves an existing file as it was. Raises EOverlayError as
// ScrambleOverlay, or platform::EInOutError naming the file.
void WriteOverlayFile(const std::string& path, std::span<const uint8_t> pcl);

} // namespace formkit
