// The software vendor block of the IRS FIRE transmitter record (positions
// 518-704): this program's maker, as the IRS asks every vendor to identify
// itself. One table, so that every T record writes the same values.
#pragma once

#include <string_view>

namespace efile {

struct FireVendor {
    // Position 518: "V" for software purchased from a vendor.
    std::string_view Indicator;
    std::string_view Name;          // 519, 40
    std::string_view MailingAddress; // 559, 40
    std::string_view City;          // 599, 40
    std::string_view State;         // 639, 2
    std::string_view Zip;           // 641, 9
    std::string_view ContactName;   // 650, 40
    std::string_view ContactPhone;  // 690, 15
};

inline constexpr FireVendor kFireVendor{
    .Indicator = "V",
    .Name = "QUILLORY SOFTWARE",
    .MailingAddress = "1200 LEDGER WAY SUITE 400",
    .City = "COLUMBUS",
    .State = "OH",
    .Zip = "432150000",
    .ContactName = "QUILLORY FILING SUPPORT",
    .ContactPhone = "6145550142",
};

} // namespace efile
