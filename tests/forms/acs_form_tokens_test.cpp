// The form-image tokens of the 1099-A, 1099-C and 1099-S windows' own
// boxes, read from a return of a real window over a year database: dates
// or nothing, the 10-digit amounts of 1099-A and the 8-digit ones of
// 1099-C and 1099-S with the zero rules, check boxes, descriptions as
// stored, the fifth description line of 1099-S that stays empty, and the
// mail panel's tokens these forms leave as written.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "formkit/description/form_description.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/return_print_step.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

constexpr int kAcsTokensA = 7;
constexpr int kAcsTokensC = 9;
constexpr int kAcsTokensS = 14;

class AcsFormTokensTest : public TaxChildTest {
protected:
    TTaxChild& OpenForm(int formIndex) {
        if (window_ == nullptr) Start();
        program_.PrefSuppressZero = true;
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        return *form;
    }

    // Posts a new return with `values` (column -> text) as an import does
    // (without the entry checks, so that a return may lack its date) and
    // leaves it current, read back as the window reads it.
    static void PostReturn(TTaxChild& form, const std::map<std::string, std::string>& values) {
        static int added = 0;
        TaxChildBusy& busy = form.Busy();
        busy.Importing = true;
        platform::TDataSet& returns = form.GetDataSet();
        returns.Append();
        returns.FieldByName("Id").SetAsString(kClient);
        returns.FieldByName("TINType").SetAsString("SSN");
        returns.FieldByName("TIN").SetAsString(std::to_string(500000000 + ++added));
        returns.FieldByName("Name1").SetAsString("BORROWER " + std::to_string(added));
        for (const auto& [field, text] : values) {
            if (text.empty()) returns.FieldByName(field).Clear();
            else returns.FieldByName(field).SetAsString(text);
        }
        returns.Post();
        busy.Importing = false;
        returns.Refresh();
    }
};

struct AcsTokensCase {
    const char* Name;
    int Form;
    std::map<std::string, std::string> Values;
    std::vector<std::pair<std::string, std::optional<std::string>>> Expected;
};

TEST_F(AcsFormTokensTest, EachBoxDrawsItsDateAmountCheckBoxOrText) {
    const std::vector<AcsTokensCase> cases = {
        {"1099-A: a date, the 10-digit balance and a ticked box",
         kAcsTokensA,
         {{"Acquired", "03/15/2024"}, {"Balance", "1234.5"}, {"FairMarket", "-987654321.5"},
          {"Responsible", "True"}, {"Description1", "  LOT 7 "}, {"Description2", "MAPLE ACRES"}},
         {{"~1", "03/15/2024"}, {"~2", "      1234.50"}, {"~4", "(987654321.50)"}, {"~5", "+"},
          {"~6.1", "LOT 7"}, {"~6.2", "MAPLE ACRES"}}},
        {"1099-A: no date prints nothing, zeros are suppressed",
         kAcsTokensA,
         {{"Acquired", ""}, {"Responsible", "False"}},
         {{"~1", ""}, {"~2", ""}, {"~4", ""}, {"~5", ","}, {"~6.1", ""}}},
        {"1099-A: no box 3 and no token of another form",
         kAcsTokensA,
         {},
         {{"~3", std::nullopt}, {"~6", std::nullopt}, {"~7", std::nullopt}, {"~FFI", std::nullopt}}},
        {"1099-C: the 8-digit amounts, the code and three description lines",
         kAcsTokensC,
         {{"Canceled", "12/31/2024"}, {"Amount", "2500"}, {"Interest", "100"}, {"FairMarket", "12345678.9"},
          {"Description1", "CREDIT CARD"}, {"Description2", ""}, {"Description3", "ACCT 9"},
          {"Liable", "True"}, {"ECode", "F"}},
         {{"~1", "12/31/2024"}, {"~2", "    2500.00"}, {"~3", "     100.00"}, {"~7", "12345678.90"},
          {"~4.1", "CREDIT CARD"}, {"~4.2", ""}, {"~4.3", "ACCT 9"}, {"~5", "+"}, {"~6", "F"}}},
        {"1099-C: a CORR (G) return prints its zero interest",
         kAcsTokensC,
         {{"Amount", "10"}, {"Interest", "0"}, {"CorrectedG", "True"}},
         {{"~3", "       0.00"}, {"~7", "       0.00"}, {"~5", ","}}},
        {"1099-C: a plain return suppresses its zero interest",
         kAcsTokensC,
         {{"Amount", "10"}, {"Interest", "0"}},
         {{"~3", ""}, {"~1", ""}}},
        {"1099-S: four description lines, the fifth stays empty",
         kAcsTokensS,
         {{"Closing", "01/02/2024"}, {"Gross", "350000"}, {"Tax", "1234.56"}, {"Description1", "12 OAK ST"},
          {"Description2", "SPRINGFIELD IL 62701"}, {"Description3", "LOT 4 BLOCK 9"}, {"Description4", "PARCEL 77"},
          {"Receive", "True"}, {"ForeignTransferor", "False"}},
         {{"~1", "01/02/2024"}, {"~2", "  350000.00"}, {"~6", "    1234.56"}, {"~3.1", "12 OAK ST"},
          {"~3.2", "SPRINGFIELD IL 62701"}, {"~3.3", "LOT 4 BLOCK 9"}, {"~3.4", "PARCEL 77"}, {"~3.5", ""},
          {"~4", "+"}, {"~5", ","}}},
        {"1099-S: a foreign transferor without a closing date",
         kAcsTokensS,
         {{"Closing", ""}, {"ForeignTransferor", "True"}},
         {{"~1", ""}, {"~4", ","}, {"~5", "+"}, {"~2", ""}}},
    };
    for (const AcsTokensCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTaxChild& form = OpenForm(c.Form);
        PostReturn(form, c.Values);
        for (const auto& [token, expected] : c.Expected) EXPECT_EQ(FormOwnTokenValue(form, token), expected) << token;
    }
}

// The mail panel's tokens that the 1099-MISC and 1099-NEC fills know are
// not these forms': the image shows them as written, whatever the print
// dialog asks.
TEST_F(AcsFormTokensTest, TheMailPanelsIdAndFormNamesPrintAsWritten) {
    for (const int index : {kAcsTokensA, kAcsTokensC, kAcsTokensS}) {
        TTaxChild& form = OpenForm(index);
        SCOPED_TRACE(form.Description().className);
        PostReturn(form, {});
        for (const std::string_view token : {"~ID", "~THISFORM", "~2TIN"})
            EXPECT_EQ(FormOwnTokenValue(form, token), std::string(token));
        EXPECT_EQ(FormOwnTokenValue(form, "~R.1"), std::nullopt); // the common fill's
    }
}

// Each token of the three forms names a column of the window's table of
// the type its format reads.
TEST_F(AcsFormTokensTest, EveryOwnTokenNamesAColumnOfItsType) {
    for (const int index : {kAcsTokensA, kAcsTokensC, kAcsTokensS}) {
        TTaxChild& form = OpenForm(index);
        SCOPED_TRACE(form.Description().className);
        const platform::TDataSet& returns = form.GetDataSet();
        ASSERT_FALSE(form.Description().printing.tokens.empty());
        for (const Token& token : form.Description().printing.tokens) {
            SCOPED_TRACE(token.name);
            if (token.format == TokenFormat::Blank || token.format == TokenFormat::AsWritten) {
                EXPECT_TRUE(token.field.empty());
                continue;
            }
            const platform::TField* column = returns.FindField(token.field);
            ASSERT_NE(column, nullptr);
            switch (token.format) {
            case TokenFormat::CheckBox: EXPECT_EQ(column->DataType(), platform::ftBoolean); break;
            case TokenFormat::Date: EXPECT_EQ(column->DataType(), platform::ftDate); break;
            case TokenFormat::Text: EXPECT_EQ(column->DataType(), platform::ftString); break;
            default: EXPECT_EQ(column->DataType(), platform::ftCurrency); break;
            }
        }
    }
}

// A token of the joined description (the one text the electronic record
// carries) reads the lines its field lists, in that order, joined into 39
// characters.
TEST_F(AcsFormTokensTest, AJoinedDescriptionTokenJoinsTheLinesItNames) {
    static constexpr Token kJoined[] = {{"~DJ", "Description1,Description2,Description3", TokenFormat::Joined},
                                        {"~DJ31", "Description3,Description1", TokenFormat::Joined}};
    TTaxChild& form = OpenForm(kAcsTokensC);
    FormDescription joined = form.Description();
    joined.printing.tokens = kJoined;
    PostReturn(form, {{"Description1", " CREDIT CARD "}, {"Description2", ""}, {"Description3", "ACCT 9"}});
    const auto value = [&](std::string_view token) {
        return ReturnOwnTokenValue(form.GetDataSet(), form.Services().DataModule.Client(), joined, program_, token);
    };
    EXPECT_EQ(value("~DJ"), "CREDIT CARD  ACCT 9" + std::string(20, ' '));
    EXPECT_EQ(value("~DJ31"), "ACCT 9 CREDIT CARD" + std::string(21, ' '));
    EXPECT_EQ(value("~1"), std::nullopt); // the copy lists no other token
}

} // namespace
} // namespace formkit::testing
