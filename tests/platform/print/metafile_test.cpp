// Tests of the in-memory form image: what its loader takes and refuses.
#include "platform/print/metafile.h"

#include "platform/base/stream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emf_bytes.h"

namespace platform::print {
namespace {

using testing::TinyEmf;

TMemoryStream StreamOf(const std::vector<uint8_t>& bytes) {
    TMemoryStream stream;
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    return stream;
}

void PutUInt32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(MetafileTest, StartsEmptyAndLoadsTheWholeFileFromAStream) {
    TMetafile metafile;
    EXPECT_TRUE(metafile.Empty());
    const std::vector<uint8_t> image = TinyEmf(200);
    TMemoryStream stream = StreamOf(image);
    metafile.LoadFromStream(stream);
    EXPECT_FALSE(metafile.Empty());
    EXPECT_EQ(metafile.Bytes(), image);
    EXPECT_EQ(stream.GetPosition(), static_cast<int64_t>(image.size()));
    metafile.Clear();
    EXPECT_TRUE(metafile.Empty());
}

// The loader reads from the stream's position, so a caller that did not
// rewind gets an error rather than a shifted image.
TEST(MetafileTest, ReadsFromTheStreamsPosition) {
    std::vector<uint8_t> bytes = {0xAA, 0xBB, 0xCC};
    const std::vector<uint8_t> image = TinyEmf(50);
    bytes.insert(bytes.end(), image.begin(), image.end());
    TMemoryStream stream = StreamOf(bytes);
    TMetafile metafile;
    EXPECT_THROW(metafile.LoadFromStream(stream), EMetafileError);
    stream.SetPosition(3);
    metafile.LoadFromStream(stream);
    EXPECT_EQ(metafile.Bytes(), image);
}

// Anything but a metafile is refused with a clear message, and a refused
// load never leaves the previous image behind.
TEST(MetafileTest, RefusesBytesWithoutTheHeaderRecordAndDropsThePreviousImage) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"shorter than the header", [](std::vector<uint8_t>& b) { b.resize(87); }},
        {"first record not the header", [](std::vector<uint8_t>& b) { PutUInt32(b, 0, 14); }},
        {"no signature", [](std::vector<uint8_t>& b) { PutUInt32(b, 40, 0x20464D45); }},
        {"header size below 88", [](std::vector<uint8_t>& b) { PutUInt32(b, 4, 84); }},
        {"header size beyond the file", [](std::vector<uint8_t>& b) { PutUInt32(b, 4, 4096); }},
        {"a bitmap file", [](std::vector<uint8_t>& b) { b.assign({'B', 'M', 0, 0, 0, 0}); b.resize(120); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = TinyEmf(10);
        c.spoil(bytes);
        TMetafile metafile;
        metafile.LoadFromBytes(TinyEmf(99));
        TMemoryStream stream = StreamOf(bytes);
        try {
            metafile.LoadFromStream(stream);
            ADD_FAILURE() << "no error";
        } catch (const EMetafileError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Stream is not an enhanced metafile: ", 0), 0u) << error.what();
        }
        EXPECT_TRUE(metafile.Empty());
        EXPECT_THROW(metafile.LoadFromBytes(bytes), EMetafileError);
        EXPECT_TRUE(metafile.Empty());
    }
}

// The error is one of the platform's own, so the program's handlers that
// report platform errors catch it.
TEST(MetafileTest, TheRefusalIsAPlatformException) {
    TMetafile metafile;
    EXPECT_THROW(metafile.LoadFromBytes(std::vector<uint8_t>(100, 0)), platform::Exception);
}

} // namespace
} // namespace platform::print
