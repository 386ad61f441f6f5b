// The folder sink's 64 KiB blocks at their edges: writes that end exactly
// at a block's end, a write of exactly one block, empty writes, each by
// Write and through the put area, and jobs after an abort (the block kept
// from the last job must not leak into the next, and nothing is put while
// no job is open), each compared with the bytes written; and a failure of the system
// on the write of a block that a Write filled exactly, raised by that
// Write with nothing left in the folder.
#include "platform/print/raw_file_sink.h"

#include "platform/files/fault_injecting_file_system.h"
#include "platform/files/os_file_system.h"
#include "platform/print/printer_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "print_test_folder.h"

namespace platform::print {
namespace {

constexpr size_t kBlock = 64 * 1024;

std::span<const uint8_t> BlockBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string ReadJob(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `size` bytes that differ from block to block and within each.
std::string Pattern(size_t size, char seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + static_cast<char>(i % 251) + (i / kBlock));
    return bytes;
}

class RawFileSinkBlocksTest : public ::testing::Test {
protected:
    RawFileSinkBlocksTest() { std::filesystem::create_directories(folder_.File("jobs")); }
    std::string Jobs() const { return folder_.File("jobs"); }
    size_t FileCount() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Jobs()), {}));
    }

    print_test::FolderGuard folder_;
};

TEST_F(RawFileSinkBlocksTest, WritesAtTheEdgesOfABlockArriveWholeAndInOrder) {
    struct Case {
        const char* name;
        std::vector<size_t> writes; // sizes, in order
    };
    const Case cases[] = {
        {"one block exactly", {kBlock}},
        {"a block filled exactly by two writes", {kBlock - 100, 100, 5}},
        {"one byte short, then one byte, then one more", {kBlock - 1, 1, 1}},
        {"empty writes between", {0, 10, 0, kBlock - 10, 0, 0, 3}},
        {"three blocks in one write, and a tail", {3 * kBlock, 7}},
        {"a block and a byte, then to the end of the second", {kBlock + 1, kBlock - 1}},
    };
    RawFileSink sink(Jobs());
    // Each case by Write alone, then as a printer sends: into the put area
    // when the bytes fit it, else by Write.
    for (const bool put : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (put ? " (put area)" : ""));
            size_t total = 0;
            for (const size_t size : c.writes) total += size;
            const std::string expected = Pattern(total, c.name[0]);
            sink.StartDoc("edges");
            size_t at = 0;
            for (const size_t size : c.writes) {
                const std::span<const uint8_t> bytes = BlockBytes(std::string_view(expected).substr(at, size));
                if (!put || !sink.TryPut(bytes)) sink.Write(bytes);
                at += size;
            }
            sink.EndDoc();
            EXPECT_EQ(ReadJob(sink.LastJobFile()), expected);
            std::filesystem::remove(sink.LastJobFile());
        }
    }
}

TEST_F(RawFileSinkBlocksTest, AJobAfterAnAbortHoldsOnlyItsOwnBytes) {
    RawFileSink sink(Jobs());
    sink.StartDoc("dropped");
    sink.Write(BlockBytes(Pattern(kBlock / 2, 'a')));
    sink.Abort();
    // No job: the put area takes nothing.
    EXPECT_FALSE(sink.TryPut(BlockBytes("lost")));
    sink.StartDoc("kept");
    ASSERT_TRUE(sink.TryPut(BlockBytes("ke")));
    sink.Write(BlockBytes("pt"));
    sink.EndDoc();
    EXPECT_FALSE(sink.TryPut(BlockBytes("late")));
    EXPECT_EQ(ReadJob(sink.LastJobFile()), "kept");
    EXPECT_EQ(FileCount(), 1U);
}

TEST_F(RawFileSinkBlocksTest, TheWriteThatFillsABlockReportsItsFailure) {
    platform::OsFileSystem os;
    platform::FaultInjectingFileSystem files(os);
    RawFileSink sink(Jobs(), files);
    sink.StartDoc("job");
    files.FailCall(platform::FileCall::Write, 1, ENOSPC);
    sink.Write(BlockBytes(Pattern(kBlock - 10, 'x'))); // gathered, not yet written
    try {
        sink.Write(BlockBytes("0123456789"));
        ADD_FAILURE() << "the full block's write did not fail";
    } catch (const EPrinterError& error) {
        EXPECT_EQ(error.ErrorCode(), static_cast<uint32_t>(ENOSPC));
    }
    EXPECT_FALSE(sink.Printing());
    EXPECT_EQ(FileCount(), 0U);
}

} // namespace
} // namespace platform::print
