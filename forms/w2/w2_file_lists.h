// The columns the W-2 and W-2c files carry, each list in the order its file
// holds it: the W-2's print-and-mail line after the filer's columns, the
// first selection of each export and the columns offered beside it, and
// the W-2's roll forward: its own columns (carried always) and its boxes
// (carried unless the new year is initialized). Both backups write every
// stored column in the table's order (the default).
//
// Constant data; any thread.
#pragma once

#include <string_view>

namespace forms::w2 {

// ---- Print and mail (the W-2 alone)

inline constexpr std::string_view kW2PrintAndMailColumns[] = {
    "Control", "TaxpayerID", "FirstName", "MiddleInitial", "LastName", "Suffix", "EmployeeFullName", "Street",
    "Street2", "City", "State", "Zip", "ZipExt", "Foreign", "ForeignStatePostalCC", "ForeignCountry", "Wages",
    "Federal", "SSWages", "SSTax", "MDWages", "MDTax", "SSTips", "AllTips", "DepCare", "NQPlans", "B12Code1",
    "B12Amt1", "B12Code2", "B12Amt2", "B12Code3", "B12Amt3", "B12Code4", "B12Amt4", "StatutoryEmployee",
    "RetirementPlan", "ThirdPartySickPay", "B14Line1", "B14Line2", "B14Line3", "B14Line4", "State1ToPrint",
    "PayerState1Number", "State1Wages", "State1Tax", "Local1Wages", "Local1Tax", "Local1", "State2ToPrint",
    "PayerState2Number", "State2Wages", "State2Tax", "Local2Wages", "Local2Tax", "Local2"};

// ---- Export

inline constexpr std::string_view kW2ExportSelected[] = {
    "LastName", "MiddleInitial", "FirstName", "Suffix", "EmployeeFullName", "Street", "Street2", "City", "State",
    "Zip", "ZipExt", "DeliveryPoint", "Foreign", "ForeignStatePostalCC", "ForeignCountry"};

inline constexpr std::string_view kW2ExportAvailable[] = {
    "Email", "Control", "EmployeeId", "NSF", "ForeignState", "ForeignPostalCode", "CountryCode", "Wages", "Federal",
    "SSWages", "SSTax", "MDWages", "MDTax", "SSTips", "AllTips", "DepCare", "Nonqual", "NonqualNot457",
    "PaymentEntity", "B12Code1", "B12Amt1", "B12Code2", "B12Amt2", "B12Code3", "B12Amt3", "B12Code4", "B12Amt4",
    "StatutoryEmployee", "RetirementPlan", "ThirdPartySickPay", "B14Line1", "B14Line2", "B14Line3", "B14Line4",
    "Reissue", "Corrected", "State1", "State1Wages", "State1Tax", "Local1", "Local1Type", "Local1Wages", "Local1Tax",
    "State2", "State2Wages", "State2Tax", "Local2", "Local2Type", "Local2Wages", "Local2Tax", "CreateDate",
    "CreateUser", "UpdateDate", "UpdateUser", "Printed", "Summary", "Mag", "AppliedFor", "TaxpayerID"};

inline constexpr std::string_view kW2cExportSelected[] = {
    "LastName", "MiddleInitial", "FirstName", "Suffix", "EmployeeFullName", "EmployeePFullName", "Street",
    "Street2", "City", "State", "Zip", "ZipExt", "Foreign", "ForeignStatePostalCC", "ForeignCountry", "TaxpayerID",
    "IncorrectSSN", "Email", "Year"};

inline constexpr std::string_view kW2cExportAvailable[] = {
    "PSTA", "PRET", "PTPS", "CSTA", "CRET", "CTPS",
    "PWages", "PFederal", "PSSWages", "PSSTax", "PMDWages", "PMDTax", "PSSTips", "PAllTips", "PDepCare", "PNonqual",
    "CWages", "CFederal", "CSSWages", "CSSTax", "CMDWages", "CMDTax", "CSSTips", "CAllTips", "CDepCare", "CNonqual",
    "PB12Code1", "PB12Amt1", "PB12Code2", "PB12Amt2", "PB12Code3", "PB12Amt3", "PB12Code4", "PB12Amt4",
    "CB12Code1", "CB12Amt1", "CB12Code2", "CB12Amt2", "CB12Code3", "CB12Amt3", "CB12Code4", "CB12Amt4",
    "PB14Line1", "PB14Line2", "PB14Line3", "PB14Line4", "CB14Line1", "CB14Line2", "CB14Line3", "CB14Line4",
    "PState1", "PState1ID", "PState1Wages", "PState1Tax", "PLocal1Wages", "PLocal1Tax", "PLocal1",
    "PState2", "PState2ID", "PState2Wages", "PState2Tax", "PLocal2Wages", "PLocal2Tax", "PLocal2",
    "CState1", "CState1ID", "CState1Wages", "CState1Tax", "CLocal1Wages", "CLocal1Tax", "CLocal1",
    "CState2", "CState2ID", "CState2Wages", "CState2Tax", "CLocal2Wages", "CLocal2Tax", "CLocal2",
    "CreateDate", "CreateUser", "UpdateDate", "UpdateUser", "Printed", "Summary", "Mag"};

// ---- Roll forward (the W-2 alone): beside the employee's SSN, address
// and e-mail, the name, control number, kind of payment and the state
// lines' states and localities always; the box 14 lines beginning "DE "
// or "DS " always too (the W-2's hook); the boxes only when the year is
// not initialized.

inline constexpr std::string_view kW2RollOwn[] = {
    "Control", "AppliedFor", "FirstName", "MiddleInitial", "LastName", "Suffix", "ForeignState",
    "ForeignPostalCode", "CountryCode", "StatutoryEmployee", "State1", "Local1", "Local1Type", "State2", "Local2",
    "Local2Type", "NSF", "PaymentEntity", "EmployeeId"};

inline constexpr std::string_view kW2RollBoxes[] = {
    "Wages", "Federal", "SSWages", "SSTax", "MDWages", "MDTax", "SSTips", "AllTips", "DepCare", "Nonqual",
    "NonqualNot457", "B12Code1", "B12Amt1", "B12Code2", "B12Amt2", "B12Code3", "B12Amt3", "B12Code4", "B12Amt4",
    "B14Line1", "B14Line2", "B14Line3", "B14Line4", "RetirementPlan", "ThirdPartySickPay", "State1Wages",
    "State1Tax", "Local1Wages", "Local1Tax", "State2Wages", "State2Tax", "Local2Wages", "Local2Tax"};

} // namespace forms::w2
