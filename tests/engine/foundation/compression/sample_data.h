// Deterministic inputs for the compression tests: text, random bytes and
// runs, generated from fixed seeds so that every run sees the same bytes.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace zod::testing_data {

// Word salad with line breaks, about 5 bits per character of entropy.
inline std::vector<uint8_t> Text(size_t size, uint32_t seed = 1) {
    static constexpr std::string_view words[] = {"payer",   "recipient", "amount", "federal", "income", "tax",
                                                 "withheld", "box",      "state",  "form",    "1099",   "corrected",
                                                 "account",  "number",   "name",   "street",  "city",   "void"};
    std::mt19937 g(seed);
    std::vector<uint8_t> out;
    out.reserve(size + 16);
    while (out.size() < size) {
        const std::string_view w = words[g() % std::size(words)];
        out.insert(out.end(), w.begin(), w.end());
        out.push_back(g() % 9 == 0 ? '\n' : ' ');
    }
    out.resize(size);
    return out;
}

inline std::vector<uint8_t> Random(size_t size, uint32_t seed = 2) {
    std::mt19937 g(seed);
    std::vector<uint8_t> out(size);
    for (uint8_t& b : out) b = static_cast<uint8_t>(g());
    return out;
}

inline std::vector<uint8_t> AllBytes() {
    std::vector<uint8_t> out(256);
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(i);
    return out;
}

} // namespace zod::testing_data
