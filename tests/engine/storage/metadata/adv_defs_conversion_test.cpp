// Conversions between advanced and engine definitions: fields with their
// NOT NULL and CHECK constraints there and back, index definitions built
// from field lists (directions, case, maximum sizes, errors), the key
// constraints indexes imply, and index definitions read back.
#include "engine/storage/metadata/adv_defs_conversion.h"

#include "engine/foundation/types/data_types.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_defs.h"

#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

namespace zod {
namespace adv_defs_conversion_test {
namespace {

using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

// The message `call` raises without its native-error suffix, after
// checking its native code.
std::string RaisedMessage(int32_t code, const std::function<void()>& call) {
    // The call runs here for its code and again below for its message, so it must raise the same
    // error both times.
    EXPECT_EQ(EngineErrorCode(call), code);
    std::string message = EngineErrorMessage(call);
    // If the suffix is absent, find returns npos and substr keeps the whole message.
    return message.substr(0, message.find(" - Native error: "));
}

// Supplies four engine fields with the object IDs 101 to 104. The tests address them by position,
// 1 for Name, 2 for Qty and 3 for Notes, so a new field belongs at the end.
class AdvConversion : public ::testing::Test {
protected:
    AdvConversion() {
        AddField("ID", adtAutoInc);
        AddField("Name", adtString, 40);
        AddField("Qty", adtInteger);
        AddField("Notes", adtMemo);
    }
    void AddField(const char* name, uint8_t type, int32_t size = 0) {
        TZODFieldDef& def = fields_.AddFieldDef();
        def.Name = name;
        def.SetDataType(type, size);
        // The IDs begin at 101, well away from the positions 0 to 3, so code that mixed up the two
        // would not find its field.
        def.ObjectID = ++nextID_;
    }
    std::unique_ptr<TZODIndexDef> Build(std::string_view fields, std::string_view desc, std::string_view caseIns,
                                        uint8_t options, std::string_view sizes = "") {
        auto def = std::make_unique<TZODIndexDef>();
        // The maximum sizes and the case list come before the descending list here, while Build
        // takes the descending list first. All are strings, so a swap would compile without
        // complaint.
        TZODIndexDefBuild(*def, "IX", fields, fields_, sizes, caseIns, desc, false, options);
        return def;
    }

    TZODFieldDefs fields_;
    int32_t nextID_ = 100;
};

TEST_F(AdvConversion, SplitFieldListTakesCommasAndSemicolons) {
    EXPECT_EQ(SplitFieldList("A, B;C"), (TZODStringList{"A", "B", "C"}));
    EXPECT_EQ(SplitFieldList(""), TZODStringList{});
    // Empty entries are dropped, and the blank after a comma is trimmed.
    EXPECT_EQ(SplitFieldList("A;;B"), (TZODStringList{"A", "B"}));
}

// An index-wide option applies to all columns only while its list is empty. A list that names
// columns decides alone: kIxDescending with the list Qty leaves Name ascending. Names in the lists
// match without regard to case.
TEST_F(AdvConversion, IndexColumnDirectionsAndCase) {
    struct Case {
        const char* fields;
        const char* desc;
        const char* caseIns;
        uint8_t options;
        std::vector<bool> descending;
        std::vector<bool> caseInsensitive;
    };
    const Case cases[] = {
        {"Name,Qty", "", "", kIxDescending, {true, true}, {false, false}},
        {"Name,Qty", "Qty", "", kIxDescending, {false, true}, {false, false}},
        {"Name;Qty", "qty", "NAME", 0, {false, true}, {true, false}},
        {"Name;Qty", "", "", kIxCaseInsensitive, {false, false}, {true, true}},
        {"Name;Qty", "", "Qty", kIxCaseInsensitive, {false, false}, {false, true}},
    };
    for (const Case& c : cases) {
        const auto built = Build(c.fields, c.desc, c.caseIns, c.options);
        const TZODIndexDef& def = *built;
        // A fatal check, since the loop below indexes the expected vectors by column.
        ASSERT_EQ(def.Columns.size(), c.descending.size()) << c.fields;
        for (size_t i = 0; i < def.Columns.size(); ++i) {
            EXPECT_EQ(def.Columns[i].Descending, c.descending[i]) << c.fields << " / " << c.desc << " column " << i;
            EXPECT_EQ(def.Columns[i].CaseInsensitive, c.caseInsensitive[i])
                << c.fields << " / " << c.caseIns << " column " << i;
        }
    }
}

TEST_F(AdvConversion, IndexBuildFlagsAndMaximumSizes) {
    // The size list has a single entry, which goes to the first column by position.
    const auto built = Build("Name;Qty", "", "", kIxPrimary | kIxUnique, "30");
    const TZODIndexDef& def = *built;
    EXPECT_EQ(def.Name, "IX");
    EXPECT_TRUE(def.Primary);
    EXPECT_TRUE(def.Unique);
    EXPECT_FALSE(def.Temporary);
    ASSERT_EQ(def.Columns.size(), 2u);
    EXPECT_EQ(def.Columns[0].FieldName, "Name");
    EXPECT_EQ(def.Columns[0].MaxIndexedSize, 30);
    // A text column without an entry keeps 20 characters.
    EXPECT_EQ(def.Columns[1].MaxIndexedSize, 20);
    // Unlike a field list, a size list keeps its empty entries: the blank before the semicolon
    // stands for Name, which gets 20, and 15 goes to Qty.
    EXPECT_EQ(Build("Name;Qty", "", "", 0, ";15")->Columns[0].MaxIndexedSize, 20);
    EXPECT_EQ(Build("Name;Qty", "", "", 0, ";15")->Columns[1].MaxIndexedSize, 15);
}

TEST_F(AdvConversion, IndexBuildErrors) {
    TZODIndexDef def;
    EXPECT_EQ(RaisedMessage(20048, [&] { TZODIndexDefBuild(def, "", "Name", fields_, "", "", "", false, 0); }),
              "Invalid index name ''");
    // An empty field list has a code of its own, apart from that of a name that is not found.
    EXPECT_EQ(RaisedMessage(20049, [&] { TZODIndexDefBuild(def, "IX", "", fields_, "", "", "", false, 0); }),
              "Cannot find index field ''");
    // Name is found, so the error must quote the second entry and not the whole list.
    EXPECT_EQ(RaisedMessage(20050, [&] { TZODIndexDefBuild(def, "IX", "Name;Nope", fields_, "", "", "", false, 0); }),
              "Cannot find index field 'Nope'");
}

// Converts four advanced fields and three indexes in one call, then checks what each contributes:
// the field properties, a NOT NULL from Required, a CHECK from a minimum, and the key constraints
// from the indexes.
TEST_F(AdvConversion, AdvancedFieldsBecomeEngineFieldsAndConstraints) {
    TZODAdvFieldDefs adv;
    TZODAdvFieldDef& id = adv.Add();
    id.Name = "ID";
    id.DataType = adtAutoIncLargeInt;
    id.AutoincIncrement = 10;
    id.AutoincMinValue = 0;
    id.AutoincCycled = true;
    TZODAdvFieldDef& name = adv.Add();
    name.Name = "Name";
    name.DataType = adtString;
    name.Size = 40;
    name.Required = true;
    name.DefaultValue.SetAsString("none");
    TZODAdvFieldDef& qty = adv.Add();
    qty.Name = "Qty";
    qty.DataType = adtInteger;
    // Only the lower bound is set. One bound is enough to produce a CHECK, whose maximum then
    // stays null.
    qty.MinValue.SetAsInteger(1);
    TZODAdvFieldDef& notes = adv.Add();
    notes.Name = "Notes";
    notes.DataType = adtBlob;
    notes.BlobCompressionAlgorithm = 1;
    notes.BlobCompressionMode = 5;
    // Zero is not carried over; the engine field gets 102400 instead.
    notes.BlobBlockSize = 0;

    TZODIndexDefs indexes;
    // The columns are resolved against the fixture's fields, which works because the names used
    // here exist there too.
    TZODIndexDefBuild(indexes.AddIndexDef(), "C_PK$ID", "ID", fields_, "", "", "", false, kIxPrimary);
    TZODIndexDefBuild(indexes.AddIndexDef(), "C_Unique$Name$Qty", "Name,Qty", fields_, "", "", "", false, kIxUnique);
    TZODIndexDefBuild(indexes.AddIndexDef(), "i$Qty", "Qty", fields_, "", "", "", false, 0);

    TZODFieldDefs engine;
    TZODConstraintDefs constraints;
    constraints.AddNotNull(); // replaced
    AdvFieldDefsToEngineDefs(adv, engine, indexes, false, constraints);
    ASSERT_EQ(engine.Count(), 4);
    EXPECT_EQ(engine.GetFieldDef(0).AdvancedType, adtAutoIncLargeInt);
    EXPECT_EQ(engine.GetFieldDef(0).BaseType, bdtLargeInt);
    EXPECT_EQ(engine.GetFieldDef(0).AutoincIncrement, 10);
    EXPECT_TRUE(engine.GetFieldDef(0).AutoincCycled);
    EXPECT_EQ(engine.GetFieldDef(1).Size, 40);
    EXPECT_EQ(engine.GetFieldDef(1).DefaultValue.GetAsString(), "none");
    EXPECT_EQ(engine.GetFieldDef(3).BlobCompressionAlgorithm, 1);
    EXPECT_EQ(engine.GetFieldDef(3).BlobCompressionMode, 5);
    EXPECT_EQ(engine.GetFieldDef(3).BlobBlockSize, 102400);

    // NOT NULL on Name, CHECK on Qty, then the primary and the unique key;
    // the plain index adds nothing.
    ASSERT_EQ(constraints.Count(), 4);
    EXPECT_EQ(constraints.GetConstraintDef(0).ConstraintType, ctNotNull);
    EXPECT_EQ(constraints.GetConstraintDef(0).TargetName, "Name");
    EXPECT_EQ(constraints.GetConstraintDef(0).Name, "");
    // The cast is unchecked and relies on the order of the constraints, with the CHECK for Qty at
    // position 1.
    const auto& check = static_cast<const TZODConstraintDefCheck&>(constraints.GetConstraintDef(1));
    EXPECT_EQ(check.ConstraintType, ctCheck);
    EXPECT_EQ(check.TargetName, "Qty");
    EXPECT_EQ(check.MinValue.GetAsInteger(), 1);
    EXPECT_TRUE(check.MaxValue.IsNull());
    EXPECT_EQ(constraints.GetConstraintDef(2).ConstraintType, ctPrimary);
    EXPECT_EQ(constraints.GetConstraintDef(2).Name, "C_PK$ID");
    EXPECT_EQ(constraints.GetConstraintDef(3).ConstraintType, ctUnique);
    EXPECT_EQ(constraints.GetConstraintDef(3).Name, "C_Unique$Name$Qty");

    // A temporary table gets no NOT NULL or CHECK constraints.
    AdvFieldDefsToEngineDefs(adv, engine, indexes, true, constraints);
    // Both output lists are still filled from the first call and must be replaced. Appending the
    // two key constraints to the earlier four would give six.
    ASSERT_EQ(constraints.Count(), 2);
    EXPECT_EQ(constraints.GetConstraintDef(0).ConstraintType, ctPrimary);
}

TEST_F(AdvConversion, UnsupportedTypeIsRefused) {
    TZODAdvFieldDefs adv;
    TZODAdvFieldDef& def = adv.Add();
    def.Name = "X";
    // Zero is also the type a new advanced definition starts with, so a field whose type was never
    // set ends here.
    def.DataType = 0;
    TZODFieldDefs engine;
    TZODConstraintDefs constraints;
    // Only the native code is checked; the returned message is ignored.
    RaisedMessage(30007, [&] { AdvFieldDefsToEngineDefs(adv, engine, TZODIndexDefs(), false, constraints); });
}

// Goes from engine definitions to advanced fields and back. Constraints find their field by object
// ID and turn into properties of it: NOT NULL sets Required, and CHECK supplies the minimum and
// maximum.
TEST_F(AdvConversion, EngineFieldsAndConstraintsBecomeAdvancedFields) {
    fields_.GetFieldDef(1).DefaultValue.SetAsString("x");
    fields_.GetFieldDef(3).BlobCompressionAlgorithm = 7; // not an algorithm
    fields_.GetFieldDef(3).BlobBlockSize = 4096;
    AddField("Key", adtGuid, 38);
    TZODConstraintDefs constraints;
    TZODConstraintDefNotNull& notNull = constraints.AddNotNull();
    notNull.TargetID = fields_.GetFieldDef(1).ObjectID;
    TZODConstraintDefCheck& check = constraints.AddCheck();
    check.TargetID = fields_.GetFieldDef(2).ObjectID;
    check.MinValue.SetAsInteger(0);
    check.MaxValue.SetAsInteger(99);
    // No field has this ID. The conversion passes without an error, so the target of a primary key
    // is not looked up, unlike that of a NOT NULL or CHECK.
    constraints.AddPrimary().TargetID = 12345; // skipped

    TZODAdvFieldDefs adv;
    EngineDefsToAdvFieldDefs(fields_, fields_, constraints, adv);
    ASSERT_EQ(adv.Count(), 5);
    EXPECT_EQ(adv.GetItem(0).Name, "ID");
    EXPECT_EQ(adv.GetItem(0).FieldId, fields_.GetFieldDef(0).ObjectID);
    EXPECT_EQ(adv.GetItem(0).DataType, adtAutoInc);
    EXPECT_FALSE(adv.GetItem(0).Required);
    EXPECT_EQ(adv.GetItem(1).Size, 40);
    EXPECT_TRUE(adv.GetItem(1).Required);
    EXPECT_EQ(adv.GetItem(1).DefaultValue.GetAsString(), "x");
    EXPECT_EQ(adv.GetItem(2).MinValue.GetAsInteger(), 0);
    EXPECT_EQ(adv.GetItem(2).MaxValue.GetAsInteger(), 99);
    // An algorithm number that is not recognized becomes 0 instead of raising an error.
    EXPECT_EQ(adv.GetItem(3).BlobCompressionAlgorithm, 0);
    EXPECT_EQ(adv.GetItem(3).BlobBlockSize, 4096);
    // The engine field was declared with size 38, but the advanced definition of a GUID carries
    // none.
    EXPECT_EQ(adv.GetItem(4).Size, 0); // GUID

    // There and back gives the same engine fields.
    TZODFieldDefs again;
    TZODConstraintDefs againConstraints;
    AdvFieldDefsToEngineDefs(adv, again, TZODIndexDefs(), false, againConstraints);
    ASSERT_EQ(again.Count(), 5);
    // Compares the advanced types only; other properties are not covered by this loop.
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(again.GetFieldDef(i).AdvancedType, fields_.GetFieldDef(i).AdvancedType);
    // The NOT NULL and the CHECK return from the field properties. The primary key was left out on
    // the way, and the empty index list adds none.
    EXPECT_EQ(againConstraints.Count(), 2);
}

// The fixture's IDs end at 104, so neither target exists. NOT NULL and CHECK raise different codes
// with the same wording.
TEST_F(AdvConversion, ConstraintOfAMissingFieldIsReported) {
    TZODAdvFieldDefs adv;
    TZODConstraintDefs notNull;
    notNull.AddNotNull().TargetID = 999;
    EXPECT_EQ(RaisedMessage(30032, [&] { EngineDefsToAdvFieldDefs(fields_, fields_, notNull, adv); }),
              "Field #999 not found");
    // A separate list is needed, because the unresolved NOT NULL in the first would raise its own
    // error.
    TZODConstraintDefs check;
    check.AddCheck().TargetID = 998;
    EXPECT_EQ(RaisedMessage(30031, [&] { EngineDefsToAdvFieldDefs(fields_, fields_, check, adv); }),
              "Field #998 not found");
}

TEST_F(AdvConversion, EngineIndexesBecomeAdvancedIndexes) {
    TZODIndexDefs indexes;
    TZODIndexDefBuild(indexes.AddIndexDef(), "C_PK$ID", "ID", fields_, "", "", "", false, kIxPrimary);
    // Sets a size for the first column only, with Name case-insensitive and Qty descending, so
    // that each list read back differs from the others.
    TZODIndexDefBuild(indexes.AddIndexDef(), "IX", "Name,Qty", fields_, "30", "Name", "Qty", false, kIxUnique);
    TZODIndexDefBuild(indexes.AddIndexDef(), "TEMPORARY_INDEX_1", "Qty", fields_, "", "", "", true,
                      kIxDescending | kIxCaseInsensitive);
    TZODAdvIndexDefs adv;
    EngineIndexDefsToAdvIndexDefs(indexes, adv);
    ASSERT_EQ(adv.Count(), 3);
    EXPECT_EQ(adv.GetItem(0).Options, kIxPrimary);
    EXPECT_EQ(adv.GetItem(1).Name, "IX");
    // Built from a comma list but read back with semicolons.
    EXPECT_EQ(adv.GetItem(1).Fields, "Name;Qty");
    EXPECT_EQ(adv.GetItem(1).DescFields, "Qty");
    EXPECT_EQ(adv.GetItem(1).CaseInsFields, "Name");
    // The size left open for Qty comes back as the 20 it was given when the index was built.
    EXPECT_EQ(adv.GetItem(1).MaxIndexedSizes, "30;20");
    EXPECT_EQ(adv.GetItem(1).Options, kIxUnique);
    // Only the primary and unique options are carried; the directions are
    // in the lists.
    EXPECT_EQ(adv.GetItem(2).Options, 0);
    // This index was built with an empty descending list and the option alone. Reading it back
    // names the column instead, so no direction is lost although the option is gone.
    EXPECT_EQ(adv.GetItem(2).DescFields, "Qty");
    EXPECT_TRUE(adv.GetItem(2).Temporary);

    TZODIndexDefs back;
    // Builds engine indexes again from the lists just checked, which shows that those lists carry
    // enough to restore keys, directions, case, sizes and the temporary flag.
    AdvIndexDefsToEngineIndexDefs(adv, fields_, back);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_TRUE(back.GetItem(0).Primary);
    EXPECT_TRUE(back.GetItem(1).Unique);
    EXPECT_FALSE(back.GetItem(1).Columns[0].Descending);
    EXPECT_TRUE(back.GetItem(1).Columns[1].Descending);
    EXPECT_TRUE(back.GetItem(1).Columns[0].CaseInsensitive);
    EXPECT_EQ(back.GetItem(1).Columns[0].MaxIndexedSize, 30);
    EXPECT_TRUE(back.GetItem(2).Temporary);
}

} // namespace
} // namespace adv_defs_conversion_test
} // namespace zod
