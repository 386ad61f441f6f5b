// The built-in reference lists the data module writes into an empty year
// database: the country list (two-letter code, one blank, country name) and
// the state and territory rows of the States table, of which those with a
// combined federal/state filing code also fill CFSPPS. Constant data; any
// thread may read it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace datamodel {

// One row of the States table: state code (2 characters), name (at most
// 20), the combined federal/state filing code (2, empty when the state does
// not take part) and the FIPS code (2, empty for the postal-only codes).
struct BuiltInStateRow {
    std::string_view Id;
    std::string_view Name;
    std::string_view CFSP;
    std::string_view FIPSCode;
};

inline constexpr std::size_t kBuiltInCountryCount = 270;
inline constexpr std::size_t kBuiltInStateCount = 62;
// The rows of BuiltInStates whose CFSP is not empty.
inline constexpr std::size_t kBuiltInCfspStateCount = 33;

// The country texts, in the order they are written: "AA Aruba", ...
extern const std::array<std::string_view, kBuiltInCountryCount> BuiltInCountries;
// The state rows, in the order they are written.
extern const std::array<BuiltInStateRow, kBuiltInStateCount> BuiltInStates;

} // namespace datamodel
