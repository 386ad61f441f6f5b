// Restricted scans through the table layer's planner: a table of cases
// (cursor order, filter expression, record filter, range, distinct count,
// Locate, FindKey) run with the planner's own choice and with each of the
// four strategies forced must give the records a plain model of the table
// gives, in the cursor's order, whether the steps go through the record
// bitmap or plan every step. The conditions come from real filter
// expressions, so comparisons on indexed fields become key conditions.
#include "tests/engine/storage/table/table_fixture.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expression.h"
#include "engine/storage/table/scan_planner.h"
#include "engine/storage/table/table_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zod::testing {
namespace scan_strategies_test {
namespace {

// The values are field positions, so they must follow the order of the AddField calls in SetUp; a
// field added in between there shifts every position after it.
enum Field : int32_t { fID, fGrp, fName, fQty };

// One record of the plain model the scans are compared with. An empty grp stands for NULL, and
// slot is the page number of the record's ID, by which a test finds the record in the table again.
struct Row {
    int32_t id = 0;
    std::optional<int32_t> grp;
    std::string name;
    int32_t qty = 0;
    int32_t slot = 0;
};

using Predicate = std::function<bool(const Row&)>;

// The first entry forces nothing and leaves the choice to the planner; the others each name one
// strategy. The tests put each in turn into ScanStrategyOverride and expect the same records from
// all of them.
constexpr TZODScanStrategy kForced[] = {TZODScanStrategy::Planner, TZODScanStrategy::FullScan,
                                        TZODScanStrategy::OrderedIndexScan, TZODScanStrategy::UnorderedIndexScan,
                                        TZODScanStrategy::ReorderedIndexScan};

// Gives the label for failure messages. A strategy that is not in kForced, such as Contradiction,
// comes out as "other".
const char* NameOf(TZODScanStrategy s) {
    switch (s) {
    case TZODScanStrategy::Planner: return "planner";
    case TZODScanStrategy::FullScan: return "full";
    case TZODScanStrategy::OrderedIndexScan: return "ordered";
    case TZODScanStrategy::UnorderedIndexScan: return "unordered";
    case TZODScanStrategy::ReorderedIndexScan: return "reordered";
    default: return "other";
    }
}

// The record filter callback. It expects data to point to the cursor's field definitions, as
// Configure passes them, since it needs them to read Qty from the raw record buffer. A NULL
// quantity is rejected, and testing for != 0 rather than == 1 keeps negative odd numbers in, as -3
// % 2 is -1.
bool OddQty(const uint8_t* buffer, void* data) {
    const auto& defs = *static_cast<const TZODFieldDefs*>(data);
    TZODVariant v;
    ReadRecordField(defs.GetFieldDef(fQty), fQty, buffer, v, true);
    return !v.IsNull() && v.GetAsInteger() % 2 != 0;
}

// A range on the cursor's one-column index.
struct Range {
    // While this is false Configure makes no SetRange call and the other members are ignored, so
    // {} in a case means no range.
    bool set = false;
    int32_t low = 0;
    int32_t high = 0;
    bool lowExclusive = false;
    bool highExclusive = false;
};

// One cursor setting and what a model says it sees.
struct Case {
    const char* what;
    const char* index;  // "" for record order
    const char* filter; // "" for none
    bool oddQty;        // the record filter callback
    // The bounds are values of ID on a PK cursor and of Grp otherwise, because Configure picks the
    // key's field that way; a range on a ByName cursor would write its key to the wrong field.
    Range range;
    // Any value above 0 makes the model compare Grp alone, so a distinct case has to use the ByGrp
    // index with a count of 1.
    int32_t distinct;   // distinct field count (forward steps only)
    // Must express filter, callback and range together: Expected consults nothing else to decide
    // whether a row is shown.
    Predicate visible;  // the model of filter, callback and range
    // Strategies that must really run when forced (planned steps).
    std::vector<TZODScanStrategy> forcible;
};

// Holds the table and, in rows_, a model of the same records. A test that changes the table
// through writer_ must make the same change to rows_, or Expected no longer describes what the
// cursors see. GoogleTest builds a new fixture for each test, so such changes do not carry over.
class ScanStrategies : public ::testing::Test {
protected:
    void SetUp() override {
        database_.RegisterSession(session_);
        TZODFieldDefs fields;
        AddField(fields, "ID", adtInteger);
        AddField(fields, "Grp", adtInteger);
        AddField(fields, "Name", adtString, 10);
        AddField(fields, "Qty", adtInteger);
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        // Adds a one-column index; a unique one also gets its constraint. Single columns let a
        // condition on one field bound a whole key.
        auto index = [&](const char* name, const char* field, bool unique) {
            TZODIndexDef& def = indexes.AddIndexDef();
            def.Name = name;
            def.Unique = unique;
            def.Columns.push_back({field, false, false, 10});
            if (unique) AddIndexConstraint(def, constraints);
        };
        index("PK", "ID", true);
        index("ByGrp", "Grp", false);
        index("ByName", "Name", false);
        FixtureCursor creator(database_, session_, "Items");
        creator.Create(fields, indexes, constraints);

        writer_ = Open();
        // IDs out of insertion order, NULL groups, repeated names; some
        // records deleted again so that the record order has holes.
        for (int32_t k = 0; k < 60; ++k) {
            Row row;
            // 61 is prime, so 60 consecutive values of k give 60 different IDs between 1 and 61,
            // as the unique index demands. k = 0, 1, 2 give 1, 38, 14; ID 25 is the one left out,
            // as it would need k = 60.
            row.id = (k * 37) % 61 + 1;
            // Every seventh record keeps a NULL group; the others get 0 to 5, for example k = 1
            // gives 5 and k = 2 gives 4.
            if (k % 7 != 0) row.grp = (k * 5) % 6;
            row.name = "n" + std::to_string(k % 9);
            // 13 and 100 share no factor, so the 60 quantities all differ: k = 2 gives 26 and k =
            // 31 gives 3, which makes a condition such as "Qty = 3" match a single record.
            row.qty = (k * 13) % 100;
            writer_->Prepare();
            Set(*writer_, fID, row.id);
            // For a NULL group the field is left as Prepare made it; the IS NULL cases depend on
            // it reading as NULL.
            if (row.grp) Set(*writer_, fGrp, *row.grp);
            TZODVariant name;
            name.SetAsString(row.name);
            writer_->Set(fName, name);
            Set(*writer_, fQty, row.qty);
            ASSERT_TRUE(writer_->Insert());
            row.slot = writer_->RecordID.PageNo();
            rows_.push_back(row);
        }
        // Deletes the records inserted for k = 5, 16, 27, 38 and 49, which leaves 55. Delete works
        // on the cursor's current record, so the writer is first put on it by record ID and made
        // to read it with gmCurrent.
        for (int32_t k = 5; k < 60; k += 11) {
            writer_->RecordID = TZODRecordID::Make(rows_[static_cast<size_t>(k)].slot, 0);
            writer_->IsBOF = writer_->IsEOF = false;
            ASSERT_EQ(writer_->Step(gmCurrent), grOK);
            ASSERT_TRUE(writer_->Delete());
        }
        // The loop above picks records by k, this line by slot. The two agree because the slots
        // count up from 0 in insertion order, so slot equals k; a store that numbered its records
        // otherwise would make the model drop the wrong rows.
        std::erase_if(rows_, [](const Row& r) { return r.slot % 11 == 5; });
        table_ = writer_->TableData;
    }

    std::unique_ptr<FixtureCursor> Open() {
        auto cursor = std::make_unique<FixtureCursor>(database_, session_, "Items");
        cursor->Open();
        return cursor;
    }
    // Without a buffer the value goes into the cursor's own record; with one it goes into that
    // buffer, which is how the search and range keys are filled.
    static void Set(FixtureCursor& cursor, int32_t field, int32_t value, uint8_t* buffer = nullptr) {
        TZODVariant v;
        v.SetAsInteger(value);
        cursor.SetFieldValue(v, field, buffer, true);
    }
    static int32_t IDOf(FixtureCursor& cursor) {
        TZODVariant v;
        cursor.GetFieldValue(v, fID, true);
        return v.GetAsInteger();
    }

    // The model's rows in the order of index `index`.
    std::vector<Row> Ordered(const std::string& index) const {
        std::vector<Row> rows = rows_;
        // For record order the comparison finds no row smaller than another, so the stable sort
        // leaves rows_ in insertion order. That stands for record order as long as rows_ is sorted
        // by slot.
        auto key = [&](const Row& a, const Row& b) {
            if (index == "PK") return a.id < b.id;
            if (index == "ByGrp") return a.grp < b.grp; // NULL first
            if (index == "ByName") return a.name < b.name;
            return false;
        };
        std::stable_sort(rows.begin(), rows.end(), key); // ties in record order
        return rows;
    }
    // Builds the expected IDs by walking the model in index order. For a distinct case it keeps
    // the first visible row of each run of equal groups, which gives one row per group only
    // because ByGrp brings equal groups together.
    std::vector<int32_t> Expected(const Case& c) const {
        std::vector<int32_t> ids;
        std::optional<int32_t> lastGroup;
        bool first = true;
        for (const Row& row : Ordered(c.index)) {
            if (!c.visible(row)) continue;
            // The check of first is needed because lastGroup starts out empty, which equals a NULL
            // group: without it the leading run of NULL groups would lose its one row.
            if (c.distinct > 0 && !first && row.grp == lastGroup) continue;
            lastGroup = row.grp;
            first = false;
            ids.push_back(row.id);
        }
        return ids;
    }

    // A cursor set up as the case says; keys and the filter live as long
    // as the fixture.
    std::unique_ptr<FixtureCursor> Configure(const Case& c) {
        auto cursor = Open();
        // The index is chosen before the keys are made, as KeyBufferSize and the key layout are
        // then taken from the cursor set to that index.
        cursor->UseIndex(c.index);
        if (*c.filter != '\0') {
            auto filter = std::make_unique<TZODExpression>();
            filter->ParseFilter(cursor.get(), c.filter, false, false);
            // The expression was parsed against this cursor and now belongs to it, so it goes away
            // with the cursor.
            cursor->FilterExpression = std::move(filter);
        }
        if (c.oddQty) {
            cursor->OnFilterRecord = OddQty;
            cursor->OnFilterRecordData = &cursor->FieldDefs;
        }
        if (c.range.set) {
            const int32_t field = std::string(c.index) == "PK" ? fID : fGrp;
            keys_.emplace_back(static_cast<size_t>(cursor->KeyBufferSize));
            uint8_t* low = keys_.back().data();
            cursor->InitKeyBuffer(low);
            Set(*cursor, field, c.range.low, low);
            // This may reallocate keys_, yet low stays valid: the inner vectors are moved and keep
            // their heap blocks.
            keys_.emplace_back(static_cast<size_t>(cursor->KeyBufferSize));
            uint8_t* high = keys_.back().data();
            cursor->InitKeyBuffer(high);
            Set(*cursor, field, c.range.high, high);
            cursor->SetRange(low, high, c.range.lowExclusive, c.range.highExclusive, 0, 0);
        }
        cursor->DistinctFieldCount = c.distinct;
        return cursor;
    }

    // Steps over the whole cursor from one end and returns the IDs. A backward walk is reversed at
    // the end, so both directions can be compared with the same expected list. The strategy of
    // each step that found a record is appended to ran_, which the caller clears when it wants one
    // walk's strategies alone.
    std::vector<int32_t> Walk(FixtureCursor& cursor, bool forward) {
        if (forward)
            cursor.SetToBegin();
        else
            cursor.SetToEnd();
        std::vector<int32_t> ids;
        while (cursor.Step(forward ? gmNext : gmPrior) == grOK) {
            ids.push_back(IDOf(cursor));
            ran_.push_back(table_->LastScanStrategy);
            // Stops a walk that goes round in circles. By then ids holds one entry more than the
            // table has records, so the comparison fails instead of the test hanging.
            if (ids.size() > rows_.size()) break;
        }
        if (!forward) std::reverse(ids.begin(), ids.end());
        return ids;
    }

    FixtureDatabaseData database_;
    TZODBaseSession session_;
    // Declared after the database and the session so that it is destroyed before them.
    std::unique_ptr<FixtureCursor> writer_;
    // Borrowed from writer_, not owned. The tests reach the scan functions, the strategy override
    // and LastScanStrategy through it.
    TZODTableData* table_ = nullptr;
    std::vector<Row> rows_;
    // Key buffers handed to SetRange as raw pointers. They are kept until the fixture ends, so
    // they outlive the cursors a test makes.
    std::vector<std::vector<uint8_t>> keys_;
    // One entry for each successful step; the step that ends a walk is not recorded, so a walk
    // without records adds nothing.
    std::vector<TZODScanStrategy> ran_;
};

using S = TZODScanStrategy;
// Short names for the tables of cases. Among the expected strategies kU appears for cursors in
// record order, kO and kR for cursors with an index.
const S kO = S::OrderedIndexScan;
const S kU = S::UnorderedIndexScan;
const S kR = S::ReorderedIndexScan;

const std::vector<Case>& Cases() {
    // The models compare std::optional groups, where an empty one is below every number: "grp < 5"
    // alone would let NULL groups through, and it is the lower bound next to it that keeps them
    // out. A new case with just an upper bound on Grp must test for a value first. The OR case
    // needs the record with ID 14: its group is 4 and its quantity 26, so a scan of group 1 alone
    // would miss it.
    static const std::vector<Case> cases = {
        {"equality, record order", "", "Grp = 3", false, {}, 0, [](const Row& r) { return r.grp == 3; }, {kU}},
        {"equality, other index", "PK", "Grp = 3", false, {}, 0, [](const Row& r) { return r.grp == 3; }, {kR}},
        {"equality, own index", "ByGrp", "Grp = 3", false, {}, 0, [](const Row& r) { return r.grp == 3; },
         {kO, kR}},
        {"range and residual", "ByGrp", "Grp >= 2 AND Grp < 5 AND Qty > 10", false, {}, 0,
         [](const Row& r) { return r.grp >= 2 && r.grp < 5 && r.qty > 10; }, {kO, kR}},
        {"two-sided range, record order", "", "Grp > 1 AND Grp <= 4", false, {}, 0,
         [](const Row& r) { return r.grp > 1 && r.grp <= 4; }, {kU}},
        {"cursor range with filter", "PK", "Qty > 20", false, {true, 10, 30, false, false}, 0,
         [](const Row& r) { return r.id >= 10 && r.id <= 30 && r.qty > 20; }, {kO, kR}},
        {"exclusive cursor range", "PK", "", false, {true, 10, 30, true, true}, 0,
         [](const Row& r) { return r.id > 10 && r.id < 30; }, {kO, kR}},
        {"filter on another index", "ByName", "ID > 40", false, {}, 0, [](const Row& r) { return r.id > 40; },
         {kR}},
        {"record filter and key", "", "ID <= 25", true, {}, 0,
         [](const Row& r) { return r.id <= 25 && r.qty % 2 != 0; }, {kU}},
        {"record filter alone", "ByName", "", true, {}, 0, [](const Row& r) { return r.qty % 2 != 0; }, {}},
        {"contradicting equalities", "ByGrp", "Grp = 3 AND Grp = 4", false, {}, 0,
         [](const Row&) { return false; }, {}},
        {"range start above its end", "PK", "", false, {true, 30, 10, false, false}, 0,
         [](const Row&) { return false; }, {}},
        {"IS NULL", "", "Grp IS NULL", false, {}, 0, [](const Row& r) { return !r.grp; }, {kU}},
        {"IS NOT NULL, own index", "ByGrp", "Grp IS NOT NULL AND Qty < 50", false, {}, 0,
         [](const Row& r) { return r.grp && r.qty < 50; }, {kO, kR}},
        {"no index usable", "", "Qty > 50", false, {}, 0, [](const Row& r) { return r.qty > 50; }, {}},
        {"unique equality", "ByName", "ID = 17", false, {}, 0, [](const Row& r) { return r.id == 17; }, {kR}},
        {"string equality", "PK", "Name = 'n4'", false, {}, 0, [](const Row& r) { return r.name == "n4"; },
         {kR}},
        {"OR is not a key", "ByGrp", "Grp = 1 OR Qty = 26", false, {}, 0,
         [](const Row& r) { return r.grp == 1 || r.qty == 26; }, {}},
        // BETWEEN bounds an index range and stays in the filter, so any of
        // its bounds may be chosen, alone or next to another condition's.
        {"BETWEEN, record order", "", "Grp BETWEEN 2 AND 4", false, {}, 0,
         [](const Row& r) { return r.grp && *r.grp >= 2 && *r.grp <= 4; }, {kU}},
        {"BETWEEN and residual, own index", "ByGrp", "Grp BETWEEN 1 AND 3 AND Qty > 10", false, {}, 0,
         [](const Row& r) { return r.grp && *r.grp >= 1 && *r.grp <= 3 && r.qty > 10; }, {kO, kR}},
        {"BETWEEN and a tighter bound", "", "ID BETWEEN 10 AND 40 AND ID > 30", false, {}, 0,
         [](const Row& r) { return r.id > 30 && r.id <= 40; }, {kU}},
        {"BETWEEN after a looser bound", "PK", "ID > 5 AND ID BETWEEN 10 AND 40 AND ID < 60", false, {}, 0,
         [](const Row& r) { return r.id >= 10 && r.id <= 40; }, {kO, kR}},
        {"BETWEEN with a cursor range", "PK", "ID BETWEEN 20 AND 50", false, {true, 10, 30, false, false}, 0,
         [](const Row& r) { return r.id >= 20 && r.id <= 30; }, {kO, kR}},
        {"empty BETWEEN", "", "ID BETWEEN 40 AND 10", false, {}, 0, [](const Row&) { return false; }, {}},
        {"NOT BETWEEN is a filter", "", "ID NOT BETWEEN 10 AND 50", false, {}, 0,
         [](const Row& r) { return r.id < 10 || r.id > 50; }, {}},
        // BETWEEN compares texts ignoring case; ByName minds case.
        {"BETWEEN on text ignores case", "", "Name BETWEEN 'N2' AND 'n4'", false, {}, 0,
         [](const Row& r) { return r.name >= "n2" && r.name <= "n4"; }, {}},
    };
    return cases;
}

// Runs each case with each strategy, on fresh cursors for the two walks through the bitmap so that
// the backward walk does not profit from the forward one's. The planned walks share a cursor, so
// the second one also shows that a cursor can be turned round after reaching its end. The record
// count must agree as well.
TEST_F(ScanStrategies, EveryStrategyWalksTheRecordsTheModelShows) {
    for (const Case& c : Cases()) {
        const std::vector<int32_t> expected = Expected(c);
        for (const S forced : kForced) {
            table_->ScanStrategyOverride = forced;
            const std::string where = std::string(c.what) + ", " + NameOf(forced);
            // Through the bitmap: the first step may build it.
            auto cursor = Configure(c);
            EXPECT_EQ(Walk(*cursor, true), expected) << where << ", forward";
            EXPECT_EQ(table_->GetRecordCount(*cursor), static_cast<int64_t>(expected.size())) << where;
            cursor = Configure(c);
            EXPECT_EQ(Walk(*cursor, false), expected) << where << ", backward";
            // Every step planned: no bitmap.
            cursor = Configure(c);
            // Without a bitmap to follow, each step goes through the planner, which makes
            // LastScanStrategy tell how that step was run.
            cursor->RecordBitmap = nullptr;
            ran_.clear();
            EXPECT_EQ(Walk(*cursor, true), expected) << where << ", forward, planned";
            EXPECT_EQ(Walk(*cursor, false), expected) << where << ", backward, planned";
            EXPECT_EQ(table_->GetRecordCount(*cursor), static_cast<int64_t>(expected.size())) << where;
            // A forced strategy that cannot serve a case may be replaced by another, so it is
            // checked just for the ones the case lists. The check passes on an empty ran_, so a
            // case without visible records would prove nothing here.
            if (std::find(c.forcible.begin(), c.forcible.end(), forced) != c.forcible.end()) {
                EXPECT_TRUE(std::all_of(ran_.begin(), ran_.end(), [&](S s) { return s == forced; }))
                    << where << ": the forced strategy did not run";
            }
        }
    }
    table_->ScanStrategyOverride = S::Planner;
}

TEST_F(ScanStrategies, DistinctStepsSkipRepeatedLeadingFields) {
    // Gives seven IDs, one per group from NULL to 5: 16, 40, 42, 27, 51, 14, 38. The record with
    // ID 1 also has a NULL group, but its quantity 0 fails the filter, so the NULL group is shown
    // by ID 16.
    const Case c{"distinct groups", "ByGrp", "Qty > 5", false, {}, 1, [](const Row& r) { return r.qty > 5; }, {}};
    const std::vector<int32_t> expected = Expected(c);
    ASSERT_GT(expected.size(), 3u);
    for (const S forced : kForced) {
        table_->ScanStrategyOverride = forced;
        auto cursor = Configure(c);
        EXPECT_EQ(Walk(*cursor, true), expected) << NameOf(forced);
        cursor = Configure(c);
        cursor->RecordBitmap = nullptr;
        EXPECT_EQ(Walk(*cursor, true), expected) << NameOf(forced) << ", planned";
    }
}

// Locate: the first record in the cursor's order that passes the cursor's
// restrictions and the expression.
TEST_F(ScanStrategies, LocateFindsTheFirstMatchInTheCursorsOrder) {
    // Here visible models the cursor's filter and wanted the expression given to Locate; a record
    // has to pass both.
    struct LocateCase {
        const char* index;
        const char* filter;
        const char* locate;
        Predicate visible;
        Predicate wanted;
    };
    const auto all = [](const Row&) { return true; };
    // The order decides the answer. "Grp = 2" on PK must give ID 5, the lowest ID in the group,
    // although ID 27 was inserted earlier; in record order, with "Qty > 30" added, ID 27 with
    // quantity 52 is the one, since ID 5 has just 30.
    const LocateCase cases[] = {
        {"PK", "", "Grp = 2", all, [](const Row& r) { return r.grp == 2; }},
        {"", "", "Grp = 2 AND Qty > 30", all, [](const Row& r) { return r.grp == 2 && r.qty > 30; }},
        {"ByName", "", "ID >= 50", all, [](const Row& r) { return r.id >= 50; }},
        {"ByGrp", "", "Qty = 999", all, [](const Row&) { return false; }},
        {"ByGrp", "Qty > 40", "Grp = 4", [](const Row& r) { return r.qty > 40; },
         [](const Row& r) { return r.grp == 4; }},
        {"", "Grp = 1", "Name = 'n3'", [](const Row& r) { return r.grp == 1; },
         [](const Row& r) { return r.name == "n3"; }},
        {"ByGrp", "", "Grp = 3 AND Grp > 3", all, [](const Row&) { return false; }},
    };
    for (const LocateCase& l : cases) {
        std::optional<int32_t> expected;
        for (const Row& row : Ordered(l.index)) {
            if (l.visible(row) && l.wanted(row)) {
                expected = row.id;
                break;
            }
        }
        for (const S forced : kForced) {
            table_->ScanStrategyOverride = forced;
            const Case c{l.index, l.index, l.filter, false, {}, 0, l.visible, {}};
            auto cursor = Configure(c);
            TZODExpression locate;
            locate.ParseFilter(cursor.get(), l.locate, false, false);
            const std::string where = std::string(l.locate) + " on '" + l.index + "', " + NameOf(forced);
            // Gives the search a known starting place, so that after a failed Locate the test can
            // tell from IsBOF that the cursor is back where it was.
            cursor->SetToBegin();
            const bool found = table_->Locate(*cursor, &locate);
            // An assertion, because expected is dereferenced below and holds a value only when a
            // match exists.
            ASSERT_EQ(found, expected.has_value()) << where;
            if (found) {
                EXPECT_EQ(IDOf(*cursor), *expected) << where;
            } else {
                EXPECT_TRUE(cursor->IsBOF) << where << ": the position is not restored";
            }
            // The expression is whole again after the scan.
            cursor->SetToBegin();
            EXPECT_EQ(table_->Locate(*cursor, &locate), found) << where << ", again";
        }
    }
    table_->ScanStrategyOverride = S::Planner;
}

// FindKey: the first record in the index whose key satisfies the search
// type, among the records the cursor shows.
TEST_F(ScanStrategies, FindKeyFindsTheFirstKeyThatSatisfiesTheSearch) {
    // Unlike in the Locate cases, wanted covers the cursor's filter and the key search together,
    // so the loop for the expected record tests nothing else.
    struct KeyCase {
        const char* index;
        const char* filter;
        uint8_t type;
        int32_t value;
        Predicate wanted;
    };
    // With "Qty > 50" the search for group 2 must give ID 27, the first record of that group in
    // insertion order with a large enough quantity. The last case sets a filter on group 1 against
    // a key of group 2, so nothing can be found.
    const KeyCase cases[] = {
        {"PK", "", ctEqual, 17, [](const Row& r) { return r.id == 17; }},
        {"PK", "", ctGreaterOrEqual, 55, [](const Row& r) { return r.id >= 55; }},
        {"PK", "", ctLess, 3, [](const Row& r) { return r.id < 3; }},
        {"ByGrp", "", ctGreater, 3, [](const Row& r) { return r.grp > 3; }},
        {"ByGrp", "", ctEqual, 99, [](const Row&) { return false; }},
        {"ByGrp", "Qty > 50", ctEqual, 2, [](const Row& r) { return r.grp == 2 && r.qty > 50; }},
        {"PK", "Grp = 5", ctGreater, 20, [](const Row& r) { return r.id > 20 && r.grp == 5; }},
        {"ByGrp", "Grp = 1", ctEqual, 2, [](const Row&) { return false; }},
    };
    for (const KeyCase& k : cases) {
        std::optional<int32_t> expected;
        for (const Row& row : Ordered(k.index)) {
            if (k.wanted(row)) {
                expected = row.id;
                break;
            }
        }
        for (const S forced : kForced) {
            table_->ScanStrategyOverride = forced;
            // The predicate just fills its place: the expected record is already worked out above,
            // and Configure does not read it.
            const Case c{k.index, k.index, k.filter, false, {}, 0, [](const Row&) { return true; }, {}};
            auto cursor = Configure(c);
            std::vector<uint8_t> key(static_cast<size_t>(cursor->KeyBufferSize));
            cursor->InitKeyBuffer(key.data());
            Set(*cursor, std::string(k.index) == "PK" ? fID : fGrp, k.value, key.data());
            cursor->KeyBuffer = key.data();
            const std::string where = std::string(k.index) + " " + std::to_string(k.type) + " " +
                                      std::to_string(k.value) + " '" + k.filter + "', " + NameOf(forced);
            const bool found = table_->FindKey(*cursor, k.type);
            ASSERT_EQ(found, expected.has_value()) << where;
            if (found) {
                // FindKey is followed by a step to the current record, so the ID is read from the
                // record at the place found.
                ASSERT_EQ(cursor->Step(gmCurrent), grOK) << where;
                EXPECT_EQ(IDOf(*cursor), *expected) << where;
            }
            // The cursor holds a plain pointer into key, which is destroyed before the cursor at
            // the end of the round.
            cursor->KeyBuffer = nullptr;
        }
    }
    table_->ScanStrategyOverride = S::Planner;
}

// The cursor gets a key but no index, so the missing index is what the search has to refuse, with
// its own error code. FAIL catches a search that returns normally.
TEST_F(ScanStrategies, KeySearchWithoutAnIndexIsRefused) {
    auto cursor = Open();
    std::vector<uint8_t> key(static_cast<size_t>(cursor->KeyBufferSize));
    cursor->InitKeyBuffer(key.data());
    cursor->KeyBuffer = key.data();
    try {
        table_->FindKey(*cursor, ctEqual);
        FAIL() << "no error";
    } catch (const EZODException& e) {
        EXPECT_EQ(e.NativeError(), kErrScanKeySearchNoIndex);
    }
    cursor->KeyBuffer = nullptr;
}

// A bitmap of every record of a cursor in record order is set without
// reading only where every bit position holds a record: the memory record
// store keeps the slots of deleted records.
TEST_F(ScanStrategies, AnUnrestrictedBitmapCountsOnlyExistingRecords) {
    auto cursor = Open();
    table_->BuildBitmap(*cursor);
    EXPECT_EQ(cursor->Bitmap()->GetVisibleCount(), static_cast<int64_t>(rows_.size()));
    std::vector<int32_t> ids;
    // Record numbers start at 1 and count existing records only. The record in slot 5 was deleted,
    // so number 5 is slot 4 and number 6 is slot 6; a bitmap that also set the bits of empty slots
    // would give slot 5 here and a count of 60.
    for (int64_t n = 1; n <= static_cast<int64_t>(rows_.size()); ++n) {
        TZODRecordID id;
        cursor->Bitmap()->GetRecordIDByRecNo(id, n);
        ids.push_back(id.PageNo());
    }
    std::vector<int32_t> slots;
    for (const Row& row : rows_) slots.push_back(row.slot);
    EXPECT_EQ(ids, slots);
}

// The planner's own choice on a selective condition is an index; a full
// scan where no index serves.
TEST_F(ScanStrategies, ThePlannerPrefersASelectiveIndex) {
    struct Choice {
        const char* index;
        const char* filter;
        S expected;
    };
    // Being selective is not enough: "Qty = 3" matches one record and "ID NOT BETWEEN 2 AND 60"
    // two, yet both need a full scan, the first for want of an index on Qty, the second because it
    // gives no key range. Two different values for Grp are recognised as a contradiction even on a
    // PK cursor.
    const Choice choices[] = {
        {"", "ID = 17", kU},
        {"PK", "ID >= 58", kO},
        {"ByName", "ID = 17", kR},
        {"", "Qty = 3", S::FullScan},
        {"", "ID BETWEEN 10 AND 14", kU},
        {"PK", "ID BETWEEN 50 AND 55", kO},
        {"", "ID NOT BETWEEN 2 AND 60", S::FullScan},
        {"PK", "Grp = 1 AND Grp = 2", S::Contradiction},
    };
    for (const Choice& choice : choices) {
        const Case c{choice.filter, choice.index, choice.filter, false, {}, 0, [](const Row&) { return true; }, {}};
        auto cursor = Configure(c);
        // The first step is then planned itself, and its strategy can be read right after it. The
        // step's result is not checked, since the contradiction has no record to give.
        cursor->RecordBitmap = nullptr;
        cursor->SetToBegin();
        cursor->Step(gmNext);
        EXPECT_EQ(table_->LastScanStrategy, choice.expected) << choice.filter << " on '" << choice.index << "'";
    }
}

// A cursor in record order keeps the records a scan from the start found
// in its bitmap; after records come and go, the next scan from the start
// (either way) sees the table as it is now, not the bits of the last one.
TEST_F(ScanStrategies, ARecordOrderBitmapFollowsTheTableBetweenScans) {
    const Case c{"range", "", "Grp > 1 AND Grp <= 4", false, {}, 0,
                 [](const Row& r) { return r.grp > 1 && r.grp <= 4; }, {}};
    auto cursor = Configure(c);
    // The records are compared as sets, because an inserted record may take a deleted one's slot
    // and so need not come last as it does in the model.
    auto sorted = [](std::vector<int32_t> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Walks the same cursor each time, without setting it up again: what it kept from the last
    // scan is what could go stale.
    auto expectModel = [&](const char* when) {
        for (const bool forward : {true, false})
            EXPECT_EQ(sorted(Walk(*cursor, forward)), sorted(Expected(c))) << when << (forward ? "" : ", backward");
    };
    expectModel("before");
    // ID 500 lies outside the 1 to 61 in use, so the unique index accepts it, and group 2 puts the
    // record within the cursor's filter. Name and Qty are not written to the table, which does no
    // harm as the filter looks at Grp alone.
    Row added;
    added.id = 500;
    added.grp = 2;
    added.name = "new";
    writer_->Prepare();
    Set(*writer_, fID, added.id);
    Set(*writer_, fGrp, *added.grp);
    ASSERT_TRUE(writer_->Insert());
    added.slot = writer_->RecordID.PageNo();
    const TZODRecordID addedID = writer_->RecordID;
    rows_.push_back(added);
    expectModel("after an insert");
    writer_->RecordID = addedID;
    writer_->IsBOF = writer_->IsEOF = false;
    ASSERT_EQ(writer_->Step(gmCurrent), grOK);
    ASSERT_TRUE(writer_->Delete());
    // The added row is still the last in the model, so this takes out the record just deleted.
    rows_.pop_back();
    expectModel("after a delete");
}

// An equality on an index that is not unique, alone or as the one bound of
// a range, is scanned through its index however many records it matches;
// next to a condition the index cannot answer, the estimate of its matches
// weighs it against a full scan. Either way the records are the model's.
TEST_F(ScanStrategies, AKeyConditionOnANonUniqueIndexIsWeighedByItsMatches) {
    // Group 9 holds most of the table.
    for (int32_t k = 0; k < 200; ++k) {
        // With these, 200 of 255 records are in group 9, while group 1 has 8. The IDs start at
        // 1000 to stay clear of the existing ones, and the quantities run from 0 to 49, four times
        // over.
        Row row;
        row.id = 1000 + k;
        row.grp = 9;
        row.name = "m";
        row.qty = k % 50;
        writer_->Prepare();
        Set(*writer_, fID, row.id);
        Set(*writer_, fGrp, *row.grp);
        TZODVariant name;
        name.SetAsString(row.name);
        writer_->Set(fName, name);
        Set(*writer_, fQty, row.qty);
        ASSERT_TRUE(writer_->Insert());
        row.slot = writer_->RecordID.PageNo();
        rows_.push_back(row);
    }
    struct Choice {
        const char* filter;
        Predicate visible;
        S expected;
    };
    // "Qty >= 0" excludes no record here, but it has to be checked on the record itself. That
    // turns group 9 from an index scan into a full scan, while group 1 with its 8 matches stays on
    // the index. Each condition matches at least one record, which the check of ran_ below relies
    // on.
    const Choice choices[] = {
        {"Grp = 9", [](const Row& r) { return r.grp == 9; }, kU},
        {"Grp = 1", [](const Row& r) { return r.grp == 1; }, kU},
        {"Grp >= 9", [](const Row& r) { return r.grp >= 9; }, kU},
        {"Grp = 9 AND Qty >= 0", [](const Row& r) { return r.grp == 9 && r.qty >= 0; }, S::FullScan},
        {"Grp = 1 AND Qty >= 0", [](const Row& r) { return r.grp == 1 && r.qty >= 0; }, kU},
        {"Grp >= 1 AND Qty < 30", [](const Row& r) { return r.grp >= 1 && r.qty < 30; }, S::FullScan},
        {"Name = 'n5' AND Grp = 1", [](const Row& r) { return r.name == "n5" && r.grp == 1; }, kU},
    };
    for (const Choice& choice : choices) {
        const Case c{choice.filter, "", choice.filter, false, {}, 0, choice.visible, {}};
        auto cursor = Configure(c);
        cursor->RecordBitmap = nullptr;
        ran_.clear();
        // New records may take the places of deleted ones: compared as sets.
        std::vector<int32_t> walked = Walk(*cursor, true);
        std::vector<int32_t> expected = Expected(c);
        std::sort(walked.begin(), walked.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(walked, expected) << choice.filter;
        // Must stop the test when no step was recorded, as front() on an empty vector is
        // undefined.
        ASSERT_FALSE(ran_.empty()) << choice.filter;
        EXPECT_EQ(ran_.front(), choice.expected) << choice.filter;
    }
}

} // namespace
} // namespace scan_strategies_test
} // namespace zod::testing
