// Clock-seeded pseudo-random fill (see random_fill.h).
#include "engine/foundation/crypto/random_fill.h"

#include "platform/clock/clock.h"

namespace zod {

// Mixes the time of day with a performance counter into a seed, then steps a linear congruential
// generator once per byte.
uint32_t RandomSeed() {
    platform::Clock& clock = platform::CurrentClock();
    const platform::SystemTime now = clock.UniversalTime();
    uint32_t seed = ((static_cast<uint32_t>(now.Hour) * 60 + now.Minute) * 60 + now.Second) * 1000 + now.Millisecond;
    const uint64_t counter = static_cast<uint64_t>(clock.PerformanceCounter());
    seed ^= static_cast<uint32_t>(counter);
    seed ^= static_cast<uint32_t>(counter >> 32);
    return seed;
}

void RandomFillFromSeed(std::span<uint8_t> buffer, uint32_t seed) noexcept {
    for (uint8_t& b : buffer) {
        // Old contents feed the generator, so equal seeds repeat only over equal buffers. From
        // seed 0, two zero bytes become 0 and 8.
        seed ^= b;
        seed = seed * 134775813u + 1u;
        b = static_cast<uint8_t>(seed >> 24);
    }
}

void RandomFill(std::span<uint8_t> buffer) { RandomFillFromSeed(buffer, RandomSeed()); }

} // namespace zod
