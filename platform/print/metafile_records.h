// The records of the enhanced-metafile subset our form images use, as the
// reader (metafile_reader.h) hands them out: each record decoded into a
// plain value whose fields were checked to lie inside the record. Other
// record types come out as MetafileUnknownRecord and are skipped by the
// player. Plain values; any thread.
//
// Record layouts (every record starts with its type and its size, 4 bytes
// each; offsets from the record's start; integers little-endian, points and
// rectangles signed 32-bit, colours as the bytes red, green, blue, 0):
//
//   type  name                        offset  size  field
//   4     polyline                    8       16    bounds
//                                     24      4     point count n
//                                     28      8n    points (x, y)
//   87    polyline, 16-bit points     as 4, with 4n bytes of points (x, y 16-bit)
//   18    background mode             8       4     1 transparent, 2 opaque
//   22    text alignment              8       4     TA_ flags
//   24    text colour                 8       4     colour
//   25    background colour           8       4     colour
//   14    end of file                 8       12    palette entries, their offset, size again
//   27    move to                     8       8     point
//   54    line to                     8       8     point
//   33    save state                  (no fields)
//   34    restore state               8       4     level: negative = relative to now
//   35    set world transform         8       24    M11 M12 M21 M22 Dx Dy (32-bit floats)
//   36    modify world transform      8       24    as 35
//                                     32      4     1 identity, 2 left multiply, 3 right multiply, 4 set
//   37    select object               8       4     handle, or 0x80000000 | stock object
//   40    delete object               8       4     handle
//   38    create pen                  8       4     handle
//                                     12      4     style (PS_ value in the low 4 bits)
//                                     16      8     width (x; y unused), logical units
//                                     24      4     colour
//   39    create brush                8       4     handle
//                                     12      4     style (0 solid, 1 none, 2 hatched)
//                                     16      4     colour
//                                     20      4     hatch
//   43    rectangle                   8       16    left, top, right, bottom
//   82    create font                 8       4     handle
//                                     12      20    height, width, escapement (0.1 degree),
//                                                   orientation, weight
//                                     32      8     italic, underline, strike-out, character set,
//                                                   precisions, quality, pitch and family (bytes)
//                                     40      64    face name: up to 32 UTF-16 characters, NUL-ended
//                                                   when shorter (a shorter record holds fewer)
//   84    text out (UTF-16)           8       16    bounds
//                                     24      4     graphics mode
//                                     28      8     x and y scale (floats)
//                                     36      8     reference point
//                                     44      4     character count n
//                                     48      4     offset of the text from the record's start
//                                     52      4     options (0x100: no rectangle follows)
//                                     56      16    rectangle (absent with option 0x100)
//                                     72      4     offset of the spacing array (ignored)
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace platform::print {

// Record types of the subset.
inline constexpr uint32_t kEmrHeader = 1;
inline constexpr uint32_t kEmrPolyline = 4;
inline constexpr uint32_t kEmrEof = 14;
inline constexpr uint32_t kEmrSetBkMode = 18;
inline constexpr uint32_t kEmrSetTextAlign = 22;
inline constexpr uint32_t kEmrSetTextColor = 24;
inline constexpr uint32_t kEmrSetBkColor = 25;
inline constexpr uint32_t kEmrMoveToEx = 27;
inline constexpr uint32_t kEmrSaveDC = 33;
inline constexpr uint32_t kEmrRestoreDC = 34;
inline constexpr uint32_t kEmrSetWorldTransform = 35;
inline constexpr uint32_t kEmrModifyWorldTransform = 36;
inline constexpr uint32_t kEmrSelectObject = 37;
inline constexpr uint32_t kEmrCreatePen = 38;
inline constexpr uint32_t kEmrCreateBrushIndirect = 39;
inline constexpr uint32_t kEmrDeleteObject = 40;
inline constexpr uint32_t kEmrRectangle = 43;
inline constexpr uint32_t kEmrLineTo = 54;
inline constexpr uint32_t kEmrExtCreateFontIndirectW = 82;
inline constexpr uint32_t kEmrExtTextOutW = 84;
inline constexpr uint32_t kEmrPolyline16 = 87;

// A handle with this bit names a stock object (its number in the low bits).
inline constexpr uint32_t kStockObjectBit = 0x80000000u;
// Stock objects the player knows.
inline constexpr uint32_t kStockWhiteBrush = 0;
inline constexpr uint32_t kStockLightGrayBrush = 1;
inline constexpr uint32_t kStockGrayBrush = 2;
inline constexpr uint32_t kStockDarkGrayBrush = 3;
inline constexpr uint32_t kStockBlackBrush = 4;
inline constexpr uint32_t kStockNullBrush = 5;
inline constexpr uint32_t kStockWhitePen = 6;
inline constexpr uint32_t kStockBlackPen = 7;
inline constexpr uint32_t kStockNullPen = 8;
inline constexpr uint32_t kStockSystemFont = 13;
inline constexpr uint32_t kStockDeviceDefaultFont = 14;
inline constexpr uint32_t kStockDefaultGuiFont = 17;

// Text alignment flags.
inline constexpr uint32_t kTaLeft = 0;
inline constexpr uint32_t kTaRight = 2;
inline constexpr uint32_t kTaCenter = 6;
inline constexpr uint32_t kTaTop = 0;
inline constexpr uint32_t kTaBottom = 8;
inline constexpr uint32_t kTaBaseline = 24;

// Background modes.
inline constexpr uint32_t kBkModeTransparent = 1;
inline constexpr uint32_t kBkModeOpaque = 2;

// Pen styles (low 4 bits of the style) and brush styles.
inline constexpr uint32_t kPenStyleNull = 5;
inline constexpr uint32_t kBrushStyleNull = 1;

// Modes of the world-transform change.
inline constexpr uint32_t kMwtIdentity = 1;
inline constexpr uint32_t kMwtLeftMultiply = 2;
inline constexpr uint32_t kMwtRightMultiply = 3;
inline constexpr uint32_t kMwtSet = 4;

struct MetafilePointL {
    int32_t X = 0;
    int32_t Y = 0;
};

struct MetafileRectL {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// x' = x * M11 + y * M21 + Dx, y' = x * M12 + y * M22 + Dy.
struct MetafileXForm {
    float M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
};

// Colours are 0x00BBGGRR, as the records store them.
struct MetafilePen {
    uint32_t Style = 0;
    int32_t Width = 0;
    uint32_t Color = 0;
};

struct MetafileBrush {
    uint32_t Style = 0;
    uint32_t Color = 0;
    uint32_t Hatch = 0;
};

struct MetafileLogFont {
    int32_t Height = 0;     // negative: character height; positive: cell height (logical units)
    int32_t Width = 0;
    int32_t Escapement = 0; // tenths of a degree, counter-clockwise
    int32_t Weight = 0;     // 700 = bold
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    std::u16string FaceName;
};

// A record type outside the subset (or the header repeated): skipped.
struct MetafileUnknownRecord {};

// Types 4 and 87. The points stay in the record's bytes; At(i) < Count().
class MetafilePolylineRecord {
public:
    MetafilePolylineRecord(std::span<const uint8_t> points, uint32_t count, bool shortPoints)
        : points_(points), count_(count), short_(shortPoints) {}
    uint32_t Count() const noexcept { return count_; }
    MetafilePointL At(uint32_t index) const noexcept {
        if (short_) {
            const size_t at = size_t{index} * 4;
            return {static_cast<int16_t>(points_[at] | (points_[at + 1] << 8)),
                    static_cast<int16_t>(points_[at + 2] | (points_[at + 3] << 8))};
        }
        const size_t at = size_t{index} * 8;
        return {ReadInt32(at), ReadInt32(at + 4)};
    }

private:
    int32_t ReadInt32(size_t at) const noexcept {
        return static_cast<int32_t>(static_cast<uint32_t>(points_[at]) | (static_cast<uint32_t>(points_[at + 1]) << 8) |
                                    (static_cast<uint32_t>(points_[at + 2]) << 16) |
                                    (static_cast<uint32_t>(points_[at + 3]) << 24));
    }

    std::span<const uint8_t> points_;
    uint32_t count_ = 0;
    bool short_ = false;
};

struct MetafileSetBkModeRecord {
    uint32_t Mode = 0;
};
struct MetafileSetTextAlignRecord {
    uint32_t Flags = 0;
};
struct MetafileSetTextColorRecord {
    uint32_t Color = 0;
};
struct MetafileSetBkColorRecord {
    uint32_t Color = 0;
};
struct MetafileMoveToRecord {
    MetafilePointL Point;
};
struct MetafileLineToRecord {
    MetafilePointL Point;
};
struct MetafileSaveDCRecord {};
struct MetafileRestoreDCRecord {
    int32_t Level = -1;
};
struct MetafileSetWorldTransformRecord {
    MetafileXForm Transform;
};
struct MetafileModifyWorldTransformRecord {
    MetafileXForm Transform;
    uint32_t Mode = 0;
};
// Handle: an index below the header's handle count (not 0), or
// kStockObjectBit | a stock object number.
struct MetafileSelectObjectRecord {
    uint32_t Handle = 0;
};
struct MetafileDeleteObjectRecord {
    uint32_t Handle = 0;
};
struct MetafileCreatePenRecord {
    uint32_t Handle = 0;
    MetafilePen Pen;
};
struct MetafileCreateBrushRecord {
    uint32_t Handle = 0;
    MetafileBrush Brush;
};
struct MetafileCreateFontRecord {
    uint32_t Handle = 0;
    MetafileLogFont Font;
};
struct MetafileRectangleRecord {
    MetafileRectL Box;
};
struct MetafileTextRecord {
    MetafilePointL Reference;
    uint32_t Options = 0;
    std::u16string Text; // the nChars characters at offString
};

using MetafileItem =
    std::variant<MetafileUnknownRecord, MetafilePolylineRecord, MetafileSetBkModeRecord, MetafileSetTextAlignRecord,
                 MetafileSetTextColorRecord, MetafileSetBkColorRecord, MetafileMoveToRecord, MetafileLineToRecord,
                 MetafileSaveDCRecord, MetafileRestoreDCRecord, MetafileSetWorldTransformRecord,
                 MetafileModifyWorldTransformRecord, MetafileSelectObjectRecord, MetafileDeleteObjectRecord,
                 MetafileCreatePenRecord, MetafileCreateBrushRecord, MetafileCreateFontRecord,
                 MetafileRectangleRecord, MetafileTextRecord>;

// One record as read: its type, where it starts in the image, its value.
struct MetafileRecord {
    uint32_t Type = 0;
    size_t Offset = 0;
    MetafileItem Item;
};

} // namespace platform::print
