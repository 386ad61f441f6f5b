// The 1098 form images' payer block read through the whole fill of a
// return of the real window over a year database, as the print job makes
// it: the apartment's "APT" line while the client prints it, none once the
// client's "Suppress printing apartment number" is set, the other lines of
// the block unchanged in their order.
#include "tests/formkit/tax_child_fixture.h"

#include "datamodel/program_values.h"
#include "formkit/description/form_description.h"
#include "formkit/printing/return_print_step.h"
#include "platform/dataset/field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace formkit::testing {
namespace form_1098_tokens_test {
namespace {

constexpr int kForm1098 = 17;

class Form1098TokensTest : public TaxChildTest {
protected:
    TTaxChild& Open1098() {
        Start();
        TTaxChild* form = Open(kForm1098);
        if (form == nullptr) throw std::logic_error("no 1098 window");
        return *form;
    }
    void SetSuppress(bool suppress) {
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("T98SuppressApartment").SetAsBoolean(suppress);
        client.Post();
    }
    // Posts JANE DOE of apartment 4B as an import does and leaves her
    // current.
    static void PostJane(TTaxChild& form) {
        TaxChildBusy& busy = form.Busy();
        busy.Importing = true;
        platform::TDataSet& returns = form.GetDataSet();
        returns.Append();
        returns.FieldByName("Id").SetAsString(kClient);
        returns.FieldByName("TINType").SetAsString("SSN");
        returns.FieldByName("TIN").SetAsString("412345678");
        returns.FieldByName("Name1").SetAsString("JANE DOE");
        returns.FieldByName("Street").SetAsString("1 MAIN ST");
        returns.FieldByName("Apartment").SetAsString("4B");
        returns.FieldByName("City").SetAsString("ALBANY");
        returns.FieldByName("State").SetAsString("NY");
        returns.FieldByName("Zip").SetAsString("12207");
        returns.Post();
        busy.Importing = false;
        returns.Refresh();
        returns.First();
    }
    std::vector<std::string> Block(TTaxChild& form) {
        const TokenValues fill = ReturnRecordTokens(ReturnTokenInputs{.Returns = form.GetDataSet(),
                                                                      .Form = form.Description(),
                                                                      .FormName = form.FormName(),
                                                                      .Module = *dm_,
                                                                      .Program = program_,
                                                                      .TruncateTINs = false,
                                                                      .IncludeId = false});
        std::vector<std::string> lines;
        for (const char* token : {"~R.1", "~R.2", "~R.3", "~R.4", "~R.5", "~R.6"}) {
            const std::optional<std::string> line = fill(token);
            lines.push_back(line.value_or("<none>"));
        }
        lines.push_back(fill("~98STREET").value_or("<none>"));
        return lines;
    }
};

TEST_F(Form1098TokensTest, TheClientsChoiceTakesTheApartmentOffTheImages) {
    TTaxChild& form = Open1098();
    PostJane(form);
    SetSuppress(false);
    const std::vector<std::string> printed = Block(form);
    EXPECT_NE(std::find(printed.begin(), printed.end(), "APT 4B"), printed.end());
    EXPECT_EQ(printed.back(), "1 MAIN ST #4B");
    SetSuppress(true);
    std::vector<std::string> suppressed = Block(form);
    EXPECT_EQ(suppressed.back(), "1 MAIN ST");
    suppressed.pop_back();
    for (const std::string& line : suppressed) EXPECT_EQ(line.find("4B"), std::string::npos) << line;
    // The same lines in the same order, the apartment's excepted.
    std::vector<std::string> kept;
    for (const std::string& line : printed)
        if (!line.empty() && line != "APT 4B" && line != "1 MAIN ST #4B") kept.push_back(line);
    std::vector<std::string> left;
    for (const std::string& line : suppressed)
        if (!line.empty()) left.push_back(line);
    EXPECT_EQ(left, kept);
    EXPECT_EQ(left.front(), "JANE DOE");
}

} // namespace
} // namespace form_1098_tokens_test
} // namespace formkit::testing
