// BETWEEN on a text column whose indexes mind case: BETWEEN compares texts
// ignoring case, so the index range runs from the lowest case form of the
// lower bound to the highest case form of the upper one and BETWEEN stays
// in the filter. A table of bounds (differing only in case, accented
// letters, letters without a case partner, digits and punctuation, equal
// bounds, prefixes, reversed bounds, a NULL bound) over mixed-case names:
// each must give the names a reader expects, and in every cursor order
// (record order, an ascending, a descending and a prefix-keeping index on
// the text, another index) and as a filter or a pushed-down condition, exactly the records
// of a full scan in the same order, with the index range strategy really
// running when forced.
#include "tests/engine/storage/table/table_fixture.h"

#include "engine/sql/expressions/expression.h"
#include "engine/storage/table/scan_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zod::testing {
namespace text_between_scan_test {
namespace {

enum Field : int32_t { fID, fName };

// Names in 1252: \xE9 é, \xC9 É, \xDF ß, \xFF ÿ, \x9F Ÿ, \xB9 ¹.
const char* const kNames[] = {
    "apple", "Apple",  "APPLE",    "apples", "b",   "B",      "banana", "Banana", "bAnAnA", "cherry",
    "Cherry", "\xE9",  "\xC9",     "e",      "E",   "\xE9" "a", "\xC9" "b", "eb", "Eb",  "\xDF",
    "ss",    "SS",     "zz",       "ZZ",     "\xFF", "\x9F",  "y",      "Y",      "1",      "\xB9",
    "2",     "-x",     "-X",       "a",      "A",   "abc",    "ABC",    "abd",    "Abd",    "",
};

using S = TZODScanStrategy;

struct BetweenCase {
    const char* what;
    const char* filter;
    // The names BETWEEN accepts, in any order.
    std::vector<std::string> names;
    // Whether a forced index strategy runs a range of ByName (false: no
    // key condition, or bounds that contradict each other).
    bool indexRange;
};

const std::vector<BetweenCase>& Cases() {
    static const std::vector<BetweenCase> cases = {
        {"bounds differing only in case", "Name BETWEEN 'b' AND 'B'", {"B", "b"}, true},
        {"upper-case bounds", "Name BETWEEN 'B' AND 'BANANA'", {"B", "Banana", "b", "bAnAnA", "banana"}, true},
        {"equal bounds", "Name BETWEEN 'apple' AND 'apple'", {"APPLE", "Apple", "apple"}, true},
        {"prefix bounds", "Name BETWEEN 'ab' AND 'APPLE'", {"ABC", "APPLE", "Abd", "Apple", "abc", "abd", "apple"},
         true},
        {"accent is not case", "Name BETWEEN 'e' AND 'E'", {"E", "e"}, true},
        {"accented bounds", "Name BETWEEN '\xC9' AND '\xE9'", {"\xC9", "\xE9"}, true},
        {"plain to accented", "Name BETWEEN 'E' AND '\xE9" "Z'",
         {"E", "Eb", "\xC9", "\xC9" "b", "e", "eb", "\xE9", "\xE9" "a"},
         true},
        {"a letter without upper case", "Name BETWEEN 'SS' AND 'ss'", {"SS", "ss"}, true},
        {"sharp s after s", "Name BETWEEN '\xDF' AND 'Y'", {"Y", "y", "\xDF"}, true},
        {"y with diaeresis", "Name BETWEEN '\x9F' AND '\x9F'", {"\x9F", "\xFF"}, true},
        {"digits and punctuation", "Name BETWEEN '-' AND '2'", {"-X", "-x", "1", "2", "\xB9"}, true},
        {"from punctuation into letters", "Name BETWEEN '2' AND 'a'", {"2", "A", "a"}, true},
        {"reversed bounds", "Name BETWEEN 'Cherry' AND 'apple'", {}, false},
        {"reversed only ignoring case", "Name BETWEEN 'b' AND 'A'", {}, false},
        {"NULL bound", "Name BETWEEN NULL AND 'z'", {}, false},
        {"with a residual condition", "Name BETWEEN 'a' AND 'C' AND Name <> 'abc'",
         {"a", "A", "ABC", "abd", "Abd", "apple", "Apple", "APPLE", "apples", "b", "B", "banana", "Banana",
          "bAnAnA"},
         true},
        {"with a tighter case-sensitive bound", "Name BETWEEN 'a' AND 'C' AND Name > 'b'",
         {"B", "banana", "Banana", "bAnAnA"}, true},
    };
    return cases;
}

// A cursor order and the strategy that runs a range of ByName in it.
struct Order {
    const char* index;
    S forced;
};

constexpr Order kOrders[] = {
    {"", S::UnorderedIndexScan},
    {"ByName", S::OrderedIndexScan},
    {"ByNameDesc", S::OrderedIndexScan},
    {"ByNamePrefix", S::OrderedIndexScan},
    {"PK", S::ReorderedIndexScan},
};

class TextBetweenScan : public ::testing::Test {
protected:
    void SetUp() override {
        database_.RegisterSession(session_);
        TZODFieldDefs fields;
        AddField(fields, "ID", adtInteger);
        AddField(fields, "Name", adtString, 12);
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        auto index = [&](const char* name, const char* field, bool descending, int32_t kept) {
            TZODIndexDef& def = indexes.AddIndexDef();
            def.Name = name;
            def.Columns.push_back({field, descending, false, kept});
        };
        index("PK", "ID", false, 20);
        index("ByName", "Name", false, 20);
        index("ByNameDesc", "Name", true, 20);
        // Keys that keep only the first two characters of a name.
        index("ByNamePrefix", "Name", false, 2);
        FixtureCursor creator(database_, session_, "Names");
        creator.Create(fields, indexes, constraints);

        writer_ = Open();
        // IDs out of insertion order; one record with a NULL name.
        int32_t k = 0;
        auto insert = [&](const char* name) {
            writer_->Prepare();
            TZODVariant id;
            id.SetAsInteger((k++ * 17) % 43 + 1);
            writer_->Set(fID, id);
            if (name != nullptr) {
                TZODVariant text;
                text.SetAsString(name);
                writer_->Set(fName, text);
            }
            ASSERT_TRUE(writer_->Insert());
        };
        for (const char* name : kNames) insert(name);
        insert(nullptr);
        table_ = writer_->TableData;
    }
    void TearDown() override { table_->ScanStrategyOverride = S::Planner; }

    std::unique_ptr<FixtureCursor> Open() {
        auto cursor = std::make_unique<FixtureCursor>(database_, session_, "Names");
        cursor->Open();
        return cursor;
    }

    // A cursor in `order` restricted by `filter`, as a filter expression or
    // as the pushed-down condition; steps are planned one by one (no
    // bitmap) unless `bitmap`.
    std::unique_ptr<FixtureCursor> Configure(const std::string& order, const char* filter, bool pushedDown,
                                             bool bitmap) {
        auto cursor = Open();
        cursor->UseIndex(order);
        auto expression = std::make_unique<TZODExpression>();
        expression->ParseFilter(cursor.get(), filter, false, false);
        if (pushedDown) {
            cursor->SetWhereExpression(expression.get(), nullptr, nullptr);
            where_.push_back(std::move(expression));
        } else {
            cursor->FilterExpression = std::move(expression);
        }
        if (!bitmap) cursor->RecordBitmap = nullptr;
        return cursor;
    }

    // The IDs of the records the cursor shows, forward, and the strategies
    // the steps reported.
    std::vector<int32_t> Walk(FixtureCursor& cursor, std::vector<S>& ran) {
        cursor.SetToBegin();
        std::vector<int32_t> ids;
        while (cursor.Step(gmNext) == grOK && ids.size() <= std::size(kNames)) {
            TZODVariant id;
            cursor.GetFieldValue(id, fID, true);
            ids.push_back(id.GetAsInteger());
            ran.push_back(table_->LastScanStrategy);
        }
        return ids;
    }

    std::vector<std::string> NamesOf(const std::vector<int32_t>& ids) {
        std::map<int32_t, std::string> byID;
        auto cursor = Open();
        cursor->SetToBegin();
        while (cursor->Step(gmNext) == grOK) {
            TZODVariant id;
            TZODVariant name;
            cursor->GetFieldValue(id, fID, true);
            cursor->GetFieldValue(name, fName, true);
            byID[id.GetAsInteger()] = name.IsNull() ? "<NULL>" : name.GetAsString();
        }
        std::vector<std::string> names;
        for (int32_t id : ids) names.push_back(byID[id]);
        std::sort(names.begin(), names.end());
        return names;
    }

    FixtureDatabaseData database_;
    TZODBaseSession session_;
    std::unique_ptr<FixtureCursor> writer_;
    TZODTableData* table_ = nullptr;
    std::vector<std::unique_ptr<TZODExpression>> where_;
};

TEST_F(TextBetweenScan, IndexRangesGiveTheRecordsOfAFullScan) {
    for (const BetweenCase& c : Cases()) {
        for (const Order& order : kOrders) {
            for (const bool pushedDown : {false, true}) {
                const std::string where = std::string(c.what) + ", order '" + order.index + "'" +
                                          (pushedDown ? ", pushed down" : ", filter");
                std::vector<S> ran;
                table_->ScanStrategyOverride = S::FullScan;
                const std::vector<int32_t> full = Walk(*Configure(order.index, c.filter, pushedDown, false), ran);
                std::vector<std::string> expected = c.names;
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(NamesOf(full), expected) << where;

                for (const S forced : {S::Planner, order.forced}) {
                    table_->ScanStrategyOverride = forced;
                    ran.clear();
                    EXPECT_EQ(Walk(*Configure(order.index, c.filter, pushedDown, false), ran), full)
                        << where << (forced == S::Planner ? ", planner" : ", forced");
                    if (forced != S::Planner && c.indexRange && !c.names.empty()) {
                        EXPECT_TRUE(std::all_of(ran.begin(), ran.end(), [&](S s) { return s == forced; }))
                            << where << ": the forced index range did not run";
                    }
                    // Through the record bitmap.
                    ran.clear();
                    EXPECT_EQ(Walk(*Configure(order.index, c.filter, pushedDown, true), ran), full)
                        << where << ", bitmap";
                }
                if (!c.indexRange && c.names.empty() && std::string(c.filter).find("NULL") == std::string::npos) {
                    // Reversed bounds end the search before any scan.
                    table_->ScanStrategyOverride = S::Planner;
                    ran.clear();
                    Walk(*Configure(order.index, c.filter, pushedDown, false), ran);
                    EXPECT_EQ(table_->LastScanStrategy, S::Contradiction) << where;
                }
            }
        }
    }
}

} // namespace
} // namespace text_between_scan_test
} // namespace zod::testing
