// MetafileWriter: builds the bytes of a form image, an enhanced metafile of
// the record subset our images use, drawn on a reference device of exactly
// 1000 pixels per inch in the MM_TEXT mapping mode (one logical unit is one
// reference pixel). The build-time compiler of the form-image layouts is its
// caller; the tests use it for fixtures. One thread uses an object.
//
// The record type numbers and the stock-object, alignment, background and
// transform constants are those of metafile_records.h (the reader's).
// Records are appended in call order; Finish appends the end-of-file record
// and fills in the header's totals. All integers are little-endian, every
// record is a multiple of 4 bytes long.
//
// Header record (type 1), 108 bytes:
//
//   offset  size  meaning
//   0       4     type, 1
//   4       4     record size, 108
//   8       16    rclBounds: left, top, right, bottom of what was drawn, in
//                 reference pixels, both corners inside; (0, 0, -1, -1)
//                 when nothing was drawn
//   24      16    rclFrame: (0, 0, round(width_in * 2540),
//                 round(height_in * 2540)), in 0.01 mm
//   40      4     signature 0x464D4520 (" EMF")
//   44      4     version 0x00010000
//   48      4     nBytes: size of the whole file
//   52      4     nRecords: records including header and end-of-file
//   56      2     nHandles: entries of the handle table, the reserved
//                 entry 0 included (highest object index used + 1)
//   58      2     reserved, 0
//   60      8     description length and offset, 0 and 0 (none)
//   68      4     palette entries, 0
//   72      8     szlDevice (8500, 11000) reference pixels
//   80      8     szlMillimeters (216, 279)
//   88      12    cbPixelFormat, offPixelFormat, bOpenGL: 0, 0, 0
//   100     8     szlMicrometers (215900, 279400)
//
// Drawing records (offsets after the 8 bytes of type and size):
//   EMR_POLYLINE 4          rclBounds(16) count(4) points(8 each)
//   EMR_EOF 14              nPalEntries 0, offPalEntries 16, nSizeLast 20
//   EMR_SETBKMODE 18        mode(4)
//   EMR_SETTEXTALIGN 22     flags(4)
//   EMR_SETTEXTCOLOR 24     COLORREF(4) 0x00BBGGRR
//   EMR_MOVETOEX 27         x(4) y(4)
//   EMR_SAVEDC 33           nothing
//   EMR_RESTOREDC 34        relative level(4), negative
//   EMR_SETWORLDTRANSFORM 35     XFORM: eM11 eM12 eM21 eM22 eDx eDy (floats)
//   EMR_MODIFYWORLDTRANSFORM 36  XFORM(24) mode(4)
//   EMR_SELECTOBJECT 37     object index(4) or 0x80000000 | stock object
//   EMR_CREATEPEN 38        index(4) style(4) width.x(4) width.y(4) COLORREF(4)
//   EMR_CREATEBRUSHINDIRECT 39   index(4) style(4) COLORREF(4) hatch(4)
//   EMR_DELETEOBJECT 40     object index(4)
//   EMR_RECTANGLE 43        left top right bottom(16), right/bottom excluded
//   EMR_LINETO 54           x(4) y(4)
//   EMR_EXTCREATEFONTINDIRECTW 82  index(4) LOGFONTW(92): height width
//                 escapement orientation weight (5 x 4), italic underline
//                 strike-out charset out-precision clip-precision quality
//                 pitch-and-family (8 x 1), face name (32 UTF-16 units, NUL
//                 filled)
//   EMR_EXTTEXTOUTW 84      rclBounds(16) iGraphicsMode(4) exScale eyScale
//                 (floats), then EMRTEXT at offset 36: reference point(8)
//                 nChars(4) offString(4, from the record's start: 76)
//                 fOptions(4) rcl(16, (0, 0, -1, -1)) offDx(4, 0); the
//                 UTF-16 text at 76, zero-filled to a multiple of 4
//   EMR_POLYLINE16 87       rclBounds(16) count(4) points(2 + 2 each)
//
// Bounds of text are estimated from the font's height (0.6 of it per
// character); the player does not use them.
#pragma once

#include "platform/base/exception.h"
#include "platform/print/metafile_records.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::print {

// Pen and brush styles the images use besides the null ones of
// metafile_records.h.
inline constexpr uint32_t kPenStyleSolid = 0;
inline constexpr uint32_t kBrushStyleSolid = 0;

// A COLORREF (0x00BBGGRR) of red, green and blue.
constexpr uint32_t ColorRef(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
}

// The reference device of every image the writer makes.
inline constexpr int32_t kReferencePixelsPerInch = 1000;
inline constexpr int32_t kReferenceDeviceWidth = 8500;
inline constexpr int32_t kReferenceDeviceHeight = 11000;
inline constexpr int32_t kReferenceMillimetersWidth = 216;
inline constexpr int32_t kReferenceMillimetersHeight = 279;
inline constexpr int32_t kReferenceMicrometersWidth = 215900;
inline constexpr int32_t kReferenceMicrometersHeight = 279400;
inline constexpr uint32_t kWrittenHeaderSize = 108;

// A logical font: Height is the character height in reference pixels
// (written as a negative lfHeight); Face at most 31 characters.
struct MetafileFont {
    std::string Face = "Arial";
    int32_t Height = 100;
    int32_t Weight = 400; // 700 = bold
    bool Italic = false;
    uint8_t CharSet = 0;  // ANSI_CHARSET
};

// Raised for calls the format cannot hold (a size beyond 100 inches, a
// point beyond 16 bits in a Polyline16, a face name too long, an unknown
// object or stock number, restoring a state never saved, an unknown
// transform mode, a record after Finish); the message says which.
class EMetafileWriteError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class MetafileWriter {
public:
    // Starts an image of `widthInches` x `heightInches` (both above 0 and
    // at most 100, else EMetafileWriteError): the header record is reserved, filled by Finish.
    MetafileWriter(double widthInches, double heightInches);

    // Object records: each Create answers the object's index in the handle
    // table (the lowest free index, from 1); DeleteObject frees it.
    uint32_t CreatePen(uint32_t style, int32_t width, uint32_t colorRef);
    uint32_t CreateBrush(uint32_t style, uint32_t colorRef, uint32_t hatch = 0);
    uint32_t CreateFont(const MetafileFont& font);
    // Selects an object made here (an unknown index raises).
    void SelectObject(uint32_t index);
    // `stock` is one of the kStock... numbers of metafile_records.h.
    void SelectStockObject(uint32_t stock);
    void DeleteObject(uint32_t index);

    // State records.
    void SetBkMode(uint32_t mode);
    void SetTextAlign(uint32_t flags);
    void SetTextColor(uint32_t colorRef);
    void SaveDC();
    void RestoreDC(int32_t relative = -1);
    void SetWorldTransform(const MetafileXForm& transform);
    void ModifyWorldTransform(const MetafileXForm& transform, uint32_t mode);

    // Drawing records, in reference pixels.
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    void Polyline(std::span<const MetafilePointL> points);
    // The same with 16-bit coordinates (raises when one does not fit).
    void Polyline16(std::span<const MetafilePointL> points);
    // The rectangle from (left, top) to (right, bottom), right and bottom
    // excluded: outlined with the pen, filled with the brush.
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Windows-1252 text at (x, y) with the alignment in force.
    void TextOut(int32_t x, int32_t y, std::string_view text);

    // Appends the end-of-file record, fills in the header and returns the
    // file's bytes; the writer takes no more records afterwards.
    std::vector<uint8_t> Finish();

    // Records so far, the header included.
    uint32_t RecordCount() const noexcept { return records_; }

private:
    void Begin(uint32_t type, uint32_t size);
    void Put32(uint32_t value);
    void PutInt(int32_t value) { Put32(static_cast<uint32_t>(value)); }
    void PutFloat(float value);
    void PutTransform(const MetafileXForm& transform);
    void Patch32(size_t offset, uint32_t value);
    uint32_t AllocateHandle();
    void CheckOpen() const;
    void Extend(double x, double y, double margin);
    void ExtendRect(double left, double top, double right, double bottom);
    void PutBoundsOf(std::span<const MetafilePointL> points);

    struct State {
        MetafileXForm Transform;
        int32_t PenWidth = 1;
        int32_t FontHeight = 0;
        uint32_t Align = 0;
    };

    std::vector<uint8_t> bytes_;
    uint32_t records_ = 0;
    bool finished_ = false;
    std::vector<bool> handleUsed_{true}; // entry 0 is the metafile itself
    std::vector<int32_t> penWidths_{0};   // per handle: a pen's width, else -1
    std::vector<int32_t> fontHeights_{0}; // per handle: a font's height, else -1
    State state_;
    std::vector<State> saved_;
    MetafilePointL position_;
    bool hasBounds_ = false;
    int32_t boundsLeft_ = 0, boundsTop_ = 0, boundsRight_ = -1, boundsBottom_ = -1;
    int32_t frameWidth_ = 0, frameHeight_ = 0;
};

} // namespace platform::print
