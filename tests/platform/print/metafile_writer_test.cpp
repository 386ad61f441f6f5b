// Tests of the form-image writer: the bytes of each record against layouts
// written out by hand from the published record formats (not from the
// writer), the header's totals, the handle table and the bounds, and that
// the result loads as a metafile.
#include "platform/print/metafile_writer.h"

#include "platform/print/metafile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform::print {
namespace {

// Little-endian bytes of 32-bit words.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> bytes;
    for (uint32_t word : words)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
    return bytes;
}

void Append(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

uint32_t Neg(int32_t value) { return static_cast<uint32_t>(value); }
uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint32_t>(bytes.at(offset)) | (static_cast<uint32_t>(bytes.at(offset + 1)) << 8) |
           (static_cast<uint32_t>(bytes.at(offset + 2)) << 16) | (static_cast<uint32_t>(bytes.at(offset + 3)) << 24);
}

// The bytes after the header and before the end-of-file record.
std::vector<uint8_t> Body(const std::vector<uint8_t>& file) {
    return std::vector<uint8_t>(file.begin() + 108, file.end() - 20);
}

// A 2 x 1 inch image: one line from (100, 200) to (1100, 200) with the
// default pen, then "Hi" in 100-pixel Arial at (500, 600), top-left
// aligned. Every byte is written out here.
TEST(MetafileWriterTest, AHeaderALineAndATextRecordAreLaidOutByteForByte) {
    MetafileWriter writer(2.0, 1.0);
    writer.MoveTo(100, 200);
    writer.LineTo(1100, 200);
    const uint32_t font = writer.CreateFont({"Arial", 100, 400, false, 0});
    writer.SelectObject(font);
    writer.TextOut(500, 600, "Hi");
    const std::vector<uint8_t> file = writer.Finish();

    std::vector<uint8_t> expected = Words({
        1, 108,                  // header, its size
        99, 199, 1101, 700,      // bounds: the line's half-pixel pen and the text's box
        0, 0, 5080, 2540,        // frame in 0.01 mm
        0x464D4520, 0x00010000,  // " EMF", version
        356, 7,                  // bytes, records
        2,                       // handles: entry 0 and the font (reserved half 0)
        0, 0, 0,                 // description (length, offset), palette entries
        8500, 11000, 216, 279,   // device in pixels and millimetres
        0, 0, 0,                 // pixel format size and offset, OpenGL
        215900, 279400,          // device in micrometres
    });
    Append(expected, Words({27, 16, 100, 200}));  // EMR_MOVETOEX
    Append(expected, Words({54, 16, 1100, 200})); // EMR_LINETO
    Append(expected, Words({82, 104, 1,           // EMR_EXTCREATEFONTINDIRECTW, object 1
                            Neg(-100), 0, 0, 0, 400, // height, width, escapement, orientation, weight
                            0, 0,                    // italic .. pitch-and-family, eight bytes of 0
                            0x00720041, 0x00610069, 0x0000006C, // "Arial" in UTF-16
                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})); // the rest of the 32 units
    Append(expected, Words({37, 12, 1}));         // EMR_SELECTOBJECT 1
    Append(expected, Words({84, 80,               // EMR_EXTTEXTOUTW
                            500, 600, 620, 700,   // bounds: 2 characters of 0.6 x 100 wide, 100 high
                            1,                    // GM_COMPATIBLE
                            FloatBits(100.0f * 216 / 8500), FloatBits(100.0f * 279 / 11000),
                            500, 600,             // reference point
                            2, 76, 0,             // nChars, offString, options
                            0, 0, Neg(-1), Neg(-1), // clipping rectangle: none
                            0,                    // offDx: no spacing
                            0x00690048}));        // "Hi"
    Append(expected, Words({14, 20, 0, 16, 20})); // EMR_EOF
    ASSERT_EQ(file.size(), expected.size());
    for (size_t offset = 0; offset < file.size(); offset += 4)
        EXPECT_EQ(WordAt(file, offset), WordAt(expected, offset)) << "at offset " << offset;

    TMetafile metafile;
    metafile.LoadFromBytes(file);
    EXPECT_EQ(metafile.Bytes(), file);
}

// One writer call per case and the record it must append.
struct RecordCase {
    const char* Name;
    std::function<void(MetafileWriter&)> Draw;
    std::vector<uint8_t> Record;
};

TEST(MetafileWriterTest, EachRecordHasItsPublishedLayout) {
    const std::vector<RecordCase> cases = {
        {"SetBkMode transparent", [](MetafileWriter& w) { w.SetBkMode(kBkModeTransparent); }, Words({18, 12, 1})},
        {"SetTextAlign right|baseline", [](MetafileWriter& w) { w.SetTextAlign(kTaRight | kTaBaseline); },
         Words({22, 12, 26})},
        {"SetTextColor red", [](MetafileWriter& w) { w.SetTextColor(ColorRef(0xFF, 0x10, 0x01)); },
         Words({24, 12, 0x000110FF})},
        {"SaveDC", [](MetafileWriter& w) { w.SaveDC(); }, Words({33, 8})},
        {"RestoreDC", [](MetafileWriter& w) { w.SaveDC(); w.RestoreDC(); },
         [] { auto b = Words({33, 8}); Append(b, Words({34, 12, Neg(-1)})); return b; }()},
        {"SetWorldTransform",
         [](MetafileWriter& w) { w.SetWorldTransform({0.5f, 0, 0, 2.0f, 10.0f, -4.0f}); },
         Words({35, 32, FloatBits(0.5f), 0, 0, FloatBits(2.0f), FloatBits(10.0f), FloatBits(-4.0f)})},
        {"ModifyWorldTransform left multiply",
         [](MetafileWriter& w) { w.ModifyWorldTransform({1, 0, 0, 1, 250.0f, 0}, kMwtLeftMultiply); },
         Words({36, 36, FloatBits(1.0f), 0, 0, FloatBits(1.0f), FloatBits(250.0f), 0, 2})},
        {"Select stock null brush", [](MetafileWriter& w) { w.SelectStockObject(kStockNullBrush); },
         Words({37, 12, 0x80000005})},
        {"Select stock black pen", [](MetafileWriter& w) { w.SelectStockObject(kStockBlackPen); },
         Words({37, 12, 0x80000007})},
        {"CreatePen 7 px gray", [](MetafileWriter& w) { w.CreatePen(kPenStyleSolid, 7, ColorRef(128, 128, 128)); },
         Words({38, 28, 1, 0, 7, 0, 0x00808080})},
        {"CreateBrush solid gray", [](MetafileWriter& w) { w.CreateBrush(kBrushStyleSolid, ColorRef(0xC0, 0xC0, 0xC0)); },
         Words({39, 24, 1, 0, 0x00C0C0C0, 0})},
        {"DeleteObject", [](MetafileWriter& w) { w.DeleteObject(w.CreateBrush(kBrushStyleNull, 0)); },
         [] { auto b = Words({39, 24, 1, 1, 0, 0}); Append(b, Words({40, 12, 1})); return b; }()},
        {"Rectangle", [](MetafileWriter& w) { w.Rectangle(10, 20, 310, 420); }, Words({43, 24, 10, 20, 310, 420})},
        {"Polyline", [](MetafileWriter& w) {
             const MetafilePointL points[] = {{5, 50}, {-3, 9}, {40, 7}};
             w.Polyline(points);
         },
         Words({4, 52, Neg(-3), 7, 40, 50, 3, 5, 50, Neg(-3), 9, 40, 7})},
        {"Polyline16 with negative and wide 16-bit values", [](MetafileWriter& w) {
             const MetafilePointL points[] = {{1, 2}, {-1, 300}, {7000, 4}};
             w.Polyline16(points);
         },
         Words({87, 40, Neg(-1), 2, 7000, 300, 3, 0x00020001, 0x012CFFFF, 0x00041B58})},
        {"Polyline16 with an even count", [](MetafileWriter& w) {
             const MetafilePointL points[] = {{1, 2}, {3, 4}};
             w.Polyline16(points);
         },
         Words({87, 36, 1, 2, 3, 4, 2, 0x00020001, 0x00040003})},
        {"Bold italic Courier New", [](MetafileWriter& w) { w.CreateFont({"Courier New", 150, 700, true, 0}); },
         Words({82, 104, 1, Neg(-150), 0, 0, 0, 700, 1, 0,
                0x006F0043, 0x00720075, 0x00650069, 0x00200072, 0x0065004E, 0x00000077,
                0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        // Windows-1252 characters become their UTF-16 units; three
        // characters are padded to a multiple of 4 bytes.
        {"Text without a font, 1252 characters", [](MetafileWriter& w) { w.TextOut(3, 4, "\xE9\x80z"); },
         Words({84, 84, 0, 0, Neg(-1), Neg(-1), 1, FloatBits(100.0f * 216 / 8500), FloatBits(100.0f * 279 / 11000),
                3, 4, 3, 76, 0, 0, 0, Neg(-1), Neg(-1), 0, 0x20AC00E9, 0x0000007A})},
        {"Empty text", [](MetafileWriter& w) { w.TextOut(3, 4, ""); },
         Words({84, 76, 0, 0, Neg(-1), Neg(-1), 1, FloatBits(100.0f * 216 / 8500), FloatBits(100.0f * 279 / 11000),
                3, 4, 0, 76, 0, 0, 0, Neg(-1), Neg(-1), 0})},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MetafileWriter writer(8.5, 11.0);
        c.Draw(writer);
        const std::vector<uint8_t> file = writer.Finish();
        EXPECT_EQ(Body(file), c.Record);
        EXPECT_EQ(WordAt(file, 48), file.size());
        EXPECT_EQ(file.size() % 4, 0u);
    }
}

// Walking the records by their sizes must land exactly on the end and count
// the records the header announces.
TEST(MetafileWriterTest, TheHeaderCountsEveryRecordAndByte) {
    MetafileWriter writer(7.3437, 10.2429);
    const uint32_t pen = writer.CreatePen(kPenStyleSolid, 14, 0);
    writer.SelectObject(pen);
    writer.SetBkMode(kBkModeTransparent);
    writer.Rectangle(0, 0, 500, 500);
    const MetafilePointL points[] = {{1, 1}, {2, 2}, {3, 3}};
    writer.Polyline16(points);
    writer.TextOut(10, 10, "odd");
    writer.DeleteObject(pen);
    const std::vector<uint8_t> file = writer.Finish();

    EXPECT_EQ(WordAt(file, 24 + 8), 18653u);  // round(7.3437 * 2540)
    EXPECT_EQ(WordAt(file, 24 + 12), 26017u); // round(10.2429 * 2540)
    size_t offset = 0;
    uint32_t records = 0;
    uint32_t lastType = 0;
    while (offset < file.size()) {
        const uint32_t size = WordAt(file, offset + 4);
        ASSERT_GE(size, 8u);
        ASSERT_EQ(size % 4, 0u);
        lastType = WordAt(file, offset);
        offset += size;
        ++records;
    }
    EXPECT_EQ(offset, file.size());
    EXPECT_EQ(lastType, 14u);
    EXPECT_EQ(records, WordAt(file, 52));
    EXPECT_EQ(records, writer.RecordCount());
    EXPECT_EQ(WordAt(file, 48), file.size());
}

// Freed indexes are reused lowest first; the header counts the table's
// largest extent, not the objects alive at the end.
TEST(MetafileWriterTest, HandleIndexesAreReusedAndTheTableSizeIsItsLargestExtent) {
    MetafileWriter writer(1, 1);
    const uint32_t pen = writer.CreatePen(kPenStyleSolid, 1, 0);
    const uint32_t brush = writer.CreateBrush(kBrushStyleSolid, 0);
    const uint32_t font = writer.CreateFont({});
    EXPECT_EQ(pen, 1u);
    EXPECT_EQ(brush, 2u);
    EXPECT_EQ(font, 3u);
    writer.DeleteObject(brush);
    writer.DeleteObject(pen);
    EXPECT_EQ(writer.CreateFont({}), 1u);
    EXPECT_EQ(writer.CreatePen(kPenStyleSolid, 1, 0), 2u);
    writer.DeleteObject(font);
    const std::vector<uint8_t> file = writer.Finish();
    EXPECT_EQ(WordAt(file, 56), 4u); // 0..3, reserved half zero
}

// The header's bounds cover what was drawn, pen width included; a null pen
// adds nothing for lines, and a transform moves the bounds with the drawing.
TEST(MetafileWriterTest, BoundsCoverWhatWasDrawn) {
    struct BoundsCase {
        const char* Name;
        std::function<void(MetafileWriter&)> Draw;
        std::vector<int32_t> Bounds;
    };
    const std::vector<BoundsCase> cases = {
        {"nothing drawn", [](MetafileWriter&) {}, {0, 0, -1, -1}},
        {"a rectangle with the default pen: right and bottom excluded",
         [](MetafileWriter& w) { w.Rectangle(100, 100, 200, 300); }, {99, 99, 200, 300}},
        {"a 10-pixel pen", [](MetafileWriter& w) {
             w.SelectObject(w.CreatePen(kPenStyleSolid, 10, 0));
             w.MoveTo(1000, 50);
             w.LineTo(1000, 950);
         },
         {995, 45, 1005, 955}},
        {"a line with the null pen draws nothing", [](MetafileWriter& w) {
             w.SelectStockObject(kStockNullPen);
             w.MoveTo(1000, 50);
             w.LineTo(1000, 950);
         },
         {0, 0, -1, -1}},
        {"a filled rectangle without outline", [](MetafileWriter& w) {
             w.SelectStockObject(kStockNullPen);
             w.Rectangle(10, 20, 30, 40);
         },
         {10, 20, 29, 39}},
        {"right-aligned text on its baseline", [](MetafileWriter& w) {
             w.SelectObject(w.CreateFont({"Arial", 50}));
             w.SetTextAlign(kTaRight | kTaBaseline);
             w.TextOut(1000, 500, "abcd"); // 4 x 30 wide, 40 above and 10 below
         },
         {880, 460, 1000, 510}},
        {"a moved origin, then restored", [](MetafileWriter& w) {
             w.SaveDC();
             w.ModifyWorldTransform({1, 0, 0, 1, 2000, 3000}, kMwtLeftMultiply);
             w.Rectangle(0, 0, 11, 11);
             w.RestoreDC();
             w.Rectangle(0, 0, 11, 11);
         },
         {-1, -1, 2011, 3011}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MetafileWriter writer(8.5, 11);
        c.Draw(writer);
        const std::vector<uint8_t> file = writer.Finish();
        const std::vector<int32_t> bounds = {static_cast<int32_t>(WordAt(file, 8)), static_cast<int32_t>(WordAt(file, 12)),
                                             static_cast<int32_t>(WordAt(file, 16)), static_cast<int32_t>(WordAt(file, 20))};
        EXPECT_EQ(bounds, c.Bounds);
    }
}

TEST(MetafileWriterTest, CallsTheFormatCannotHoldAreRefused) {
    const std::vector<std::pair<const char*, std::function<void(MetafileWriter&)>>> cases = {
        {"an unknown object", [](MetafileWriter& w) { w.SelectObject(1); }},
        {"the reserved entry 0", [](MetafileWriter& w) { w.SelectObject(0); }},
        {"a deleted object", [](MetafileWriter& w) { const uint32_t pen = w.CreatePen(0, 1, 0); w.DeleteObject(pen); w.SelectObject(pen); }},
        {"a point beyond 16 bits", [](MetafileWriter& w) {
             const MetafilePointL points[] = {{0, 0}, {40000, 0}};
             w.Polyline16(points);
         }},
        {"a face of 32 characters", [](MetafileWriter& w) { w.CreateFont({std::string(32, 'F'), 10}); }},
        {"a font without height", [](MetafileWriter& w) { w.CreateFont({"Arial", 0}); }},
        {"restoring what was never saved", [](MetafileWriter& w) { w.RestoreDC(); }},
        {"an unknown transform mode", [](MetafileWriter& w) { w.ModifyWorldTransform({}, 9); }},
        {"a stock object number with the stock bit", [](MetafileWriter& w) { w.SelectStockObject(kStockObjectBit | 5); }},
        {"a record after the end", [](MetafileWriter& w) { (void)w.Finish(); w.SetBkMode(1); }},
    };
    for (const auto& [name, draw] : cases) {
        SCOPED_TRACE(name);
        MetafileWriter writer(1, 1);
        EXPECT_THROW(draw(writer), EMetafileWriteError);
    }
    EXPECT_THROW(MetafileWriter(0, 1), EMetafileWriteError);
    EXPECT_THROW(MetafileWriter(1, -2), EMetafileWriteError);
}

} // namespace
} // namespace platform::print
