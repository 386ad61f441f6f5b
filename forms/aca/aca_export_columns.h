// File > Export of the 1095 windows' master rows (the employees of 1095-C,
// the responsible individuals of 1095-B): the fields the export selects at
// first, in their order, and those it offers beside them. The SSN (TIN),
// the record keys and the notes are neither.
//
// Constant data; any thread.
#pragma once

#include <array>
#include <string_view>

namespace forms::aca {

// 1095-C: the name and address, Control, EmployeeId, then for each month
// row (all 12 months, January .. December) its offer, cost, safe-harbor
// and ZIP code.
inline constexpr std::array<std::string_view, 65> kEmployeeExportSelected = {
    "FirstName", "MiddleInitial", "LastName", "Suffix", "Street", "Street2", "City", "State",
    "Zip", "ZipExt", "DeliveryPoint", "Control", "EmployeeId", "JTDC", "JTDP", "JTDH",
    "JTDZ", "JanC", "JanP", "JanH", "JanZ", "FebC", "FebP", "FebH",
    "FebZ", "MarC", "MarP", "MarH", "MarZ", "AprC", "AprP", "AprH",
    "AprZ", "MayC", "MayP", "MayH", "MayZ", "JunC", "JunP", "JunH",
    "JunZ", "JulC", "JulP", "JulH", "JulZ", "AugC", "AugP", "AugH",
    "AugZ", "SepC", "SepP", "SepH", "SepZ", "OctC", "OctP", "OctH",
    "OctZ", "NovC", "NovP", "NovH", "NovZ", "DecC", "DecP", "DecH",
    "DecZ",
};
inline constexpr std::array<std::string_view, 20> kEmployeeExportOffered = {
    "NameControl", "Foreign", "ForeignCity", "ForeignState", "ForeignPostalCode", "CountryCode", "Age", "PlanStart",
    "SelfInsured", "Email", "CreateDate", "CreateUser", "UpdateDate", "UpdateUser", "CreateDay", "UpdateDay",
    "Printed", "Summary", "Mag", "TaxpayerID",
};

// 1095-B: the name and address, then the months of coverage.
inline constexpr std::array<std::string_view, 24> kResponsibleExportSelected = {
    "FirstName", "MiddleInitial", "LastName", "Suffix", "Street", "Street2", "City", "State",
    "Zip", "ZipExt", "DeliveryPoint", "JTD", "Jan", "Feb", "Mar", "Apr",
    "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
};
inline constexpr std::array<std::string_view, 21> kResponsibleExportOffered = {
    "Control", "BirthDate", "NameControl", "Foreign", "ForeignCity", "ForeignState", "ForeignPostalCode", "CountryCode",
    "OriginOfPolicy", "SponsorID", "Email", "CreateDate", "CreateUser", "UpdateDate", "UpdateUser", "CreateDay",
    "UpdateDay", "Printed", "Summary", "Mag", "TaxpayerID",
};

} // namespace forms::aca
