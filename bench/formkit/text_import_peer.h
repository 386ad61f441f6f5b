// The peer of the text import benchmarks: the values every line of a file
// gives a new return, read and typed beforehand from the form's import
// layout, then appended to the same fields of another table through the
// same table component (a keyed peer first looks the line up on an index
// and, when found, adds its amounts to that row or leaves the line out, as
// the import's rollup or unique choice does); and the timed run of the
// import beside that peer, each in one transaction of the same year
// database, each run of either side from an empty table (emptying is not
// timed). Counters: ns and peer_ns a line, their ratio, and the returns
// imported. And the lines of the 1099-NEC files these benchmarks import.
#pragma once

#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_pass.h"
#include "platform/dataset/field.h"
#include "platform/variant/variant.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace qy_bench {

// Line `i` of the 1099-NEC benchmarks' text files: the recipient varied
// by i, an amount in whole cents, a foreign address in one line of 40, a
// ZIP extension in one of 3.
inline std::string NecTextImportLine(int i) {
    const bool foreign = i % 40 == 0;
    std::string line = "RECIPIENT " + std::to_string(i) + ",C/O OFFICE " + std::to_string(i % 97) + "," +
                       std::to_string(1 + i % 9000) + " MAIN ST,,SPRINGFIELD,IL,";
    line += i % 3 == 0 ? "62701" + std::to_string(1000 + i % 9000) : "6270" + std::to_string(i % 10);
    line += foreign ? ",,X,TORONTO ONTARIO," : ",,,,";
    line += i % 2 == 0 ? "SSN," : "EIN,";
    line += std::to_string(100000000 + (i * 7919) % 900000000) + ",REC,ACCT" + std::to_string(i) + ",,,";
    line += std::to_string(100 + (i * 37) % 99900) + "." + std::to_string(10 + i % 90) + ",,";
    line += std::to_string(i % 500) + ".00,IL," + std::to_string(100 + i % 5000) + ".00,12.50,,0,0,,";
    line += i % 10 == 0 ? "r" + std::to_string(i) + "@example.com," : ",";
    return line;
}

// One value as the import stores it, typed.
struct TextImportPeerValue {
    enum class Kind : uint8_t { Text, Flag, Amount, Integer, Date, Number } kind = Kind::Text;
    std::string text;
    bool flag = false;
    int64_t amount = 0;
    // A Date's date (0: the field left as the new record has it) or a
    // Number's value.
    double number = 0;
};

// How the lines of a layout are read; the defaults are the 1099 layouts'.
struct TextImportPeerReading {
    // The column of the foreign flag; negative: none, every ZIP domestic.
    int foreignColumn = 8;
    // Every new return gets an empty Apartment, as the 1099 imports give it.
    bool emptyApartment = true;
    // What an empty Integer column stores.
    int32_t emptyInteger = 0;
    // The column a keyed peer looks each line up by (cleaned as a TIN when
    // the layout reads it as one); negative: none.
    int keyColumn = -1;
};

// The values of every line as ImportTextReturns stores them on a new
// return; every line has them for the same fields, in the order of
// `fieldNames`; `keys` holds each line's key when the reading names one.
struct TextImportPeerRows {
    std::vector<std::string> fieldNames;
    std::vector<std::vector<TextImportPeerValue>> rows;
    std::vector<std::string> keys;
};

// The rows the lines of `file` give under `layout`.
inline TextImportPeerRows ReadTextImportPeerRows(const std::string& file, const formkit::TextImportLayout& layout,
                                                 int lines, const TextImportPeerReading& reading = {}) {
    TextImportPeerRows peer;
    peer.rows.reserve(static_cast<std::size_t>(lines));
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::vector<std::string> fields;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        datamodel::ParseCsvLine(line, fields);
        const bool first = peer.rows.empty();
        std::vector<TextImportPeerValue> row;
        const auto add = [&](std::string_view name, TextImportPeerValue value) {
            if (first) peer.fieldNames.emplace_back(name);
            row.push_back(std::move(value));
        };
        using Kind = TextImportPeerValue::Kind;
        for (const char* name : {"CorrectedG", "CorrectedC", "Void"}) add(name, {Kind::Flag, {}, false, 0, 0});
        for (const char* name : {"Summary", "Mag"}) add(name, {Kind::Flag, {}, true, 0, 0});
        if (reading.emptyApartment) add("Apartment", {Kind::Text, {}, false, 0, 0});
        const bool foreign = reading.foreignColumn >= 0 &&
                             formkit::TextImportFlag(fields[static_cast<std::size_t>(reading.foreignColumn)]);
        for (size_t i = 0; i < fields.size(); ++i) {
            const formkit::TextImportColumn& column = layout.columns[i];
            using formkit::TextImportKind;
            switch (column.kind) {
            case TextImportKind::Client:
            case TextImportKind::Cfsp: break;
            case TextImportKind::Flag:
                add(column.field, {Kind::Flag, {}, formkit::TextImportFlag(fields[i]), 0, 0});
                break;
            case TextImportKind::Amount:
                add(column.field, {Kind::Amount, {}, false, formkit::TextImportAmount(fields[i]), 0});
                break;
            case TextImportKind::Integer:
                add(column.field, {Kind::Integer, {}, false,
                                   formkit::TextImportInteger(fields[i]).value_or(reading.emptyInteger), 0});
                break;
            case TextImportKind::Date:
                add(column.field, {Kind::Date, {}, false, 0, formkit::TextImportDate(fields[i]).value_or(0)});
                break;
            case TextImportKind::Float:
                add(column.field, {Kind::Number, {}, false, 0, formkit::TextImportFloat(fields[i]).value_or(0)});
                break;
            case TextImportKind::Tin:
                add(column.field, {Kind::Text, formkit::TextImportTin(fields[i]), false, 0, 0});
                break;
            case TextImportKind::Zip: {
                const formkit::TextImportZip zip = formkit::TextImportZipOf(fields[i], foreign);
                add("Zip", {Kind::Text, zip.Zip.value_or(""), false, 0, 0});
                add("ZipExt", {Kind::Text, zip.ZipExt, false, 0, 0});
                break;
            }
            default: add(column.field, {Kind::Text, fields[i], false, 0, 0}); break;
            }
        }
        if (reading.keyColumn >= 0) {
            const auto key = static_cast<std::size_t>(reading.keyColumn);
            peer.keys.push_back(layout.columns[key].kind == formkit::TextImportKind::Tin
                                    ? formkit::TextImportTin(fields[key])
                                    : fields[key]);
        }
        peer.rows.push_back(std::move(row));
    }
    return peer;
}

// Where the benchmark imports: the year database, its two tables of the
// form (the import's and the peer's) and the file of `lines` lines.
struct TextImportBenchTables {
    zod::TZODDatabase& database;
    std::string databaseName;
    std::string importTable;
    std::string peerTable;
    std::string file;
    int lines = 0;
};

// What a keyed peer does with a line whose key is stored already.
enum class TextImportPeerOnKey : uint8_t { AddAmounts, Skip };

// How the import runs and what its peer does; the defaults append every
// line under the id "IMPORT".
struct TextImportBenchRun {
    formkit::TextImportOptions options = {};
    const formkit::FormDescription* form = nullptr;
    std::string id = "IMPORT";
    TextImportPeerReading reading = {};
    // The peer's index its keys are looked up on; empty: every line appended.
    std::string keyIndex = {};
    TextImportPeerOnKey onKey = TextImportPeerOnKey::Skip;
};

// The last run's counts of the import and how many lines the peer found
// stored already.
struct TextImportBenchResult {
    formkit::TextImportCounts counts;
    int64_t peerKeyHits = 0;
};

// The peer's part of a run: every row appended to `peer` (the open peer
// table) with `run`'s id, or, when keyed, a row whose key is stored already
// added to that row or left out; answers how many rows met a stored key.
inline int64_t AppendTextImportPeerRows(zod::TZODTable& peer, const TextImportPeerRows& rows,
                                        const TextImportBenchRun& run) {
    using Kind = TextImportPeerValue::Kind;
    platform::TField& id = peer.FieldByName("Id");
    std::vector<platform::TField*> targets;
    for (const std::string& name : rows.fieldNames) targets.push_back(&peer.FieldByName(name));
    int64_t hits = 0;
    const bool keyed = !run.keyIndex.empty();
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        const std::vector<TextImportPeerValue>& row = rows.rows[r];
        if (keyed && !rows.keys[r].empty()) {
            const std::array<platform::Variant, 1> key{platform::Variant::FromString(rows.keys[r])};
            if (peer.FindKey(key)) {
                ++hits;
                if (run.onKey == TextImportPeerOnKey::Skip) continue;
                peer.Edit();
                for (size_t i = 0; i < row.size(); ++i)
                    if (row[i].kind == Kind::Amount)
                        targets[i]->SetAsCurrency(targets[i]->AsCurrency() + row[i].amount);
                peer.Post();
                continue;
            }
        }
        peer.Append();
        id.SetAsString(run.id);
        for (size_t i = 0; i < row.size(); ++i) {
            const TextImportPeerValue& value = row[i];
            switch (value.kind) {
            case Kind::Text: targets[i]->SetAsString(value.text); break;
            case Kind::Flag: targets[i]->SetAsBoolean(value.flag); break;
            case Kind::Amount: targets[i]->SetAsCurrency(value.amount); break;
            case Kind::Integer: targets[i]->SetAsInteger(static_cast<int32_t>(value.amount)); break;
            case Kind::Date:
                if (value.number != 0) targets[i]->SetAsDateTime(value.number);
                break;
            case Kind::Number: targets[i]->SetAsFloat(value.number); break;
            }
        }
        peer.Post();
    }
    return hits;
}

// ImportTextReturns (`run`'s options, no filter by default) of the file
// into the import table under `layout`, timed beside the peer storing the
// same values.
inline TextImportBenchResult TimeTextImportBesideInsert(benchmark::State& state, const TextImportBenchTables& tables,
                                                        const formkit::TextImportLayout& layout,
                                                        const TextImportBenchRun& run = {}) {
    formkit::TextImportHooks hooks;
    hooks.OnNewRecord = [&run](platform::TDataSet& target) { target.FieldByName("Id").SetAsString(run.id); };
    hooks.Form = run.form;
    const TextImportPeerRows rows = ReadTextImportPeerRows(tables.file, layout, tables.lines, run.reading);
    const auto empty = [&tables](const std::string& name) {
        zod::TZODTable table;
        table.SetDatabaseName(tables.databaseName);
        table.SetTableName(name);
        table.EmptyTable();
    };
    const auto open = [&tables](zod::TZODTable& table, const std::string& name) {
        table.SetDatabaseName(tables.databaseName);
        table.SetTableName(name);
        table.Open();
    };

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0;
    double peerSeconds = 0;
    TextImportBenchResult result;
    for (auto _ : state) {
        empty(tables.importTable);
        empty(tables.peerTable);
        const Clock::time_point start = Clock::now();
        {
            zod::TZODTable target;
            open(target, tables.importTable);
            tables.database.StartTransaction();
            result.counts = formkit::ImportTextReturns(tables.file, target, layout, run.options, hooks);
            tables.database.Commit(true);
        }
        const Clock::time_point middle = Clock::now();
        {
            zod::TZODTable peer;
            open(peer, tables.peerTable);
            if (!run.keyIndex.empty()) peer.SetIndexName(run.keyIndex);
            tables.database.StartTransaction();
            result.peerKeyHits = AppendTextImportPeerRows(peer, rows, run);
            tables.database.Commit(true);
        }
        const Clock::time_point end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        peerSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    const double operations = static_cast<double>(state.iterations()) * static_cast<double>(tables.lines);
    state.counters["ns"] = engineSeconds * 1e9 / operations;
    state.counters["peer_ns"] = peerSeconds * 1e9 / operations;
    state.counters["ratio"] = peerSeconds > 0 ? engineSeconds / peerSeconds : 0.0;
    state.counters["imported"] = result.counts.Inserted;
    return result;
}

} // namespace qy_bench
