// Small field, index and constraint lists whose stored forms the stream
// tests check byte for byte and the metadata fuzz target starts from.
#pragma once

#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_defs.h"

namespace zod::testing {

// ID INTEGER (defaults everywhere) and Memo MEMO with BLOB settings, an
// auto-increment setup and the text default 'ab'.
inline TZODFieldDefs SampleFields() {
    TZODFieldDefs defs;
    TZODFieldDef& id = defs.AddFieldDef();
    id.Name = "ID";
    id.ObjectID = 1;
    id.SetDataType(adtInteger, 0);
    TZODFieldDef& memo = defs.AddFieldDef();
    memo.Name = "Memo";
    memo.ObjectID = 2;
    memo.SetDataType(adtMemo, 0);
    memo.BlobCompressionAlgorithm = 1;
    memo.BlobCompressionMode = 6;
    memo.AutoincIncrement = 2;
    memo.AutoincInitialValue = 10;
    memo.AutoincMinValue = 1;
    memo.AutoincMaxValue = 0;
    memo.AutoincCycled = true;
    memo.DefaultValue.SetAsString("ab");
    return defs;
}

// PK (unique, primary, root page 12) on ID; a temporary index, never
// stored; ByName on Name DESC NO_CASE (30 characters) and ID.
inline TZODIndexDefs SampleIndexes() {
    TZODIndexDefs defs;
    TZODIndexDef& pk = defs.AddIndexDef();
    pk.Name = "PK";
    pk.ObjectID = 5;
    pk.Unique = true;
    pk.Primary = true;
    pk.RootPageNo = 12;
    pk.Columns = {{"ID", false, false, 20}};
    TZODIndexDef& temporary = defs.AddIndexDef();
    temporary.Name = "TEMPORARY_INDEX_1";
    temporary.ObjectID = 99;
    temporary.Temporary = true;
    temporary.OwnerSessionID = 3;
    temporary.Columns = {{"Name", false, false, 20}};
    TZODIndexDef& byName = defs.AddIndexDef();
    byName.Name = "ByName";
    byName.ObjectID = 6;
    byName.Columns = {{"Name", true, true, 30}, {"ID", false, false, 20}};
    return defs;
}

// NN: ID not null; CK: Qty from 1 (no maximum); PK: primary key through
// index PK on ID; UQ: unique through index ByName on Name and ID.
inline TZODConstraintDefs SampleConstraints() {
    TZODConstraintDefs defs;
    TZODConstraintDefNotNull& nn = defs.AddNotNull();
    nn.Name = "NN";
    nn.ObjectID = 7;
    nn.TargetName = "ID";
    nn.TargetID = 1;
    TZODConstraintDefCheck& ck = defs.AddCheck();
    ck.Name = "CK";
    ck.ObjectID = 8;
    ck.TargetName = "Qty";
    ck.TargetID = 3;
    ck.MinValue.Clear(bdtInteger);
    ck.MinValue.SetAsInteger(1);
    ck.MaxValue.Clear(bdtInteger);
    TZODConstraintDefPrimary& pk = defs.AddPrimary();
    pk.Name = "PK";
    pk.ObjectID = 9;
    pk.TargetName = "PK";
    pk.TargetID = 5;
    pk.Columns = {{"ID", 1}};
    TZODConstraintDefUnique& uq = defs.AddUnique();
    uq.Name = "UQ";
    uq.ObjectID = 10;
    uq.TargetName = "ByName";
    uq.TargetID = 6;
    uq.Columns = {{"Name", 2}, {"ID", 1}};
    return defs;
}

} // namespace zod::testing
