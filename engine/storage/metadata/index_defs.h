// TZODIndexDefs: the index definitions of one table, permanent and
// temporary, and the search for an index whose leading columns serve a
// list of fields. It is also what scan planning sees of a table's indexes
// (scan_interfaces.h).
//
// Stream form: the list form of meta_object_defs.h with the indexes in the
// form of index_def.h; only indexes that are not Temporary are counted and
// written.
//
// Not thread-safe: the owner's lock (table or cursor) covers its use.
#pragma once

#include "engine/foundation/arrays/scan_interfaces.h"
#include "engine/storage/metadata/index_def.h"
#include "engine/storage/metadata/meta_object_defs.h"
#include "engine/storage/metadata/string_list.h"

#include <cstdint>

namespace zod {

class TZODFieldDefs;

class TZODIndexDefs : public TZODMetaObjectDefList<TZODIndexDef>, public TZODScanIndexDefs {
public:
    const char* ClassName() const override { return "TZODIndexDefs"; }

    int32_t Count() const override { return TZODMetaObjectDefs::Count(); }
    TZODIndexDef& GetItem(int32_t index) { return TZODMetaObjectDefList::GetItem(index); }
    const TZODIndexDef& GetItem(int32_t index) const override { return TZODMetaObjectDefList::GetItem(index); }
    TZODIndexDef* GetByID(int32_t id) { return TZODMetaObjectDefList::GetByID(id); }
    const TZODIndexDef* GetByID(int32_t id) const override { return TZODMetaObjectDefList::GetByID(id); }

    // Creates an empty index definition, appends it and answers it.
    TZODIndexDef& AddIndexDef();

    // The ObjectID of the first index, in list order, that serves the
    // fields `fieldNames` in that order; -1 when none does. An index
    // serves them when it has at least as many columns as there are names,
    // when it is not a Temporary index of another session than
    // `sessionID`, and when for every name i:
    //  - column i names field i (without regard to case);
    //  - descFields[i] "ASC" requires an ascending column, "DESC" a
    //    descending one (any other entry accepts both);
    //  - for a string field of `fieldDefs` (base types 1..4) only,
    //    caseInsFields[i] "CASE" requires a case-sensitive column,
    //    "NO_CASE" a case-insensitive one. Fields that `fieldDefs` does not
    //    hold (or no `fieldDefs`) are not string fields.
    // Raises EZODException "Nil pointer occured" when fieldNames (10389),
    // descFields (10390) or caseInsFields (10391) is missing, and
    // "Error - different list lengths. L1 = %d, L2 = %d" with the lengths
    // when descFields (10276) or caseInsFields (10277) differs in length
    // from fieldNames.
    int32_t FindIndexForFields(const TZODStringList* fieldNames, const TZODStringList* descFields,
                               const TZODStringList* caseInsFields, const TZODFieldDefs* fieldDefs,
                               int32_t sessionID) const;

    // Whether FindIndexForFields finds an index; the same errors.
    bool HasIndexForFields(const TZODStringList* fieldNames, const TZODStringList* descFields,
                           const TZODStringList* caseInsFields, const TZODFieldDefs* fieldDefs,
                           int32_t sessionID) const;

protected:
    TZODMetaObjectDef& InternalAddCreated() override { return AddIndexDef(); }
    // The copy Assign would append, for frozen copies.
    std::unique_ptr<TZODMetaObjectDef> CloneItem(const TZODMetaObjectDef& item) const override;
    bool IsStoredItem(const TZODMetaObjectDef& item) const override;
};

} // namespace zod
