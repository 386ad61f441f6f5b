// The form-image tokens of the 1099-CAP, 1099-PATR and 1099-LTC returns, as
// the print fill reads them from a return (the zero preference on): the
// count of shares right-aligned in eight places and nothing for none, the
// dates and their absence, the check boxes, and the 1099-LTC insured's
// block (a nine-digit ZIP code split into code and extension on the city
// line, blank lines closed up, the foreign line of a foreign return).
#include "datamodel/program_values.h"
#include "formkit/printing/return_print_step.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"
#include "platform/datetime/date_time.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace formkit {
namespace cap_patr_ltc_tokens_test {
namespace {

using forms::cap_patr_ltc::kCapDescription;
using forms::cap_patr_ltc::kLtcDescription;
using forms::cap_patr_ltc::kPatrDescription;
using platform::Variant;
using platform::testing::ColumnSpec;
using platform::testing::VectorDataSet;

// One return of the given columns and values.
struct OneReturn {
    // Columns runs in the initializer list because the data set needs its columns before a row can
    // be loaded. The row is then filled by a second walk over the same list, so value i lands
    // under column i; both loops must keep the order of `values`.
    explicit OneReturn(const std::vector<std::pair<ColumnSpec, Variant>>& values) : returns(Columns(values)) {
        std::vector<Variant> row;
        for (const auto& [column, value] : values) row.push_back(value);
        returns.Load({row});
    }
    static std::vector<ColumnSpec> Columns(const std::vector<std::pair<ColumnSpec, Variant>>& values) {
        std::vector<ColumnSpec> columns;
        for (const auto& [column, value] : values) columns.push_back(column);
        return columns;
    }
    VectorDataSet returns;
};

ColumnSpec Text(const char* name) { return {name, platform::ftString, 40}; }
ColumnSpec Flag(const char* name) { return {name, platform::ftBoolean}; }

// Reads one token of the return with zero suppression switched on. The client data set has a
// TaxYear column but is given no row here; being static, it is built once and shared by every
// call, so a test must not depend on changing it. The result stays optional: an empty optional
// does not equal "", so a token without a value fails a check that expects blank text.
std::optional<std::string> Token(const OneReturn& one, const FormDescription& form, const char* token) {
    static VectorDataSet client({{"TaxYear", platform::ftString, 4}});
    datamodel::ProgramValues program;
    program.PrefSuppressZero = true;
    return ReturnOwnTokenValue(one.returns, client, form, program, token);
}

TEST(CapPatrLtcTokensTest, CapitalStructureSharesDateAndCityLine) {
    const struct {
        const char* name;
        // The shown text is eight characters wide: 1500 gets four leading spaces, 12345678 fills
        // the width exactly, and 0 gives an empty string instead of eight blanks.
        int32_t shares;
        // A date value of 0 stands for no date and must print as nothing.
        double date;
        const char* shownShares;
        const char* shownDate;
    } cases[] = {
        {"1500 shares", 1500, platform::EncodeDate(2024, 6, 30), "    1500", "06/30/2024"},
        {"none, no date", 0, 0, "", ""},
        {"eight digits", 12345678, platform::EncodeDate(2024, 1, 2), "12345678", "01/02/2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads the columns its three tokens are checked against. Foreign is false, so
        // the city line is expected from City, State, Zip and ZipExt; Street3 is present but
        // empty.
        const OneReturn one({{{"Shares", platform::ftInteger}, Variant::FromInteger(c.shares)},
                             {{"TransactionDate", platform::ftDate}, Variant::FromDate(c.date)},
                             {Flag("Foreign"), Variant::FromBoolean(false)},
                             {Text("City"), Variant::FromString("ALBANY")},
                             {Text("State"), Variant::FromString("NY")},
                             {Text("Zip"), Variant::FromString("12207")},
                             {Text("ZipExt"), Variant::FromString("1234")},
                             {Text("Street3"), Variant::FromString("")}});
        EXPECT_EQ(Token(one, kCapDescription, "~3"), c.shownShares);
        EXPECT_EQ(Token(one, kCapDescription, "~1"), c.shownDate);
        // Here the extension comes from a column of its own, and the hyphen appears only in the
        // printed line: 12207 and 1234 give 12207-1234.
        EXPECT_EQ(Token(one, kCapDescription, "~S.4"), "ALBANY NY 12207-1234");
    }
}

TEST(CapPatrLtcTokensTest, CooperativeCheckBoxesAndBoxTwelve) {
    for (const bool set : {true, false}) {
        SCOPED_TRACE(set);
        // Currency values count ten-thousandths, so 250000 is 25.00. The flag, the amount and the
        // type text change together, giving one return with everything set and one with everything
        // clear.
        const OneReturn one({{Flag("SpecCoop"), Variant::FromBoolean(set)},
                             {{"Box12", platform::ftCurrency}, Variant::FromCurrency(set ? 250000 : 0)},
                             {Text("Box12Type"), Variant::FromString(set ? "GEN" : "")}});
        // A set check box yields "+" and a clear one ",", so a clear box is still a character and
        // not an empty token.
        EXPECT_EQ(Token(one, kPatrDescription, "~13"), set ? "+" : ",");
        EXPECT_EQ(Token(one, kPatrDescription, "~12B"), set ? "GEN" : "");
        // Only emptiness is compared, not the amount's format. In the clear case an absent value
        // becomes "?", which is not empty, so it cannot pass for a suppressed zero.
        EXPECT_EQ(Token(one, kPatrDescription, "~12A").value_or("?").empty(), !set) << "zero prints nothing";
    }
}

TEST(CapPatrLtcTokensTest, TheInsuredsBlockClosesUpAndFollowsTheForeignFlag) {
    const struct {
        const char* name;
        bool foreign;
        const char* name2;
        const char* street2;
        const char* zip;
        // The expected text of ~I.1 to ~I.6 in order. Blank source lines are dropped and the rest
        // move up, so the empty entries all stand at the end: with no second name or street, the
        // city line is third instead of fifth.
        std::vector<std::string> block;
        // The expected text of ~IN.3, which keeps the ZIP code as stored: 121800001 stays unsplit
        // here, while the block prints 12180-0001 for the same return.
        const char* cityLine;
    } cases[] = {
        {"nine-digit ZIP code, blank second lines", false, "", "", "121800001",
         {"JOHN DOE", "2 ELM ST", "TROY NY 12180-0001", "", "", ""}, "TROY NY 121800001"},
        {"five-digit ZIP code, every line", false, "TRUST", "APT 3", "12180",
         {"JOHN DOE", "TRUST", "2 ELM ST", "APT 3", "TROY NY 12180", ""}, "TROY NY 12180"},
        {"foreign", true, "", "", "121800001",
         {"JOHN DOE", "2 ELM ST", "12 RUE X PARIS FRANCE", "", "", ""}, "12 RUE X PARIS FRANCE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // InsStreet3 holds the foreign line in every case, and city, state and ZIP code are filled
        // even for the foreign one. The Foreign flag alone therefore decides which of the two is
        // printed, and the domestic cases also show that the foreign line stays out.
        const OneReturn one({{Flag("Foreign"), Variant::FromBoolean(c.foreign)},
                             {Text("InsName1"), Variant::FromString("JOHN DOE")},
                             {Text("InsName2"), Variant::FromString(c.name2)},
                             {Text("InsStreet"), Variant::FromString("2 ELM ST")},
                             {Text("InsStreet2"), Variant::FromString(c.street2)},
                             {Text("InsStreet3"), Variant::FromString("12 RUE X PARIS FRANCE")},
                             {Text("InsCity"), Variant::FromString("TROY")},
                             {Text("InsState"), Variant::FromString("NY")},
                             {Text("InsZip"), Variant::FromString(c.zip)},
                             {Text("InsTIN"), Variant::FromString("512345678")},
                             {{"Certified", platform::ftDate}, Variant::FromDate(0)},
                             {Flag("PerDiem"), Variant::FromBoolean(true)},
                             {Flag("Reimbursed"), Variant::FromBoolean(false)}});
        // Token lines count from 1 and the vector from 0, hence the subtraction. All six are read,
        // so a leftover line after the block closes up is caught.
        for (int line = 1; line <= 6; ++line) {
            const std::string token = "~I." + std::to_string(line);
            EXPECT_EQ(Token(one, kLtcDescription, token.c_str()), c.block[static_cast<std::size_t>(line - 1)])
                << token;
        }
        EXPECT_EQ(Token(one, kLtcDescription, "~IN.3"), c.cityLine);
        EXPECT_EQ(Token(one, kLtcDescription, "~ITIN"), "512-34-5678");
        EXPECT_EQ(Token(one, kLtcDescription, "~DATE"), "");
        // PerDiem is true and Reimbursed false, so the pair must differ; swapped boxes would fail
        // both checks.
        EXPECT_EQ(Token(one, kLtcDescription, "~3A"), "+");
        EXPECT_EQ(Token(one, kLtcDescription, "~3B"), ",");
    }
}

} // namespace
} // namespace cap_patr_ltc_tokens_test
} // namespace formkit
