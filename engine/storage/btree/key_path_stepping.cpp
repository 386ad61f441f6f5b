// StepKeyPath and ReadKeyPathEntry (see key_path_stepping.h).
#include "engine/storage/btree/key_path_stepping.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/btree/btree_page.h"

#include <cstring>

namespace zod {

bool StepKeyPath(TZODPageManager& pageManager, TZODBTreeKeyRef& keyRef, int32_t sessionID, TZODKeyPath& keyPath,
                 bool forward, int32_t emptyPathCode, int32_t missingPageCode) {
    const int32_t count = keyPath.Count();
    if (count == 0) throw EZODException(emptyPathCode, "Index error: invalid position");
    int32_t level = count - 1;
    for (; level >= 0; --level) {
        const TZODKeyPathEntry& entry = keyPath.Entry(level);
        if (forward ? entry.ItemNo < entry.ItemCount - 1 : entry.ItemNo > 0) break;
    }
    if (level < 0) return false;
    keyPath.Entry(level).ItemNo += forward ? 1 : -1;
    for (int32_t deeper = level + 1; deeper < count; ++deeper) {
        TZODKeyPathEntry& entry = keyPath.Entry(deeper);
        TZODBTreePage page(&pageManager, &keyRef);
        page.Open(sessionID, entry.PageNo);
        const int32_t neighbour = forward ? page.RightPageNo() : page.LeftPageNo();
        page.Release();
        if (neighbour == -1) throw EZODException(missingPageCode, "Index error: invalid page number");
        page.Open(sessionID, neighbour);
        const int32_t items = page.ItemCount();
        entry = {neighbour, forward ? 0 : items - 1, items};
    }
    return true;
}

void ReadKeyPathEntry(TZODPageManager& pageManager, TZODBTreeKeyRef& keyRef, int32_t sessionID,
                      const TZODKeyPath& keyPath, uint8_t* key, uint8_t* data, int32_t emptyPathCode) {
    if (keyPath.Count() == 0) throw EZODException(emptyPathCode, "Index error: invalid position");
    const TZODKeyPathEntry& entry = keyPath.Entry(keyPath.Count() - 1);
    TZODBTreePage page(&pageManager, &keyRef);
    page.Open(sessionID, entry.PageNo);
    // A path taken before the page lost entries must not read behind them.
    if (entry.ItemNo < 0 || entry.ItemNo >= page.ItemCount())
        throw EZODException(emptyPathCode, "Index error: invalid position");
    if (key != nullptr) std::memcpy(key, page.ItemKey(entry.ItemNo), page.KeySize());
    if (data != nullptr)
        std::memcpy(data, page.ItemData(entry.ItemNo), static_cast<std::size_t>(page.PayloadSize()));
}

} // namespace zod
