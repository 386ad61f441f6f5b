// The 1095-C employees' text import of 100,000 lines beside inserting the
// same rows directly, each in one transaction of the same year database,
// in the same run:
//   Aca1095CTextImportBesideInsert  ImportTextReturns (append, no filter)
//       reading, splitting, checking nothing and converting every one of
//       the 79 columns, beside appending the values those lines give (read
//       and typed beforehand) to the same fields through the same table
//       component.
// Each run of either side starts from an empty table; emptying it is not
// timed. The counter "ratio" is the import's time over the inserts'. Run
// a Release build: build-rel/bench/formkit_bench
// --benchmark_filter=Aca1095CTextImport.
#include "bench/support/bench_count.h"
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_schema.h"
#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/description/text_import_layout.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_pass.h"
#include "forms/aca/aca_text_imports.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kDatabase = "AcaTextImportBenchYear";
constexpr const char* kImportClient = "IMPORT";
constexpr const char* kPeerClient = "PEER";

// The lines of the file: QY_BENCH_ACA_LINES when set (a short run), else
// 100,000.
int Lines() {
    return qy_bench::BenchCount("QY_BENCH_ACA_LINES", 100000);
}

// Line `i`: the employee varied by i, an offer for all 12 months or one a
// month, contributions in cents, a ZIP code on one line in 5.
std::string ImportLine(int i) {
    std::vector<std::string> fields(79);
    fields[0] = "E-" + std::to_string(i);
    fields[1] = "C" + std::to_string(i % 100000);
    fields[3] = "EMPLOYEE";
    fields[5] = "NUMBER " + std::to_string(i);
    fields[7] = "NUMB";
    fields[8] = std::to_string(100000000 + (i * 7919) % 800000000);
    fields[9] = std::to_string(1 + i % 9000) + " MAIN ST";
    fields[11] = "SPRINGFIELD";
    fields[12] = "IL";
    fields[13] = "62701";
    fields[21] = std::to_string(20 + i % 45);
    fields[22] = std::to_string(1 + i % 12);
    fields[23] = i % 3 == 0 ? "X" : "";
    for (int group = 0; group < 13; ++group) {
        const bool all = i % 2 == 0;
        const bool used = all ? group == 0 : group > 0;
        fields[static_cast<size_t>(24 + 4 * group)] = used ? (i % 4 < 2 ? "1E" : "1B") : "";
        fields[static_cast<size_t>(25 + 4 * group)] =
            used ? std::to_string(50 + i % 400) + "." + std::to_string(10 + i % 90) : "0";
        fields[static_cast<size_t>(26 + 4 * group)] = used ? "2C" : "";
        fields[static_cast<size_t>(27 + 4 * group)] = used && i % 5 == 0 ? "6270" : "";
    }
    fields[77] = i % 10 == 0 ? "e" + std::to_string(i) + "@example.com" : "";
    fields[78] = "ACME";
    std::string line;
    for (size_t f = 0; f < fields.size(); ++f) line += (f == 0 ? "" : ",") + fields[f];
    return line;
}

struct Shared {
    qy_bench::BenchYearDatabase year{"aca-text-import", kDatabase};
    std::string file;
    int lines = 0;
};

Shared& TheShared() {
    static Shared shared;
    static const bool made = [] {
        const datamodel::TableSchema* schema = datamodel::FindTableSchema("T5CM");
        datamodel::CreateTableFromSchema(*schema, kDatabase, kImportClient);
        datamodel::CreateTableFromSchema(*schema, kDatabase, kPeerClient);
        shared.lines = Lines();
        shared.file = shared.year.File("EMPLOYEES.TXT");
        std::ofstream out(shared.file, std::ios::binary);
        for (int i = 0; i < shared.lines; ++i) out << ImportLine(i) << "\r\n";
        return true;
    }();
    (void)made;
    return shared;
}

void EmptyTable(const std::string& name) {
    zod::TZODTable table;
    table.SetDatabaseName(kDatabase);
    table.SetTableName(name);
    table.EmptyTable();
}

// One value as the import stores it on a new row, typed beforehand.
struct PeerValue {
    enum class Kind : uint8_t { Text, Flag, Amount } kind = Kind::Text;
    size_t field = 0;
    std::string text;
    bool flag = false;
    int64_t amount = 0;
};

// The values of every line as the import stores them, in column order; a
// value the import leaves alone (an empty code, a zero contribution) is
// left out.
std::vector<std::vector<PeerValue>> ReadPeerRows(const std::string& file) {
    const formkit::TextImportLayout& layout = forms::aca::k1095CTextImport;
    std::vector<std::vector<PeerValue>> rows;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::vector<std::string> fields;
    using formkit::TextImportKind;
    using Kind = PeerValue::Kind;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        datamodel::ParseCsvLine(line, fields);
        std::vector<PeerValue> row;
        row.push_back({Kind::Text, layout.columns.size(), "SSN"});
        for (size_t i = 0; i < fields.size(); ++i) {
            const formkit::TextImportColumn& column = layout.columns[i];
            const std::string& text = fields[i];
            switch (column.kind) {
            case TextImportKind::Client: break;
            case TextImportKind::Flag: row.push_back({Kind::Flag, i, {}, formkit::TextImportFlag(text)}); break;
            case TextImportKind::Ssn: row.push_back({Kind::Text, i, formkit::TextImportSsnOf(column, text)}); break;
            case TextImportKind::Code:
                if (!text.empty()) row.push_back({Kind::Text, i, text});
                break;
            case TextImportKind::Float: {
                const double value = formkit::TextImportFloat(text).value_or(0);
                if (value != 0) row.push_back({Kind::Amount, i, {}, false, std::llround(value * 10000.0)});
                break;
            }
            default: {
                if (column.keepWhenEmpty && text.empty()) break;
                std::string value = column.upperCase ? platform::AnsiUpperCase(text) : text;
                if (column.zeroFill > 0 && !value.empty() && value.size() < column.zeroFill)
                    value.insert(0, column.zeroFill - value.size(), '0');
                row.push_back({Kind::Text, i, value});
                break;
            }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void Aca1095CTextImportBesideInsert(benchmark::State& state) {
    Shared& shared = TheShared();
    zod::TZODDatabase& database = shared.year.Database();
    const std::string importTable = std::string("T5CM") + kImportClient;
    const std::string peerTable = std::string("T5CM") + kPeerClient;
    formkit::TextImportHooks hooks;
    hooks.OnNewRecord = [](platform::TDataSet& target) { target.FieldByName("Id").SetAsString(kImportClient); };
    const std::vector<std::vector<PeerValue>> rows = ReadPeerRows(shared.file);

    using Clock = std::chrono::steady_clock;
    double importSeconds = 0;
    double peerSeconds = 0;
    formkit::TextImportCounts counts;
    for (auto _ : state) {
        EmptyTable(importTable);
        EmptyTable(peerTable);
        const Clock::time_point start = Clock::now();
        {
            zod::TZODTable target;
            target.SetDatabaseName(kDatabase);
            target.SetTableName(importTable);
            target.Open();
            database.StartTransaction();
            counts = formkit::ImportTextReturns(shared.file, target, forms::aca::k1095CTextImport,
                                                formkit::TextImportOptions{}, hooks);
            database.Commit(true);
        }
        const Clock::time_point middle = Clock::now();
        {
            zod::TZODTable peer;
            peer.SetDatabaseName(kDatabase);
            peer.SetTableName(peerTable);
            peer.Open();
            platform::TField& id = peer.FieldByName("Id");
            // The fields by column number; the last slot is TINType.
            std::vector<platform::TField*> targets;
            for (const formkit::TextImportColumn& column : forms::aca::k1095CTextImport.columns)
                targets.push_back(column.field.empty() ? nullptr : &peer.FieldByName(column.field));
            targets.push_back(&peer.FieldByName("TINType"));
            database.StartTransaction();
            for (const std::vector<PeerValue>& row : rows) {
                peer.Append();
                id.SetAsString(kPeerClient);
                for (const PeerValue& value : row) {
                    platform::TField& field = *targets[value.field];
                    switch (value.kind) {
                    case PeerValue::Kind::Text: field.SetAsString(value.text); break;
                    case PeerValue::Kind::Flag: field.SetAsBoolean(value.flag); break;
                    case PeerValue::Kind::Amount: field.SetAsCurrency(value.amount); break;
                    }
                }
                peer.Post();
            }
            database.Commit(true);
        }
        const Clock::time_point end = Clock::now();
        importSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double operations = static_cast<double>(state.iterations()) * static_cast<double>(shared.lines);
    state.counters["ns"] = importSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? importSeconds / peerSeconds : 0.0;
    state.counters["imported"] = counts.Inserted;
}
BENCHMARK(Aca1095CTextImportBesideInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
