// SecureFill (see secure_wipe.h).
#include "engine/foundation/crypto/secure_wipe.h"

namespace zod {

void SecureFill(std::span<uint8_t> bytes, uint8_t value) noexcept {
    // Writes through a volatile pointer are observable behaviour and so are
    // never removed, even when the buffer is freed right afterwards.
    volatile uint8_t* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i) p[i] = value;
}

} // namespace zod
