// TOP n[,m]: the rows from the m-th on, at most n of them, whatever stands
// below the TOP node (a table scan, a pass-through node with computed
// columns or a condition, an ordered input), with the first rows skipped
// once only although the limit is handed down.
#include "engine/sql/operators/ao_sql_top_row_count.h"
#include "engine/sql/operators/ao_table_expr.h"
#include "tests/engine/sql/operators/operator_fixture.h"

namespace zod::testing {
namespace {

class TopRowCountTest : public OperatorTest {
protected:
    // Table `name` with column N = 1 .. count, in that order.
    void Numbers(const std::string& name, int count) {
        std::vector<RowValues> rows;
        for (int i = 1; i <= count; ++i) rows.push_back({std::to_string(i)});
        MakeTable(name, {{"N", adtInteger}}, rows);
    }
    static RowTable Range(int from, int to) {
        RowTable rows;
        for (int i = from; i <= to; ++i) rows.push_back({std::to_string(i)});
        return rows;
    }
};

enum class Below { Scan, Computed, Filtered, NestedTop };

TEST_F(TopRowCountTest, KeepsTheRequestedRowsWhateverIsBelow) {
    Numbers("Ten", 10);
    Numbers("Thirty", 30);
    struct Case {
        const char* Table;
        Below Input;
        int32_t FirstRow;
        int32_t RowCount;
        RowTable Expected;
    };
    const Case cases[] = {
        {"Ten", Below::Scan, 3, 5, Range(3, 7)},
        {"Ten", Below::Scan, -1, 4, Range(1, 4)},
        {"Ten", Below::Scan, 1, 4, Range(1, 4)},
        {"Ten", Below::Scan, 8, 5, Range(8, 10)},
        {"Ten", Below::Scan, 11, 5, {}},
        {"Ten", Below::Scan, 1, 0, {}},
        {"Thirty", Below::Computed, 5, 10, Range(5, 14)},
        {"Thirty", Below::Computed, -1, 10, Range(1, 10)},
        // N > 4 drops rows 1..4; TOP counts the rows that passed.
        {"Thirty", Below::Filtered, 5, 10, Range(9, 18)},
        // TOP 3,2 over TOP 10,5 (rows 5..14) keeps 7 and 8.
        {"Thirty", Below::NestedTop, 3, 2, Range(7, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Table << " " << static_cast<int>(c.Input) << " TOP " << c.RowCount
                                          << "," << c.FirstRow);
        std::unique_ptr<TZODAO> input = Scan(c.Table);
        SelectList(*input, {Col("N")});
        if (c.Input == Below::Computed || c.Input == Below::Filtered) {
            input = std::make_unique<TZODAOTableExpr>(std::move(input));
            if (c.Input == Below::Filtered) input->AddCondition(ParseCondition("N > 4"));
            SelectList(*input, {Expr("N + 0", "V")});
        } else if (c.Input == Below::NestedTop) {
            input = std::make_unique<TZODAOSQLTopRowCount>(std::move(input));
            input->SetTopRowCount(5, 10);
        }
        TZODAOSQLTopRowCount top(std::move(input));
        top.SetTopRowCount(c.FirstRow, c.RowCount);
        Run(top);
        EXPECT_EQ(Rows(top), c.Expected);
    }
}

TEST_F(TopRowCountTest, OrderedInputIsMaterialisedWholeBeforeTheTop) {
    Numbers("Ten", 10);
    auto scan = Scan("Ten");
    SelectList(*scan, {Col("N")});
    auto ordered = std::make_unique<TZODAOTableExpr>(std::move(scan));
    SelectList(*ordered, {Col("N")});
    ordered->SetOrderBy("N", "N", "");
    TZODAO* input = ordered.get();
    TZODAOSQLTopRowCount top(std::move(ordered));
    top.SetTopRowCount(2, 3);
    // The ordered input refuses the limit.
    EXPECT_EQ(input->RowLimit, -1);
    Run(top);
    EXPECT_EQ(Rows(top), (RowTable{{"9"}, {"8"}, {"7"}}));
}

TEST_F(TopRowCountTest, DistinctOrOrderByMakeTheOperatorIgnoreTop) {
    Numbers("Ten", 10);
    auto distinct = Scan("Ten");
    SelectList(*distinct, {Col("N")}, true);
    distinct->SetTopRowCount(1, 3);
    EXPECT_EQ(distinct->RowLimit, -1);
    auto ordered = Scan("Ten");
    ordered->SetOrderBy("N", "", "");
    ordered->SetTopRowCount(1, 3);
    EXPECT_EQ(ordered->RowLimit, -1);
    auto plain = Scan("Ten");
    plain->SetTopRowCount(-5, 3);
    EXPECT_EQ(plain->RowLimit, 3);
    EXPECT_EQ(plain->FirstRow, 1);
}

TEST_F(TopRowCountTest, PassThroughNodeWithTopStopsItsInputEarly) {
    Numbers("Ten", 10);
    auto scan = Scan("Ten");
    SelectList(*scan, {Col("N")});
    auto node = std::make_unique<TZODAOTableExpr>(std::move(scan));
    SelectList(*node, {Col("N")});
    node->SetTopRowCount(4, 2);
    EXPECT_EQ(node->RowLimit, 2);
    EXPECT_EQ(node->Left->RowLimit, 5);
    Run(*node);
    EXPECT_EQ(Rows(*node), Range(4, 5));
    // The limit applies to one fill only.
    EXPECT_EQ(node->RowLimit, -1);
}

} // namespace
} // namespace zod::testing
