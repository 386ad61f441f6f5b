// LASTAUTOINC and MEMO columns in queries, end to end: the autoincrement
// value of the last insert read in a select list and a condition, and MEMO
// values compared in WHERE and ordered.
#include "tests/engine/sql/statements/statement_test_support.h"

namespace zod::testing {
namespace {

class MemoAutoIncTest : public StatementTest {
protected:
    void SetUp() override {
        Run("CREATE TABLE n(id AUTOINC, note MEMO, k INTEGER)");
        Run("INSERT INTO n(note, k) VALUES ('alpha', 1), ('beta', 2), (NULL, 3), ('alpha', 4)");
    }
};

TEST_F(MemoAutoIncTest, MemoValuesCompareInConditions) {
    EXPECT_EQ(Sorted("SELECT k FROM n WHERE note = 'alpha'"), (Rows{{"1"}, {"4"}}));
    // Against a text constant a NULL ranks below every value, as for
    // STRING fields: it is unequal to 'alpha' and not greater than it.
    EXPECT_EQ(Sorted("SELECT k FROM n WHERE note <> 'alpha'"), (Rows{{"2"}, {"3"}}));
    EXPECT_EQ(Sorted("SELECT k FROM n WHERE note IS NULL"), (Rows{{"3"}}));
    EXPECT_EQ(Sorted("SELECT k FROM n WHERE note > 'alpha'"), (Rows{{"2"}}));
    EXPECT_EQ(Sorted("SELECT k, note FROM n WHERE note IN (SELECT note FROM n WHERE k = 2)"),
              (Rows{{"2", "beta"}}));
}

TEST_F(MemoAutoIncTest, LastAutoIncReadsTheTablesLastValue) {
    EXPECT_EQ(Query("SELECT k, LASTAUTOINC(n, id) FROM n WHERE k = 1"), (Rows{{"1", "4"}}));
    EXPECT_EQ(Sorted("SELECT k FROM n WHERE id = LASTAUTOINC(n, id)"), (Rows{{"4"}}));
    Run("INSERT INTO n(k) VALUES (5)");
    EXPECT_EQ(Sorted("SELECT k FROM n WHERE id = LASTAUTOINC(n, id)"), (Rows{{"5"}}));
}

} // namespace
} // namespace zod::testing
