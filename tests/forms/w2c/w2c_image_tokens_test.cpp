// The values the W-2c and W-3c images print for their tokens: the W-2c's
// hook tokens (the form corrected with a territory's letters, the
// corrected SSN or name box, the previously reported name, the address
// lines of domestic and foreign employees), the social security change
// that prints both Medicare wage boxes, the boxes a W-2c started from the
// filed W-2 prints only once corrected, and the W-3c's from its totals
// record (pairs printed while either side is not 0, box 5 beside any box 3
// or 7 total, both state lines added, the options' texts cut).
#include "forms/w2/w2c_image_tokens.h"

#include "formkit/description/form_image_tokens.h"
#include "formkit/description/summary_record_tokens.h"
#include "forms/w2/w3c_totals_record.h"
#include "platform/text/trim.h"
#include "tests/forms/w2c/map_record_view.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forms::w2 {
namespace {

using testing::MapRecordView;
using testing::Usd;

// A token's value without the blanks of the amount pictures' suppressed
// zeros; "<none>" for a token the routine does not know.
std::string Shown(const std::optional<std::string>& value) {
    return value ? platform::TrimStr(*value) : std::string("<none>");
}

MapRecordView Employee() {
    MapRecordView w2c;
    w2c.Set("Year", std::string("2023"))
        .Set("FirstName", std::string("JANE"))
        .Set("MiddleInitial", std::string("Q"))
        .Set("LastName", std::string("PUBLIC"))
        .Set("Suffix", std::string("JR"))
        .Set("Street", std::string("12 ELM ST"))
        .Set("City", std::string("SPRINGFIELD"))
        .Set("State", std::string("IL"))
        .Set("Zip", std::string("62701"))
        .Set("ZipExt", std::string("1234"));
    return w2c;
}

TEST(W2cImageTokensTest, TheFormCorrectedNamesATerritorysForm) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "2023 / W-2"},   {"V", "2023 / W-2VI"}, {"G", "2023 / W-2GU"},
        {"S", "2023 / W-2AS"}, {"N", "2023 / W-2CM"}, {"P", "2023 / W-2"},
    };
    const MapRecordView w2c = Employee();
    for (const auto& [code, expected] : cases) {
        MapRecordView client;
        client.Set("MMREFTaxCode", code);
        EXPECT_EQ(Shown(W2cHookTokenValue(w2c, client, "~C")), expected) << code;
    }
}

TEST(W2cImageTokensTest, NamesAndTheCorrectedSsnOrNameBox) {
    const MapRecordView client;
    MapRecordView w2c = Employee();
    EXPECT_EQ(Shown(W2cHookTokenValue(w2c, client, "~H1")), "JANE Q");
    EXPECT_EQ(Shown(W2cHookTokenValue(w2c, client, "~HI.1")), "JANE Q PUBLIC JR");
    EXPECT_EQ(Shown(W2cHookTokenValue(w2c, client, "~G")), "");
    EXPECT_EQ(Shown(W2cHookTokenValue(w2c, client, "~E")), ",");
    // Any of the previously reported SSN or name parts ticks the box.
    for (const char* field : {"IncorrectSSN", "PFirstName", "PMiddleInitial", "PLastName"}) {
        MapRecordView corrected = Employee();
        corrected.Set(field, std::string("X"));
        EXPECT_EQ(Shown(W2cHookTokenValue(corrected, client, "~E")), "+") << field;
    }
    w2c.Set("PFirstName", std::string(" JANET ")).Set("PLastName", std::string("DOE"));
    EXPECT_EQ(Shown(W2cHookTokenValue(w2c, client, "~G")), "JANET DOE");
    w2c.Set("PMiddleInitial", std::string("R"));
    EXPECT_EQ(Shown(W2cHookTokenValue(w2c, client, "~G")), "JANET R DOE");
}

TEST(W2cImageTokensTest, AddressLinesOfDomesticAndForeignEmployees) {
    struct Case {
        const char* what;
        bool foreign;
        std::string street2;
        std::vector<std::string> lines; // ~I2, ~I3, ~HI.3, ~HI.4, ~HI.5
    };
    const Case cases[] = {
        {"domestic", false, "", {"SPRINGFIELD IL 62701-1234", "", "SPRINGFIELD IL 62701-1234", "", ""}},
        {"domestic with a second street line", false, "APT 4",
         {"APT 4", "SPRINGFIELD IL 62701-1234", "APT 4", "SPRINGFIELD IL 62701-1234", ""}},
        {"foreign", true, "", {"TORONTO, ON M5V 2T6", "CANADA", "TORONTO, ON M5V 2T6", "CANADA", ""}},
        {"foreign with a second street line", true, "UNIT 9",
         {"UNIT 9", "TORONTO, ON M5V 2T6", "UNIT 9", "TORONTO, ON M5V 2T6", "CANADA"}},
    };
    const MapRecordView client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapRecordView w2c = Employee();
        w2c.Set("Street2", c.street2).Set("Foreign", c.foreign);
        if (c.foreign)
            w2c.Set("City", std::string("TORONTO"))
                .Set("ForeignState", std::string("ON"))
                .Set("ForeignPostalCode", std::string("M5V 2T6"))
                .Set("CountryCode", std::string("CA"));
        std::vector<std::string> lines;
        for (const char* token : {"~I2", "~I3", "~HI.3", "~HI.4", "~HI.5"})
            lines.push_back(Shown(W2cHookTokenValue(w2c, client, token)));
        EXPECT_EQ(lines, c.lines);
    }
    // A country the list does not know prints its code.
    MapRecordView unknown = Employee();
    unknown.Set("Foreign", true).Set("CountryCode", std::string("QQ"));
    EXPECT_EQ(Shown(W2cHookTokenValue(unknown, client, "~I3")), "QQ");
}

TEST(W2cImageTokensTest, EveryHookTokenOfTheListIsAnsweredByTheHook) {
    const MapRecordView w2c = Employee();
    const MapRecordView client;
    for (const formkit::Token& token : kW2cImageTokens) {
        const bool hook = token.format == formkit::TokenFormat::Hook;
        EXPECT_EQ(W2cHookTokenValue(w2c, client, token.name).has_value(), hook) << token.name;
    }
}

TEST(W2cImageTokensTest, AChangedSocialSecurityWageOrTipPrintsBothMedicareBoxes) {
    struct Case {
        int64_t pWages, cWages, pTips, cTips;
        bool changed;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false},
        {Usd(100), Usd(100), 0, 0, false},
        {0, Usd(100), 0, 0, true},
        {Usd(100), 0, 0, 0, true},
        {Usd(100), Usd(100), Usd(5), Usd(5), false},
        {Usd(100), Usd(100), 0, Usd(5), true},
    };
    const MapRecordView client;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pWages) + " " + std::to_string(c.cWages) + " " + std::to_string(c.pTips) +
                     " " + std::to_string(c.cTips));
        MapRecordView w2c;
        w2c.Money("PSSWages", c.pWages).Money("CSSWages", c.cWages).Money("PSSTips", c.pTips).Money("CSSTips", c.cTips);
        // Box 5 is no correction of its own: beside a change both its
        // columns print the previously reported amount, 0.00 too.
        EXPECT_EQ(Shown(W2cHookTokenValue(w2c, client, "~5P")), c.changed ? "0.00" : "");
        EXPECT_EQ(Shown(W2cHookTokenValue(w2c, client, "~5C")), c.changed ? "0.00" : "");
        w2c.Money("PMDWages", Usd(250));
        EXPECT_EQ(Shown(W2cHookTokenValue(w2c, client, "~5P")), c.changed ? "250.00" : "");
        EXPECT_EQ(Shown(W2cHookTokenValue(w2c, client, "~5C")), c.changed ? "250.00" : "");
    }
}

// A W-2c started from the filed W-2: every previously reported box filled,
// box 13's retirement plan on both sides, no correct amount. What the clerk
// types decides which boxes print, each in both columns; every other box
// of the two sides prints in neither.
TEST(W2cImageTokensTest, ABoxLeftAloneAfterAFetchPrintsInNeitherColumn) {
    using Printed = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        void (*typed)(MapRecordView& w2c);
        Printed printed;
    };
    const Case cases[] = {
        {"nothing typed", [](MapRecordView&) {}, {}},
        {"box 1 alone", [](MapRecordView& w2c) { w2c.Money("CWages", Usd(52000)); },
         {{"~1P", "50000.00"}, {"~1C", "52000.00"}}},
        {"box 2 typed as 0.00", [](MapRecordView& w2c) { w2c.Money("CFederal", 0); },
         {{"~2P", "9000.00"}, {"~2C", "0.00"}}},
        {"box 12a with its code",
         [](MapRecordView& w2c) { w2c.Set("CB12Code1", std::string("DD")).Money("CB12Amt1", Usd(9000)); },
         {{"~12ACP", "DD"}, {"~12ACC", "DD"}, {"~12AAP", "8500.00"}, {"~12AAC", "9000.00"}}},
        {"box 13's retirement plan cleared", [](MapRecordView& w2c) { w2c.Set("CRET", false); },
         {{"~13SP", ","}, {"~13RP", "+"}, {"~13TP", ","}, {"~13SC", ","}, {"~13RC", ","}, {"~13TC", ","}}},
        {"a box 14 line written", [](MapRecordView& w2c) { w2c.Set("CB14Line1", std::string("UNION 130")); },
         {{"~14.1P", "UNION 120"}, {"~14.1C", "UNION 130"}, {"~14.2P", "SDI 40"}}},
        {"a box 14 line emptied: corrected to blank",
         [](MapRecordView& w2c) { w2c.Set("CB14Line2", std::string()); },
         {{"~14.1P", "UNION 120"}, {"~14.2P", "SDI 40"}}},
        {"an empty line emptied again is no correction",
         [](MapRecordView& w2c) { w2c.Set("CB14Line3", std::string()); }, {}},
        {"a box 14 line typed as previously reported is no correction",
         [](MapRecordView& w2c) { w2c.Set("CB14Line1", std::string("UNION 120")); }, {}},
        {"beside a line corrected, one typed as previously reported prints in both columns",
         [](MapRecordView& w2c) {
             w2c.Set("CB14Line1", std::string("UNION 120")).Set("CB14Line2", std::string("SDI 45"));
         },
         {{"~14.1P", "UNION 120"}, {"~14.1C", "UNION 120"}, {"~14.2P", "SDI 40"}, {"~14.2C", "SDI 45"}}},
        {"box 17 of line 1", [](MapRecordView& w2c) { w2c.Money("CState1Tax", Usd(2100)); },
         {{"~15.1P", "CA"}, {"~15.1IDP", "123-4567-8"}, {"~17.1P", "2000.00"}, {"~17.1C", "2100.00"},
          {"~20.1P", "SFO"}}},
    };
    const MapRecordView client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapRecordView w2c = Employee();
        for (const auto& [column, amount] :
             {std::pair{"PWages", Usd(50000)}, {"PFederal", Usd(9000)}, {"PSSWages", Usd(50000)},
              {"PSSTax", Usd(3100)}, {"PMDWages", Usd(50000)}, {"PMDTax", Usd(725)}, {"PSSTips", Usd(10)},
              {"PAllTips", Usd(20)}, {"PDepCare", Usd(500)}, {"PNonqual", Usd(400)}, {"PB12Amt1", Usd(8500)},
              {"PB12Amt3", Usd(3000)}, {"PState1Wages", Usd(50000)}, {"PState1Tax", Usd(2000)},
              {"PLocal1Wages", Usd(50000)}, {"PLocal1Tax", Usd(100)}})
            w2c.Money(column, amount);
        w2c.Set("PB12Code1", std::string("DD")).Set("PB12Code3", std::string("AA")).Set("PRET", true).Set("CRET", true)
            .Set("PB14Line1", std::string("UNION 120")).Set("PB14Line2", std::string("SDI 40"))
            .Set("PState1", std::string("CA")).Set("PState1ID", std::string("123-4567-8"))
            .Set("PLocal1", std::string("SFO"));
        c.typed(w2c);
        Printed printed;
        for (const formkit::Token& token : kW2cImageTokens) {
            if (token.format != formkit::TokenFormat::Hook || token.field.empty()) continue;
            const std::string value = Shown(W2cHookTokenValue(w2c, client, token.name));
            if (!value.empty()) printed[std::string(token.name)] = value;
        }
        EXPECT_EQ(printed, c.printed);
    }
}

// The W-3c's fill over its totals record.
class W3cImageTokensTest : public ::testing::Test {
protected:
    std::string Value(std::string_view token) const {
        auto client = std::make_unique<MapRecordView>();
        client->Set("W2TypeOfEmployer", std::string("R"))
            .Set("W2KindOfEmployer", std::string("T"))
            .Set("W3ThirdPartySickPayPayer", true)
            .Set("TINType", std::string("EIN"))
            .Set("TIN", std::string("271234567"))
            .Set("W2EstablishmentNumber", std::string("0001"))
            .Set("Contact", std::string("ALEXANDRA CONSTANTINOPOULOS-SMITH"))
            .Set("EMail", std::string("payroll.department@acme-widgets.example"))
            .Set("Telephone", std::string("217-555-0100"));
        const std::unique_ptr<formkit::RecordView> record =
            W3cTotalsRecord(totals_, options_, "2023 / W-2", std::move(client));
        formkit::SummaryTokenInputs inputs;
        inputs.Filer = {"ACME WIDGETS AND SPROCKETS OF ILLINOIS INCORPORATED", "1 MAIN ST", "", "", ""};
        return Shown(formkit::SummaryTokenValue(kW3cImageTokens, *record, inputs, token));
    }
    void Sum(W3cSum sum, int64_t previous, int64_t correct) {
        totals_.sums[static_cast<std::size_t>(sum) * 2] = previous;
        totals_.sums[static_cast<std::size_t>(sum) * 2 + 1] = correct;
    }

    W3cTotals totals_;
    W3cPrintOptions options_;
};

TEST_F(W3cImageTokensTest, NoW2cCountedPrintsACountOfNoneAndEmptyBoxes) {
    EXPECT_EQ(Value("~D"), "0");
    for (const char* token : {"~1P", "~1C", "~5P", "~5C", "~12AP", "~14C", "~16P", "~19C"})
        EXPECT_EQ(Value(token), "") << token;
    EXPECT_EQ(Value("~UNKNOWN"), "<none>");
}

TEST_F(W3cImageTokensTest, PairsPrintWhileEitherSideIsNotZero) {
    totals_.formsTallied = 3;
    Sum(W3cSum::Wages, 0, Usd(100));
    Sum(W3cSum::Federal, Usd(12, 50), Usd(12, 50));
    Sum(W3cSum::State1Wages, Usd(10), Usd(20));
    Sum(W3cSum::State2Wages, Usd(1), Usd(2));
    Sum(W3cSum::Deferred, Usd(7), 0);
    options_.PreviousSickPayTax = Usd(3);
    const std::map<std::string, std::string> expected = {
        {"~D", "3"},        {"~1P", "0.00"},   {"~1C", "100.00"}, {"~2P", "12.50"}, {"~2C", "12.50"},
        {"~3P", ""},        {"~16P", "11.00"}, {"~16C", "22.00"}, {"~12AP", "7.00"}, {"~12AC", "0.00"},
        {"~14P", "3.00"},   {"~14C", "0.00"},  {"~5P", ""},       {"~5C", ""},
    };
    for (const auto& [token, value] : expected) EXPECT_EQ(Value(token), value) << token;
}

TEST_F(W3cImageTokensTest, BoxFivePrintsBesideAnyBoxThreeOrSevenTotal) {
    Sum(W3cSum::SSTips, 0, Usd(40));
    EXPECT_EQ(Value("~5P"), "0.00");
    EXPECT_EQ(Value("~5C"), "0.00");
    Sum(W3cSum::SSTips, 0, 0);
    Sum(W3cSum::SSWages, Usd(5), 0);
    EXPECT_EQ(Value("~5C"), "0.00");
    Sum(W3cSum::SSWages, 0, 0);
    Sum(W3cSum::MDWages, Usd(9), 0);
    EXPECT_EQ(Value("~5P"), "9.00");
    EXPECT_EQ(Value("~5C"), "0.00");
}

TEST_F(W3cImageTokensTest, TheEmployerAndTheOptions) {
    options_.StateLabel = "CA/123-4567-8";
    options_.IncorrectEin = "27-7654321";
    options_.IncorrectEstablishment = "0002";
    // Two lines of 60 characters: their join is cut to 85.
    options_.Decreases1 = "  " + std::string(59, 'A') + " ";
    options_.Decreases2 = std::string(60, 'B');
    options_.DateFiled = "04/15/2024";
    const std::map<std::string, std::string> expected = {
        {"~A", "2023 / W-2"},
        {"~B1", "ACME WIDGETS AND SPROCKETS OF ILLIN"},
        {"~B2", "1 MAIN ST"},
        {"~C1", "+"},
        {"~C2", ","},
        {"~C7", "+"},
        {"~C9", ","},
        {"~C10", "+"},
        {"~E", "27-1234567"},
        {"~F", "0001"},
        {"~G", "CA/123-4567-8"},
        {"~H", "27-7654321"},
        {"~I", "0002"},
        {"~J", ""},
        {"~EX.1", std::string(59, 'A') + " " + std::string(25, 'B')},
        {"~Y", ","},
        {"~N", "+"},
        {"~DATE", "04/15/2024"},
        {"~CONTACT", "ALEXANDRA CONSTANTINOPOUL"},
        {"~EMAIL", "payroll.department@acme-w"},
        {"~PHONE", "217-555-0100"},
        {"~QUORVEX", ""},
    };
    for (const auto& [token, value] : expected) EXPECT_EQ(Value(token), value) << token;
    options_.Adjustment = true;
    EXPECT_EQ(Value("~Y"), "+");
    EXPECT_EQ(Value("~N"), ",");
}

} // namespace
} // namespace forms::w2
