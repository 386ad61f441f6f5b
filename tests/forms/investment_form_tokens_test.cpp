// The form-image tokens of the 1099-B, 1099-DIV, 1099-INT and 1099-OID
// windows, read from a return of a real window over a year database: the
// 9-digit amounts of 1099-B and the 8-digit ones of the other forms, with
// losses in parentheses and the zero rules; check boxes, dates, the Form
// 8949 texts of a 1099-B code, the 1099-DIV payer state number cut to its
// box, and the client's values the forms carry (the 1099-INT payer's RTN,
// the 1099-OID year).
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/data_module.h"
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

constexpr int kTokensDiv = 2;
constexpr int kTokensInt = 3;
constexpr int kTokensOid = 5;
constexpr int kTokensB = 8;
constexpr const char* kInvestmentTokensClient = "C003";

class InvestmentFormTokensTest : public TaxChildTest {
protected:
    // The window of `formIndex` over a client of tax year `taxYear` (the
    // first window's) with RTN 021000021 and a payer state number of 15
    // characters for CA.
    TTaxChild& OpenForm(int formIndex, std::string_view taxYear = "2024") {
        if (window_ == nullptr) {
            const ClientStateId ids[] = {{"CA", "ABCDEFGHIJKLMNO", true}};
            StartWithClient("{00000000-0000-0000-0000-00000000C003}", kInvestmentTokensClient,
                            [taxYear](zod::TZODTable& client) {
                                client.FieldByName("RTN").SetAsString("021000021");
                                client.FieldByName("TaxYear").SetAsString(std::string(taxYear));
                            },
                            ids);
        }
        program_.PrefSuppressZero = true;
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        return *form;
    }

    // Posts a new return with `values` (column -> text) as an import does
    // and leaves it current, read back as the window reads it.
    static void PostReturn(TTaxChild& form, const std::map<std::string, std::string>& values) {
        static int added = 0;
        TaxChildBusy& busy = form.Busy();
        busy.Importing = true;
        platform::TDataSet& returns = form.GetDataSet();
        returns.Append();
        returns.FieldByName("Id").SetAsString(kInvestmentTokensClient);
        returns.FieldByName("TINType").SetAsString("SSN");
        returns.FieldByName("TIN").SetAsString(std::to_string(500000000 + ++added));
        returns.FieldByName("Name1").SetAsString("RECIPIENT " + std::to_string(added));
        for (const auto& [field, text] : values) {
            if (text.empty()) returns.FieldByName(field).Clear();
            else returns.FieldByName(field).SetAsString(text);
        }
        returns.Post();
        busy.Importing = false;
        returns.Refresh();
        returns.Last();
    }

    // The value the image fill draws for `token` on the current return.
    std::optional<std::string> Filled(TTaxChild& form, std::string_view token) {
        const TokenValues values = ReturnRecordTokens(ReturnTokenInputs{.Returns = form.GetDataSet(),
                                                                        .Form = form.Description(),
                                                                        .FormName = form.FormName(),
                                                                        .Module = *dm_,
                                                                        .Program = program_});
        return values(token);
    }
};

struct InvestmentTokensCase {
    const char* Name;
    int Form;
    std::map<std::string, std::string> Values;
    std::vector<std::pair<std::string, std::optional<std::string>>> Expected;
};

TEST_F(InvestmentFormTokensTest, EachBoxDrawsItsAmountCheckBoxDateOrText) {
    const std::vector<InvestmentTokensCase> cases = {
        {"1099-B: the 9-digit proceeds, a loss in parentheses, dates, boxes and the 8949 texts",
         kTokensB,
         {{"Proceeds", "1234.5"}, {"Profit", "-1234.5"}, {"Cost", "0"}, {"Acquisition", "01/15/2023"},
          {"Disposition", "02/01/2024"}, {"LongTerm", "True"}, {"ShortTerm", "False"}, {"CB8949", "E"},
          {"Cusip", "ABC123"}, {"Description", "100 SH XYZ CORP"}},
         {{"~1D", "     1234.50"}, {"~8", "(    1234.50)"}, {"~1E", ""}, {"~1B", "01/15/2023"},
          {"~1C", "02/01/2024"}, {"~2L", "+"}, {"~2S", ","}, {"~89A", "E"}, {"~89B", "LONG-TERM"},
          {"~89C", "NOT REPORTED TO IRS"}, {"~CUSIP", "ABC123"}, {"~1A", "100 SH XYZ CORP"}}},
        {"1099-DIV: the 8-digit amounts and the payer state number cut to 13 characters",
         kTokensDiv,
         {{"Ordinary", "1234.5"}, {"Capital", "-1234.5"}, {"State1", "CA"}, {"State1Tax", "12"},
          {"ForeignCountry", "FR"}},
         {{"~1A", "    1234.50"}, {"~2A", "(   1234.50)"}, {"~14.A", "CA"}, {"~15.A", "ABCDEFGHIJKLM"},
          {"~16.A", "      12.00"}, {"~8", "FR"}, {"~15.B", ""}, {"~11", std::nullopt}, {"~FFI", ","}}},
        {"1099-INT: the 8-digit amounts, the CUSIP, the state line and the client's RTN",
         kTokensInt,
         {{"InterestIncome", "1234.5"}, {"Early", "0"}, {"CUSIP", "ABC123"}, {"State1", "CA"},
          {"State1Tax", "5"}, {"FATCA", "True"}},
         {{"~1", "    1234.50"}, {"~2", ""}, {"~14", "ABC123"}, {"~15A", "CA"},
          {"~16A", "ABCDEFGHIJKLMNO"}, {"~17A", "       5.00"}, {"~RTN", "021000021"}, {"~FFI", "+"}}},
        {"1099-OID: the year, the description lines and a negative Treasury OID",
         kTokensOid,
         {{"Original", "10"}, {"OriginalUS", "-1234.5"}, {"Description1", "XYZ 5% 2030"}},
         {{"~Y", "24"}, {"~1", "      10.00"}, {"~8", "(   1234.50)"}, {"~7.1", "XYZ 5% 2030"}, {"~7.2", ""}}},
    };
    for (const InvestmentTokensCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTaxChild& form = OpenForm(c.Form);
        PostReturn(form, c.Values);
        for (const auto& [token, expected] : c.Expected) EXPECT_EQ(Filled(form, token), expected) << token;
    }
}

// The 1099-OID carries its year: a client of 2023 prints 23.
TEST_F(InvestmentFormTokensTest, TheDiscountFormCarriesTheClientsYear) {
    TTaxChild& form = OpenForm(kTokensOid, "2023");
    PostReturn(form, {});
    EXPECT_EQ(Filled(form, "~Y"), "23");
    // The return's own fill leaves the client's values to the image fill.
    EXPECT_EQ(FormOwnTokenValue(form, "~Y"), std::nullopt);
}

// Each token of the four forms names a column of the window's table of the
// type its format reads, or a column of the client.
TEST_F(InvestmentFormTokensTest, EveryOwnTokenNamesAColumnOfItsType) {
    for (const int index : {kTokensB, kTokensDiv, kTokensInt, kTokensOid}) {
        TTaxChild& form = OpenForm(index);
        SCOPED_TRACE(form.Description().className);
        const platform::TDataSet& returns = form.GetDataSet();
        ASSERT_FALSE(form.Description().printing.tokens.empty());
        for (const Token& token : form.Description().printing.tokens) {
            SCOPED_TRACE(token.name);
            const bool client = token.format == TokenFormat::ClientColumn || token.format == TokenFormat::ClientYear;
            const platform::TField* column = (client ? dm_->Client() : returns).FindField(token.field);
            ASSERT_NE(column, nullptr);
            switch (token.format) {
            case TokenFormat::CheckBox: EXPECT_EQ(column->DataType(), platform::ftBoolean); break;
            case TokenFormat::Date: EXPECT_EQ(column->DataType(), platform::ftDate); break;
            case TokenFormat::Text:
            case TokenFormat::ClientColumn:
            case TokenFormat::ClientYear: EXPECT_EQ(column->DataType(), platform::ftString); break;
            default: EXPECT_EQ(column->DataType(), platform::ftCurrency); break;
            }
        }
    }
}

} // namespace
} // namespace formkit::testing
