// The text import's pass on a file of 100,000 1099-K lines of 44 columns
// beside inserting the same rows directly, each in one transaction of the
// same year database, in the same run (counters as in bench/support/
// beside_peer.h):
//   KTextImportBesideInsert  ImportTextReturns (append, no filter) reading,
//                            splitting and converting every line (the kind
//                            of payments, the merchant category code, the
//                            count of transactions, fifteen amounts), beside
//                            appending the values those lines give (read
//                            and typed beforehand) to the same fields
//                            through the same table component.
// Each run of either side starts from an empty target table; emptying it
// is not timed. $QY_BENCH_K_LINES sets a smaller count for a check run.
// Run a Release build:
// build-rel/bench/formkit_bench --benchmark_filter=KTextImport.
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/text_import_line.h"
#include "formkit/text_import_pass.h"
#include "forms/g_k/g_k_text_import.h"
#include "platform/dataset/field.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace k_text_import_bench {
namespace {

// The lines of the file: 100,000, or $QY_BENCH_K_LINES.
int KLines() {
    static const int lines = [] {
        if (const char* count = std::getenv("QY_BENCH_K_LINES")) return std::max(1, std::atoi(count));
        return 100000;
    }();
    return lines;
}
constexpr const char* kImportDatabase = "KTextImportBenchYear";
constexpr const char* kImportTable = "T0MCIMPORT";
constexpr const char* kPeerTable = "T0MCPEER";

// Line `i` of the file: the recipient varied by i, a foreign address in one
// line of 40, payment card or third party network in turn, a merchant
// category code, a count of transactions, the gross amount spread over
// three months, and one state line.
std::string ImportLine(int i) {
    const bool foreign = i % 40 == 0;
    std::string line = "PAYEE " + std::to_string(i) + ",C/O OFFICE " + std::to_string(i % 97) + "," +
                       std::to_string(1 + i % 9000) + " MAIN ST,,SPRINGFIELD,IL,";
    line += i % 3 == 0 ? "62701" + std::to_string(1000 + i % 9000) : "6270" + std::to_string(i % 10);
    line += foreign ? ",,X,TORONTO ONTARIO," : ",,,,";
    line += i % 2 == 0 ? "SSN," : "EIN,";
    line += std::to_string(100000000 + (i * 7919) % 900000000) + ",PAYE,ACCT" + std::to_string(i) + ",,,";
    line += i % 5 == 0 ? "OWN PSE " + std::to_string(i % 13) + ",312-555-0100," : ",,";
    line += i % 2 == 0 ? "X,," : ",X,";
    line += std::to_string(5000 + i % 4000) + "," + std::to_string(1 + i % 900) + ",";
    const std::string month = std::to_string(100 + (i * 37) % 9900) + "." + std::to_string(10 + i % 90);
    line += month + ",0,";                                       // gross, card not present
    line += month + "," + month + "," + month + ",0,0,0,0,0,0,0,0,0,";  // January to December
    line += std::to_string(i % 50) + ".00,IL," + std::to_string(i % 20) + ".00,,0,,";
    line += i % 10 == 0 ? "p" + std::to_string(i) + "@example.com," : ",";
    return line;
}

// The shared year database, its two empty 1099-K tables and the file.
struct TextImportShared {
    qy_bench::BenchYearDatabase year{"k-text-import", kImportDatabase};
    std::string file;
};

TextImportShared& Shared() {
    static TextImportShared shared;
    static const bool made = [] {
        datamodel::CreateT0MCTable(kImportDatabase, "IMPORT");
        datamodel::CreateT0MCTable(kImportDatabase, "PEER");
        shared.file = shared.year.File("K.TXT");
        std::ofstream out(shared.file, std::ios::binary);
        for (int i = 0; i < KLines(); ++i) out << ImportLine(i) << "\r\n";
        return true;
    }();
    (void)made;
    return shared;
}

void EmptyTable(const char* name) {
    zod::TZODTable table;
    table.SetDatabaseName(kImportDatabase);
    table.SetTableName(name);
    table.EmptyTable();
}

// One value as the import stores it, typed.
struct PeerValue {
    enum class Kind : uint8_t { Text, Flag, Amount, Integer } kind = Kind::Text;
    std::string text;
    bool flag = false;
    int64_t amount = 0;
};

// The values of every line as ImportTextReturns stores them on a new
// return, read and typed beforehand; every line has them for the same
// fields, in the order of `fieldNames`.
struct PeerRows {
    std::vector<std::string> fieldNames;
    std::vector<std::vector<PeerValue>> rows;
};

PeerRows ReadPeerRows(const std::string& file) {
    const formkit::TextImportLayout& layout = forms::g_k::kKTextImport;
    PeerRows peer;
    peer.rows.reserve(static_cast<std::size_t>(KLines()));
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::vector<std::string> fields;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        datamodel::ParseCsvLine(line, fields);
        const bool first = peer.rows.empty();
        std::vector<PeerValue> row;
        const auto add = [&](std::string_view name, PeerValue value) {
            if (first) peer.fieldNames.emplace_back(name);
            row.push_back(std::move(value));
        };
        using Kind = PeerValue::Kind;
        for (const char* name : {"CorrectedG", "CorrectedC", "Void"}) add(name, {Kind::Flag, {}, false, 0});
        for (const char* name : {"Summary", "Mag"}) add(name, {Kind::Flag, {}, true, 0});
        add("Apartment", {Kind::Text, {}, false, 0});
        const bool foreign = formkit::TextImportFlag(fields[8]);
        for (size_t i = 0; i < fields.size(); ++i) {
            const formkit::TextImportColumn& column = layout.columns[i];
            using formkit::TextImportKind;
            switch (column.kind) {
            case TextImportKind::Client:
            case TextImportKind::Cfsp: break;
            case TextImportKind::Flag: add(column.field, {Kind::Flag, {}, formkit::TextImportFlag(fields[i]), 0}); break;
            case TextImportKind::Amount:
                add(column.field, {Kind::Amount, {}, false, formkit::TextImportAmount(fields[i])});
                break;
            case TextImportKind::Integer:
                add(column.field, {Kind::Integer, {}, false, fields[i].empty() ? 0 : std::atoll(fields[i].c_str())});
                break;
            case TextImportKind::Tin: add(column.field, {Kind::Text, formkit::TextImportTin(fields[i]), false, 0}); break;
            case TextImportKind::Zip: {
                const formkit::TextImportZip zip = formkit::TextImportZipOf(fields[i], foreign);
                add("Zip", {Kind::Text, zip.Zip.value_or(""), false, 0});
                add("ZipExt", {Kind::Text, zip.ZipExt, false, 0});
                break;
            }
            default: add(column.field, {Kind::Text, fields[i], false, 0}); break;
            }
        }
        peer.rows.push_back(std::move(row));
    }
    return peer;
}

void KTextImportBesideInsert(benchmark::State& state) {
    TextImportShared& shared = Shared();
    zod::TZODDatabase& database = shared.year.Database();
    formkit::TextImportHooks hooks;
    hooks.OnNewRecord = [](platform::TDataSet& target) { target.FieldByName("Id").SetAsString("IMPORT"); };

    const PeerRows rows = ReadPeerRows(shared.file);

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double peerSeconds = 0;
    formkit::TextImportCounts counts;
    for (auto _ : state) {
        EmptyTable(kImportTable);
        EmptyTable(kPeerTable);
        const Clock::time_point start = Clock::now();
        {
            zod::TZODTable target;
            target.SetDatabaseName(kImportDatabase);
            target.SetTableName(kImportTable);
            target.Open();
            database.StartTransaction();
            counts = formkit::ImportTextReturns(shared.file, target, forms::g_k::kKTextImport,
                                                formkit::TextImportOptions{}, hooks);
            database.Commit(true);
        }
        const Clock::time_point middle = Clock::now();
        {
            zod::TZODTable peer;
            peer.SetDatabaseName(kImportDatabase);
            peer.SetTableName(kPeerTable);
            peer.Open();
            platform::TField& id = peer.FieldByName("Id");
            std::vector<platform::TField*> targets;
            for (const std::string& name : rows.fieldNames) targets.push_back(&peer.FieldByName(name));
            database.StartTransaction();
            for (const std::vector<PeerValue>& row : rows.rows) {
                peer.Append();
                id.SetAsString("IMPORT");
                for (size_t i = 0; i < row.size(); ++i) {
                    const PeerValue& value = row[i];
                    switch (value.kind) {
                    case PeerValue::Kind::Text: targets[i]->SetAsString(value.text); break;
                    case PeerValue::Kind::Flag: targets[i]->SetAsBoolean(value.flag); break;
                    case PeerValue::Kind::Amount: targets[i]->SetAsCurrency(value.amount); break;
                    case PeerValue::Kind::Integer: targets[i]->SetAsInteger(static_cast<int32_t>(value.amount)); break;
                    }
                }
                peer.Post();
            }
            database.Commit(true);
        }
        const Clock::time_point end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double operations = static_cast<double>(state.iterations()) * static_cast<double>(KLines());
    state.counters["ns"] = engineSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? engineSeconds / peerSeconds : 0.0;
    state.counters["imported"] = counts.Inserted;
}
BENCHMARK(KTextImportBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace k_text_import_bench
