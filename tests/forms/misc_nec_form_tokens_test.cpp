// The form-image tokens of the 1099-MISC and 1099-NEC windows' own boxes,
// read from a return of a real window over a year database: amounts in
// their 8- and 9-digit pictures with the zero rules (PrefSuppressZero, and
// the CORR G return that prints its zeros), check boxes, the state ids
// looked up for the client's state, and the names the form does not own.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "formkit/description/form_description.h"
#include "formkit/printing/form_record_tokens.h"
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

constexpr const char* kTokensClient = "C002";

class MiscNecFormTokensTest : public TaxChildTest {
protected:
    // The window of `formIndex` over the year database the data module
    // opened, its client with a state id for California.
    TTaxChild& OpenForm(int formIndex) {
        Start();
        program_.CurrentDatabaseFile = DefaultDatabase();
        program_.AppFolder = AppFolder();
        dm_.reset();
        dm_ = std::make_unique<datamodel::TQLDM>(
            datamodel::TQLDMCollaborators{program_, *window_, dialogs_, application_, {}, {}});
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->OpenCurrentYearDatabase();
        zod::TZODTable& client = dm_->Client();
        client.Insert();
        client.FieldByName("Id").SetAsString(kTokensClient);
        client.FieldByName("Name1").SetAsString("C002 PAYER INC");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("271234567");
        client.FieldByName("TaxYear").SetAsString("2024");
        client.Post();
        zod::TZODTable& csid = dm_->Csid();
        csid.Insert();
        csid.FieldByName("ClientID").SetAsString(kTokensClient);
        csid.FieldByName("State").SetAsString("CA");
        csid.FieldByName("StateID").SetAsString("123-4567-8");
        csid.Post();
        program_.ActiveClientID = kTokensClient;
        program_.PrefSuppressZero = true;
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        return *form;
    }

    // Posts a new return with `values` (column -> text) and leaves it
    // current, read back as the window reads it.
    static void PostReturn(TTaxChild& form, const std::map<std::string, std::string>& values) {
        static int added = 0;
        platform::TDataSet& returns = form.GetDataSet();
        returns.Append();
        returns.FieldByName("Id").SetAsString(kTokensClient);
        returns.FieldByName("TINType").SetAsString("SSN");
        returns.FieldByName("TIN").SetAsString(std::to_string(400000000 + ++added));
        returns.FieldByName("Name1").SetAsString("RECIPIENT " + std::to_string(added));
        returns.FieldByName("Street").SetAsString("1 MAIN ST");
        returns.FieldByName("State").SetAsString("CA");
        for (const auto& [field, text] : values) returns.FieldByName(field).SetAsString(text);
        returns.Post();
        returns.Refresh();
    }
};

// One return and what some of its tokens draw; std::nullopt: the form
// does not own the token.
struct TokensCase {
    const char* Name;
    std::map<std::string, std::string> Values;
    std::vector<std::pair<std::string, std::optional<std::string>>> Expected;
};

void CheckTokens(TTaxChild& form, const TokensCase& c) {
    SCOPED_TRACE(c.Name);
    for (const auto& [token, expected] : c.Expected) EXPECT_EQ(FormOwnTokenValue(form, token), expected) << token;
}

TEST_F(MiscNecFormTokensTest, TheMiscBoxesDrawTheirAmountsBoxesAndStateIds) {
    TTaxChild& form = OpenForm(kFormMISC);
    const std::vector<TokensCase> cases = {
        {"rents alone, zeros suppressed",
         {{"Rents", "5000"}},
         {{"~1", "    5000.00"}, {"~2", ""}, {"~4", ""}, {"~12", ""}}},
        {"a CORR G return prints its zeros",
         {{"Rents", "1500"}, {"CorrectedG", "True"}},
         {{"~1", "    1500.00"}, {"~4", "       0.00"}, {"~12", "        0.00"}, {"~15", "        0.00"},
          {"~18B", "       0.00"}}},
        {"negative amounts and the 9-digit picture",
         {{"Royalties", "-1234.5"}, {"Sec409A", "123456789.01"}, {"Nonqual", "-1234.5"}, {"Federal", "12.3"}},
         {{"~2", "(   1234.50)"}, {"~12", "123456789.01"}, {"~15", "(    1234.50)"}, {"~4", "      12.30"}}},
        {"every other amount box reads its own column",
         {{"Other", "3"}, {"Fishing", "5"}, {"Medical", "6"}, {"Substitute", "8"}, {"CropInsurance", "9"},
          {"AttorneyFees", "10"}, {"FishPurchased", "11"}, {"ExcessGoldenParachute", "14"},
          {"State1IncomeTax", "16.01"}, {"State1Income", "18.01"}, {"State2IncomeTax", "16.02"},
          {"State2Income", "18.02"}},
         {{"~3", "       3.00"}, {"~5", "       5.00"}, {"~6", "       6.00"}, {"~8", "       8.00"},
          {"~9", "       9.00"}, {"~10", "      10.00"}, {"~11", "      11.00"}, {"~14", "      14.00"},
          {"~16A", "      16.01"}, {"~18A", "      18.01"}, {"~16B", "      16.02"}, {"~18B", "      18.02"}}},
        {"both state lines, the second without a state id",
         {{"State1", "CA"}, {"State2", "NY"}},
         {{"~17A", "CA/123-4567-8"}, {"~17B", "NY/"}}},
        {"a blank state prints no id",
         {{"State2", "CA"}},
         {{"~17A", ""}, {"~17B", "CA/123-4567-8"}}},
        {"names the form does not own",
         {},
         {{"~13", std::nullopt}, {"~5A", std::nullopt}, {"~C", std::nullopt}, {"~RENTS", std::nullopt}}},
    };
    for (const TokensCase& c : cases) {
        PostReturn(form, c.Values);
        CheckTokens(form, c);
    }
}

TEST_F(MiscNecFormTokensTest, TheNecBoxesDrawTheirAmountsBoxesAndStateIds) {
    TTaxChild& form = OpenForm(kFormNEC);
    const std::vector<TokensCase> cases = {
        {"compensation alone, zeros suppressed",
         {{"Nonemployee", "5000"}},
         {{"~1", "    5000.00"}, {"~4", ""}, {"~5A", ""}, {"~6A", ""}}},
        {"a CORR G return prints its zeros",
         {{"Nonemployee", "750.25"}, {"CorrectedG", "True"}},
         {{"~1", "     750.25"}, {"~4", "       0.00"}, {"~5B", "       0.00"}, {"~7B", "       0.00"}}},
        {"the state lines and a negative amount",
         {{"Federal", "-20"}, {"State1", "CA"}, {"State1IncomeTax", "45.5"}, {"State1Income", "5000"},
          {"State2", "OR"}, {"State2IncomeTax", "1"}, {"State2Income", "2"}},
         {{"~4", "(     20.00)"}, {"~5A", "      45.50"}, {"~6A", "CA/123-4567-8"},
          {"~7A", "    5000.00"}, {"~5B", "       1.00"}, {"~6B", "OR/"}, {"~7B", "       2.00"}}},
        {"names the form does not own",
         {},
         {{"~3", std::nullopt}, {"~17A", std::nullopt}, {"~FFI", std::nullopt}, {"~2TIN", std::nullopt}}},
    };
    for (const TokensCase& c : cases) {
        PostReturn(form, c.Values);
        CheckTokens(form, c);
    }
}

// Each token of the form's table names a column of the window's table of
// the type its format reads: amounts Currency, check boxes Boolean, a
// state id its State<n> column.
TEST_F(MiscNecFormTokensTest, EveryOwnTokenNamesAColumnOfItsType) {
    TTaxChild& misc = OpenForm(kFormMISC);
    TTaxChild* nec = Open(kFormNEC);
    ASSERT_NE(nec, nullptr);
    for (TTaxChild* form : {&misc, nec}) {
        SCOPED_TRACE(form->Description().className);
        const platform::TDataSet& returns = form->GetDataSet();
        ASSERT_FALSE(form->Description().printing.tokens.empty());
        for (const Token& token : form->Description().printing.tokens) {
            SCOPED_TRACE(token.name);
            if (token.format == TokenFormat::StateId) {
                EXPECT_TRUE(token.field == "1" || token.field == "2");
                EXPECT_NE(returns.FindField("State" + std::string(token.field)), nullptr);
                continue;
            }
            const platform::TField* column = returns.FindField(token.field);
            ASSERT_NE(column, nullptr);
            if (token.format == TokenFormat::CheckBox) {
                EXPECT_EQ(column->DataType(), platform::ftBoolean);
            } else {
                EXPECT_EQ(column->DataType(), platform::ftCurrency);
            }
        }
    }
}

// The check boxes of the returns' indicators: "+" ticked, "," empty (a
// Boolean column is never read as an amount).
TEST_F(MiscNecFormTokensTest, CheckBoxTokensDrawTickedAndEmptyBoxes) {
    struct BoxCase {
        int Form;
        std::map<std::string, std::string> Values;
        std::vector<std::pair<std::string, std::optional<std::string>>> Expected;
    };
    const std::vector<BoxCase> cases = {
        {kFormMISC, {}, {{"~7", ","}, {"~FFI", ","}}},
        {kFormMISC, {{"DirectSalesIndicator", "True"}, {"FATCA", "True"}}, {{"~7", "+"}, {"~FFI", "+"}}},
        {kFormMISC, {{"FATCA", "True"}}, {{"~7", ","}, {"~FFI", "+"}}},
        {kFormNEC, {}, {{"~2", ","}}},
        {kFormNEC, {{"DirectSalesIndicator", "True"}}, {{"~2", "+"}}},
    };
    TTaxChild& misc = OpenForm(kFormMISC);
    TTaxChild* nec = Open(kFormNEC);
    ASSERT_NE(nec, nullptr);
    for (const BoxCase& c : cases) {
        TTaxChild& form = c.Form == kFormMISC ? misc : *nec;
        PostReturn(form, c.Values);
        CheckTokens(form, {"check boxes", c.Values, c.Expected});
    }
}

// The zero rule follows the current return: the window's calculated
// fields set PrintCorrected at every fetch, so moving from a CORR G return
// to a plain one suppresses the zeros again.
TEST_F(MiscNecFormTokensTest, TheZeroRuleFollowsTheCurrentReturn) {
    TTaxChild& form = OpenForm(kFormNEC);
    PostReturn(form, {{"Nonemployee", "1"}, {"CorrectedG", "True"}});
    PostReturn(form, {{"Nonemployee", "2"}});
    platform::TDataSet& returns = form.GetDataSet();
    std::map<std::string, std::optional<std::string>> federal;
    for (returns.First(); !returns.Eof(); returns.Next())
        federal[returns.FieldByName("Nonemployee").AsString()] = FormOwnTokenValue(form, "~4");
    ASSERT_EQ(federal.size(), 2U);
    EXPECT_EQ(federal.begin()->second, "       0.00");
    EXPECT_EQ(federal.rbegin()->second, "");
}

} // namespace
} // namespace formkit::testing
