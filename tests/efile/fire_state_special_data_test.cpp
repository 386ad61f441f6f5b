// Tests of the state data a form window hands the FIRE writer for each
// state line of a return: the special data text of the line (every state
// with a text of its own, the state-only file's filter, the forms that
// add an amount, Wisconsin's FIPS code through the lookup service) and the
// totals a state-only file collects.
#include "efile/fire_writer.h"

#include "platform/base/currency.h"
#include "tests/efile/fire_test_support.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace efile {
namespace {

using platform::Currency;

class FireStateDataTest : public testing::FireWriterTest {};

// Special data by the line's state, the file's state and the form. Amounts
// are whole cents zero-filled to 12; the line's income is 1,234.56.
TEST_F(FireStateDataTest, SpecialDataByStateFileAndForm) {
    struct Case {
        std::string_view Name;
        std::string_view EfileState;
        std::string_view TypeOfReturn;
        std::string_view StateCode;
        std::string_view StateId;
        std::string_view PayerTINType;
        std::string Expected;
    };
    const std::string b = " ";
    const Case cases[] = {
        {"plain state, federal file", "", "NE", "CA", "12-345", "EIN", "12-345"},
        {"plain state, its own file", "CA", "NE", "CA", "12-345", "EIN", "12-345"},
        {"plain state, another state's file", "CA", "NE", "NY", "12-345", "EIN", ""},
        {"DE, federal file", "", "NE", "DE", "12-345", "EIN", "DE12-345              "},
        {"DE, California file", "CA", "NE", "DE", "12-345", "EIN", "DE12-345              "},
        {"IA", "", "NE", "IA", "IA-77", "EIN", "IA-77       000000123456"},
        {"KY", "", "NE", "KY", "KY1", "EIN", "21KY1                 "},
        {"MD", "", "NE", "MD", "4567", "EIN", std::string(38, ' ') + std::string(12, '0') + "  00004567"},
        {"MS", "", "NE", "MS", "12-345", "EIN", ""},
        {"MS, its own file", "MS", "NE", "MS", "12-345", "EIN", ""},
        {"NC, W-2G", "", "W", "NC", "600123456", "EIN",
         "  600123456" + std::string(14, ' ') + "NC" + std::string(9, ' ') + "000000123456"},
        {"NC, 1099-MISC", "", "A", "NC", "6001", "EIN",
         "  6001     " + std::string(14, ' ') + "NC" + std::string(9, ' ') + std::string(12, ' ') + "000000123456"},
        {"NC, 1099-NEC", "", "NE", "NC", "6001", "EIN",
         "  6001     " + std::string(14, ' ') + "NC" + std::string(9, ' ') + std::string(12, ' ') + "000000123456"},
        {"NC, 1099-INT", "", "6", "NC", "6001", "EIN",
         "  6001     " + std::string(14, ' ') + "NC" + std::string(9, ' ')},
        {"NJ", "", "NE", "NJ", "12-345-6", "EIN", "123456"},
        {"VT", "", "NE", "VT", "-VT-9-", "EIN", "VT9"},
        {"OR, 1099-NEC", "", "NE", "OR", " 12-345 ", "EIN", "00012345000000000OR000000123456"},
        {"OR, 1099-MISC", "", "A", "OR", "12-345", "SSN", "00012345000000000OR000000123456"},
        {"OR, 1099-INT", "", "6", "OR", "12-345", "EIN", "00012345000000000OR"},
        {"OR, no digits, SSN payer", "", "6", "OR", "N/A", "SSN", "00000000987654321OR"},
        {"OR, no digits, EIN payer", "", "6", "OR", "N/A", "EIN", "00000000000000000OR"},
        {"OR, too many digits", "", "6", "OR", "1234567890", "EIN", "34567890000000000OR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMagBase writer(Services());
        writer.EfileState = c.EfileState;
        writer.TypeOfReturn = c.TypeOfReturn;
        writer.PayerTIN = "987654321";
        std::string specialData = "left over";
        writer.BuildStateSpecialData(c.StateCode, c.StateId, c.PayerTINType, Currency::FromCents(123456).Scaled(),
                                     specialData);
        EXPECT_EQ(specialData, c.Expected);
    }
}

// Wisconsin: the id blank-filled to 15 and the state's FIPS code
// right-justified in 7. The code comes from the lookup service, which is
// handed the state code alone (no SQL is built from the line's values); a
// missing or failing lookup gives the state code.
TEST_F(FireStateDataTest, WisconsinTakesTheFipsCodeFromTheLookup) {
    std::vector<std::string> asked;
    struct Case {
        std::string_view Name;
        std::function<std::string(std::string_view)> Lookup;
        std::string_view StateId;
        std::string Expected;
    };
    const Case cases[] = {
        {"lookup answers", [&asked](std::string_view state) {
             asked.emplace_back(state);
             return std::string("55");
         }, "036-12\"; DROP", "036-12\"; DROP  " + std::string(5, ' ') + "55"},
        {"lookup fails", [&asked](std::string_view state) -> std::string {
             asked.emplace_back(state);
             throw std::runtime_error("no such table");
         }, "036", "036" + std::string(12, ' ') + "     WI"},
        {"no lookup", {}, "036", "036" + std::string(12, ' ') + "     WI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MagServices services = Services();
        services.FipsCode = c.Lookup;
        TMagBase writer(services);
        writer.EfileState = "WI";
        std::string specialData;
        writer.BuildStateSpecialData("WI", c.StateId, "EIN", 0, specialData);
        EXPECT_EQ(specialData, c.Expected);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"WI", "WI"}));
}

// Only the lines of the state-only file's state count: the id (trimmed,
// without dashes) is kept when it has text, the tax and the count add up.
TEST_F(FireStateDataTest, AddStateTotalsCollectsTheFilesStateOnly) {
    struct Line {
        std::string_view State, Id;
        int64_t TaxCents;
    };
    struct Case {
        std::string_view Name;
        std::string_view EfileState;
        std::vector<Line> Lines;
        std::string Id;
        int64_t TaxCents;
        int32_t Count;
    };
    const Case cases[] = {
        {"federal file", "", {{"WV", "12-34", 500}}, "", 0, 0},
        {"other states", "WV", {{"PA", "99", 500}, {"OH", "77", 100}}, "", 0, 0},
        {"one line", "WV", {{"WV", " 12-34-5 ", 5025}}, "12345", 5025, 1},
        {"blank id keeps the last", "WV", {{"WV", "12-34", 100}, {"WV", "  ", 200}, {"PA", "99", 400}}, "1234", 300, 2},
        {"later id wins", "ME", {{"ME", "1", 100}, {"ME", "2", 100}}, "2", 200, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMagBase writer(Services());
        writer.EfileState = c.EfileState;
        for (const Line& line : c.Lines)
            writer.AddStateTotals(line.State, line.Id, Currency::FromCents(line.TaxCents).Scaled());
        EXPECT_EQ(writer.PayerStateId, c.Id);
        EXPECT_EQ(writer.StateRunTax, Currency::FromCents(c.TaxCents));
        EXPECT_EQ(writer.StateRunCount, c.Count);
    }
}

} // namespace
} // namespace efile
