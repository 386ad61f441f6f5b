// The texts a 1098 return prints in box 10 ("Other"): the two lines typed,
// then the real estate taxes, amortization and capital fund of a
// co-operative's shareholder, then the shareholder's ownership line
// (apartment, period occupied, shares borne).
//
// Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace forms::mortgage {

// The box 10 lines the return prints, and the widths they are cut to.
inline constexpr std::size_t kBox10Lines = 4;
inline constexpr std::size_t kBox10LineWidth = 33;
inline constexpr std::size_t kOwnershipWidth = 32;

// An amount (ten-thousandths) in the money format: "$" before it,
// thousands parted by ",", two decimals, a negative amount in parentheses.
std::string MoneyText(int64_t amount);

// A number in the general format: up to 15 significant digits, no
// trailing zeros ("250", "62.5").
std::string GeneralNumber(double value);

// What the ownership line is built of.
struct OwnershipFacts {
    bool printOwnership = false; // the client's T98PrintOwnership
    double clientTotalShares = 0;
    std::string_view apartment = {};
    double ownedFrom = 0; // day numbers of the date type
    double ownedTo = 0;
    double shares = 0;
    double maintenancePercent = 100;
};

// The ownership line: the apartment, the period as "mmddyy-mmddyy" and the
// shares borne (shares x percentage / 100), parted by blanks and cut to 32
// characters; empty unless the client prints ownership, is a co-operative,
// and the return has shares and an apartment.
std::string OwnershipText(const OwnershipFacts& facts);

// What box 10 is built of.
struct Box10Facts {
    std::string_view desc1 = {};
    std::string_view desc2 = {};
    int64_t realEstateTaxes = 0;
    int64_t amortization = 0;
    int64_t capitalReserve = 0;
    std::string_view ownership = {};
};

// The four lines of box 10: Desc1 and Desc2 when not blank, then
// "R/E TAXES ", "AMORTIZATION " and "CAPITAL FUND " with their amounts when
// not zero, then the ownership line, as many as fit; each cut to 33
// characters, the rest empty.
std::array<std::string, kBox10Lines> Box10Lines(const Box10Facts& facts);

} // namespace forms::mortgage
