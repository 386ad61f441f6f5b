// The roll forward's copying on 100,000 prior-year 1099-NEC returns beside
// inserting the same rows directly, each in one transaction of the same
// year database, in the same run (counters as in bench/support/
// beside_peer.h):
//   RollForwardBesideInsert  RollForwardReturns with the 1099-NEC defaults
//                            (voids excluded, a new calendar year: the
//                            recipient, TIN-matching, W-9 and B-notice
//                            data and the notes carried) beside appending
//                            the same carried values, read beforehand and
//                            already typed, through the same table
//                            component.
// Each run of either side starts from an empty target table; emptying it
// is not timed. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=RollForward.
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "formkit/roll_forward_run.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/variant/variant.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kPriorReturns = 100000;
constexpr const char* kRollDatabase = "RollForwardBenchYear";
constexpr const char* kPriorTable = "T0NEPRIOR";
constexpr const char* kRollTable = "T0NEROLL";
constexpr const char* kPeerTable = "T0NEPEER";

// The prior-year table of client "PRIOR" (one return in 50 void, W-9
// dates, a note in one of five, a CFSP code in one of four) and the two
// empty targets.
qy_bench::BenchYearDatabase& RollShared() {
    static qy_bench::BenchYearDatabase year("roll-forward", kRollDatabase);
    static const bool filled = [] {
        qy_bench::StoreNecReturns(
            year, {"PRIOR", kPriorReturns, {"Nonemployee", "Federal", "State1Income", "State1IncomeTax"},
                   [](zod::TZODTable& table, int i) {
                       table.FieldByName("TINType").SetAsString(i % 3 == 0 ? "SSN" : "EIN");
                       qy_bench::SetSpringfieldRecipient(table, i);
                       table.FieldByName("W9Date").SetAsDateTime(platform::EncodeDate(2023, 1 + i % 12, 1 + i % 28));
                       if (i % 4 == 0) table.FieldByName("CFSP").SetAsString("CA");
                       if (i % 5 == 0) table.FieldByName("Notes").SetAsString("Called on " + std::to_string(i));
                   }});
        datamodel::CreateT0NETable(kRollDatabase, "ROLL");
        datamodel::CreateT0NETable(kRollDatabase, "PEER");
        return true;
    }();
    (void)filled;
    return year;
}

void EmptyRollTable(const char* name) {
    zod::TZODTable table;
    table.SetDatabaseName(kRollDatabase);
    table.SetTableName(name);
    table.EmptyTable();
}

void RollForwardBesideInsert(benchmark::State& state) {
    qy_bench::BenchYearDatabase& year = RollShared();
    zod::TZODDatabase& database = year.Database();
    const formkit::RollForwardChoices choices{.ExcludeVoids = true, .ZeroNumerics = true, .EraseNotes = false};
    const std::vector<std::string> carried = formkit::RollForwardCarriedFields(forms::misc_nec::kNecDescription, choices);
    formkit::RollForwardHooks hooks;
    hooks.IsCfspState = [](std::string_view code) { return code == "CA"; };
    hooks.OnNewRecord = [](platform::TDataSet& target) { target.FieldByName("Id").SetAsString("ROLL"); };

    zod::TZODTable prior;
    prior.SetDatabaseName(kRollDatabase);
    prior.SetTableName(kPriorTable);
    prior.Open();
    // The peer's rows: the carried values of the non-void returns, typed.
    std::vector<std::vector<platform::Variant>> rows;
    for (prior.First(); !prior.Eof(); prior.Next()) {
        if (prior.FieldByName("Void").AsBoolean()) continue;
        std::vector<platform::Variant> values;
        values.reserve(carried.size());
        for (const std::string& name : carried) values.push_back(prior.FieldByName(name).AsVariant());
        rows.push_back(std::move(values));
    }

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double peerSeconds = 0;
    formkit::RollForwardCounts counts;
    for (auto _ : state) {
        EmptyRollTable(kRollTable);
        EmptyRollTable(kPeerTable);
        const Clock::time_point start = Clock::now();
        {
            zod::TZODTable target;
            target.SetDatabaseName(kRollDatabase);
            target.SetTableName(kRollTable);
            target.Open();
            database.StartTransaction();
            counts = formkit::RollForwardReturns(prior, target, forms::misc_nec::kNecDescription, choices, hooks);
            database.Commit(true);
        }
        const Clock::time_point middle = Clock::now();
        {
            zod::TZODTable peer;
            peer.SetDatabaseName(kRollDatabase);
            peer.SetTableName(kPeerTable);
            peer.Open();
            platform::TField& id = peer.FieldByName("Id");
            std::vector<platform::TField*> fields;
            for (const std::string& name : carried) fields.push_back(&peer.FieldByName(name));
            database.StartTransaction();
            for (const std::vector<platform::Variant>& values : rows) {
                peer.Append();
                id.SetAsString("ROLL");
                for (size_t i = 0; i < fields.size(); ++i) fields[i]->SetAsVariant(values[i]);
                peer.Post();
            }
            database.Commit(true);
        }
        const Clock::time_point end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double operations = static_cast<double>(state.iterations()) * static_cast<double>(kPriorReturns);
    state.counters["ns"] = engineSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? engineSeconds / peerSeconds : 0.0;
    state.counters["imported"] = counts.Imported;
    state.counters["excluded"] = counts.Excluded;
}
BENCHMARK(RollForwardBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
