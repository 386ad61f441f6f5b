// Tests of the form-image reader: the records of the subset decoded from
// bytes laid out by hand, the header's unit size, the texts of an image,
// and damaged images refused with a message that says what and where
// (each damaged image lies in a heap block of exactly its size, so that a
// read past its end is caught by the address sanitizer).
#include "platform/print/metafile_player.h"
#include "platform/print/metafile_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "emf_builder.h"

namespace platform::print {
namespace {

using testing::EmfBuilder;
using testing::EmfRgb;
using testing::PutEmfUInt32At;

// The bytes in a heap block of exactly their size.
class ReaderExactBytes {
public:
    explicit ReaderExactBytes(const std::vector<uint8_t>& bytes)
        : size_(bytes.size()), data_(std::make_unique<uint8_t[]>(std::max<size_t>(bytes.size(), 1))) {
        std::copy(bytes.begin(), bytes.end(), data_.get());
    }
    std::span<const uint8_t> Span() const { return {data_.get(), size_}; }

private:
    size_t size_;
    std::unique_ptr<uint8_t[]> data_;
};

std::vector<MetafileRecord> ReaderReadAll(std::span<const uint8_t> bytes) {
    MetafileReader reader(bytes);
    std::vector<MetafileRecord> records;
    while (std::optional<MetafileRecord> record = reader.Next()) records.push_back(std::move(*record));
    return records;
}

template <class T>
const T& ReaderAs(const MetafileRecord& record) {
    const T* item = std::get_if<T>(&record.Item);
    if (item == nullptr) throw std::runtime_error("record of type " + std::to_string(record.Type) + " decoded wrongly");
    return *item;
}

TEST(MetafileReaderTest, DecodesEveryRecordOfTheSubsetFromItsPublishedLayout) {
    EmfBuilder image;
    image.Polyline({{10, -20}, {300000, 40}})
        .Polyline16({{-5, 6}, {32767, -32768}, {7, 8}})
        .SetBkMode(1)
        .SetTextAlign(2 | 24)
        .SetTextColor(EmfRgb(200, 10, 30))
        .SetBkColor(EmfRgb(1, 2, 3))
        .MoveTo(-7, 9)
        .LineTo(70, 90)
        .SaveDC()
        .RestoreDC(-2)
        .SetWorldTransform(1.5f, 0.25f, -0.5f, 2.0f, 100.0f, -200.0f)
        .ModifyWorldTransform(1, 0, 0, 1, 5, 6, 3)
        .CreatePen(3, 5, 12, EmfRgb(9, 8, 7))
        .CreateBrush(4, 1, EmfRgb(100, 110, 120))
        .CreateFont(5, -278, u"Courier New", 700, true, 900)
        .SelectObject(3)
        .SelectStock(8)
        .DeleteObject(7)
        .Rectangle(1, 2, 3000, 4000)
        .TextOut(1000, 2000, u"~FTIN");
    const std::vector<uint8_t> bytes = image.Bytes();
    const std::vector<MetafileRecord> records = ReaderReadAll(bytes);
    ASSERT_EQ(records.size(), 20u);

    const auto& polyline = ReaderAs<MetafilePolylineRecord>(records[0]);
    ASSERT_EQ(polyline.Count(), 2u);
    EXPECT_EQ(polyline.At(0).X, 10);
    EXPECT_EQ(polyline.At(0).Y, -20);
    EXPECT_EQ(polyline.At(1).X, 300000);
    const auto& polyline16 = ReaderAs<MetafilePolylineRecord>(records[1]);
    ASSERT_EQ(polyline16.Count(), 3u);
    EXPECT_EQ(polyline16.At(0).X, -5);
    EXPECT_EQ(polyline16.At(1).X, 32767);
    EXPECT_EQ(polyline16.At(1).Y, -32768);
    EXPECT_EQ(polyline16.At(2).Y, 8);
    EXPECT_EQ(ReaderAs<MetafileSetBkModeRecord>(records[2]).Mode, 1u);
    EXPECT_EQ(ReaderAs<MetafileSetTextAlignRecord>(records[3]).Flags, 26u);
    EXPECT_EQ(ReaderAs<MetafileSetTextColorRecord>(records[4]).Color, 0x1E0AC8u);
    EXPECT_EQ(ReaderAs<MetafileSetBkColorRecord>(records[5]).Color, 0x030201u);
    EXPECT_EQ(ReaderAs<MetafileMoveToRecord>(records[6]).Point.X, -7);
    EXPECT_EQ(ReaderAs<MetafileLineToRecord>(records[7]).Point.Y, 90);
    (void)ReaderAs<MetafileSaveDCRecord>(records[8]);
    EXPECT_EQ(ReaderAs<MetafileRestoreDCRecord>(records[9]).Level, -2);
    const MetafileXForm& set = ReaderAs<MetafileSetWorldTransformRecord>(records[10]).Transform;
    EXPECT_EQ(set.M11, 1.5f);
    EXPECT_EQ(set.M12, 0.25f);
    EXPECT_EQ(set.M21, -0.5f);
    EXPECT_EQ(set.M22, 2.0f);
    EXPECT_EQ(set.Dx, 100.0f);
    EXPECT_EQ(set.Dy, -200.0f);
    const auto& modify = ReaderAs<MetafileModifyWorldTransformRecord>(records[11]);
    EXPECT_EQ(modify.Mode, 3u);
    EXPECT_EQ(modify.Transform.Dy, 6.0f);
    const auto& pen = ReaderAs<MetafileCreatePenRecord>(records[12]);
    EXPECT_EQ(pen.Handle, 3u);
    EXPECT_EQ(pen.Pen.Style, 5u);
    EXPECT_EQ(pen.Pen.Width, 12);
    EXPECT_EQ(pen.Pen.Color, 0x070809u);
    const auto& brush = ReaderAs<MetafileCreateBrushRecord>(records[13]);
    EXPECT_EQ(brush.Handle, 4u);
    EXPECT_EQ(brush.Brush.Style, 1u);
    EXPECT_EQ(brush.Brush.Color, 0x786E64u);
    const auto& font = ReaderAs<MetafileCreateFontRecord>(records[14]);
    EXPECT_EQ(font.Handle, 5u);
    EXPECT_EQ(font.Font.Height, -278);
    EXPECT_EQ(font.Font.Weight, 700);
    EXPECT_EQ(font.Font.Escapement, 900);
    EXPECT_TRUE(font.Font.Italic);
    EXPECT_FALSE(font.Font.Underline);
    EXPECT_EQ(font.Font.FaceName, u"Courier New");
    EXPECT_EQ(ReaderAs<MetafileSelectObjectRecord>(records[15]).Handle, 3u);
    EXPECT_EQ(ReaderAs<MetafileSelectObjectRecord>(records[16]).Handle, 0x80000008u);
    EXPECT_EQ(ReaderAs<MetafileDeleteObjectRecord>(records[17]).Handle, 7u);
    const MetafileRectL& box = ReaderAs<MetafileRectangleRecord>(records[18]).Box;
    EXPECT_EQ(box.Left, 1);
    EXPECT_EQ(box.Top, 2);
    EXPECT_EQ(box.Right, 3000);
    EXPECT_EQ(box.Bottom, 4000);
    const auto& text = ReaderAs<MetafileTextRecord>(records[19]);
    EXPECT_EQ(text.Reference.X, 1000);
    EXPECT_EQ(text.Reference.Y, 2000);
    EXPECT_EQ(text.Text, u"~FTIN");

    size_t offset = 108;
    for (const MetafileRecord& record : records) {
        EXPECT_EQ(record.Offset, offset);
        offset += bytes[offset + 4] | (bytes[offset + 5] << 8);
    }
}

// Records outside the subset are handed out as unknown with their type;
// nothing after the end-of-file record is read, whatever it holds.
TEST(MetafileReaderTest, PassesUnknownRecordsAndStopsAtTheEndRecord) {
    EmfBuilder image;
    image.Record(70, {4, 0x41424344}).Record(9, {100, 100}).Record(1000, {});
    std::vector<uint8_t> bytes = image.Bytes();
    for (uint32_t junk : {0u, 3u, 0xFFFFFFFFu}) {
        bytes.push_back(static_cast<uint8_t>(junk));
        bytes.push_back(0);
    }
    const ReaderExactBytes exact(bytes);
    const std::vector<MetafileRecord> records = ReaderReadAll(exact.Span());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Type, 70u);
    EXPECT_EQ(records[1].Type, 9u);
    EXPECT_EQ(records[2].Type, 1000u);
    for (const auto& record : records) EXPECT_TRUE(std::holds_alternative<MetafileUnknownRecord>(record.Item));
}

// A font record may be shorter than the whole logical font (the face name
// cut where the record ends) or longer (the extended forms); both read.
TEST(MetafileReaderTest, ReadsShortAndLongFontRecords) {
    EmfBuilder longer;
    std::vector<uint32_t> words(80, 0);
    words[0] = 2;
    words[1] = static_cast<uint32_t>(-100);
    words[7 + 1] = 'O' | ('C' << 16);
    words[7 + 2] = 'R' | ('-' << 16);
    words[7 + 3] = 'A';
    longer.Record(82, words);
    const auto longFont = ReaderAs<MetafileCreateFontRecord>(ReaderReadAll(longer.Bytes())[0]);
    EXPECT_EQ(longFont.Font.FaceName, u"OCR-A");
    EXPECT_EQ(longFont.Font.Height, -100);

    EmfBuilder shorter;
    shorter.CreateFont(2, -100, u"ZelmTaxFont");
    std::vector<uint8_t> bytes = shorter.Bytes(false);
    bytes.resize(bytes.size() - 104 + 52); // the record keeps 6 characters of its name
    PutEmfUInt32At(bytes, shorter.LastOffset() + 4, 52);
    const std::vector<uint8_t> end = EmfBuilder().Bytes();
    bytes.insert(bytes.end(), end.end() - 20, end.end());
    const ReaderExactBytes exact(bytes);
    EXPECT_EQ(ReaderAs<MetafileCreateFontRecord>(ReaderReadAll(exact.Span())[0]).Font.FaceName, u"ZelmTa");
}

TEST(MetafileReaderTest, HeaderGivesFrameHandlesAndTheSizeOfALogicalUnit) {
    struct Case {
        const char* what;
        EmfBuilder::Options options;
        double perUnitX, perUnitY; // 0.01 mm
    };
    EmfBuilder::Options withMicrometers;
    EmfBuilder::Options millimetresOnly;
    millimetresOnly.Micrometers = false;
    millimetresOnly.MillimetersX = 108;
    EmfBuilder::Options zeroMicrometers;
    zeroMicrometers.MicrometersX = 0;
    zeroMicrometers.MillimetersX = 108;
    const Case cases[] = {
        {"micrometres", withMicrometers, 2.54, 2.54},
        {"88-byte header: millimetres", millimetresOnly, 10800.0 / 8500, 27900.0 / 11000},
        {"micrometres of 0: millimetres", zeroMicrometers, 10800.0 / 8500, 27900.0 / 11000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = EmfBuilder(c.options).Bytes();
        MetafileReader reader(bytes);
        const MetafileHeader& header = reader.Header();
        EXPECT_EQ(header.Handles, 8);
        EXPECT_EQ(header.Frame.Right, 21590);
        EXPECT_EQ(header.Frame.Bottom, 27940);
        EXPECT_NEAR(header.HundredthsPerUnitX(), c.perUnitX, 1e-9);
        EXPECT_NEAR(header.HundredthsPerUnitY(), c.perUnitY, 1e-9);
        EXPECT_FALSE(reader.Next().has_value());
    }
}

// The texts in record order, converted to Windows-1252 (characters it
// lacks become "?"); a text without characters is an empty text; the
// option without a rectangle shortens the record.
TEST(MetafileReaderTest, TextsComeInRecordOrderInWindows1252) {
    EmfBuilder image;
    image.TextOut(1, 1, u"~FTIN")
        .Rectangle(0, 0, 10, 10)
        .TextOut(1, 2, u"Caf\u00E9 \u20AC5")
        .TextOut(1, 3, u"\u4E2D\u6587")
        .TextOut(1, 4, u"")
        .Record(84, {0, 0, 0, 0, 1, 0, 0, 5, 6, 2, 56, 0x100, 'o' | ('k' << 16)});
    TMetafile metafile;
    metafile.LoadFromBytes(image.Bytes());
    EXPECT_EQ(MetafileTexts(metafile), (std::vector<std::string>{"~FTIN", "Caf\xE9 \x80" "5", "??", "", "ok"}));
}

// Every kind of damage raises EMetafileError saying what is wrong and
// where, both from the reader and from MetafileTexts.
TEST(MetafileReaderTest, DamagedImagesRaiseSayingWhatAndWhere) {
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> bytes;
        const char* message; // a part of the message after "Form image is damaged: "
    };
    // An image whose last record before the end is `record`, then spoilt.
    const auto spoilt = [](std::function<void(EmfBuilder&)> record, std::function<void(std::vector<uint8_t>&, size_t)> spoil,
                           bool withEnd = true) {
        return [record, spoil, withEnd] {
            EmfBuilder image;
            image.TextOut(100, 100, u"BEFORE");
            record(image);
            std::vector<uint8_t> bytes = image.Bytes(withEnd);
            spoil(bytes, image.LastOffset());
            return bytes;
        };
    };
    const auto asIs = [](std::vector<uint8_t>&, size_t) {};
    const auto pen = [](EmfBuilder& b) { b.CreatePen(1, 0, 1, 0); };
    const auto text = [](EmfBuilder& b) { b.TextOut(10, 20, u"~R.1"); };
    const auto put = [](size_t field, uint32_t value) {
        return [field, value](std::vector<uint8_t>& b, size_t at) { PutEmfUInt32At(b, at + field, value); };
    };
    const Case cases[] = {
        {"header cut off", [] { auto b = EmfBuilder().Bytes(); b.resize(60); return b; }, "the header is cut off"},
        {"header size not a multiple of 4", [] { auto b = EmfBuilder().Bytes(); PutEmfUInt32At(b, 4, 90); return b; },
         "the header's size 90"},
        {"header size past the end", [] { auto b = EmfBuilder().Bytes(); PutEmfUInt32At(b, 4, 4000); return b; },
         "the header's size 4000"},
        {"empty frame", [] { auto b = EmfBuilder().Bytes(); PutEmfUInt32At(b, 32, 0); return b; },
         "the header's frame is empty"},
        {"device without size", [] { auto b = EmfBuilder().Bytes(); PutEmfUInt32At(b, 76, 0); return b; },
         "reference device has no size"},
        {"no millimetres nor micrometres",
         [] { EmfBuilder::Options o; o.Micrometers = false; o.MillimetersY = -3; return EmfBuilder(o).Bytes(); },
         "no size in millimetres"},
        {"record size 0", spoilt(pen, put(4, 0)), "the record of type 38 at offset 196 has the size 0"},
        {"record size 4", spoilt(pen, put(4, 4)), "at offset 196 has the size 4"},
        {"record size not a multiple of 4", spoilt(pen, put(4, 30)), "at offset 196 has the size 30"},
        {"record size past the end", spoilt(pen, put(4, 4096)), "at offset 196 has the size 4096, past the image's end at 244"},
        {"record size near 4 GiB", spoilt(pen, put(4, 0xFFFFFFFC)), "has the size 4294967292, past"},
        {"record cut off", spoilt(pen, [](std::vector<uint8_t>& b, size_t at) { b.resize(at + 4); }, false),
         "the record at offset 196 is cut off"},
        {"no end record", spoilt(pen, asIs, false), "the image ends at offset 224 without its end record"},
        {"text past the record", spoilt(text, put(48, 80)), "its 4 characters at offset 80 lie outside the record"},
        {"text count past the record", spoilt(text, put(44, 5)), "its 5 characters at offset 76 lie outside"},
        {"text count wrapping 32 bits", spoilt(text, put(44, 0x80000000)), "its 2147483648 characters"},
        {"text offset inside the record's head", spoilt(text, put(48, 4)), "at offset 4 lie outside"},
        {"text record too short for its fields",
         spoilt([](EmfBuilder& b) { b.Record(84, {0, 0, 0, 0, 1, 0, 0, 5, 6, 0}); }, asIs),
         "the record of type 84 at offset 196: it is 48 bytes long, too short for its fields (56 bytes)"},
        {"text record without the rectangle it announces",
         spoilt([](EmfBuilder& b) { b.Record(84, {0, 0, 0, 0, 1, 0, 0, 5, 6, 0, 0, 0, 0}); }, asIs),
         "it is 60 bytes long, too short for its fields (76 bytes)"},
        {"polyline count past the record", spoilt([](EmfBuilder& b) { b.Polyline({{1, 2}, {3, 4}}); }, put(24, 3)),
         "its 3 points reach past the record"},
        {"polyline count wrapping 32 bits",
         spoilt([](EmfBuilder& b) { b.Polyline({{1, 2}, {3, 4}}); }, put(24, 0x20000001)), "its 536870913 points"},
        {"polyline16 count past the record",
         spoilt([](EmfBuilder& b) { b.Polyline16({{1, 2}, {3, 4}}); }, put(24, 0x40000000)), "its 1073741824 points"},
        {"select without its handle", spoilt([](EmfBuilder& b) { b.Record(37, {}); }, asIs),
         "the record of type 37 at offset 196: it is 8 bytes long, too short for its fields (12 bytes)"},
        {"pen record too short", spoilt([](EmfBuilder& b) { b.Record(38, {1, 0, 1}); }, asIs),
         "it is 20 bytes long, too short for its fields (28 bytes)"},
        {"font record too short", spoilt([](EmfBuilder& b) { b.Record(82, {1, 0, 0, 0, 0, 0}); }, asIs),
         "too short for its fields (40 bytes)"},
        {"modify transform without its mode",
         spoilt([](EmfBuilder& b) { b.Record(36, {0, 0, 0, 0, 0, 0}); }, asIs), "too short for its fields (36 bytes)"},
        {"select beyond the handles", spoilt([](EmfBuilder& b) { b.SelectObject(8); }, asIs),
         "the record of type 37 at offset 196: object handle 8 is outside the image's handles 1 to 7"},
        {"select handle 0", spoilt([](EmfBuilder& b) { b.SelectObject(0); }, asIs), "object handle 0 is outside"},
        {"delete beyond the handles", spoilt([](EmfBuilder& b) { b.DeleteObject(0x7FFFFFFF); }, asIs),
         "object handle 2147483647 is outside"},
        {"pen into handle 0", spoilt([](EmfBuilder& b) { b.CreatePen(0, 0, 1, 0); }, asIs), "object handle 0"},
        {"brush beyond the handles", spoilt([](EmfBuilder& b) { b.CreateBrush(9, 0, 0); }, asIs), "object handle 9"},
        {"font into a stock handle",
         spoilt([](EmfBuilder& b) { b.CreateFont(0x80000001, -10, u"Arial"); }, asIs), "object handle 2147483649"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = c.bytes();
        const ReaderExactBytes exact(bytes);
        try {
            (void)ReaderReadAll(exact.Span());
            ADD_FAILURE() << "no error";
        } catch (const EMetafileError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("Form image is damaged: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        TMetafile metafile;
        try {
            metafile.LoadFromBytes(exact.Span());
        } catch (const EMetafileError&) {
            continue; // not even the header: the loader refuses it already
        }
        EXPECT_THROW((void)MetafileTexts(metafile), EMetafileError);
    }
}

} // namespace
} // namespace platform::print
