// TZODRecordLockRefusal: who kept a record locked when a connection's
// record lock was refused, as the table lock manager saw it at its last
// attempt (table_lock_manager.h). A plain value; any thread.
#pragma once

#include <cstdint>

namespace zod {

struct TZODRecordLockRefusal {
    // The connection slot that held the record at the last attempt; -1 when
    // not known (no refusal, or the holder let go before it was seen).
    int32_t HolderSlot = -1;
    // The holder is a connection of this process (the record lock is in its
    // lock list here).
    bool HolderInProcess = false;
};

} // namespace zod
