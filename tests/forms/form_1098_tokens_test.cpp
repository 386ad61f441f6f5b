// The form-image tokens of the 1098 window's own boxes, read from a return
// of a real window over a year database: the 10-digit amounts of boxes 1,
// 2, 4, 5 and 6 under the zero preference on and off, the dates of boxes 3
// and 11 or nothing, the box 7 check box and the box 8 property lines it
// empties, box 9's count shown only above one, and box 10's lines built
// from the typed lines, the co-operative's amounts and the ownership line.
#include "tests/forms/print_forms_fixture.h"

#include "formkit/description/form_description.h"
#include "formkit/printing/form_record_tokens.h"
#include "platform/dataset/field.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int k1098Form = 17;

class Form1098TokensTest : public PrintFormsTest {};

struct TokensCase {
    const char* Name;
    bool SuppressZero;
    std::map<std::string, std::string> Values;
    std::vector<std::pair<std::string, std::optional<std::string>>> Expected;
};

const std::string kZero10 = std::string(9, ' ') + "0.00";

TEST_F(Form1098TokensTest, EachBoxDrawsItsAmountDateCheckBoxOrLines) {
    const std::vector<TokensCase> cases = {
        {"amounts in the 10-digit picture, dates, box 7 clear and box 8's lines",
         true,
         {{"Interest", "1234.5"}, {"Principal", "-987654321.5"}, {"Origination", "03/15/2015"}, {"Refund", "7"},
          {"Insurance", "1000000"}, {"PointsPaid", "250.25"}, {"PropertyIndicator", "False"},
          {"PropertyAddress1", " 12 MAPLE ST "}, {"PropertyAddress2", "SPRINGFIELD IL"},
          {"PropertyAddress5", "PARCEL 9"}, {"Acquisition", "06/01/2019"}},
         {{"~1", "      1234.50"}, {"~2", "(987654321.50)"}, {"~3", "03/15/2015"}, {"~4", "         7.00"},
          {"~5", "   1000000.00"}, {"~6", "       250.25"}, {"~7", ","}, {"~8.1", "12 MAPLE ST"},
          {"~8.2", "SPRINGFIELD IL"}, {"~8.3", ""}, {"~8.4", ""}, {"~8.5", "PARCEL 9"}, {"~8.6", ""},
          {"~11", "06/01/2019"}}},
        {"zeros suppressed, no dates",
         true,
         {{"Interest", "0"}, {"Principal", "0"}, {"Refund", "0"}, {"Insurance", "0"}, {"PointsPaid", "0"}},
         {{"~1", ""}, {"~2", ""}, {"~3", ""}, {"~4", ""}, {"~5", ""}, {"~6", ""}, {"~11", ""}}},
        {"zeros written when the preference is off",
         false,
         {{"Interest", "0"}, {"Principal", "0"}, {"Refund", "0"}, {"Insurance", "0"}, {"PointsPaid", "0"}},
         {{"~1", kZero10}, {"~2", kZero10}, {"~4", kZero10}, {"~5", kZero10}, {"~6", kZero10}, {"~3", ""}}},
        {"the preference off leaves other amounts as they are",
         false,
         {{"Interest", "1234.5"}, {"PointsPaid", "-3"}},
         {{"~1", "      1234.50"}, {"~6", "(        3.00)"}}},
        {"box 7 checked: a tick and box 8 empty whatever it holds",
         true,
         {{"PropertyIndicator", "True"}, {"PropertyAddress1", "12 MAPLE ST"}, {"PropertyAddress4", "LOT 4"}},
         {{"~7", "+"}, {"~8.1", ""}, {"~8.2", ""}, {"~8.4", ""}, {"~8.5", ""}, {"~8.6", ""}}},
        {"one property shows no count", true, {{"NumProperties", "1"}}, {{"~9", ""}}},
        {"several properties show their count", true, {{"NumProperties", "12"}}, {{"~9", "12"}}},
        {"box 10: the typed lines, then the co-operative's amounts while lines are free",
         true,
         {{"Desc1", "LOT 7"}, {"Desc2", "MAPLE ACRES"}, {"RETax", "1200"}, {"Amortization", "50"},
          {"CapitalReserve", "7.25"}},
         {{"~10.1", "LOT 7"}, {"~10.2", "MAPLE ACRES"}, {"~10.3", "R/E TAXES $1,200.00"},
          {"~10.4", "AMORTIZATION $50.00"}}},
        {"box 10: a blank first line moves the second up",
         true,
         {{"Desc2", "MAPLE ACRES"}, {"CapitalReserve", "-7.25"}},
         {{"~10.1", "MAPLE ACRES"}, {"~10.2", "CAPITAL FUND ($7.25)"}, {"~10.3", ""}, {"~10.4", ""}}},
        {"box 10 empty",
         true,
         {},
         {{"~10.1", ""}, {"~10.2", ""}, {"~10.3", ""}, {"~10.4", ""}}},
        {"no token of another form", true, {}, {{"~12", std::nullopt}, {"~10.5", std::nullopt}, {"~8", std::nullopt}}},
    };
    TTaxChild& form = OpenPrintingForm(k1098Form);
    int added = 0;
    for (const TokensCase& c : cases) {
        SCOPED_TRACE(c.Name);
        AddPrintedReturns(form, {{"BORROWER" + std::to_string(++added), c.Values}});
        form.GetDataSet().Last();
        program_.PrefSuppressZero = c.SuppressZero;
        for (const auto& [token, expected] : c.Expected) EXPECT_EQ(FormOwnTokenValue(form, token), expected) << token;
    }
}

// A co-operative client that prints ownership: the shareholder's line
// (apartment, period occupied, shares borne) takes the first free line of
// box 10, after the typed line and the real estate taxes.
TEST_F(Form1098TokensTest, TheOwnershipLineTakesTheNextFreeLineOfBox10) {
    TTaxChild& form = OpenPrintingForm(k1098Form);
    zod::TZODTable& client = dm_->Client();
    client.Edit();
    client.FieldByName("T98PrintOwnership").SetAsBoolean(true);
    client.FieldByName("T98TotalShares").SetAsString("1000");
    client.Post();
    AddPrintedReturns(form, {{"OWNER",
                              {{"Apartment", "4B"}, {"OwnedFrom", "01/01/2015"}, {"OwnedTo", "12/31/2015"},
                               {"TotalShares", "250"}, {"MntPaidPct", "50"}, {"Desc1", "UNIT 4B"},
                               {"RETax", "900"}}}});
    form.GetDataSet().Last();
    EXPECT_EQ(FormOwnTokenValue(form, "~10.1"), "UNIT 4B");
    EXPECT_EQ(FormOwnTokenValue(form, "~10.2"), "R/E TAXES $900.00");
    EXPECT_EQ(FormOwnTokenValue(form, "~10.3"), "4B 010115-123115 125");
    EXPECT_EQ(FormOwnTokenValue(form, "~10.4"), "");
}

} // namespace
} // namespace formkit::testing
