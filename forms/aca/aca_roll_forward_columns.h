// What a roll forward of the 1095 windows carries beyond the recipient
// columns every form carries (formkit/roll_forward_run.h): the return's own
// columns always, its months of coverage or monthly offer grid unless
// "Initialize for a new calendar year." is checked, and the covered
// individuals' months under the same choice. The carried recipient
// columns come first in formkit; these lists are the forms' data.
//
// Constant data; any thread.
#pragma once

#include <array>
#include <string_view>

namespace forms::aca {

// Carried always: both windows.
inline constexpr std::array<std::string_view, 15> kEmployeeRollOwn = {
    "FirstName",   "MiddleInitial", "LastName", "Suffix",     "Void", "ImportID",   "Control",     "ForeignCity",
    "ForeignState", "ForeignPostalCode", "CountryCode", "EmployeeId", "Age", "PlanStart", "SelfInsured",
};
inline constexpr std::array<std::string_view, 14> kResponsibleRollOwn = {
    "FirstName",   "MiddleInitial", "LastName", "Suffix",     "Void",  "ImportID", "Control", "ForeignCity",
    "ForeignState", "ForeignPostalCode", "CountryCode", "BirthDate", "OriginOfPolicy", "SponsorID",
};

// Carried unless the new year starts empty: the 1095-C grid (offer, cost,
// safe-harbor and ZIP code of every month) and the months of coverage.
inline constexpr std::array<std::string_view, 52> kEmployeeRollGrid = {
    "JTDC", "JanC", "FebC", "MarC", "AprC", "MayC", "JunC", "JulC", "AugC", "SepC", "OctC", "NovC", "DecC",
    "JTDP", "JanP", "FebP", "MarP", "AprP", "MayP", "JunP", "JulP", "AugP", "SepP", "OctP", "NovP", "DecP",
    "JTDH", "JanH", "FebH", "MarH", "AprH", "MayH", "JunH", "JulH", "AugH", "SepH", "OctH", "NovH", "DecH",
    "JTDZ", "JanZ", "FebZ", "MarZ", "AprZ", "MayZ", "JunZ", "JulZ", "AugZ", "SepZ", "OctZ", "NovZ", "DecZ",
};
inline constexpr std::array<std::string_view, 13> kCoverageRollMonths = {
    "JTD", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
};

} // namespace forms::aca
