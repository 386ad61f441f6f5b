// The shared tables of the year database, in the order the data module
// creates the missing ones when it opens the database: program settings,
// the country and state lists, the client table and the clients' state ids
// and ALE group members, plan sponsors, user sessions, postage indicia, the
// ACA transmission log, the Pennsylvania REV-1667 totals, the transmitters
// and the recipient and employee masters. All have fixed names.
#include "datamodel/table_schema_parts.h"

namespace datamodel {

namespace {

// One row of program-wide settings, keyed by the database alias.
TableSchema SharedProgramSettingsTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "ProgramSettings",
            .Columns = {
                StringCol("DatabaseID", 32),
                StringCol("ApplicationPassword", 32),
                Col("BatchCounter", Integer),
            },
            .Indexes = {{"IX_ID", "DatabaseID", Primary}}};
}

// The country list offered for foreign addresses.
TableSchema SharedCountryTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "Country",
            .Columns = {
                Col("Counter", AutoInc),
                StringCol("Country", 32),
                StringCol("Code", 2),
            },
            .Indexes = {
                {"COUNTRY", "Counter", Primary},
                {"IX_COUNTRY", "Country", CaseInsensitive},
                {"IX_CODE", "Code", CaseInsensitive},
            }};
}

// `States` (every state code) and `CFSPPS` (the states of the combined
// federal/state filing program) share one layout; only the table name and
// the name of the key index differ.
TableSchema SharedStateListTable(std::string name, std::string keyIndex) {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = std::move(name),
            .Columns = {
                StringCol("Id", 2),
                StringCol("Name", 20),
                StringCol("CFSP", 2),
                StringCol("FIPSCode", 2),
            },
            .Indexes = {
                {std::move(keyIndex), "Id", Primary},
                {"IX_NAME", "Name", CaseInsensitive},
            }};
}

// A client's state identification numbers, one row per client and state.
TableSchema SharedCsidTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "CSID",
            .Columns = {
                StringCol("ClientID", 8),
                StringCol("State", 2),
                StringCol("StateID", 15),
                Col("StateIndicator", Boolean),
            },
            .Indexes = {{"CSID", "ClientID;State", Primary}}};
}

// The other members of a client's aggregated ALE group. The only descending
// index of the database lists a client's members with the largest employee
// count first.
TableSchema SharedAleGroupTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "ALEGroup",
            .Columns = {
                Col("Counter", AutoInc),
                StringCol("ClientID", 8),
                Col("MFTE", Integer),
                StringCol("Name1", 35),
                StringCol("Name2", 35),
                StringCol("NameControl", 4),
                StringCol("TIN", 9),
            },
            .Indexes = {
                {"IX_DEFAULT", "Counter", Primary},
                {"ALEGROUP", "ClientID;MFTE", DescendingCaseInsensitive},
            }};
}

// Plan sponsors that 1095-B returns refer to.
TableSchema SharedSponsorTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "Sponsor",
            .Columns = {
                StringCol("Id", 8),
                StringCol("EIN", 9),
                StringCol("Name1", 40),
                StringCol("Name2", 40),
                StringCol("Street1", 40),
                StringCol("Street2", 40),
                StringCol("City", 25),
                Col("Foreign", Boolean),
                StringCol("State", 2),
                StringCol("Zip", 5),
                StringCol("ZipExt", 4),
                StringCol("ForeignState", 25),
                StringCol("PostalCode", 15),
                StringCol("CountryCode", 2),
                StringCol("Telephone", 15),
            },
            .Indexes = {
                {"SPONSOR", "Id", Primary},
                {"IX_NAME", "Name1", CaseInsensitive},
            }};
}

// One row per running session of the program.
TableSchema SharedActiveUsersTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "ActiveUsers",
            .Columns = {
                StringCol("UserID", 32),
                StringCol("ClientID", 8),
                Col("LogonDate", DateTime),
                StringCol("MyGuid", 38),
                Col("LogOff", Boolean),
                StringCol("MsgFrom", 32),
            },
            .Indexes = {
                {"IX_MYGUID", "MyGuid", Primary},
                {"IX_USERID", "UserID;LogonDate", CaseInsensitive},
            }};
}

// Postage indicia, Intelligent Mail barcode ids and the ZIP-code lookup
// setting; one row.
TableSchema SharedIndiciaTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "Indicia",
            .Columns = {
                Col("Counter", AutoInc),
                Col("Active", Boolean),
                StringCol("ASE", 1),
                StringCol("Line1", 20),
                StringCol("Line2", 20),
                StringCol("Line3", 20),
                StringCol("Line4", 20),
                StringCol("Line5", 20),
                StringCol("IMBBID", 2),
                StringCol("IMBSID", 3),
                StringCol("IMBMID", 9),
                Col("SerialNumber", Integer),
                Col("ZipCodesDotCom", Boolean),
                StringCol("YourAPIKey", 30),
            },
            .Indexes = {{"IX_DEFAULT", "Counter", Primary}}};
}

// One row per ACA AIR transmittal file added to the manifesting window.
TableSchema SharedTransmissionsTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "Transmissions",
            .Columns = {
                Col("Counter", AutoInc),
                StringCol("Id", 8),
                StringCol("TaxYear", 4),
                StringCol("FormType", 10),
                StringCol("FilePath", 128),
                StringCol("FileSpec", 64),
                Col("TotalPayees", Integer),
                Col("TotalPayers", Integer),
                Col("FileSize", Integer),
                StringCol("FType", 1),
                StringCol("TType", 1),
                StringCol("TCC", 5),
                StringCol("UUID", 64),
                StringCol("MD5CheckSum", 40),
                StringCol("SHA256CheckSum", 64),
                StringCol("TimeStamp", 24),
                StringCol("ReceiptID", 64),
                StringCol("OReceiptID", 64),
                StringCol("TStatus", 1),
                MemoCol("Notes", 240),
            },
            .Indexes = {
                {"IX_DEFAULT", "Counter", Primary},
                {"IX_CLIENT", "Id;ReceiptID;FileSpec", CaseInsensitive},
            }};
}

// Pennsylvania REV-1667 figures per client. In each group of four, E counts
// the forms filed through myPATH, O the forms filed otherwise, C is the
// compensation and T the tax withheld; then the quarterly reconciliation.
TableSchema SharedPa1667Table() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "PA1667",
            .Columns = {
                StringCol("Id", 8),
                Col("Counter", AutoInc),
                Col("W2E", Integer),
                Col("W2O", Integer),
                Col("W2C", Currency),
                Col("W2T", Currency),
                Col("T9ME", Integer),
                Col("T9MO", Integer),
                Col("T9MC", Currency),
                Col("T9MT", Currency),
                Col("T9NE", Integer),
                Col("T9NO", Integer),
                Col("T9NC", Currency),
                Col("T9NT", Currency),
                Col("T9RE", Integer),
                Col("T9RO", Integer),
                Col("T9RC", Currency),
                Col("T9RT", Currency),
                Col("Q1C", Currency),
                Col("Q1T", Currency),
                Col("Q2C", Currency),
                Col("Q2T", Currency),
                Col("Q3C", Currency),
                Col("Q3T", Currency),
                Col("Q4C", Currency),
                Col("Q4T", Currency),
                Col("Amended", Boolean),
            },
            .Indexes = {
                {"IX_DEFAULT", "Counter", Primary},
                // Spelled in upper case; matches the column `Id`.
                {"IX_ID", "ID", CaseInsensitive},
            }};
}

// The IRS FIRE transmitter and the SSA submitter. No key: nothing stops a
// second row.
TableSchema SharedTransmitterTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "Transmitter",
            .Columns = {
                // IRS FIRE transmitter: control codes, production and test logins.
                StringCol("TIN", 9),
                StringCol("TCC", 5),
                StringCol("TCC42", 5),
                StringCol("TUID", 35),
                StringCol("TPSWD", 20),
                StringCol("TPIN", 20),
                StringCol("TPHRASE", 20),
                StringCol("TTUID", 35),
                StringCol("TTPSWD", 20),
                StringCol("TTPIN", 20),
                StringCol("TTPHRASE", 20),
                StringCol("FPSWD", 35),
                // Transmitter's name and address.
                Col("ForeignEntity", Boolean),
                StringCol("Name1", 40),
                StringCol("Name2", 35),
                StringCol("Address", 35),
                StringCol("City", 22),
                StringCol("State", 2),
                StringCol("Province", 2),
                StringCol("Country", 2),
                StringCol("Zip", 9),
                // Company associated with problem files, and its contact.
                StringCol("CompanyName1", 35),
                StringCol("CompanyName2", 35),
                StringCol("CompanyAddress", 35),
                StringCol("CompanyCity", 22),
                StringCol("CompanyState", 2),
                StringCol("CompanyZip", 9),
                StringCol("ContactName", 20),
                StringCol("ContactTelephone", 15),
                StringCol("ContactEmail", 35),
                // SSA submitter.
                StringCol("EIN", 9),
                StringCol("PIN", 8),
                StringCol("SPSWD", 20),
                StringCol("SubmitterName", 57),
                StringCol("SubmitterDeliveryAddress", 22),
                StringCol("SubmitterLocationAddress", 22),
                StringCol("SubmitterCity", 22),
                StringCol("SubmitterState", 2),
                StringCol("SubmitterZip", 9),
                StringCol("SubmitterContact", 27),
                StringCol("SubmitterTelephone", 15),
                StringCol("SubmitterEmail", 40),
                StringCol("SubmitterFax", 10),
                StringCol("PreferredMethod", 1),
                StringCol("PreparerCode", 1),
                MemoCol("Notes", 240),
            },
            .Indexes = {{"TRANSMITTER", "TIN", CaseInsensitive}}};
}

// The ACA AIR transmitter. No key: its one index, despite its name, is an
// ordinary case-insensitive index on the control code.
TableSchema SharedAcaTransmitterTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "ACATransmitter",
            .Columns = {
                StringCol("EIN", 9),
                StringCol("TCC", 5),
                StringCol("Name1", 40),
                StringCol("Name2", 40),
                StringCol("Address1", 40),
                StringCol("Address2", 40),
                StringCol("City", 30),
                StringCol("State", 2),
                StringCol("Zip", 5),
                StringCol("ZipExt", 4),
                Col("Foreign", Boolean),
                StringCol("FCity", 17),
                StringCol("FState", 18),
                StringCol("PCode", 10),
                StringCol("CCode", 2),
                StringCol("FName", 15),
                StringCol("MName", 1),
                StringCol("LName", 20),
                StringCol("SName", 3),
                StringCol("Telephone", 15),
                MemoCol("Notes", 240),
            },
            .Indexes = {{"IX_DEFAULT", "TCC", CaseInsensitive}}};
}

// The recipient (payee) master shared by all clients, keyed by TIN.
TableSchema SharedRecipientTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "Recipient",
            .Columns = {
                StringCol("TIN", 9),
                StringCol("TINType", 3),
                StringCol("Name1", 40),
                StringCol("Name2", 40),
                StringCol("NameControl", 4),
                Col("Foreign", Boolean),
                StringCol("Street", 40),
                StringCol("Street2", 40),
                StringCol("Street3", 40),
                StringCol("Apartment", 4),
                StringCol("City", 25),
                StringCol("State", 2),
                StringCol("Zip", 5),
                StringCol("ZipExt", 4),
                StringCol("DeliveryPoint", 2),
                Col("Withhold", Boolean),
                StringCol("BulkTinResult", 1),
                StringCol("Email", 40),
            },
            .Indexes = {
                {"RECIPIENT", "TIN", Primary},
                {"IX_NAME1", "Name1", CaseInsensitive},
                {"IX_NAMECONTROL", "NameControl", CaseInsensitive},
                {"IX_ZIP", "Zip;ZipExt;DeliveryPoint;Name1", CaseInsensitive},
            }};
}

// The employee master shared by all clients, keyed by SSN; its sizes follow
// the W-2 layout.
TableSchema SharedEmployeeTable() {
    using enum ColumnType;
    using enum IndexKind;
    return {.Name = "Employee",
            .Columns = {
                StringCol("TIN", 9),
                StringCol("TINType", 3),
                StringCol("FirstName", 15),
                StringCol("MiddleInitial", 1),
                StringCol("LastName", 20),
                StringCol("Suffix", 4),
                Col("Foreign", Boolean),
                StringCol("Street", 37),
                StringCol("Street2", 37),
                StringCol("City", 19),
                StringCol("State", 2),
                StringCol("Zip", 5),
                StringCol("ZipExt", 4),
                StringCol("DeliveryPoint", 2),
                StringCol("ForeignState", 18),
                StringCol("ForeignPostalCode", 10),
                StringCol("CountryCode", 3),
                StringCol("BulkTinResult", 1),
                StringCol("Email", 40),
            },
            .Indexes = {
                {"EMPLOYEE", "TIN", Primary},
                {"IX_NAME", "LastName;FirstName;MiddleInitial", CaseInsensitive},
            }};
}

} // namespace

std::vector<TableSchema> MakeSharedTableSchemas() {
    std::vector<TableSchema> tables;
    tables.reserve(16);
    tables.push_back(SharedProgramSettingsTable());
    tables.push_back(SharedCountryTable());
    tables.push_back(SharedStateListTable("States", "STATES"));
    tables.push_back(SharedStateListTable("CFSPPS", "CFSPPS"));
    tables.push_back(MakeClientTableSchema());
    tables.push_back(SharedCsidTable());
    tables.push_back(SharedAleGroupTable());
    tables.push_back(SharedSponsorTable());
    tables.push_back(SharedActiveUsersTable());
    tables.push_back(SharedIndiciaTable());
    tables.push_back(SharedTransmissionsTable());
    tables.push_back(SharedPa1667Table());
    tables.push_back(SharedTransmitterTable());
    tables.push_back(SharedAcaTransmitterTable());
    tables.push_back(SharedRecipientTable());
    tables.push_back(SharedEmployeeTable());
    return tables;
}

} // namespace datamodel
