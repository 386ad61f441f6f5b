// TZODConstraintDefs: the constraint definitions of one table, of mixed
// kinds, and AddIndexConstraint, which derives the key constraint that a
// unique or primary index implies.
//
// Stream form: the list form of meta_object_defs.h in which every item is
// preceded by its ConstraintType as one byte (write 10207, read 10208) and
// follows in its kind's form (constraint_def.h). Reading creates the kind
// from that byte.
//
// Not thread-safe: the owner's lock (table or cursor) covers its use.
#pragma once

#include "engine/storage/metadata/constraint_def.h"
#include "engine/storage/metadata/meta_object_defs.h"

#include <cstdint>
#include <memory>

namespace zod {

class TZODIndexDef;

class TZODConstraintDefs : public TZODMetaObjectDefList<TZODConstraintDef> {
public:
    const char* ClassName() const override { return "TZODConstraintDefs"; }

    // A new, default definition of the kind with ConstraintType `type`;
    // nullptr for a type that does not exist (1, 5 and above).
    static std::unique_ptr<TZODConstraintDef> CreateByType(uint8_t type);

    // Each creates a definition of that kind, appends it and answers it.
    TZODConstraintDefNotNull& AddNotNull();
    TZODConstraintDefCheck& AddCheck();
    TZODConstraintDefPrimary& AddPrimary();
    TZODConstraintDefUnique& AddUnique();

    // Definition `index` (GetItem); 10592 outside the list.
    TZODConstraintDef& GetConstraintDef(int32_t index) { return GetItem(index); }
    const TZODConstraintDef& GetConstraintDef(int32_t index) const { return GetItem(index); }

protected:
    // A copy of the kind `item`'s ConstraintType names; EZODException 30035
    // "Not implemented yet" for a type that does not exist and for an item
    // that is not a constraint.
    TZODMetaObjectDef& AddCopyOf(const TZODMetaObjectDef& item) override;
    // The copy AddCopyOf would append, for frozen copies.
    std::unique_ptr<TZODMetaObjectDef> CloneItem(const TZODMetaObjectDef& item) const override;
    // The type byte, then the item; EZODException 30316 "Unknown
    // Constraint Type: '%d'" for a type that does not exist.
    void LoadItem(platform::TStream& stream) override;
    void SaveItem(platform::TStream& stream, const TZODMetaObjectDef& item) const override;
};

// Appends to `constraintDefs` the key constraint that `indexDef` implies and
// answers it: a primary constraint for a Primary index, else a unique one
// for a Unique index; nullptr (nothing appended) for any other index. The
// constraint takes the index's name as its own and as TargetName, the
// index's ObjectID as TargetID, and one column per index column (the field
// name, FieldID -1 until the table binds it); its ObjectID stays -1 until
// the storage engine hands one out.
TZODConstraintDef* AddIndexConstraint(const TZODIndexDef& indexDef, TZODConstraintDefs& constraintDefs);

} // namespace zod
