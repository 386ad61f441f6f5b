// Tests of the W-2's entry rules as pure functions: the box 12 duplicate
// codes (the description's post rules), the New Jersey box 14 defaults and
// the state line box 1 goes to.
#include "forms/w2/w2_entry_rules.h"

#include "formkit/description/form_rule_engine.h"
#include "forms/w2/w2_description.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace forms::w2::testing::w2_entry_rules_test {
namespace {

struct DuplicateCase {
    std::array<std::string, 4> codes;
    bool duplicate;
};

// The W-2's post rules over a return of four box 12 codes, named and with
// a street.
std::optional<formkit::EntryCheckFailure> PostRefusal(const std::array<std::string, 4>& codes, bool named = true) {
    const formkit::EntryRecordView view{
        .Text = [&codes, named](std::string_view field) -> std::string {
            for (std::size_t slot = 0; slot < codes.size(); ++slot)
                if (field == "B12Code" + std::to_string(slot + 1)) return codes[slot];
            return named && (field == "FirstName" || field == "LastName" || field == "Street") ? "X" : "";
        },
        .Flag = [](std::string_view) { return false; }};
    return formkit::FirstFailingRule(kW2Description, view, formkit::EntryCheckContext{});
}

TEST(W2EntryRules, Box12CodesAreDuplicateOnlyWhenTwoFilledSlotsMatch) {
    const std::vector<DuplicateCase> cases = {
        {{"", "", "", ""}, false},
        {{"D", "", "", ""}, false},
        {{"D", "", "D", ""}, true},       // empty slots between filled ones
        {{"D", "E", "AA", "DD"}, false},
        {{"", "AA", "BB", "AA"}, true},
        {{" D", "D ", "", ""}, true},     // compared trimmed
        {{"D", "d", "", ""}, false},      // and case-sensitively
        {{"  ", " ", "", ""}, false},     // blanks are no codes
    };
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(c.codes[0] + "|" + c.codes[1] + "|" + c.codes[2] + "|" + c.codes[3]);
        const std::optional<formkit::EntryCheckFailure> refusal = PostRefusal(c.codes);
        ASSERT_EQ(refusal.has_value(), c.duplicate);
        if (!refusal) continue;
        EXPECT_EQ(refusal->Text, kDuplicateBox12Codes);
        // The focus goes to 12a, whichever slots hold the pair.
        EXPECT_EQ(refusal->FocusField, "B12Code1");
    }
}

// The codes are refused before the names are asked for.
TEST(W2EntryRules, DuplicateBox12CodesAreRefusedBeforeTheMissingNames) {
    const std::optional<formkit::EntryCheckFailure> duplicate = PostRefusal({"D", "D", "", ""}, false);
    ASSERT_TRUE(duplicate.has_value());
    EXPECT_EQ(duplicate->Text, kDuplicateBox12Codes);
    const std::optional<formkit::EntryCheckFailure> unnamed = PostRefusal({"D", "E", "", ""}, false);
    ASSERT_TRUE(unnamed.has_value());
    EXPECT_EQ(unnamed->Text, "Field \"First name\" requires input");
}

struct Box14Case {
    std::string state;
    std::array<std::string, 3> before;
    std::array<std::string, 3> after;
};

TEST(W2EntryRules, NewJerseyFillsOnlyTheEmptyBox14Lines) {
    const std::vector<Box14Case> cases = {
        {"NJ", {"", "", ""}, {"UI/HC/WF ", "DI ", "PP# "}},
        {"NJ", {"SDI 12", "", ""}, {"SDI 12", "DI ", "PP# "}},
        {"NJ", {"  ", "X", ""}, {"UI/HC/WF ", "X", "PP# "}},
        {"NJ ", {"", "", "Y"}, {"UI/HC/WF ", "DI ", "Y"}},
        {"NY", {"", "", ""}, {"", "", ""}},
        {"nj", {"", "", ""}, {"", "", ""}},
        {"", {"", "", ""}, {"", "", ""}},
    };
    for (const Box14Case& c : cases) {
        SCOPED_TRACE("state '" + c.state + "' line A '" + c.before[0] + "'");
        EXPECT_EQ(NewJerseyBox14(c.state, c.before), c.after);
    }
}

struct Box16Case {
    Box16Lines lines;
    bool inserting;
    std::optional<int> line;
};

TEST(W2EntryRules, Box1GoesIntoTheBox16OfTheOnlyStateLine) {
    const std::vector<Box16Case> cases = {
        {{"CA", false, "", false}, true, 0},
        {{"CA", false, "", false}, false, std::nullopt}, // edited, CA not taxable
        {{"CA", true, "", false}, false, 0},
        {{"", false, "NV", false}, true, 1},
        {{"", false, "NV", true}, false, 1},
        {{"", false, "NV", false}, false, std::nullopt},
        {{"CA", true, "NV", true}, true, std::nullopt},  // both lines: nothing
        {{"", true, "", true}, true, std::nullopt},      // neither
        {{" ", true, "  ", true}, true, std::nullopt},
    };
    for (const Box16Case& c : cases) {
        SCOPED_TRACE(std::string(c.lines.state1) + "|" + std::string(c.lines.state2) +
                     (c.inserting ? " inserting" : " editing"));
        EXPECT_EQ(Box16LineFor(c.lines, c.inserting), c.line);
    }
}

} // namespace
} // namespace forms::w2::testing::w2_entry_rules_test
