// The lowest and highest case forms turn a case-blind range into a
// case-sensitive one that holds exactly the same texts: checked against
// the collation over every short text of an alphabet of mixed-case,
// accented, caseless and punctuation characters; plus the forms of the
// characters a reader knows (letters with and without partners, digits
// and their superscripts, accents that must stay).
#include "engine/foundation/types/ansi_case_forms.h"

#include "platform/text/collation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zod {
namespace ansi_case_forms_test {
namespace {

// Every text of at most `maxLength` characters of `alphabet`.
std::vector<std::string> AllTexts(const std::string& alphabet, std::size_t maxLength) {
    std::vector<std::string> texts{""};
    std::vector<std::string> last{""};
    for (std::size_t length = 1; length <= maxLength; ++length) {
        std::vector<std::string> next;
        for (const std::string& text : last)
            for (char c : alphabet) next.push_back(text + c);
        texts.insert(texts.end(), next.begin(), next.end());
        last = std::move(next);
    }
    return texts;
}

std::string Lowest(std::string text) {
    ToLowestCaseForm(reinterpret_cast<uint8_t*>(text.data()), text.size());
    return text;
}

std::string Highest(std::string text) {
    ToHighestCaseForm(reinterpret_cast<uint8_t*>(text.data()), text.size());
    return text;
}

TEST(AnsiCaseForms, CaseBlindBoundsBecomeTheSameCaseSensitiveBounds) {
    // a A b B, é É e E, ß (no upper case), ÿ Ÿ, 1 ¹, '-', space.
    const std::string alphabet = "aAbB\xE9\xC9"
                                 "eE\xDF\xFF\x9F"
                                 "1\xB9- ";
    const std::vector<std::string> texts = AllTexts(alphabet, 3);
    const std::vector<std::string> bounds = AllTexts(alphabet, 2);
    for (const std::string& bound : bounds) {
        const std::string lowest = Lowest(bound);
        const std::string highest = Highest(bound);
        ASSERT_EQ(platform::CompareAnsi(lowest, bound, true), 0) << bound;
        ASSERT_EQ(platform::CompareAnsi(highest, bound, true), 0) << bound;
        for (const std::string& text : texts) {
            const bool atLeast = platform::CompareAnsi(text, bound, true) >= 0;
            const bool atMost = platform::CompareAnsi(text, bound, true) <= 0;
            ASSERT_EQ(platform::CompareAnsi(text, lowest, false) >= 0, atLeast)
                << "'" << text << "' >= '" << bound << "'";
            ASSERT_EQ(platform::CompareAnsi(text, highest, false) <= 0, atMost)
                << "'" << text << "' <= '" << bound << "'";
        }
    }
}

TEST(AnsiCaseForms, FormsOfKnownCharacters) {
    struct Case {
        uint8_t byte;
        uint8_t lowest;
        uint8_t highest;
    };
    const Case cases[] = {
        {'a', 'a', 'A'},   {'A', 'a', 'A'},   {'z', 'z', 'Z'},    {0xE9, 0xE9, 0xC9}, // é É
        {0xC9, 0xE9, 0xC9}, {0xFF, 0xFF, 0x9F}, {0x9F, 0xFF, 0x9F}, // ÿ Ÿ
        {0x9A, 0x9A, 0x8A}, {0x9C, 0x9C, 0x8C}, {0x9E, 0x9E, 0x8E}, // š Š, œ Œ, ž Ž
        {0xDF, 0xDF, 0xDF}, {0xB5, 0xB5, 0xB5}, {0xAA, 0xAA, 0xAA}, // ß, µ, ª
        {'1', '1', '1'},   {0xB9, 0xB9, 0xB9}, {'-', '-', '-'},    {' ', ' ', ' '},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LowestCaseFormOf(c.byte), c.lowest) << int{c.byte};
        EXPECT_EQ(HighestCaseFormOf(c.byte), c.highest) << int{c.byte};
    }
}

TEST(AnsiCaseForms, TextEndsAtItsTerminatorOrLimit) {
    uint8_t buffer[] = {'a', 'B', 0xE9, 0, 'c', 'D'};
    ToHighestCaseForm(buffer, sizeof buffer);
    const uint8_t upper[] = {'A', 'B', 0xC9, 0, 'c', 'D'};
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 6), std::vector<uint8_t>(upper, upper + 6));
    ToLowestCaseForm(buffer, 2);
    const uint8_t lower[] = {'a', 'b', 0xC9, 0, 'c', 'D'};
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 6), std::vector<uint8_t>(lower, lower + 6));
}

} // namespace
} // namespace ansi_case_forms_test
} // namespace zod
