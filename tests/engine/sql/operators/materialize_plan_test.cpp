// TZODMaterializePlan: which planned column copies make one block (bytes
// back to back in both records, from the same data set, one after the
// other in the plan), which go through the general path, and when a plan
// is kept for the next fill.
#include "engine/sql/access/process_databases.h"
#include "engine/sql/access/sql_table.h"
#include "engine/sql/operators/ao_materialize_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zod::testing::materialize_plan_test {
namespace {

// One planned column: from data set Source (0 or 1; -1 for the general
// path), Size bytes at SourceOffset going to TargetOffset.
struct PlannedColumn {
    int Source;
    int32_t SourceOffset;
    int32_t TargetOffset;
    int32_t Size;
};

// One expected block: its data set, offsets, size and columns.
struct ExpectedBlock {
    int Source;
    int32_t SourceOffset;
    int32_t TargetOffset;
    int32_t Size;
    int32_t First;
    int32_t Count;
};

struct BlockCase {
    std::string Name;
    std::vector<PlannedColumn> Columns;
    std::vector<ExpectedBlock> Blocks;
    size_t General;
};

class MaterializePlanTest : public ::testing::Test {
protected:
    TZODProcessDatabases catalog_;
    TZODSQLTable tables_[2]{TZODSQLTable(catalog_), TZODSQLTable(catalog_)};
};

TEST_F(MaterializePlanTest, NeighbouringCopiesMakeOneBlockAndNoOthers) {
    const std::vector<BlockCase> cases = {
        {"adjacent fields in order", {{0, 8, 4, 4}, {0, 12, 8, 8}, {0, 20, 16, 2}}, {{0, 8, 4, 14, 0, 3}}, 0},
        {"reversed order", {{0, 12, 4, 4}, {0, 8, 8, 4}}, {{0, 12, 4, 4, 0, 1}, {0, 8, 8, 4, 1, 1}}, 0},
        {"a field repeated", {{0, 8, 4, 4}, {0, 8, 8, 4}}, {{0, 8, 4, 4, 0, 1}, {0, 8, 8, 4, 1, 1}}, 0},
        {"gap in the source", {{0, 8, 4, 4}, {0, 16, 8, 4}}, {{0, 8, 4, 4, 0, 1}, {0, 16, 8, 4, 1, 1}}, 0},
        {"gap in the target", {{0, 8, 4, 4}, {0, 12, 12, 4}}, {{0, 8, 4, 4, 0, 1}, {0, 12, 12, 4, 1, 1}}, 0},
        {"another data set", {{0, 8, 4, 4}, {1, 12, 8, 4}}, {{0, 8, 4, 4, 0, 1}, {1, 12, 8, 4, 1, 1}}, 0},
        {"general column between neighbours",
         {{0, 8, 4, 4}, {-1, 0, 0, 0}, {0, 12, 8, 4}},
         {{0, 8, 4, 8, 0, 2}},
         1},
        {"all general", {{-1, 0, 0, 0}, {-1, 0, 0, 0}}, {}, 2},
        {"a block, a break, a block",
         {{0, 8, 4, 4}, {0, 12, 8, 4}, {0, 40, 12, 8}, {0, 48, 20, 1}},
         {{0, 8, 4, 8, 0, 2}, {0, 40, 12, 9, 2, 2}},
         0},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TZODMaterializePlan plan;
        plan.StartCopies();
        int32_t fieldNo = 0;
        for (const PlannedColumn& column : c.Columns) {
            TZODMaterializeColumnCopy& copy = plan.AddColumn(fieldNo, fieldNo);
            ++fieldNo;
            if (column.Source < 0) continue;
            copy.Source = &tables_[column.Source];
            copy.SourceOffset = column.SourceOffset;
            copy.TargetOffset = column.TargetOffset;
            copy.Size = column.Size;
        }
        plan.Finish();
        ASSERT_EQ(plan.Blocks().size(), c.Blocks.size());
        for (size_t i = 0; i < c.Blocks.size(); ++i) {
            const TZODMaterializeCopyBlock& got = plan.Blocks()[i];
            const ExpectedBlock& want = c.Blocks[i];
            EXPECT_EQ(got.Source, &tables_[want.Source]) << i;
            EXPECT_EQ(got.SourceOffset, want.SourceOffset) << i;
            EXPECT_EQ(got.TargetOffset, want.TargetOffset) << i;
            EXPECT_EQ(got.Size, want.Size) << i;
            EXPECT_EQ(got.First, want.First) << i;
            EXPECT_EQ(got.Count, want.Count) << i;
        }
        EXPECT_EQ(plan.General().size(), c.General);
        EXPECT_EQ(plan.Copies().size() + plan.General().size(), c.Columns.size());
    }
}

TEST_F(MaterializePlanTest, PlanOfADataSetWithoutCursorHoldsForOneFillOnly) {
    TZODMaterializePlan plan;
    plan.StartCopies();
    EXPECT_FALSE(plan.ReadDefinitionsOf(tables_[0])); // closed: nothing to borrow
    plan.AddColumn(0, 0);
    plan.Finish();
    EXPECT_FALSE(plan.Holds());
    // Planned again with nothing read, it holds; cleared, it does not.
    plan.StartCopies();
    plan.AddColumn(0, 0);
    plan.Finish();
    EXPECT_TRUE(plan.Holds());
    plan.Clear();
    EXPECT_FALSE(plan.Holds());
    bool known = true;
    EXPECT_FALSE(plan.KnownIdentity(tables_[0], known));
    EXPECT_FALSE(known);
}

} // namespace
} // namespace zod::testing::materialize_plan_test
