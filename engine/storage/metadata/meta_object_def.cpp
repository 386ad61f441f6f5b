// The common part of the metadata definitions (see meta_object_def.h).
#include "engine/storage/metadata/meta_object_def.h"

#include "engine/storage/metadata/metadata_errors.h"
#include "engine/storage/metadata/metadata_stream_internal.h"

namespace zod {

namespace ms = metadata_stream;

void TZODMetaObjectDef::Assign(const TZODMetaObjectDef& source) {
    if (&source == this) return;
    Name = source.Name;
    // The ID is copied along with the name, so GetByID finds the same definition in a copied list.
    ObjectID = source.ObjectID;
}

void TZODMetaObjectDef::SaveToStream(platform::TStream& stream) const {
    // LoadFromStream reads in this same order, so change both together. A Name of "IDX" takes 1 +
    // 3 bytes and ObjectID 4, 8 in all.
    ms::WriteShortString(stream, Name, kErrObjectDefWriteNameLength, kErrObjectDefWriteName);
    ms::WriteInt32(stream, ObjectID, kErrObjectDefWriteObjectID);
}

void TZODMetaObjectDef::LoadFromStream(platform::TStream& stream) {
    Name = ms::ReadShortString(stream, kErrObjectDefReadNameLength, kErrObjectDefReadName);
    ObjectID = ms::ReadInt32(stream, kErrObjectDefReadObjectID);
}

} // namespace zod
