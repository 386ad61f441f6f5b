// The texts of box 10 of a 1098 return (see box10_lines.h).
#include "forms/mortgage/box10_lines.h"

#include "platform/datetime/date_time.h"
#include "platform/text/trim.h"

#include <cstdio>
#include <vector>

namespace forms::mortgage {
namespace {

std::string Cut(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

// A date as "mmddyy".
std::string ShortDate(double day) {
    int year = 0, month = 0, dayOfMonth = 0;
    platform::DecodeDate(day, year, month, dayOfMonth);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", month, dayOfMonth, year % 100);
    return text;
}

} // namespace

std::string MoneyText(int64_t amount) {
    const bool negative = amount < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    const uint64_t cents = (magnitude + 50) / 100;
    std::string whole = std::to_string(cents / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ",");
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02u", static_cast<unsigned>(cents % 100));
    const std::string text = "$" + whole + "." + fraction;
    return negative ? "(" + text + ")" : text;
}

std::string GeneralNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string OwnershipText(const OwnershipFacts& facts) {
    const std::string apartment = platform::TrimStr(facts.apartment);
    if (!facts.printOwnership || !(facts.clientTotalShares > 0) || !(facts.shares > 0) || apartment.empty())
        return {};
    // The apartment as stored, untrimmed at its start.
    return Cut(std::string(facts.apartment) + " " + ShortDate(facts.ownedFrom) + "-" + ShortDate(facts.ownedTo) +
                   " " + GeneralNumber(facts.shares * (facts.maintenancePercent / 100)),
               kOwnershipWidth);
}

std::array<std::string, kBox10Lines> Box10Lines(const Box10Facts& facts) {
    std::vector<std::string> lines;
    for (const std::string_view typed : {facts.desc1, facts.desc2})
        if (!platform::TrimStr(typed).empty()) lines.emplace_back(typed);
    const std::size_t firstFree = lines.size();
    lines.resize(firstFree + kBox10Lines);
    std::size_t next = firstFree;
    const auto fill = [&](std::string text) {
        if (next < lines.size()) lines[next++] = std::move(text);
    };
    if (facts.realEstateTaxes != 0) fill("R/E TAXES " + MoneyText(facts.realEstateTaxes));
    if (facts.amortization != 0) fill("AMORTIZATION " + MoneyText(facts.amortization));
    if (facts.capitalReserve != 0) fill("CAPITAL FUND " + MoneyText(facts.capitalReserve));
    if (!facts.ownership.empty()) fill(std::string(facts.ownership));
    std::array<std::string, kBox10Lines> shown;
    for (std::size_t i = 0; i < kBox10Lines; ++i) shown[i] = Cut(lines[i], kBox10LineWidth);
    return shown;
}

} // namespace forms::mortgage
