// Tests of the PDF writer reset over real settings files: the eleven values
// as a fresh store keeps them (in writing order) and as a new store reads
// them back from the file, values of an earlier job replaced whatever their
// kind, the store's other keys untouched, and the error of a store that
// cannot be written.
#include "shell/pdf_writer_settings.h"

#include "platform/files/file_errors.h"
#include "platform/settings/settings_key.h"
#include "platform/settings/settings_store.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace shell {
namespace {

using platform::settings::SettingsKey;
using platform::settings::SettingsStore;
using platform::settings::SettingsValue;
using Values = std::vector<std::pair<std::string, std::string>>;

// The neutral settings the PDF writer must find, in order.
const Values kNeutral = {
    {"BypassSaveAs", "0"}, {"OutputFile", ""}, {"AddSecurity", "0"}, {"Level", "1"},
    {"UserPassword", ""},  {"MasterPassword", ""}, {"Author", ""},    {"Title", ""},
    {"Subject", ""},       {"Creator", ""},        {"Producer", ""},
};

// The values of `key` as name and text, in the key's order; a value that
// is not a string shows as "<not a string>".
Values StoredValues(const SettingsKey& key) {
    Values values;
    for (const auto& [name, value] : key.Values())
        values.emplace_back(name, value.IsString() ? value.Text : std::string("<not a string>"));
    return values;
}

class PdfWriterSettingsTest : public ::testing::Test {
protected:
    platform::testing::TempDir folder_;
    std::string file_ = folder_.File("settings/user.settings");
};

TEST_F(PdfWriterSettingsTest, WritesTheElevenValuesInOrderAndToTheFile) {
    {
        SettingsStore store(file_);
        ResetPdfWriterSettings(store);
        const SettingsKey* key = store.OpenKey("Software\\RODURID");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(StoredValues(*key), kNeutral);
        // Written through already: nothing is left to save.
        EXPECT_FALSE(store.Changed());
    }
    SettingsStore reread(file_);
    const SettingsKey* key = reread.OpenKey("software\\rodurid");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(StoredValues(*key), kNeutral);
    EXPECT_FALSE(key->HasSubKeys());
}

// An earlier PDF job left its file name, passwords and document properties,
// some of them as integers, in an order of its own, beside a value the
// reset does not know. Each of the eleven is reset in its place; the
// stranger and the rest of the store stay.
TEST_F(PdfWriterSettingsTest, ResetsWhatAnEarlierJobLeft) {
    {
        SettingsStore store(file_);
        SettingsKey& key = store.CreateKey("Software\\RODURID");
        key.SetValue("Title", SettingsValue::OfString("1099 copies"));
        key.SetValue("BypassSaveAs", SettingsValue::OfInteger(1));
        key.SetValue("OutputFile", SettingsValue::OfString("/home/a/PDF/RA2024_ACME01.pdf"));
        key.SetValue("JobCount", SettingsValue::OfString("7"));
        key.SetValue("AddSecurity", SettingsValue::OfString("1"));
        key.SetValue("Level", SettingsValue::OfInteger(2));
        key.SetValue("UserPassword", SettingsValue::OfString("123-45-6789"));
        key.SetValue("MasterPassword", SettingsValue::OfBinary({1, 2, 3}));
        key.SetValue("Author", SettingsValue::OfString("Someone"));
        store.CreateKey("Software\\Other").SetValue("Keep", SettingsValue::OfString("me"));
        store.CreateKey("QUILLORY\\Windows").SetValue("OkayToExit", SettingsValue::OfString("0"));
        store.Flush();
    }
    {
        SettingsStore store(file_);
        ResetPdfWriterSettings(store);
    }
    SettingsStore reread(file_);
    const SettingsKey* key = reread.OpenKey("Software\\RODURID");
    ASSERT_NE(key, nullptr);
    const Values expected = {
        {"Title", ""},        {"BypassSaveAs", "0"}, {"OutputFile", ""},     {"JobCount", "7"},
        {"AddSecurity", "0"}, {"Level", "1"},         {"UserPassword", ""},   {"MasterPassword", ""},
        {"Author", ""},       {"Subject", ""},        {"Creator", ""},        {"Producer", ""},
    };
    EXPECT_EQ(StoredValues(*key), expected);
    const SettingsKey* other = reread.OpenKey("Software\\Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(StoredValues(*other), (Values{{"Keep", "me"}}));
    const SettingsKey* windows = reread.OpenKey("QUILLORY\\Windows");
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(StoredValues(*windows), (Values{{"OkayToExit", "0"}}));
}

// The store's folder cannot be made (a file stands where it should be):
// the caller learns of it, the values are set in memory, and a later flush
// that can write saves them.
TEST_F(PdfWriterSettingsTest, AStoreThatCannotBeWrittenRaisesItsFileError) {
    const std::string blocker = folder_.File("blocker");
    SettingsStore store(blocker + "/user.settings");
    std::ofstream(blocker) << "not a folder";
    EXPECT_THROW(ResetPdfWriterSettings(store), platform::EInOutError);
    const SettingsKey* key = store.OpenKey("Software\\RODURID");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(StoredValues(*key), kNeutral);
    EXPECT_TRUE(store.Changed());
}

} // namespace
} // namespace shell
