// The system directory: its 5-byte entries byte for byte against a fixture
// worked out by hand, a round trip through page 2 of the fake page store,
// and the refusal of a directory that does not land on page 2.
#include "engine/storage/disk/system_directory.h"
#include "engine/storage/disk/system_files_errors.h"
#include "engine/storage/format/page_types.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zod {
namespace system_directory_test {
namespace {

using zod::testing::MapPageManager;
using zod::testing::NativeErrorOf;

constexpr int32_t kSystem = TZODPageManager::SystemSessionID;

TEST(SystemDirectoryTest, EntriesAreFiveBytesKindThenPageLittleEndian) {
    const std::vector<TZODSystemDirectoryEntry> entries = {
        {kSystemFileActiveSessions, 3}, {kSystemFileTableList, 0x01020304}, {kSystemFileTableList, -1}};
    const std::vector<uint8_t> expected = {
        0x02, 0x03, 0x00, 0x00, 0x00, //
        0x01, 0x04, 0x03, 0x02, 0x01, //
        0x01, 0xFF, 0xFF, 0xFF, 0xFF, //
    };
    EXPECT_EQ(EncodeSystemDirectory(entries), expected);
    EXPECT_EQ(DecodeSystemDirectory(expected), entries);
    // A partial entry at the end is not an entry.
    std::vector<uint8_t> longer = expected;
    longer.push_back(0x02);
    EXPECT_EQ(DecodeSystemDirectory(longer), entries);
    EXPECT_TRUE(EncodeSystemDirectory({}).empty());
}

TEST(SystemDirectoryTest, CreatedOnPageTwoSavedAndOpenedAgain) {
    MapPageManager pm;
    pm.Store(0, ptPFS, 0);
    pm.Store(1, ptEAM, 0);
    TZODSystemDirectory directory(pm);
    directory.CreateDirectory();
    directory.AddEntry(kSystemFileActiveSessions, 3);
    directory.AddEntry(kSystemFileTableList, 4);
    directory.SaveDirectory();
    pm.ApplyChanges(kSystem);

    // The stored page: internal file header (10, size 10, 10, none), then
    // the entries.
    const std::vector<uint8_t>& image = pm.stored.at(2);
    const std::vector<uint8_t> stored(image.begin() + 40, image.begin() + 40 + 20);
    const std::vector<uint8_t> expected = {
        10, 10, 0, 0, 0, 10, 0, 0, 0, 0, //
        2,  3,  0, 0, 0,                 //
        1,  4,  0, 0, 0,
    };
    EXPECT_EQ(stored, expected);

    TZODSystemDirectory reopened(pm);
    reopened.OpenDirectory();
    EXPECT_EQ(reopened.Entries(), directory.Entries());
    EXPECT_EQ(reopened.FindEntry(kSystemFileActiveSessions), 3);
    EXPECT_EQ(reopened.FindEntry(kSystemFileTableList), 4);
    EXPECT_EQ(reopened.FindEntry(7), -1);

    // More entries than one page holds; only the first of a kind is found.
    for (int32_t page = 5; page < 12; ++page) reopened.AddEntry(kSystemFileTableList, page);
    reopened.SaveDirectory();
    pm.ApplyChanges(kSystem);
    TZODSystemDirectory third(pm);
    third.OpenDirectory();
    EXPECT_EQ(third.Entries(), reopened.Entries());
    EXPECT_EQ(third.Entries().size(), 9u);
    EXPECT_EQ(third.FindEntry(kSystemFileTableList), 4);
}

TEST(SystemDirectoryTest, EmptyDirectoryOpensWithoutEntries) {
    MapPageManager pm;
    pm.Store(0, ptPFS, 0);
    pm.Store(1, ptEAM, 0);
    TZODSystemDirectory directory(pm);
    directory.CreateDirectory();
    pm.ApplyChanges(kSystem);
    TZODSystemDirectory reopened(pm);
    reopened.OpenDirectory();
    EXPECT_TRUE(reopened.Entries().empty());
    EXPECT_EQ(reopened.FindEntry(kSystemFileTableList), -1);
}

TEST(SystemDirectoryTest, DirectoryElsewhereThanPageTwoIsRefused) {
    MapPageManager pm; // the first page allocated is page 0
    TZODSystemDirectory directory(pm);
    try {
        directory.CreateDirectory();
        ADD_FAILURE() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrSystemDirectoryMisplaced);
        EXPECT_NE(std::string(e.what()).find("SystemDirectoryPageNo=2. Real PageNo=0."), std::string::npos)
            << e.what();
    }
    pm.CancelChanges(kSystem);
    // The object is closed again and can be created anew.
    pm.Store(0, ptPFS, 0);
    pm.Store(1, ptEAM, 0);
    EXPECT_EQ(NativeErrorOf([&] { directory.CreateDirectory(); }), 0);
}

} // namespace
} // namespace system_directory_test
} // namespace zod
