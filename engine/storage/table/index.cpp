// The index object's base behaviour: keeping its own copy of the definition.
#include "engine/storage/table/index.h"

namespace zod {

void TZODIndex::CreateIndex(TZODCursor*, TZODIndexDef& indexDef) {
    if (&indexDef != &IndexDef) IndexDef.Assign(indexDef);
}

void TZODIndex::OpenIndex(const TZODIndexDef& indexDef) {
    if (&indexDef != &IndexDef) IndexDef.Assign(indexDef);
}

} // namespace zod
