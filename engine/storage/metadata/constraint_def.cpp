// The constraint definitions: copying and stream forms (see
// constraint_def.h).
#include "engine/storage/metadata/constraint_def.h"

#include "engine/storage/metadata/metadata_errors.h"
#include "engine/storage/metadata/metadata_stream_internal.h"

namespace zod {

namespace ms = metadata_stream;

// Copies constraint definitions and moves them to and from a stream in two layouts, one for
// not-null and check, the other for unique and primary. Each Assign lets its base copy first, then
// adds its own members only if the source has them, so a source of another kind still supplies the
// shared part. The layouts hold no element tags, so each load must read in exactly the order its
// save writes. ConstraintType is not written here; the list stores it ahead of the item.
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

// Writes the common part, the three IDs and then the three names. Each name carries a one-byte
// count of L + 1 followed by its own length byte: "AGE" is stored as 4, 3 and the three letters.
// The longest name that fits is therefore 254 characters.
void TZODConstraintDefNotNull::SaveToStream(platform::TStream& stream) const {
    TZODMetaObjectDef::SaveToStream(stream);
    ms::WriteInt32(stream, TableID, kErrNotNullDefWriteTableID);
    ms::WriteInt32(stream, ReservedID, kErrNotNullDefWriteReservedID);
    ms::WriteInt32(stream, TargetID, kErrNotNullDefWriteTargetID);
    ms::WriteByteCountedShortString(stream, TableName, kErrNotNullDefWriteTableNameCount, kErrNotNullDefWriteTableName,
                                    kErrNotNullDefNameTooLong);
    ms::WriteByteCountedShortString(stream, ReservedName, kErrNotNullDefWriteReservedNameCount,
                                    kErrNotNullDefWriteReservedName, kErrNotNullDefNameTooLong);
    ms::WriteByteCountedShortString(stream, TargetName, kErrNotNullDefWriteTargetNameCount,
                                    kErrNotNullDefWriteTargetName, kErrNotNullDefNameTooLong);
}

// Mirrors SaveToStream element by element. Members are overwritten as they are read, so an error
// part way leaves the earlier ones already changed.
void TZODConstraintDefNotNull::LoadFromStream(platform::TStream& stream) {
    TZODMetaObjectDef::LoadFromStream(stream);
    TableID = ms::ReadInt32(stream, kErrNotNullDefReadTableID);
    ReservedID = ms::ReadInt32(stream, kErrNotNullDefReadReservedID);
    TargetID = ms::ReadInt32(stream, kErrNotNullDefReadTargetID);
    TableName = ms::ReadByteCountedShortString(stream, kErrNotNullDefReadTableNameCount, kErrNotNullDefReadTableName);
    ReservedName = ms::ReadByteCountedShortString(stream, kErrNotNullDefReadReservedNameCount,
                                                  kErrNotNullDefReadReservedName);
    TargetName = ms::ReadByteCountedShortString(stream, kErrNotNullDefReadTargetNameCount,
                                                kErrNotNullDefReadTargetName);
}

void TZODConstraintDefCheck::Assign(const TZODMetaObjectDef& source) {
    if (&source == this) return;
    TZODConstraintDefNotNull::Assign(source);
    // A source without bounds leaves this object's MinValue and MaxValue as they were.
    const auto* check = dynamic_cast<const TZODConstraintDefCheck*>(&source);
    if (check == nullptr) return;
    MinValue.Assign(check->MinValue, true);
    MaxValue.Assign(check->MaxValue, true);
}

void TZODConstraintDefCheck::SaveToStream(platform::TStream& stream) const {
    // The not-null form comes first and the bounds follow it, so a change to the base layout
    // changes the check layout too.
    TZODConstraintDefNotNull::SaveToStream(stream);
    MinValue.SaveToStream(stream);
    MaxValue.SaveToStream(stream);
}

void TZODConstraintDefCheck::LoadFromStream(platform::TStream& stream) {
    TZODConstraintDefNotNull::LoadFromStream(stream);
    // The minimum must be read before the maximum; nothing in the stream tells them apart, so a
    // swap would exchange the bounds unnoticed.
    MinValue.LoadFromStream(stream);
    MaxValue.LoadFromStream(stream);
}

void TZODConstraintDefUnique::Assign(const TZODMetaObjectDef& source) {
    if (&source == this) return;
    TZODConstraintDef::Assign(source);
    const auto* unique = dynamic_cast<const TZODConstraintDefUnique*>(&source);
    if (unique == nullptr) return;
    // Replaces the whole column list, so columns held before are not merged with the copied ones.
    Columns = unique->Columns;
}

// Uses four-byte name counts where the not-null form has one byte: "AGE" is stored as the integer
// 4, then 3 and the three letters. The two forms therefore cannot share name helpers.
void TZODConstraintDefUnique::SaveToStream(platform::TStream& stream) const {
    TZODMetaObjectDef::SaveToStream(stream);
    ms::WriteInt32(stream, TableID, kErrUniqueDefWriteTableID);
    ms::WriteInt32(stream, ReservedID, kErrUniqueDefWriteReservedID);
    ms::WriteInt32(stream, TargetID, kErrUniqueDefWriteTargetID);
    ms::WriteIntCountedShortString(stream, TableName, kErrUniqueDefWriteTableName);
    ms::WriteIntCountedShortString(stream, ReservedName, kErrUniqueDefWriteReservedName);
    ms::WriteIntCountedShortString(stream, TargetName, kErrUniqueDefWriteTargetName);
    // The count is written even when it is 0, because the loader reads it to learn how many
    // columns follow.
    ms::WriteInt32(stream, static_cast<int32_t>(Columns.size()), kErrUniqueDefWriteColumnCount);
    for (const TZODConstraintColumn& column : Columns) {
        ms::WriteInt32(stream, column.FieldID, kErrUniqueColumnWriteFieldID);
        ms::WriteIntCountedShortString(stream, column.FieldName, kErrUniqueColumnWriteFieldName);
    }
}

void TZODConstraintDefUnique::LoadFromStream(platform::TStream& stream) {
    TZODMetaObjectDef::LoadFromStream(stream);
    TableID = ms::ReadInt32(stream, kErrUniqueDefReadTableID);
    ReservedID = ms::ReadInt32(stream, kErrUniqueDefReadReservedID);
    TargetID = ms::ReadInt32(stream, kErrUniqueDefReadTargetID);
    TableName = ms::ReadIntCountedShortString(stream, kErrUniqueDefReadTableName);
    ReservedName = ms::ReadIntCountedShortString(stream, kErrUniqueDefReadReservedName);
    TargetName = ms::ReadIntCountedShortString(stream, kErrUniqueDefReadTargetName);
    const int32_t count = ms::ReadInt32(stream, kErrUniqueDefReadColumnCount);
    // A negative count would make the loop below run zero times and pass for a key without
    // columns, so it is refused here. A count of 0 is accepted and gives an empty list.
    if (count < 0) ms::RaiseBadBlock(stream, kErrUniqueDefReadColumnCount, count);
    // Appended one by one, so a count that the stream cannot back ends in
    // a read error rather than a large allocation.
    Columns.clear();
    for (int32_t i = 0; i < count; ++i) {
        TZODConstraintColumn column;
        column.FieldID = ms::ReadInt32(stream, kErrUniqueColumnReadFieldID);
        column.FieldName = ms::ReadIntCountedShortString(stream, kErrUniqueColumnReadFieldName);
        Columns.push_back(std::move(column));
    }
}

} // namespace zod
