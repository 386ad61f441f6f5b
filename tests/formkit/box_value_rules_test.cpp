// The rules a value meets to stand in a box, as the window's editors and
// every import apply them: picture masks (digits required or optional,
// separators written or left out), code lists, patterns, list items,
// number bounds, and the exclusive groups of check boxes, each read from a
// small description of the test's own.
#include "formkit/description/box_value_rules.h"

#include "formkit/description/form_hooks.h"
#include "quillory/tax_year.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {
namespace box_value_rules_test {
namespace {

// In these rows 9 is a digit that must be there, 0 a digit that may be left out and A a letter. So
// "9000" takes "7", because its first position alone is required, while "999999999" refuses eight
// digits. Empty text is the exception: it passes even where a 9 stands, so a blank box is not a
// mask fault. A separator may be typed or omitted when the picture has one, but "512-34-5678"
// fails against nine 9s because no position takes the dash.
TEST(BoxValueRulesTest, APictureMaskTakesTheCharactersOfItsPositionsInOrder) {
    const struct {
        // The C++ literal "\\A99" holds a single backslash, so the mask is \A99: the A stands for
        // itself there instead of asking for a letter, and "A12" puts 1 and 2 in the two 9
        // positions. In "99;_" the part from the semicolon on adds no positions, so two digits
        // fill it.
        std::string_view mask;
        std::string_view text;
        bool takes;
    } cases[] = {
        {"999999999", "512345678", true},
        {"999999999", "51234567", false},    // a required digit left out
        {"999999999", "5123456789", false},  // one too many
        {"999999999", "V0INSTIN", false},
        {"999999999", "512-34-5678", false}, // no separator in the picture
        {"000000000", "5123", true},         // optional digits
        {"000000000", "51A3", false},
        {"9999", "2019", true},
        {"9999", "V0BO", false},
        {"9000", "7", true},
        {"9000", "", true},                  // an empty text fills any mask
        {"000-000-0000", "555-123-4567", true},
        {"000-000-0000", "5551234567", true}, // separators left out
        {"000-000-0000", "555-12a-4567", false},
        {"90", "05", true},
        {"AA", "OH", true},
        {"AA", "O1", false},
        {"\\A99", "A12", true},              // an escaped separator
        {"99;_", "12", true},                // the blank character after ";"
    };
    for (const auto& c : cases) {
        // All rows share one EXPECT line, so the trace is what tells which mask and text failed.
        // Both views are turned into std::string first because they are joined with +.
        SCOPED_TRACE(std::string(c.mask) + " " + std::string(c.text));
        EXPECT_EQ(MaskTakes(c.mask, c.text), c.takes);
    }
}

// The order matters: the expectation text lists the codes as they stand here, "one of 1, 2, 3, A".
// The rows below and the test form both use this list, so a new code changes the expected texts of
// two tests. Lower case "a" is taken although "A" is what is listed.
constexpr std::string_view kCodes[] = {"1", "2", "3", "A"};

// The wording for a mask follows from its required and optional positions: nine 9s give "9
// digits", "00" gives "at most 2 digits", and "9000" gives "1 to 4 digits" (one required, three
// optional). A mask with separators is quoted as it is. A blank list item is dropped from the
// choices named, and "abc" in an amount box brings no expectation here.
TEST(BoxValueRulesTest, EachKindOfBoxExpectsItsOwnValues) {
    using enum BoxKind;
    const int32_t year = quillory::kTaxYearNumber;
    const struct {
        const char* name;
        Box box;
        std::string_view value;
        // No value means the box takes the text. Otherwise this is the phrase that
        // BoxValueFaultText puts after "takes", so it has to read on from that word.
        std::optional<std::string> expected;
    } cases[] = {
        {"nine digits", {.kind = Masked, .at = {}, .accept = "999999999"}, "412345678", std::nullopt},
        {"letters in a TIN", {.kind = Masked, .at = {}, .accept = "999999999"}, "V0INSTIN", "9 digits"},
        {"a short TIN", {.kind = Masked, .at = {}, .accept = "999999999"}, "41234", "9 digits"},
        {"blanks are an empty box", {.kind = Masked, .at = {}, .accept = "999999999"}, "   ", std::nullopt},
        {"optional digits", {.kind = Masked, .at = {}, .accept = "00"}, "7X", "at most 2 digits"},
        {"some digits required", {.kind = Masked, .at = {}, .accept = "9000"}, "12345", "1 to 4 digits"},
        {"a picture with separators", {.kind = Masked, .at = {}, .accept = "000-000-0000"}, "555-CALL",
         "text that fits the picture 000-000-0000"},
        {"a listed code", {.kind = Code, .at = {}, .codes = kCodes}, "2", std::nullopt},
        {"a listed code in lower case", {.kind = Code, .at = {}, .codes = kCodes}, "a", std::nullopt},
        {"a code not listed", {.kind = Code, .at = {}, .codes = kCodes}, "7", "one of 1, 2, 3, A"},
        {"a code of its pattern", {.kind = Code, .at = {}, .pattern = "[A-Za-z]{0,5}"}, "ABC", std::nullopt},
        {"a code off its pattern", {.kind = Code, .at = {}, .pattern = "[A-Za-z]{0,5}"}, "AB1",
         "text of the pattern [A-Za-z]{0,5}"},
        {"a text off its pattern", {.kind = Text, .at = {}, .pattern = "199[0-9]|2[0-9]{3}"}, "1989",
         "text of the pattern 199[0-9]|2[0-9]{3}"},
        {"a text of its pattern", {.kind = Text, .at = {}, .pattern = "199[0-9]|2[0-9]{3}"}, "2023", std::nullopt},
        {"a list item", {.kind = List, .at = {}, .items = "SSN|EIN|N/A"}, "EIN", std::nullopt},
        {"no list item", {.kind = List, .at = {}, .items = "SSN|EIN|N/A"}, "ITIN", "one of SSN, EIN, N/A"},
        {"a list's blank item is no choice", {.kind = List, .at = {}, .items = " |A|B"}, "C", "one of A, B"},
        {"a whole number within", {.kind = Integer, .at = {}, .low = 0, .high = 99}, "42", std::nullopt},
        {"a whole number beyond", {.kind = Integer, .at = {}, .low = 0, .high = 99}, "100", "a whole number from 0 to 99"},
        {"a number without bounds", {.kind = Float, .at = {}}, "123456.5", std::nullopt},
        {"a year of the range", {.kind = YearRange, .at = {}, .low = -3, .high = 0}, std::to_string(year - 1), std::nullopt},
        {"a year before the range", {.kind = YearRange, .at = {}, .low = -3, .high = 0}, std::to_string(year - 4),
         "a year from " + std::to_string(year - 3) + " to " + std::to_string(year)},
        {"no year", {.kind = YearRange, .at = {}, .low = -3, .high = 0}, "0", std::nullopt},
        {"a name takes any text", {.kind = Name, .at = {}}, "V0INSTIN", std::nullopt},
        {"an amount is the amount rules'", {.kind = Amount, .at = {}}, "abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoxValueExpectation(c.box, c.value), c.expected);
    }
}

// A check box of the test's form: `next` the next of its exclusive group.
constexpr Box Check(std::string_view caption, std::string_view field, uint16_t x, std::string_view next = {}) {
    // `next` is a field name, not a caption, and the default empty one leaves the box without a
    // partner.
    return {.caption = caption, .field = field, .kind = BoxKind::Flag, .at = {0, 1, x, 10}, .exclusiveWith = next};
}

// Three choices of one box, a pair, a lone check box, a TIN and a code.
constexpr Box kGroupBoxes[] = {
    Check("Private", "P", 0, "S"),
    Check("or State", "S", 10, "C"),
    Check("Coverdell", "C", 20, "P"),
    Check("Per diem", "PerDiem", 30, "Reimbursed"),
    Check("Reimbursed", "Reimbursed", 40, "PerDiem"),
    Check("Alone", "Alone", 50),
    {.caption = "INSURED'S TIN\nsecond line", .field = "InsTIN", .kind = BoxKind::Masked, .at = {1, 1, 0, 10},
     .accept = "999999999"},
    {.caption = "Code", .field = "Code", .kind = BoxKind::Code, .at = {1, 1, 10, 10}, .fromYear = 2020,
     .toYear = 2021, .codes = kCodes},
};
// The partners form two closed rings, P to S to C and back to P, and PerDiem to Reimbursed and
// back. The group and fault tests below depend on these links, on the captions and on the years of
// the Code box.
constexpr FormDescription kGroupForm{.boxes = kGroupBoxes};

// The list starts at the box asked for and follows the partners until they lead back to it: from C
// the next is P, then S, whose partner C closes the ring. A check box without a partner, a box of
// another kind and an unknown field give an empty list, not a list of one.
TEST(BoxValueRulesTest, AGroupIsTheChainOfPartnersBackToTheBox) {
    const struct {
        std::string_view field;
        std::vector<std::string_view> group;
    } cases[] = {
        {"P", {"P", "S", "C"}},
        {"C", {"C", "P", "S"}},
        {"Reimbursed", {"Reimbursed", "PerDiem"}},
        {"Alone", {}},
        {"InsTIN", {}},
        {"Missing", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ExclusiveGroupOf(kGroupForm, c.field), c.group) << c.field;
}

// A return as a map of texts and a set of checked columns.
class MapView final : public RecordView {
public:
    // Both containers are taken by value and moved in, so each row of the table owns its record
    // after the braced lists it was written with are gone.
    MapView(std::map<std::string, std::string> texts, std::set<std::string> flags)
        : texts_(std::move(texts)), flags_(std::move(flags)) {}
    // A field that the map lacks reads as empty text, which is no fault, so a row needs to name
    // just the fields it is about.
    std::string Text(std::string_view field) const override {
        const auto found = texts_.find(std::string(field));
        return found != texts_.end() ? found->second : std::string();
    }
    // Being in the set is the checked state; a field left out is unchecked.
    bool Flag(std::string_view field) const override { return flags_.contains(std::string(field)); }
    // The test form has no amount box, so no expected fault turns on this zero.
    int64_t Amount(std::string_view) const override { return 0; }

private:
    std::map<std::string, std::string> texts_;
    std::set<std::string> flags_;
};

// Values are judged before groups: with "1" in InsTIN and both P and C checked, the TIN is the
// fault, though the check boxes come first in the form. A fault carries the first line of the
// caption and the value without its outer blanks, so " V0INSTIN " is reported as "V0INSTIN". For a
// group it carries the captions of all members, joined with quotes and commas that fit inside the
// outer quotes of the final message.
TEST(BoxValueRulesTest, TheFirstFaultOfAReturnNamesItsBoxValueAndExpectation) {
    const struct {
        const char* name;
        MapView record;
        // The Code box runs from 2020 to 2021 with both ends included: "Z" is a fault in 2021, and
        // in 2024 it is passed over. Rows with year 0 leave Code empty, so its years don't affect
        // them.
        int32_t taxYear;
        std::optional<BoxValueFault> fault;
    } cases[] = {
        {"every value taken", MapView({{"InsTIN", "512345678"}, {"Code", "A"}}, {"S", "PerDiem", "Alone"}), 2020,
         std::nullopt},
        {"letters in the insured's TIN", MapView({{"InsTIN", " V0INSTIN "}}, {}), 0,
         BoxValueFault{"INSURED'S TIN", "V0INSTIN", "9 digits"}},
        {"a code of a year the box is shown", MapView({{"Code", "Z"}}, {}), 2021,
         BoxValueFault{"Code", "Z", "one of 1, 2, 3, A"}},
        {"a code of a year the box is not shown", MapView({{"Code", "Z"}}, {}), 2024, std::nullopt},
        {"three choices of one box", MapView({}, {"P", "S", "C"}), 0,
         BoxValueFault{"Private\", \"or State\", \"Coverdell", "3 checked", "one checked at most"}},
        {"both of a pair", MapView({}, {"PerDiem", "Reimbursed"}), 0,
         BoxValueFault{"Per diem\", \"Reimbursed", "2 checked", "one checked at most"}},
        {"a value before a group", MapView({{"InsTIN", "1"}}, {"P", "C"}), 0,
         BoxValueFault{"INSURED'S TIN", "1", "9 digits"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstBoxValueFault(kGroupForm, c.record, c.taxYear), c.fault);
    }
    // The fault is filled as box, value, expectation, but the sentence puts the expectation before
    // the value.
    EXPECT_EQ(BoxValueFaultText({"INSURED'S TIN", "V0INSTIN", "9 digits"}),
              "box \"INSURED'S TIN\" takes 9 digits, not \"V0INSTIN\"");
}

} // namespace
} // namespace box_value_rules_test
} // namespace formkit
