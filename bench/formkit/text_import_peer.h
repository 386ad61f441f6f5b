// The peer of the text import benchmarks: the values every line of a file
// gives a new return, read and typed beforehand from the form's import
// layout, then appended to the same fields of another table through the
// same table component; and the timed run of the import beside that peer,
// each in one transaction of the same year database, each run of either
// side from an empty table (emptying is not timed). Counters: ns and
// peer_ns a line, their ratio, and the returns imported.
#pragma once

#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/text_import_line.h"
#include "formkit/text_import_pass.h"
#include "platform/dataset/field.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace qy_bench {

// One value as the import stores it, typed.
struct TextImportPeerValue {
    enum class Kind : uint8_t { Text, Flag, Amount, Integer } kind = Kind::Text;
    std::string text;
    bool flag = false;
    int64_t amount = 0;
};

// The values of every line as ImportTextReturns stores them on a new
// return; every line has them for the same fields, in the order of
// `fieldNames`.
struct TextImportPeerRows {
    std::vector<std::string> fieldNames;
    std::vector<std::vector<TextImportPeerValue>> rows;
};

// The rows the lines of `file` give under `layout` (the foreign flag in
// column 8, as the 1099 layouts keep it).
inline TextImportPeerRows ReadTextImportPeerRows(const std::string& file, const formkit::TextImportLayout& layout,
                                                 int lines) {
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

// ImportTextReturns (append, no filter) of the file into the import table
// under `layout`, timed beside the peer appending the same values.
inline void TimeTextImportBesideInsert(benchmark::State& state, const TextImportBenchTables& tables,
                                       const formkit::TextImportLayout& layout) {
    formkit::TextImportHooks hooks;
    hooks.OnNewRecord = [](platform::TDataSet& target) { target.FieldByName("Id").SetAsString("IMPORT"); };
    const TextImportPeerRows rows = ReadTextImportPeerRows(tables.file, layout, tables.lines);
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
    formkit::TextImportCounts counts;
    for (auto _ : state) {
        empty(tables.importTable);
        empty(tables.peerTable);
        const Clock::time_point start = Clock::now();
        {
            zod::TZODTable target;
            open(target, tables.importTable);
            tables.database.StartTransaction();
            counts = formkit::ImportTextReturns(tables.file, target, layout, formkit::TextImportOptions{}, hooks);
            tables.database.Commit(true);
        }
        const Clock::time_point middle = Clock::now();
        {
            zod::TZODTable peer;
            open(peer, tables.peerTable);
            platform::TField& id = peer.FieldByName("Id");
            std::vector<platform::TField*> targets;
            for (const std::string& name : rows.fieldNames) targets.push_back(&peer.FieldByName(name));
            tables.database.StartTransaction();
            for (const std::vector<TextImportPeerValue>& row : rows.rows) {
                peer.Append();
                id.SetAsString("IMPORT");
                for (size_t i = 0; i < row.size(); ++i) {
                    const TextImportPeerValue& value = row[i];
                    switch (value.kind) {
                    case TextImportPeerValue::Kind::Text: targets[i]->SetAsString(value.text); break;
                    case TextImportPeerValue::Kind::Flag: targets[i]->SetAsBoolean(value.flag); break;
                    case TextImportPeerValue::Kind::Amount: targets[i]->SetAsCurrency(value.amount); break;
                    case TextImportPeerValue::Kind::Integer:
                        targets[i]->SetAsInteger(static_cast<int32_t>(value.amount));
                        break;
                    }
                }
                peer.Post();
            }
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
    state.counters["imported"] = counts.Inserted;
}

} // namespace qy_bench
