// The 1098 image tokens whose values are worked out from the return and
// the client (see form_1098_hooks.h): box 8's property lines, empty while
// box 7 says the property is the borrower's address; box 9's number of
// properties, shown only above one; box 10's four lines (box10_lines.h)
// and its first two on the preprinted form; the payer's address without the
// apartment when the client leaves it out (form_1098_recipient_tokens.h).
#include "forms/mortgage/box10_lines.h"
#include "forms/mortgage/form_1098_hooks.h"
#include "forms/mortgage/form_1098_recipient_tokens.h"

#include "platform/datetime/date_time_text.h"
#include "platform/text/trim.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace forms::mortgage {
namespace {

constexpr std::array<std::string_view, 5> kPropertyTokens = {"~8.1", "~8.2", "~8.3", "~8.4", "~8.5"};
constexpr std::array<std::string_view, 5> kPropertyColumns = {"PropertyAddress1", "PropertyAddress2",
                                                              "PropertyAddress3", "PropertyAddress4",
                                                              "PropertyAddress5"};
constexpr std::array<std::string_view, kBox10Lines> kBox10Tokens = {"~10.1", "~10.2", "~10.3", "~10.4"};
// Box 10's first two lines on the preprinted form, cut to 25 characters:
// in the form's font while both are at most 20 characters long, else in the
// small font (the "S" tokens), each pair drawing nothing in the other case.
constexpr std::array<std::string_view, 2> kPreprintedBox10Tokens = {"~P10.1", "~P10.2"};
constexpr std::array<std::string_view, 2> kPreprintedBox10SmallTokens = {"~P10.1S", "~P10.2S"};
constexpr std::size_t kPreprintedBox10Width = 25;
constexpr std::size_t kPreprintedBox10LongLength = 20;

// A number column's text as a number; 0 when it is none.
double NumberOf(const formkit::RecordView& record, std::string_view field) {
    const std::string text = platform::TrimStr(record.Text(field));
    if (text.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' ? value : 0;
}

// A date column's day number; 0 when it has no date.
double DayOf(const formkit::RecordView& record, std::string_view field) {
    platform::TDateTime day = 0;
    const std::string text = platform::TrimStr(record.Text(field));
    return !text.empty() && platform::TryStrToDate(text, day) ? static_cast<double>(day) : 0;
}

std::array<std::string, kBox10Lines> Box10LinesOf(const formkit::RecordView& record,
                                                  const formkit::RecordView& client) {
    const std::string apartment = record.Text("Apartment");
    const std::string ownership = OwnershipText({.printOwnership = client.Flag("T98PrintOwnership"),
                                                 .clientTotalShares = NumberOf(client, "T98TotalShares"),
                                                 .apartment = apartment,
                                                 .ownedFrom = DayOf(record, "OwnedFrom"),
                                                 .ownedTo = DayOf(record, "OwnedTo"),
                                                 .shares = NumberOf(record, "TotalShares"),
                                                 .maintenancePercent = NumberOf(record, "MntPaidPct")});
    const std::string desc1 = record.Text("Desc1");
    const std::string desc2 = record.Text("Desc2");
    return Box10Lines({.desc1 = desc1,
                       .desc2 = desc2,
                       .realEstateTaxes = record.Amount("RETax"),
                       .amortization = record.Amount("Amortization"),
                       .capitalReserve = record.Amount("CapitalReserve"),
                       .ownership = ownership});
}

} // namespace

std::optional<std::string> Form1098Hooks::TokenValue(const formkit::RecordView& record,
                                                     const formkit::RecordView& client,
                                                     const formkit::FormDescription& /*form*/,
                                                     std::string_view token) const {
    for (std::size_t line = 0; line < kPropertyTokens.size(); ++line) {
        if (token != kPropertyTokens[line]) continue;
        if (record.Flag("PropertyIndicator")) return std::string();
        return platform::TrimStr(record.Text(kPropertyColumns[line]));
    }
    if (token == "~9") {
        const double count = NumberOf(record, "NumProperties");
        return count > 1 ? std::to_string(static_cast<int64_t>(count)) : std::string();
    }
    for (std::size_t line = 0; line < kBox10Tokens.size(); ++line)
        if (token == kBox10Tokens[line]) return Box10LinesOf(record, client)[line];
    for (std::size_t line = 0; line < kPreprintedBox10Tokens.size(); ++line) {
        const bool small = token == kPreprintedBox10SmallTokens[line];
        if (!small && token != kPreprintedBox10Tokens[line]) continue;
        const std::array<std::string, kBox10Lines> lines = Box10LinesOf(record, client);
        const bool anyLong = lines[0].size() > kPreprintedBox10LongLength || lines[1].size() > kPreprintedBox10LongLength;
        if (small != anyLong) return std::string();
        return lines[line].substr(0, kPreprintedBox10Width);
    }
    if (std::optional<std::string> value = Form1098RecipientTokenValue(record, client, token)) return value;
    return std::nullopt;
}

} // namespace forms::mortgage
