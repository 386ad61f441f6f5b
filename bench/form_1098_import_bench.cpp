// The 1098 text import with rollup on a file of 100,000 payer lines (one in
// ten repeats the TIN of the line five before it, whose amounts it adds
// into that return), beside a peer measured in the same run: the same
// lines, read and typed beforehand, each looked up by its TIN on the
// table's IX_TIN index and, when found, its amounts added in an update of
// that row, else inserted through the table component. Both sides run in
// one transaction of the same year database and start from an empty table
// (emptying it is not timed). The import should stay within twice the
// peer's time. The counters give both times per line and their ratio, and
// how many lines each side rolled up.
//
// The database goes under $QY_BENCH_DIR (default: the system's temporary
// folder) and is made once per run. Run a Release build:
// build-rel/bench/form_1098_import_bench.
#include "bench/support/year_database_fixture.h"
#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/text_import_line.h"
#include "formkit/text_import_pass.h"
#include "formkit/text_import_step.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "platform/dataset/field.h"
#include "platform/variant/variant.h"
#include "quillory/tax_year.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// 100,000 lines; QY_BENCH_1098_LINES sets another number (a quick run of
// a sanitized build).
int LineCount() {
    static const int count = [] {
        const char* text = std::getenv("QY_BENCH_1098_LINES");
        const int wanted = text != nullptr ? std::atoi(text) : 0;
        return wanted > 0 ? wanted : 100000;
    }();
    return count;
}
constexpr const char* kDatabase = "BenchMortgageImportYear";
constexpr const char* kImportTable = "T003IMPORT";
constexpr const char* kPeerTable = "T003PEER";

// The TIN of line `i`: every tenth line repeats the TIN of the line five
// before it.
std::string TinOf(int i) {
    const int payer = i % 10 == 9 ? i - 5 : i;
    return std::to_string(100000000 + (payer * 7919) % 900000000);
}

// Line `i` of the file, in the 41 columns of the 1098 layout.
std::string PayerLine(int i) {
    std::string line = "PAYER " + std::to_string(i) + ",," + std::to_string(1 + i % 9000) +
                       " MAIN ST,,DAYTON,OH,45402,,,," + std::to_string(i % 90) + "," + (i % 2 == 0 ? "SSN," : "EIN,") +
                       TinOf(i) + ",PAYE,LN-" + std::to_string(i) + ",";
    line += "01/01/2024,12/31/2024,100,100,";
    for (int amount = 0; amount < 5; ++amount) line += std::to_string((i * (amount + 3)) % 90000) + ".25,";
    line += "03/15/2015,";
    for (int amount = 0; amount < 3; ++amount) line += std::to_string((i * (amount + 7)) % 900) + ".50,";
    line += i % 4 == 0 ? "X," : ",";
    line += std::to_string(1 + i % 9000) + " ELM ST,,,,,1,LOT " + std::to_string(i % 400) + ",,";
    line += i % 5 == 0 ? "06/01/2024," : ",";
    line += ",,C001";
    return line;
}

struct MortgageShared {
    qy_bench::BenchYearDatabase year{"mortgage_import", kDatabase};
    std::string file;
};

MortgageShared& Shared() {
    static MortgageShared shared;
    static const bool made = [] {
        datamodel::CreateT003Table(kDatabase, "IMPORT");
        datamodel::CreateT003Table(kDatabase, "PEER");
        shared.file = shared.year.File("PAYERS.TXT");
        std::ofstream out(shared.file, std::ios::binary);
        for (int i = 0; i < LineCount(); ++i) out << PayerLine(i) << "\r\n";
        out.close();
        // The file passes the import's checking pass, the 1098's own line
        // checks included (it raises otherwise).
        const int32_t year = quillory::kTaxYearNumber;
        formkit::TextImportCheck check;
        formkit::CheckTextImportFile(shared.file, *forms::mortgage::k1098Description.textImport, "C001", check,
                                     formkit::TextImportContext{.TaxYear = year},
                                     formkit::FormTextImportLineCheck(forms::mortgage::k1098Description, year));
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
    enum class Kind : uint8_t { Text, Flag, Amount, Date, Number, Count } kind = Kind::Text;
    std::string text;
    bool flag = false;
    int64_t amount = 0;
    double date = 0;
};
struct PeerRows {
    std::vector<std::string> fieldNames;
    std::vector<std::vector<PeerValue>> rows;
    std::vector<std::string> tins;
};

PeerRows ReadPeerRows(const std::string& file) {
    const formkit::TextImportLayout& layout = *forms::mortgage::k1098Description.textImport;
    PeerRows peer;
    peer.rows.reserve(static_cast<size_t>(LineCount()));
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
            case TextImportKind::Float:
                add(column.field, {Kind::Number, {}, false, 0, formkit::TextImportFloat(fields[i]).value_or(0)});
                break;
            case TextImportKind::Integer:
                add(column.field, {Kind::Count, {}, false, formkit::TextImportInteger(fields[i]).value_or(1), 0});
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
        peer.tins.push_back(formkit::TextImportTin(fields[12]));
        peer.rows.push_back(std::move(row));
    }
    return peer;
}

void RollupImportBesideInsertAndUpdate(benchmark::State& state) {
    MortgageShared& shared = Shared();
    zod::TZODDatabase& database = shared.year.Database();
    formkit::TextImportHooks hooks;
    hooks.OnNewRecord = [](platform::TDataSet& target) { target.FieldByName("Id").SetAsString("C001"); };
    hooks.Form = &forms::mortgage::k1098Description;
    formkit::TextImportOptions options;
    options.Rollup = true;
    const PeerRows rows = ReadPeerRows(shared.file);

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double peerSeconds = 0;
    formkit::TextImportCounts counts;
    int64_t peerRolled = 0;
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
            counts = formkit::ImportTextReturns(shared.file, target, *forms::mortgage::k1098Description.textImport,
                                                options, hooks);
            database.Commit(true);
        }
        const Clock::time_point middle = Clock::now();
        peerRolled = 0;
        {
            zod::TZODTable peer;
            peer.SetDatabaseName(kDatabase);
            peer.SetTableName(kPeerTable);
            peer.Open();
            peer.SetIndexName("IX_TIN");
            platform::TField& id = peer.FieldByName("Id");
            std::vector<platform::TField*> targets;
            for (const std::string& name : rows.fieldNames) targets.push_back(&peer.FieldByName(name));
            database.StartTransaction();
            for (size_t r = 0; r < rows.rows.size(); ++r) {
                const std::vector<PeerValue>& row = rows.rows[r];
                const std::array<platform::Variant, 1> key{platform::Variant::FromString(rows.tins[r])};
                if (!rows.tins[r].empty() && peer.FindKey(key)) {
                    ++peerRolled;
                    peer.Edit();
                    for (size_t i = 0; i < row.size(); ++i)
                        if (row[i].kind == PeerValue::Kind::Amount)
                            targets[i]->SetAsCurrency(targets[i]->AsCurrency() + row[i].amount);
                    peer.Post();
                    continue;
                }
                peer.Append();
                id.SetAsString("C001");
                for (size_t i = 0; i < row.size(); ++i) {
                    const PeerValue& value = row[i];
                    switch (value.kind) {
                    case PeerValue::Kind::Text: targets[i]->SetAsString(value.text); break;
                    case PeerValue::Kind::Flag: targets[i]->SetAsBoolean(value.flag); break;
                    case PeerValue::Kind::Amount: targets[i]->SetAsCurrency(value.amount); break;
                    case PeerValue::Kind::Date:
                        if (value.date != 0) targets[i]->SetAsDateTime(value.date);
                        break;
                    case PeerValue::Kind::Number: targets[i]->SetAsFloat(value.date); break;
                    case PeerValue::Kind::Count: targets[i]->SetAsInteger(static_cast<int32_t>(value.amount)); break;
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
    const double operations = static_cast<double>(state.iterations()) * static_cast<double>(LineCount());
    state.counters["ns"] = engineSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? engineSeconds / peerSeconds : 0.0;
    state.counters["rolled_up"] = counts.RolledUp;
    state.counters["peer_rolled_up"] = static_cast<double>(peerRolled);
}
BENCHMARK(RollupImportBesideInsertAndUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
