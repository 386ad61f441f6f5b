// Field and index definitions: names, numbering, the search for an index
// over given fields.
#include "platform/dataset/database_error.h"
#include "platform/dataset/field_defs.h"
#include "platform/dataset/index_defs.h"
#include "tests/platform/dataset/data_set_fixture.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks how definitions are stored, numbered and searched. The fixture fills one index list; a
// table of cases searches it by field list, and a separate test looks indexes up by name, copies
// the list and reads the errors. The field tests build a list of their own and then go through a
// VectorDataSet, first closed and then open with fields created beforehand. The order of the Add
// calls in the fixture matters, since among equally good matches the earlier index is picked.
struct IndexDefsFixture {
    TIndexDefs defs;
    IndexDefsFixture() {
        defs.Add("PK", "Id", ixPrimary | ixUnique);
        defs.Add("ByNameDesc", "Last;First", ixDescending);
        defs.Add("ByName", "Last;First;Middle");
        defs.Add("ByNameCI", "Last;First", ixCaseInsensitive);
        // Placed before ByCity over the same leading field, so a search for "City" shows that an
        // expression index is passed over.
        defs.Add("ByExpr", "City", ixExpression);
        // The space after the semicolon has to be ignored for "City;Zip" to find this index.
        defs.Add("ByCity", "City; Zip");
    }
};

struct ForFieldsCase {
    const char* fields;
    bool caseInsensitive;
    const char* expected; // "" for none
};

void PrintTo(const ForFieldsCase& c, std::ostream* os) { *os << c.fields << (c.caseInsensitive ? " ci" : ""); }

class IndexForFieldsTest : public ::testing::TestWithParam<ForFieldsCase> {};

TEST_P(IndexForFieldsTest, PicksExactThenLeadingMatch) {
    const ForFieldsCase& c = GetParam();
    IndexDefsFixture f;
    const TIndexDef* def = f.defs.GetIndexForFields(c.fields, c.caseInsensitive);
    EXPECT_EQ(def == nullptr ? std::string() : def->Name, c.expected);
}

// "Last" finds ByName and not ByNameCI because ByName was added first, while the same request with
// caseInsensitive set leaves only ByNameCI. A plain request may still get a case-insensitive
// index, as "Last;First" shows. Whole field names count, so "Las" finds nothing, and "Zip" fails
// because it is not the leading field of ByCity.
INSTANTIATE_TEST_SUITE_P(
    Fields, IndexForFieldsTest,
    ::testing::Values(ForFieldsCase{"Id", false, "PK"}, ForFieldsCase{"ID", false, "PK"},
                      // Exact match beats an earlier index that merely starts
                      // with the fields; descending indexes are skipped.
                      ForFieldsCase{"Last;First", false, "ByNameCI"},
                      ForFieldsCase{"last; first", false, "ByNameCI"},
                      ForFieldsCase{"Last", false, "ByName"}, ForFieldsCase{"Last", true, "ByNameCI"},
                      ForFieldsCase{"Las", false, ""}, ForFieldsCase{"City", false, "ByCity"},
                      ForFieldsCase{"City;Zip", false, "ByCity"}, ForFieldsCase{"Zip", false, ""},
                      ForFieldsCase{"Id", true, ""}, ForFieldsCase{"", false, ""}));

TEST(IndexDefs, FindIndexForFieldsRaisesWhenNone) {
    IndexDefsFixture f;
    EXPECT_EQ(f.defs.FindIndexForFields("Last;First;Middle").Name, "ByName");
    try {
        f.defs.FindIndexForFields("Zip");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "No index for fields 'Zip'");
    }
    EXPECT_EQ(f.defs.Find("byname").Fields, "Last;First;Middle");
    EXPECT_THROW(f.defs.Find("Nope"), EDatabaseError);
    TIndexDefs copy;
    copy.Assign(f.defs);
    EXPECT_EQ(copy.Count(), f.defs.Count());
    // Position 1 is ByNameDesc, so the copy keeps both the order and the options.
    EXPECT_EQ(copy[1].Options, ixDescending);
}

TEST(FieldDefs, NumberedInOrderAndUniqueByName) {
    TFieldDefs defs;
    defs.Add("Id", ftAutoInc);
    defs.Add("Name", ftString, 30, true);
    // Positions start at 0 but field numbers at 1.
    EXPECT_EQ(defs[1].FieldNo(), 2);
    EXPECT_TRUE(defs[1].Required);
    EXPECT_EQ(defs.IndexOf("NAME"), 1);
    EXPECT_EQ(defs.Find("name").Size, 30);
    try {
        // Differs from "Id" only in case and is still a duplicate; the message quotes the name as
        // it was passed in.
        defs.Add("id", ftInteger);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Duplicate field name 'id'");
    }
    EXPECT_THROW(defs.Add("Neg", ftString, -1), EDatabaseError);
    try {
        defs.Find("Missing");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'Missing' not found");
    }
    EXPECT_EQ(FieldTypeName(ftCurrency), "Currency");
    EXPECT_EQ(FieldTypeName(ftGuid), "Guid");
}

} // namespace
} // namespace platform

namespace platform::testing {
namespace {

TEST(FieldDefs, UpdateReadsTheColumnsOfAClosedDataSet) {
    VectorDataSet ds({{"Id", ftInteger}, {"Name", ftString, 12, true}});
    EXPECT_FALSE(ds.FieldDefs().Updated());
    // Fills the definitions from the column list without opening, so there are two definitions
    // afterwards but still no field objects.
    ds.FieldDefs().Update();
    EXPECT_TRUE(ds.FieldDefs().Updated());
    EXPECT_FALSE(ds.Active());
    ASSERT_EQ(ds.FieldDefs().Count(), 2);
    EXPECT_EQ(ds.FieldDefs()[1].Size, 12);
    EXPECT_TRUE(ds.FieldDefs()[1].Required);
    EXPECT_EQ(ds.FieldCount(), 0);
}

TEST(Fields, PersistentFieldsKeepTheirOrderAndMove) {
    VectorDataSet ds({{"Id", ftInteger}, {"Name", ftString, 12}});
    // Created in the reverse of the column order, so that position and field number differ once
    // the data set is open.
    auto& name = ds.CreateField<TStringField>("Name", fkData, 12);
    auto& id = ds.CreateField<TIntegerField>("Id");
    EXPECT_THROW(ds.CreateField<TIntegerField>("ID"), EDatabaseError);
    ds.Open();
    EXPECT_FALSE(ds.DefaultFields());
    EXPECT_EQ(name.Index(), 0);
    EXPECT_EQ(id.FieldNo(), 1); // numbered by its definition, not its position
    id.SetIndex(0);
    EXPECT_EQ(ds.GetFieldNames(), std::vector<std::string>({"Id", "Name"}));
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 2); // persistent fields stay
    // The number is bound only while the data set is open; closing resets it to 0 although the
    // field object stays.
    EXPECT_EQ(id.FieldNo(), 0);
    ds.RemoveField(name);
    EXPECT_EQ(ds.FieldCount(), 1);
}

} // namespace
} // namespace platform::testing
