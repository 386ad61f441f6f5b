// The roll forward of 1099-A, 1099-C and 1099-S returns into a new year, per
// set of options: with "Initialize for a new calendar year." the date
// starts the program's tax year and the descriptions, amounts and
// indicators are left behind (the 1099-S foreign transferor comes along
// all the same); without it the prior year's values are carried.
#include "formkit/files/roll_forward_run.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "forms/acs/acs_descriptions.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit {
namespace acs_roll_forward_test {
namespace {

using Texts = std::vector<std::string>;

class AcsRollForwardTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        for (const char* suffix : {"PRIOR", "C001"}) {
            datamodel::CreateT004Table(datamodel::kCurrentYearDatabaseName, suffix);
            datamodel::CreateT005Table(datamodel::kCurrentYearDatabaseName, suffix);
            datamodel::CreateT00STable(datamodel::kCurrentYearDatabaseName, suffix);
        }
    }

    // One prior-year return of `table` dated June 30, 2023, with `date`,
    // its descriptions, an amount in `amount` and the indicator `flag` set.
    zod::TZODTable& Prior(const char* table, const char* date, const char* amount, const char* flag) {
        zod::TZODTable& prior = Table(table);
        prior.Open();
        prior.Append();
        prior.FieldByName("Id").SetAsString("C001");
        prior.FieldByName("Name1").SetAsString("ANN");
        prior.FieldByName("TINType").SetAsString("SSN");
        prior.FieldByName("TIN").SetAsString("123456789");
        prior.FieldByName(date).SetAsDateTime(platform::EncodeDate(2023, 6, 30));
        prior.FieldByName("Description1").SetAsString("LOT 7");
        prior.FieldByName("Description2").SetAsString("BLOCK 12");
        prior.FieldByName(amount).SetAsCurrency(12345000);
        prior.FieldByName(flag).SetAsBoolean(true);
        if (prior.FindField("ForeignTransferor") != nullptr) prior.FieldByName("ForeignTransferor").SetAsBoolean(true);
        if (prior.FindField("ECode") != nullptr) prior.FieldByName("ECode").SetAsString("D");
        prior.Post();
        return prior;
    }
};

TEST_F(AcsRollForwardTest, EachOptionSetCarriesWhatItSays) {
    const struct {
        const char* name;
        const FormDescription& form;
        const char *prior, *target, *date, *amount, *flag;
        bool initialize;
    } cases[] = {
        {"1099-A initialized", forms::acs::kADescription, "T004PRIOR", "T004C001", "Acquired", "Balance",
         "Responsible", true},
        {"1099-A carried", forms::acs::kADescription, "T004PRIOR", "T004C001", "Acquired", "Balance", "Responsible",
         false},
        {"1099-C initialized", forms::acs::kCDescription, "T005PRIOR", "T005C001", "Canceled", "Amount", "Liable",
         true},
        {"1099-C carried", forms::acs::kCDescription, "T005PRIOR", "T005C001", "Canceled", "Amount", "Liable",
         false},
        {"1099-S initialized", forms::acs::kSDescription, "T00SPRIOR", "T00SC001", "Closing", "Gross", "Receive",
         true},
        {"1099-S carried", forms::acs::kSDescription, "T00SPRIOR", "T00SC001", "Closing", "Gross", "Receive", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zod::TZODTable& prior = Prior(c.prior, c.date, c.amount, c.flag);
        zod::TZODTable& target = Table(c.target);
        target.Open();
        RollForwardHooks hooks;
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        const RollForwardChoices choices{.ExcludeVoids = true, .ZeroNumerics = c.initialize, .EraseNotes = false};
        EXPECT_EQ(RollForwardReturns(prior, target, c.form, choices, hooks), (RollForwardCounts{1, 0}));
        target.Last();
        EXPECT_EQ(target.FieldByName("Name1").AsString(), "ANN");
        EXPECT_EQ(target.FieldByName(c.date).AsDateTime(),
                  c.initialize ? platform::EncodeDate(2024, 1, 1) : platform::EncodeDate(2023, 6, 30));
        EXPECT_EQ(target.FieldByName("Description1").AsString(), c.initialize ? "" : "LOT 7");
        EXPECT_EQ(target.FieldByName("Description2").AsString(), c.initialize ? "" : "BLOCK 12");
        EXPECT_EQ(target.FieldByName(c.amount).AsCurrency(), c.initialize ? 0 : 12345000);
        EXPECT_EQ(target.FieldByName(c.flag).AsBoolean(), !c.initialize);
        if (target.FindField("ForeignTransferor") != nullptr) {
            EXPECT_TRUE(target.FieldByName("ForeignTransferor").AsBoolean());
        }
        if (target.FindField("ECode") != nullptr) {
            EXPECT_EQ(target.FieldByName("ECode").AsString(), c.initialize ? "" : "D");
        }
        // The next option set starts from empty tables again.
        for (zod::TZODTable* table : {&target, &prior}) {
            while (!table->IsEmpty()) {
                table->First();
                table->Delete();
            }
            table->Close();
        }
    }
}

// "Initialize for a new calendar year." starts unticked for all three.
TEST(AcsRollForwardDialogTest, TheYearIsNotInitializedByDefault) {
    for (const FormDescription* form : {&forms::acs::kADescription, &forms::acs::kCDescription,
                                        &forms::acs::kSDescription})
        EXPECT_TRUE(form->files.rollForwardDialog.keepNumerics) << form->className;
}

} // namespace
} // namespace acs_roll_forward_test
} // namespace formkit
