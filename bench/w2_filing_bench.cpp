// The W-2 window's files on 100,000 W-2s, each beside a peer measured in
// the same run.
//
// W2Efw2RunBesideScanAndFwrite: the run (formkit/efile/efw2_file_run.h) walks the
// client's W-2 table and writes the SSA wage file (RA, RE, an RW per W-2,
// an RO for every tenth with box 12 A and B, an RS per California line,
// RT, RU, RV, RF) into W2REPORT.TXT, flushed and renamed; the peer reads
// the same columns of the same table through the data set and writes the
// run's file record by record through a buffered FILE*, flushed and
// renamed too. The aim: the run within 1.5 times its peer.
//
// W2TextImportBesideInsert: the text import (formkit/files/text_import_step.h,
// the W-2's 65 columns, rollup on) of 100,000 lines of as many employees
// into an emptied W-2 table in one transaction, beside appending the same
// stored values to another W-2 table through the same table component in
// one transaction. The aim: within twice its peer.
//
// Counters as in bench/support/beside_peer.h.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/w2_filing_bench.
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/efile/efw2_file_run.h"
#include "formkit/files/text_import_step.h"
#include "forms/w2/w2_description.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/variant/variant.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/scripted_dialogs.h"
#include "quillory/tax_year.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kW2FilingReturns = 100'000;
constexpr std::size_t kW2FilingLine = 514; // a record and its CR LF
constexpr const char* kW2FilingClient = "C001";
constexpr const char* kW2FilingTable = "T0W2C001";

// The columns a W-2's records are made of, read by the peer.
const std::vector<std::string_view> kW2FilingColumns = {
    "Mag",     "Void",     "TIN",      "FirstName", "MiddleInitial", "LastName",     "Suffix",
    "Street",  "Street2",  "City",     "State",     "Zip",           "ZipExt",       "Foreign",
    "Wages",   "Federal",  "SSWages",  "SSTax",     "MDWages",       "MDTax",        "SSTips",
    "AllTips", "DepCare",  "Nonqual",  "B12Code1",  "B12Amt1",       "B12Code2",     "B12Amt2",
    "B12Code3", "B12Amt3", "B12Code4", "B12Amt4",   "StatutoryEmployee", "RetirementPlan",
    "ThirdPartySickPay", "State1", "State1Wages", "State1Tax", "State2", "State2Wages", "State2Tax"};

// A year database with client C001 (its EIN, address and employment
// codes), the transmitter's SSA submitter values, and 100,000 W-2s: one in
// 50 void, every tenth with box 12 A and B, every other one with a
// California line.
class W2FilingYear {
public:
    W2FilingYear() {
        dataModule_ = qy_bench::ConnectNewYearDatabase(
            folder_.File("RA2024.zod"),
            datamodel::TQLDMCollaborators{program_, mainWindow_, dialogs_, application_, {}, {}});
        program_.ActiveClientID = kW2FilingClient;
        const std::string database(datamodel::kCurrentYearDatabaseName);
        datamodel::CreateClientTable(database);
        datamodel::CreateCSIDTable(database);
        datamodel::CreateStatesTable(database);
        datamodel::CreateTransmitterTable(database);
        datamodel::CreatePA1667Table(database);
        for (zod::TZODTable* table : {&dataModule_->Client(), &dataModule_->Csid(), &dataModule_->States(),
                                      &dataModule_->Transmitter()})
            table->Open();
        StoreEmployer();
        dataModule_->EnsureFormTable("T0W2", kW2FilingClient);
        StoreW2s();
    }
    ~W2FilingYear() { dataModule_.reset(); }
    W2FilingYear(const W2FilingYear&) = delete;
    W2FilingYear& operator=(const W2FilingYear&) = delete;

    datamodel::TQLDM& DataModule() { return *dataModule_; }
    platform::ui::ScriptedDialogs& Dialogs() { return dialogs_; }
    std::string File(std::string_view name) const { return folder_.File(name); }

private:
    static void Set(zod::TZODTable& table, std::string_view column, const std::string& value) {
        platform::TField& field = table.FieldByName(column);
        if (field.DataType() == platform::ftBoolean)
            field.SetAsBoolean(value == "True");
        else
            field.SetAsString(value);
    }

    void StoreEmployer() {
        zod::TZODTable& client = dataModule_->Client();
        if (!client.Active()) client.Open();
        client.Append();
        for (const auto& [column, value] : std::vector<std::pair<std::string_view, std::string>>{
                 {"Id", kW2FilingClient}, {"Name1", "C001 Employer Inc"}, {"TINType", "EIN"},
                 {"TIN", "271234567"}, {"TaxYear", std::string(quillory::kTaxYear)}, {"Street1", "100 Market St"},
                 {"City", "San Francisco"}, {"State", "CA"}, {"Zip", "94105"}, {"W2TypeOfEmployer", "R"},
                 {"W2KindOfEmployer", "N"}, {"Contact", "Pat Doe"}, {"Telephone", "4155550100"},
                 {"EMail", "pat@c001.example"}})
            Set(client, column, value);
        client.Post();
        zod::TZODTable& transmitter = dataModule_->Transmitter();
        if (!transmitter.Active()) transmitter.Open();
        if (transmitter.IsEmpty())
            transmitter.Append();
        else
            transmitter.Edit();
        for (const auto& [column, value] : std::vector<std::pair<std::string_view, std::string>>{
                 {"EIN", "123456789"}, {"PIN", "AB12CD34"}, {"SubmitterName", "Harbor Payroll"},
                 {"SubmitterDeliveryAddress", "1 Pier Rd"}, {"SubmitterCity", "Portland"},
                 {"SubmitterState", "ME"}, {"SubmitterZip", "04101"}, {"SubmitterContact", "Ann Lee"},
                 {"SubmitterTelephone", "2075550100"}, {"SubmitterEmail", "ann@harbor.example"},
                 {"PreparerCode", "A"}})
            Set(transmitter, column, value);
        transmitter.Post();
    }

    void StoreW2s() {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(kW2FilingTable);
        table.Open();
        zod::TZODDatabase& year = dataModule_->ZEVIRezuZaduBase();
        year.StartTransaction();
        char tin[16];
        for (int i = 0; i < kW2FilingReturns; ++i) {
            table.Append();
            table.FieldByName("Id").SetAsString(kW2FilingClient);
            std::snprintf(tin, sizeof tin, "%09d", 400000000 + i * 7);
            table.FieldByName("TIN").SetAsString(tin);
            table.FieldByName("FirstName").SetAsString("EMPLOYEE");
            table.FieldByName("LastName").SetAsString("NUMBER " + std::to_string(i));
            table.FieldByName("Street").SetAsString(std::to_string(i % 900 + 1) + " MAIN ST");
            table.FieldByName("City").SetAsString("SACRAMENTO");
            table.FieldByName("State").SetAsString("CA");
            table.FieldByName("Zip").SetAsString("95814");
            table.FieldByName("Mag").SetAsBoolean(true);
            table.FieldByName("Void").SetAsBoolean(i % 50 == 49);
            const int64_t wages = (30000 + i % 40000) * int64_t{10000};
            table.FieldByName("Wages").SetAsCurrency(wages);
            table.FieldByName("Federal").SetAsCurrency(wages / 10);
            table.FieldByName("SSWages").SetAsCurrency(wages);
            table.FieldByName("SSTax").SetAsCurrency(wages * 62 / 1000);
            table.FieldByName("MDWages").SetAsCurrency(wages);
            table.FieldByName("MDTax").SetAsCurrency(wages * 145 / 10000);
            if (i % 10 == 0) {
                table.FieldByName("B12Code1").SetAsString("A");
                table.FieldByName("B12Amt1").SetAsCurrency(100000);
                table.FieldByName("B12Code2").SetAsString("B");
                table.FieldByName("B12Amt2").SetAsCurrency(50000);
            }
            if (i % 2 == 0) {
                table.FieldByName("State1").SetAsString("CA");
                table.FieldByName("State1Wages").SetAsCurrency(wages);
                table.FieldByName("State1Tax").SetAsCurrency(wages / 20);
            }
            table.Post();
            if (i % 10000 == 9999) {
                year.Commit(true);
                year.StartTransaction();
            }
        }
        year.Commit(true);
        table.Close();
    }

    qy_bench::BenchFolder folder_{"w2-filing"};
    datamodel::ProgramValues program_;
    datamodel::RecordingMainWindow mainWindow_;
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::RecordingApplication application_;
    std::unique_ptr<datamodel::TQLDM> dataModule_;
};

W2FilingYear& W2FilingShared() {
    static W2FilingYear year;
    return year;
}

// The peer: the columns of every W-2 read through the data set, and the
// run's file written record by record, flushed to the disk and renamed.
void W2FilingPeer(zod::TZODTable& returns, const std::string& bytes, const std::filesystem::path& folder) {
    std::vector<const platform::TField*> fields;
    for (const std::string_view name : kW2FilingColumns) fields.push_back(&returns.FieldByName(name));
    const std::string temporary = (folder / "peer.tmp").string();
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::size_t at = 0;
    const auto put = [&] {
        if (at + kW2FilingLine > bytes.size()) return;
        if (std::fwrite(bytes.data() + at, 1, kW2FilingLine, file) != kW2FilingLine) std::abort();
        at += kW2FilingLine;
    };
    put(); // RA
    put(); // RE
    for (returns.First(); !returns.Eof(); returns.Next()) {
        for (const platform::TField* field : fields) {
            if (field->DataType() == platform::ftCurrency) {
                const int64_t amount = field->AsCurrency();
                benchmark::DoNotOptimize(amount);
            } else {
                const std::string text = field->AsString();
                benchmark::DoNotOptimize(text.data());
            }
        }
        if (!fields[0]->AsBoolean() || fields[1]->AsBoolean()) continue;
        put(); // RW, with its RO and RS below
    }
    while (at + kW2FilingLine <= bytes.size()) put();
    if (std::fwrite(bytes.data() + at, 1, bytes.size() - at, file) != bytes.size() - at) std::abort(); // RF
    if (std::fflush(file) != 0) std::abort();
    if (::fdatasync(::fileno(file)) != 0) std::abort();
    std::fclose(file);
    std::filesystem::rename(temporary, folder / "PEER");
}

void W2Efw2RunBesideScanAndFwrite(benchmark::State& state) {
    W2FilingYear& year = W2FilingShared();
    const std::filesystem::path folder = year.File("out");
    std::filesystem::create_directories(folder / "run");
    zod::TZODTable returns;
    returns.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    returns.SetTableName(kW2FilingTable);
    returns.Open();
    std::string written;
    const auto run = [&] {
        std::filesystem::remove(folder / "run" / "W2REPORT.TXT");
        formkit::Efw2FileChoices choices;
        choices.Folder = (folder / "run").string() + "/";
        written = formkit::WriteEfw2File(formkit::Efw2FileInputs{
            returns, year.DataModule(), kW2FilingClient, std::move(choices), efile::Efw2Services{year.Dialogs()}});
    };
    run();
    std::ifstream made(written, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(made), std::istreambuf_iterator<char>()};
    made.close();
    // Every record ends its line but the last (RF).
    if ((bytes.size() + 2) % kW2FilingLine != 0 || bytes.size() < kW2FilingLine * kW2FilingReturns) {
        const std::string error = "the wage file " + written + " holds " + std::to_string(bytes.size()) +
                                  " bytes, not a 514-byte line per W-2";
        state.SkipWithError(error.c_str());
        return;
    }
    qy_bench::TimeBesidePeer(state, kW2FilingReturns, run, [&] { W2FilingPeer(returns, bytes, folder); });
    state.counters["bytes"] = static_cast<double>(bytes.size());
    returns.Close();
}
BENCHMARK(W2Efw2RunBesideScanAndFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr const char* kW2ImportClient = "IMP";
constexpr const char* kW2ImportTable = "T0W2IMP";
constexpr const char* kW2PeerTable = "T0W2PEER";

// Line `i` of the import file: the W-2's 65 columns, an employee of its
// own (no rollup), wages and taxes, box 12 D on every fifth, a
// California line on every other one.
std::string W2ImportLine(int i) {
    std::vector<std::string> columns(65);
    // Every amount column holds a number.
    for (const std::size_t amount : {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 33, 35, 37, 46, 47, 48, 49, 53,
                                     54, 55, 56})
        columns[amount] = "0";
    columns[1] = "EMPLOYEE";
    columns[3] = "NUMBER " + std::to_string(i);
    columns[6] = std::to_string(i % 900 + 1) + " MAIN ST";
    columns[8] = "SACRAMENTO";
    columns[9] = "CA";
    columns[10] = "95814";
    char tin[16];
    std::snprintf(tin, sizeof tin, "%09d", 500000000 + i * 3);
    columns[18] = tin;
    const int dollars = 30000 + i % 40000;
    columns[19] = std::to_string(dollars) + ".00";
    columns[20] = std::to_string(dollars / 10) + ".00";
    columns[21] = columns[19];
    columns[22] = std::to_string(dollars * 62 / 1000) + ".00";
    columns[23] = columns[19];
    columns[24] = std::to_string(dollars * 145 / 10000) + ".00";
    if (i % 5 == 0) {
        columns[30] = "D";
        columns[31] = "1000.00";
    }
    if (i % 2 == 0) {
        columns[45] = "CA";
        columns[46] = columns[19];
        columns[47] = std::to_string(dollars / 20) + ".00";
    }
    columns[64] = kW2FilingClient;
    std::string line;
    for (std::size_t c = 0; c < columns.size(); ++c) line += (c == 0 ? "" : ",") + columns[c];
    return line;
}

void W2TextImportBesideInsert(benchmark::State& state) {
    W2FilingYear& year = W2FilingShared();
    datamodel::TQLDM& module = year.DataModule();
    module.EnsureFormTable("T0W2", kW2ImportClient);
    module.EnsureFormTable("T0W2", "PEER");
    const std::string file = year.File("W2.TXT");
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < kW2FilingReturns; ++i) out << W2ImportLine(i) << "\r\n";
    }
    zod::TZODDatabase& database = module.ZEVIRezuZaduBase();
    const auto open = [](zod::TZODTable& table, const char* name) {
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName(name);
        table.Open();
    };
    zod::TZODTable imported;
    open(imported, kW2ImportTable);
    zod::TZODTable peer;
    open(peer, kW2PeerTable);
    const auto empty = [](zod::TZODTable& table) {
        table.Close();
        table.EmptyTable();
        table.Open();
    };
    const auto import = [&] {
        database.StartTransaction();
        const formkit::TextImportCounts counts = formkit::StoreTextImport(
            file, formkit::TextImportStepInputs{.Returns = imported,
                                                .Form = forms::w2::kW2Description,
                                                .FormName = "W-2",
                                                .ClientId = kW2FilingClient,
                                                .TaxYear = quillory::kTaxYearNumber,
                                                .Rollup = true});
        database.Commit(true);
        state.counters["imported"] = static_cast<double>(counts.Inserted);
    };
    // The peer's rows: every stored value of one import, read beforehand.
    empty(imported);
    import();
    std::vector<platform::TField*> sources;
    std::vector<std::string> names;
    for (int f = 0; f < imported.FieldCount(); ++f) {
        platform::TField& field = imported.Fields()[f];
        if (field.FieldName() == "Counter" || field.FieldName() == "RGuid") continue;
        if (peer.FindField(field.FieldName()) != nullptr) {
            sources.push_back(&field);
            names.push_back(field.FieldName());
        }
    }
    std::vector<std::vector<platform::Variant>> rows;
    rows.reserve(kW2FilingReturns);
    for (imported.First(); !imported.Eof(); imported.Next()) {
        std::vector<platform::Variant> row;
        row.reserve(sources.size());
        for (const platform::TField* field : sources) row.push_back(field->AsVariant());
        rows.push_back(std::move(row));
    }
    qy_bench::TimeBesidePeer(
        state, kW2FilingReturns,
        [&] {
            empty(imported);
            import();
        },
        [&] {
            empty(peer);
            // The fields of the table as it was opened again.
            std::vector<platform::TField*> targets;
            for (const std::string& name : names) targets.push_back(&peer.FieldByName(name));
            database.StartTransaction();
            for (const std::vector<platform::Variant>& row : rows) {
                peer.Append();
                for (std::size_t c = 0; c < row.size(); ++c) targets[c]->SetAsVariant(row[c]);
                peer.Post();
            }
            database.Commit(true);
        });
}
BENCHMARK(W2TextImportBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
