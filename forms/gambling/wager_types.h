// The types of wager of a W-2G's box 3: the one-character codes "1" to "9"
// and the names the window's list shows for them, the box's description
// (the name and the wager's amount, as box 3 of the printed form shows
// it).
//
// Pure functions and constant data; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace forms::gambling {

struct WagerType {
    std::string_view code;
    std::string_view name;
};

// The list of box 3 in its order, "1" Horses to "9" Other.
inline constexpr std::array<WagerType, 9> kWagerTypes = {{
    {"1", "Horses"},
    {"2", "Dogs"},
    {"3", "Jai-alai"},
    {"4", "Lottery"},
    {"5", "Keno"},
    {"6", "Bingo"},
    {"7", "Slots"},
    {"8", "Poker"},
    {"9", "Other"},
}};

// The codes alone, for the box's editor and the rules.
inline constexpr std::array<std::string_view, 9> kWagerCodes = [] {
    std::array<std::string_view, 9> codes{};
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = kWagerTypes[i].code;
    return codes;
}();

// The name of the type `code` (trimmed); the first type's for a code below
// "1"; std::nullopt for a blank code or one beyond the list.
std::optional<std::string_view> WagerName(std::string_view code);

// Box 3's description: the type's name, a blank and the wager (`cents`) as
// money without its dollar sign ("1,250.00"), nothing for a wager of zero
// or less; cut to 15 characters. Empty for a blank code.
std::string WagerDescription(std::string_view code, int64_t cents);

} // namespace forms::gambling
