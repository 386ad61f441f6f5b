// What a roll forward of the 1095 windows carries beyond the recipient
// columns every form carries (formkit/files/roll_forward_run.h): the return's own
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

// Carried always: both windows. The return keeps its RGuid, and so each
// covered individual its return.
inline constexpr std::array<std::string_view, 16> kEmployeeRollOwn = {
    "FirstName",   "MiddleInitial", "LastName", "Suffix",     "Void", "ImportID",   "Control",     "ForeignCity",
    "ForeignState", "ForeignPostalCode", "CountryCode", "EmployeeId", "Age", "PlanStart", "SelfInsured", "RGuid",
};
inline constexpr std::array<std::string_view, 15> kResponsibleRollOwn = {
    "FirstName",   "MiddleInitial", "LastName", "Suffix",     "Void",  "ImportID", "Control", "ForeignCity",
    "ForeignState", "ForeignPostalCode", "CountryCode", "BirthDate", "OriginOfPolicy", "SponsorID", "RGuid",
};

// What a covered individual carries beside its return's RGuid (the months
// unless the new year starts empty); its name control upper-cased. A new
// row's TIN-matching request is its own.
inline constexpr std::array<std::string_view, 22> kCoveredRollCarried = {
    "ImportID", "TINType", "TIN", "BirthDate", "NameControl", "FirstName", "MiddleInitial", "LastName",
    "Suffix",   "JTD",     "Jan", "Feb",       "Mar",         "Apr",       "May",           "Jun",
    "Jul",      "Aug",     "Sep", "Oct",       "Nov",         "Dec",
};
inline constexpr std::array<std::string_view, 1> kCoveredRollUpperCased = {"NameControl"};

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
