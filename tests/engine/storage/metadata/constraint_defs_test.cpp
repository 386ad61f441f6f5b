// Constraint definitions: copies of mixed kinds, the key constraint an
// index implies, and the refusal of kinds that do not exist.
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_def.h"

#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

namespace zod {
namespace constraint_defs_test {
namespace {

using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

// Checks that constraint definitions carry the type number of their kind, that a list copies items
// into new objects of the same class, and that an index yields the key constraint its flags call
// for. Lists are filled through the Add methods and read back by position, with dynamic_cast
// showing which class an item really has. Refused input is recognised by the full text of the
// engine error, which ends in its native number.
TEST(TZODConstraintDefs, EachKindHasItsType) {
    TZODConstraintDefs defs;
    EXPECT_EQ(defs.AddNotNull().ConstraintType, 3);
    EXPECT_EQ(defs.AddCheck().ConstraintType, 4);
    EXPECT_EQ(defs.AddPrimary().ConstraintType, 0);
    EXPECT_EQ(defs.AddUnique().ConstraintType, 2);
    // No class stands behind types 1 and 5, so the factory answers nullptr and leaves it to its
    // callers to raise an error.
    EXPECT_EQ(TZODConstraintDefs::CreateByType(1), nullptr);
    EXPECT_EQ(TZODConstraintDefs::CreateByType(5), nullptr);
}

TEST(TZODConstraintDefs, AssignCopiesEachKindDeeply) {
    TZODConstraintDefs source;
    TZODConstraintDefCheck& check = source.AddCheck();
    check.Name = "CK";
    check.TableName = "T";
    check.TableID = 1;
    check.ReservedName = "R";
    check.ReservedID = 2;
    check.TargetName = "Qty";
    check.TargetID = 3;
    check.MinValue.SetAsInteger(1);
    check.MaxValue.SetAsInteger(9);
    TZODConstraintDefPrimary& pk = source.AddPrimary();
    pk.Name = "PK";
    pk.Columns = {{"ID", 1}};

    TZODConstraintDefs copy;
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 2);
    const auto* c = dynamic_cast<const TZODConstraintDefCheck*>(&copy.GetConstraintDef(0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->TableName, "T");
    EXPECT_EQ(c->TableID, 1);
    EXPECT_EQ(c->ReservedName, "R");
    EXPECT_EQ(c->ReservedID, 2);
    EXPECT_EQ(c->TargetName, "Qty");
    EXPECT_EQ(c->TargetID, 3);
    EXPECT_EQ(c->MinValue.GetAsInteger(), 1);
    EXPECT_EQ(c->MaxValue.GetAsInteger(), 9);
    // Different addresses show that the copied limit has a buffer of its own, so a later change to
    // the source cannot reach it.
    EXPECT_NE(c->MinValue.Data(), check.MinValue.Data());
    const auto* p = dynamic_cast<const TZODConstraintDefPrimary*>(&copy.GetConstraintDef(1));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Columns.size(), 1u);
    EXPECT_EQ(p->Columns[0].FieldName, "ID");

    // The object is still a check constraint; only its number changes. Assign goes by
    // ConstraintType and not by the class, so type 1 is refused.
    source.GetConstraintDef(0).ConstraintType = 1;
    EXPECT_EQ(EngineErrorMessage([&] { copy.Assign(source); }), "Not implemented yet - Native error: 30035");
}

// Items of another definition class have no constraint type: they are
// refused like a type that does not exist.
TEST(TZODConstraintDefs, AssignRefusesDefinitionsThatAreNotConstraints) {
    TZODFieldDefs fields;
    fields.AddFieldDef().Name = "ID";
    TZODConstraintDefs copy;
    EXPECT_EQ(EngineErrorMessage([&] { copy.Assign(fields); }), "Not implemented yet - Native error: 30035");
    EXPECT_EQ(copy.Count(), 0);
}

TEST(TZODMetaObjectDefs, TheBaseListCannotCreateItems) {
    TZODMetaObjectDefs defs;
    platform::TMemoryStream stream;
    // A little-endian count of 1 and one more byte: enough to make the loader ask for an item,
    // which the base list cannot create.
    const uint8_t bytes[] = {0x01, 0x00, 0x00, 0x00, 0x00};
    stream.Write(bytes, sizeof bytes);
    stream.SetPosition(0);
    EXPECT_EQ(EngineErrorMessage([&] { defs.LoadFromStream(stream); }),
              "The method 'InternalAddCreated' not overrided in class 'TZODMetaObjectDefs' - Native error: 30339");
}

TEST(AddIndexConstraint, KeyIndexesImplyKeyConstraints) {
    TZODConstraintDefs defs;
    TZODIndexDef index;
    index.Name = "ByCode";
    index.ObjectID = 12;
    // The three lists run in parallel, one entry for each column.
    index.AssignColumns({"Code", "Year"}, {"", "DESC"}, {"", ""});

    EXPECT_EQ(AddIndexConstraint(index, defs), nullptr) << "a plain index implies nothing";
    EXPECT_EQ(defs.Count(), 0);

    index.Unique = true;
    TZODConstraintDef* unique = AddIndexConstraint(index, defs);
    ASSERT_NE(unique, nullptr);
    EXPECT_EQ(unique->ConstraintType, ctUnique);
    EXPECT_EQ(unique->Name, "ByCode");
    EXPECT_EQ(unique->TargetName, "ByCode");
    EXPECT_EQ(unique->TargetID, 12);
    // The new constraint has no ID yet; the index's ID 12 went to TargetID.
    EXPECT_EQ(unique->ObjectID, -1);
    const auto& columns = static_cast<TZODConstraintDefUnique*>(unique)->Columns;
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[1].FieldName, "Year");
    // An index column gives only a field name, so the field ID stays -1.
    EXPECT_EQ(columns[1].FieldID, -1);

    // Unique is still set, so this index has both flags and Primary decides the kind.
    index.Primary = true;
    TZODConstraintDef* primary = AddIndexConstraint(index, defs);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->ConstraintType, ctPrimary);
    EXPECT_NE(dynamic_cast<TZODConstraintDefPrimary*>(primary), nullptr);
    // The second call added a constraint beside the unique one instead of replacing it.
    EXPECT_EQ(defs.Count(), 2);
}

} // namespace
} // namespace constraint_defs_test
} // namespace zod
