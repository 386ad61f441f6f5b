// The form registry: the rows the code relies on by position, the shape every
// row keeps, and the look-ups by number, name and table name with their edge
// cases (names missing from the registry, rows without tables, short table
// names, lock strings and result codes out of range).
#include "datamodel/form_registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace datamodel {
namespace {

TEST(FormRegistry, RowsThatCodeFindsByPosition) {
    struct Case {
        int number;
        std::string_view name, prefix, family, pageCode, bNotice;
    };
    const Case cases[] = {
        {0, "1099-MISC", "T00A", "1", "1099MISC", "1"},
        {1, "1099-NEC", "T0NE", "1", "1099NEC", "1"},
        {7, "1099-A", "T004", "1", "1099A", "0"},
        {17, "1098", "T003", "1", "1098", "0"},
        {27, "W-2", "T0W2", "2", "^w2", "0"},
        {28, "W-2C", "TW2C", "2", "^w2C", "0"},
        {29, "W-2G", "T00W", "1", "^w2G", "1"},
        {kFormTypeW3, "W3", "", "0", "", "0"},
        {kFormType1096, "1096", "", "0", "", "0"},
        {kFormType1095B, "1095-B", "T5BM", "3", "1095B", "0"},
        {kFormType1095C, "1095-C", "T5CM", "3", "1095C", "0"},
    };
    for (const Case& c : cases) {
        const TFormTypeInfo* row = FormTypeByNumber(c.number);
        ASSERT_NE(row, nullptr) << c.number;
        EXPECT_EQ(row->FormName, c.name) << c.number;
        EXPECT_EQ(row->TablePrefix, c.prefix) << c.number;
        EXPECT_EQ(row->Family, c.family) << c.number;
        EXPECT_EQ(row->IrsPageCode, c.pageCode) << c.number;
        EXPECT_EQ(row->BNotice, c.bNotice) << c.number;
    }
    EXPECT_EQ(FormTypeByNumber(-1), nullptr);
    EXPECT_EQ(FormTypeByNumber(kFormTypeCount), nullptr);
    // The two W-2 rows have no TIN matching; W-2G has no e-delivery.
    EXPECT_EQ(FormTypes[27].TinMatching, "0");
    EXPECT_EQ(FormTypes[29].EDelivery, "0");
}

TEST(FormRegistry, EveryRowKeepsTheRegistryShape) {
    std::set<std::string_view> names, prefixes;
    for (int i = 0; i < kFormTypeCount; ++i) {
        const TFormTypeInfo& row = FormTypes[static_cast<std::size_t>(i)];
        SCOPED_TRACE(std::string(row.FormName));
        EXPECT_TRUE(names.insert(row.FormName).second) << "duplicate name";
        const bool summary = i == kFormTypeW3 || i == kFormType1096;
        EXPECT_EQ(row.TablePrefix.empty(), summary);
        EXPECT_EQ(row.PriorYearPrefix, row.TablePrefix);
        if (!summary) {
            EXPECT_EQ(row.TablePrefix.size(), 4u);
            EXPECT_TRUE(prefixes.insert(row.TablePrefix).second) << "duplicate prefix";
        }
        EXPECT_EQ(row.Family == "3", i == kFormType1095B || i == kFormType1095C);
        EXPECT_EQ(row.Family == "0", summary);
        for (std::string_view flag : {row.TinMatching, row.EDelivery, row.BNotice})
            EXPECT_TRUE(flag == "0" || flag == "1") << flag;
        // Every row is found again by its name and, with a table, by its prefix.
        EXPECT_EQ(FindFormTypeByName(row.FormName), i);
        if (!summary) {
            EXPECT_EQ(FindFormTypeByTableName(std::string(row.TablePrefix) + "C0042"), i);
        }
    }
}

TEST(FormRegistry, CompanionLists) {
    ASSERT_EQ(FormDetailTypes.size(), 2u);
    EXPECT_EQ(FormDetailTypes[0].FormName, FormTypes[kFormType1095B].FormName);
    EXPECT_EQ(FormDetailTypes[0].TablePrefix, "T5BD");
    EXPECT_EQ(FormDetailTypes[1].FormName, FormTypes[kFormType1095C].FormName);
    EXPECT_EQ(FormDetailTypes[1].TablePrefix, "T5CD");
    EXPECT_EQ(FormDetailTypes[1].TinMatching, "1");
    const std::array<std::string_view, 9> words = {"An", "And", "For", "In", "Of", "Or", "The", "To", "With"};
    EXPECT_EQ(TitleCaseWords, words);
}

TEST(FormRegistry, LookUpByName) {
    const std::pair<std::string_view, int> cases[] = {
        {"1099-MISC", 0}, {"W3", kFormTypeW3}, {"1096", kFormType1096}, {"1095-C", kFormType1095C},
        {"W-3", -1},      {"w3", -1},          {"1099-misc", -1},        {"1099-MISC ", -1},
        {"", -1},         {"1099", -1},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(FindFormTypeByName(name), expected) << name;
}

TEST(FormRegistry, LookUpByTableName) {
    const std::pair<std::string_view, int> cases[] = {
        {"T00AC0042", 0},  {"T00A", 0},  {"T00A1", 0}, {"T0NEC0042", 1}, {"T5BMX", kFormType1095B},
        {"T5BDX", -1},     // a detail table is no registry row
        {"T00", -1},       // shorter than four characters
        {"", -1},          // would meet the empty prefixes of W3 and 1096
        {"t00aC0042", -1}, // letter case counts
        {"XT00A", -1},
    };
    for (const auto& [table, expected] : cases) EXPECT_EQ(FindFormTypeByTableName(table), expected) << table;
}

TEST(FormRegistry, LockStringIsReadByPosition) {
    // Position of the row plus one, 1-based: 1099-NEC is the second character.
    struct Case {
        std::string_view lockedForms, formName;
        bool locked;
    };
    const std::string onlyLast = std::string(33, '0') + "1";
    const Case cases[] = {
        {"01", "1099-NEC", true},
        {"10", "1099-NEC", false},
        {"1", "1099-NEC", false}, // shorter than the form's position
        {"", "1099-MISC", false},
        {onlyLast, "1095-C", true},
        {onlyLast, "1095-B", false},
        {"1111111111111111111111111111111111", "W-3", false}, // not in the registry
        {"0X", "1099-NEC", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFormLocked(c.lockedForms, c.formName), c.locked) << c.lockedForms << " " << c.formName;
}

TEST(FormRegistry, BNoticeByName) {
    EXPECT_TRUE(FormHasBNotice("1099-MISC"));
    EXPECT_TRUE(FormHasBNotice("W-2G"));
    EXPECT_FALSE(FormHasBNotice("1099-R"));
    EXPECT_FALSE(FormHasBNotice("W-3"));
    EXPECT_FALSE(FormHasBNotice(""));
}

TEST(FormRegistry, TinMatchResultTexts) {
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        {"0", "TIN and Name combination matches IRS records"},
        {"3", "TIN and Name combination does not match IRS records"},
        {"8", "TIN and Name combination matches IRS SSN and EIN records"},
        {"08", "TIN and Name combination matches IRS SSN and EIN records"},
        {"+1", "Missing TIN or TIN not 9-digit numeric"},
        {"9", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"x", std::nullopt},
        {"3x", std::nullopt},
        {" 3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(TinMatchResultText(code), text) << code;
    EXPECT_EQ(TinMatchResultText(4), "Invalid TIN Matching request");
    EXPECT_EQ(TinMatchResultText(9), std::nullopt);
    EXPECT_EQ(TinMatchResultText(-1), std::nullopt);
}

} // namespace
} // namespace datamodel
