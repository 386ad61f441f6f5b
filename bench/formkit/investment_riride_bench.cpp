// The RIRIDE import of a 1099-B FIRE file of one filer with 100,000 sales
// (made once by the FIRE writer: the indicators of 545 to 547, both dates,
// CUSIP, description, four amounts with a negative profit on one in four,
// a California state tax with its CF/SF code on one in two) into an empty
// 1099-B table in one transaction with the payment amounts taken, beside a
// peer that reads the same file with one fread and appends the same rows
// (their values typed beforehand, the fields bound once: prepared inserts)
// through the same table component in one transaction of the same year
// database, in the same run (counters as in bench/support/beside_peer.h;
// ratio = import time / peer time). Each side empties its table first,
// within its own time. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=Form1099BRiride.
#include "bench/support/beside_peer.h"
#include "bench/formkit/bench_fire_file.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "efile/fire_records_1099_abc.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/files/riride_import.h"
#include "formkit/files/riride_import_step.h"
#include "forms/investment/investment_descriptions.h"
#include "platform/base/currency.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/scripted_dialogs.h"
#include "quillory/tax_year.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSales = 100'000;
constexpr const char* kFilerTin = "987654321";
constexpr const char* kDatabase = "Form1099BRirideBenchYear";
constexpr const char* kImportTable = "T00BIMPORT";
constexpr const char* kPeerTable = "T00BPEER";

// The values of sale `i`, as the file carries them and the import stores
// them.
struct Sale {
    std::string tin, name, cusip, description;
    platform::TDateTime sold = 0, acquired = 0;
    int64_t proceedsCents = 0, costCents = 0, federalCents = 0, profitCents = 0, stateTaxCents = 0;
    bool noncovered = false, basisReported = false, longTerm = false, ordinary = false, gplc = false;
    bool california = false;
};
Sale SaleOf(int i) {
    Sale s;
    s.tin = std::to_string(100'000'000 + i);
    s.name = "INVESTOR " + std::to_string(i);
    s.cusip = std::to_string(37'833'100 + i % 1000);
    s.description = std::to_string(1 + i % 500) + " SH EXAMPLE CORP";
    s.sold = platform::EncodeDate(2024, 1 + i % 12, 1 + i % 28);
    s.acquired = platform::EncodeDate(2020 + i % 4, 1 + i % 12, 1 + i % 28);
    s.proceedsCents = 1'000'000 + i;
    s.costCents = 900'000 + i % 77'777;
    s.federalCents = i % 5 == 0 ? 24'000 : 0;
    s.profitCents = i % 4 == 0 ? -(i % 50'000) : i % 50'000;
    s.california = i % 2 == 0;
    s.stateTaxCents = s.california ? 1'500 + i % 100 : 0;
    s.noncovered = i % 3 == 0;
    s.basisReported = i % 6 == 0;
    s.longTerm = i % 2 == 1;
    s.ordinary = i % 9 == 0;
    s.gplc = i % 5 == 1;
    return s;
}

struct Shared {
    qy_bench::BenchYearDatabase year{"investment-riride", kDatabase};
    std::string file;
};

Shared& TheShared() {
    static Shared shared;
    static const bool made = [] {
        datamodel::CreateT00BTable(kDatabase, "IMPORT");
        datamodel::CreateT00BTable(kDatabase, "PEER");
        platform::ui::ScriptedDialogs dialogs;
        datamodel::RecordingMainWindow mainWindow;
        efile::TMag1099B writer(efile::MagServices{dialogs, mainWindow});
        const std::string folder = std::filesystem::path(shared.year.File("FIRE")).parent_path().string();
        qy_bench::BeginBenchFireFile(writer, folder, {kFilerTin, "HARBOR BROKERAGE", true});
        for (int i = 0; i < kSales; ++i) {
            const Sale s = SaleOf(i);
            writer.PayeeTIN = s.tin;
            writer.PayeeNameControl = "INVE";
            writer.PayeeName1 = s.name;
            // The characters the 1099-B's description makes of these boxes.
            writer.NoncoveredCode = !s.noncovered ? "" : s.basisReported ? "2" : "1";
            writer.TermCode = s.longTerm ? (s.ordinary ? "4" : "2") : (s.ordinary ? "3" : "1");
            writer.ProceedsCode = s.gplc ? "2" : "1";
            writer.SaleDate = s.sold;
            writer.AcquisitionDate = s.acquired;
            writer.Cusip = s.cusip;
            writer.PropertyDescription = s.description;
            writer.Amounts = {};
            writer.Amounts[2] = platform::Currency::FromCents(s.proceedsCents);
            writer.Amounts[3] = platform::Currency::FromCents(s.costCents);
            writer.Amounts[4] = platform::Currency::FromCents(s.federalCents);
            writer.Amounts[9] = platform::Currency::FromCents(s.profitCents);
            writer.StateTaxWithheld = platform::Currency::FromCents(s.stateTaxCents);
            writer.CfsfCode = s.california ? 6 : 0;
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

void Form1099BRirideImportBesidePreparedInserts(benchmark::State& state) {
    Shared& shared = TheShared();
    zod::TZODDatabase& database = shared.year.Database();
    std::vector<Sale> rows;
    rows.reserve(kSales);
    for (int i = 0; i < kSales; ++i) rows.push_back(SaleOf(i));
    int64_t stored = 0;
    const auto import = [&] {
        qy_bench::EmptyBenchTable(kDatabase, kImportTable);
        zod::TZODTable target;
        target.SetDatabaseName(kDatabase);
        target.SetTableName(kImportTable);
        target.Open();
        formkit::RirideRecordFile file(shared.file);
        database.StartTransaction();
        stored = formkit::StoreRirideReturns(file, {.Returns = target,
                                                    .Form = forms::investment::kBDescription,
                                                    .Filer = {kFilerTin, "B"},
                                                    .IncludeAmounts = true});
        database.Commit(true);
    };
    const auto peer = [&] {
        qy_bench::EmptyBenchTable(kDatabase, kPeerTable);
        const std::string bytes = qy_bench::ReadBenchFile(shared.file);
        benchmark::DoNotOptimize(bytes.data());
        zod::TZODTable table;
        table.SetDatabaseName(kDatabase);
        table.SetTableName(kPeerTable);
        table.Open();
        const auto f = [&table](const char* name) -> platform::TField& { return table.FieldByName(name); };
        platform::TField &tinType = f("TINType"), &tin = f("TIN"), &name = f("Name1"), &nameControl = f("NameControl"),
                         &street = f("Street"), &city = f("City"), &st = f("State"), &zip = f("Zip"),
                         &zipExt = f("ZipExt"), &noncovered = f("Noncovered"), &basis = f("BasisReported"),
                         &shortTerm = f("ShortTerm"), &longTerm = f("LongTerm"), &ordinary = f("Ordinary"),
                         &gp = f("Gp"), &gplc = f("Gplc"), &sold = f("Disposition"), &acquired = f("Acquisition"),
                         &cusip = f("Cusip"), &description = f("Description"), &proceeds = f("Proceeds"),
                         &cost = f("Cost"), &federal = f("Federal"), &profit = f("Profit"), &cfsp = f("CFSP"),
                         &state1 = f("State1"), &state1Tax = f("State1Tax");
        database.StartTransaction();
        for (const Sale& s : rows) {
            table.Append();
            tinType.SetAsString("SSN");
            tin.SetAsString(s.tin);
            name.SetAsString(s.name);
            nameControl.SetAsString("INVE");
            street.SetAsString("12 OAK AVE");
            city.SetAsString("AKRON");
            st.SetAsString("OH");
            zip.SetAsString("44301");
            zipExt.SetAsString("1234");
            noncovered.SetAsBoolean(s.noncovered);
            basis.SetAsBoolean(s.noncovered && s.basisReported);
            shortTerm.SetAsBoolean(!s.longTerm);
            longTerm.SetAsBoolean(s.longTerm);
            ordinary.SetAsBoolean(s.ordinary);
            gp.SetAsBoolean(!s.gplc);
            gplc.SetAsBoolean(s.gplc);
            sold.SetAsDateTime(s.sold);
            acquired.SetAsDateTime(s.acquired);
            cusip.SetAsString(s.cusip);
            description.SetAsString(s.description);
            proceeds.SetAsCurrency(s.proceedsCents * 100);
            cost.SetAsCurrency(s.costCents * 100);
            federal.SetAsCurrency(s.federalCents * 100);
            profit.SetAsCurrency(s.profitCents * 100);
            state1Tax.SetAsCurrency(s.stateTaxCents * 100);
            if (s.california) {
                cfsp.SetAsString("CA");
                state1.SetAsString("CA");
            }
            table.Post();
        }
        database.Commit(true);
    };
    qy_bench::TimeBesidePeer(state, kSales, import, peer);
    state.counters["imported"] = static_cast<double>(stored);
}
BENCHMARK(Form1099BRirideImportBesidePreparedInserts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
