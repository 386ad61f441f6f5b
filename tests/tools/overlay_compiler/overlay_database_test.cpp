// Tests of writing the forms-overlay database: the table and index the
// program's loader expects, replacing an older file whole, and a refused
// set of images leaving the older file untouched.
#include "tools/overlay_compiler/overlay_database.h"

#include "tools/overlay_compiler/layout_error.h"
#include "tools/overlay_compiler/layout_metafile_canvas.h"

#include "datamodel/data_module.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/dataset/binary_fields.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace overlay {
namespace {

CompiledImage SmallImage(const std::string& id, double width) {
    return CompileLayout("image " + id + " " + std::to_string(width) + " 1\nline 0 0 0.5 0.5\n", id + ".layout");
}

// FORMID -> EMF of every record, read with the engine the way the program
// opens the file (current-year password, read-only), walking IX_FORMID.
std::map<std::string, std::vector<uint8_t>> StoredImages(const std::string& file) {
    zod::TZODDatabase database;
    database.SetDatabaseName("OverlayDatabaseTestReader");
    database.SetDatabaseFileName(file);
    database.Password = std::string(datamodel::kCurrentYearPassword);
    database.ReadOnly = true;
    database.SilentMode = true;
    database.Open();
    std::map<std::string, std::vector<uint8_t>> images;
    {
        zod::TZODTable forms;
        forms.SetDatabaseName("OverlayDatabaseTestReader");
        forms.SetTableName("Forms");
        forms.SetIndexName("IX_FORMID");
        forms.Open();
        for (forms.First(); !forms.Eof(); forms.Next()) {
            const std::string bytes = forms.FieldByName("EMF").AsString();
            images[forms.FieldByName("FORMID").AsString()] = std::vector<uint8_t>(bytes.begin(), bytes.end());
        }
    }
    database.Close();
    return images;
}

std::string FileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OverlayDatabaseTest, TheImagesAreStoredUnderTheirIdsAndANewWriteReplacesTheOldFile) {
    platform::testing::TempDir folder;
    const std::string target = folder.File("GDIFORMS.ZOD");
    const std::vector<CompiledImage> first = {SmallImage("B21", 2), SmallImage("1096", 3)};
    WriteOverlayDatabase(first, target);
    std::map<std::string, std::vector<uint8_t>> stored = StoredImages(target);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored["1096"], first[1].Bytes);
    EXPECT_EQ(stored["B21"], first[0].Bytes);

    const std::vector<CompiledImage> second = {SmallImage("W9", 4)};
    WriteOverlayDatabase(second, target);
    stored = StoredImages(target);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored["W9"], second[0].Bytes);
    EXPECT_FALSE(std::filesystem::exists(target + ".new"));
}

// Two ids that differ only in letter case count as the same id: which image
// a look-up found would otherwise depend on the index's collation.
TEST(OverlayDatabaseTest, AnIdGivenTwiceIsRefusedAndTheOldFileStays) {
    platform::testing::TempDir folder;
    const std::string target = folder.File("GDIFORMS.ZOD");
    WriteOverlayDatabase(std::vector<CompiledImage>{SmallImage("1096", 2)}, target);
    const std::string before = FileBytes(target);
    const std::vector<CompiledImage> clash = {SmallImage("B21", 2), SmallImage("W9", 2), SmallImage("b21", 3)};
    try {
        WriteOverlayDatabase(clash, target);
        ADD_FAILURE() << "no fault";
    } catch (const ELayoutError& error) {
        EXPECT_EQ(error.Message(), "image id 'b21' given twice");
    }
    EXPECT_EQ(FileBytes(target), before);
    EXPECT_FALSE(std::filesystem::exists(target + ".new"));
}

// A work file left behind by an interrupted run does not stop the next one.
TEST(OverlayDatabaseTest, AStaleWorkFileIsReplaced) {
    platform::testing::TempDir folder;
    const std::string target = folder.File("GDIFORMS.ZOD");
    std::ofstream(target + ".new") << "half-written";
    WriteOverlayDatabase(std::vector<CompiledImage>{SmallImage("B22", 2)}, target);
    EXPECT_EQ(StoredImages(target).count("B22"), 1u);
    EXPECT_FALSE(std::filesystem::exists(target + ".new"));
}

} // namespace
} // namespace overlay
