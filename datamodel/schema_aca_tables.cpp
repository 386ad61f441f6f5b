// The tables of the ACA forms: the per-client master and detail tables of
// 1095-B (T5BM, T5BD) and 1095-C (T5CM, T5CD), and the one 1094-C table
// T94C that holds a row per client. A detail row (a covered individual)
// belongs to its master row (the return) through the master's RGuid; the
// detail tables have no key index.
#include "datamodel/table_schema_parts.h"

#include <array>
#include <string_view>
#include <utility>

namespace datamodel {

namespace {

constexpr std::array<std::string_view, 13> kAcaMonths = {"JTD", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Thirteen columns of one type: the all-12-months value, then January to
// December, each named by the month followed by `suffix` ("JanC", "JTDC").
void AddAcaMonthColumns(std::vector<ColumnDef>& columns, std::string_view suffix, ColumnType type,
                        int32_t size = 0) {
    for (std::string_view month : kAcaMonths) {
        std::string name(month);
        name += suffix;
        columns.push_back({std::move(name), type, size});
    }
}

// The first columns of both master tables: the client id, the record
// number, the indicators and the return's identity.
std::vector<ColumnDef> AcaMasterHead() {
    using enum ColumnType;
    return {
        StringCol("Id", 8),
        Col("Counter", AutoInc),
        Col("Void", Boolean),
        Col("Corrected", Boolean),
        StringCol("CorrectedRecordID", 32),
        StringCol("ImportID", 20),
        StringCol("RGuid", 38),
        Col("Printed", Boolean),
        Col("Summary", Boolean),
        Col("Mag", Boolean),
        StringCol("Control", 10),
    };
}

// The person's name parts, shared by master and detail tables.
void AddAcaNameColumns(std::vector<ColumnDef>& columns) {
    columns.insert(columns.end(), {
        StringCol("FirstName", 17),
        StringCol("MiddleInitial", 1),
        StringCol("LastName", 20),
        StringCol("Suffix", 3),
    });
}

// The master tables' address block, domestic and foreign, with the e-mail
// address after it.
void AddAcaAddressColumns(std::vector<ColumnDef>& columns) {
    using enum ColumnType;
    columns.insert(columns.end(), {
        StringCol("Street", 48),
        StringCol("Street2", 48),
        Col("Foreign", Boolean),
        StringCol("City", 22),
        StringCol("State", 2),
        StringCol("Zip", 5),
        StringCol("ZipExt", 4),
        StringCol("DeliveryPoint", 2),
        StringCol("ForeignCity", 17),
        StringCol("ForeignState", 18),
        StringCol("ForeignPostalCode", 10),
        StringCol("CountryCode", 2),
    });
}

// The last columns of both master tables.
void AddAcaMasterTail(std::vector<ColumnDef>& columns) {
    using enum ColumnType;
    columns.insert(columns.end(), {
        Col("CreateDate", DateTime),
        StringCol("CreateUser", 15),
        Col("UpdateDate", DateTime),
        StringCol("UpdateUser", 15),
        Col("CreateDay", Date),
        Col("UpdateDay", Date),
        StringCol("BulkTinResult", 1),
        Col("BulkTinId", Integer),
        MemoCol("Notes", 128),
    });
}

// The master tables' look-ups by state and by ZIP, which close both index
// lists.
void AddAcaMasterPlaceIndexes(std::vector<IndexDef>& indexes) {
    indexes.push_back({"IX_STATE", "State;LastName;FirstName;MiddleInitial", IndexKind::CaseInsensitive});
    indexes.push_back({"IX_ZIP", "Zip;LastName;FirstName;MiddleInitial", IndexKind::CaseInsensitive});
}

TableSchema Aca1095BMaster() {
    using enum ColumnType;
    std::vector<ColumnDef> columns = AcaMasterHead();
    columns.insert(columns.end(), {
        StringCol("TINType", 3),
        StringCol("TIN", 9),
        Col("BirthDate", Date),
        StringCol("NameControl", 4),
    });
    AddAcaNameColumns(columns);
    AddAcaAddressColumns(columns);
    columns.insert(columns.end(), {
        StringCol("OriginOfPolicy", 1),
        StringCol("SponsorID", 8),
        StringCol("Email", 48),
    });
    AddAcaMonthColumns(columns, "", Boolean);
    AddAcaMasterTail(columns);

    constexpr IndexKind lookup = IndexKind::CaseInsensitive;
    std::vector<IndexDef> indexes = {
        {"IX_DEFAULT", "Counter", IndexKind::Primary},
        {"IX_URID", "CorrectedRecordID", lookup},
        {"IX_TIN", "TIN", lookup},
        {"IX_NAME", "LastName;FirstName;MiddleInitial", lookup},
        {"IX_IMPORTID", "ImportID", lookup},
        {"IX_CONTROL", "Control", lookup},
        {"IX_SPONSOR", "SponsorID;LastName;FirstName", lookup},
    };
    AddAcaMasterPlaceIndexes(indexes);
    return {"T5BM", true, std::move(columns), std::move(indexes)};
}

TableSchema Aca1095CMaster() {
    using enum ColumnType;
    std::vector<ColumnDef> columns = AcaMasterHead();
    columns.insert(columns.end(), {
        StringCol("EmployeeId", 10),
        StringCol("TINType", 3),
        StringCol("TIN", 9),
        StringCol("NameControl", 4),
    });
    AddAcaNameColumns(columns);
    AddAcaAddressColumns(columns);
    columns.insert(columns.end(), {
        StringCol("Email", 48),
        StringCol("Age", 2),
        StringCol("PlanStart", 2),
        Col("SelfInsured", Boolean),
    });
    AddAcaMonthColumns(columns, "C", String, 2);  // line 14, offer of coverage code
    AddAcaMonthColumns(columns, "P", Currency);   // line 15, employee required contribution
    AddAcaMonthColumns(columns, "H", String, 2);  // line 16, section 4980H code
    AddAcaMonthColumns(columns, "Z", String, 5);  // line 17, ZIP code
    AddAcaMasterTail(columns);

    constexpr IndexKind lookup = IndexKind::CaseInsensitive;
    std::vector<IndexDef> indexes = {
        {"IX_DEFAULT", "Counter", IndexKind::Primary},
        {"IX_TIN", "TIN", lookup},
        {"IX_URID", "CorrectedRecordID", lookup},
        {"IX_EMPID", "EmployeeId", lookup},
        {"IX_NAME", "LastName;FirstName;MiddleInitial", lookup},
        {"IX_IMPORTID", "ImportID", lookup},
        {"IX_CONTROL", "Control", lookup},
    };
    AddAcaMasterPlaceIndexes(indexes);
    return {"T5CM", true, std::move(columns), std::move(indexes)};
}

// The covered individuals of a return; 1095-B and 1095-C share the layout.
TableSchema AcaDetail(std::string prefix) {
    using enum ColumnType;
    std::vector<ColumnDef> columns = {
        Col("Counter", AutoInc),
        StringCol("ImportID", 20),
        StringCol("RGuid", 38),
        StringCol("TINType", 3),
        StringCol("TIN", 9),
        Col("BirthDate", Date),
        StringCol("NameControl", 4),
    };
    AddAcaNameColumns(columns);
    AddAcaMonthColumns(columns, "", Boolean);
    columns.insert(columns.end(), {
        StringCol("BulkTinResult", 1),
        Col("BulkTinId", Integer),
    });

    // No key index: rows are reached through their master's RGuid.
    std::vector<IndexDef> indexes = {
        {"IX_GUID", "RGuid;LastName;FirstName;MiddleInitial", IndexKind::CaseInsensitive},
        {"IX_COUNTER", "RGuid;Counter", IndexKind::CaseInsensitive},
    };
    return {std::move(prefix), true, std::move(columns), std::move(indexes)};
}

// 1094-C transmittal data, one row per client, found by Id (not unique).
TableSchema Aca1094C() {
    using enum ColumnType;
    std::vector<ColumnDef> columns = {
        StringCol("Id", 8),
        Col("Counter", AutoInc),
        Col("Corrected", Boolean),
        Col("DGE", Boolean),
        Col("ATran", Boolean),
        Col("TotalALE", Integer),
        Col("MGroup", Boolean),
        Col("QOM", Boolean),
        Col("OM98", Boolean),
    };
    AddAcaMonthColumns(columns, "MECY", Boolean);  // minimum essential coverage offered: yes
    AddAcaMonthColumns(columns, "MECN", Boolean);  // minimum essential coverage offered: no
    AddAcaMonthColumns(columns, "FTC", Integer);   // full-time employee count
    AddAcaMonthColumns(columns, "TEC", Integer);   // total employee count
    AddAcaMonthColumns(columns, "AGI", Boolean);   // aggregated group indicator

    std::vector<IndexDef> indexes = {
        {"IX_DEFAULT", "Counter", IndexKind::Primary},
        {"IX_ID", "ID", IndexKind::CaseInsensitive},
    };
    return {"T94C", false, std::move(columns), std::move(indexes)};
}

} // namespace

std::vector<TableSchema> MakeAcaSchemas() {
    std::vector<TableSchema> tables;
    tables.reserve(5);
    tables.push_back(Aca1095BMaster());
    tables.push_back(AcaDetail("T5BD"));
    tables.push_back(Aca1095CMaster());
    tables.push_back(AcaDetail("T5CD"));
    tables.push_back(Aca1094C());
    return tables;
}

} // namespace datamodel
