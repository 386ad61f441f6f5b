// Intelligent Mail bars: the four encoding examples published with the
// USPS Intelligent Mail Barcode 4-State specification (USPS-B-3200), one
// tracking code with each length of routing code, and the inputs that the
// symbol cannot carry.
#include "platform/barcode/intelligent_mail.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::barcode {
namespace {

struct PublishedExample {
    const char* routing;
    const char* bars;
};

TEST(IntelligentMailBars, MatchesThePublishedExamples) {
    const char* tracking = "01234567094987654321";
    const PublishedExample examples[] = {
        {"", "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
        {"01234", "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
        {"012345678", "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
        {"01234567891", "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
    };
    for (const auto& example : examples) {
        EXPECT_EQ(IntelligentMailBars(tracking, example.routing), example.bars)
            << "routing code \"" << example.routing << "\"";
    }
}

TEST(IntelligentMailBars, AnswersEmptyForCodesTheSymbolCannotCarry) {
    struct Case {
        const char* what;
        const char* tracking;
        const char* routing;
    };
    const Case cases[] = {
        {"tracking code of 19 digits", "0123456709498765432", ""},
        {"tracking code of 21 digits", "012345670949876543210", ""},
        {"empty tracking code", "", "01234"},
        {"second digit above 4", "05234567094987654321", ""},
        {"letter in the tracking code", "0123456709498765432A", ""},
        {"blank in the tracking code", "01234567094987 54321", ""},
        {"routing code of 4 digits", "01234567094987654321", "0123"},
        {"routing code of 6 digits", "01234567094987654321", "012345"},
        {"routing code of 10 digits", "01234567094987654321", "0123456789"},
        {"routing code of 12 digits", "01234567094987654321", "012345678912"},
        {"letter in the routing code", "01234567094987654321", "0123A"},
        {"dash in the routing code", "01234567094987654321", "01234-5678"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntelligentMailBars(c.tracking, c.routing), "") << c.what;
    }
}

TEST(IntelligentMailBars, TakesEveryBarcodeIdWithSecondDigitUpToFour) {
    // The second digit is encoded in base 5: 4 is its highest value and must
    // still give a full symbol.
    for (const char* tracking : {"00000000000000000000", "94999999999999999999"}) {
        const std::string bars = IntelligentMailBars(tracking, "99999999999");
        EXPECT_EQ(bars.size(), 65u) << tracking;
        EXPECT_EQ(bars.find_first_not_of("ADFT"), std::string::npos) << tracking;
    }
}

} // namespace
} // namespace platform::barcode
