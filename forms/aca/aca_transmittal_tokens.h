// The values the 1094-B and 1094-C form images print for their "~"
// tokens, as pure functions of small structs of values: the filer (name,
// EIN, address, contact), the number of forms transmitted, the signer's
// title; on the 1094-C also the designated government entity (lines 9 to
// 16, only with one), the authoritative transmittal's lines 19 to 22,
// the monthly information of page 2 (rows 23 to 35) and the other members
// of the aggregated ALE group on page 3 (rows 36 to 65).
//
// Pure functions; any thread.
#pragma once

#include "formkit/description/detail_row_tokens.h"
#include "forms/aca/aca_print_tokens.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms::aca {

// What both transmittals print of the client.
struct Aca1094Values {
    AcaClientValues Client = {};
    std::string Contact = {}, AcaTelephone = {}, Title = {};
    // The returns of the transmittal (not void, with the 1094 indicator).
    int32_t FormCount = 0;
    bool SuppressDashes = false;
};

// One row of the 1094-C's Part III: all 12 months, then each month.
struct Aca1094CMonth {
    bool MecYes = false, MecNo = false;
    int32_t FullTime = 0, Total = 0;
    bool Aggregated = false;
};

// Another member of the aggregated ALE group.
struct AcaAleMember {
    std::string Name1 = {}, Name2 = {}, EIN = {};
};

struct Aca1094CValues {
    Aca1094Values Common = {};
    bool Corrected = false, Dge = false, ATran = false, MGroup = false, Qom = false, Om98 = false;
    int32_t TotalAle = 0;
    // The designated government entity.
    std::string DName1 = {}, DName2 = {}, DEIN = {}, DStreet1 = {}, DStreet2 = {}, DCity = {};
    std::string DState = {}, DZip = {}, DZipExt = {}, DContact = {}, DTelephone = {};
    std::array<Aca1094CMonth, 13> Months{};
    std::array<AcaAleMember, 30> Members{};
    formkit::DetailRowMarks Marks{};
};

std::optional<std::string> Form1094BTokenValue(const Aca1094Values& values, std::string_view token);
std::optional<std::string> Form1094CTokenValue(const Aca1094CValues& values, std::string_view token);

// The tokens each table knows; the 1094-C's by page (1, 2, 3).
std::vector<std::string> Form1094BTokenNames();
std::vector<std::string> Form1094CTokenNames(int32_t page);

} // namespace forms::aca
