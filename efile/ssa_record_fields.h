// Field readers shared by the scans of existing SSA files (the wage file and
// the corrections file): a field cut from a record, a count read from its
// digits, and the text of an employment code. Their records differ in
// length but read these the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace efile {

// The characters of `record` at the 1-based `position`, `width` of them or
// what the record holds of them; empty for position 0 or past the end.
std::string_view SsaRecordField(std::string_view record, std::size_t position, std::size_t width);

// `digits` (already trimmed) read as a count; 0 when it is not a whole
// non-negative number.
int32_t SsaCountValue(std::string_view digits);

// The list text of an employer's employment code ("943", "Household", ...);
// "?" for an unknown code.
std::string_view SsaEmploymentCodeText(char code);

} // namespace efile
