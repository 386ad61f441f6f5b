// Tests of INI files with profile-string semantics: how entries are found
// and read, and that writes change only their own line.
#include "platform/settings/ini_file.h"

#include "platform/files/file_errors.h"
#include "platform/settings/atomic_file.h"
#include "settings_test_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace platform::settings {
namespace ini_file_test {
namespace {

using settings_test::TestFolder;

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string ReadText(const std::string& path) { return ReadFileIfExists(path).value_or("<missing>"); }

TEST(IniFileTest, ReadsWithProfileStringSemantics) {
    TestFolder folder;
    const std::string path = folder.File("VOV.INI");
    WriteText(path,
              "orphan=before any section\r\n"
              "; a comment line\r\n"
              "  [ Databases ]  \r\n"
              "RA2024 = C:\\2024DATA\\RA2024.zod  \r\n"
              ";DU2023=commented out\r\n"
              "  DU2023\t=\tD:\\old.zod\r\n"
              "RA2024=second of the same key\r\n"
              "NoEquals\r\n"
              "Quoted=\"  padded  \"\r\n"
              "Single='x'\r\n"
              "Mismatched=\"x'\r\n"
              "Lone=\"\r\n"
              "Empty=\r\n"
              "Equals=a=b\r\n"
              "[databases]\r\n"
              "Later=in a repeated section\r\n"
              "[Other]\r\n"
              "RA2024=other section\r\n"
              "[Broken\r\n"
              "Number= 12\r\n");
    IniFile ini(path);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"databases", "ra2024", "C:\\2024DATA\\RA2024.zod"}, // trimmed, case-insensitive, first match
        {"DATABASES", "DU2023", "D:\\old.zod"},              // tabs trimmed; the comment does not count
        {"Databases", "Quoted", "  padded  "},               // quotes removed, inner blanks kept
        {"Databases", "Single", "x"},
        {"Databases", "Mismatched", "\"x'"},
        {"Databases", "Lone", "\""},
        {"Databases", "Empty", ""},
        {"Databases", "Equals", "a=b"},
        {"Databases", "NoEquals", "dflt"},
        {"Databases", "Later", "dflt"},                      // only the first section of a name counts
        {"Databases", "orphan", "dflt"},
        {"Other", "RA2024", "other section"},
        {"Other", "Number", "12"},                           // "[Broken" is no header
        {"Missing", "RA2024", "dflt"},
        {" Databases\t", "  DU2023 ", "D:\\old.zod"},          // names asked for are trimmed too
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(ini.ReadString("Missing", "X", "trailing   "), "trailing");
    EXPECT_EQ(ini.ReadInteger("Other", "Number", -1), 12);
    EXPECT_EQ(ini.ReadInteger("Other", "RA2024", -1), -1);
    EXPECT_TRUE(ini.ReadBool("Other", "Number", false));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Databases", "Other"}));
    EXPECT_EQ(ini.ReadSection("DATABASES"),
              (std::vector<std::string>{"RA2024", "DU2023", "RA2024", "Quoted", "Single", "Mismatched", "Lone",
                                        "Empty", "Equals"}));
    EXPECT_TRUE(ini.ValueExists("databases", "empty"));
    EXPECT_FALSE(ini.ValueExists("databases", "NoEquals"));
}

TEST(IniFileTest, AMissingFileReadsAsEmpty) {
    TestFolder folder;
    IniFile ini(folder.File("VOV.INI"));
    EXPECT_EQ(ini.ReadString("databases", "RA2024", "Cannot read alias from VOV.INI"), "Cannot read alias from VOV.INI");
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_FALSE(ini.SectionExists("databases"));
}

TEST(IniFileTest, WritesChangeOnlyTheirOwnLine) {
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const Case cases[] = {
        {"new file", "", "databases", "RA2024", "/data/RA2024.zod", "[databases]\nRA2024=/data/RA2024.zod\n"},
        {"replace keeps spelling and neighbours",
         "; top\r\n[Databases]\r\n  ra2024 = old ; not a comment\r\n; mid\r\nDU2023=x\r\n",
         "DATABASES", "RA2024", "new",
         "; top\r\n[Databases]\r\nra2024=new\r\n; mid\r\nDU2023=x\r\n"},
        {"only the first of a repeated key", "[s]\na=1\na=2\n", "s", "A", "9", "[s]\na=9\na=2\n"},
        {"append after the last non-blank line of the section",
         "[a]\nx=1\n; note\n\n\n[b]\ny=2\n", "A", "z", "3",
         "[a]\nx=1\n; note\nz=3\n\n\n[b]\ny=2\n"},
        {"new section at the end", "[a]\nx=1\n\n", "b", "y", "2", "[a]\nx=1\n\n[b]\ny=2\n"},
        {"file without a final line end", "[a]\nx=1", "a", "x", "2", "[a]\nx=2\n"},
        {"empty section", "[a]\n[b]\n", "a", "k", "v", "[a]\nk=v\n[b]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        const std::string path = folder.File("t.ini");
        if (!c.before.empty()) WriteText(path, c.before);
        IniFile(path).WriteString(c.section, c.key, c.value);
        EXPECT_EQ(ReadText(path), c.after);
    }
}

TEST(IniFileTest, DeleteKeyAndEraseSection) {
    TestFolder folder;
    const std::string path = folder.File("t.ini");
    WriteText(path, "[a]\nx=1\n; about a\ny=2\n[B]\nz=3\n[c]\nw=4\n");
    IniFile ini(path);
    ini.DeleteKey("A", "X");
    EXPECT_EQ(ReadText(path), "[a]\n; about a\ny=2\n[B]\nz=3\n[c]\nw=4\n");
    ini.EraseSection("b");
    EXPECT_EQ(ReadText(path), "[a]\n; about a\ny=2\n[c]\nw=4\n");
    ini.DeleteKey("missing", "x");
    ini.EraseSection("missing");
    EXPECT_EQ(ReadText(path), "[a]\n; about a\ny=2\n[c]\nw=4\n");
    ini.WriteInteger("c", "n", -3);
    ini.WriteBool("c", "f", true);
    EXPECT_EQ(ini.ReadInteger("C", "N", 0), -3);
    EXPECT_EQ(ini.ReadString("c", "f", ""), "1");
}

TEST(IniFileTest, WritingIntoAMissingFolderRaises) {
    TestFolder folder;
    IniFile ini(folder.File("no/such/VOV.INI"));
    EXPECT_THROW(ini.WriteString("databases", "RA2024", "x"), EInOutError);
}

} // namespace
} // namespace ini_file_test
} // namespace platform::settings
