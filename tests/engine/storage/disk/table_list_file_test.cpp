// The table list: its 272-byte entries byte for byte against a fixture
// worked out by hand, names cut to 255 characters and compared without
// ASCII case, the order of entries through adds, renames and deletes, a
// round trip through the fake page store, and the errors by native code.
#include "engine/storage/disk/internal_file_errors.h"
#include "engine/storage/disk/system_files_errors.h"
#include "engine/storage/disk/table_list_file.h"
#include "engine/storage/format/page_types.h"
#include "tests/engine/storage/pages/map_page_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zod {
namespace table_list_file_test {
namespace {

using zod::testing::MapPageManager;
using zod::testing::NativeErrorOf;

// The page changes of the list are applied, and its file read back, under this session.
constexpr int32_t kSystem = TZODPageManager::SystemSessionID;

// The fixture: "Ab", TableID 0x12345678, MetadataStart 2, HeaderStart
// 0x0100, LocksID -1.
std::vector<uint8_t> HandWorkedEntry() {
    // One length byte and 255 name bytes put the numbers at offset 256; four of 4 bytes each end
    // the entry at 272. The zero fill is the expected padding after the name.
    std::vector<uint8_t> bytes(272, 0);
    bytes[0] = 2;
    bytes[1] = 'A';
    bytes[2] = 'b';
    // Little-endian, lowest byte first, in the order of the entry's fields.
    const uint8_t numbers[16] = {0x78, 0x56, 0x34, 0x12, // 0x12345678
                                 0x02, 0x00, 0x00, 0x00,        // 2
                                 0x00, 0x01, 0x00, 0x00,        // 0x0100
                                 0xFF, 0xFF, 0xFF, 0xFF};       // -1
    for (size_t i = 0; i < 16; ++i) bytes[256 + i] = numbers[i];
    return bytes;
}

TEST(TableListFileTest, EntriesAreLengthNameZerosThenFourNumbers) {
    const std::vector<TZODTableListEntry> entries = {{"Ab", 0x12345678, 2, 0x0100, -1}};
    const std::vector<uint8_t> expected = HandWorkedEntry();
    EXPECT_EQ(EncodeTableList(entries), expected);
    EXPECT_EQ(DecodeTableList(expected), entries);

    // Bytes past the name's length are not part of it.
    std::vector<uint8_t> dirty = expected;
    // Offset 3 is the first byte after "Ab" and 255 the last of the name field. Decoding must stop
    // at the length of 2 and ignore both.
    dirty[3] = 'x';
    dirty[255] = 0x7F;
    EXPECT_EQ(DecodeTableList(dirty), entries);
}

TEST(TableListFileTest, LongNamesAreCutTo255Characters) {
    std::string full(255, 'n');
    // A running alphabet instead of one repeated letter, so that a shifted or misplaced character
    // is noticed.
    for (size_t i = 0; i < full.size(); ++i) full[i] = static_cast<char>('a' + i % 26);
    const std::string longer = full + std::string(45, 'z'); // 300 characters
    const std::vector<uint8_t> bytes = EncodeTableList(std::vector<TZODTableListEntry>{{longer, 1, 2, 3, 4}});
    ASSERT_EQ(bytes.size(), 272u);
    // 255 is the most the length byte can hold; an uncut 300 would wrap to 44.
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 256), full);
    EXPECT_EQ(bytes[256], 1); // the name did not run into the numbers
    EXPECT_EQ(DecodeTableList(bytes)[0].TableName, full);
}

TEST(TableListFileTest, NamesCompareWithoutAsciiCase) {
    struct Case {
        std::string a;
        std::string b;
        bool same;
    };
    const std::string base(255, 'q');
    // "@" and "`" differ only in bit 0x20, as "A" and "a" do, and so do 0xC4 and 0xE4; folding by
    // that bit alone would wrongly match them. Names are compared after the cut to 255, so tails
    // beyond it make no difference.
    const Case cases[] = {
        {"Clients", "CLIENTS", true},
        {"clients", "Clients1", false},
        {"a_b", "A_B", true},
        {"\xC4rger", "\xE4rger", false}, // only ASCII letters fold
        {"@", "`", false},
        {base + "tail", base + "other tail", true},
        {base, base + "x", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(SameTableName(c.a, c.b), c.same);
    }
}

TEST(TableListFileTest, AddFindRenameDeleteKeepTheOrder) {
    MapPageManager pm;
    // This list is never opened: adding, finding, renaming and deleting work on the entries in
    // memory. Loading and saving are what need the open file.
    TZODTableListFile list(pm);
    list.AddTable("Clients", 1, 10, 11, 12);
    list.AddTable("Payers", 2, 20, 21, 22);
    list.AddTable("Forms", 3, 30, 31, 32);
    // The duplicate check ignores case as well, and the refused entry must not be left in the
    // list.
    EXPECT_EQ(NativeErrorOf([&] { list.AddTable("PAYERS", 9, 0, 0, 0); }), kErrTableListDuplicate);
    EXPECT_EQ(list.Entries().size(), 3u);

    int32_t id = 0, metadata = 0, header = 0, locks = 0;
    list.FindTable("payers", id, metadata, header, locks);
    EXPECT_EQ((std::vector<int32_t>{id, metadata, header, locks}), (std::vector<int32_t>{2, 20, 21, 22}));
    EXPECT_TRUE(list.TableExists("FORMS"));
    // "Form" is only a prefix of "Forms"; the whole name has to match.
    EXPECT_FALSE(list.TableExists("Form"));

    // Renaming keeps the entry's place and its numbers, and deleting closes the gap: Clients,
    // Payers, Forms becomes Recipients, Forms.
    list.RenameTable("PAYERS", "Recipients");
    list.DeleteTable("clients");
    std::vector<std::string> names;
    for (const auto& e : list.Entries()) names.push_back(e.TableName);
    EXPECT_EQ(names, (std::vector<std::string>{"Recipients", "Forms"}));
    EXPECT_FALSE(list.TableExists("Payers"));
    list.FindTable("recipients", id, metadata, header, locks);
    EXPECT_EQ(id, 2);

    // A 300-character name is kept and found as its first 255.
    const std::string longName = std::string(255, 'L') + std::string(45, 'x');
    list.AddTable(longName, 4, 40, 41, 42);
    EXPECT_EQ(list.Entries().back().TableName, std::string(255, 'L'));
    // Differs from the stored name in case and in the tail, and still matches by its first 255
    // characters.
    EXPECT_TRUE(list.TableExists(std::string(255, 'l') + "other"));
    EXPECT_EQ(NativeErrorOf([&] { list.AddTable(std::string(255, 'L'), 5, 0, 0, 0); }), kErrTableListDuplicate);
    list.RenameTable(std::string(255, 'L'), std::string(300, 'R'));
    EXPECT_EQ(list.Entries().back().TableName, std::string(255, 'R'));

    // The three calls raise the same message text, so the native code is what tells them apart.
    // The lambdas capture the locals above by reference.
    const std::pair<int32_t, std::function<void()>> missing[] = {
        {kErrTableListFindMissing, [&] { list.FindTable("None", id, metadata, header, locks); }},
        {kErrTableListRenameMissing, [&] { list.RenameTable("None", "Other"); }},
        {kErrTableListDeleteMissing, [&] { list.DeleteTable("None"); }},
    };
    for (const auto& [code, call] : missing) {
        try {
            call();
            ADD_FAILURE() << "no error for " << code;
        } catch (const EZODException& e) {
            EXPECT_EQ(e.NativeError(), code);
            EXPECT_NE(std::string(e.what()).find("Table 'None' not exists."), std::string::npos) << e.what();
        }
    }
}

TEST(TableListFileTest, SavedListLoadsInOrder) {
    MapPageManager pm;
    TZODTableListFile list(pm);
    // Creating returns the start page that opening needs and leaves the list closed, so
    // OpenTableList has to follow.
    const int32_t start = list.CreateTableList();
    EXPECT_FALSE(list.IsOpen());
    pm.ApplyChanges(kSystem);

    list.OpenTableList(start);
    // A second open without a close is refused, even for the same start page.
    EXPECT_EQ(NativeErrorOf([&] { list.OpenTableList(start); }), kErrTableListAlreadyOpen);
    list.LoadTableList();
    EXPECT_TRUE(list.Entries().empty());
    list.AddTable("Zeta", 1, 10, 11, 12);
    list.AddTable("Alpha", 2, 20, 21, 22);
    list.AddTable(std::string(300, 'm'), 3, 30, 31, 32);
    list.RenameTable("zeta", "Omega");
    // Changes reach the file only here; the apply that follows stores the pages.
    list.SaveTableList();
    pm.ApplyChanges(kSystem);

    TZODTableListFile reopened(pm);
    reopened.OpenTableList(start);
    // The old content checks that GetTablesList replaces the names instead of appending to them.
    TZODStringList names{"stale"};
    // No LoadTableList comes before this: the call reads the list itself and fills Entries() too,
    // as the comparison below shows. The names come in the order they were added, Omega before
    // Alpha, not sorted.
    reopened.GetTablesList(names);
    EXPECT_EQ(names, (TZODStringList{"Omega", "Alpha", std::string(255, 'm')}));
    EXPECT_EQ(reopened.Entries(), list.Entries());

    // Deterministic bytes: the stored content is exactly the encoding.
    TZODInternalDBTransactedAccessFile file(pm, ptTableList);
    // Reads the 3 * 272 = 816 bytes through the internal file directly, so the list's own decoding
    // cannot hide a difference.
    file.Open(start);
    std::vector<uint8_t> content(3 * 272);
    file.ReadFile(kSystem, content, true);
    EXPECT_EQ(content, EncodeTableList(list.Entries()));

    reopened.CloseTableList();
    // After closing, load and save raise the internal file's error, not one of the table list's
    // own codes.
    EXPECT_EQ(NativeErrorOf([&] { reopened.LoadTableList(); }), kErrInternalFileClosed);
    EXPECT_EQ(NativeErrorOf([&] { reopened.SaveTableList(); }), kErrInternalFileClosed);
    reopened.OpenTableList(start); // closed, it opens again
}

} // namespace
} // namespace table_list_file_test
} // namespace zod
