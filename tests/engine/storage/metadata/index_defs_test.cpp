// Index definitions: columns from field lists, copying, and the search for
// an index whose leading columns serve a list of fields.
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_defs.h"

#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <string>

namespace zod {
namespace index_defs_test {
namespace {

using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

// The three lists are matched by position, and an option word counts only when spelled exactly.
// Column B gets "desc" and "CASE", so it is neither descending nor case-insensitive, and column
// C's "no_case" leaves it case-sensitive.
TEST(TZODIndexDef, AssignColumnsTakesTheExactOptionWords) {
    TZODIndexDef def;
    def.AssignColumns({"A", "B", "C"}, {"DESC", "desc", "ASC"}, {"NO_CASE", "CASE", "no_case"});
    ASSERT_EQ(def.GetColumnCount(), 3);
    EXPECT_EQ(def.GetColumn(0).FieldName, "A");
    EXPECT_TRUE(def.GetColumn(0).Descending);
    EXPECT_TRUE(def.GetColumn(0).CaseInsensitive);
    EXPECT_FALSE(def.GetColumn(1).Descending) << "only \"DESC\" itself";
    EXPECT_FALSE(def.GetColumn(1).CaseInsensitive);
    EXPECT_FALSE(def.GetColumn(2).CaseInsensitive) << "only \"NO_CASE\" itself";
    // No list supplies this size: 20 is what a column holds when nothing else sets it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(def.GetColumn(i).MaxIndexedSize, 20);

    // L1 is the number of names and L2 the number of direction words. A wrong count of case words
    // has its own code, 10279.
    EXPECT_EQ(EngineErrorMessage([&] { def.AssignColumns({"A", "B"}, {""}, {"", ""}); }),
              "Error - different list lengths. L1 = 2, L2 = 1 - Native error: 10278");
    EXPECT_EQ(EngineErrorCode([&] { def.AssignColumns({"A"}, {""}, {"", ""}); }), 10279);
    // The refused calls named two columns and one, so a count still at 3 shows that the lengths
    // are checked before the old columns are dropped.
    EXPECT_EQ(def.GetColumnCount(), 3) << "a refused list leaves the columns";
    // With three columns the valid positions are 0 to 2, and a position equal to the count is an
    // engine error.
    EXPECT_EQ(EngineErrorCode([&] { def.GetColumn(3); }), 10592);
}

TEST(TZODIndexDef, SetColumnCountGrowsAndShrinksFromTheEnd) {
    TZODIndexDef def;
    def.AssignColumns({"A", "B"}, {"", ""}, {"", ""});
    // Growing from 2 to 4 keeps A and B in place and appends columns with an empty name and the
    // default size.
    def.SetColumnCount(4);
    EXPECT_EQ(def.GetColumn(1).FieldName, "B");
    EXPECT_EQ(def.GetColumn(3).FieldName, "");
    EXPECT_EQ(def.GetColumn(3).MaxIndexedSize, 20);
    def.SetColumnCount(1);
    EXPECT_EQ(def.GetColumnCount(), 1);
    EXPECT_EQ(def.GetColumn(0).FieldName, "A");
    // A negative count empties the list instead of raising an error.
    def.SetColumnCount(-3);
    EXPECT_EQ(def.GetColumnCount(), 0);
}

TEST(TZODIndexDef, AssignCopiesEverythingDeeply) {
    TZODIndexDefs source;
    TZODIndexDef& def = source.AddIndexDef();
    def.Name = "TEMPORARY_INDEX_X";
    def.ObjectID = 4;
    def.IndexType = 0;
    def.Unique = true;
    def.RootPageNo = 77;
    def.Temporary = true;
    def.OwnerSessionID = 3;
    def.CreationStamp = 19;
    def.AssignColumns({"A"}, {"DESC"}, {""});
    TZODIndexDefs copy;
    copy.Assign(source);
    TZODIndexDef& c = copy.GetItem(0);
    EXPECT_EQ(c.Name, "TEMPORARY_INDEX_X");
    EXPECT_TRUE(c.Unique);
    // The source never sets Primary, so this checks that the copy keeps it false while Unique
    // beside it is true.
    EXPECT_FALSE(c.Primary);
    EXPECT_EQ(c.RootPageNo, 77);
    EXPECT_TRUE(c.Temporary);
    EXPECT_EQ(c.OwnerSessionID, 3);
    EXPECT_EQ(c.CreationStamp, 19);
    // Writing through the copy and then reading the source proves that the two definitions share
    // no column.
    c.GetColumn(0).FieldName = "Changed";
    EXPECT_EQ(def.GetColumn(0).FieldName, "A");

    // What scan planning sees of the list.
    const TZODScanIndexDefs& scan = copy;
    EXPECT_EQ(scan.Count(), 1);
    EXPECT_EQ(scan.GetItem(0).GetObjectID(), 4);
    // The lookup gives the address of the list's own definition, not of a copy, and null for an
    // unknown ID.
    EXPECT_EQ(scan.GetByID(4), &copy.GetItem(0));
    EXPECT_EQ(scan.GetByID(5), nullptr);
}

// Fields ID INTEGER, Name STRING(20), Code STRING(5), and in list order:
//   10 ById              ID
//   11 ByNameId          NAME (case-sensitive), Id
//   12 ByNameDescNoCase  Name DESC NO_CASE
//   13 temporary of session 1: Code
//   14 temporary of session 2: Code NO_CASE
class FindIndexForFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fields_.AddFieldDef().SetDataType(adtInteger, 0);
        fields_.GetItem(0).Name = "ID";
        fields_.AddFieldDef().SetDataType(adtString, 20);
        fields_.GetItem(1).Name = "Name";
        fields_.AddFieldDef().SetDataType(adtString, 5);
        fields_.GetItem(2).Name = "Code";

        // The order of these calls matters: a search takes the first index that fits. Both 11 and
        // 12 serve Name without option words, and 11 wins because it was added earlier.
        Add(10, {"ID"}, {""}, {""});
        Add(11, {"NAME", "Id"}, {"", ""}, {"", ""});
        Add(12, {"Name"}, {"DESC"}, {"NO_CASE"});
        Add(13, {"Code"}, {""}, {""}).OwnerSessionID = 1;
        Add(14, {"Code"}, {""}, {"NO_CASE"}).OwnerSessionID = 2;
        // Positions 3 and 4 are the indexes with IDs 13 and 14, so adding an index before them
        // would mark the wrong ones temporary.
        indexes_.GetItem(3).Temporary = true;
        indexes_.GetItem(4).Temporary = true;
    }

    // The ID given here is what a search returns, so expected results can be read straight from
    // SetUp. The returned reference is to the definition in the list, which lets SetUp set the
    // owner session on it.
    TZODIndexDef& Add(int32_t id, const TZODStringList& names, const TZODStringList& desc, const TZODStringList& cases) {
        TZODIndexDef& def = indexes_.AddIndexDef();
        def.Name = "I" + std::to_string(id);
        def.ObjectID = id;
        def.AssignColumns(names, desc, cases);
        return def;
    }

    // A null fields argument means the fixture's own fields, so a search truly without definitions
    // must call the index list directly.
    int32_t Find(const TZODStringList& names, const TZODStringList& desc, const TZODStringList& cases,
                 int32_t session = 0, const TZODFieldDefs* fields = nullptr) {
        return indexes_.FindIndexForFields(&names, &desc, &cases, fields ? fields : &fields_, session);
    }

    TZODFieldDefs fields_;
    TZODIndexDefs indexes_;
};

TEST_F(FindIndexForFieldsTest, Cases) {
    struct Case {
        const char* what;
        TZODStringList names, desc, cases;
        int32_t session;
        int32_t expected;
    };
    // An empty word accepts either kind of column. ASC with NO_CASE on Name gives -1 because 11 is
    // ascending but case-sensitive, while 12 is case-insensitive but descending. Session 2 passes
    // over 13 and gets 14, yet asking for CASE rules 14 out as well.
    const Case cases[] = {
        {"leading columns, names without case", {"Name"}, {""}, {""}, 0, 11},
        {"DESC needs a descending column", {"Name"}, {"DESC"}, {""}, 0, 12},
        {"ASC needs an ascending column", {"Name"}, {"ASC"}, {"NO_CASE"}, 0, -1},
        {"NO_CASE needs a case-insensitive column", {"Name"}, {""}, {"NO_CASE"}, 0, 12},
        {"CASE needs a case-sensitive column", {"Name"}, {""}, {"CASE"}, 0, 11},
        {"DESC on an ascending column rejects it", {"ID"}, {"DESC"}, {""}, 0, -1},
        {"other direction words accept both", {"ID"}, {"desc"}, {""}, 0, 10},
        {"NO_CASE on an integer field is ignored", {"ID"}, {""}, {"NO_CASE"}, 0, 10},
        {"two fields in order", {"name", "ID"}, {"", "ASC"}, {"CASE", ""}, 0, 11},
        {"fields out of order", {"ID", "Name"}, {"", ""}, {"", ""}, 0, -1},
        {"more fields than any index has", {"Name", "ID", "Code"}, {"", "", ""}, {"", "", ""}, 0, -1},
        {"own temporary index", {"Code"}, {""}, {""}, 1, 13},
        {"temporary index of another session skipped", {"Code"}, {""}, {""}, 2, 14},
        {"no temporary index of this session", {"Code"}, {""}, {""}, 3, -1},
        {"own temporary index with the wrong case", {"Code"}, {""}, {"CASE"}, 2, -1},
        {"unknown field", {"Missing"}, {""}, {""}, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(c.names, c.desc, c.cases, c.session), c.expected) << c.what;
        // The yes-or-no form must agree with the search for every case, -1 being the answer for no
        // index.
        EXPECT_EQ(indexes_.HasIndexForFields(&c.names, &c.desc, &c.cases, &fields_, c.session), c.expected != -1)
            << c.what;
    }
}

// NO_CASE binds only for string fields. With no definition to say that Name is one, the word is
// ignored and the earlier index 11 is found, where the fixture's fields would give 12.
TEST_F(FindIndexForFieldsTest, WithoutFieldDefinitionsNoFieldIsAString) {
    const TZODStringList names = {"Name"}, desc = {""}, cases = {"NO_CASE"};
    EXPECT_EQ(indexes_.FindIndexForFields(&names, &desc, &cases, nullptr, 0), 11);
    // An empty field list must behave as a null one does.
    TZODFieldDefs none;
    EXPECT_EQ(Find({"Name"}, {""}, {"NO_CASE"}, 0, &none), 11);
}

TEST_F(FindIndexForFieldsTest, ListErrors) {
    // Despite its name, empty1 has one element, an empty string, so its length matches that of the
    // single field name.
    const TZODStringList one = {"ID"}, two = {"", ""}, empty1 = {""};
    // Each null list has its own code: 10389 for names, 10390 for directions and 10391 for case
    // words.
    EXPECT_EQ(EngineErrorMessage([&] { indexes_.FindIndexForFields(nullptr, &empty1, &empty1, &fields_, 0); }),
              "Nil pointer occured - Native error: 10389");
    EXPECT_EQ(EngineErrorCode([&] { indexes_.FindIndexForFields(&one, nullptr, &empty1, &fields_, 0); }), 10390);
    EXPECT_EQ(EngineErrorCode([&] { indexes_.HasIndexForFields(&one, &empty1, nullptr, &fields_, 0); }), 10391);
    // The length errors here are 10276 and 10277, distinct from the 10278 and 10279 that
    // AssignColumns raises with the same text.
    EXPECT_EQ(EngineErrorMessage([&] { Find(one, two, empty1); }),
              "Error - different list lengths. L1 = 1, L2 = 2 - Native error: 10276");
    EXPECT_EQ(EngineErrorMessage([&] { Find(one, empty1, two); }),
              "Error - different list lengths. L1 = 1, L2 = 2 - Native error: 10277");
}

} // namespace
} // namespace index_defs_test
} // namespace zod
