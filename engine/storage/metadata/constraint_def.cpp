// The constraint definitions: copying and stream forms (see
// constraint_def.h).
#include "engine/storage/metadata/constraint_def.h"

#include "engine/storage/metadata/metadata_stream_internal.h"

namespace zod {

namespace ms = metadata_stream;

void TZODConstraintDef::Assign(const TZODMetaObjectDef& source) {
    if (&source == this) return;
    TZODMetaObjectDef::Assign(source);
    const auto* constraint = dynamic_cast<const TZODConstraintDef*>(&source);
    if (constraint == nullptr) return;
    ConstraintType = constraint->ConstraintType;
    TableName = constraint->TableName;
    TableID = constraint->TableID;
    ReservedName = constraint->ReservedName;
    ReservedID = constraint->ReservedID;
    TargetName = constraint->TargetName;
    TargetID = constraint->TargetID;
}

void TZODConstraintDefNotNull::SaveToStream(platform::TStream& stream) const {
    TZODMetaObjectDef::SaveToStream(stream);
    ms::WriteInt32(stream, TableID, 10219);
    ms::WriteInt32(stream, ReservedID, 10220);
    ms::WriteInt32(stream, TargetID, 10221);
    ms::WriteByteCountedShortString(stream, TableName, 10222, 10223, 10237);
    ms::WriteByteCountedShortString(stream, ReservedName, 10224, 10225, 10237);
    ms::WriteByteCountedShortString(stream, TargetName, 10226, 10227, 10237);
}

void TZODConstraintDefNotNull::LoadFromStream(platform::TStream& stream) {
    TZODMetaObjectDef::LoadFromStream(stream);
    TableID = ms::ReadInt32(stream, 10228);
    ReservedID = ms::ReadInt32(stream, 10229);
    TargetID = ms::ReadInt32(stream, 10230);
    TableName = ms::ReadByteCountedShortString(stream, 10231, 10232);
    ReservedName = ms::ReadByteCountedShortString(stream, 10233, 10234);
    TargetName = ms::ReadByteCountedShortString(stream, 10235, 10236);
}

void TZODConstraintDefCheck::Assign(const TZODMetaObjectDef& source) {
    if (&source == this) return;
    TZODConstraintDefNotNull::Assign(source);
    const auto* check = dynamic_cast<const TZODConstraintDefCheck*>(&source);
    if (check == nullptr) return;
    MinValue.Assign(check->MinValue, true);
    MaxValue.Assign(check->MaxValue, true);
}

void TZODConstraintDefCheck::SaveToStream(platform::TStream& stream) const {
    TZODConstraintDefNotNull::SaveToStream(stream);
    MinValue.SaveToStream(stream);
    MaxValue.SaveToStream(stream);
}

void TZODConstraintDefCheck::LoadFromStream(platform::TStream& stream) {
    TZODConstraintDefNotNull::LoadFromStream(stream);
    MinValue.LoadFromStream(stream);
    MaxValue.LoadFromStream(stream);
}

void TZODConstraintDefUnique::Assign(const TZODMetaObjectDef& source) {
    if (&source == this) return;
    TZODConstraintDef::Assign(source);
    const auto* unique = dynamic_cast<const TZODConstraintDefUnique*>(&source);
    if (unique == nullptr) return;
    Columns = unique->Columns;
}

void TZODConstraintDefUnique::SaveToStream(platform::TStream& stream) const {
    TZODMetaObjectDef::SaveToStream(stream);
    ms::WriteInt32(stream, TableID, 30303);
    ms::WriteInt32(stream, ReservedID, 30304);
    ms::WriteInt32(stream, TargetID, 30305);
    ms::WriteIntCountedShortString(stream, TableName, 30306);
    ms::WriteIntCountedShortString(stream, ReservedName, 30307);
    ms::WriteIntCountedShortString(stream, TargetName, 30308);
    ms::WriteInt32(stream, static_cast<int32_t>(Columns.size()), 30309);
    for (const TZODConstraintColumn& column : Columns) {
        ms::WriteInt32(stream, column.FieldID, 30310);
        ms::WriteIntCountedShortString(stream, column.FieldName, 30311);
    }
}

void TZODConstraintDefUnique::LoadFromStream(platform::TStream& stream) {
    TZODMetaObjectDef::LoadFromStream(stream);
    TableID = ms::ReadInt32(stream, 30312);
    ReservedID = ms::ReadInt32(stream, 30313);
    TargetID = ms::ReadInt32(stream, 30314);
    TableName = ms::ReadIntCountedShortString(stream, 30315);
    ReservedName = ms::ReadIntCountedShortString(stream, 30317);
    TargetName = ms::ReadIntCountedShortString(stream, 30318);
    const int32_t count = ms::ReadInt32(stream, 30321);
    if (count < 0) ms::RaiseBadBlock(stream, 30321, count);
    // Appended one by one, so a count that the stream cannot back ends in
    // a read error rather than a large allocation.
    Columns.clear();
    for (int32_t i = 0; i < count; ++i) {
        TZODConstraintColumn column;
        column.FieldID = ms::ReadInt32(stream, 30322);
        column.FieldName = ms::ReadIntCountedShortString(stream, 30323);
        Columns.push_back(std::move(column));
    }
}

} // namespace zod
