// Random bytes through libcrypto's RAND_bytes (see random_bytes.h).
#include "platform/hash/random_bytes.h"

#include "platform/base/exception.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <cstddef>

namespace platform {

void RandomBytes(std::span<std::uint8_t> bytes) {
    // RAND_bytes takes an int count: large requests go in pieces.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size() - done, INT_MAX);
        if (RAND_bytes(bytes.data() + done, static_cast<int>(piece)) != 1)
            throw Exception("Could not generate random bytes");
        done += piece;
    }
}

} // namespace platform
