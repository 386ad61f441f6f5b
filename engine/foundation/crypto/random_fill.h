// The pseudo-random fill of the cipher and hash classes (action 4 of the
// protection framework): cheap, clock-seeded noise, not a source of secret
// keys. Any thread may call it; the clock is read through
// platform::CurrentClock(), so a test that installs a ManualClock gets
// reproducible bytes.
#pragma once

#include <cstdint>
#include <span>

namespace zod {

// The seed of one fill: the UTC time of day in milliseconds,
// ((hour * 60 + minute) * 60 + second) * 1000 + millisecond, XORed with the
// low and the high 32 bits of the performance counter.
uint32_t RandomSeed();

// Overwrites `buffer` with pseudo-random bytes from a fresh RandomSeed():
// for each byte the seed's low byte is XORed with the byte's old value, the
// seed becomes seed * 134775813 + 1 (mod 2^32) and the byte becomes the
// seed's top byte. Raises nothing.
void RandomFill(std::span<uint8_t> buffer);

// The same generator from a given seed (RandomFill uses RandomSeed()).
void RandomFillFromSeed(std::span<uint8_t> buffer, uint32_t seed) noexcept;

} // namespace zod
