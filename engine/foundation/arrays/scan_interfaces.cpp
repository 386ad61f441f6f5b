// Default behaviour of the scan-planning interfaces (see scan_interfaces.h).
#include "engine/foundation/arrays/scan_interfaces.h"

namespace zod {

const TZODScanIndexDef* TZODScanIndexDefs::GetByID(int32_t id) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (GetItem(i).GetObjectID() == id) return &GetItem(i);
    return nullptr;
}

void TZODScanNode::AddBoundingScanConditions(TZODScanSearchConditionArray&, int32_t, const TZODScanIndexDef&,
                                             TZODScanExpression&) {}

} // namespace zod
