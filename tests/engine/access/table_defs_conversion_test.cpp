// Conversions between the data-set library's FieldDefs/IndexDefs and the
// engine's definitions, as the table component uses them: the options an
// index regains from its column lists, required flags from NOT NULL
// constraints (never on AutoInc fields), sizes only for sized types, and a
// field-definition round trip.
#include "engine/access/adv_defs_dataset_conversion.h"

#include "engine/foundation/types/data_types.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/field_defs.h"

#include <gtest/gtest.h>

namespace zod::testing {
namespace table_defs_conversion_test {
namespace {

TEST(TableDefsConversion, IndexOptionsFromTheColumnLists) {
    struct Case {
        const char* name;
        const char* fields;
        const char* desc;
        const char* caseIns;
        uint8_t options;
        platform::TIndexOptions expected;
    };
    const Case cases[] = {
        {"all descending", "A;B", "a; b", "", 0, platform::ixDescending},
        {"all case-insensitive", "A;B", "", "A;B", kIxUnique, platform::ixUnique | platform::ixCaseInsensitive},
        {"some descending", "A;B", "B", "", 0, 0},
        {"both", "A", "A", "a", kIxPrimary,
         platform::ixPrimary | platform::ixDescending | platform::ixCaseInsensitive},
        {"no columns", "", "", "", 0, 0},
    };
    TZODAdvIndexDefs adv;
    for (const Case& c : cases) {
        TZODAdvIndexDef& def = adv.Add();
        def.Name = c.name;
        def.Fields = c.fields;
        def.DescFields = c.desc;
        def.CaseInsFields = c.caseIns;
        def.Options = c.options;
    }
    platform::TIndexDefs indexes;
    AdvIndexDefsToIndexDefs(adv, indexes);
    ASSERT_EQ(indexes.Count(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < indexes.Count(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(indexes[i].Options, cases[i].expected);
        EXPECT_EQ(indexes[i].DescFields, cases[i].desc);
    }
    // And back: the lists and options are kept, no sizes, not temporary.
    TZODAdvIndexDefs back;
    IndexDefsToAdvIndexDefs(indexes, back);
    ASSERT_EQ(back.Count(), indexes.Count());
    EXPECT_EQ(back.GetItem(0).DescFields, "a; b");
    EXPECT_EQ(back.GetItem(0).Options, platform::ixDescending);
    EXPECT_EQ(back.GetItem(0).MaxIndexedSizes, "");
    EXPECT_FALSE(back.GetItem(0).Temporary);
}

TEST(TableDefsConversion, EngineFieldsGiveRequiredFlagsAndSizes) {
    TZODFieldDefs fields;
    struct Column {
        const char* name;
        uint8_t type;
        int32_t size;
    };
    const Column columns[] = {{"Id", adtAutoInc, 0}, {"Code", adtString, 6}, {"Guid", adtGuid, 38},
                              {"Qty", adtInteger, 0}, {"Note", adtMemo, 128}};
    for (const Column& column : columns) {
        TZODFieldDef& def = fields.AddFieldDef();
        def.Name = column.name;
        def.SetDataType(column.type, column.size);
    }
    TZODConstraintDefs constraints;
    for (const char* name : {"Id", "Code"}) constraints.AddNotNull().TargetName = name;

    platform::TFieldDefs defs;
    EngineDefsToFieldDefs(fields, constraints, defs);
    ASSERT_EQ(defs.Count(), 5);
    EXPECT_FALSE(defs[0].Required) << "AutoInc fields are never required";
    EXPECT_TRUE(defs[1].Required);
    EXPECT_FALSE(defs[3].Required);
    const int sizes[] = {0, 6, 0, 0, 0};
    for (int i = 0; i < defs.Count(); ++i) EXPECT_EQ(defs[i].Size, sizes[i]) << defs[i].Name;
    EXPECT_EQ(defs[0].DataType, platform::ftAutoInc);
}

TEST(TableDefsConversion, FieldDefinitionsRoundTrip) {
    platform::TFieldDefs defs;
    defs.Add("Name", platform::ftString, 40, true);
    defs.Add("Amount", platform::ftCurrency);
    defs.Add("When", platform::ftDateTime);
    TZODAdvFieldDefs adv;
    FieldDefsToAdvFieldDefs(defs, adv);
    ASSERT_EQ(adv.Count(), 3);
    EXPECT_EQ(adv.GetItem(0).DataType, adtString);
    EXPECT_TRUE(adv.GetItem(0).Required);
    EXPECT_EQ(adv.GetItem(1).FieldId, -1);
    platform::TFieldDefs back;
    AdvFieldDefsToFieldDefs(adv, back);
    ASSERT_EQ(back.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].Name, defs[i].Name);
        EXPECT_EQ(back[i].DataType, defs[i].DataType);
        EXPECT_EQ(back[i].Size, defs[i].Size);
        EXPECT_EQ(back[i].Required, defs[i].Required);
    }
    TZODFieldDefs engine;
    FieldDefsToEngineFieldDefs(defs, engine);
    ASSERT_EQ(engine.Count(), 3);
    EXPECT_EQ(engine.GetFieldDef(0).AdvancedType, adtString);
    EXPECT_EQ(engine.GetFieldDef(0).Size, 40);
    EXPECT_TRUE(FieldDefExists(defs, "AMOUNT"));
    EXPECT_FALSE(FieldDefExists(defs, "Amounts"));
}

} // namespace
} // namespace table_defs_conversion_test
} // namespace zod::testing
