// The case-blind hash of operator column names, shared by the operators
// that check new column names against the ones they have. Pure; any thread.
#pragma once

#include "platform/text/ansi_case.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zod {

// A hash of `name` that ignores case as AnsiSameText does: names that hash
// apart differ.
inline uint32_t AOUpperNameHash(std::string_view name) {
    static const std::array<uint8_t, 256> upper = [] {
        std::array<uint8_t, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<size_t>(c)] = static_cast<uint8_t>(platform::AnsiUpperChar(static_cast<char>(c)));
        return table;
    }();
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ upper[static_cast<uint8_t>(c)]) * 16777619u;
    return hash;
}

} // namespace zod
