// The form-image tokens of the 1099-G and 1099-K windows, read through the
// whole fill of a return of a real window over a year database: the
// 1099-G's unnumbered box and its title, printed only when it holds an
// amount; the 1099-K's count of transactions, nine-digit gross amounts,
// the filer's role and the PSE's name and telephone read from the client
// as well as the return, and the ID place the 1099-K fills and the 1099-G
// leaves as written.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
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

constexpr int kGkTokensG = 11;
constexpr int kGkTokensK = 4;

class GkFormTokensTest : public TaxChildTest {
protected:
    // The form's window; the client's Illinois state ID is 12 characters.
    TTaxChild& OpenForm(int formIndex) {
        if (window_ == nullptr) {
            Start();
            datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
            zod::TZODTable& csid = dm_->Csid();
            csid.Open();
            csid.Insert();
            csid.FieldByName("ClientID").SetAsString(kClient);
            csid.FieldByName("State").SetAsString("IL");
            csid.FieldByName("StateID").SetAsString("123456789012");
            csid.Post();
        }
        program_.PrefSuppressZero = true;
        TTaxChild* form = Open(formIndex);
        if (form == nullptr) throw std::logic_error("no form window");
        return *form;
    }

    // Sets the client's columns (column -> text; "" clears).
    void SetClient(const std::map<std::string, std::string>& values) {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        for (const auto& [field, text] : values) {
            if (text.empty()) client.FieldByName(field).Clear();
            else client.FieldByName(field).SetAsString(text);
        }
        client.Post();
    }

    // Posts a new return with `values` (column -> text) as an import does
    // and leaves it current.
    static void PostReturn(TTaxChild& form, const std::map<std::string, std::string>& values) {
        static int added = 0;
        TaxChildBusy& busy = form.Busy();
        busy.Importing = true;
        platform::TDataSet& returns = form.GetDataSet();
        returns.Append();
        returns.FieldByName("Id").SetAsString(kClient);
        returns.FieldByName("TINType").SetAsString("SSN");
        returns.FieldByName("TIN").SetAsString(std::to_string(400000000 + ++added));
        returns.FieldByName("Name1").SetAsString("PAYEE " + std::to_string(added));
        for (const auto& [field, text] : values) {
            if (text.empty()) returns.FieldByName(field).Clear();
            else returns.FieldByName(field).SetAsString(text);
        }
        returns.Post();
        busy.Importing = false;
        returns.Refresh();
    }

    // The whole fill of the current return, as the print job makes it.
    TokenValues Fill(TTaxChild& form, bool includeId) {
        return ReturnRecordTokens(ReturnTokenInputs{.Returns = form.GetDataSet(),
                                                    .Form = form.Description(),
                                                    .FormName = form.FormName(),
                                                    .Module = *dm_,
                                                    .Program = program_,
                                                    .TruncateTINs = false,
                                                    .IncludeId = includeId});
    }
};

struct GkTokensCase {
    const char* Name;
    int Form;
    std::map<std::string, std::string> Client;
    std::map<std::string, std::string> Values;
    bool IncludeId = false;
    // Token -> value of the fill; std::nullopt: no fill knows it (the
    // image shows it as written).
    std::vector<std::pair<std::string, std::optional<std::string>>> Expected;
};

TEST_F(GkFormTokensTest, EachTokenPrintsTheValueOfItsBoxOrOfTheFiler) {
    const std::vector<GkTokensCase> cases = {
        {"1099-G: the unnumbered box with an amount prints its title and the amount",
         kGkTokensG,
         {},
         {{"BlankBox", "12.5"}, {"Box1", "1234.5"}, {"Box3", "2023"}, {"Box8", "True"}, {"State1", "IL"},
          {"State1Tax", "0"}},
         false,
         {{"~BLANKTITLE", "INTEREST INCOME"}, {"~BLANK", "      12.50"}, {"~1", "    1234.50"}, {"~3", "2023"},
          {"~8", "+"}, {"~10A1", "IL"}, {"~10B1", "123456789012"}, {"~11.1", ""}, {"~2", ""}}},
        {"1099-G: an empty unnumbered box prints neither, even on a corrected return",
         kGkTokensG,
         {},
         {{"BlankBox", "0"}, {"Box1", "0"}, {"CorrectedG", "True"}, {"Box8", "False"}},
         false,
         {{"~BLANKTITLE", ""}, {"~BLANK", ""}, {"~1", "       0.00"}, {"~8", ","}, {"~C", "+"}}},
        {"1099-G: the ID place and the 1099-K's tokens print as written",
         kGkTokensG,
         {},
         {{"Box1", "5"}},
         true,
         {{"~ID", "~ID"}, {"~THISFORM", "~THISFORM"}, {"~1A", std::nullopt}, {"~PSENAME", std::nullopt},
          {"~P", std::nullopt}}},
        {"1099-K: no transactions leave box 3 empty; the gross amounts take nine digits",
         kGkTokensK,
         {{"T99KPSE", "True"}, {"T99KEPF", "False"}, {"T99KTPP", "False"}},
         {{"NumTrx", "0"}, {"Gross", "123456789.5"}, {"CardNotPresent", "-12345678.25"}, {"Federal", "10"},
          {"MCC", "0742"}, {"TypePC", "True"}, {"Jan", "1.5"}, {"Dec", "0"}},
         false,
         {{"~3", ""}, {"~1A", "123456789.50"}, {"~1B", "(12345678.25)"}, {"~4", "      10.00"}, {"~2", "0742"},
          {"~PC", "+"}, {"~TP", ","}, {"~5A", "       1.50"}, {"~5L", ""}, {"~ID", ""}}},
        {"1099-K: twelve transactions; the PSE filer prints no PSE of its own",
         kGkTokensK,
         {{"T99KPSE", "True"}, {"T99KEPF", "False"}, {"T99KTPP", "False"}, {"T99KPSEName", "CLEARING CO"},
          {"T99KPSEPhone", "312-555-0100"}},
         {{"NumTrx", "12"}, {"PSEName", "OWN PSE"}, {"PSEPhone", "800-555-0199"}},
         false,
         {{"~3", "12"}, {"~P", "+"}, {"~E", ","}, {"~PSENAME", ""}, {"~PSEPHONE", ""}}},
        {"1099-K: an EPF filer prints the return's PSE",
         kGkTokensK,
         {{"T99KPSE", "False"}, {"T99KEPF", "True"}, {"T99KTPP", "False"}, {"T99KPSEName", "CLEARING CO"},
          {"T99KPSEPhone", "312-555-0100"}},
         {{"PSEName", "OWN PSE"}, {"PSEPhone", "800-555-0199"}},
         false,
         {{"~P", ","}, {"~E", "+"}, {"~PSENAME", "OWN PSE"}, {"~PSEPHONE", "800-555-0199"}}},
        {"1099-K: another third party without a PSE of the return prints the filer's default",
         kGkTokensK,
         {{"T99KPSE", "False"}, {"T99KEPF", "False"}, {"T99KTPP", "True"}, {"T99KPSEName", "CLEARING CO"},
          {"T99KPSEPhone", "312-555-0100"}},
         {{"PSEName", ""}, {"PSEPhone", ""}},
         false,
         {{"~P", ","}, {"~E", "+"}, {"~PSENAME", "CLEARING CO"}, {"~PSEPHONE", "312-555-0100"}}},
        {"1099-K: the ID place shows the return's number when asked",
         kGkTokensK,
         {{"T99KPSE", "True"}},
         {},
         true,
         {{"~BLANK", std::nullopt}, {"~BLANKTITLE", std::nullopt}}},
    };
    for (const GkTokensCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTaxChild& form = OpenForm(c.Form);
        SetClient(c.Client);
        PostReturn(form, c.Values);
        const TokenValues fill = Fill(form, c.IncludeId);
        for (const auto& [token, expected] : c.Expected) EXPECT_EQ(fill(token), expected) << token;
        if (c.Form == kGkTokensK && c.IncludeId) {
            EXPECT_EQ(fill("~ID"), "ID # " + form.GetDataSet().FieldByName("Counter").AsString());
        }
    }
}

} // namespace
} // namespace formkit::testing
