// TProtection: chaining and its circularity check, the stream run (chunks,
// separate read and write positions, progress, clean-up on failure), the
// string and byte runs, and whole-file runs.
#include "engine/foundation/crypto/protection.h"
#include "engine/foundation/crypto/protection_settings.h"
#include "engine/foundation/crypto/string_formats.h"

#include "crypto_test_util.h"
#include "platform/files/file_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zod {
namespace protection_test {
namespace {

using crypto_test::Bytes;

// Adds `delta` to every byte it acts on (and subtracts for action 1), and
// records what it was asked to do.
class Recorder : public TProtection {
public:
    explicit Recorder(uint8_t delta = 1, std::shared_ptr<TProtection> chained = nullptr)
        : TProtection(std::move(chained)), delta_(delta) {}

    void StartAction(uint8_t action) override {
        log.push_back("start " + std::to_string(action));
        TProtection::StartAction(action);
    }
    void FinishAction(uint8_t action) override {
        log.push_back("finish " + std::to_string(action));
        TProtection::FinishAction(action);
    }
    // The order matters: the size is recorded first, so a failing chunk is counted too; then the
    // bytes change; then TProtection passes the changed buffer to the chained object.
    int64_t ProcessBuffer(std::span<uint8_t> buffer, uint8_t action) override {
        chunks.push_back(buffer.size());
        // Counts from 1, so 0 turns the failure off. The count runs over the object's whole life,
        // not one action, because chunks is not cleared.
        if (failAtChunk == static_cast<int>(chunks.size())) throw std::runtime_error("chunk failed");
        if (Actions().Contains(action)) {
            // Arithmetic is modulo 256: with delta 1, encoding 255 gives 0 and decoding 0 gives
            // 255.
            for (uint8_t& b : buffer) b = static_cast<uint8_t>(action == ActionDecode ? b - delta_ : b + delta_);
        }
        TProtection::ProcessBuffer(buffer, action);
        return static_cast<int64_t>(buffer.size());
    }

    std::vector<std::string> log;
    std::vector<size_t> chunks;
    int failAtChunk = 0;

private:
    uint8_t delta_;
};

// Leaves the position at the end of the written bytes, so a test that runs from elsewhere sets the
// position first.
platform::TMemoryStream StreamOf(const Bytes& bytes) {
    platform::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return stream;
}

Bytes Contents(platform::TMemoryStream& stream) {
    return Bytes(stream.Memory(), stream.Memory() + stream.GetSize());
}

Bytes Plus(Bytes bytes, int delta) {
    for (auto& b : bytes) b = static_cast<uint8_t>(b + delta);
    return bytes;
}

TEST(Protection, CircularChainsAreRefused) {
    auto a = std::make_shared<Recorder>();
    auto b = std::make_shared<Recorder>();
    // c already points at a, and a will point at b, so linking b to c would close the circle.
    auto c = std::make_shared<Recorder>(1, a);
    a->SetProtection(b);
    try {
        b->SetProtection(c); // b -> c -> a -> b
        ADD_FAILURE() << "circle accepted";
    } catch (const EProtection& e) {
        EXPECT_STREQ(e.what(), "Circular Protection detected, Protection Object is invalid.");
    }
    // A refused link leaves the object as it was: b still has no link here, and a keeps b after
    // the attempt to chain it to itself.
    EXPECT_EQ(b->GetProtection(), nullptr);
    EXPECT_THROW(a->SetProtection(a), EProtection);
    EXPECT_EQ(a->GetProtection(), b);
    a->SetProtection(b); // the same object again changes nothing
    EXPECT_EQ(a->GetProtection(), b);
    a->SetProtection(nullptr);
    EXPECT_EQ(a->GetProtection(), nullptr);
}

TEST(Protection, ActionSetHoldsCodesZeroToSeven) {
    // Codes 0 to 4 are bits 0x1F. Adding 7 gives 0x9F, 8 has no bit and changes nothing, and
    // removing 0 leaves 0x9E.
    TActionSet set = Recorder().Actions();
    EXPECT_EQ(set, (TActionSet{0, 1, 2, 3, 4}));
    set.Include(7);
    set.Include(8);
    set.Exclude(0);
    EXPECT_EQ(set.Bits(), 0x9E);
    EXPECT_FALSE(set.Contains(8));
}

// The whole stream in chunks of 4096, read and written in place.
TEST(Protection, StreamRunsInChunksInPlace) {
    const Bytes data = crypto_test::RandomBytes(10000, 1);
    auto stream = StreamOf(data);
    // The position is moved to show that it does not count: size -1 takes the stream from its
    // beginning, 4096 + 4096 + 1808 = 10000 bytes.
    stream.SetPosition(5000);
    Recorder r;
    // A null destination means the source is written too, so each chunk must go back to the place
    // it was read from.
    r.ProcessStream(&stream, nullptr, ActionEncode, -1);
    EXPECT_EQ(r.chunks, (std::vector<size_t>{4096, 4096, 1808}));
    EXPECT_EQ(r.log, (std::vector<std::string>{"start 0", "finish 0"}));
    EXPECT_EQ(Contents(stream), Plus(data, 1));
}

// A given size runs from the source's position and writes from the
// destination's position.
TEST(Protection, StreamRunWithSizeUsesBothPositions) {
    const Bytes data = crypto_test::RandomBytes(6000, 2);
    auto source = StreamOf(data);
    source.SetPosition(100);
    platform::TMemoryStream dest;
    dest.WriteBuffer("abc", 3);
    Recorder r;
    r.ProcessStream(&source, &dest, ActionEncode, 5000);
    Bytes expected = {'a', 'b', 'c'};
    // Source bytes 100 to 5099, the 5000 asked for; the 900 after them stay out.
    const Bytes part = Plus(Bytes(data.begin() + 100, data.begin() + 5100), 1);
    expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(Contents(dest), expected);
    EXPECT_EQ(Contents(source), data);
}

TEST(Protection, CalculateReadsWithoutWriting) {
    const Bytes data = crypto_test::RandomBytes(5000, 3);
    auto source = StreamOf(data);
    source.SetPosition(0);
    platform::TMemoryStream dest;
    Recorder r;
    // Calculating accepts a size beyond the end: 9000 is asked, 5000 are there, and the run ends
    // after 4096 + 904. Encoding raises a read error in that case, as the next test shows.
    r.ProcessStream(&source, &dest, ActionCalculate, 9000); // stops at the end
    EXPECT_EQ(r.chunks, (std::vector<size_t>{4096, 904}));
    EXPECT_EQ(dest.GetSize(), 0);
    EXPECT_EQ(Contents(source), data);
}

TEST(Protection, StreamShorterThanAskedIsAReadError) {
    auto source = StreamOf(Bytes(10, 0));
    platform::TMemoryStream dest;
    Recorder r;
    // The stream holds 10 bytes, so 20 cannot be read from any position. The action has already
    // started by then, so it must still be finished.
    EXPECT_THROW(r.ProcessStream(&source, &dest, ActionEncode, 20), platform::EReadError);
    EXPECT_EQ(r.log.back(), "finish 0");
}

TEST(Protection, ProgressReportsEachChunkAndTheEnd) {
    std::vector<std::pair<int64_t, int64_t>> calls;
    // The handler is not tied to r, and it holds calls by reference, so it has to be removed
    // before calls goes out of scope.
    SetProtectionProgress([&](TProtection&, int64_t done, int64_t total) { calls.emplace_back(done, total); });
    auto stream = StreamOf(Bytes(5000, 7));
    Recorder r;
    r.ProcessStream(&stream, nullptr, ActionEncode, -1);
    SetProtectionProgress(nullptr);
    // The amount done is reported at 0, at 4096 and at the full 5000; the closing pair 0, 0 tells
    // the handler that the run is over.
    EXPECT_EQ(calls, (std::vector<std::pair<int64_t, int64_t>>{{0, 5000}, {4096, 5000}, {5000, 5000}, {0, 0}}));
}

TEST(Protection, FailureInAChunkFinishesTheActionAndPassesOn) {
    std::vector<std::pair<int64_t, int64_t>> calls;
    SetProtectionProgress([&](TProtection&, int64_t done, int64_t total) { calls.emplace_back(done, total); });
    auto stream = StreamOf(Bytes(9000, 7));
    Recorder r;
    // 9000 bytes make chunks of 4096, 4096 and 808; the second one throws, after one has been
    // coded.
    r.failAtChunk = 2;
    EXPECT_THROW(r.ProcessStream(&stream, nullptr, ActionEncode, -1), std::runtime_error);
    SetProtectionProgress(nullptr);
    EXPECT_EQ(r.log, (std::vector<std::string>{"start 0", "finish 0"}));
    EXPECT_EQ(calls.back(), (std::pair<int64_t, int64_t>{0, 0}));
}

TEST(Protection, ProcessBytesFinishesAlsoOnFailure) {
    Recorder r;
    Bytes data(10, 0);
    EXPECT_EQ(r.ProcessBytes(data, ActionReplace), 10);
    EXPECT_EQ(data, Bytes(10, 1));
    // The first call already counted chunk 1, so the next call is the one that fails.
    r.failAtChunk = 2;
    EXPECT_THROW(r.ProcessBytes(data, ActionReplace), std::runtime_error);
    EXPECT_EQ(r.log, (std::vector<std::string>{"start 2", "finish 2", "start 2", "finish 2"}));
}

// Every buffer also passes through the chained object, and the start and
// finish calls reach it.
TEST(Protection, ChainedObjectSeesEveryBuffer) {
    auto inner = std::make_shared<Recorder>(10);
    Recorder outer(1, inner);
    Bytes data(5, 0);
    outer.ProcessBytes(data, ActionEncode);
    EXPECT_EQ(data, Bytes(5, 11));
    EXPECT_EQ(inner->log, (std::vector<std::string>{"start 0", "finish 0"}));
}

TEST(Protection, ProcessStringConvertsThroughTheTextFormat) {
    Recorder r;
    EXPECT_EQ(r.ProcessString("", ActionEncode, 16), "");
    EXPECT_TRUE(r.log.empty()) << "an empty source touches no stream";
    // A and B are 0x41 and 0x42; adding 1 gives 0x42 and 0x43, written as the text 4243. Decoding
    // reads the text first and then subtracts.
    EXPECT_EQ(r.ProcessString("AB", ActionEncode, 16), "4243");
    EXPECT_EQ(r.ProcessString("4243", ActionDecode, 16), "AB");
    // Format -1 is the default format, here MIME Base 64. The bytes 0x42 0x43 split into 16, 36
    // and 12, that is Q, k and M, and one = fills the group.
    EXPECT_EQ(r.ProcessString("AB", ActionEncode, -1), "QkM=");
    EXPECT_THROW(r.ProcessString("zz", ActionDecode, 16), EStringFormat);
}

class ProtectionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The object's address and the test name keep tests that run at the same time out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("qy-crypto-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string PathOf(const char* name) const { return (dir_ / name).string(); }
    void Write(const char* name, const Bytes& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
    }
    Bytes Read(const char* name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path dir_;
};

TEST_F(ProtectionFiles, IntoANewFileReplacingOldContent) {
    const Bytes data = crypto_test::RandomBytes(9000, 5);
    Write("in.bin", data);
    // The old file is longer than the new content, 20000 bytes against 9000, so leftover bytes at
    // the end would show.
    Write("out.bin", Bytes(20000, 9));
    Recorder r;
    r.ProcessFile(PathOf("in.bin"), PathOf("out.bin"), ActionEncode);
    EXPECT_EQ(Read("out.bin"), Plus(data, 1));
    EXPECT_EQ(Read("in.bin"), data);
}

TEST_F(ProtectionFiles, InPlaceForTheSameNameOrNone) {
    const Bytes data = crypto_test::RandomBytes(5000, 6);
    Write("a.bin", data);
    Recorder r;
    // A target of blanks counts as no target and the file is coded in place; naming the source as
    // target does the same.
    r.ProcessFile(PathOf("a.bin"), "  ", ActionEncode);
    EXPECT_EQ(Read("a.bin"), Plus(data, 1));
    r.ProcessFile(PathOf("a.bin"), PathOf("a.bin"), ActionDecode);
    EXPECT_EQ(Read("a.bin"), data);
}

TEST_F(ProtectionFiles, CalculateWritesNothing) {
    const Bytes data = crypto_test::RandomBytes(5000, 7);
    Write("a.bin", data);
    Recorder r;
    r.ProcessFile(PathOf("a.bin"), PathOf("b.bin"), ActionCalculate);
    EXPECT_EQ(r.chunks, (std::vector<size_t>{4096, 904}));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "b.bin"));
    EXPECT_EQ(Read("a.bin"), data);
}

TEST_F(ProtectionFiles, MissingSourceRaisesTheFileError) {
    Recorder r;
    EXPECT_THROW(r.ProcessFile(PathOf("none.bin"), PathOf("out.bin"), ActionEncode), platform::Exception);
    // An empty log shows that the missing source is noticed before StartAction, so there is no
    // action to finish.
    EXPECT_TRUE(r.log.empty());
}

} // namespace
} // namespace protection_test
} // namespace zod
