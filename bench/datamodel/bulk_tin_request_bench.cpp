// The bulk TIN request file from 100,000 returns in 50 client tables of
// 1099-NEC (2,000 each, one in 50 void, distinct TINs and names), timed
// beside its peer in the same run (bench/support/beside_peer.h): the same
// count and read SELECTs on the engine with every row's five columns read,
// plus a plain fwrite of the same file bytes. ns is one whole file,
// peer_ns the peer's, ratio their quotient; the aim is a ratio of 1.5 or
// less.
#include "bench/support/beside_peer.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/bulk_tin_request.h"
#include "engine/access/query.h"
#include "engine/access/table.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kBulkTinBenchClients = 50;
constexpr int kBulkTinBenchReturnsEach = 2000;
constexpr const char* kBulkTinBenchDatabase = "BulkTinBenchYear";

qy_bench::BenchYearDatabase& BulkTinBenchShared() {
    static qy_bench::BenchYearDatabase year("bulk-tin", kBulkTinBenchDatabase);
    static const bool filled = [] {
        for (int c = 0; c < kBulkTinBenchClients; ++c) {
            const std::string client = "C" + std::to_string(1000 + c);
            qy_bench::StoreNecReturns(year, {client, kBulkTinBenchReturnsEach, {"Nonemployee"},
                                             [c](zod::TZODTable& table, int i) {
                                                 const int n = c * kBulkTinBenchReturnsEach + i;
                                                 char tin[16];
                                                 std::snprintf(tin, sizeof tin, "%09d", 200000000 + n * 7);
                                                 table.FieldByName("TIN").SetAsString(tin);
                                                 table.FieldByName("TINType").SetAsString(i % 3 == 0 ? "EIN" : "SSN");
                                                 qy_bench::SetSpringfieldRecipient(table, n);
                                                 table.FieldByName("BulkTinId").SetAsInteger(n + 1);
                                             }});
        }
        return true;
    }();
    (void)filled;
    return year;
}

std::string BulkTinBenchRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_BulkTinRequestFile(benchmark::State& state) {
    qy_bench::BenchYearDatabase& year = BulkTinBenchShared();
    qy_bench::BenchFolder out("bulk-tin-out");
    zod::TZODQuery query;
    query.SetDatabaseName(year.Name());
    const datamodel::BulkTinRequestOptions options{datamodel::BulkTinFileMode::Request, "", out.Path().string()};

    // The bytes the peer writes: those of a first run.
    const datamodel::BulkTinRequestResult first =
        datamodel::WriteBulkTinRequestFile(year.Database(), query, options, nullptr);
    const std::string bytes = BulkTinBenchRead(first.FilePath);
    std::vector<std::string> tables;
    for (int c = 0; c < kBulkTinBenchClients; ++c) tables.push_back("T0NEC" + std::to_string(1000 + c));
    const std::string peerFile = out.File("PEER.TXT");

    qy_bench::TimeBesidePeer(
        state, 1,
        [&] {
            const datamodel::BulkTinRequestResult result =
                datamodel::WriteBulkTinRequestFile(year.Database(), query, options, nullptr);
            benchmark::DoNotOptimize(result.LinesWritten);
        },
        [&] {
            int64_t seen = 0;
            for (const std::string& table : tables) {
                query.Close();
                query.SetSQL(datamodel::BulkTinCountStatement(table, options.Mode));
                query.Open();
                seen += query.FieldByName("R").AsInteger();
                query.Close();
                query.SetSQL(datamodel::BulkTinReadStatement(table, options.Mode));
                query.Open();
                const platform::TField& isVoid = query.FieldByName("VOID");
                const platform::TField& tinType = query.FieldByName("TinType");
                const platform::TField& tin = query.FieldByName("TIN");
                const platform::TField& name1 = query.FieldByName("Name1");
                const platform::TField& bulkTinId = query.FieldByName("BULKTINID");
                for (; !query.Eof(); query.Next()) {
                    const std::string a = tinType.AsString();
                    const std::string b = tin.AsString();
                    const std::string d = name1.AsString();
                    benchmark::DoNotOptimize(a.data());
                    benchmark::DoNotOptimize(b.data());
                    benchmark::DoNotOptimize(d.data());
                    seen += isVoid.AsBoolean() ? 1 : bulkTinId.AsInteger();
                }
                query.Close();
            }
            benchmark::DoNotOptimize(seen);
            std::FILE* file = std::fopen(peerFile.c_str(), "wb");
            if (file == nullptr) return;
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        });
    state.counters["lines"] = static_cast<double>(first.LinesWritten);
}
BENCHMARK(BM_BulkTinRequestFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
