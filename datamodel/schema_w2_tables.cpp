// The W-2 family's tables: the per-client W-2 (`T0W2`) and W-2c (`TW2C`)
// return tables and the fixed-name `TW3C` with one row of W-3c data per
// client. Unlike the 1099 returns they name the employee by first name,
// middle initial, last name and suffix, use shorter street and city columns
// and have no correction columns G and C, no account and no W-9 or B-notice
// dates.
#include "datamodel/table_schema_parts.h"

namespace datamodel {

namespace {

TableSchema W2ReturnTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "T0W2",
            .PerClient = true,
            .Columns = {
                // Owner, key, control number and indicators.
                StringCol("Id", 8),
                Col("Counter", AutoInc),
                StringCol("Control", 10),
                StringCol("EmployeeId", 10),
                Col("Void", Boolean),
                Col("Reissue", Boolean),
                Col("Corrected", Boolean),
                Col("Printed", Boolean),
                Col("Summary", Boolean),
                Col("Mag", Boolean),
                Col("Foreign", Boolean),
                Col("AppliedFor", Boolean),
                // Employee: SSN, name and address.
                StringCol("TINType", 3),
                StringCol("TIN", 9),
                StringCol("FirstName", 15),
                StringCol("MiddleInitial", 1),
                StringCol("LastName", 20),
                StringCol("Suffix", 3),
                StringCol("PaymentEntity", 7),
                Col("NSF", Boolean),
                StringCol("Street", 37),
                StringCol("Street2", 37),
                StringCol("City", 19),
                StringCol("State", 2),
                StringCol("Zip", 5),
                StringCol("ZipExt", 4),
                StringCol("DeliveryPoint", 2),
                StringCol("ForeignState", 18),
                StringCol("ForeignPostalCode", 10),
                StringCol("CountryCode", 2),
                // Boxes 1 to 11.
                Col("Wages", Currency),
                Col("Federal", Currency),
                Col("SSWages", Currency),
                Col("SSTax", Currency),
                Col("MDWages", Currency),
                Col("MDTax", Currency),
                Col("SSTips", Currency),
                Col("AllTips", Currency),
                Col("DepCare", Currency),
                Col("Nonqual", Currency),
                Col("NonqualNot457", Currency),
                // Box 12: four code and amount pairs.
                StringCol("B12Code1", 2),
                Col("B12Amt1", Currency),
                StringCol("B12Code2", 2),
                Col("B12Amt2", Currency),
                StringCol("B12Code3", 2),
                Col("B12Amt3", Currency),
                StringCol("B12Code4", 2),
                Col("B12Amt4", Currency),
                // Box 14 lines and the box 13 check boxes.
                StringCol("B14Line1", 16),
                StringCol("B14Line2", 16),
                StringCol("B14Line3", 16),
                StringCol("B14Line4", 16),
                Col("StatutoryEmployee", Boolean),
                Col("RetirementPlan", Boolean),
                Col("ThirdPartySickPay", Boolean),
                // Boxes 15 to 20, two states with one locality each.
                StringCol("State1", 2),
                Col("State1Wages", Currency),
                Col("State1Tax", Currency),
                StringCol("Local1", 7),
                StringCol("Local1Type", 1),
                Col("Local1Wages", Currency),
                Col("Local1Tax", Currency),
                StringCol("State2", 2),
                Col("State2Wages", Currency),
                Col("State2Tax", Currency),
                StringCol("Local2", 7),
                StringCol("Local2Type", 1),
                Col("Local2Wages", Currency),
                Col("Local2Tax", Currency),
                // Creation and update stamps, TIN matching, e-mail, GUID and notes.
                Col("CreateDate", DateTime),
                StringCol("CreateUser", 15),
                Col("UpdateDate", DateTime),
                StringCol("UpdateUser", 15),
                StringCol("BulkTinResult", 1),
                Col("BulkTinId", Integer),
                StringCol("Email", 40),
                Col("CreateDay", Date),
                Col("UpdateDay", Date),
                StringCol("RGuid", 38),
                MemoCol("Notes", 128),
            },
            .Indexes = {
                {"IX_DEFAULT", "Counter", Primary},
                {"IX_TIN", "TIN", CaseInsensitive},
                {"IX_CONTROL", "Control;LastName;FirstName;MiddleInitial", CaseInsensitive},
                {"IX_NAME", "LastName;FirstName;MiddleInitial", CaseInsensitive},
                {"IX_STATE", "State;LastName;FirstName;MiddleInitial", CaseInsensitive},
                {"IX_ZIP", "Zip;ZipExt;DeliveryPoint;LastName;FirstName;MiddleInitial", CaseInsensitive},
                {"IX_ENTITY", "PaymentEntity;LastName", CaseInsensitive},
                {"IX_ENTITYC", "PaymentEntity;Control", CaseInsensitive},
                {"IX_EMPID", "EmployeeId", CaseInsensitive},
                {"IX_LOCAL1", "Local1;LastName", CaseInsensitive},
            }};
}

// Every box occurs twice: the previously reported value (prefix P), then the
// correct one (prefix C).
TableSchema W2cReturnTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "TW2C",
            .PerClient = true,
            .Columns = {
                // Owner, key and indicators.
                StringCol("Id", 8),
                Col("Counter", AutoInc),
                Col("Void", Boolean),
                Col("Printed", Boolean),
                Col("Summary", Boolean),
                Col("Mag", Boolean),
                // Year corrected; the employee's name (correct and previously reported),
                // address and previously reported SSN.
                Col("Year", SmallInt),
                StringCol("SSN", 9),
                StringCol("FirstName", 15),
                StringCol("PFirstName", 15),
                StringCol("MiddleInitial", 1),
                StringCol("PMiddleInitial", 1),
                StringCol("LastName", 20),
                StringCol("PLastName", 20),
                StringCol("Suffix", 3),
                StringCol("Street", 34),
                StringCol("Street2", 34),
                StringCol("City", 17),
                StringCol("State", 2),
                StringCol("Zip", 5),
                StringCol("ZipExt", 4),
                Col("Foreign", Boolean),
                StringCol("ForeignState", 18),
                StringCol("ForeignPostalCode", 10),
                StringCol("CountryCode", 2),
                StringCol("IncorrectSSN", 9),
                // Previously reported boxes 1 to 20.
                Col("PWages", Currency),
                Col("PFederal", Currency),
                Col("PSSWages", Currency),
                Col("PSSTax", Currency),
                Col("PMDWages", Currency),
                Col("PMDTax", Currency),
                Col("PSSTips", Currency),
                Col("PAllTips", Currency),
                Col("PAdvEIC", Currency),
                Col("PDepCare", Currency),
                Col("PNonqual", Currency),
                StringCol("PB12Code1", 2),
                Col("PB12Amt1", Currency),
                StringCol("PB12Code2", 2),
                Col("PB12Amt2", Currency),
                StringCol("PB12Code3", 2),
                Col("PB12Amt3", Currency),
                StringCol("PB12Code4", 2),
                Col("PB12Amt4", Currency),
                Col("PSTA", Boolean),
                Col("PRET", Boolean),
                Col("PTPS", Boolean),
                StringCol("PB14Line1", 16),
                StringCol("PB14Line2", 16),
                StringCol("PB14Line3", 16),
                StringCol("PB14Line4", 16),
                StringCol("PState1", 2),
                StringCol("PState1ID", 15),
                Col("PState1Wages", Currency),
                Col("PState1Tax", Currency),
                Col("PLocal1Wages", Currency),
                Col("PLocal1Tax", Currency),
                StringCol("PLocal1", 10),
                StringCol("PState2", 2),
                StringCol("PState2ID", 15),
                Col("PState2Wages", Currency),
                Col("PState2Tax", Currency),
                Col("PLocal2Wages", Currency),
                Col("PLocal2Tax", Currency),
                StringCol("PLocal2", 10),
                // Correct boxes 1 to 20.
                Col("CWages", Currency),
                Col("CFederal", Currency),
                Col("CSSWages", Currency),
                Col("CSSTax", Currency),
                Col("CMDWages", Currency),
                Col("CMDTax", Currency),
                Col("CSSTips", Currency),
                Col("CAllTips", Currency),
                Col("CAdvEIC", Currency),
                Col("CDepCare", Currency),
                Col("CNonqual", Currency),
                StringCol("CB12Code1", 2),
                Col("CB12Amt1", Currency),
                StringCol("CB12Code2", 2),
                Col("CB12Amt2", Currency),
                StringCol("CB12Code3", 2),
                Col("CB12Amt3", Currency),
                StringCol("CB12Code4", 2),
                Col("CB12Amt4", Currency),
                Col("CSTA", Boolean),
                Col("CRET", Boolean),
                Col("CTPS", Boolean),
                StringCol("CB14Line1", 16),
                StringCol("CB14Line2", 16),
                StringCol("CB14Line3", 16),
                StringCol("CB14Line4", 16),
                StringCol("CState1", 2),
                StringCol("CState1ID", 15),
                Col("CState1Wages", Currency),
                Col("CState1Tax", Currency),
                Col("CLocal1Wages", Currency),
                Col("CLocal1Tax", Currency),
                StringCol("CLocal1", 10),
                StringCol("CState2", 2),
                StringCol("CState2ID", 15),
                Col("CState2Wages", Currency),
                Col("CState2Tax", Currency),
                Col("CLocal2Wages", Currency),
                Col("CLocal2Tax", Currency),
                StringCol("CLocal2", 10),
                // Creation and update stamps, TIN matching, e-mail, GUID and notes.
                Col("CreateDate", DateTime),
                StringCol("CreateUser", 15),
                Col("UpdateDate", DateTime),
                StringCol("UpdateUser", 15),
                StringCol("BulkTinResult", 1),
                Col("BulkTinId", Integer),
                StringCol("Email", 40),
                Col("CreateDay", Date),
                Col("UpdateDay", Date),
                StringCol("RGuid", 38),
                MemoCol("Notes", 128),
            },
            .Indexes = {
                {"IX_DEFAULT", "Counter", Primary},
                {"IX_TIN", "SSN", CaseInsensitive},
                {"IX_STATE", "State;LastName;FirstName;MiddleInitial", CaseInsensitive},
                {"IX_NAME", "LastName;FirstName;MiddleInitial", CaseInsensitive},
                {"IX_ZIP", "Zip;ZipExt;LastName;FirstName;MiddleInitial", CaseInsensitive},
                {"IX_PSTATE1", "PState1;LastName;FirstName;MiddleInitial", CaseInsensitive},
            }};
}

// One row per client, found by `Id`; nothing in the schema keeps a client
// to one row.
TableSchema W3cDataTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "TW3C",
            .Columns = {
                StringCol("Id", 8),
                Col("Counter", AutoInc),
                StringCol("IncorrectEIN", 11),
                StringCol("IncorrectEstablishment", 4),
                StringCol("IncorrectEmployerType", 1),
                StringCol("IncorrectEmployerKind", 1),
                StringCol("DecreasesLine1", 60),
                StringCol("DecreasesLine2", 60),
                Col("Adjustment", Boolean),
                Col("DateFiled", Date),
                Col("PSickPay", Currency),
                Col("CSickPay", Currency),
            },
            .Indexes = {
                {"IX_DEFAULT", "Counter", Primary},
                // Spelled in upper case; matches the column `Id`.
                {"IX_ID", "ID", CaseInsensitive},
            }};
}

} // namespace

std::vector<TableSchema> MakeW2FamilySchemas() {
    std::vector<TableSchema> tables;
    tables.reserve(3);
    tables.push_back(W2ReturnTable());
    tables.push_back(W2cReturnTable());
    tables.push_back(W3cDataTable());
    return tables;
}

} // namespace datamodel
