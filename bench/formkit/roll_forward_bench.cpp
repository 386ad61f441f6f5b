// The roll forward's copying on 100,000 prior-year returns beside
// inserting the same rows directly, each in one transaction of the same
// year database, in the same run (counters as in bench/support/
// beside_peer.h):
//   RollForwardBesideInsert     RollForwardReturns with the 1099-NEC
//                               defaults (voids excluded, a new calendar
//                               year: the recipient, TIN-matching, W-9 and
//                               B-notice data and the notes carried)
//                               beside appending the same carried values,
//                               read beforehand and already typed, through
//                               the same table component.
//   RollForward1098TBesideInsert the same for 1098-T returns (aim: ratio
//                               at most 2).
//   RollForwardLtcBesideInsert  the same for 1099-LTC returns, each with
//                               its insured person (name, address, TIN),
//                               the payment and illness flags and the date
//                               certified, which always come along.
// Each run of either side starts from an empty target table; emptying it
// is not timed. Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=RollForward.
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "formkit/files/roll_forward_run.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/variant/variant.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kPriorReturns = 100000;
constexpr const char* kRollDatabase = "RollForwardBenchYear";

// One form's run: its description, its tables (prefix + "PRIOR", "ROLL"
// and "PEER"), their maker and what a prior-year return holds.
struct RollCase {
    const formkit::FormDescription& form;
    std::string tablePrefix;
    void (*create)(std::string_view databaseName, std::string_view suffix);
    std::vector<std::string> amounts;
    std::function<void(zod::TZODTable& table, int index)> fill;
};

qy_bench::BenchYearDatabase& RollYear() {
    static qy_bench::BenchYearDatabase year("roll-forward", kRollDatabase);
    return year;
}

// The prior-year table of client "PRIOR" (one return in 50 void) and the
// two empty targets of `c`, made once.
void FillPrior(const RollCase& c) {
    qy_bench::StoreNecReturns(RollYear(), {"PRIOR", kPriorReturns, c.amounts, c.fill, c.tablePrefix, c.create});
    c.create(kRollDatabase, "ROLL");
    c.create(kRollDatabase, "PEER");
}

void EmptyRollTable(const std::string& name) {
    zod::TZODTable table;
    table.SetDatabaseName(kRollDatabase);
    table.SetTableName(name);
    table.EmptyTable();
}

void RollBesideInsert(benchmark::State& state, const RollCase& c) {
    zod::TZODDatabase& database = RollYear().Database();
    const std::string priorTable = c.tablePrefix + "PRIOR";
    const std::string rollTable = c.tablePrefix + "ROLL";
    const std::string peerTable = c.tablePrefix + "PEER";
    const formkit::RollForwardChoices choices{.ExcludeVoids = true, .ZeroNumerics = true, .EraseNotes = false};
    formkit::RollForwardHooks hooks;
    hooks.IsCfspState = [](std::string_view code) { return code == "CA"; };
    hooks.OnNewRecord = [](platform::TDataSet& target) { target.FieldByName("Id").SetAsString("ROLL"); };

    zod::TZODTable prior;
    prior.SetDatabaseName(kRollDatabase);
    prior.SetTableName(priorTable);
    prior.Open();
    // The columns the roll forward carries that the form's table has (the
    // 1099-LTC has no CFSP code).
    std::vector<std::string> carried;
    for (std::string& name : formkit::RollForwardCarriedFields(c.form, choices))
        if (prior.FindField(name) != nullptr) carried.push_back(std::move(name));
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
        EmptyRollTable(rollTable);
        EmptyRollTable(peerTable);
        const Clock::time_point start = Clock::now();
        {
            zod::TZODTable target;
            target.SetDatabaseName(kRollDatabase);
            target.SetTableName(rollTable);
            target.Open();
            database.StartTransaction();
            counts = formkit::RollForwardReturns(prior, target, c.form, choices, hooks);
            database.Commit(true);
        }
        const Clock::time_point middle = Clock::now();
        {
            zod::TZODTable peer;
            peer.SetDatabaseName(kRollDatabase);
            peer.SetTableName(peerTable);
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

// 1099-NEC returns with W-9 dates, a note in one of five and a CFSP code
// in one of four.
void RollForwardBesideInsert(benchmark::State& state) {
    static const RollCase nec{forms::misc_nec::kNecDescription, "T0NE", datamodel::CreateT0NETable,
                              {"Nonemployee", "Federal", "State1Income", "State1IncomeTax"},
                              [](zod::TZODTable& table, int i) {
                                  table.FieldByName("TINType").SetAsString(i % 3 == 0 ? "SSN" : "EIN");
                                  qy_bench::SetSpringfieldRecipient(table, i);
                                  table.FieldByName("W9Date").SetAsDateTime(
                                      platform::EncodeDate(2023, 1 + i % 12, 1 + i % 28));
                                  if (i % 4 == 0) table.FieldByName("CFSP").SetAsString("CA");
                                  if (i % 5 == 0)
                                      table.FieldByName("Notes").SetAsString("Called on " + std::to_string(i));
                              }};
    static const bool filled = (FillPrior(nec), true);
    (void)filled;
    RollBesideInsert(state, nec);
}
BENCHMARK(RollForwardBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// 1099-LTC returns, each with an insured person of its own, one flag of
// each pair set and a date certified.
void RollForwardLtcBesideInsert(benchmark::State& state) {
    static const RollCase ltc{forms::cap_patr_ltc::kLtcDescription, "T00T", datamodel::CreateT00TTable,
                              {"Box1", "Box2"},
                              [](zod::TZODTable& table, int i) {
                                  table.FieldByName("TINType").SetAsString("SSN");
                                  qy_bench::SetSpringfieldRecipient(table, i);
                                  char digits[16];
                                  std::snprintf(digits, sizeof digits, "%09d", (i * 104729) % 1000000000);
                                  table.FieldByName("InsTIN").SetAsString(digits);
                                  table.FieldByName("InsName1").SetAsString("INSURED " + std::to_string(i));
                                  table.FieldByName("InsStreet").SetAsString(std::to_string(i % 900 + 1) +
                                                                             " ELM STREET");
                                  table.FieldByName("InsCity").SetAsString("PEORIA");
                                  table.FieldByName("InsState").SetAsString("IL");
                                  table.FieldByName("InsZip").SetAsString("616020001");
                                  table.FieldByName(i % 2 == 0 ? "PerDiem" : "Reimbursed").SetAsBoolean(true);
                                  table.FieldByName(i % 3 == 0 ? "Chronic" : "Terminal").SetAsBoolean(true);
                                  table.FieldByName("Certified").SetAsDateTime(
                                      platform::EncodeDate(2024, 1 + i % 12, 1 + i % 28));
                              }};
    static const bool filled = (FillPrior(ltc), true);
    (void)filled;
    RollBesideInsert(state, ltc);
}
BENCHMARK(RollForwardLtcBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// 1098-T returns of students with an account, the TIN indicator, the
// half-time or graduate flag and the five amounts (carried when the year
// is not initialized; here the amounts and flags stay behind).
void RollForward1098TBesideInsert(benchmark::State& state) {
    static const RollCase students{forms::mortgage::k1098TDescription, "T008", datamodel::CreateT008Table,
                                   {"Box1", "Box4", "Box5", "Box6", "Box10"},
                                   [](zod::TZODTable& table, int i) {
                                       table.FieldByName("TINType").SetAsString("SSN");
                                       qy_bench::SetSpringfieldRecipient(table, i);
                                       table.FieldByName("Account").SetAsString("ST-" + std::to_string(i));
                                       table.FieldByName("TINIndicator").SetAsBoolean(i % 2 == 0);
                                       table.FieldByName(i % 3 == 0 ? "Graduate" : "Halftime").SetAsBoolean(true);
                                       table.FieldByName("Box7").SetAsBoolean(i % 7 == 0);
                                   }};
    static const bool filled = (FillPrior(students), true);
    (void)filled;
    RollBesideInsert(state, students);
}
BENCHMARK(RollForward1098TBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
