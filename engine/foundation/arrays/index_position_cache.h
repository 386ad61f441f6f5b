// TZODIndexPositionCache: where a cursor's last index navigation ended (the
// key path in the index, the index, the record and the record manager's
// change counter at that moment), so that the next step need not search the
// tree again. The B-tree record index fills and consults it; the cursor owns
// it. Not thread-safe.
#pragma once

#include "engine/foundation/arrays/key_path.h"
#include "engine/foundation/arrays/record_id.h"

#include <cstdint>
#include <memory>

namespace zod {

class TZODIndexPositionCache {
public:
    // An empty cache: an empty key path, IndexID -1, ChangeCounter -1.
    TZODIndexPositionCache() : KeyPath(std::make_unique<TZODKeyPath>()) {}

    // Whether the entry stands for `indexID`, `recordID` and
    // `changeCounter` all at once; only then may KeyPath be used.
    bool Matches(int32_t indexID, const TZODRecordID& recordID, int32_t changeCounter) const {
        return IndexID != -1 && IndexID == indexID && RecordID == recordID && ChangeCounter == changeCounter;
    }

    // Back to empty.
    void Clear() {
        KeyPath->Clear();
        IndexID = -1;
        RecordID = {};
        ChangeCounter = -1;
    }

    std::unique_ptr<TZODKeyPath> KeyPath;
    int32_t IndexID = -1;
    TZODRecordID RecordID;
    int32_t ChangeCounter = -1;
};

} // namespace zod
