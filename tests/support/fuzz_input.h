// The input type of the fuzz harnesses: the bytes of one run. Harnesses
// include this; only the tests that replay corpora include fuzz_corpus.h.
#pragma once

#include <cstdint>
#include <vector>

namespace zod::testing {

using FuzzInput = std::vector<uint8_t>;

} // namespace zod::testing
