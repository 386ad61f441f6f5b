// The search for the signature position: at the start, behind other bytes,
// across the overlapping 10,000-byte windows, past decoys, and not at all.
#include "engine/storage/format/signature_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zod {
namespace {

using Bytes = std::vector<uint8_t>;

const std::string kSearchedSignature = "ROV0UZIZEVEZURIZ";

// Junk that never contains the signature: bytes 0x80.. cycling.
Bytes Junk(size_t count) {
    Bytes junk(count);
    for (size_t i = 0; i < count; ++i) junk[i] = static_cast<uint8_t>(0x80 + i % 97);
    return junk;
}

// The signature followed by the block size `blockSize` and `tail` zero bytes.
Bytes Candidate(int16_t blockSize, size_t tail = 58) {
    Bytes bytes(kSearchedSignature.begin(), kSearchedSignature.end());
    bytes.push_back(static_cast<uint8_t>(blockSize & 0xFF));
    bytes.push_back(static_cast<uint8_t>((blockSize >> 8) & 0xFF));
    bytes.insert(bytes.end(), tail, 0);
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(SignatureSearch, FindsTheHeaderWhereverItLies) {
    struct Case {
        const char* what;
        Bytes file;
        std::optional<int64_t> expected;
    };
    const Case cases[] = {
        {"at the start", Join({Candidate(76), Junk(500)}), 0},
        {"behind a few bytes", Join({Junk(123), Candidate(76)}), 123},
        {"signature straddles windows 1 and 2", Join({Junk(9990), Candidate(76)}), 9990},
        {"size field straddles windows 1 and 2", Join({Junk(9983), Candidate(76)}), 9983},
        {"first byte of the overlap", Join({Junk(9984), Candidate(76)}), 9984},
        {"last window position", Join({Junk(9999), Candidate(76)}), 9999},
        {"several windows on", Join({Junk(25000), Candidate(76)}), 25000},
        {"at the very end, size field last", Join({Junk(300), Candidate(76, 0)}), 300},
        {"decoy with another size first", Join({Junk(10), Candidate(77), Junk(40), Candidate(76)}), 10 + 76 + 40},
        {"signature at 0 with a wrong size, real one later", Join({Candidate(75), Candidate(76)}), 76},
        {"partial signature before the real one",
         Join({Junk(5), Bytes(kSearchedSignature.begin(), kSearchedSignature.begin() + 10), Candidate(76)}), 15},
        {"first of two", Join({Junk(1), Candidate(76), Candidate(76)}), 1},
        {"empty file", {}, std::nullopt},
        {"junk only", Junk(30000), std::nullopt},
        {"signature without size field", Join({Junk(7), Bytes(kSearchedSignature.begin(), kSearchedSignature.end()), {76}}),
         std::nullopt},
        {"wrong size only", Join({Junk(7), Candidate(280)}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of exactly the file's size, so that the sanitizer reports
        // any read past its end.
        const Bytes file = c.file;
        EXPECT_EQ(FindSignature(file), c.expected);
    }
}

TEST(SignatureSearch, ReadsAProbeThenOverlappingWindowsWithinTheFile) {
    const Bytes file = Junk(30000);
    struct Read {
        int64_t position;
        size_t count;
    };
    std::vector<Read> reads;
    const auto fileSize = static_cast<int64_t>(file.size());
    const auto result = FindSignature(fileSize, [&](int64_t position, std::span<uint8_t> buffer) {
        reads.push_back({position, buffer.size()});
        if (position >= static_cast<int64_t>(file.size())) return int64_t{0};
        const size_t count = std::min(buffer.size(), file.size() - static_cast<size_t>(position));
        std::copy_n(file.begin() + position, count, buffer.begin());
        return static_cast<int64_t>(count);
    });
    EXPECT_FALSE(result.has_value());
    // The 92-byte probe, then windows 16 bytes before the end of the
    // previous one, each with two bytes of look-ahead, none starting at or
    // past the end of the file.
    ASSERT_EQ(reads.size(), 5u);
    EXPECT_EQ(reads[0].position, 0);
    EXPECT_EQ(reads[0].count, 92u);
    const int64_t starts[] = {0, 9984, 19968, 29952};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reads[i + 1].position, starts[i]);
        EXPECT_EQ(reads[i + 1].count, 10002u);
    }
}

TEST(SignatureSearch, FailedOrOverlongReadsAreHarmless) {
    const Bytes file = Join({Junk(15000), Candidate(76)});
    // A reader that fails for the first window and claims more bytes than
    // asked for the others: the search skips the first and clamps the rest.
    const auto fileSize = static_cast<int64_t>(file.size());
    const auto result = FindSignature(fileSize, [&](int64_t position, std::span<uint8_t> buffer) {
        if (position == 0) return int64_t{0};
        const size_t count = std::min(buffer.size(), file.size() - static_cast<size_t>(position));
        std::copy_n(file.begin() + position, count, buffer.begin());
        return static_cast<int64_t>(count) + 1000;
    });
    EXPECT_EQ(result, 15000);
}

} // namespace
} // namespace zod
