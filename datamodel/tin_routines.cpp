// Display, truncation and checks of TINs, the cross-reference condition, the
// backup character shift and the text checksum.
#include "datamodel/tin_routines.h"

#include "datamodel/text_routines.h"
#include "platform/base/format.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <array>

namespace datamodel {

namespace {

// The last four characters of the TIN zero-padded to nine.
std::string TinLastFour(std::string_view tin) { return PadLeftZeros(9, tin).substr(5); }

// `value` with each double quote doubled, for a double-quoted SQL literal.
std::string TinQuoteEscaped(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (const char ch : value) {
        result.push_back(ch);
        if (ch == '"') result.push_back('"');
    }
    return result;
}

std::string TinShift(std::string_view s, unsigned seed, bool encode) {
    std::string result(s);
    unsigned position = 0;
    for (char& ch : result) {
        const unsigned step = seed + ++position;
        const unsigned code = static_cast<unsigned char>(ch);
        ch = static_cast<char>((encode ? code + step : code - step) & 0xFFu);
    }
    return result;
}

} // namespace

std::string FormatTIN(std::string_view tinType, std::string_view tin, bool noDashes) {
    if (noDashes || platform::TrimView(tin).empty()) return std::string(tin);
    if (tinType == "N/A") return {};
    const bool ein = tinType == "EIN";
    if (!ein && tinType != "SSN") return std::string(tin);
    const std::string padded = PadLeftZeros(9, tin);
    std::string result;
    result.reserve(11);
    if (ein)
        result.append(padded, 0, 2).append("-").append(padded, 2, 7);
    else
        result.append(padded, 0, 3).append("-").append(padded, 3, 2).append("-").append(padded, 5, 4);
    return result;
}

std::string TruncateTIN(std::string_view tinType, std::string_view tin) {
    if (tinType == "N/A") return {};
    if (platform::TrimView(tin).empty()) return std::string(tin);
    if (tinType == "EIN") return "XX-XXX" + TinLastFour(tin);
    if (tinType == "SSN") return "XXX-XX-" + TinLastFour(tin);
    return std::string(tin);
}

std::string TruncateSSN(std::string_view ssn, bool appliedFor) {
    if (platform::TrimView(ssn).empty()) return appliedFor ? std::string(kAppliedForText) : std::string();
    return "XXX-XX-" + TinLastFour(ssn);
}

std::string FormatEmployeeTIN(std::string_view tinType, std::string_view tin, bool appliedFor,
                              bool unformatted) {
    if (unformatted) return std::string(tin);
    std::string result = FormatTIN(tinType, tin);
    if (platform::TrimView(result).empty()) return appliedFor ? std::string(kAppliedForText) : "000-00-0000";
    return result;
}

bool IsInvalidTIN(std::string_view tin) {
    static constexpr std::array<std::string_view, 12> kNeverIssued = {
        "000000000", "111111111", "222222222", "333333333", "444444444", "555555555",
        "666666666", "777777777", "888888888", "999999999", "123456789", "987654321"};
    const std::string_view trimmed = platform::TrimView(tin);
    if (trimmed.empty()) return false;
    const std::string_view first = trimmed.substr(0, 9);
    if (first.size() < 9) return true;
    for (const char ch : first)
        if (ch < '0' || ch > '9') return true;
    for (const std::string_view never : kNeverIssued)
        if (trimmed == never) return true;
    return false;
}

std::string XREFWhereClause(const TXREFRecordInfo& info) {
    std::string digits = info.TIN;
    KeepDigits(digits);
    // KeepDigits leaves a text of blanks alone: only real digits select by TIN.
    if (HasText(digits)) return platform::Format("WHERE TIN=\"%s\"", digits);
    return platform::Format(
        "WHERE BIRTHDATE=\"%s\" AND UPPER(FIRSTNAME)=\"%s\" AND UPPER(MIDDLEINITIAL)=\"%s\" "
        "AND UPPER(LASTNAME)=\"%s\" AND UPPER(SUFFIX)=\"%s\"",
        TinQuoteEscaped(info.BirthDate), TinQuoteEscaped(info.FirstName), TinQuoteEscaped(info.MiddleInitial),
        TinQuoteEscaped(info.LastName), TinQuoteEscaped(info.Suffix));
}

std::string ShiftEncode(std::string_view s, int seed) { return TinShift(s, static_cast<unsigned>(seed), true); }

std::string ShiftDecode(std::string_view s, int seed) { return TinShift(s, static_cast<unsigned>(seed), false); }

uint16_t HashPassword(std::string_view s) {
    const std::string upper = platform::AnsiUpperCase(platform::TrimView(s));
    unsigned sum = 0;
    unsigned position = 0;
    for (const char ch : upper) sum += static_cast<unsigned char>(ch) * ++position;
    return static_cast<uint16_t>(sum & 0xFFFFu);
}

} // namespace datamodel
