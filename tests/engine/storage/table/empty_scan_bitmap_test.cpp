// A restricted scan from the start that finds nothing leaves the cursor's
// record bitmap built and empty, so that the next search from the start
// (the second First of a statement) reads no record. The bitmap must never
// hide a record that appears afterwards: a record inserted, or updated
// into the condition, by the same or another cursor; nor answer for a
// changed condition. Each case runs in record order and along an index,
// forward (First) and backward (Last).
#include "tests/engine/storage/table/table_fixture.h"

#include "engine/sql/expressions/expression.h"
#include "engine/storage/table/scan_planner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zod::testing {
namespace empty_scan_bitmap_test {
namespace {

enum Field : int32_t { fID, fQty };

using S = TZODScanStrategy;

// One table of 30 records (Qty 0..9) and a cursor that writes to it.
class ItemsTable {
public:
    ItemsTable() {
        database_.RegisterSession(session_);
        TZODFieldDefs fields;
        AddField(fields, "ID", adtInteger);
        AddField(fields, "Qty", adtInteger);
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        TZODIndexDef& def = indexes.AddIndexDef();
        def.Name = "ByID";
        def.Columns.push_back({"ID", false, false, 20});
        FixtureCursor creator(database_, session_, "Items");
        creator.Create(fields, indexes, constraints);
        writer_ = Open();
        for (int32_t id = 1; id <= 30; ++id) Insert(*writer_, id, id % 10);
        table_ = writer_->TableData;
    }

    std::unique_ptr<FixtureCursor> Open() {
        auto cursor = std::make_unique<FixtureCursor>(database_, session_, "Items");
        cursor->Open();
        return cursor;
    }
    static void Insert(FixtureCursor& cursor, int32_t id, int32_t qty) {
        cursor.Prepare();
        TZODVariant v;
        v.SetAsInteger(id);
        cursor.Set(fID, v);
        v.SetAsInteger(qty);
        cursor.Set(fQty, v);
        ASSERT_TRUE(cursor.Insert());
    }
    static int32_t IDOf(FixtureCursor& cursor) {
        TZODVariant v;
        cursor.GetFieldValue(v, fID, true);
        return v.GetAsInteger();
    }
    // The cursor's first record (last when backward): its ID, or 0.
    int32_t FirstID(FixtureCursor& cursor, bool forward) {
        if (forward)
            cursor.SetToBegin();
        else
            cursor.SetToEnd();
        return cursor.Step(forward ? gmNext : gmPrior) == grOK ? IDOf(cursor) : 0;
    }
    void Where(FixtureCursor& cursor, const char* condition) {
        auto expression = std::make_unique<TZODExpression>();
        expression->ParseFilter(&cursor, condition, false, false);
        cursor.SetWhereExpression(expression.get(), nullptr, nullptr);
        where_.push_back(std::move(expression));
    }

    FixtureDatabaseData database_;
    TZODBaseSession session_;
    std::unique_ptr<FixtureCursor> writer_;
    TZODTableData* table_ = nullptr;
    std::vector<std::unique_ptr<TZODExpression>> where_;
};

using ItemsChange = std::function<void(ItemsTable&, FixtureCursor& reader)>;

TEST(EmptyScanBitmap, AnEmptyResultIsKeptUntilARecordCanAppear) {
    struct Case {
        const char* what;
        // Between the second and the third search; the ID the third finds.
        ItemsChange change;
        int32_t found;
    };
    const Case cases[] = {
        {"nothing changes", [](ItemsTable&, FixtureCursor&) {}, 0},
        {"another cursor inserts a match", [](ItemsTable& t, FixtureCursor&) { ItemsTable::Insert(*t.writer_, 31, 50); },
         31},
        {"another cursor updates a record into the condition",
         [](ItemsTable& t, FixtureCursor&) {
             FixtureCursor& w = *t.writer_;
             w.UseIndex("");
             w.SetToBegin();
             ASSERT_EQ(w.Step(gmNext), grOK);
             const int32_t id = ItemsTable::IDOf(w);
             ASSERT_EQ(id, 1);
             ASSERT_TRUE(w.Update([&] {
                 TZODVariant v;
                 v.SetAsInteger(77);
                 w.Set(fQty, v);
             }));
         },
         1},
        {"the cursor itself inserts a match", [](ItemsTable&, FixtureCursor& reader) { ItemsTable::Insert(reader, 32, 60); },
         32},
        {"the condition changes",
         [](ItemsTable& t, FixtureCursor& reader) { t.Where(reader, "Qty = 9"); }, 9},
    };
    for (const Case& c : cases) {
        for (const char* index : {"", "ByID"}) {
            for (const bool forward : {true, false}) {
                ItemsTable t;
                const std::string where = std::string(c.what) + ", order '" + index + "'" +
                                          (forward ? ", forward" : ", backward");
                auto reader = t.Open();
                reader->UseIndex(index);
                t.Where(*reader, "Qty > 40");
                EXPECT_EQ(t.FirstID(*reader, forward), 0) << where;
                EXPECT_EQ(t.table_->LastScanStrategy, S::FullScan) << where;
                // The second search from the start reads the empty bitmap.
                EXPECT_EQ(t.FirstID(*reader, forward), 0) << where;
                EXPECT_EQ(t.table_->LastScanStrategy, S::RecordBitmap) << where << ": the table was scanned again";
                EXPECT_EQ(t.table_->GetRecordCount(*reader), 0) << where;
                c.change(t, *reader);
                // Backward, the last of ID 9, 19, 29 comes first.
                const int32_t expected = c.found == 9 && !forward ? 29 : c.found;
                EXPECT_EQ(t.FirstID(*reader, forward), expected) << where;
            }
        }
    }
}

} // namespace
} // namespace empty_scan_bitmap_test
} // namespace zod::testing
