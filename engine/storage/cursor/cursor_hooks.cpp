// Registry of the upper layers' operations the cursor base calls (see
// cursor_hooks.h).
#include "engine/storage/cursor/cursor_hooks.h"

namespace zod {
namespace {

TZODCursorHooks& InstalledHooks() {
    static TZODCursorHooks hooks;
    return hooks;
}

} // namespace

TZODCursorHooks SetCursorHooks(const TZODCursorHooks& hooks) {
    const TZODCursorHooks previous = InstalledHooks();
    InstalledHooks() = hooks;
    return previous;
}

const TZODCursorHooks& CursorHooks() { return InstalledHooks(); }

} // namespace zod
