// Tests of the INI-shaped view of the settings store: sections as key
// paths, every value written as text, and the reading rules (defaults,
// integers, Booleans, wrong types).
#include "platform/settings/reg_ini_file.h"

#include "platform/settings/settings_errors.h"
#include "settings_test_folder.h"

#include <gtest/gtest.h>

namespace platform::settings {
namespace reg_ini_file_test {
namespace {

using settings_test::TestFolder;

TEST(RegIniFileTest, WritesEveryValueAsTextUnderTheRootKey) {
    TestFolder folder;
    SettingsStore store(folder.File("s.qys"));
    {
        RegIniFile ini(store, "QUILLORY");
        ini.WriteBool("Desktop", "EnterIsTab", true);
        ini.WriteBool("Desktop", "MAPIMail", false);
        ini.WriteInteger("Printer", "VReg", -12);
        ini.WriteString("Printer\\RA2024", "GDIForm", "Office Laser");
        ini.WriteString("", "AtRoot", "x");
    }
    EXPECT_FALSE(store.Changed()); // the view flushed when it closed
    SettingsStore reread(store.FilePath());
    const SettingsKey* desktop = reread.OpenKey("QUILLORY\\Desktop");
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(*desktop->FindValue("EnterIsTab"), SettingsValue::OfString("1"));
    EXPECT_EQ(*desktop->FindValue("MAPIMail"), SettingsValue::OfString("0"));
    EXPECT_EQ(*reread.OpenKey("QUILLORY\\Printer")->FindValue("VReg"), SettingsValue::OfString("-12"));
    ASSERT_TRUE(reread.KeyExists("QUILLORY\\Printer\\RA2024"));
    EXPECT_EQ(reread.OpenKey("QUILLORY\\Printer\\RA2024")->FindValue("gdiform")->Text, "Office Laser");
    EXPECT_EQ(reread.OpenKey("QUILLORY")->FindValue("AtRoot")->Text, "x");
}

TEST(RegIniFileTest, OpeningCreatesTheRootKeyAndSectionsComeOnFirstWrite) {
    TestFolder folder;
    SettingsStore store(folder.File("s.qys"));
    RegIniFile ini(store, "QUILLORY");
    EXPECT_TRUE(store.KeyExists("QUILLORY"));
    EXPECT_EQ(ini.ReadString("Desktop", "X", "d"), "d");
    EXPECT_FALSE(ini.SectionExists("Desktop"));
    ini.WriteString("Nudge\\RA2024\\1099-NEC", "OHOffset", "3");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"Nudge"});
    EXPECT_EQ(ini.ReadSections("nudge\\ra2024"), std::vector<std::string>{"1099-NEC"});
    EXPECT_EQ(ini.ReadSection("NUDGE\\RA2024\\1099-nec"), std::vector<std::string>{"OHOffset"});
    EXPECT_THROW(ini.WriteString("A\\\\B", "x", "1"), ERegistryException);
}

TEST(RegIniFileTest, ReadingRules) {
    TestFolder folder;
    SettingsStore store(folder.File("s.qys"));
    SettingsKey& hints = store.CreateKey("QUILLORY\\Hints");
    auto put = [&](const char* name, const char* text) { hints.SetValue(name, SettingsValue::OfString(text)); };
    put("Empty", "");
    put("Number", "42");
    put("Negative", "-7");
    put("Padded", "  15");
    put("Hex", "$10");
    put("Trailing", "15 ");
    put("Word", "abc");
    put("Float", "1.5");
    put("Huge", "2147483648");
    put("Zero", "0");
    put("One", "1");
    put("Seven", "7");
    RegIniFile ini(store, "QUILLORY");

    struct IntCase {
        const char* ident;
        int32_t expected;
    };
    const IntCase ints[] = {
        {"Missing", -1}, {"Empty", -1},   {"Number", 42}, {"Negative", -7}, {"Padded", 15},
        {"Hex", 16},     {"Trailing", -1}, {"Word", -1},   {"Float", -1},    {"Huge", -1},
    };
    for (const IntCase& c : ints) EXPECT_EQ(ini.ReadInteger("Hints", c.ident, -1), c.expected) << c.ident;
    EXPECT_EQ(ini.ReadInteger("NoSuchSection", "Number", 5), 5);

    struct BoolCase {
        const char* ident;
        bool defaultValue;
        bool expected;
    };
    const BoolCase bools[] = {
        {"Zero", true, false}, {"One", false, true},   {"Seven", false, true}, {"Word", true, true},
        {"Word", false, false}, {"Missing", true, true}, {"Missing", false, false}, {"Empty", true, true},
    };
    for (const BoolCase& c : bools)
        EXPECT_EQ(ini.ReadBool("hints", c.ident, c.defaultValue), c.expected) << c.ident << " " << c.defaultValue;

    EXPECT_EQ(ini.ReadString("Hints", "Empty", "default"), "");
    EXPECT_EQ(ini.ReadString("HINTS", "number", "default"), "42");
    EXPECT_EQ(ini.ReadString("Hints", "Missing", "default"), "default");
}

TEST(RegIniFileTest, AValueOfTheWrongTypeRaises) {
    TestFolder folder;
    SettingsStore store(folder.File("s.qys"));
    SettingsKey& key = store.CreateKey("QUILLORY\\Desktop");
    key.SetValue("Typed", SettingsValue::OfInteger(1));
    key.SetValue("Blob", SettingsValue::OfBinary({1}));
    RegIniFile ini(store, "QUILLORY");
    try {
        ini.ReadString("Desktop", "Typed", "");
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'Typed'");
    }
    EXPECT_THROW(ini.ReadInteger("Desktop", "Typed", 0), ERegistryException);
    EXPECT_THROW(ini.ReadBool("Desktop", "Typed", false), ERegistryException);
    EXPECT_THROW(ini.ReadInteger("Desktop", "Blob", 0), ERegistryException);
    EXPECT_THROW(ini.ReadString("Desktop", "Blob", ""), ERegistryException);
}

TEST(RegIniFileTest, EraseSectionAndDeleteKey) {
    TestFolder folder;
    SettingsStore store(folder.File("s.qys"));
    RegIniFile ini(store, "QUILLORY");
    ini.WriteString("Forms\\RA2024\\Grid", "Sort", "Name");
    ini.WriteString("Forms", "A", "1");
    ini.WriteString("Forms", "B", "2");
    ini.DeleteKey("forms", "a");
    ini.DeleteKey("forms", "missing");
    EXPECT_EQ(ini.ReadSection("Forms"), std::vector<std::string>{"B"});
    ini.EraseSection("FORMS");
    EXPECT_FALSE(ini.SectionExists("Forms\\RA2024\\Grid"));
    EXPECT_TRUE(store.KeyExists("QUILLORY"));
    ini.EraseSection("Missing");
}

} // namespace
} // namespace reg_ini_file_test
} // namespace platform::settings
