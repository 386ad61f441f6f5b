// The RIRIDE import of a 1099-S FIRE file of one filer with 100,000
// transferors (made once by the FIRE writer: closing date, description,
// property and foreign-transferor indicators, gross proceeds and tax) into
// an empty 1099-S table in one transaction, beside a peer that reads the
// same file with one fread and appends the same rows (their values typed
// beforehand) through the same table component in one transaction of the
// same year database, in the same run (counters as in
// bench/support/beside_peer.h; ratio = import time / peer time). Emptying
// the tables is not timed. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=AcsRiride.
#include "bench/formkit/bench_fire_file.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "efile/fire_records_1099_distributions.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/files/riride_import.h"
#include "formkit/files/riride_import_step.h"
#include "forms/acs/acs_descriptions.h"
#include "platform/base/currency.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/scripted_dialogs.h"
#include "quillory/tax_year.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kTransferors = 100'000;
constexpr const char* kFilerTin = "987654321";
constexpr const char* kDatabase = "AcsRirideBenchYear";
constexpr const char* kImportTable = "T00SIMPORT";
constexpr const char* kPeerTable = "T00SPEER";

// The values of transferor `i`, as the file carries them and the import
// stores them.
struct Transferor {
    std::string tin, name, account, description;
    platform::TDateTime closing = 0;
    int64_t grossCents = 0, taxCents = 0;
    bool receive = false, foreign = false;
};
Transferor TransferorOf(int i) {
    return {std::to_string(100'000'000 + i),
            "TRANSFEROR " + std::to_string(i),
            "ESC-" + std::to_string(i),
            "LOT " + std::to_string(i % 500) + " BLOCK " + std::to_string(i % 37),
            platform::EncodeDate(2024, 1 + i % 12, 1 + i % 28),
            25'000'000 + i,
            i % 90'000,
            i % 3 == 0,
            i % 11 == 0};
}

struct Shared {
    qy_bench::BenchYearDatabase year{"acs-riride", kDatabase};
    std::string file;
};

Shared& TheShared() {
    static Shared shared;
    static const bool made = [] {
        datamodel::CreateT00STable(kDatabase, "IMPORT");
        datamodel::CreateT00STable(kDatabase, "PEER");
        platform::ui::ScriptedDialogs dialogs;
        datamodel::RecordingMainWindow mainWindow;
        efile::TMag1099S writer(efile::MagServices{dialogs, mainWindow});
        const std::string folder = std::filesystem::path(shared.year.File("FIRE")).parent_path().string();
        qy_bench::BeginBenchFireFile(writer, folder, {kFilerTin, "TITLE COMPANY"});
        for (int i = 0; i < kTransferors; ++i) {
            const Transferor t = TransferorOf(i);
            writer.PayeeTIN = t.tin;
            writer.PayeeNameControl = "TRAN";
            writer.PayeeName1 = t.name;
            writer.AccountNumber = t.account;
            writer.ClosingDate = t.closing;
            writer.PropertyDescription = t.description;
            writer.PropertyReceived = t.receive;
            writer.ForeignTransferor = t.foreign;
            writer.Amounts[2] = platform::Currency::FromCents(t.grossCents);
            writer.Amounts[5] = platform::Currency::FromCents(t.taxCents);
            writer.WriteBRecord();
        }
        writer.WriteCRecord();
        writer.WriteKRecords();
        writer.WriteFRecord();
        writer.CloseFile();
        shared.file = writer.FileName;
        return true;
    }();
    (void)made;
    return shared;
}

void AcsRirideImportBesideInsert(benchmark::State& state) {
    Shared& shared = TheShared();
    zod::TZODDatabase& database = shared.year.Database();
    std::vector<Transferor> rows;
    rows.reserve(kTransferors);
    for (int i = 0; i < kTransferors; ++i) rows.push_back(TransferorOf(i));

    using Clock = std::chrono::steady_clock;
    double importSeconds = 0;
    double peerSeconds = 0;
    int64_t stored = 0;
    for (auto _ : state) {
        qy_bench::EmptyBenchTable(kDatabase, kImportTable);
        qy_bench::EmptyBenchTable(kDatabase, kPeerTable);
        const Clock::time_point start = Clock::now();
        {
            zod::TZODTable target;
            target.SetDatabaseName(kDatabase);
            target.SetTableName(kImportTable);
            target.Open();
            formkit::RirideRecordFile file(shared.file);
            database.StartTransaction();
            stored = formkit::StoreRirideReturns(
                file, {.Returns = target, .Form = forms::acs::kSDescription, .Filer = {kFilerTin, "S"}});
            database.Commit(true);
        }
        const Clock::time_point middle = Clock::now();
        {
            const std::string bytes = qy_bench::ReadBenchFile(shared.file);
            benchmark::DoNotOptimize(bytes.data());
            zod::TZODTable peer;
            peer.SetDatabaseName(kDatabase);
            peer.SetTableName(kPeerTable);
            peer.Open();
            platform::TField& tinType = peer.FieldByName("TINType");
            platform::TField& tin = peer.FieldByName("TIN");
            platform::TField& name = peer.FieldByName("Name1");
            platform::TField& street = peer.FieldByName("Street");
            platform::TField& city = peer.FieldByName("City");
            platform::TField& st = peer.FieldByName("State");
            platform::TField& zip = peer.FieldByName("Zip");
            platform::TField& zipExt = peer.FieldByName("ZipExt");
            platform::TField& account = peer.FieldByName("Account");
            platform::TField& closing = peer.FieldByName("Closing");
            platform::TField& description = peer.FieldByName("Description1");
            platform::TField& receive = peer.FieldByName("Receive");
            platform::TField& foreign = peer.FieldByName("ForeignTransferor");
            platform::TField& gross = peer.FieldByName("Gross");
            platform::TField& tax = peer.FieldByName("Tax");
            database.StartTransaction();
            for (const Transferor& t : rows) {
                peer.Append();
                tinType.SetAsString("SSN");
                tin.SetAsString(t.tin);
                name.SetAsString(t.name);
                street.SetAsString("12 OAK AVE");
                city.SetAsString("AKRON");
                st.SetAsString("OH");
                zip.SetAsString("44301");
                zipExt.SetAsString("1234");
                account.SetAsString(t.account);
                closing.SetAsDateTime(t.closing);
                description.SetAsString(t.description);
                receive.SetAsBoolean(t.receive);
                foreign.SetAsBoolean(t.foreign);
                gross.SetAsCurrency(t.grossCents * 100);
                tax.SetAsCurrency(t.taxCents * 100);
                peer.Post();
            }
            database.Commit(true);
        }
        const Clock::time_point end = Clock::now();
        importSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double operations = static_cast<double>(state.iterations()) * kTransferors;
    state.counters["ns"] = importSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? importSeconds / peerSeconds : 0.0;
    state.counters["imported"] = static_cast<double>(stored);
}
BENCHMARK(AcsRirideImportBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
