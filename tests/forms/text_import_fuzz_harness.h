// One run of arbitrary bytes through the text import of the 1099-NEC layout
// with rollup, shared by the libFuzzer target (fuzz/text_import_fuzz.cpp)
// and the test that replays its corpus (corpus/text_import/ beside this
// file).
//
// The bytes are the import file. The checking pass reads it; refusing it
// with one of the system's exceptions is a result. A file it accepts is
// imported with rollup into the emptied 1099-NEC table of a scratch
// database, and the outcome is checked against sums kept here in 128 bits:
// lines of one TIN go into one return (a line without a TIN into one of its
// own), every amount column added and then rounded as the currency field
// keeps it. When some sum leaves the range of an
// amount the import must stop with platform::ECurrencyOverflow naming the
// line that took it there; otherwise it must store exactly the returns and
// sums kept here. Any other exception, a wrong sum, a missing or extra
// return, or an overflow raised or missed is a problem.
// Not thread-safe: one run at a time in a scratch database of its own.
#pragma once

#include "datamodel/table_writers.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "formkit/description/text_import_layout.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_pass.h"
#include "forms/misc_nec/misc_nec_text_import.h"
#include "clients/client_text_import_lines.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/dataset/variant_values.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace formkit::text_import_fuzz {

inline constexpr const char* kFuzzDatabase = "TextImportFuzz";
inline constexpr const char* kFuzzClient = "ACME";
inline constexpr int32_t kFuzzTaxYear = 2024;

// The scratch folder, database and 1099-NEC table the runs write in,
// removed when it goes.
struct TextImportScratch {
    TextImportScratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qy-text-import-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        database.SetDatabaseName(kFuzzDatabase);
        database.SetDatabaseFileName((folder / "FUZZ.zod").string());
        database.CreateDatabase();
        database.Open();
        datamodel::CreateT0NETable(kFuzzDatabase, kFuzzClient);
        table = std::make_unique<zod::TZODTable>();
        table->SetDatabaseName(kFuzzDatabase);
        table->SetTableName(std::string("T0NE") + kFuzzClient);
        table->Open();
    }
    ~TextImportScratch() {
        table.reset();
        database.Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    zod::TZODDatabase database;
    std::unique_ptr<zod::TZODTable> table;
};

// Sums wide enough that no sum of the range's amounts wraps.
__extension__ typedef __int128 WideSum;
using Sums = std::vector<WideSum>;

// What the import must store: one entry per return, its TIN and the sums
// of the amount columns in layout order.
struct ExpectedImport {
    std::vector<std::pair<std::string, Sums>> returns;
    // The 1-based line whose amount takes a sum out of range; 0: none does.
    uint32_t overflowLine = 0;
};

inline bool OutOfRange(WideSum value) {
    return value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min();
}

// What a currency field gives back after `scaled` is stored in it (it keeps
// a double: amounts past 2^53 ten-thousandths are rounded); std::nullopt
// when it cannot give it back at all.
inline std::optional<int64_t> FieldKeeps(int64_t scaled) {
    try {
        return platform::DoubleToCurrency(platform::CurrencyToDouble(scaled));
    } catch (const platform::EOverflow&) {
        return std::nullopt;
    }
}

// The sums of the file's lines kept in 128 bits, up to the first that
// leaves the range.
inline ExpectedImport ExpectedOf(const std::string& fileName, const TextImportLayout& layout) {
    std::optional<size_t> tinColumn;
    std::vector<size_t> amountColumns;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        if (layout.columns[i].kind == TextImportKind::Amount) amountColumns.push_back(i);
        if (layout.columns[i].kind != TextImportKind::Client && layout.columns[i].field == layout.rollup.keyField)
            tinColumn = i;
    }
    ExpectedImport expected;
    std::map<std::string, size_t> byTin;
    clients::ImportTextLines lines(fileName);
    std::string line;
    std::vector<std::string> fields;
    while (lines.Next(line)) {
        datamodel::ParseCsvLine(line, fields);
        const std::string tin = tinColumn ? TextImportTin(fields[*tinColumn]) : std::string();
        size_t at = expected.returns.size();
        if (const auto found = byTin.find(tin); !tin.empty() && found != byTin.end())
            at = found->second;
        else {
            expected.returns.emplace_back(tin, Sums(amountColumns.size(), 0));
            if (!tin.empty()) byTin.emplace(tin, at);
        }
        Sums& sums = expected.returns[at].second;
        for (size_t k = 0; k < amountColumns.size(); ++k) {
            sums[k] += TextImportAmount(fields[amountColumns[k]]);
            std::optional<int64_t> kept;
            if (!OutOfRange(sums[k])) kept = FieldKeeps(static_cast<int64_t>(sums[k]));
            if (!kept) {
                expected.overflowLine = lines.LineCount();
                return expected;
            }
            sums[k] = *kept;
        }
    }
    return expected;
}

// The returns of `table` as TIN and amounts in layout order, sorted.
inline std::vector<std::pair<std::string, Sums>> StoredOf(zod::TZODTable& table, const TextImportLayout& layout) {
    std::vector<std::pair<std::string, Sums>> stored;
    for (table.First(); !table.Eof(); table.Next()) {
        Sums sums;
        for (const TextImportColumn& column : layout.columns)
            if (column.kind == TextImportKind::Amount) sums.push_back(table.FieldByName(column.field).AsCurrency());
        stored.emplace_back(std::string(platform::TrimStr(table.FieldByName("TIN").AsString())), std::move(sums));
    }
    std::sort(stored.begin(), stored.end());
    return stored;
}

inline std::string RunTextImport(TextImportScratch& scratch, std::span<const uint8_t> input) {
    const TextImportLayout& layout = ::forms::misc_nec::kNecTextImport;
    const std::string fileName = (scratch.folder / "IMPORT.TXT").string();
    {
        std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
        if (!file.good()) return "cannot write the scratch file";
    }
    try {
        TextImportCheck check;
        try {
            CheckTextImportFile(fileName, layout, kFuzzClient, check, TextImportContext{.TaxYear = kFuzzTaxYear});
        } catch (const platform::Exception&) {
            return ""; // refused by the checking pass
        }
        zod::TZODTable& table = *scratch.table;
        table.Close();
        table.EmptyTable();
        table.Open();
        const ExpectedImport expected = ExpectedOf(fileName, layout);
        TextImportCounts counts;
        try {
            TextImportOptions options;
            options.Rollup = true;
            counts = ImportTextReturns(fileName, table, layout, options, TextImportHooks{});
        } catch (const platform::ECurrencyOverflow& error) {
            if (expected.overflowLine == 0) return "an overflow raised where none is: " + error.Message();
            if (error.Message().find(" of line " + std::to_string(expected.overflowLine) + ", column ") == std::string::npos)
                return "the overflow names another line than " + std::to_string(expected.overflowLine) + ": " +
                       error.Message();
            return "";
        }
        if (expected.overflowLine != 0)
            return "no overflow raised for line " + std::to_string(expected.overflowLine);
        if (static_cast<size_t>(counts.Inserted) != expected.returns.size())
            return "inserted " + std::to_string(counts.Inserted) + " returns, expected " +
                   std::to_string(expected.returns.size());
        if (static_cast<uint32_t>(counts.Inserted + counts.RolledUp) != check.Lines)
            return "the counts do not add up to the lines checked";
        std::vector<std::pair<std::string, Sums>> want = expected.returns;
        std::sort(want.begin(), want.end());
        if (StoredOf(table, layout) != want) return "the stored returns differ from the sums of the lines";
        return "";
    } catch (const platform::Exception& error) {
        return "an exception of the system past the checking pass: " + error.Message();
    } catch (const std::exception& error) {
        return std::string("an exception not of the system: ") + error.what();
    }
}

} // namespace formkit::text_import_fuzz
