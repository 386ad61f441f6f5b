// The field readers of the SSA existing-file scans (ssa_record_fields.h).
#include "efile/ssa_record_fields.h"

#include <charconv>
#include <system_error>

namespace efile {

std::string_view SsaRecordField(std::string_view record, std::size_t position, std::size_t width) {
    if (position < 1 || position > record.size()) return {};
    return record.substr(position - 1, width);
}

int32_t SsaCountValue(std::string_view digits) {
    int32_t value = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size() || value < 0) return 0;
    return value;
}

std::string_view SsaEmploymentCodeText(char code) {
    switch (code) {
    case 'A': return "943";
    case 'H': return "Household";
    case 'M': return "Military";
    case 'Q': return "MQGE";
    case 'X': return "CT-1";
    case 'R': return "941";
    case 'F': return "944";
    default: return "?";
    }
}

} // namespace efile
