// The constraint list and the key constraint of an index (see
// constraint_defs.h).
#include "engine/storage/metadata/constraint_defs.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/index_def.h"
#include "engine/storage/metadata/metadata_errors.h"
#include "engine/storage/metadata/metadata_stream_internal.h"

namespace zod {

namespace ms = metadata_stream;

namespace {

// Creates constraints of the four kinds, appends them to the list that owns them, and derives a
// key constraint from an index. CreateByType is the single mapping from type byte to class, used
// for both copying and loading, so a new kind has to be added there. SaveItem writes the byte by
// which LoadItem picks the class, so an object's ConstraintType must agree with its class.
template <class Def>
Def& Append(TZODConstraintDefs& list) {
    auto def = std::make_unique<Def>();
    // Taken before the move, which leaves def empty; the object itself stays where it is.
    Def& ref = *def;
    list.Add(std::move(def));
    return ref;
}

} // namespace

std::unique_ptr<TZODConstraintDef> TZODConstraintDefs::CreateByType(uint8_t type) {
    switch (type) {
    case ctPrimary: return std::make_unique<TZODConstraintDefPrimary>();
    case ctUnique: return std::make_unique<TZODConstraintDefUnique>();
    case ctNotNull: return std::make_unique<TZODConstraintDefNotNull>();
    case ctCheck: return std::make_unique<TZODConstraintDefCheck>();
    default: return nullptr;
    }
}

TZODConstraintDefNotNull& TZODConstraintDefs::AddNotNull() { return Append<TZODConstraintDefNotNull>(*this); }
TZODConstraintDefCheck& TZODConstraintDefs::AddCheck() { return Append<TZODConstraintDefCheck>(*this); }
TZODConstraintDefPrimary& TZODConstraintDefs::AddPrimary() { return Append<TZODConstraintDefPrimary>(*this); }
TZODConstraintDefUnique& TZODConstraintDefs::AddUnique() { return Append<TZODConstraintDefUnique>(*this); }

std::unique_ptr<TZODMetaObjectDef> TZODConstraintDefs::CloneItem(const TZODMetaObjectDef& item) const {
    // Items of a list of another class have no constraint type.
    const auto* source = dynamic_cast<const TZODConstraintDef*>(&item);
    // Creating the copy from the source's own type keeps class and ConstraintType in step when
    // Assign copies the type.
    std::unique_ptr<TZODConstraintDef> copy = source != nullptr ? CreateByType(source->ConstraintType) : nullptr;
    if (!copy) throw EZODException(kErrNotImplemented, "Not implemented yet");
    // The source cannot be null here, because a copy exists only if the cast succeeded.
    copy->Assign(*source);
    return copy;
}

TZODMetaObjectDef& TZODConstraintDefs::AddCopyOf(const TZODMetaObjectDef& item) {
    // Cloning comes first, so an item that cannot be copied throws before the list changes.
    std::unique_ptr<TZODMetaObjectDef> copy = CloneItem(item);
    TZODMetaObjectDef& ref = *copy;
    AddItem(std::move(copy));
    return ref;
}

void TZODConstraintDefs::LoadItem(platform::TStream& stream) {
    const uint8_t type = ms::ReadUInt8(stream, kErrConstraintListReadType);
    std::unique_ptr<TZODConstraintDef> def = CreateByType(type);
    // An unknown type is refused before anything is added to the list.
    if (!def) throw EZODException::CreateFmt(kErrUnknownConstraintType, "Unknown Constraint Type: '%d'", type);
    TZODConstraintDef& ref = *def;
    Add(std::move(def));
    ref.LoadFromStream(stream);
}

void TZODConstraintDefs::SaveItem(platform::TStream& stream, const TZODMetaObjectDef& item) const {
    // The cast is unchecked and relies on the item being a constraint.
    ms::WriteUInt8(stream, static_cast<const TZODConstraintDef&>(item).ConstraintType, kErrConstraintListWriteType);
    item.SaveToStream(stream);
}

TZODConstraintDef* AddIndexConstraint(const TZODIndexDef& indexDef, TZODConstraintDefs& constraintDefs) {
    TZODConstraintDefUnique* constraint = nullptr;
    // Primary is tested first, so an index flagged both Primary and Unique yields one primary
    // constraint, not two.
    if (indexDef.Primary)
        constraint = &constraintDefs.AddPrimary();
    else if (indexDef.Unique)
        constraint = &constraintDefs.AddUnique();
    else
        return nullptr;
    constraint->Name = indexDef.Name;
    constraint->TargetName = indexDef.Name;
    constraint->TargetID = indexDef.ObjectID;
    // Columns keep the index's order: an index on A, B gives {A, -1}, {B, -1}.
    for (const TZODIndexColumn& column : indexDef.Columns) constraint->Columns.push_back({column.FieldName, -1});
    return constraint;
}

} // namespace zod
