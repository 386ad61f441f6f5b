// Box 7 of the 1099-R: the distribution codes it takes, one character or
// two, written out code by code; whether a stored code is one of them; and
// whether a return prints its taxable amount as zero rather than blank.
//
// Constant data and pure functions; any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace forms::retirement {

// Every code box 7 takes. A code alone: 1 to 9 but 8 with a partner only
// optional, E, F, N, Q, R, S, T, B, C, G, H, J, L, M, P, U, W; and the pairs
// each first character allows. A, D and K are never alone.
inline constexpr std::string_view kDistributionCodes[] = {
    // alone only
    "5", "9", "E", "F", "N", "Q", "R", "S", "T",
    // alone or with a second character
    "1", "18", "1B", "1D", "1K", "1L", "1M", "1P",
    "2", "28", "2B", "2D", "2K", "2L", "2M", "2P",
    "3", "3D",
    "4", "48", "4A", "4B", "4D", "4G", "4H", "4K", "4L", "4M", "4P",
    "6", "6W",
    "7", "7A", "7B", "7D", "7K", "7L", "7M",
    "8", "81", "82", "84", "8B", "8J", "8K",
    "B", "B1", "B2", "B4", "B7", "B8", "BG", "BL", "BM", "BP", "BU",
    "C", "CD",
    "G", "G4", "GB", "GK",
    "H", "H4",
    "J", "J8", "JP",
    "L", "L1", "L2", "L4", "L7", "LB",
    "M", "M1", "M2", "M4", "M7", "MB",
    "P", "P1", "P2", "P4", "PB", "PJ",
    "U", "UB",
    "W", "W6",
    // never alone
    "A4", "A7",
    "D1", "D2", "D3", "D4", "D7", "DC",
    "K1", "K2", "K4", "K7", "K8", "KG",
};

// Whether the stored `code` is a code box 7 refuses: not blank (after
// trimming) and none of kDistributionCodes.
bool IsBadDistributionCode(std::string_view code);

// Whether the taxable amount (box 2a) prints as zero rather than blank:
// never for a blank code; always for a code holding 6, G, H, N, R or W; for
// the codes 8 and J only with a gross distribution (`gross`, in
// ten-thousandths) above zero.
bool PrintZeroTaxable(std::string_view code, int64_t gross);

} // namespace forms::retirement
