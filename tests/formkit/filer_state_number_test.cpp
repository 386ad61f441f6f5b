// The filer's state identification number of a return's state, read from
// the client's rows of the CSID table over a real year database: the state
// matched in any case and with blanks around it, another client's row and
// a state without a row giving none, a blank state or a closed table none.
#include "formkit/description/filer_state_number.h"

#include "datamodel/table_writers.h"
#include "tests/formkit/tax_child_fixture.h"

#include <string>
#include <string_view>
#include <tuple>

namespace formkit::testing {
namespace {

class FilerStateNumberTest : public TaxChildTest {
protected:
    // The year database with client ACME's number for CA and another
    // client's for NY, the CSID table open.
    zod::TZODTable& StateIds() {
        Start();
        datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& csid = dm_->Csid();
        csid.Open();
        for (const auto& [client, state, number] : {std::tuple{kClient, "CA", "123-4567-8"},
                                                    std::tuple{"OTHER", "NY", "99-999"}}) {
            csid.Insert();
            csid.FieldByName("ClientID").SetAsString(client);
            csid.FieldByName("State").SetAsString(state);
            csid.FieldByName("StateID").SetAsString(number);
            csid.Post();
        }
        return csid;
    }
};

TEST_F(FilerStateNumberTest, TheClientsRowForTheStateGivesTheNumber) {
    zod::TZODTable& csid = StateIds();
    struct Case {
        std::string_view client;
        std::string_view state;
        std::string_view number;
    };
    const Case cases[] = {
        {kClient, "CA", "123-4567-8"}, {kClient, "ca", "123-4567-8"}, {kClient, " Ca ", "123-4567-8"},
        {kClient, "NY", ""},           {"OTHER", "NY", "99-999"},     {kClient, "TX", ""},
        {kClient, "", ""},             {kClient, "  ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.client) + " '" + std::string(c.state) + "'");
        EXPECT_EQ(FilerStateNumber(csid, c.client, c.state), c.number);
    }
    csid.Close();
    EXPECT_EQ(FilerStateNumber(csid, kClient, "CA"), "");
}

} // namespace
} // namespace formkit::testing
