// The Electronic Reporting run's writing on 100,000 1099-NEC returns (one
// in 50 void, every other one with a California line and CF/SF code) beside
// a bare scan of the same table plus plain buffered writes of the same
// bytes, in the same run (counters as in bench/support/beside_peer.h):
//   EfileWalkBesideScanAndFwrite  the walk of efile_return_walk.h over the
//                                 return table (selection, amounts by code,
//                                 indicators, state lines, special data,
//                                 CF/SF code) with the form's writer
//                                 writing T, A, the B records, C, K and F
//                                 into RIRIDE, beside a scan of the same
//                                 table reading the same columns and
//                                 fwrite of the file the walk made, record
//                                 by record, then flushed to the disk and
//                                 renamed as the writer's file is.
//   EfileWalk1099CBesideScanAndFwrite  the same on 100,000 1099-C returns
//                                 (dated, three description lines joined,
//                                 the event code and the liability; no
//                                 state lines, no CF/SF code).
//   EfileWalk1099DIVBesideScanAndFwrite  the same on 100,000 1099-DIV
//                                 returns (seven boxes by amount code, the
//                                 foreign country, two state lines, one in
//                                 two with a CF/SF code).
//   EfileWalk1099RBesideScanAndFwrite  the same on 100,000 1099-R returns
//                                 (nine boxes by amount code and code A of
//                                 the IRA ones, box 7's code, the 2b
//                                 indicators, the percentage and the date
//                                 of payment, two state lines with their
//                                 local tax, one in two with a CF/SF code).
//   EfileWalk1099LTCBesideScanAndFwrite  the same on 100,000 1099-LTC
//                                 returns (two boxes, the insured's TIN,
//                                 name, address and date certified, both
//                                 pairs of check boxes; one in ten
//                                 foreign; no state lines, no CF/SF code).
// The window's dialogs and messages around the walk are not timed. Run a
// Release build: build-rel/bench/formkit_bench --benchmark_filter=EfileWalk.
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/main_window_services.h"
#include "efile/fire_writer.h"
#include "engine/access/table.h"
#include "formkit/efile/efile_return_walk.h"
#include "formkit/description/form_description.h"
#include "forms/catalog/program_form_catalog.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kEfileBenchReturns = 100000;
constexpr std::size_t kEfileBenchRecord = 750;
constexpr const char* kEfileBenchDatabase = "EfileWalkBenchYear";
constexpr const char* kEfileBenchTable = "T0NEBENCH";
constexpr const char* kEfileBenchDatabaseC = "EfileWalkBenchYearC";
constexpr const char* kEfileBenchTableC = "T005BENCH";
constexpr int kEfileBenchFormC = 9;
constexpr const char* kEfileBenchDatabaseDiv = "EfileWalkBenchYearDiv";
constexpr const char* kEfileBenchTableDiv = "T001BENCH";
constexpr int kEfileBenchFormDiv = 2;
constexpr const char* kEfileBenchDatabaseR = "EfileWalkBenchYearR";
constexpr const char* kEfileBenchTableR = "T009BENCH";
constexpr int kEfileBenchFormR = 13;
constexpr const char* kEfileBenchDatabaseLtc = "EfileWalkBenchYearLtc";
constexpr const char* kEfileBenchTableLtc = "T00TBENCH";
constexpr int kEfileBenchFormLtc = 15;

qy_bench::BenchYearDatabase& EfileBenchShared() {
    static qy_bench::BenchYearDatabase year("efile-walk", kEfileBenchDatabase);
    static const bool filled = [] {
        qy_bench::StoreNecReturns(
            year, {"BENCH", kEfileBenchReturns, {"Nonemployee", "Federal", "State1Income", "State1IncomeTax"},
                   [](zod::TZODTable& table, int i) {
                       table.FieldByName("Mag").SetAsBoolean(true);
                       table.FieldByName("TINType").SetAsString(i % 3 == 0 ? "SSN" : "EIN");
                       qy_bench::SetSpringfieldRecipient(table, i);
                       table.FieldByName("NameControl").SetAsString("RECI");
                       table.FieldByName("Account").SetAsString("A" + std::to_string(i));
                       if (i % 2 == 0) {
                           table.FieldByName("State1").SetAsString("CA");
                           table.FieldByName("CFSP").SetAsString("CA");
                       }
                   }});
        return true;
    }();
    (void)filled;
    return year;
}

qy_bench::BenchYearDatabase& EfileBenchSharedC() {
    static qy_bench::BenchYearDatabase year("efile-walk-c", kEfileBenchDatabaseC);
    static const bool filled = [] {
        const std::string descriptions[] = {"CREDIT CARD", "AUTO LOAN", ""};
        qy_bench::NecReturnRows rows{"BENCH", kEfileBenchReturns, {"Amount", "Interest", "FairMarket"},
                                     [&descriptions](zod::TZODTable& table, int i) {
                                         table.FieldByName("Mag").SetAsBoolean(true);
                                         table.FieldByName("TINType").SetAsString(i % 3 == 0 ? "SSN" : "EIN");
                                         qy_bench::SetSpringfieldRecipient(table, i);
                                         table.FieldByName("NameControl").SetAsString("RECI");
                                         table.FieldByName("Account").SetAsString("A" + std::to_string(i));
                                         table.FieldByName("Canceled").SetAsDateTime(45366 + i % 300);
                                         table.FieldByName("ECode").SetAsString(std::string(1, "ABCDEFGH"[i % 8]));
                                         table.FieldByName("Liable").SetAsBoolean(i % 2 == 0);
                                         table.FieldByName("Description1").SetAsString(descriptions[i % 3]);
                                         table.FieldByName("Description2").SetAsString(descriptions[(i + 1) % 3]);
                                         table.FieldByName("Description3").SetAsString("ACCT " + std::to_string(i));
                                     }};
        rows.TablePrefix = "T005";
        rows.Create = datamodel::CreateT005Table;
        qy_bench::StoreNecReturns(year, rows);
        return true;
    }();
    (void)filled;
    return year;
}

qy_bench::BenchYearDatabase& EfileBenchSharedDiv() {
    static qy_bench::BenchYearDatabase year("efile-walk-div", kEfileBenchDatabaseDiv);
    static const bool filled = [] {
        qy_bench::NecReturnRows rows{
            "BENCH", kEfileBenchReturns,
            {"Ordinary", "QualifiedDividends", "Capital", "Federal", "Exempt", "State1Tax", "State2Tax"},
            [](zod::TZODTable& table, int i) {
                table.FieldByName("Mag").SetAsBoolean(true);
                table.FieldByName("TINType").SetAsString(i % 3 == 0 ? "SSN" : "EIN");
                qy_bench::SetSpringfieldRecipient(table, i);
                table.FieldByName("NameControl").SetAsString("RECI");
                table.FieldByName("Account").SetAsString("A" + std::to_string(i));
                table.FieldByName("ForeignCountry").SetAsString(i % 7 == 0 ? "CANADA" : "");
                table.FieldByName("State1").SetAsString("IL");
                table.FieldByName("State2").SetAsString(i % 2 == 0 ? "CA" : "");
                if (i % 2 == 0) table.FieldByName("CFSP").SetAsString("CA");
            }};
        rows.TablePrefix = "T001";
        rows.Create = datamodel::CreateT001Table;
        qy_bench::StoreNecReturns(year, rows);
        return true;
    }();
    (void)filled;
    return year;
}

qy_bench::BenchYearDatabase& EfileBenchSharedR() {
    static qy_bench::BenchYearDatabase year("efile-walk-r", kEfileBenchDatabaseR);
    static const bool filled = [] {
        qy_bench::NecReturnRows rows{
            "BENCH", kEfileBenchReturns,
            {"Gross", "Taxable", "Federal", "Employee", "State1Tax", "State1Dist", "Local1Tax", "State2Tax"},
            [](zod::TZODTable& table, int i) {
                table.FieldByName("Mag").SetAsBoolean(true);
                table.FieldByName("TINType").SetAsString(i % 3 == 0 ? "SSN" : "EIN");
                qy_bench::SetSpringfieldRecipient(table, i);
                table.FieldByName("NameControl").SetAsString("RECI");
                table.FieldByName("Account").SetAsString("A" + std::to_string(i));
                table.FieldByName("DistCode").SetAsString(i % 4 == 0 ? "G" : "7");
                table.FieldByName("IRASEP").SetAsBoolean(i % 4 == 0);
                table.FieldByName("TotalDist").SetAsBoolean(i % 5 == 0);
                table.FieldByName("YourPct").SetAsInteger(i % 101);
                table.FieldByName("DateOfPayment").SetAsDateTime(45366 + i % 300);
                table.FieldByName("State1").SetAsString("OH");
                table.FieldByName("Local1").SetAsString("COLUMBUS");
                table.FieldByName("State2").SetAsString(i % 2 == 0 ? "CA" : "");
                if (i % 2 == 0) table.FieldByName("CFSP").SetAsString("CA");
            }};
        rows.TablePrefix = "T009";
        rows.Create = datamodel::CreateT009Table;
        qy_bench::StoreNecReturns(year, rows);
        return true;
    }();
    (void)filled;
    return year;
}

// The walk and the writer as the window's run drives them, into `folder`;
// `combined`: the payer files combined federal/state.
qy_bench::BenchYearDatabase& EfileBenchSharedLtc() {
    static qy_bench::BenchYearDatabase year("efile-walk-ltc", kEfileBenchDatabaseLtc);
    static const bool filled = [] {
        qy_bench::NecReturnRows rows{
            "BENCH", kEfileBenchReturns, {"Box1", "Box2"}, [](zod::TZODTable& table, int i) {
                table.FieldByName("Mag").SetAsBoolean(true);
                table.FieldByName("TINType").SetAsString("SSN");
                qy_bench::SetSpringfieldRecipient(table, i);
                table.FieldByName("NameControl").SetAsString("RECI");
                table.FieldByName("Account").SetAsString("A" + std::to_string(i));
                table.FieldByName("Foreign").SetAsBoolean(i % 10 == 0);
                table.FieldByName("InsTIN").SetAsString(std::to_string(500000000 + i));
                table.FieldByName("InsName1").SetAsString("INSURED " + std::to_string(i));
                table.FieldByName("InsStreet").SetAsString(std::to_string(i % 900 + 1) + " ELM STREET");
                table.FieldByName("InsStreet3").SetAsString("12 RUE X 75001 PARIS FRANCE");
                table.FieldByName("InsCity").SetAsString("PEORIA");
                table.FieldByName("InsState").SetAsString("IL");
                table.FieldByName("InsZip").SetAsString("616020001");
                table.FieldByName(i % 2 == 0 ? "PerDiem" : "Reimbursed").SetAsBoolean(true);
                table.FieldByName(i % 3 == 0 ? "Chronic" : "Terminal").SetAsBoolean(true);
                table.FieldByName("Certified").SetAsDateTime(45366 + i % 300);
                table.FieldByName("Qualified").SetAsBoolean(i % 4 == 0);
            }};
        rows.TablePrefix = "T00T";
        rows.Create = datamodel::CreateT00TTable;
        qy_bench::StoreNecReturns(year, rows);
        return true;
    }();
    (void)filled;
    return year;
}

void EfileBenchWalk(zod::TZODTable& returns, const formkit::FormDescription& nec, const std::string& folder,
                    std::string_view formName = "1099-NEC", bool combined = true) {
    platform::ui::ScriptedDialogs dialogs;
    datamodel::RecordingMainWindow mainWindow;
    const std::unique_ptr<formkit::FireFormWriter> made =
        formkit::FireFormWriter::Make(nec.returnTypeCode, efile::MagServices{dialogs, mainWindow});
    efile::TMagBase& writer = made->Writer();
    writer.EfileFormName = std::string(formName);
    writer.ClientId = "BENCH";
    writer.SetFileName(folder);
    writer.Open();
    writer.PaymentYear = "2024";
    writer.TransmitterTIN = "123456789";
    writer.TransmitterControlCode = "12ABC";
    writer.TransmitterName = "HARBOR FILING";
    writer.CompanyName = "HARBOR FILING";
    writer.PayerPaymentYear = "2024";
    writer.PayerTIN = "987654321";
    writer.PayerName1 = "ACME WIDGETS";
    writer.CompanyZip = "45402";
    writer.PayerZip = "43215";
    writer.CombinedFederalState = combined;
    writer.WriteARecord();
    formkit::EfileWalkSettings settings;
    settings.TaxYear = "2024";
    settings.TaxYearNumber = 2024;
    settings.ClientTINType = "EIN";
    settings.CombinedFederalState = combined;
    settings.CfsfCode = [](std::string_view state) { return state == "CA" ? 6 : 0; };
    formkit::EfileReturnWalk walk(nec, returns, *made, dialogs, std::move(settings));
    walk.Run({}, [&writer] { writer.WriteBRecord(); });
    writer.WriteCRecord();
    writer.WriteKRecords();
    writer.WriteFRecord();
    writer.CloseFile();
    benchmark::DoNotOptimize(writer.TotalPayees);
}

// The peer: the same table read column by column, and the walk's file
// written record by record through a buffered FILE*, flushed and renamed.
void EfileBenchPeer(zod::TZODTable& returns, const std::vector<std::string_view>& columns, const std::string& bytes,
                    const std::filesystem::path& folder) {
    std::vector<const platform::TField*> fields;
    for (const std::string_view name : columns) fields.push_back(returns.FindField(name));
    const std::string temporary = (folder / "peer.tmp").string();
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::size_t at = 0;
    const auto put = [&] {
        if (at + kEfileBenchRecord > bytes.size()) return;
        if (std::fwrite(bytes.data() + at, 1, kEfileBenchRecord, file) != kEfileBenchRecord) std::abort();
        at += kEfileBenchRecord;
    };
    put();  // T
    put();  // A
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
        put();
    }
    while (at < bytes.size()) put();  // C, K, F
    if (std::fflush(file) != 0) std::abort();
    if (::fdatasync(::fileno(file)) != 0) std::abort();
    std::fclose(file);
    std::filesystem::rename(temporary, folder / "PEER");
}

// One form's walk over `table` of `database` beside its peer reading
// `columns`: the walk's file made once before timing, then both timed.
void EfileBenchBeside(benchmark::State& state, qy_bench::BenchYearDatabase& year, const char* database,
                      const char* table, int formType, std::string_view formName, bool combined,
                      const std::vector<std::string_view>& columns) {
    const formkit::FormDescription& form = *forms::ProgramFormCatalog().ByType(formType);
    const std::filesystem::path folder = year.File("out");
    std::filesystem::create_directories(folder / "walk");
    zod::TZODTable returns;
    returns.SetDatabaseName(database);
    returns.SetTableName(table);
    returns.Open();
    const auto walk = [&] { EfileBenchWalk(returns, form, (folder / "walk").string(), formName, combined); };
    walk();
    std::ifstream made(folder / "walk" / "RIRIDE", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(made), std::istreambuf_iterator<char>()};
    made.close();
    qy_bench::TimeBesidePeer(state, kEfileBenchReturns, walk,
                             [&] { EfileBenchPeer(returns, columns, bytes, folder); });
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void EfileWalkBesideScanAndFwrite(benchmark::State& state) {
    EfileBenchBeside(state, EfileBenchShared(), kEfileBenchDatabase, kEfileBenchTable, 1, "1099-NEC", true,
                     {"Mag",  "Void",        "CorrectedG", "CorrectedC",     "Foreign",      "TINType",         "TIN",
                      "Name1", "Name2",      "NameControl", "Street",        "Apartment",    "Street3",         "City",
                      "State", "Zip",        "ZipExt",     "Account",        "CFSP",         "Nonemployee",     "Federal",
                      "State1", "State1Income", "State1IncomeTax", "SecondTINNotice", "DirectSalesIndicator"});
}
BENCHMARK(EfileWalkBesideScanAndFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void EfileWalk1099CBesideScanAndFwrite(benchmark::State& state) {
    EfileBenchBeside(state, EfileBenchSharedC(), kEfileBenchDatabaseC, kEfileBenchTableC, kEfileBenchFormC, "1099-C",
                     false,
                     {"Mag",       "Void",      "CorrectedG",   "CorrectedC",   "Foreign",      "TINType", "TIN",
                      "Name1",     "Name2",     "NameControl",  "Street",       "Apartment",    "Street3", "City",
                      "State",     "Zip",       "ZipExt",       "Account",      "Amount",       "Interest", "FairMarket",
                      "Canceled",  "ECode",     "Liable",       "Description1", "Description2", "Description3"});
}
BENCHMARK(EfileWalk1099CBesideScanAndFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void EfileWalk1099DIVBesideScanAndFwrite(benchmark::State& state) {
    EfileBenchBeside(state, EfileBenchSharedDiv(), kEfileBenchDatabaseDiv, kEfileBenchTableDiv, kEfileBenchFormDiv,
                     "1099-DIV", true,
                     {"Mag",     "Void",        "CorrectedG",  "CorrectedC", "Foreign",         "TINType",  "TIN",
                      "Name1",   "Name2",       "NameControl", "Street",     "Apartment",       "Street3",  "City",
                      "State",   "Zip",         "ZipExt",      "Account",    "CFSP",            "Ordinary",
                      "QualifiedDividends",     "Capital",     "Federal",    "Exempt",          "State1",
                      "State1Tax", "State2",    "State2Tax",   "FATCA",      "ForeignCountry",  "SecondTINNotice"});
}
BENCHMARK(EfileWalk1099DIVBesideScanAndFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void EfileWalk1099RBesideScanAndFwrite(benchmark::State& state) {
    EfileBenchBeside(state, EfileBenchSharedR(), kEfileBenchDatabaseR, kEfileBenchTableR, kEfileBenchFormR, "1099-R",
                     true,
                     {"Mag",       "Void",       "CorrectedG",  "CorrectedC",    "Foreign",    "TINType",    "TIN",
                      "Name1",     "Name2",      "NameControl", "Street",        "Apartment",  "Street3",    "City",
                      "State",     "Zip",        "ZipExt",      "Account",       "CFSP",       "Gross",      "Taxable",
                      "Capital",   "Federal",    "Employee",    "NetUnreal",     "Other",      "TotalEmployee",
                      "InRothRollover", "DistCode", "TaxableNotDetermined", "IRASEP", "TotalDist", "YourPct",
                      "RothDate",  "FATCA",      "DateOfPayment", "State1",      "State1Tax",  "State1Dist",
                      "Local1Tax", "State2",     "State2Tax",   "State2Dist",    "Local2Tax"});
}
BENCHMARK(EfileWalk1099RBesideScanAndFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void EfileWalk1099LTCBesideScanAndFwrite(benchmark::State& state) {
    EfileBenchBeside(state, EfileBenchSharedLtc(), kEfileBenchDatabaseLtc, kEfileBenchTableLtc, kEfileBenchFormLtc,
                     "1099-LTC", false,
                     {"Mag",       "Void",     "CorrectedG", "CorrectedC", "Foreign",    "TINType",  "TIN",
                      "Name1",     "Name2",    "NameControl", "Street",    "Apartment",  "Street3",  "City",
                      "State",     "Zip",      "ZipExt",     "Account",    "Box1",       "Box2",     "PerDiem",
                      "Reimbursed", "InsTIN",  "InsName1",   "InsStreet",  "InsStreet3", "InsCity",  "InsState",
                      "InsZip",    "Chronic",  "Terminal",   "Certified",  "Qualified"});
}
BENCHMARK(EfileWalk1099LTCBesideScanAndFwrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
