// Calculated fields (OnCalcFields, AutoCalcFields, their own buffer area)
// and lookup fields over a second data set.
#include "tests/platform/dataset/data_set_fixture.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

// People with persistent fields and a calculated "Label" and "Double".
struct CalcFixture {
    VectorDataSet ds{{{"Id", ftInteger}, {"Name", ftString, 20}, {"Amount", ftCurrency}}};
    // Counts the handler's calls, so that a test can tell a new calculation from a value that was
    // merely kept.
    int calcCalls = 0;
    std::vector<TDataSetState> statesSeen;

    // The fields and the handler are set up before Load(), after which the tests read the first
    // record at once, calculated values included. The handler holds `this`, so a fixture must stay
    // where it was made and not be copied.
    CalcFixture() {
        ds.CreateField<TIntegerField>("Id");
        ds.CreateField<TStringField>("Name");
        ds.CreateField<TCurrencyField>("Amount");
        ds.CreateField<TStringField>("Label", fkCalculated, 30);
        ds.CreateField<TCurrencyField>("Double", fkCalculated);
        ds.OnCalcFields = [this](TDataSet& d) {
            ++calcCalls;
            statesSeen.push_back(d.State());
            d.FieldByName("Label").SetAsString(d.FieldByName("Name").AsString() + "#" +
                                              d.FieldByName("Id").AsString());
            // Double is left unwritten for a record without an amount, as Bob's is, and should
            // then read as null.
            if (!d.FieldByName("Amount").IsNull())
                d.FieldByName("Double").SetAsCurrency(d.FieldByName("Amount").AsCurrency() * 2);
        };
        ds.Load({{Variant::FromInteger(1), Variant::FromString("Ann"), Variant::FromCurrency(12345)},
                 {Variant::FromInteger(2), Variant::FromString("Bob"), Variant()}});
    }
};

// Calculated fields have an area of their own: Label begins at 0, and Double one flag byte after
// Label's data. The size of the area counts a flag byte for Double as well. FieldNo is -1 for
// Label, while Name, a data field, has number 2.
TEST(CalculatedFields, LaidOutAfterTheRecordWithAFlagByteEach) {
    CalcFixture f;
    const TField& label = f.ds.FieldByName("Label");
    const TField& dbl = f.ds.FieldByName("Double");
    EXPECT_EQ(label.FieldNo(), -1);
    EXPECT_EQ(label.Offset(), 0);
    EXPECT_EQ(dbl.Offset(), label.DataSize() + 1);
    EXPECT_EQ(f.ds.CalcFieldsSize(), label.DataSize() + 1 + dbl.DataSize() + 1);
    EXPECT_EQ(f.ds.FieldByName("Name").FieldNo(), 2);
}

// Ann's 12345 is doubled to 24690. Moving on to Bob calculates again for his record, and
// afterwards the data set is back in dsBrowse.
TEST(CalculatedFields, ComputedForEachFetchedRecordInCalcState) {
    CalcFixture f;
    EXPECT_EQ(f.ds.FieldByName("Label").AsString(), "Ann#1");
    EXPECT_EQ(f.ds.FieldByName("Double").AsCurrency(), 24690);
    f.ds.Next();
    EXPECT_EQ(f.ds.FieldByName("Label").AsString(), "Bob#2");
    // A record without an amount leaves the calculated value null, not the
    // previous record's.
    EXPECT_TRUE(f.ds.FieldByName("Double").IsNull());
    for (TDataSetState s : f.statesSeen) EXPECT_EQ(s, dsCalcFields);
    EXPECT_EQ(f.ds.State(), dsBrowse);
}

// With AutoCalcFields on, writing Name runs the handler at once and Label becomes "Zoe#1". With it
// off, Label keeps "Ann#1" until the post.
TEST(CalculatedFields, RecalculatedOnEachChangeOnlyWithAutoCalcFields) {
    for (bool autoCalc : {true, false}) {
        CalcFixture f;
        f.ds.SetAutoCalcFields(autoCalc);
        f.ds.Edit();
        // Taken after Edit(), so that a calculation caused by entering edit mode is not counted as
        // one caused by the change.
        const int before = f.calcCalls;
        f.ds.FieldByName("Name").SetAsString("Zoe");
        EXPECT_EQ(f.calcCalls > before, autoCalc);
        EXPECT_EQ(f.ds.FieldByName("Label").AsString(), autoCalc ? "Zoe#1" : "Ann#1");
        f.ds.Post();
        // After the post the record is read again and calculated anyway.
        EXPECT_EQ(f.ds.FieldByName("Label").AsString(), "Zoe#1");
    }
}

// Even in edit state, where Name may be changed, Label reports that it cannot be.
TEST(CalculatedFields, WritingACalculatedFieldOutsideCalculationIsRefused) {
    CalcFixture f;
    f.ds.Edit();
    EXPECT_FALSE(f.ds.FieldByName("Label").CanModify());
    EXPECT_TRUE(f.ds.FieldByName("Name").CanModify());
}

// Orders pointing to customers by CustId; CustName is a lookup.
TEST(LookupFields, TakeTheResultFieldOfTheMatchingRecord) {
    VectorDataSet customers({{"CustId", ftInteger}, {"Name", ftString, 20}});
    customers.Load({{Variant::FromInteger(10), Variant::FromString("Acme")},
                    {Variant::FromInteger(20), Variant::FromString("Zenith")}});
    // Puts the cursor on customer 20, away from the first record, so that a lookup which moved it
    // could be noticed at the end.
    customers.Last();

    VectorDataSet orders({{"OrderNo", ftInteger}, {"CustId", ftInteger}});
    orders.CreateField<TIntegerField>("OrderNo");
    orders.CreateField<TIntegerField>("CustId");
    auto& name = orders.CreateField<TStringField>("CustName", fkLookup, 20);
    // The four settings work together: the order's CustId is searched for in the customers'
    // CustId, and the Name of the record found becomes the value. `customers` is declared before
    // `orders` and so outlives the field that points to it.
    name.SetLookupDataSet(&customers);
    name.SetKeyFields("CustId");
    name.SetLookupKeyFields("CustId");
    name.SetLookupResultField("Name");
    // Order 2 names customer 30, who does not exist, and order 4 has no customer at all. Both give
    // a null name, not an error and not the name of the order before.
    orders.Load({{Variant::FromInteger(1), Variant::FromInteger(10)},
                 {Variant::FromInteger(2), Variant::FromInteger(30)},
                 {Variant::FromInteger(3), Variant::FromInteger(20)},
                 {Variant::FromInteger(4), Variant::Null()}});
    std::vector<std::string> names;
    for (orders.First(); !orders.Eof(); orders.Next())
        names.push_back(name.IsNull() ? "<null>" : name.AsString());
    EXPECT_EQ(names, std::vector<std::string>({"Acme", "<null>", "Zenith", "<null>"}));
    // The lookup did not move the customers.
    EXPECT_EQ(customers.FieldByName("CustId").AsInteger(), 20);
}

// Only the key field is given; the data set, its key and the result field are left out. Creating
// and setting up the field raises nothing, as the definition is checked by Open().
TEST(LookupFields, IncompleteDefinitionRaisesAtOpen) {
    VectorDataSet orders({{"CustId", ftInteger}});
    orders.CreateField<TIntegerField>("CustId");
    auto& name = orders.CreateField<TStringField>("CustName", fkLookup, 20);
    name.SetKeyFields("CustId");
    try {
        orders.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Lookup information for field 'CustName' is incomplete");
    }
    // The failed Open() must leave the data set closed, not half open.
    EXPECT_FALSE(orders.Active());
}

} // namespace
} // namespace platform::testing
