// TZODBaseConstraintManager (see constraint_manager.h): binding, naming and
// checking the constraints of one table.
#include "engine/storage/table/constraint_manager.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/table/table_errors.h"

#include <cstddef>
#include <string>

namespace zod {
namespace {

// Names are stored with at most this many characters.
constexpr std::size_t kMaxNameLength = 255;
// Numbers appended to a generated name that is taken: 0 .. kMaxNameNumber.
constexpr int32_t kMaxNameNumber = 65534;

[[noreturn]] void RaiseNotImplemented(int32_t code) { throw EZODException(code, "Not implemented yet"); }

// The position of the field with object ID `fieldID`; raises "Field #%d
// not found" with `code` when there is none.
int32_t FieldPositionOfID(const TZODFieldDefs& fields, int32_t fieldID, int32_t code) {
    const int32_t fieldNo = fields.IndexOfID(fieldID);
    if (fieldNo < 0) throw EZODException::CreateFmt(code, "Field #%d not found", fieldID);
    return fieldNo;
}

// The object ID of the field named `name` (without regard to case); raises
// "Field '%s' not found" with `code` when there is none.
int32_t FieldIDOfName(const TZODFieldDefs& fields, const std::string& name, int32_t code) {
    const TZODFieldDef* field = fields.FindByName(name);
    if (field == nullptr) throw EZODException::CreateFmt(code, "Field '%s' not found", name);
    return field->ObjectID;
}

[[noreturn]] void RaiseNullValue(int32_t code, const std::string& constraintName, const std::string& fieldNames) {
    throw EZODException::CreateFmt(code, "Constraint '%s' violated. Value in field '%s' cannot be null",
                                   constraintName, fieldNames);
}

} // namespace

TZODBaseConstraintManager::TZODBaseConstraintManager(TZODTableData& tableData) : TableData(tableData) {}

void TZODBaseConstraintManager::LoadFromStream(platform::TStream& stream) { ConstraintDefs.LoadFromStream(stream); }

void TZODBaseConstraintManager::SaveToStream(platform::TStream& stream) const { ConstraintDefs.SaveToStream(stream); }

// ---- Binding and naming.

void TZODBaseConstraintManager::ResolveConstraint(TZODConstraintDef& constraintDef) {
    const TZODFieldDefs& fields = TableData.FieldManager->FieldDefs;
    switch (constraintDef.ConstraintType) {
    case ctPrimary:
    case ctUnique: {
        const bool primary = constraintDef.ConstraintType == ctPrimary;
        const TZODIndexDef* index = TableData.IndexManager->IndexDefs.FindByName(constraintDef.TargetName);
        if (index == nullptr)
            throw EZODException::CreateFmt(primary ? kErrPrimaryIndexNotFound : kErrUniqueIndexNotFound,
                                           "Index '%s' not found", constraintDef.TargetName);
        constraintDef.TargetID = index->ObjectID;
        auto& key = static_cast<TZODConstraintDefUnique&>(constraintDef);
        for (TZODConstraintColumn& column : key.Columns)
            column.FieldID = FieldIDOfName(fields, column.FieldName,
                                           primary ? kErrPrimaryFieldNotFound : kErrUniqueFieldNotFound);
        return;
    }
    case ctNotNull:
    case ctCheck:
        constraintDef.TargetID = FieldIDOfName(fields, constraintDef.TargetName, kErrConstraintFieldNotFound);
        return;
    default: RaiseNotImplemented(kErrResolveKindUnknown);
    }
}

void TZODBaseConstraintManager::ResolveAll() {
    for (int32_t i = 0; i < ConstraintDefs.Count(); ++i) ResolveConstraint(ConstraintDefs.GetConstraintDef(i));
}

void TZODBaseConstraintManager::NameConstraints() {
    for (int32_t i = 0; i < ConstraintDefs.Count(); ++i) {
        TZODConstraintDef& def = ConstraintDefs.GetConstraintDef(i);
        if (!def.Name.empty()) continue;
        std::string base;
        switch (def.ConstraintType) {
        case ctNotNull: base = "$C_NotNull$"; break;
        case ctCheck: base = "$C_Check$"; break;
        default: RaiseNotImplemented(kErrNameKindUnknown);
        }
        base += TableData.TableName + "$" + def.TargetName;
        // A free name is looked for among the names as they are stored (cut
        // to the limit); a number is appended after the base cut short
        // enough for the number to survive the cut.
        std::string name = base.substr(0, kMaxNameLength);
        std::uniform_int_distribution<int32_t> numbers(0, kMaxNameNumber);
        while (ConstraintDefs.IndexOfName(name) >= 0) {
            const std::string number = std::to_string(numbers(random_));
            name = base.substr(0, kMaxNameLength - number.size()) + number;
        }
        def.Name = std::move(name);
    }
}

// ---- Key constraints of indexes.

void TZODBaseConstraintManager::AddConstraintForIndex(const TZODIndexDef& indexDef) {
    TZODConstraintDef* def = AddIndexConstraint(indexDef, ConstraintDefs);
    if (def == nullptr) return;
    try {
        def->ObjectID = TableData.DatabaseData.GetNextObjectID();
        def->TableName = TableData.TableName;
        ResolveConstraint(*def);
    } catch (...) {
        // The definitions stay as they were.
        ConstraintDefs.Delete(ConstraintDefs.Count() - 1);
        throw;
    }
}

void TZODBaseConstraintManager::RemoveConstraintForIndex(int32_t indexID) {
    for (int32_t i = 0; i < ConstraintDefs.Count(); ++i) {
        const TZODConstraintDef& def = ConstraintDefs.GetConstraintDef(i);
        if ((def.ConstraintType == ctPrimary || def.ConstraintType == ctUnique) && def.TargetID == indexID) {
            ConstraintDefs.Delete(i);
            return;
        }
    }
}

// ---- Checking a record.

bool TZODBaseConstraintManager::CheckConstraints(int32_t sessionID, const uint8_t* buffer, bool checkKeys,
                                                 bool raiseErrors, const TZODRecordID& /*recordID*/, bool inserting,
                                                 const uint8_t* oldBuffer) {
    const TZODFieldDefs& fields = TableData.FieldManager->FieldDefs;

    // Whether the key of `buffer` in index `indexID` is taken by another
    // record. An empty table holds no key at all.
    auto isDuplicate = [&](int32_t indexID) {
        const TZODBaseRecordManager* records = TableData.RecordManager.get();
        if (records == nullptr || records->RecordCount == 0) return false;
        TZODIndex& index = TableData.IndexManager->GetIndex(indexID);
        return inserting ? !index.IsKeyFree(sessionID, buffer)
                         : !index.IsKeyFreeForUpdate(sessionID, oldBuffer, buffer);
    };

    for (int32_t i = 0; i < ConstraintDefs.Count(); ++i) {
        const TZODConstraintDef& def = ConstraintDefs.GetConstraintDef(i);
        switch (def.ConstraintType) {
        case ctPrimary: {
            if (!checkKeys) break;
            const auto& key = static_cast<const TZODConstraintDefUnique&>(def);
            // Every column must name a field; the key may not be NULL in
            // every column (checked on each insert and update, so without
            // building anything for a key that passes).
            bool allNull = true;
            for (const TZODConstraintColumn& column : key.Columns) {
                const int32_t fieldNo = FieldPositionOfID(fields, column.FieldID, kErrPrimaryFieldIDNotFound);
                if (allNull && !IsFieldNull(buffer, fieldNo)) allNull = false;
            }
            if (allNull) {
                if (!raiseErrors) return false;
                // The message names the key's columns.
                std::string names;
                for (const TZODConstraintColumn& column : key.Columns) {
                    const int32_t fieldNo = FieldPositionOfID(fields, column.FieldID, kErrPrimaryFieldIDNotFound);
                    if (!names.empty()) names += ",";
                    names += fields.GetFieldDef(fieldNo).Name;
                }
                RaiseNullValue(kErrPrimaryKeyNull, def.Name, names);
            }
            if (isDuplicate(def.TargetID)) {
                if (!raiseErrors) return false;
                throw EZODException::CreateFmt(kErrPrimaryKeyDuplicate,
                                               "Primary Key constraint '%s' violated. Duplicate found.", def.Name);
            }
            break;
        }
        case ctUnique:
            if (checkKeys && isDuplicate(def.TargetID)) {
                if (!raiseErrors) return false;
                throw EZODException::CreateFmt(kErrUniqueKeyDuplicate,
                                               "Constraint unique '%s' violated. Duplicate found.", def.Name);
            }
            break;
        case ctNotNull: {
            const int32_t fieldNo = FieldPositionOfID(fields, def.TargetID, kErrNotNullFieldIDNotFound);
            if (IsFieldNull(buffer, fieldNo)) {
                if (!raiseErrors) return false;
                RaiseNullValue(kErrNotNullViolated, def.Name, fields.GetFieldDef(fieldNo).Name);
            }
            break;
        }
        case ctCheck: {
            const auto& check = static_cast<const TZODConstraintDefCheck&>(def);
            const int32_t fieldNo = FieldPositionOfID(fields, def.TargetID, kErrCheckFieldIDNotFound);
            if (IsFieldNull(buffer, fieldNo)) break;
            const TZODFieldDef& field = fields.GetFieldDef(fieldNo);
            TZODVariant value;
            ReadRecordField(field, fieldNo, buffer, value, false);
            // A text field holding the empty text reads as NULL: nothing to
            // check either.
            if (value.IsNull()) break;
            // The bound is the left operand: "greater" means the value lies
            // below the minimum, "less" above the maximum.
            if (!check.MinValue.IsNull() && check.MinValue.Compare(value, true, false, false) == crGreater) {
                if (!raiseErrors) return false;
                throw EZODException::CreateFmt(
                    kErrCheckBelowMinimum, "Constraint '%s' violated. Value in field '%s' cannot be lower than '%s'",
                    def.Name, field.Name, check.MinValue.GetAsString());
            }
            if (!check.MaxValue.IsNull() && check.MaxValue.Compare(value, true, false, false) == crLess) {
                if (!raiseErrors) return false;
                throw EZODException::CreateFmt(
                    kErrCheckAboveMaximum, "Constraint '%s' violated. Value in field '%s' cannot be greater than '%s'",
                    def.Name, field.Name, check.MaxValue.GetAsString());
            }
            break;
        }
        default: RaiseNotImplemented(kErrCheckKindUnknown);
        }
    }
    return true;
}

} // namespace zod
