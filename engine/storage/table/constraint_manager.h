// TZODBaseConstraintManager: the constraint definitions of one table. It
// binds them to the table's fields and indexes by object ID, names the
// unnamed ones, adds and removes the key constraints that unique and
// primary indexes carry, and checks a record against every constraint
// before a cursor inserts or updates it.
//
// Kinds: 0 primary key, 2 unique, 3 NOT NULL, 4 CHECK (a minimum and a
// maximum value for one field, either may be NULL); 1 is reserved and
// refused ("Not implemented yet").
//
// Thread safety: none of its own; callers hold the table's lock.
#pragma once

#include "engine/foundation/arrays/record_id.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/index_def.h"
#include "platform/base/stream.h"

#include <cstdint>
#include <random>

namespace zod {

class TZODTableData;

class TZODBaseConstraintManager {
public:
    // Empty definitions of `tableData` (not owned; it owns the manager).
    explicit TZODBaseConstraintManager(TZODTableData& tableData);
    virtual ~TZODBaseConstraintManager() = default;
    TZODBaseConstraintManager(const TZODBaseConstraintManager&) = delete;
    TZODBaseConstraintManager& operator=(const TZODBaseConstraintManager&) = delete;

    // The constraint definitions in their stream form (constraint_defs.h).
    void LoadFromStream(platform::TStream& stream);
    void SaveToStream(platform::TStream& stream) const;

    // Binds one definition to the object IDs of its index and key columns
    // (kinds 0, 2) or its field (kinds 3, 4), found without regard to case.
    // Raises "Index '%s' not found" 30325 (kind 0) / 30326 (kind 2),
    // "Field '%s' not found" 30331 / 30332 for a key column, 30027 for a
    // NOT NULL or CHECK field, "Not implemented yet" 30037 for another kind.
    void ResolveConstraint(TZODConstraintDef& constraintDef);
    void ResolveAll();
    // Names every unnamed NOT NULL ("$C_NotNull$<table>$<field>") and CHECK
    // ("$C_Check$<table>$<field>") constraint; a name in use gets a random
    // number 0..65534 appended until it is free; names are cut to 255
    // characters. Raises 30038 "Not implemented yet" for an unnamed
    // constraint of another kind.
    void NameConstraints();
    // Adds the unique or primary constraint `indexDef` implies (nothing for
    // another index), with the database's next object ID, resolved.
    void AddConstraintForIndex(const TZODIndexDef& indexDef);
    // Deletes the first constraint of kind 0 or 2 bound to that index.
    void RemoveConstraintForIndex(int32_t indexID);

    // Checks record `buffer` against every constraint in list order; key
    // constraints (kinds 0, 2) only with `checkKeys`, against the index
    // (IsKeyFree when `inserting`, else IsKeyFreeForUpdate with
    // `oldBuffer`). A violation raises its engine error with
    // `raiseErrors`, else ends the check with false. "Field #%d not found"
    // and "Not implemented yet" are raised either way.
    bool CheckConstraints(int32_t sessionID, const uint8_t* buffer, bool checkKeys, bool raiseErrors,
                          const TZODRecordID& recordID, bool inserting, const uint8_t* oldBuffer);

    TZODConstraintDefs ConstraintDefs;
    TZODTableData& TableData;

private:
    std::minstd_rand random_;
};

} // namespace zod
