// The compressed BLOB stream: the stored image byte for byte (uncompressed
// and a hand-worked zlib block), block headers and their chaining, round
// trips around block boundaries for every algorithm, truncation, extension,
// writes inside the value, and damaged images.
#include "engine/foundation/compression/compressed_blob_stream.h"

#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/streams/crc32.h"
#include "engine/foundation/streams/zod_memory_stream.h"
#include "sample_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace zod {
namespace compressed_blob_stream_test {
namespace {

using Bytes = std::vector<uint8_t>;

// Turns an engine exception into its native error code, 0 when f returns normally. Other exception
// types pass through and fail the test. Callers often open and read inside one f, so the code does
// not tell which of the two failed.
int32_t CodeOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EZODException& e) {
        return e.NativeError();
    }
    return 0;
}

// Copies the whole image, including bytes before StartPosition and unused bytes behind the last
// block, so later writes to the stream do not change the result.
Bytes ImageBytes(TZODMemoryStream& image) {
    return Bytes(image.Memory(), image.Memory() + image.GetSize());
}

// The image is emptied first because tests put a shorter image over a longer one; otherwise the
// old tail would remain and hide a truncation.
void PutImage(TZODMemoryStream& image, const Bytes& bytes) {
    image.SetSize(0);
    image.Seek(0, platform::soFromBeginning);
    image.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// BlockCount and UncompressedSize keep their defaults. A test that opens a hand-built image has to
// set the count itself.
TZODBlobDescriptor NewDescriptor(uint8_t algorithm, uint8_t level, int32_t blockSize, int64_t start = 0) {
    TZODBlobDescriptor d;
    d.Algorithm = algorithm;
    d.Level = level;
    d.BlockSize = blockSize;
    d.StartPosition = start;
    return d;
}

// The buffer is sized by GetSize, so the read is checked against the stream's own promise. The
// position is left at the end of the value, and callers that go on writing seek first.
Bytes ReadAll(TZODCompressedBLOBStream& s) {
    Bytes out(static_cast<size_t>(s.GetSize()));
    s.Seek(0, platform::soFromBeginning);
    EXPECT_EQ(s.Read(out.data(), static_cast<int32_t>(out.size())), static_cast<int32_t>(out.size()));
    return out;
}

// Writes from the current position in pieces of at most chunk bytes. The chunk must not be 0: n
// would stay 0 and the loop would not end. A failed ASSERT leaves this helper but not the calling
// test.
void WriteAll(TZODCompressedBLOBStream& s, const Bytes& data, size_t chunk) {
    for (size_t done = 0; done < data.size();) {
        const int32_t n = static_cast<int32_t>(std::min(chunk, data.size() - done));
        ASSERT_EQ(s.Write(data.data() + done, n), n);
        done += static_cast<size_t>(n);
    }
}

// Reads four bytes, lowest first: 0B 00 00 00 gives 11. The caller must make sure that at + 3 lies
// inside the vector. Widening before the shift keeps a top byte of 0x80 or more out of the sign
// bit of an int.
uint32_t Le32(const Bytes& b, size_t at) {
    return b[at] | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

// Every algorithm at a cheap level (PPM level 1: order 2, 2 MB).
struct Method {
    uint8_t algorithm;
    uint8_t level;
};
const Method AllMethods[] = {{caNone, 0}, {caZlib, 6}, {caBzip, 1}, {caPPM, 1}};
// For tests that look at block headers, which a caNone image does not have.
const Method CompressedMethods[] = {{caZlib, 6}, {caBzip, 1}, {caPPM, 1}};

TEST(CompressedBlobStream, UncompressedImageIsTheRawValueAfterStartPosition) {
    TZODMemoryStream image;
    PutImage(image, {'X', 'Y', 'Z'});
    // StartPosition 3 puts the value right behind XYZ. A block size of 0 does no harm here because
    // the value is stored without blocks.
    TZODCompressedBLOBStream s(image, NewDescriptor(caNone, 0, 0, 3), true);
    EXPECT_EQ(s.GetSize(), 0);
    const std::string hello = "hello";
    EXPECT_EQ(s.Write(hello.data(), 5), 5);
    EXPECT_EQ(ImageBytes(image), (Bytes{'X', 'Y', 'Z', 'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(s.GetSize(), 5);
    EXPECT_EQ(s.Position(), 5);
    EXPECT_EQ(s.Descriptor().UncompressedSize, 5);
    EXPECT_EQ(s.CompressedSize(), 5);
    EXPECT_EQ(s.CompressionRate(), 0.0);
    EXPECT_EQ(s.Seek(1, platform::soFromBeginning), 1);
    char two[2] = {};
    EXPECT_EQ(s.Read(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "el");
    // Without compression, shrinking cuts the image itself: 3 bytes before the start plus 2 of the
    // value leave 5.
    s.SetSize(2);
    EXPECT_EQ(ImageBytes(image), (Bytes{'X', 'Y', 'Z', 'h', 'e'}));

    TZODCompressedBLOBStream reopened(image, s.Descriptor(), false);
    EXPECT_EQ(ReadAll(reopened), (Bytes{'h', 'e'}));

    TZODBlobDescriptor tooLong = s.Descriptor();
    // Start 3 plus size 3 needs 6 bytes, but the image has 5. Without block headers, the
    // descriptor is the sole source of the length, so it must be checked against the image.
    tooLong.UncompressedSize = 3;
    EXPECT_EQ(CodeOf([&] { TZODCompressedBLOBStream bad(image, tooLong, false); }), 10081);
    TZODBlobDescriptor negative = s.Descriptor();
    // A negative size is reported as a bad value (10084), apart from a size that is merely too
    // large for the image (10081).
    negative.UncompressedSize = -1;
    EXPECT_EQ(CodeOf([&] { TZODCompressedBLOBStream bad(image, negative, false); }), 10084);
}

TEST(CompressedBlobStream, ZlibBlockIsHeaderThenZlibStream) {
    TZODMemoryStream image;
    PutImage(image, {0xEE});
    TZODCompressedBLOBStream s(image, NewDescriptor(caZlib, 6, 100, 1), true);
    ASSERT_EQ(s.Write("abc", 3), 3);
    const Bytes expected = {
        0xEE,                                           // before StartPosition, untouched
        0x0B, 0x00, 0x00, 0x00,                         // CompressedSize 11
        0x03, 0x00, 0x00, 0x00,                         // UncompressedSize 3
        0xD0, 0x98, 0x65, 0xCA,                         // Crc32("abc") = 0xCA6598D0
        0x1F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // NextOffset 31
        0x78, 0x9C, 0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27,
    };
    EXPECT_EQ(ImageBytes(image), expected);
    EXPECT_EQ(s.Descriptor().BlockCount, 1);
    EXPECT_EQ(s.Descriptor().UncompressedSize, 3);
    EXPECT_EQ(s.Descriptor().BlockSize, 100);
    EXPECT_EQ(s.CompressedSize(), 11);
    // The rate goes negative when the data grows: 11 bytes for 3 give about -266.7 percent. The
    // 20-byte header is not counted in it.
    EXPECT_DOUBLE_EQ(s.CompressionRate(), (1.0 - 11.0 / 3.0) * 100.0);
    // This size also covers what surrounds the data: 1 byte before the start, 20 of header and 11
    // compressed make 32, while CompressedSize counts the 11 alone.
    EXPECT_EQ(s.GetCompressedSize(), 32);

    // The same bytes written by hand open as "abc".
    TZODMemoryStream handMade;
    PutImage(handMade, expected);
    TZODBlobDescriptor d = NewDescriptor(caZlib, 6, 100, 1);
    // The block count is enough to open the image; the length of a compressed value comes from the
    // block headers, not from the descriptor's UncompressedSize.
    d.BlockCount = 1;
    TZODCompressedBLOBStream reopened(handMade, d, false);
    EXPECT_EQ(ReadAll(reopened), (Bytes{'a', 'b', 'c'}));
}

TEST(CompressedBlobStream, BlocksChainThroughTheirHeaders) {
    for (const Method& m : CompressedMethods) {
        TZODMemoryStream image;
        PutImage(image, Bytes(7, 0x11));
        TZODCompressedBLOBStream s(image, NewDescriptor(m.algorithm, m.level, 100, 7), true);
        // With blocks of 100 bytes, 250 bytes make two full blocks and a last one of 50.
        const Bytes value = testing_data::Text(250);
        WriteAll(s, value, value.size());
        const Bytes stored = ImageBytes(image);
        ASSERT_EQ(s.Descriptor().BlockCount, 3);
        // Walks the stored bytes independently of the stream, starting behind the 7 filler bytes.
        size_t at = 7;
        for (int b = 0; b < 3; ++b) {
            const int32_t compressed = static_cast<int32_t>(Le32(stored, at));
            const int32_t length = b < 2 ? 100 : 50;
            EXPECT_EQ(Le32(stored, at + 4), static_cast<uint32_t>(length));
            // The checksum covers the uncompressed bytes of this block alone and starts from 0 for
            // each block.
            EXPECT_EQ(Le32(stored, at + 8), Crc32(0, value.data() + 100 * b, length));
            // NextOffset is relative to the start of its own header, so it is the 20 header bytes
            // plus the compressed data.
            EXPECT_EQ(Le32(stored, at + 12), static_cast<uint32_t>(compressed + 20));
            // Upper half of the 64-bit NextOffset.
            EXPECT_EQ(Le32(stored, at + 16), 0u);
            // Offsets, unlike NextOffset, are absolute positions in the image and include
            // StartPosition.
            EXPECT_EQ(s.Headers().Offsets()[static_cast<size_t>(b)], static_cast<int64_t>(at));
            at += 20 + static_cast<size_t>(compressed);
        }
        // The last block ends exactly at the end of the image, so there are no gaps between blocks
        // and no bytes behind them.
        EXPECT_EQ(at, stored.size()) << int{m.algorithm};
    }
}

TEST(CompressedBlobStream, NewBlobWithoutBlockSizeTakesTheLevelsSize) {
    TZODMemoryStream image;
    TZODCompressedBLOBStream s(image, NewDescriptor(caZlib, 5, 0), true);
    // Level 5 gives blocks of 1 MiB. The chosen size must also reach the descriptor, since
    // reopening a BLOB with block size 0 is refused.
    EXPECT_EQ(s.BlockSize(), 1048576);
    EXPECT_EQ(s.Descriptor().BlockSize, 1048576);
    TZODBlobDescriptor stale = NewDescriptor(caZlib, 5, 4096);
    stale.BlockCount = 12; // a new BLOB ignores the old count
    TZODCompressedBLOBStream fresh(image, stale, true);
    EXPECT_EQ(fresh.Descriptor().BlockCount, 0);
    EXPECT_EQ(fresh.GetSize(), 0);
}

TEST(CompressedBlobStream, RoundTripsAroundBlockBoundaries) {
    constexpr int32_t bs = 64;
    // With blocks of 64 bytes these are 1, 63, 64, 65, 127, 128, 129 and 199 bytes: one below, at
    // and above each of the first two block ends, then a value of four blocks.
    const std::vector<size_t> sizes = {1, bs - 1, bs, bs + 1, 2 * bs - 1, 2 * bs, 2 * bs + 1, 3 * bs + 7};
    for (const Method& m : AllMethods) {
        for (size_t size : sizes) {
            // Small writes (each refilling the partial last block) on the largest value.
            for (size_t chunk : {size_t{1000}, size == 3 * bs + 7 ? size_t{13} : size_t{0}}) {
                // 0 means that this size has no second pass; handing it to WriteAll would loop for
                // ever.
                if (chunk == 0) continue;
                const Bytes value = testing_data::Text(size, static_cast<uint32_t>(size));
                TZODMemoryStream image;
                TZODCompressedBLOBStream s(image, NewDescriptor(m.algorithm, m.level, bs), true);
                WriteAll(s, value, chunk);
                EXPECT_EQ(s.GetSize(), static_cast<int64_t>(size));
                EXPECT_EQ(ReadAll(s), value) << int{m.algorithm} << " " << size << " " << chunk;
                if (m.algorithm != caNone) {
                    // Rounds up to whole blocks: 128 bytes give 191 / 64 = 2, and 129 give 192 /
                    // 64 = 3. A full last block must not be followed by an empty one.
                    EXPECT_EQ(s.Descriptor().BlockCount, static_cast<int64_t>((size + bs - 1) / bs));
                }

                TZODCompressedBLOBStream reopened(image, s.Descriptor(), false);
                EXPECT_EQ(reopened.GetSize(), static_cast<int64_t>(size));
                // Reads that start anywhere and cross block ends.
                for (size_t from : {size_t{bs - 1}, size - 1}) {
                    // Position 63 lies outside the values of 1 and 63 bytes.
                    if (from >= size) continue;
                    // The buffer asks for 5 bytes more than are left, so the read has to stop at
                    // the end of the value. From 63 in a value of 199 it asks for 141 and gets
                    // 136.
                    Bytes part(size - from + 5, 0xCC);
                    reopened.Seek(static_cast<int64_t>(from), platform::soFromBeginning);
                    EXPECT_EQ(reopened.Read(part.data(), static_cast<int32_t>(part.size())),
                              static_cast<int32_t>(size - from));
                    EXPECT_TRUE(std::equal(value.begin() + static_cast<ptrdiff_t>(from), value.end(), part.begin()));
                }
            }
        }
    }
}

TEST(CompressedBlobStream, ReadsAtOrPastTheEndDeliverNothing) {
    for (const Method& m : AllMethods) {
        TZODMemoryStream image;
        TZODCompressedBLOBStream s(image, NewDescriptor(m.algorithm, m.level, 32), true);
        WriteAll(s, testing_data::Text(40), 40);
        uint8_t b = 0;
        // After the write the position is 40, exactly the end of the value.
        EXPECT_EQ(s.Read(&b, 1), 0);
        s.Seek(100, platform::soFromBeginning);
        EXPECT_EQ(s.Read(&b, 1), 0);
        s.Seek(-1, platform::soFromEnd);
        // A read of no bytes must not move the position; otherwise the next line would find
        // nothing at the last byte.
        EXPECT_EQ(s.Read(&b, 0), 0);
        EXPECT_EQ(s.Read(&b, 1), 1);
    }
}

TEST(CompressedBlobStream, SeekClampsBelowZeroAndKeepsTargetsPastTheEnd) {
    TZODMemoryStream image;
    TZODCompressedBLOBStream s(image, NewDescriptor(caZlib, 1, 32), true);
    WriteAll(s, testing_data::Text(50), 50);
    // The value has 50 bytes. Relative targets are computed first and then clamped: 70 - 5 = 65
    // stays past the end, 50 - 60 = -10 becomes 0, and 50 + 2 = 52 is kept.
    EXPECT_EQ(s.Seek(-10, platform::soFromBeginning), 0);
    EXPECT_EQ(s.Seek(70, platform::soFromBeginning), 70);
    EXPECT_EQ(s.Seek(-5, platform::soFromCurrent), 65);
    EXPECT_EQ(s.Seek(-60, platform::soFromEnd), 0);
    EXPECT_EQ(s.Seek(2, platform::soFromEnd), 52);
}

TEST(CompressedBlobStream, TruncatingInsideABlockRewritesItShorter) {
    constexpr int32_t bs = 100;
    for (const Method& m : CompressedMethods) {
        TZODMemoryStream image;
        TZODCompressedBLOBStream s(image, NewDescriptor(m.algorithm, m.level, bs), true);
        const Bytes value = testing_data::Text(2 * bs);
        WriteAll(s, value, value.size());
        // The cut falls in the middle of the second block, whose first 50 bytes must be decoded
        // and compressed again; the first block is not affected.
        s.SetSize(150);
        EXPECT_EQ(s.GetSize(), 150);
        EXPECT_EQ(s.Descriptor().BlockCount, 2);
        EXPECT_EQ(s.Descriptor().UncompressedSize, 150);
        const TZODCompressedStreamBlockHeader second = s.Headers().Headers()[1];
        EXPECT_EQ(second.UncompressedSize, 50);
        // The size, checksum and link in the header must all follow the rewritten data. A stale
        // NextOffset would be refused on reopening, and a stale checksum on reading.
        EXPECT_EQ(second.NextOffset, second.CompressedSize + 20);
        EXPECT_EQ(second.Crc32, Crc32(0, value.data() + bs, 50));
        // The image is cut directly behind the shortened block, so nothing of its longer form
        // remains.
        EXPECT_EQ(image.GetSize(), s.Headers().Offsets()[1] + second.NextOffset);
        EXPECT_EQ(ReadAll(s), Bytes(value.begin(), value.begin() + 150));
        TZODCompressedBLOBStream reopened(image, s.Descriptor(), false);
        EXPECT_EQ(ReadAll(reopened), Bytes(value.begin(), value.begin() + 150)) << int{m.algorithm};
    }
}

TEST(CompressedBlobStream, TruncatingAtABlockEndDropsBlocksAndAppendsReuseTheSpace) {
    constexpr int32_t bs = 100;
    TZODMemoryStream image;
    TZODCompressedBLOBStream s(image, NewDescriptor(caZlib, 6, bs), true);
    const Bytes value = testing_data::Text(3 * bs);
    WriteAll(s, value, value.size());
    const int64_t imageSize = image.GetSize();
    // The cut lies exactly on a block end, so no block has to be rewritten and the remaining
    // header stays valid as it is.
    s.SetSize(bs);
    EXPECT_EQ(s.Descriptor().BlockCount, 1);
    EXPECT_EQ(image.GetSize(), imageSize); // the dropped blocks stay as unused bytes
    s.Seek(0, platform::soFromEnd);
    const Bytes more = testing_data::Random(30);
    WriteAll(s, more, more.size());
    Bytes expected(value.begin(), value.begin() + bs);
    expected.insert(expected.end(), more.begin(), more.end());
    // The first block's NextOffset points directly behind it. The new block must therefore
    // overwrite the dropped second one there, or the reopened stream would not find it.
    TZODCompressedBLOBStream reopened(image, s.Descriptor(), false);
    EXPECT_EQ(ReadAll(reopened), expected);
    s.SetSize(0);
    EXPECT_EQ(s.Descriptor().BlockCount, 0);
    EXPECT_EQ(s.GetSize(), 0);
}

TEST(CompressedBlobStream, WritingPastTheEndFillsTheGapWithZeros) {
    for (const Method& m : AllMethods) {
        TZODMemoryStream image;
        TZODCompressedBLOBStream s(image, NewDescriptor(m.algorithm, m.level, 64), true);
        // Seeking past the end does not change the size; the write that follows creates the gap.
        // With blocks of 64 bytes, the zeros fill the first block and 36 bytes of the second.
        s.Seek(100, platform::soFromBeginning);
        ASSERT_EQ(s.Write("0123456789", 10), 10);
        Bytes expected(100, 0);
        for (char c : std::string("0123456789")) expected.push_back(static_cast<uint8_t>(c));
        EXPECT_EQ(s.GetSize(), 110);
        EXPECT_EQ(s.Position(), 110);
        EXPECT_EQ(ReadAll(s), expected) << int{m.algorithm};
    }
}

TEST(CompressedBlobStream, ExtendingAddsZerosAndMovesToTheEnd) {
    TZODMemoryStream image;
    TZODCompressedBLOBStream s(image, NewDescriptor(caBzip, 1, 64), true);
    WriteAll(s, testing_data::Text(30), 30);
    s.Seek(5, platform::soFromBeginning);
    // Growing adds 170 zeros and leaves the position at the new end, not at 5 where it was. The
    // 200 bytes take three full blocks of 64 and one of 8.
    s.SetSize(200);
    EXPECT_EQ(s.GetSize(), 200);
    EXPECT_EQ(s.Position(), 200);
    EXPECT_EQ(s.Descriptor().BlockCount, 4);
    Bytes expected = testing_data::Text(30);
    expected.resize(200, 0);
    EXPECT_EQ(ReadAll(s), expected);
}

TEST(CompressedBlobStream, WritesInsideTheValueRecompressTheBlocksTheyTouch) {
    constexpr int32_t bs = 50;
    for (const Method& m : CompressedMethods) {
        TZODMemoryStream image;
        TZODCompressedBLOBStream s(image, NewDescriptor(m.algorithm, m.level, bs), true);
        // The 220 bytes make four full blocks and a partial one of 20. The model receives the same
        // patches as the stream and gives the expected value after each.
        Bytes model = testing_data::Text(4 * bs + 20);
        WriteAll(s, model, model.size());
        struct Patch {
            size_t at;
            Bytes data;
        };
        // Inside one block, across blocks, a random (longer-compressing)
        // block in the middle, and one running past the end.
        const std::vector<Patch> patches = {{10, Bytes(5, 'Z')},
                                            {bs - 3, testing_data::Text(bs + 10, 3)},
                                            {2 * bs, testing_data::Random(bs, 4)},
                                            {4 * bs + 10, testing_data::Text(70, 5)},
                                            {0, Bytes(bs, 0)}};
        // Patches build on each other. The second covers 47 to 106 and so touches three blocks,
        // the third replaces one block exactly, the fourth ends at 280 and extends the value, and
        // the last turns the first block into zeros, which compress well.
        for (const Patch& p : patches) {
            s.Seek(static_cast<int64_t>(p.at), platform::soFromBeginning);
            ASSERT_EQ(s.Write(p.data.data(), static_cast<int32_t>(p.data.size())), static_cast<int32_t>(p.data.size()));
            EXPECT_EQ(s.Position(), static_cast<int64_t>(p.at + p.data.size()));
            if (model.size() < p.at + p.data.size()) model.resize(p.at + p.data.size());
            std::copy(p.data.begin(), p.data.end(), model.begin() + static_cast<ptrdiff_t>(p.at));
            EXPECT_EQ(ReadAll(s), model) << int{m.algorithm} << " at " << p.at;
            // A second stream knows just the image and the descriptor, so this catches headers
            // that are right in memory but were not stored.
            TZODCompressedBLOBStream reopened(image, s.Descriptor(), false);
            EXPECT_EQ(ReadAll(reopened), model) << int{m.algorithm} << " at " << p.at;
            const auto headers = reopened.Headers().Headers();
            const auto offsets = reopened.Headers().Offsets();
            // The image must end where the last block ends, whether the rewritten blocks grew or
            // shrank. Blocks behind a changed one have to move with it.
            EXPECT_EQ(image.GetSize(), offsets.back() + headers.back().NextOffset);
        }
    }
}

// Random writes, seeks, reads and size changes checked against a plain
// byte vector, for every algorithm.
TEST(CompressedBlobStream, BehavesLikeAByteVectorUnderRandomOperations) {
    for (const Method& m : AllMethods) {
        // A fixed seed for each algorithm makes a failing step repeatable in the same build.
        std::mt19937 g(31 + m.algorithm);
        TZODMemoryStream image;
        TZODCompressedBLOBStream s(image, NewDescriptor(m.algorithm, m.level, 40), true);
        Bytes model;
        int64_t position = 0;
        const int steps = m.algorithm == caPPM ? 30 : 100;
        for (int step = 0; step < steps; ++step) {
            // Out of ten operations, on average four are writes, three seeks, two reads and one a
            // size change.
            const uint32_t op = g() % 10;
            if (op < 4) {
                const Bytes data = (g() % 2) ? testing_data::Text(g() % 90 + 1, g()) : testing_data::Random(g() % 90 + 1, g());
                ASSERT_EQ(s.Write(data.data(), static_cast<int32_t>(data.size())), static_cast<int32_t>(data.size()));
                const size_t at = static_cast<size_t>(position);
                // A seek may have left the position past the end; the bytes in between become
                // zeros, as the stream must also make them.
                if (model.size() < at + data.size()) model.resize(at + data.size(), 0);
                std::copy(data.begin(), data.end(), model.begin() + static_cast<ptrdiff_t>(at));
                position += static_cast<int64_t>(data.size());
            } else if (op < 7) {
                // Targets reach up to 29 bytes past the end, so later writes leave gaps and later
                // reads find nothing.
                position = static_cast<int64_t>(g() % (model.size() + 30));
                ASSERT_EQ(s.Seek(position, platform::soFromBeginning), position);
            } else if (op < 9) {
                Bytes got(g() % 120 + 1);
                const int32_t n = s.Read(got.data(), static_cast<int32_t>(got.size()));
                // The read gets what is left after the position, at most the buffer's length. Past
                // the end the difference is negative and is raised to 0: size 50 at position 60
                // gives 0, not -10.
                const int64_t expected =
                    std::max<int64_t>(0, std::min<int64_t>(static_cast<int64_t>(got.size()), static_cast<int64_t>(model.size()) - position));
                ASSERT_EQ(n, expected) << step;
                EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, model.begin() + position)) << step;
                position += n;
            } else {
                // The new size lies between 0 and 59 bytes above the current one, so the value can
                // be emptied, cut or extended.
                const size_t size = g() % (model.size() + 60);
                s.SetSize(static_cast<int64_t>(size));
                model.resize(size, 0);
                // For caNone the model takes over the stream's position. For the other algorithms
                // a position past the new size is pulled back to it: 90 becomes 60 when the value
                // shrinks to 60.
                position = m.algorithm == caNone ? s.Position() : std::min<int64_t>(std::max<int64_t>(position, 0), static_cast<int64_t>(size));
                // Extending a compressed value moves its position to the new end, so a stream
                // found there is accepted and the model follows.
                if (size > 0 && m.algorithm != caNone && s.Position() == static_cast<int64_t>(size)) position = static_cast<int64_t>(size);
                ASSERT_EQ(s.Position(), position) << step;
            }
            ASSERT_EQ(s.GetSize(), static_cast<int64_t>(model.size())) << step;
        }
        // After the random steps, the image and descriptor alone must still give the whole value.
        TZODCompressedBLOBStream reopened(image, s.Descriptor(), false);
        EXPECT_EQ(ReadAll(reopened), model) << int{m.algorithm};
    }
}

// A small compressed image of three full blocks for the damage tests.
struct Damaged {
    TZODMemoryStream image;
    TZODBlobDescriptor descriptor;
    // Being a default member initializer, this is set before the constructor body writes it.
    Bytes value = testing_data::Text(300); // three full blocks
    // Undamaged copy of the image. Each case alters a copy of it, so damage does not add up.
    Bytes stored;
    explicit Damaged(uint8_t algorithm) {
        TZODCompressedBLOBStream s(image, NewDescriptor(algorithm, 1, 100), true);
        WriteAll(s, value, value.size());
        descriptor = s.Descriptor();
        stored = ImageBytes(image);
    }
    // Position of the second header: 20 bytes of the first header plus the compressed size in its
    // first four bytes. This holds because StartPosition is 0 here.
    size_t SecondHeader() const { return 20 + Le32(stored, 0); }
    // Replaces the image but keeps the original descriptor, then opens and reads it all. The
    // result is the code of whichever step fails first, or 0.
    int32_t ReadCode(const Bytes& bytes) {
        PutImage(image, bytes);
        return CodeOf([&] {
            TZODCompressedBLOBStream s(image, descriptor, false);
            ReadAll(s);
        });
    }
};

TEST(CompressedBlobStream, DamagedBlocksFailWithTheEngineError) {
    for (uint8_t algorithm : {caZlib, caBzip, caPPM}) {
        Damaged d(algorithm);
        // The untouched image must read without error; otherwise the codes below would prove
        // nothing about the damage.
        ASSERT_EQ(d.ReadCode(d.stored), 0);
        const size_t second = d.SecondHeader();
        struct Case {
            const char* what;
            std::function<void(Bytes&)> damage;
            int32_t code;
        };
        // Offsets in a block: 0 compressed size, 4 uncompressed size, 8 checksum, 12 next offset,
        // 20 data. A size of 99 fails because a block before the last must be full; 0x80 in byte 7
        // sets the sign bit; changing either the next offset or the compressed size breaks the
        // rule that they differ by 20.
        const std::vector<Case> cases = {
            {"stored checksum", [&](Bytes& b) { b[second + 8] ^= 1; }, 10089},
            {"compressed bytes", [&](Bytes& b) { b[second + 20 + 2] ^= 0x40; b[second + 20 + 6] ^= 0x22; }, 0},
            {"uncompressed size", [&](Bytes& b) { b[second + 4] = 99; }, 10084},
            {"negative uncompressed size", [&](Bytes& b) { b[second + 7] = 0x80; }, 10084},
            {"next offset", [&](Bytes& b) { b[second + 12] ^= 4; }, 10084},
            {"compressed size", [&](Bytes& b) { b[second] ^= 4; }, 10084},
        };
        for (const Case& c : cases) {
            Bytes bad = d.stored;
            c.damage(bad);
            const int32_t code = d.ReadCode(bad);
            // In this table code 0 does not mean success but that several error codes are
            // accepted.
            if (c.code != 0) {
                EXPECT_EQ(code, c.code) << c.what << " " << int{algorithm};
            } else {
                // Which check fires first depends on the coder; it must fail.
                EXPECT_TRUE(code == 10086 || code == 10087 || code == 10088 || code == 10089 || code == 10082 || code == 10083)
                    << c.what << " " << int{algorithm} << " " << code;
            }
        }
    }
}

TEST(CompressedBlobStream, BlockDecodingToAnotherLengthThanItsHeaderFails) {
    // One hand-built block: 40 bytes compressed, the header claiming `claimed`.
    const Bytes forty(40, 'x');
    HeapBuffer packed;
    int32_t packedSize = 0;
    ASSERT_TRUE(CompressBuffer(caZlib, 6, forty, packed, packedSize));
    struct Case {
        int32_t claimed;
        int32_t code;
    };
    // Decoding gives 40 bytes. A claim of 50 leaves the block short (10088), a claim of 30 is
    // exceeded (10087), and 40 is the control case that must succeed.
    for (const Case& c : {Case{50, 10088}, Case{30, 10087}, Case{40, 0}}) {
        Bytes stored(20);
        TZODCompressedStreamBlockHeader header;
        header.CompressedSize = packedSize;
        header.UncompressedSize = c.claimed;
        // The checksum is right for the 40 real bytes, so a failure comes from the length and not
        // from the checksum.
        header.Crc32 = Crc32(0, forty.data(), 40);
        header.NextOffset = packedSize + 20;
        header.Encode(std::span<uint8_t, 20>(stored.data(), 20));
        stored.insert(stored.end(), packed.get(), packed.get() + packedSize);
        TZODMemoryStream image;
        PutImage(image, stored);
        // Blocks of 64 bytes leave room for each claim, so none is refused for exceeding the block
        // size.
        TZODBlobDescriptor d = NewDescriptor(caZlib, 6, 64);
        d.BlockCount = 1;
        EXPECT_EQ(CodeOf([&] {
                      TZODCompressedBLOBStream s(image, d, false);
                      // The claimed size is already reported before anything is decoded, so the
                      // mismatch comes to light in the read.
                      EXPECT_EQ(s.GetSize(), c.claimed);
                      ReadAll(s);
                  }),
                  c.code)
            << c.claimed;
    }
}

// A header claiming 0x7FFFFFF0 uncompressed bytes over 10 compressed ones
// (with a descriptor block size to match) made the bzip2 and PPM paths
// allocate 2 GiB before the decoder failed. zlib and PPM bound the claim by
// what their bytes can decode to and refuse the header when the stream is
// opened; bzip2 decodes in steps bounded by its real output and fails on
// the read.
TEST(CompressedBlobStream, HugeClaimOverFewCompressedBytesIsRefused) {
    constexpr int32_t kClaimed = 0x7FFFFFF0;
    for (const Method& m : CompressedMethods) {
        SCOPED_TRACE(int{m.algorithm});
        const Bytes sample(1000, 'q');
        HeapBuffer packed;
        int32_t packedSize = 0;
        ASSERT_TRUE(CompressBuffer(m.algorithm, m.level, sample, packed, packedSize));
        // Ten bytes are copied from the packed buffer below, so it must hold at least that many.
        ASSERT_GE(packedSize, 10);
        Bytes stored(20);
        TZODCompressedStreamBlockHeader header;
        header.CompressedSize = 10;
        header.UncompressedSize = kClaimed;
        header.Crc32 = 0;
        // Ten data bytes plus the 20-byte header: the link is consistent, which leaves the claim
        // itself as the thing to refuse.
        header.NextOffset = 30;
        header.Encode(std::span<uint8_t, 20>(stored.data(), 20));
        stored.insert(stored.end(), packed.get(), packed.get() + 10);
        TZODMemoryStream image;
        PutImage(image, stored);
        // The block size equals the claim, so comparing the two does not catch it.
        TZODBlobDescriptor d = NewDescriptor(m.algorithm, m.level, kClaimed);
        d.BlockCount = 1;
        const int32_t code = CodeOf([&] {
            TZODCompressedBLOBStream s(image, d, false);
            uint8_t first[16];
            // Asking for 16 bytes is enough, since the block has to be decoded before any of it
            // can be delivered.
            s.Read(first, sizeof first);
        });
        EXPECT_EQ(code, m.algorithm == caBzip ? 10087 : 10084);
    }
}

// Claims at the bound still open: a zlib block of zeros near deflate's best
// ratio and the longest block of a PPM-coded run.
TEST(CompressedBlobStream, BestRatiosStayWithinTheBound) {
    for (const Method& m : {Method{caZlib, 9}, Method{caPPM, 9}, Method{caBzip, 9}}) {
        SCOPED_TRACE(int{m.algorithm});
        TZODMemoryStream image;
        // Block size 0 lets the stream take the size that belongs to level 9.
        TZODBlobDescriptor d = NewDescriptor(m.algorithm, m.level, 0);
        {
            TZODCompressedBLOBStream s(image, d, true);
            // The zeros compress as far as the coder allows, which brings the claimed size closest
            // to the bound. They are written 1 MiB at a time.
            WriteAll(s, Bytes(static_cast<size_t>(BlockSizeForLevel(9)), 0), 1 << 20);
            d = s.Descriptor();
        }
        TZODCompressedBLOBStream back(image, d, false);
        EXPECT_EQ(back.GetSize(), BlockSizeForLevel(9));
        EXPECT_EQ(ReadAll(back), Bytes(static_cast<size_t>(BlockSizeForLevel(9)), 0));
    }
}

TEST(CompressedBlobStream, ShortImagesAndBadDescriptorsFailWhenOpened) {
    Damaged d(caZlib);
    const size_t second = d.SecondHeader();
    struct Case {
        const char* what;
        size_t keep;
        int32_t code;
    };
    // The first cut leaves 10 of the 20 bytes of the second header; the second keeps all headers
    // but lacks the last 3 data bytes. Both are found from the sizes, without decoding.
    for (const Case& c : {Case{"no room for a header", second + 10, 10082},
                          Case{"last block's data cut", d.stored.size() - 3, 10082}}) {
        Bytes cut(d.stored.begin(), d.stored.begin() + static_cast<ptrdiff_t>(c.keep));
        EXPECT_EQ(d.ReadCode(cut), c.code) << c.what;
    }
    // ReadCode left the shortened image behind. The descriptor cases need the full one, so that
    // just the changed field can cause the error.
    PutImage(d.image, d.stored);
    TZODBlobDescriptor badBlockSize = d.descriptor;
    // A block size of 0 is allowed for a new BLOB, which takes the level's size, but not for one
    // that already has blocks.
    badBlockSize.BlockSize = 0;
    EXPECT_EQ(CodeOf([&] { TZODCompressedBLOBStream s(d.image, badBlockSize, false); }), 10084);
    TZODBlobDescriptor badStart = d.descriptor;
    badStart.StartPosition = -1;
    EXPECT_EQ(CodeOf([&] { TZODCompressedBLOBStream s(d.image, badStart, false); }), 10103);
    TZODBlobDescriptor tooManyBlocks = d.descriptor;
    // The image holds three blocks, so the link of the third leads to the end of the image, where
    // no fourth header fits.
    tooManyBlocks.BlockCount = 4;
    EXPECT_EQ(CodeOf([&] { TZODCompressedBLOBStream s(d.image, tooManyBlocks, false); }), 10082);
}

// Found by fuzzing. A stored descriptor whose image starts far beyond the
// end of its stream (with no blocks) opened, and the next append extended
// the stream up to that start (1.8 GB); an uncompressed size near INT64_MAX
// overflowed while the error message was made.
TEST(CompressedBlobStream, DescriptorsPointingPastTheImageAreRefusedWhenOpened) {
    struct Case {
        const char* what;
        uint8_t algorithm;
        int64_t start;
        int64_t size;
    };
    constexpr int64_t kImageSize = 64;
    // An image of 64 bytes cannot contain either of the first two starts. In the third case the
    // start is fine, but 16 + INT64_MAX does not fit in an int64_t, so the range check must not
    // depend on that sum.
    for (const Case& c : {Case{"compressed, start beyond the end", caPPM, 0x6D000000, 0},
                          Case{"uncompressed, start beyond the end", caNone, 1000, 0},
                          Case{"uncompressed, size near INT64_MAX", caNone, 16, INT64_MAX}}) {
        TZODMemoryStream image;
        PutImage(image, Bytes(kImageSize, 'm'));
        TZODBlobDescriptor d = NewDescriptor(c.algorithm, 1, 0x77, c.start);
        d.UncompressedSize = c.size;
        // The append stands behind the opening so that a descriptor wrongly accepted would go on
        // to enlarge the image, which the size check below would show.
        EXPECT_EQ(CodeOf([&] {
                      TZODCompressedBLOBStream s(image, d, false);
                      s.Seek(0, platform::soFromEnd);
                      s.Write("xyz", 3);
                  }),
                  10081)
            << c.what;
        EXPECT_EQ(image.GetSize(), kImageSize) << c.what;
    }
}

TEST(CompressedBlobStream, CompressionFailureRaisesAndKeepsTheValue) {
    // bzip2 accepts no level 0: each block write fails.
    TZODMemoryStream image;
    TZODCompressedBLOBStream s(image, NewDescriptor(caBzip, 0, 64), true);
    // The stream stays usable after the failed write, and neither size nor block count may include
    // the block that could not be stored.
    EXPECT_EQ(CodeOf([&] { s.Write("abc", 3); }), 10085);
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.Descriptor().BlockCount, 0);
}

} // namespace
} // namespace compressed_blob_stream_test
} // namespace zod
