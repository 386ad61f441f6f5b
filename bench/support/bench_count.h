// The number of returns, lines or employees a benchmark makes: its own
// count, or the one an environment variable names for a short run (a
// sanitized build's check) or a profile.
#pragma once

#include <cstdlib>

namespace qy_bench {

// A positive whole number in the environment variable `variable`, else
// `fallback`.
inline int BenchCount(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    const int wanted = text != nullptr ? std::atoi(text) : 0;
    return wanted > 0 ? wanted : fallback;
}

} // namespace qy_bench
