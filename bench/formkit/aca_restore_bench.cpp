// The restore of a 1095-C backup (File > Restore of the 1095-C window):
// 100,000 employees in the master file and 300,000 covered individuals in
// the detail file read back into the client's two emptied tables in one
// transaction (formkit::RestoreWithDetails: split, converted, inserted,
// the covered individuals kept only under a restored employee), beside
// inserting the same rows, already typed, in one transaction through the
// same table component (see bench/support/beside_peer.h for the counters;
// "ratio" is the restore's time over the peer's).
//
// Each run of either side starts from empty target tables; emptying them
// is not timed. QY_BENCH_ACA_EMPLOYEES sets another number of employees
// (three covered individuals each) for a quick run. The database goes
// under $QY_BENCH_DIR (default: the system's temporary folder). Run a
// Release build: build-rel/bench/formkit_bench --benchmark_filter=Aca.*
#include "bench/support/bench_count.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/files/detail_rows.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/files/form_backup_restore.h"
#include "forms/aca/aca_frame.h"
#include "platform/dataset/field.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/variant/variant.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The restore works on the year database, known by the data module's name.
const std::string kAcaDatabase(datamodel::kCurrentYearDatabaseName);
constexpr int kKidsPerEmployee = 3;

int Employees() {
    return qy_bench::BenchCount("QY_BENCH_ACA_EMPLOYEES", 100000);
}

// Client SOURCE's employees (a grid row and a contribution each) and
// their covered individuals, and the empty tables of RESTORE and PEER,
// in `year`. The benchmark owns the year database and closes it when it
// ends: it is open under the data module's name, which a later benchmark
// of the same program opens again through a data module of its own.
void FillAcaYear(qy_bench::BenchYearDatabase& year) {
    for (const char* client : {"SOURCE", "RESTORE", "PEER"}) {
        datamodel::CreateT5CMTable(kAcaDatabase, client);
        datamodel::CreateT5CDTable(kAcaDatabase, client);
    }
    zod::TZODDatabase& database = year.Database();
    zod::TZODTable employees;
    employees.SetDatabaseName(kAcaDatabase);
    employees.SetTableName("T5CMSOURCE");
    employees.Open();
    zod::TZODTable kids;
    kids.SetDatabaseName(kAcaDatabase);
    kids.SetTableName("T5CDSOURCE");
    kids.Open();
    database.StartTransaction();
    for (int i = 0; i < Employees(); ++i) {
        const std::string guid = "G" + std::to_string(1000000 + i);
        employees.Append();
        employees.FieldByName("Id").SetAsString("SOURCE");
        employees.FieldByName("RGuid").SetAsString(guid);
        employees.FieldByName("TINType").SetAsString("SSN");
        employees.FieldByName("TIN").SetAsString(std::to_string(400000000 + i));
        employees.FieldByName("FirstName").SetAsString("EMPLOYEE");
        employees.FieldByName("LastName").SetAsString(i % 10 == 0 ? "SMITH, JR." : "DOE");
        employees.FieldByName("Street").SetAsString(std::to_string(i) + " MAIN ST");
        employees.FieldByName("City").SetAsString("SPRINGFIELD");
        employees.FieldByName("State").SetAsString("IL");
        employees.FieldByName("Zip").SetAsString("62701");
        employees.FieldByName("JTDC").SetAsString("1E");
        employees.FieldByName("JTDP").SetAsCurrency(static_cast<int64_t>(i % 50000) * 100);
        employees.FieldByName("JTDH").SetAsString("2C");
        employees.Post();
        for (int k = 0; k < kKidsPerEmployee; ++k) {
            kids.Append();
            kids.FieldByName("RGuid").SetAsString(guid);
            kids.FieldByName("TINType").SetAsString("SSN");
            kids.FieldByName("TIN").SetAsString(std::to_string(500000000 + i * kKidsPerEmployee + k));
            kids.FieldByName("FirstName").SetAsString("CHILD" + std::to_string(k));
            kids.FieldByName("LastName").SetAsString("DOE");
            kids.FieldByName("JTD").SetAsBoolean(true);
            kids.Post();
        }
    }
    database.Commit(true);
}

void EmptyTable(const std::string& name) {
    zod::TZODTable table;
    table.SetDatabaseName(kAcaDatabase);
    table.SetTableName(name);
    table.EmptyTable();
}

// Every row of `table` as typed values of `columns`.
std::vector<std::vector<platform::Variant>> TypedRows(zod::TZODTable& table, const std::vector<std::string>& columns) {
    std::vector<std::vector<platform::Variant>> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        std::vector<platform::Variant> values;
        values.reserve(columns.size());
        for (const std::string& column : columns) values.push_back(table.FieldByName(column).AsVariant());
        rows.push_back(std::move(values));
    }
    return rows;
}

void InsertRows(const std::string& tableName, const std::vector<std::string>& columns,
                const std::vector<std::vector<platform::Variant>>& rows) {
    zod::TZODTable peer;
    peer.SetDatabaseName(kAcaDatabase);
    peer.SetTableName(tableName);
    peer.Open();
    std::vector<platform::TField*> fields;
    for (const std::string& column : columns) fields.push_back(&peer.FieldByName(column));
    for (const std::vector<platform::Variant>& values : rows) {
        peer.Append();
        for (size_t i = 0; i < fields.size(); ++i) fields[i]->SetAsVariant(values[i]);
        peer.Post();
    }
}

void AcaRestoreBesideInsert(benchmark::State& state) {
    qy_bench::BenchYearDatabase year("aca-restore", kAcaDatabase);
    FillAcaYear(year);
    zod::TZODDatabase& database = year.Database();
    platform::ui::ScriptedDialogs dialogs;
    const std::string masterFile = year.File("RA_SOURCE_1095-C.5CM");
    const std::string detailFile = formkit::DetailBackupFileOf(forms::aca::k1095CCoveredIndividuals, masterFile);
    std::vector<std::string> masterColumns;
    std::vector<std::string> detailColumns;
    std::vector<std::vector<platform::Variant>> masterRows;
    std::vector<std::vector<platform::Variant>> detailRows;
    {
        zod::TZODTable employees;
        employees.SetDatabaseName(kAcaDatabase);
        employees.SetTableName("T5CMSOURCE");
        employees.Open();
        masterColumns = formkit::BackupColumns(employees);
        formkit::WriteBackupFile(employees, masterFile, masterColumns, "Void", dialogs);
        masterRows = TypedRows(employees, masterColumns);
        zod::TZODTable kids;
        kids.SetDatabaseName(kAcaDatabase);
        kids.SetTableName("T5CDSOURCE");
        kids.Open();
        detailColumns = formkit::BackupColumns(kids);
        formkit::WriteBackupFileACA(kids, detailFile, detailColumns, dialogs);
        detailRows = TypedRows(kids, detailColumns);
    }
    formkit::RestoreRequest request;
    request.FileName = masterFile;
    request.DatabaseName = kAcaDatabase;
    request.TableName = "T5CMRESTORE";
    request.ClientId = "RESTORE";
    request.EmptyFirst = true;
    const formkit::RestoreTransaction transaction{[&database] { database.StartTransaction(); },
                                                  [&database] { database.Commit(true); },
                                                  [&database] { database.Rollback(); }};
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double peerSeconds = 0;
    int32_t restored = 0;
    for (auto _ : state) {
        for (const char* table : {"T5CMRESTORE", "T5CDRESTORE", "T5CMPEER", "T5CDPEER"}) EmptyTable(table);
        const Clock::time_point start = Clock::now();
        restored = formkit::RestoreWithDetails(forms::aca::k1095CCoveredIndividuals, request, detailFile,
                                               "T5CDRESTORE", transaction, dialogs, {})
                       .Restored;
        const Clock::time_point middle = Clock::now();
        database.StartTransaction();
        InsertRows("T5CMPEER", masterColumns, masterRows);
        InsertRows("T5CDPEER", detailColumns, detailRows);
        database.Commit(true);
        const Clock::time_point end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double operations =
        static_cast<double>(state.iterations()) * static_cast<double>(masterRows.size() + detailRows.size());
    state.counters["ns"] = engineSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? engineSeconds / peerSeconds : 0.0;
    state.counters["restored"] = restored;
    state.counters["covered"] = static_cast<double>(detailRows.size());
}
BENCHMARK(AcaRestoreBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
