// A replacing file of several megabytes, written in uneven pieces while its
// first bytes are already on their way to the disk: the target holds every
// byte in order after Commit (a header rewritten at the end included), the
// old contents until then, and nothing at all when the writer is given up.
#include "platform/files/replacing_file_writer.h"

#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform {
namespace replacing_file_writer_large_test {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `size` bytes that differ from one position to the next.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + (i * 7 + i / 4096) % 26);
    return bytes;
}

// Writes `bytes` in pieces of 1 to 200,000 bytes.
void WriteInPieces(ReplacingFileWriter& writer, const std::string& bytes) {
    size_t at = 0;
    for (size_t piece = 1; at < bytes.size(); piece = (piece * 37 + 11) % 200000 + 1) {
        const size_t n = std::min(piece, bytes.size() - at);
        writer.Write(bytes.data() + at, static_cast<int32_t>(n));
        at += n;
    }
}

TEST(ReplacingFileWriterLarge, EveryByteOfSeveralMegabytesReachesTheTarget) {
    platform::testing::TempDir folder;
    const std::string target = folder.File("export.csv");
    std::ofstream(target, std::ios::binary) << "old";
    std::string bytes = Pattern(5 * 1024 * 1024 + 123);
    ReplacingFileWriter writer(target);
    WriteInPieces(writer, bytes);
    // The header, known only at the end, over bytes long since handed on.
    const std::string header = "HEADER";
    writer.OverwriteAt(0, header.data(), static_cast<int32_t>(header.size()));
    bytes.replace(0, header.size(), header);
    EXPECT_EQ(writer.GetSize(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(ReadAll(target), "old");
    writer.Commit();
    EXPECT_EQ(ReadAll(target), bytes);
    EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()), {})), 1u);
}

TEST(ReplacingFileWriterLarge, AGivenUpWriterLeavesTheOldFileWhateverItHandedOn) {
    platform::testing::TempDir folder;
    const std::string target = folder.File("export.csv");
    std::ofstream(target, std::ios::binary) << "old";
    {
        ReplacingFileWriter writer(target);
        WriteInPieces(writer, Pattern(3 * 1024 * 1024));
    }
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()), {})), 1u);
}

} // namespace
} // namespace replacing_file_writer_large_test
} // namespace platform
