// The index class the index manager makes its index objects of.
#include "engine/foundation/core/core_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/table/index_manager.h"

namespace zod {

std::unique_ptr<TZODIndex> TZODBaseIndexManager::NewIndexObject() {
    throw EZODException::CreateFmt(kErrMethodNotOverridden, "The method '%s' not overrided in class '%s'",
                                   "NewIndexObject", "TZODBaseIndexManager");
}

} // namespace zod
