// The index list and the search for an index over a field list (see
// index_defs.h).
#include "engine/storage/metadata/index_defs.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/metadata_errors.h"
#include "engine/storage/metadata/metadata_names_internal.h"

#include <memory>

namespace zod {
namespace {

// Without a field list, or for a name it does not hold, the answer is false, so the case option of
// that field can't rule out an index.
bool IsStringField(const TZODFieldDefs* fieldDefs, std::string_view name) {
    if (fieldDefs == nullptr) return false;
    const TZODFieldDef* def = fieldDefs->FindByName(name);
    return def != nullptr && IsStringBaseType(def->BaseType);
}

// Whether `column` serves field `name` with direction `desc` and case
// option `caseOption` (the case option only for string fields).
bool ColumnServes(const TZODIndexColumn& column, const std::string& name, const std::string& desc,
                  const std::string& caseOption, bool stringField) {
    if (!SameObjectName(column.FieldName, name)) return false;
    // Both options are compared exactly: "desc" in lower case matches neither test, so the column
    // passes whatever its direction.
    if (desc == "ASC" && column.Descending) return false;
    if (desc == "DESC" && !column.Descending) return false;
    if (stringField) {
        if (caseOption == "CASE" && column.CaseInsensitive) return false;
        if (caseOption == "NO_CASE" && !column.CaseInsensitive) return false;
    }
    return true;
}

} // namespace

TZODIndexDef& TZODIndexDefs::AddIndexDef() {
    auto def = std::make_unique<TZODIndexDef>();
    // Taken before the move empties def. The object keeps its heap address, so the reference holds
    // until the definition is removed, replaced or cleared from the list.
    TZODIndexDef& ref = *def;
    Add(std::move(def));
    return ref;
}

std::unique_ptr<TZODMetaObjectDef> TZODIndexDefs::CloneItem(const TZODMetaObjectDef& item) const {
    auto copy = std::make_unique<TZODIndexDef>();
    // Assign is virtual, so the index columns and flags are copied too, not just the common part.
    // A borrowing list's first change takes its own items from here, so a field that Assign left
    // out would be lost then.
    static_cast<TZODMetaObjectDef&>(*copy).Assign(item);
    return copy;
}

int32_t TZODIndexDefs::FindIndexForFields(const TZODStringList* fieldNames, const TZODStringList* descFields,
                                          const TZODStringList* caseInsFields, const TZODFieldDefs* fieldDefs,
                                          int32_t sessionID) const {
    if (fieldNames == nullptr) throw EZODException(kErrIndexFieldNamesNil, "Nil pointer occured");
    if (descFields == nullptr) throw EZODException(kErrIndexDescFieldsNil, "Nil pointer occured");
    if (caseInsFields == nullptr) throw EZODException(kErrIndexCaseFieldsNil, "Nil pointer occured");
    // The search reads all three lists with one subscript, so equal lengths must be settled first.
    if (fieldNames->size() != descFields->size())
        throw EZODException::CreateFmt(kErrIndexListLengthsDesc, "Error - different list lengths. L1 = %d, L2 = %d", fieldNames->size(),
                                       descFields->size());
    if (fieldNames->size() != caseInsFields->size())
        throw EZODException::CreateFmt(kErrIndexListLengthsCase, "Error - different list lengths. L1 = %d, L2 = %d", fieldNames->size(),
                                       caseInsFields->size());

    const size_t names = fieldNames->size();
    std::vector<bool> stringField(names);
    // Looked up once per name, ahead of the index loop, since the answer does not depend on the
    // index.
    for (size_t i = 0; i < names; ++i) stringField[i] = IsStringField(fieldDefs, (*fieldNames)[i]);

    for (int32_t d = 0; d < Count(); ++d) {
        const TZODIndexDef& def = GetItem(d);
        // Only leading columns count: an index on A, B, C serves A, B but not B, C. This test also
        // keeps Columns[i] in range. With no names, the first index visible to the session is
        // answered.
        if (def.Columns.size() < names) continue;
        if (def.Temporary && def.OwnerSessionID != sessionID) continue;
        bool serves = true;
        for (size_t i = 0; i < names && serves; ++i)
            serves = ColumnServes(def.Columns[i], (*fieldNames)[i], (*descFields)[i], (*caseInsFields)[i],
                                  stringField[i]);
        // List order decides, not the closest fit: a three-column index listed earlier wins over a
        // later one with exactly the requested columns.
        if (serves) return def.ObjectID;
    }
    return -1;
}

bool TZODIndexDefs::HasIndexForFields(const TZODStringList* fieldNames, const TZODStringList* descFields,
                                      const TZODStringList* caseInsFields, const TZODFieldDefs* fieldDefs,
                                      int32_t sessionID) const {
    return FindIndexForFields(fieldNames, descFields, caseInsFields, fieldDefs, sessionID) != -1;
}

bool TZODIndexDefs::IsStoredItem(const TZODMetaObjectDef& item) const {
    // SaveToStream asks this once for the count and again for writing, so both answers must agree.
    // Three indexes, one of them temporary, give a count of 2 and two items.
    return !static_cast<const TZODIndexDef&>(item).Temporary;
}

} // namespace zod
