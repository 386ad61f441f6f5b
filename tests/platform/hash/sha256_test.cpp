// SHA-256 of byte strings and files: the published FIPS 180-2 vectors, files
// that take several reads, and the errors of a file that cannot be hashed.
#include "platform/hash/sha256.h"

#include "platform/base/exception.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace platform {
namespace {

constexpr std::string_view kEmptyDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

void WriteSha256TestFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

// FIPS 180-2, appendix B: one-block, multi-block and long messages.
TEST(Sha256, PublishedVectors) {
    struct Case {
        std::string message;
        std::string_view digest;
    };
    const Case cases[] = {
        {"", kEmptyDigest},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sha256Hex(c.message), c.digest) << c.message.size() << " bytes";
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.message.data()),
                                                  c.message.size());
        EXPECT_EQ(Sha256Hex(bytes), c.digest) << c.message.size() << " bytes";
    }
}

TEST(Sha256, PiecewiseUpdatesEqualOneUpdate) {
    Sha256 digest;
    digest.Update("ab");
    digest.Update("");
    digest.Update("c");
    EXPECT_EQ(digest.FinishHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A finished digest takes no more input.
    EXPECT_THROW(digest.Update("d"), Exception);
    EXPECT_THROW(digest.FinishHex(), Exception);
}

TEST(Sha256, FilesOfAnySize) {
    platform::testing::TempDir dir;
    // Empty, a million 'a' (several reads), and lengths around the read
    // buffer so that the last read is full, one byte or one short.
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty.bin", ""},
        {"million.bin", std::string(1000000, 'a')},
        {"buffer.bin", std::string(kSha256FileBufferSize, 'x')},
        {"buffer_plus_one.bin", std::string(kSha256FileBufferSize + 1, 'y')},
        {"three_buffers_less_one.bin", std::string(3 * kSha256FileBufferSize - 1, 'z')},
    };
    // Bytes of every value, including code 0, make the large files differ
    // from page to page.
    for (std::size_t i = 0; i < cases[3].bytes.size(); ++i) cases[3].bytes[i] = static_cast<char>(i * 7 + i / 251);
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        WriteSha256TestFile(path, c.bytes);
        EXPECT_EQ(FileSha256Hex(path), Sha256Hex(c.bytes)) << c.name;
    }
    EXPECT_EQ(FileSha256Hex(dir.File("empty.bin")), kEmptyDigest);
    EXPECT_EQ(FileSha256Hex(dir.File("million.bin")),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, FileErrorsNameTheFileAndTheCause) {
    platform::testing::TempDir dir;
    const std::string missing = dir.File("missing.bin");
    try {
        FileSha256Hex(missing);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Could not open file \"" + missing + "\". No such file or directory");
    }
    // A folder opens for reading on Linux but cannot be read.
    const std::string folder = dir.Path().string();
    try {
        FileSha256Hex(folder);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Could not read file \"" + folder + "\". Is a directory");
    }
}

} // namespace
} // namespace platform
