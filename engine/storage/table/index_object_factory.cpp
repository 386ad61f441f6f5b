// The index class the index manager makes its index objects of: the B-tree
// record index.
#include "engine/storage/table/btree_record_index.h"
#include "engine/storage/table/index_manager.h"

namespace zod {

std::unique_ptr<TZODIndex> TZODBaseIndexManager::NewIndexObject() {
    return std::make_unique<TZODBTreeRecordIndex>(*this);
}

} // namespace zod
