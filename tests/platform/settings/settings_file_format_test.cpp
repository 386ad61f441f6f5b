// Tests of the settings file's text form against a model: random trees with
// arbitrary bytes in names and values survive a write and a read, and
// damaged files either read or fail with SettingsFormatError, never
// otherwise (fixed seeds, so every run checks the same cases).
#include "platform/settings/settings_file_format.h"

#include <gtest/gtest.h>

#include <random>

namespace platform::settings {
namespace settings_file_format_test {
namespace {

std::string RandomBytes(std::mt19937& rng, size_t maxLength, bool keyName) {
    std::uniform_int_distribution<size_t> length(keyName ? 1 : 0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text(length(rng), '\0');
    for (char& c : text) {
        do c = static_cast<char>(byte(rng));
        while (keyName && c == '\\');
    }
    return text;
}

SettingsValue RandomValue(std::mt19937& rng) {
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0: return SettingsValue::OfString(RandomBytes(rng, 12, false));
    case 1: {
        SettingsValue v = SettingsValue::OfString(RandomBytes(rng, 12, false));
        v.Kind = ValueKind::ExpandString;
        return v;
    }
    case 2: return SettingsValue::OfInteger(static_cast<int32_t>(rng()));
    default: {
        std::string bytes = RandomBytes(rng, 8, false);
        return SettingsValue::OfBinary(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    }
}

void Fill(std::mt19937& rng, SettingsKey& key, int depth) {
    int values = std::uniform_int_distribution<int>(0, 4)(rng);
    for (int i = 0; i < values; ++i) key.SetValue(RandomBytes(rng, 6, false), RandomValue(rng));
    if (depth == 0) return;
    int subKeys = std::uniform_int_distribution<int>(0, 3)(rng);
    for (int i = 0; i < subKeys; ++i) Fill(rng, key.AddSubKey(RandomBytes(rng, 6, true)), depth - 1);
}

// The same names (as stored), values and sub-keys, in the same order.
void ExpectSameTree(const SettingsKey& expected, const SettingsKey& actual) {
    ASSERT_EQ(expected.Values(), actual.Values()) << "key " << expected.Name();
    ASSERT_EQ(expected.SubKeyNames(), actual.SubKeyNames()) << "key " << expected.Name();
    for (size_t i = 0; i < expected.SubKeys().size(); ++i) ExpectSameTree(*expected.SubKeys()[i], *actual.SubKeys()[i]);
}

TEST(SettingsFileFormatTest, RandomTreesSurviveAWriteAndARead) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        uint64_t changes = 0;
        SettingsKey original("", &changes);
        Fill(rng, original, 3);
        const std::string text = SerializeSettings(original);
        for (unsigned char c : text) ASSERT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << "plain ASCII lines only";
        SettingsKey reread("", &changes);
        ParseSettings(text, reread);
        ExpectSameTree(original, reread);
        EXPECT_EQ(SerializeSettings(reread), text);
    }
}

TEST(SettingsFileFormatTest, DamagedFilesReadOrFailCleanly) {
    std::mt19937 rng(7);
    uint64_t changes = 0;
    SettingsKey original("", &changes);
    Fill(rng, original, 3);
    const std::string text = SerializeSettings(original);
    int failures = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = text;
        int edits = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int e = 0; e < edits && !damaged.empty(); ++e) {
            size_t at = std::uniform_int_distribution<size_t>(0, damaged.size() - 1)(rng);
            switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
            case 0: damaged[at] = static_cast<char>(rng()); break;
            case 1: damaged.erase(at, std::uniform_int_distribution<size_t>(1, 8)(rng)); break;
            default: damaged.resize(at); break;
            }
        }
        SettingsKey reread("", &changes);
        try {
            ParseSettings(damaged, reread);
        } catch (const SettingsFormatError& error) {
            ++failures;
            EXPECT_GE(error.Line(), 1);
        }
    }
    EXPECT_GT(failures, 0);
}

} // namespace
} // namespace settings_file_format_test
} // namespace platform::settings
