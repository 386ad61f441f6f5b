// Overwriting of key material: fills that the compiler may not drop as dead
// stores, used by the ciphers and hashes before buffers holding keys, key
// schedules or digests are reused or released. Any thread may call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zod {

// Sets every byte of `bytes` to `value`.
void SecureFill(std::span<uint8_t> bytes, uint8_t value) noexcept;

// Sets every byte of `bytes` to 0.
inline void SecureZero(std::span<uint8_t> bytes) noexcept { SecureFill(bytes, 0); }

} // namespace zod
