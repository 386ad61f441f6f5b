// The 1098-C text import with the unique choice on a file of 100,000 donor
// lines (one in ten repeats a vehicle identification number of an earlier
// line), beside a peer measured in the same run: the same donations,
// read and typed beforehand, each looked up by its vehicle number on the
// table's IX_VIN index and appended through the table component when the
// number is new. Both sides run in one transaction of the same year
// database and start from an empty table (emptying it is not timed). The
// import should stay within twice the peer's time. The counters give both
// times per line and their ratio (see bench/support/beside_peer.h), and
// how many lines each side left out.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/f1098c_import_bench.
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/text_import_line.h"
#include "formkit/text_import_pass.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "platform/dataset/field.h"
#include "platform/variant/variant.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr const char* kDatabase = "BenchDonationsYear";
constexpr const char* kImportTable = "T00XIMPORT";
constexpr const char* kPeerTable = "T00XPEER";

// The vehicle number of line `i`: every tenth line repeats the number of
// the line five before it.
std::string VinOf(int i) {
    const int vehicle = i % 10 == 9 ? i - 5 : i;
    return "1VIN" + std::to_string(1000000 + vehicle);
}

// Line `i` of the file, in the 32 columns of the 1098-C layout.
std::string DonorLine(int i) {
    std::string line = "DONOR " + std::to_string(i) + ",," + std::to_string(1 + i % 9000) +
                       " MAIN ST,,DAYTON,OH,45402,,,," + (i % 2 == 0 ? "SSN," : "EIN,") +
                       std::to_string(100000000 + (i * 7919) % 900000000) + ",DONO,";
    line += "01/" + std::to_string(10 + i % 18) + "/2024," + std::to_string(i % 200000) + "," +
            std::to_string(1990 + i % 35) + ",KESTREL,LX," + VinOf(i) + ",";
    const bool sold = i % 3 == 0;
    line += sold ? "X,03/15/2024," : ",,";
    line += std::to_string(sold ? 500 + i % 9000 : 0) + ".00,,,,";
    line += i % 4 == 0 ? "X," : ",";
    line += std::to_string(i % 4 == 0 ? 25 : 0) + ".00,,,";
    line += i % 7 == 0 ? "X,,C001" : ",,C001";
    return line;
}

struct DonationsShared {
    qy_bench::BenchYearDatabase year{"donations", kDatabase};
    std::string file;
};

DonationsShared& Shared() {
    static DonationsShared shared;
    static const bool made = [] {
        datamodel::CreateT00XTable(kDatabase, "IMPORT");
        datamodel::CreateT00XTable(kDatabase, "PEER");
        shared.file = shared.year.File("DONORS.TXT");
        std::ofstream out(shared.file, std::ios::binary);
        for (int i = 0; i < kLines; ++i) out << DonorLine(i) << "\r\n";
        return true;
    }();
    (void)made;
    return shared;
}

void EmptyTable(const char* name) {
    zod::TZODTable table;
    table.SetDatabaseName(kDatabase);
    table.SetTableName(name);
    table.EmptyTable();
}

// A line's values as the import stores them on a new return, typed.
struct PeerValue {
    enum class Kind : uint8_t { Text, Flag, Amount, Date } kind = Kind::Text;
    std::string text;
    bool flag = false;
    int64_t amount = 0;
    double date = 0;
};
struct PeerRows {
    std::vector<std::string> fieldNames;
    std::vector<std::vector<PeerValue>> rows;
    std::vector<std::string> vins;
};

PeerRows ReadPeerRows(const std::string& file) {
    const formkit::TextImportLayout& layout = *forms::mortgage::k1098CDescription.textImport;
    PeerRows peer;
    peer.rows.reserve(kLines);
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
        for (const char* name : {"CorrectedG", "CorrectedC", "Void"}) add(name, {Kind::Flag, {}, false, 0, 0});
        for (const char* name : {"Summary", "Mag"}) add(name, {Kind::Flag, {}, true, 0, 0});
        for (size_t i = 0; i < fields.size(); ++i) {
            const formkit::TextImportColumn& column = layout.columns[i];
            using formkit::TextImportKind;
            switch (column.kind) {
            case TextImportKind::Client: break;
            case TextImportKind::Flag:
                add(column.field, {Kind::Flag, {}, formkit::TextImportFlag(fields[i]), 0, 0});
                break;
            case TextImportKind::Amount:
                add(column.field, {Kind::Amount, {}, false, formkit::TextImportAmount(fields[i]), 0});
                break;
            case TextImportKind::Tin:
                add(column.field, {Kind::Text, formkit::TextImportTin(fields[i]), false, 0, 0});
                break;
            case TextImportKind::Date:
                add(column.field, {Kind::Date, {}, false, 0, formkit::TextImportDate(fields[i]).value_or(0)});
                break;
            case TextImportKind::Zip: {
                const formkit::TextImportZip zip = formkit::TextImportZipOf(fields[i], false);
                add("Zip", {Kind::Text, zip.Zip.value_or(""), false, 0, 0});
                add("ZipExt", {Kind::Text, zip.ZipExt, false, 0, 0});
                break;
            }
            default: add(column.field, {Kind::Text, fields[i], false, 0, 0}); break;
            }
        }
        peer.vins.push_back(fields[18]);
        peer.rows.push_back(std::move(row));
    }
    return peer;
}

void UniqueVinImportBesideInsert(benchmark::State& state) {
    DonationsShared& shared = Shared();
    zod::TZODDatabase& database = shared.year.Database();
    formkit::TextImportHooks hooks;
    hooks.OnNewRecord = [](platform::TDataSet& target) { target.FieldByName("Id").SetAsString("C001"); };
    formkit::TextImportOptions options;
    options.Rollup = true;
    const PeerRows rows = ReadPeerRows(shared.file);

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double peerSeconds = 0;
    formkit::TextImportCounts counts;
    int64_t peerSkipped = 0;
    for (auto _ : state) {
        EmptyTable(kImportTable);
        EmptyTable(kPeerTable);
        const Clock::time_point start = Clock::now();
        {
            zod::TZODTable target;
            target.SetDatabaseName(kDatabase);
            target.SetTableName(kImportTable);
            target.Open();
            database.StartTransaction();
            counts = formkit::ImportTextReturns(shared.file, target, *forms::mortgage::k1098CDescription.textImport,
                                                options, hooks);
            database.Commit(true);
        }
        const Clock::time_point middle = Clock::now();
        peerSkipped = 0;
        {
            zod::TZODTable peer;
            peer.SetDatabaseName(kDatabase);
            peer.SetTableName(kPeerTable);
            peer.Open();
            peer.SetIndexName("IX_VIN");
            platform::TField& id = peer.FieldByName("Id");
            std::vector<platform::TField*> targets;
            for (const std::string& name : rows.fieldNames) targets.push_back(&peer.FieldByName(name));
            database.StartTransaction();
            for (size_t r = 0; r < rows.rows.size(); ++r) {
                const std::array<platform::Variant, 1> key{platform::Variant::FromString(rows.vins[r])};
                if (!rows.vins[r].empty() && peer.FindKey(key)) {
                    ++peerSkipped;
                    continue;
                }
                peer.Append();
                id.SetAsString("C001");
                const std::vector<PeerValue>& row = rows.rows[r];
                for (size_t i = 0; i < row.size(); ++i) {
                    const PeerValue& value = row[i];
                    switch (value.kind) {
                    case PeerValue::Kind::Text: targets[i]->SetAsString(value.text); break;
                    case PeerValue::Kind::Flag: targets[i]->SetAsBoolean(value.flag); break;
                    case PeerValue::Kind::Amount: targets[i]->SetAsCurrency(value.amount); break;
                    case PeerValue::Kind::Date:
                        if (value.date != 0) targets[i]->SetAsDateTime(value.date);
                        break;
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
    const double operations = static_cast<double>(state.iterations()) * static_cast<double>(kLines);
    state.counters["ns"] = engineSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? engineSeconds / peerSeconds : 0.0;
    state.counters["suppressed"] = counts.Duplicates;
    state.counters["peer_suppressed"] = static_cast<double>(peerSkipped);
}
BENCHMARK(UniqueVinImportBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
