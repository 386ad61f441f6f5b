// Process-wide settings of the cipher and hash framework (see
// protection_settings.h).
#include "engine/foundation/crypto/protection_settings.h"

#include "platform/sync/critical_section.h"

#include <atomic>
#include <mutex>

namespace zod {

namespace {

// Keeps the settings shared by all threads: two independent atomic values, and a progress callback
// guarded by a lock. Relaxed ordering is enough for the atomics because no other data is published
// through them.
constexpr int32_t kInitialDefaultFormat = 4196; // MIME Base 64

std::atomic<int32_t> g_defaultFormat{kInitialDefaultFormat};
std::atomic<bool> g_strictKeySize{false};

struct ProgressHolder {
    platform::TCriticalSection lock;
    std::shared_ptr<const TProtectionProgress> callback;
};

ProgressHolder& Progress() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static ProgressHolder holder;
    return holder;
}

} // namespace

int32_t DefaultStringFormatId() { return g_defaultFormat.load(std::memory_order_relaxed); }
void SetDefaultStringFormatId(int32_t formatId) { g_defaultFormat.store(formatId, std::memory_order_relaxed); }

bool StrictKeySize() { return g_strictKeySize.load(std::memory_order_relaxed); }
void SetStrictKeySize(bool strict) { g_strictKeySize.store(strict, std::memory_order_relaxed); }

void SetProtectionProgress(TProtectionProgress progress) {
    std::shared_ptr<const TProtectionProgress> next;
    // An empty function leaves the pointer null, which readers take as no callback.
    if (progress) next = std::make_shared<const TProtectionProgress>(std::move(progress));
    ProgressHolder& holder = Progress();
    std::lock_guard guard(holder.lock);
    holder.callback = std::move(next);
}

std::shared_ptr<const TProtectionProgress> ProtectionProgress() {
    ProgressHolder& holder = Progress();
    std::lock_guard guard(holder.lock);
    // The pointer is copied under the lock but called after its release, so a running callback can
    // itself change the setting without deadlock.
    return holder.callback;
}

} // namespace zod
