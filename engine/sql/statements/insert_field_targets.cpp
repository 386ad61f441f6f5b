// TZODInsertFieldTargets (see insert_field_targets.h).
#include "engine/sql/statements/insert_field_targets.h"

#include "engine/foundation/types/data_types.h"
#include "engine/sql/access/local_cursor.h"
#include "engine/storage/metadata/field_def.h"
#include "engine/storage/metadata/field_defs.h"

#include <utility>

namespace zod {

void TZODInsertFieldTargets::Prepare(const TZODLocalCursor& cursor) {
    const TZODMetaObjectDefs::FrozenPtr& fields = cursor.FieldDefs.BorrowedCopy();
    const TZODMetaObjectDefs::FrozenPtr& visibleFields = cursor.VisibleFieldDefs.BorrowedCopy();
    if (fields != nullptr && visibleFields != nullptr && fields == fields_ && visibleFields == visibleFields_) return;
    targets_.clear();
    fields_.reset();
    visibleFields_.reset();
    if (fields == nullptr || visibleFields == nullptr) return;
    // As SetFieldValue finds them: the visible field's TableFieldNo names
    // the stored field; a BLOB field or a number outside the stored list
    // takes SetFieldValue's own way.
    const TZODFieldDefs& stored = cursor.FieldDefs;
    const TZODFieldDefs& visible = cursor.VisibleFieldDefs;
    const int32_t storedCount = stored.Count();
    const int32_t visibleCount = visible.Count();
    targets_.reserve(static_cast<size_t>(visibleCount));
    for (int32_t i = 0; i < visibleCount; ++i) {
        const int32_t tableNo = visible.FieldDefAt(i).TableFieldNo;
        const TZODFieldDef* def = nullptr;
        if (tableNo >= 0 && tableNo < storedCount) {
            def = &stored.FieldDefAt(tableNo);
            if (IsBlobBaseType(def->BaseType)) def = nullptr;
        }
        targets_.push_back(TTarget{def, tableNo});
    }
    fields_ = fields;
    visibleFields_ = visibleFields;
}

} // namespace zod
