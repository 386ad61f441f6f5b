// Consecutive restricted steps go on from the plan and scan position (or,
// following the record bitmap, the key path) the cursor kept from its last
// step: along the cursor's index, or, for a cursor without index, along an
// equality its pushed-down condition holds. Whatever happens between two
// steps (records inserted, updated or deleted by this cursor or another,
// the range, filter or pushed-down condition changed, the direction
// reversed, the cursor moved by SetRecNo, FindKey or Locate), the steps
// that follow must give the records a fresh cursor with the same settings,
// at the same place, gives.
#include "tests/engine/storage/table/table_fixture.h"

#include "engine/sql/expressions/expression.h"
#include "engine/storage/table/scan_planner.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zod::testing {
namespace scan_steps_test {
namespace {

enum Field : int32_t { fID, fGrp, fQty };

bool EvenQty(const uint8_t* buffer, void* data) {
    const auto& defs = *static_cast<const TZODFieldDefs*>(data);
    TZODVariant v;
    ReadRecordField(defs.GetFieldDef(fQty), fQty, buffer, v, true);
    return !v.IsNull() && v.GetAsInteger() % 2 == 0;
}

// What a cursor is set to: its index ("" for record order), a range on the
// index's one field, the record filter callback, a filter expression,
// whether its steps follow its record bitmap (built at once) or are
// planned, and the condition pushed down to it.
struct Settings {
    std::string index;
    int32_t low = 0;
    int32_t high = 0;
    bool evenQty = false;
    std::string filter;
    bool bitmap = false;
    std::string where;
};

// A table of 40 records with a unique index on ID and one on Grp, and
// the helpers the cases work with.
struct StepTable {
    StepTable() {
        database_.RegisterSession(session_);
        TZODFieldDefs fields;
        AddField(fields, "ID", adtInteger);
        AddField(fields, "Grp", adtInteger);
        AddField(fields, "Qty", adtInteger);
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        TZODIndexDef& pk = indexes.AddIndexDef();
        pk.Name = "PK";
        pk.Unique = true;
        pk.Columns.push_back({"ID", false, false, 10});
        AddIndexConstraint(pk, constraints);
        TZODIndexDef& byGrp = indexes.AddIndexDef();
        byGrp.Name = "ByGrp";
        byGrp.Columns.push_back({"Grp", false, false, 10});
        FixtureCursor creator(database_, session_, "Items");
        creator.Create(fields, indexes, constraints);

        writer_ = Open();
        // IDs 2, 4, ..., 80 out of insertion order: odd IDs are free for
        // inserts between any two records; groups repeat.
        for (int32_t k = 0; k < 40; ++k) Insert(*writer_, (k * 17) % 40 * 2 + 2, k % 5, k);
        table_ = writer_->TableData;
    }

    std::unique_ptr<FixtureCursor> Open() {
        auto cursor = std::make_unique<FixtureCursor>(database_, session_, "Items");
        cursor->Open();
        return cursor;
    }
    static void Set(FixtureCursor& cursor, int32_t field, int32_t value, uint8_t* buffer = nullptr) {
        TZODVariant v;
        v.SetAsInteger(value);
        cursor.SetFieldValue(v, field, buffer, true);
    }
    static int32_t Get(FixtureCursor& cursor, int32_t field) {
        TZODVariant v;
        cursor.GetFieldValue(v, field, true);
        return v.GetAsInteger();
    }
    void Insert(FixtureCursor& cursor, int32_t id, int32_t grp, int32_t qty) {
        cursor.Prepare();
        Set(cursor, fID, id);
        Set(cursor, fGrp, grp);
        Set(cursor, fQty, qty);
        ASSERT_TRUE(cursor.Insert());
        ids_[id] = cursor.RecordID;
    }
    // Puts `cursor` on the record with `id`.
    void MoveTo(FixtureCursor& cursor, int32_t id) {
        cursor.RecordID = ids_.at(id);
        cursor.IsBOF = cursor.IsEOF = false;
        ASSERT_EQ(cursor.Step(gmCurrent), grOK);
    }
    // Another cursor changes the record with `id`.
    void UpdateOther(int32_t id, int32_t field, int32_t value) {
        MoveTo(*writer_, id);
        ASSERT_TRUE(writer_->Update([&] { Set(*writer_, field, value); }));
        if (field == fID) {
            ids_[value] = writer_->RecordID;
            ids_.erase(id);
        }
    }
    void DeleteOther(int32_t id) {
        MoveTo(*writer_, id);
        ASSERT_TRUE(writer_->Delete());
        ids_.erase(id);
    }

    // Applies `s` to `cursor`.
    void Apply(FixtureCursor& cursor, const Settings& s) {
        cursor.UseIndex(s.index);
        cursor.RecordBitmap = s.bitmap ? cursor.Bitmap() : nullptr;
        const int32_t field = s.index == "PK" ? fID : fGrp;
        keys_.emplace_back(static_cast<size_t>(cursor.KeyBufferSize));
        uint8_t* low = keys_.back().data();
        cursor.InitKeyBuffer(low);
        Set(cursor, field, s.low, low);
        keys_.emplace_back(static_cast<size_t>(cursor.KeyBufferSize));
        uint8_t* high = keys_.back().data();
        cursor.InitKeyBuffer(high);
        Set(cursor, field, s.high, high);
        cursor.SetRange(low, high, false, false, 0, 0);
        cursor.OnFilterRecord = s.evenQty ? EvenQty : nullptr;
        cursor.OnFilterRecordData = s.evenQty ? &cursor.FieldDefs : nullptr;
        cursor.FilterExpression.reset();
        if (!s.filter.empty()) {
            auto filter = std::make_unique<TZODExpression>();
            filter->ParseFilter(&cursor, s.filter, false, false);
            cursor.FilterExpression = std::move(filter);
        }
        TZODExpression* where = nullptr;
        if (!s.where.empty()) {
            wheres_.push_back(std::make_unique<TZODExpression>());
            where = wheres_.back().get();
            where->ParseFilter(&cursor, s.where, false, false);
        }
        cursor.SetWhereExpression(where, nullptr, nullptr);
        if (s.bitmap) table_->GetRecordCount(cursor);
    }
    // A new cursor set to `s`.
    std::unique_ptr<FixtureCursor> Configure(const Settings& s) {
        auto cursor = Open();
        Apply(*cursor, s);
        return cursor;
    }
    // The IDs of the steps from the cursor's place to the end.
    std::vector<int32_t> Rest(FixtureCursor& cursor, bool forward) {
        std::vector<int32_t> ids;
        while (cursor.Step(forward ? gmNext : gmPrior) == grOK && ids.size() <= ids_.size())
            ids.push_back(Get(cursor, fID));
        return ids;
    }

    FixtureDatabaseData database_;
    TZODBaseSession session_;
    std::unique_ptr<FixtureCursor> writer_;
    TZODTableData* table_ = nullptr;
    std::map<int32_t, TZODRecordID> ids_;
    std::vector<std::vector<uint8_t>> keys_;
    // The pushed-down conditions, which the cursors do not own.
    std::vector<std::unique_ptr<TZODExpression>> wheres_;
};

// What happens between two steps: it may change the cursor, its settings
// (then applied again by the case) and the direction of the steps after.
struct Between {
    const char* what;
    std::function<void(StepTable&, FixtureCursor&, Settings&, bool& forward)> act;
};

TEST(ScanSteps, StepsAfterAChangeMatchAFreshCursor) {
    // The current record's ID and group.
    auto id = [](FixtureCursor& c) { return StepTable::Get(c, fID); };
    auto grp = [](FixtureCursor& c) { return StepTable::Get(c, fGrp); };
    const std::vector<Between> cases = {
        {"nothing", [](StepTable&, FixtureCursor&, Settings&, bool&) {}},
        {"another cursor inserts before the current record",
         [&](StepTable& f, FixtureCursor& c, Settings&, bool&) { f.Insert(*f.writer_, id(c) - 1, grp(c), 7); }},
        {"another cursor inserts after the current record",
         [&](StepTable& f, FixtureCursor& c, Settings&, bool&) { f.Insert(*f.writer_, id(c) + 1, grp(c), 8); }},
        {"this cursor inserts",
         [&](StepTable& f, FixtureCursor& c, Settings&, bool&) { f.Insert(c, id(c) - 1, grp(c), 9); }},
        {"another cursor deletes the record before",
         [&](StepTable& f, FixtureCursor& c, Settings&, bool&) {
             const int32_t at = id(c);
             for (int32_t other = at - 2; other > 0; other -= 2)
                 if (f.ids_.count(other) != 0) return f.DeleteOther(other);
         }},
        {"another cursor deletes the current record",
         [&](StepTable& f, FixtureCursor& c, Settings&, bool&) { f.DeleteOther(id(c)); }},
        {"this cursor deletes its record",
         [](StepTable&, FixtureCursor& c, Settings&, bool&) { ASSERT_TRUE(c.Delete()); }},
        {"another cursor moves the current record's key back",
         [&](StepTable& f, FixtureCursor& c, Settings&, bool&) { f.UpdateOther(id(c), fID, 5); }},
        {"another cursor moves a record in front of the current one",
         [&](StepTable& f, FixtureCursor& c, Settings&, bool&) {
             const int32_t at = id(c);
             for (int32_t other = at + 2; other <= 80; other += 2)
                 if (f.ids_.count(other) != 0) return f.UpdateOther(other, fID, at - 1);
         }},
        {"this cursor changes its record's group",
         [&](StepTable& f, FixtureCursor& c, Settings&, bool&) {
             const int32_t g = grp(c);
             ASSERT_TRUE(c.Update([&] { f.Set(c, fGrp, g == 1 ? 3 : 1); }));
         }},
        {"the range narrows",
         [&](StepTable& f, FixtureCursor& c, Settings& s, bool&) {
             s.high = s.index == "PK" ? 50 : 2;
             f.Apply(c, s);
         }},
        {"the range widens",
         [&](StepTable& f, FixtureCursor& c, Settings& s, bool&) {
             s.low = 0;
             s.high = 100;
             f.Apply(c, s);
         }},
        {"the range key changes in place",
         [](StepTable&, FixtureCursor& c, Settings& s, bool&) {
             s.high = s.index == "PK" ? 40 : 2;
             StepTable::Set(c, s.index == "PK" ? fID : fGrp, s.high, c.RangeEndKey);
             // A built bitmap learns of a range change only through
             // ClearBitmap (as SetRange calls it).
             if (s.bitmap) c.ClearBitmap();
         }},
        {"a record filter is set",
         [&](StepTable& f, FixtureCursor& c, Settings& s, bool&) {
             s.evenQty = true;
             f.Apply(c, s);
         }},
        {"a filter expression is set",
         [&](StepTable& f, FixtureCursor& c, Settings& s, bool&) {
             s.filter = "Qty > 20";
             f.Apply(c, s);
         }},
        {"the pushed-down condition changes",
         [&](StepTable& f, FixtureCursor& c, Settings& s, bool&) {
             s.where = "Grp = 1";
             f.Apply(c, s);
         }},
        {"the pushed-down condition is parsed again in place and set again",
         [&](StepTable& f, FixtureCursor& c, Settings& s, bool&) {
             s.where = "Grp = 4 AND Qty > 2";
             auto* where = static_cast<TZODExpression*>(c.WhereExpression);
             if (where == nullptr) return f.Apply(c, s);
             where->ParseFilter(&c, s.where, false, false);
             c.SetWhereExpression(where, nullptr, nullptr);
         }},
        {"the pushed-down condition is removed",
         [&](StepTable& f, FixtureCursor& c, Settings& s, bool&) {
             s.where.clear();
             f.Apply(c, s);
         }},
        {"the direction reverses", [](StepTable&, FixtureCursor&, Settings&, bool& forward) { forward = false; }},
        {"SetRecNo", [&](StepTable& f, FixtureCursor& c, Settings&, bool&) { f.table_->SetRecNo(c, 2); }},
        {"FindKey",
         [&](StepTable& f, FixtureCursor& c, Settings& s, bool&) {
             if (s.index.empty()) return; // a key search needs an index
             std::vector<uint8_t> key(static_cast<size_t>(c.KeyBufferSize));
             c.InitKeyBuffer(key.data());
             StepTable::Set(c, s.index == "PK" ? fID : fGrp, s.index == "PK" ? 30 : 2, key.data());
             c.KeyBuffer = key.data();
             const bool found = f.table_->FindKey(c, ctGreaterOrEqual);
             c.KeyBuffer = nullptr;
             ASSERT_TRUE(found);
         }},
        {"Locate",
         [&](StepTable& f, FixtureCursor& c, Settings& s, bool&) {
             // A record every kind's conditions let through.
             const char* qty = s.where.find("Grp = 2") != std::string::npos ? "Qty = 12" : "Qty = 6";
             TZODExpression locate;
             locate.ParseFilter(&c, qty, false, false);
             ASSERT_TRUE(f.table_->Locate(c, &locate));
         }},
    };
    const Settings kinds[] = {{"PK", 10, 60, false, "", false, ""},
                              {"ByGrp", 1, 3, false, "", false, ""},
                              {"PK", 10, 60, true, "", false, ""},
                              {"PK", 10, 60, false, "", true, ""},
                              {"ByGrp", 1, 3, false, "", true, ""},
                              {"ByGrp", 1, 3, true, "", true, ""},
                              {"", 0, 0, false, "", false, "Grp = 2"},
                              {"", 0, 0, false, "", false, "Grp = 2 AND Qty > 10"},
                              {"", 0, 0, true, "", false, "Grp = 2"},
                              {"", 0, 0, false, "", true, "Grp = 2"},
                              {"ByGrp", 1, 3, false, "", false, "Qty > 5"},
                              {"PK", 10, 60, false, "", false, "Qty > 5"}};
    for (const Settings& kind : kinds) {
        for (const Between& between : cases) {
            for (const int32_t steps : {1, 4}) {
                StepTable t;
                const std::string where = kind.index + (kind.where.empty() ? "" : " where " + kind.where) +
                                          (kind.evenQty ? " filtered" : "") +
                                          (kind.bitmap ? " bitmap, " : ", ") + between.what + " after " +
                                          std::to_string(steps);
                Settings s = kind;
                auto cursor = t.Configure(s);
                cursor->SetToBegin();
                for (int32_t i = 0; i < steps; ++i) ASSERT_EQ(cursor->Step(gmNext), grOK) << where;
                bool forward = true;
                between.act(t, *cursor, s, forward);
                // A fresh cursor with the same settings at the same place,
                // every step planned.
                s.bitmap = false;
                auto fresh = t.Configure(s);
                fresh->RecordID = cursor->RecordID;
                fresh->IsBOF = cursor->IsBOF;
                fresh->IsEOF = cursor->IsEOF;
                EXPECT_EQ(t.Rest(*cursor, forward), t.Rest(*fresh, forward)) << where;
            }
        }
    }
}

// The case the kept scan is for: a cursor in record order whose pushed-down
// condition holds an equality on an indexed field steps along that index
// without planning again, and its condition is whole between the steps.
TEST(ScanSteps, AnEqualityPushedDownToACursorWithoutIndexKeepsItsScan) {
    StepTable t;
    auto cursor = t.Configure({"", 0, 0, false, "", false, "Grp = 2 AND Qty > 10"});
    auto& where = *static_cast<TZODExpression*>(cursor->WhereExpression);
    std::vector<uint8_t> probe(static_cast<size_t>(cursor->RecordBufferSize));
    auto holds = [&](int32_t grp, int32_t qty) {
        cursor->InitRecordBuffer(probe.data(), false);
        StepTable::Set(*cursor, fGrp, grp, probe.data());
        StepTable::Set(*cursor, fQty, qty, probe.data());
        return ExpressionHolds(where, probe.data());
    };
    cursor->SetToBegin();
    std::vector<int32_t> ids;
    while (cursor->Step(gmNext) == grOK) {
        ids.push_back(StepTable::Get(*cursor, fID));
        EXPECT_EQ(t.table_->LastScanStrategy, TZODScanStrategy::UnorderedIndexScan);
        EXPECT_NE(cursor->ScanState, nullptr);
        EXPECT_TRUE(holds(2, 20));
        EXPECT_FALSE(holds(1, 20));
        EXPECT_FALSE(holds(2, 5));
    }
    // Record order is insertion order: record k has group k % 5, quantity k.
    std::vector<int32_t> expected;
    for (int32_t k = 0; k < 40; ++k)
        if (k % 5 == 2 && k > 10) expected.push_back((k * 17) % 40 * 2 + 2);
    EXPECT_EQ(ids, expected);
}

} // namespace
} // namespace scan_steps_test
} // namespace zod::testing
