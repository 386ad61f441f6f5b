// Tests of the settings store: the key tree's case-insensitive names and
// enumeration, paths, round trips through the file, atomic replacement and
// the handling of a corrupt file.
#include "platform/settings/settings_store.h"

#include "platform/files/file_errors.h"
#include "platform/settings/atomic_file.h"
#include "platform/settings/settings_errors.h"
#include "platform/settings/user_settings.h"
#include "settings_test_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace platform::settings {
namespace settings_store_test {
namespace {

using settings_test::TestFolder;

// A missing file reads as the marker "<missing>", so a comparison fails with a readable text, and
// an existing but empty file still gives "" and can be told apart.
std::string ReadText(const std::string& path) { return ReadFileIfExists(path).value_or("<missing>"); }

// Binary mode keeps line ends and control bytes as given. The stream closes on return, so a store
// opened next reads the complete text.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(SettingsKeyTest, NamesCompareWithoutCaseAndKeepFirstSpelling) {
    TestFolder folder;
    SettingsStore store(folder.File("s.qys"));
    SettingsKey& desktop = store.CreateKey("QUILLORY\\Desktop");
    // Creating a path that already exists must hand back the same object, hence the comparison of
    // addresses and not of contents.
    EXPECT_EQ(&desktop, &store.CreateKey("quillory\\DESKTOP"));
    EXPECT_EQ(&desktop, store.OpenKey("Quillory\\desktop"));
    EXPECT_EQ(store.Root().SubKeyNames(), std::vector<std::string>{"QUILLORY"});

    desktop.SetValue("EnterIsTab", SettingsValue::OfString("1"));
    // Overwrites the data of the existing value; its name keeps the spelling of the first call, so
    // one name is listed and its text is "0".
    desktop.SetValue("ENTERISTAB", SettingsValue::OfString("0"));
    EXPECT_EQ(desktop.ValueNames(), std::vector<std::string>{"EnterIsTab"});
    // ASSERT ends the test on a null pointer, before the next line dereferences it.
    ASSERT_NE(desktop.FindValue("enteristab"), nullptr);
    EXPECT_EQ(desktop.FindValue("enteristab")->Text, "0");
    // Letters beyond ASCII fold with the 1252 tables.
    desktop.SetValue("\xC9t\xE9", SettingsValue::OfInteger(1));
    // Stored as É t é and looked up as é T É, so all three letters have the opposite case.
    EXPECT_NE(desktop.FindValue("\xE9T\xC9"), nullptr);
}

TEST(SettingsKeyTest, EnumerationKeepsCreationOrderAndDeleteRemovesSubtree) {
    TestFolder folder;
    SettingsStore store(folder.File("s.qys"));
    store.CreateKey("Printers\\Zeta");
    // Creates the missing parent "alpha" on the way. Below, "Printers" lists "alpha" but not
    // "Deep", because only direct children are enumerated.
    store.CreateKey("Printers\\alpha\\Deep");
    store.CreateKey("Printers\\Mid");
    // Neither a case-sensitive nor a caseless sort gives this order, so a tree that sorted its
    // names would fail here.
    EXPECT_EQ(store.OpenKey("Printers")->SubKeyNames(), (std::vector<std::string>{"Zeta", "alpha", "Mid"}));

    EXPECT_TRUE(store.DeleteKey("PRINTERS\\ALPHA"));
    EXPECT_FALSE(store.KeyExists("Printers\\alpha\\Deep"));
    EXPECT_FALSE(store.DeleteKey("Printers\\alpha"));
    // The empty path names the root, as OpenKey("") shows in the path test, and the root cannot be
    // deleted.
    EXPECT_FALSE(store.DeleteKey(""));
    EXPECT_EQ(store.OpenKey("Printers")->SubKeyNames(), (std::vector<std::string>{"Zeta", "Mid"}));

    SettingsKey& key = store.CreateKey("V");
    key.SetValue("b", SettingsValue::OfString("x"));
    key.SetValue("a", SettingsValue::OfString("y"));
    // The name is matched without case, so "B" removes "b"; the second call finds nothing and
    // returns false.
    EXPECT_TRUE(key.DeleteValue("B"));
    EXPECT_FALSE(key.DeleteValue("b"));
    EXPECT_EQ(key.ValueNames(), std::vector<std::string>{"a"});
}

TEST(SettingsStoreTest, PathsIgnoreOuterSeparatorsAndRefuseEmptyNames) {
    TestFolder folder;
    SettingsStore store(folder.File("s.qys"));
    SettingsKey& key = store.CreateKey("\\Printer\\RA2024\\");
    EXPECT_EQ(&key, store.OpenKey("Printer\\RA2024"));
    EXPECT_EQ(&store.Root(), store.OpenKey(""));
    EXPECT_EQ(&store.Root(), store.OpenKey("\\"));
    // A doubled separator inside a path stands for an empty name. OpenKey answers with a null
    // pointer, as for a missing key, while CreateKey below throws.
    EXPECT_EQ(store.OpenKey("Printer\\\\RA2024"), nullptr);
    EXPECT_EQ(store.OpenKey("Printer\\Missing"), nullptr);
    try {
        store.CreateKey("A\\\\B");
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        // The message repeats the path as the caller gave it: the four backslashes of the literal
        // are two in the text.
        EXPECT_STREQ(e.what(), "Failed to create key A\\\\B");
    }
}

TEST(SettingsStoreTest, EveryKindOfValueSurvivesTheFile) {
    TestFolder folder;
    const std::string path = folder.File("s.qys");
    // The zero byte is appended as a char, because building a string from a literal stops at the
    // first zero and "end" would be lost.
    const std::string awkward = std::string("quote \" back \\ tab \t nl \n caf\xE9 nul ") + '\0' + "end";
    {
        // The inner scope destroys this store before the second one opens the path, so everything
        // checked below comes from the file and not from shared memory.
        SettingsStore store(path);
        SettingsKey& key = store.CreateKey("QUILLORY\\Printer\\RA2024");
        key.SetValue("GDIForm", SettingsValue::OfString(awkward));
        // An empty name is a valid value name. It has to survive the file and keep its place in
        // the order, second after "GDIForm".
        key.SetValue("", SettingsValue::OfString("default value"));
        SettingsValue expand = SettingsValue::OfString("%HOME%\\x");
        // The value is built as a plain string and its kind is changed afterwards, so the text
        // "%HOME%\x" is stored with its variable unexpanded.
        expand.Kind = ValueKind::ExpandString;
        key.SetValue("Exp", expand);
        // Both ends of the 32-bit range must load. One more than the maximum, 2147483648, is
        // refused as a bad integer in the corrupt file test.
        key.SetValue("Min", SettingsValue::OfInteger(INT32_MIN));
        key.SetValue("Max", SettingsValue::OfInteger(INT32_MAX));
        key.SetValue("Bytes", SettingsValue::OfBinary({0x00, 0xFF, 0x7F}));
        key.SetValue("Empty", SettingsValue::OfBinary({}));
        // A key without values needs an entry of its own in the file, or it would be gone after
        // loading.
        store.CreateKey("Empty\\Key");
        store.Root().SetValue("RootValue", SettingsValue::OfString(""));
        store.Flush();
    }
    SettingsStore store(path);
    // An empty problem text means that the file loaded; otherwise it holds the message for the
    // user.
    EXPECT_EQ(store.LoadProblem(), "");
    const SettingsKey* key = store.OpenKey("quillory\\printer\\ra2024");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ValueNames(), (std::vector<std::string>{"GDIForm", "", "Exp", "Min", "Max", "Bytes", "Empty"}));
    EXPECT_EQ(key->FindValue("GDIForm")->Text, awkward);
    EXPECT_EQ(key->FindValue("")->Text, "default value");
    EXPECT_EQ(key->FindValue("Exp")->Kind, ValueKind::ExpandString);
    EXPECT_EQ(*key->FindValue("Min"), SettingsValue::OfInteger(INT32_MIN));
    EXPECT_EQ(*key->FindValue("Max"), SettingsValue::OfInteger(INT32_MAX));
    EXPECT_EQ(*key->FindValue("Bytes"), SettingsValue::OfBinary({0x00, 0xFF, 0x7F}));
    EXPECT_EQ(*key->FindValue("Empty"), SettingsValue::OfBinary({}));
    EXPECT_TRUE(store.KeyExists("Empty\\Key"));
    EXPECT_EQ(store.Root().FindValue("rootvalue")->Text, "");
    // Loading and looking up are not changes. If loading set the flag, merely opening a store
    // would cause the file to be written again.
    EXPECT_FALSE(store.Changed());
}

TEST(SettingsStoreTest, FlushWritesOnlyAfterAChangeAndCreatesTheFolder) {
    TestFolder folder;
    const std::string path = folder.File("deeper/still/s.qys");
    SettingsStore store(path);
    // Nothing has changed yet, so this flush must create no file. The folders "deeper" and "still"
    // are missing too, and the flush after CreateKey has to make them.
    store.Flush();
    EXPECT_FALSE(std::filesystem::exists(path));
    store.CreateKey("A");
    EXPECT_TRUE(store.Changed());
    store.Flush();
    EXPECT_FALSE(store.Changed());
    EXPECT_EQ(ReadText(path), "QUILLORY SETTINGS 1\nkey \"A\"\n");
    // The change is made through a key, not through the store, yet the next flush must notice it
    // and write the file.
    store.OpenKey("A")->SetValue("n", SettingsValue::OfInteger(-5));
    store.OpenKey("A")->SetValue("b", SettingsValue::OfBinary({0xAB}));
    store.Flush();
    // Values follow the line of their key in creation order, integers in decimal and bytes as
    // lower-case hex pairs, so 0xAB is written as ab.
    EXPECT_EQ(ReadText(path), "QUILLORY SETTINGS 1\nkey \"A\"\nvalue \"n\" integer -5\nvalue \"b\" binary ab\n");
}

// Flush is not called here. The store is a temporary that dies at the end of its statement, after
// SetValue has used the key it owns, and its destructor does the saving.
TEST(SettingsStoreTest, DestructorSavesPendingChanges) {
    TestFolder folder;
    const std::string path = folder.File("s.qys");
    { SettingsStore(path).CreateKey("Kept").SetValue("v", SettingsValue::OfString("1")); }
    SettingsStore again(path);
    ASSERT_NE(again.OpenKey("Kept"), nullptr);
    EXPECT_EQ(again.OpenKey("Kept")->FindValue("v")->Text, "1");
}

TEST(SettingsStoreTest, AFailedFlushLeavesTheOldFileAndNoTemporaryFile) {
    TestFolder folder;
    const std::string path = folder.File("s.qys");
    SettingsStore store(path);
    store.CreateKey("First");
    store.Flush();
    const std::string before = ReadText(path);

    // This change is pending when the folder becomes read-only, so the failed flush has something
    // to lose.
    store.CreateKey("Second");
    ::chmod(folder.Path().c_str(), 0500);
    // Asks the system whether writing is really refused, since the mode alone does not stop every
    // user.
    bool refused = ::access(folder.Path().c_str(), W_OK) != 0; // root ignores the mode
    if (refused) {
        // EXPECT and not ASSERT: the test must go on to restore the folder mode, or the folder's
        // files could not be removed at the end.
        EXPECT_THROW(store.Flush(), EInOutError);
    }
    ::chmod(folder.Path().c_str(), 0700);
    if (!refused) GTEST_SKIP() << "running with rights that ignore folder permissions";

    EXPECT_EQ(ReadText(path), before);
    // A failed flush keeps the change flag set, so the plain retry on the next line writes
    // "Second".
    EXPECT_TRUE(store.Changed());
    store.Flush();
    EXPECT_NE(ReadText(path).find("Second"), std::string::npos);
    int files = 0;
    // Each regular file adds one. A leftover temporary file beside s.qys would make the count two.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(AtomicFileTest, ReplacementKeepsPermissionsAndLeavesNoTemporaryFile) {
    TestFolder folder;
    const std::string path = folder.File("f.ini");
    EXPECT_FALSE(ReadFileIfExists(path).has_value());
    WriteFileAtomically(path, "one");
    ::chmod(path.c_str(), 0640);
    // The mode was changed between the two writes. The second must carry 0640 over to the new
    // contents and not fall back to the default for new files.
    WriteFileAtomically(path, "two");
    EXPECT_EQ(ReadText(path), "two");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the nine permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
    // Unlike the flush of a store, this function does not create missing folders; it throws.
    EXPECT_THROW(WriteFileAtomically(folder.File("no/such/folder/f"), "x"), EInOutError);
}

TEST(AtomicFileTest, AFailedRenameRemovesTheTemporaryFile) {
    TestFolder folder;
    // A non-empty folder cannot be replaced by a file.
    const std::string path = folder.File("occupied");
    std::filesystem::create_directories(path + "/inside");
    EXPECT_THROW(WriteFileAtomically(path, "x"), EInOutError);
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    int entries = 0;
    // Counts entries of every type but does not descend, so "occupied" is the one entry expected
    // and "inside" is not counted.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(SettingsStoreTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"foreign file", "[Desktop]\nEnterIsTab=1\n", "line 1: not a settings file"},
        {"empty file", "", "line 1: empty file"},
        {"truncated quote", "QUILLORY SETTINGS 1\nkey \"A\nvalue", "line 2: unterminated quoted text"},
        {"bad integer", "QUILLORY SETTINGS 1\nvalue \"n\" integer 12x\n", "line 2: bad integer"},
        {"integer overflow", "QUILLORY SETTINGS 1\nvalue \"n\" integer 2147483648\n", "line 2: bad integer"},
        {"odd hex", "QUILLORY SETTINGS 1\nvalue \"b\" binary abc\n", "line 2: odd number of hex digits"},
        {"unknown kind", "QUILLORY SETTINGS 1\nvalue \"b\" float 1.5\n", "line 2: unknown value kind"},
        {"empty key name", "QUILLORY SETTINGS 1\nkey \"A\\\\\\\\B\"\n", "line 2: invalid key path"},
        {"unknown entry", "QUILLORY SETTINGS 1\nkey \"A\"\njunk here\n", "line 3: unknown entry"},
        {"raw control byte", "QUILLORY SETTINGS 1\nkey \"A\tB\"\n", "line 2: unescaped character in quoted text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The path depends on the test's name, so each round gets the same folder emptied again.
        // It is declared before the store and therefore outlives it.
        TestFolder folder;
        const std::string path = folder.File("s.qys");
        WriteText(path, c.text);
        // Number 1 is already taken, so the store must choose corrupt-2 and leave the older file
        // untouched.
        WriteText(path + ".corrupt-1", "an older casualty");

        SettingsStore store(path);
        EXPECT_TRUE(store.Root().SubKeyNames().empty());
        EXPECT_TRUE(store.Root().ValueNames().empty());
        EXPECT_EQ(store.LoadProblem(), "The settings file \"" + path + "\" could not be read (" + c.reason +
                                           "). It was kept as \"" + path + ".corrupt-2\" and the settings start empty.");
        EXPECT_EQ(ReadText(path + ".corrupt-2"), c.text);
        EXPECT_EQ(ReadText(path + ".corrupt-1"), "an older casualty");
        // The bad file is moved and not copied, which leaves the path free for the fresh settings
        // written below.
        EXPECT_FALSE(std::filesystem::exists(path));

        store.CreateKey("Fresh");
        store.Flush();
        EXPECT_EQ(SettingsStore(path).LoadProblem(), "");
    }
}

TEST(UserSettingsTest, ConfigFolderFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because later setenv calls may invalidate the pointers from getenv.
    // The environment belongs to the whole process, so it is restored at the end.
    std::string savedXdg = oldXdg ? oldXdg : "";
    std::string savedHome = oldHome ? oldHome : "";

    ::setenv("HOME", "/home/pat", 1);
    ::setenv("XDG_CONFIG_HOME", "/xdg/conf/", 1);
    // The trailing slash of the variable must not lead to a doubled one in the result.
    EXPECT_EQ(UserConfigFolder(), "/xdg/conf/quillory");
    EXPECT_EQ(UserSettingsFilePath(), "/xdg/conf/quillory/settings.qys");
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored
    EXPECT_EQ(UserConfigFolder(), "/home/pat/.config/quillory");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserConfigFolder(), "/home/pat/.config/quillory");

    // No else is needed, since the variable was unset above. HOME still holds the test's value and
    // has to be removed if it was not set before.
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
    else ::unsetenv("HOME");
}

} // namespace
} // namespace settings_store_test
} // namespace platform::settings
