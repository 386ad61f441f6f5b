// The 1099-CAP and 1099-LTC windows' hooks (see cap_patr_ltc_hooks.h).
#include "forms/cap_patr_ltc/cap_patr_ltc_hooks.h"

#include "datamodel/text_routines.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_dot_matrix.h"
#include "datamodel/tin_routines.h"
#include "platform/text/trim.h"

#include <charconv>
#include <cstdint>

namespace forms::cap_patr_ltc {
namespace {

std::string Trimmed(const formkit::RecordView& record, std::string_view field) {
    return platform::TrimStr(record.Text(field));
}

// The recipient's city line: the foreign line, else city, state and ZIP
// code in 40 characters.
std::string RecipientCityLine(const formkit::RecordView& record) {
    if (record.Flag("Foreign")) return Trimmed(record, "Street3");
    return platform::TrimStr(datamodel::FormatCityStateZip40(Trimmed(record, "City"), Trimmed(record, "State"),
                                                             Trimmed(record, "Zip"), Trimmed(record, "ZipExt")));
}

// The count of shares right-aligned in eight places; nothing for none.
std::string SharesText(const formkit::RecordView& record) {
    const std::string text = Trimmed(record, "Shares");
    int64_t shares = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shares);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || shares == 0) return {};
    std::string digits = std::to_string(shares);
    if (digits.size() < 8) digits.insert(0, 8 - digits.size(), ' ');
    return digits;
}

// The value of "~X.n" (n from 1 to 6) of `lines`; std::nullopt for another
// token.
std::optional<std::string> NumberedLine(std::string_view token, std::string_view prefix,
                                        const std::array<std::string, 6>& lines) {
    if (token.size() != prefix.size() + 1 || !token.starts_with(prefix)) return std::nullopt;
    const char n = token.back();
    if (n < '1' || n > '6') return std::nullopt;
    return lines[static_cast<std::size_t>(n - '1')];
}

} // namespace

std::array<std::string, 6> InsuredAddressLines(const formkit::RecordView& record) {
    const std::string zip = Trimmed(record, "InsZip");
    const std::string code = zip.size() > 5 ? zip.substr(0, 5) : zip;
    const std::string extension = zip.size() > 5 ? zip.substr(5) : std::string();
    const std::string cityLine =
        record.Flag("Foreign")
            ? Trimmed(record, "InsStreet3")
            : platform::TrimStr(datamodel::FormatCityStateZipFull(Trimmed(record, "InsCity"),
                                                                  Trimmed(record, "InsState"), code, extension));
    std::array<std::string, 6> lines;
    std::size_t next = 0;
    for (std::string line : {Trimmed(record, "InsName1"), Trimmed(record, "InsName2"), Trimmed(record, "InsStreet"),
                             Trimmed(record, "InsStreet2"), cityLine})
        if (!line.empty()) lines[next++] = std::move(line);
    return lines;
}

std::optional<std::string> CapHooks::TokenValue(const formkit::RecordView& record,
                                                const formkit::RecordView& /*client*/,
                                                const formkit::FormDescription& /*form*/,
                                                std::string_view token) const {
    if (token == "~S.4") return RecipientCityLine(record);
    if (token == "~3") return SharesText(record);
    return std::nullopt;
}

std::optional<std::string> LtcHooks::TokenValue(const formkit::RecordView& record,
                                                const formkit::RecordView& /*client*/,
                                                const formkit::FormDescription& /*form*/,
                                                std::string_view token) const {
    if (token == "~S.4") return RecipientCityLine(record);
    if (token == "~IN.3") {
        if (record.Flag("Foreign")) return Trimmed(record, "InsStreet3");
        return platform::TrimStr(datamodel::FormatCityStateZip40(Trimmed(record, "InsCity"),
                                                                 Trimmed(record, "InsState"),
                                                                 Trimmed(record, "InsZip"), ""));
    }
    // The dot-matrix form's insured city line: "CITY, ST ZIP".
    if (token == kDotInsuredCityToken) {
        if (record.Flag("Foreign")) return Trimmed(record, "InsStreet3");
        return Trimmed(record, "InsCity") + ", " + Trimmed(record, "InsState") + " " + Trimmed(record, "InsZip");
    }
    // The insured's TIN as the window shows it (an SSN, truncated while the
    // window truncates TINs), else as an SSN.
    if (token == "~ITIN") {
        const std::string shown = Trimmed(record, "InsuredSSN");
        return !shown.empty() ? shown : datamodel::FormatTIN("SSN", Trimmed(record, "InsTIN"));
    }
    return NumberedLine(token, "~I.", InsuredAddressLines(record));
}

const CapHooks kCapHooks;
const LtcHooks kLtcHooks;

} // namespace forms::cap_patr_ltc
