// The PCL 5 bitmap soft-font download the font pack is made of: a font ID
// assignment, the font descriptor, one character code and character
// descriptor per glyph, and the font control command that makes the font
// permanent. Plain encoder; no I/O; any thread.
//
// Commands (ESC is byte 27; numbers in decimal text):
//   ESC "*c" <id> "D"        font ID
//   ESC ")s" <n> "W" <n bytes>  font descriptor (below) + notice text
//   ESC "*c" <code> "E"      character code of the next glyph
//   ESC "(s" <n> "W" <n bytes>  character descriptor (below) + bitmap
//   ESC "*c5F"               make the font with the current ID permanent
//
// Bitmap font descriptor (format 0, big-endian numbers, 64 bytes):
//   0 u16 descriptor size (64)   2 u8 header format (0)   3 u8 font type
//   4 u8 style MSB (0)   5 u8 reserved   6 u16 baseline position (dots)
//   8 u16 cell width   10 u16 cell height   12 u8 orientation (0)
//   13 u8 spacing (0 fixed, 1 proportional)   14 u16 symbol set
//   16 u16 pitch (quarter dots)   18 u16 height (quarter dots)
//   20 u16 x-height (quarter dots)   22 s8 width type (0)   23 u8 style LSB
//   24 s8 stroke weight   25 u8 typeface LSB   26 u8 typeface MSB
//   27 u8 serif style   28 u8 quality (2)   29 s8 placement (0)
//   30 s8 underline distance   31 u8 underline height   32 u16 text height
//   34 u16 text width   36 u16 first code   38 u16 last code
//   40 u8 pitch extended (0)   41 u8 height extended (0)   42 u16 cap height
//   44 u32 font number   48 16 bytes font name (blank-filled)
// followed by the 59-byte notice text (blank-filled): 123 bytes in all.
//
// Character descriptor (16 bytes) and bitmap:
//   0 u8 format (4)   1 u8 continuation (0)   2 u8 descriptor size (14)
//   3 u8 class (1, bitmap)   4 u8 orientation (0)   5 u8 reserved
//   6 s16 left offset   8 s16 top offset (dots above the baseline)
//   10 u16 width   12 u16 height (dots)   14 s16 delta X (quarter dots)
//   16 the rows, top first, each (width + 7) / 8 bytes, most significant
//      bit leftmost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace font_pack {

inline constexpr size_t kFontDescriptorSize = 64;
inline constexpr size_t kNoticeSize = 59;

struct Glyph {
    uint16_t Code = 0;
    int16_t LeftOffset = 0;
    int16_t TopOffset = 0;
    uint16_t Width = 1;
    uint16_t Height = 1;
    int16_t DeltaX = 0; // quarter dots
    std::vector<uint8_t> Rows; // Height rows of (Width + 7) / 8 bytes
};

struct SoftFont {
    uint16_t Id = 0;
    uint8_t FontType = 0;      // 0: 7-bit (32-127), 1: 8-bit
    uint16_t Baseline = 0;
    uint16_t CellWidth = 0;
    uint16_t CellHeight = 0;
    bool Proportional = true;
    uint16_t SymbolSet = 21;   // number x 32 + letter - 64 ("0U")
    uint16_t Pitch = 0;        // quarter dots
    uint16_t Height = 0;       // quarter dots
    uint16_t XHeight = 0;      // quarter dots
    uint8_t StyleLsb = 0;
    int8_t StrokeWeight = 0;
    uint16_t Typeface = 0;
    uint8_t SerifStyle = 0;
    uint16_t FirstCode = 32;
    uint16_t LastCode = 127;
    std::string Name;          // up to 16 characters
    std::string Notice;        // up to 59 characters
    std::vector<Glyph> Glyphs;
};

// The PCL download of `font`, ending with the command that makes it
// permanent.
std::string EncodeSoftFont(const SoftFont& font);

} // namespace font_pack
