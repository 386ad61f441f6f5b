// The rules of the 1098-E, 1098-F and 1098-T that are no window's: the
// three descriptions' identities as the program's catalog lists them; the
// 1098-F's box 9 clean-up, also of a code that reaches the post in lower
// case (an import's); the 1098-T student instructions wrapped into lines
// with thirty empty lines after them, and the tokens of their lines.
#include "forms/catalog/program_form_catalog.h"
#include "forms/mortgage/f1098eft_hooks.h"
#include "forms/mortgage/f1098t_instructions.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "platform/dataset/field.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace forms::mortgage {
namespace {

TEST(F1098EftCatalogTest, TheCatalogListsTheThreeFormsWithTheirIdentities) {
    const struct {
        int formType;
        const char* className;
        const char* noun;
        const char* code;
        const char* omb;
        bool account;
        bool w9s;
        int firstEfileYear;
        std::vector<std::string_view> reported;
    } cases[] = {
        {19, "TqlT98E", "borrower", "2", "OMB No. 1545-1576", true, true, 0, {"Box1"}},
        {20, "TqlT98F", "payer", "FP", "OMB No. 1545-2284", false, false, 2019, {"Total"}},
        // The 1098-T's boxes are summed but none is the 1096's amount.
        {21, "TqlT98T", "student", "8", "OMB No. 1545-1574", true, true, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        const formkit::FormDescription* form = ProgramFormCatalog().ByType(c.formType);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->className, c.className);
        EXPECT_EQ(form->recordNoun, c.noun);
        EXPECT_EQ(form->returnTypeCode, c.code);
        EXPECT_EQ(form->frame.ombCaption, c.omb);
        EXPECT_EQ(!form->roles.account.empty(), c.account);
        EXPECT_EQ(form->efile.filing.w9s, c.w9s);
        EXPECT_EQ(form->efile.filing.firstEfileYear, c.firstEfileYear);
        EXPECT_EQ(std::vector<std::string_view>(form->totals.reported1096.begin(), form->totals.reported1096.end()),
                  c.reported);
        EXPECT_FALSE(form->totals.summedAmounts.empty());
    }
    EXPECT_EQ(ProgramFormCatalog().ByType(20)->frame.revision, "(Rev. 1-2022)");
}

TEST(F1098FBox9Test, OnlyTheLettersAToEStayEachOnceInTheOrderTyped) {
    const struct {
        const char* code;
        const char* kept;
    } cases[] = {
        {"CAC", "CA"},   {"BXE", "BE"},     {"EDCBA", "EDCBA"}, {"AABBA", "AB"}, {"XYZ", ""},
        {"cab", "CAB"},  {"c a-b", "CAB"},  {"ABCDEF", "ABCDE"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanBox9Code(c.code), c.kept) << c.code;
}

// An imported code reaches the post as the file wrote it: lower case keeps
// its letters.
TEST(F1098FBox9Test, ThePostStoresAnImportedLowerCaseCodeUpperCased) {
    using platform::testing::ColumnSpec;
    using platform::testing::VectorDataSet;
    const struct {
        const char* code;
        const char* stored;
    } cases[] = {{"cab", "CAB"}, {"ceec", "CE"}, {"  ", "  "}, {"xyz", ""}};
    for (const auto& c : cases) {
        VectorDataSet returns({ColumnSpec{"Code", platform::ftString, 9}});
        returns.Load({{platform::Variant::FromString(c.code)}});
        returns.Edit();
        k1098FHooks.BeforePost(returns, k1098FDescription, true);
        EXPECT_EQ(returns.FieldByName("Code").AsString(), c.stored) << c.code;
        returns.Cancel();
    }
}

// Each character is 8 pixels wide: 84 to a line of 672 pixels.
int Fixed(std::string_view text) { return static_cast<int>(text.size()) * 8; }

TEST(F1098TInstructionsTest, TheTextWrapsAtTheWidthAndThirtyEmptyLinesFollow) {
    const std::string word(10, 'W');
    std::string long_text;
    for (int i = 0; i < 10; ++i) long_text += word + " ";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {}},
        {"blanks only", "   ", {}},
        {"one line", "  Keep this statement.  ", {"Keep this statement."}},
        // Seven words of ten and their blanks make 76 characters; the eighth
        // would pass 84.
        {"wrapped at a blank",
         long_text,
         {word + " " + word + " " + word + " " + word + " " + word + " " + word + " " + word,
          word + " " + word + " " + word}},
        {"line breaks kept", "First\r\nSecond", {"First", "Second"}},
        {"a word wider than the line", std::string(90, 'X'), {std::string(84, 'X'), std::string(6, 'X')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected = c.lines;
        expected.insert(expected.end(), kInstructionsBlankLines, std::string());
        EXPECT_EQ(WrapToWidth(c.text, kInstructionsWidth, &Fixed), expected);
    }
}

TEST(F1098TInstructionsTest, TheTokensINS1ToINS25NameTheLines) {
    const struct {
        const char* token;
        std::optional<std::size_t> line;
    } cases[] = {{"~INS1", 0},          {"INS1", 0},            {"~INS25", 24},         {"~INS26", std::nullopt},
                 {"~INS0", std::nullopt}, {"~INS", std::nullopt}, {"~INSX", std::nullopt}, {"~RTIN", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(InstructionLineOfToken(c.token), c.line) << c.token;
}

} // namespace
} // namespace forms::mortgage
