// The 1095-C grid read through columns found once, as the bulk runs read
// it: the same rows as LoadOfferAndCoverage over the record, row after
// row, and the conflict naming the employee of the row.
#include "datamodel/table_writers.h"
#include "formkit/description/form_hooks.h"
#include "forms/aca/aca_hooks.h"
#include "forms/aca/offer_grid_columns.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

namespace forms::aca {
namespace {

class AcaOfferGridColumnsTest : public datamodel::testing::YearDatabaseTest {};

TEST_F(AcaOfferGridColumnsTest, ColumnsFoundOnceReadEveryRowAsTheRecordDoes) {
    datamodel::CreateT5CMTable(datamodel::kCurrentYearDatabaseName, "C001");
    zod::TZODTable& employees = Table("T5CMC001");
    employees.Open();
    const auto add = [&employees](const char* first, const char* annualCode, int64_t annualCost, int64_t marchCost) {
        employees.Append();
        employees.FieldByName("FirstName").SetAsString(first);
        employees.FieldByName("LastName").SetAsString("DOE");
        employees.FieldByName("JTDC").SetAsString(annualCode);
        employees.FieldByName("JTDP").SetAsCurrency(annualCost);
        employees.FieldByName("MarC").SetAsString("1B");
        employees.FieldByName("MarP").SetAsCurrency(marchCost);
        employees.FieldByName("MarZ").SetAsString("95814");
        employees.Post();
    };
    add("JANE", "", 0, 12'345'000);
    add("JOHN", "1E", 0, 0);
    add("MARY", "1B", 10'0000, 5'0000);
    const OfferGridColumns columns(employees);
    employees.First();
    const formkit::DataSetRecordView record(employees);
    for (const char* name : {"JANE", "JOHN"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(columns.Load(), LoadOfferAndCoverage(record));
        employees.Next();
    }
    EXPECT_EQ(columns.Read()[3].Code, "1B");
    try {
        columns.Load();
        FAIL() << "no conflict";
    } catch (const EOfferConflict& conflict) {
        EXPECT_STREQ(conflict.what(), "MARY DOE\r\n\r\nEmployee Cost:\r\n12 month distribution conflict");
    }
}

} // namespace
} // namespace forms::aca
