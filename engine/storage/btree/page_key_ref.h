// TZODPageKeyRef: the key reference of the page indexes (record pages and
// shared BLOB pages of a table): the key is a page number (int32, signed,
// little-endian), the leaf payload a uint16 count. One ascending column of
// base type 7 at offset 0. Owned by its page index; not thread-safe.
#pragma once

#include "engine/storage/btree/btree_key_ref.h"

namespace zod {

class TZODPageKeyRef final : public TZODBTreeKeyRef {
public:
    // KeySize = FullKeySize = 4, DataSize = 2, one column as above.
    TZODPageKeyRef();

    // Compares the two int32 keys signed; every other argument is ignored.
    int CompareKeys(const uint8_t* key1, const uint8_t* key2, bool useRecords, int32_t sessionID,
                    const uint8_t* recordID1, const uint8_t* recordID2) override;

    // Same as CompareKeys.
    int CompareFullKeys(const uint8_t* key1, const uint8_t* key2) override;
};

} // namespace zod
