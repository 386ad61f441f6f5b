// TZODPageKeyRef (see page_key_ref.h).
#include "engine/storage/btree/page_key_ref.h"

#include "engine/foundation/types/data_types.h"
#include "engine/storage/format/little_endian.h"

namespace zod {

TZODPageKeyRef::TZODPageKeyRef() {
    KeySize = 4;
    FullKeySize = 4;
    DataSize = 2;
    SetColumnCount(1);
    ColumnCount = 1;
    TZODKeyColumn& column = Columns[0];
    column.KeyColumnSize = 4;
    column.FullColumnSize = 4;
    column.BaseType = bdtInteger;
}

int TZODPageKeyRef::CompareKeys(const uint8_t* key1, const uint8_t* key2, bool, int32_t, const uint8_t*,
                                const uint8_t*) {
    const int32_t a = LoadLE<int32_t>(key1);
    const int32_t b = LoadLE<int32_t>(key2);
    return a < b ? -1 : (a > b ? 1 : 0);
}

int TZODPageKeyRef::CompareFullKeys(const uint8_t* key1, const uint8_t* key2) {
    return CompareKeys(key1, key2, false, -1, nullptr, nullptr);
}

} // namespace zod
