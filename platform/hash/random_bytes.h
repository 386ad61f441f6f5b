// Random bytes from the cryptographic random generator of OpenSSL's
// libcrypto (seeded by the operating system). Any thread may call it.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Fills `bytes` with cryptographically strong random bytes. Raises
// platform::Exception "Could not generate random bytes" when the generator
// fails (for example when it cannot be seeded); `bytes` is then unspecified.
void RandomBytes(std::span<std::uint8_t> bytes);

} // namespace platform
