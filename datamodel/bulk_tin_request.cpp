// The bulk TIN request and missing-TIN files: table choice, statements,
// line assembly with the duplicate and invalid-TIN rules, and the run that
// writes the file through the temporary-file writer.
#include "datamodel/bulk_tin_request.h"

#include "datamodel/form_registry.h"
#include "datamodel/main_window_services.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/text/ansi_case.h"
#include "platform/text/collation.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <iterator>
#include <optional>

namespace datamodel {
namespace {

constexpr std::string_view kBulkTinRequestCondition =
    "WHERE (TRIM(BULKTINRESULT)=\"\" OR BULKTINRESULT=\"5\") AND TRIM(NAME1)<>\"\" AND TRIM(TIN)<>\"\" "
    "AND VOID=FALSE";
constexpr std::string_view kBulkTinMissingCondition =
    "WHERE (TRIM(TIN)=\"\" or TIN=\"000000000\" or TIN=\"123456789\") AND TRIM(NAME1)<>\"\" AND VOID=FALSE";

// Bytes gathered before they go to the file.
constexpr size_t kBulkTinFlushBytes = 64 * 1024;

// `name` between double quotes, an inner double quote doubled.
std::string BulkTinQuotedName(std::string_view name) {
    std::string quoted = "\"";
    for (const char ch : name) {
        quoted.push_back(ch);
        if (ch == '"') quoted.push_back('"');
    }
    quoted.push_back('"');
    return quoted;
}

bool BulkTinTableTakesPart(std::string_view name, std::string_view clientId) {
    if (name.size() <= 4) return false;
    if (!clientId.empty() && !platform::AnsiSameText(name.substr(4), clientId)) return false;
    // Table names are case-insensitive in the engine; the registry's
    // prefixes are upper case.
    const TFormTypeInfo* form = FormTypeByNumber(FindFormTypeByTableName(platform::AnsiUpperCase(name.substr(0, 4))));
    return form != nullptr && HasFormFlag(*form, FormFlag::TinMatching);
}

// The file's bytes on their way to the temporary-file writer. A write
// failure met while a table is read is kept (false answered) and raised
// again by RaiseFailure outside that table's own error handling, so that it
// ends the run instead of counting as a table that failed.
class BulkTinOutput {
public:
    explicit BulkTinOutput(platform::ReplacingFileWriter& writer) : writer_(writer) {
        buffer_.reserve(kBulkTinFlushBytes + 256);
    }
    std::string& Buffer() { return buffer_; }
    bool FlushIfFull() noexcept {
        if (buffer_.size() < kBulkTinFlushBytes) return true;
        try {
            Flush();
        } catch (...) {
            failure_ = std::current_exception();
        }
        return failure_ == nullptr;
    }
    void Flush() {
        if (!buffer_.empty()) writer_.Write(buffer_.data(), static_cast<int32_t>(buffer_.size()));
        buffer_.clear();
    }
    void RaiseFailure() const {
        if (failure_ != nullptr) std::rethrow_exception(failure_);
    }

private:
    platform::ReplacingFileWriter& writer_;
    std::string buffer_;
    std::exception_ptr failure_;
};

// The number of returns `query` counts in `table`; nullopt when the count
// fails.
std::optional<int64_t> BulkTinCount(zod::TZODQuery& query, const std::string& table, BulkTinFileMode mode) {
    try {
        query.Close();
        query.SetSQL(BulkTinCountStatement(table, mode));
        query.Open();
        const int64_t count = query.Eof() ? 0 : query.FieldByName("R").AsInteger();
        query.Close();
        return std::max<int64_t>(count, 0);
    } catch (const std::exception&) {
        query.Close();
        return std::nullopt;
    }
}

// Appends field 3 of `name1` to `out` (nothing when no name is left);
// `work` is scratch space.
void BulkTinAppendName(std::string_view name1, std::string& work, std::string& out) {
    work.assign(platform::TrimView(name1));
    BlankInvalidChars(work);
    const std::string_view name = platform::TrimView(work);
    // Each run of blanks made one (the name is trimmed already).
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] != ' ' || name[i - 1] != ' ') out.push_back(name[i]);
}

// Appends field 4 to `out`.
void BulkTinAppendAccount(int32_t bulkTinId, std::string_view tableName, std::string& out) {
    char id[16];
    const std::to_chars_result idEnd = std::to_chars(std::begin(id), std::end(id), bulkTinId);
    out += PadLeftZeros(7, std::string_view(id, static_cast<size_t>(idEnd.ptr - id)));
    out += platform::TrimView(tableName);
}

} // namespace

std::string_view BulkTinSelectionCondition(BulkTinFileMode mode) {
    return mode == BulkTinFileMode::Request ? kBulkTinRequestCondition : kBulkTinMissingCondition;
}

std::string BulkTinCountStatement(std::string_view tableName, BulkTinFileMode mode) {
    return "SELECT COUNT(*) AS R FROM " + BulkTinQuotedName(tableName) + " " +
           std::string(BulkTinSelectionCondition(mode));
}

std::string BulkTinReadStatement(std::string_view tableName, BulkTinFileMode mode) {
    return "SELECT T1.\"VOID\", T1.\"TinType\", T1.\"TIN\", T1.\"Name1\", T1.\"BULKTINID\" FROM " +
           BulkTinQuotedName(tableName) + " T1 " + std::string(BulkTinSelectionCondition(mode));
}

std::vector<std::string> BulkTinRequestTables(std::span<const std::string> tableNames, std::string_view clientId) {
    std::vector<std::string> tables;
    for (const std::string& name : tableNames)
        if (BulkTinTableTakesPart(name, clientId)) tables.push_back(name);
    std::stable_sort(tables.begin(), tables.end(), [](const std::string& a, const std::string& b) {
        return platform::CompareAnsi(a, b, true) < 0;
    });
    return tables;
}

std::string BulkTinRequestFileName(BulkTinFileMode mode, std::string_view clientId) {
    std::string name = mode == BulkTinFileMode::Request ? "BULKTIN" : "MISSING_TIN";
    if (!clientId.empty()) name += "-" + std::string(clientId);
    return name + ".TXT";
}

std::string BulkTinRequestFilePath(std::string_view folder, BulkTinFileMode mode, std::string_view clientId) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path + BulkTinRequestFileName(mode, clientId);
}

char BulkTinTypeCode(std::string_view tinType) {
    const std::string_view type = platform::TrimView(tinType);
    if (type == "EIN") return '1';
    if (type == "SSN") return '2';
    return '3';
}

std::string BulkTinAccountField(int32_t bulkTinId, std::string_view tableName) {
    std::string account;
    BulkTinAppendAccount(bulkTinId, tableName, account);
    return account;
}

void BulkTinRequestLines::Reserve(size_t lines) {
    if (mode_ != BulkTinFileMode::Request) return;
    tins_.Reserve(lines);
    names_.Reserve(lines);
}

BulkTinLineOutcome BulkTinRequestLines::Add(const BulkTinReturn& row, std::string_view tableName, std::string& out) {
    if (row.Void) return BulkTinLineOutcome::NoLine;
    // Work texts are members, so that a run allocates for them only once.
    const std::string_view name1 = platform::TrimView(row.Name1);
    const std::string tin = PadLeftZeros(9, platform::TrimView(row.Tin));
    if (mode_ == BulkTinFileMode::Request) {
        nameKey_.assign(name1);
        platform::AnsiUpperInPlace(nameKey_);
        BlankInvalidChars(nameKey_);
        if (IsInvalidTIN(tin) || tins_.Contains(tin) || names_.Contains(nameKey_)) {
            ++skipped_;
            return BulkTinLineOutcome::Refused;
        }
    }
    const size_t start = out.size();
    out.push_back(BulkTinTypeCode(row.TinType));
    out.push_back(';');
    out += tin;
    out.push_back(';');
    const size_t nameStart = out.size();
    BulkTinAppendName(name1, nameField_, out);
    if (out.size() == nameStart) {
        out.resize(start);
        return BulkTinLineOutcome::NoLine;
    }
    out.push_back(';');
    BulkTinAppendAccount(row.BulkTinId, tableName, out);
    if (mode_ == BulkTinFileMode::MissingTin) out += ";1";
    platform::AnsiUpperInPlace(std::span<char>(out.data() + start, out.size() - start));
    out += "\r\n";
    if (mode_ == BulkTinFileMode::Request) {
        tins_.Add(tin);
        names_.Add(nameKey_);
    }
    ++written_;
    return BulkTinLineOutcome::Written;
}

BulkTinRequestResult WriteBulkTinRequestFile(zod::TZODDatabase& database, zod::TZODQuery& query,
                                             const BulkTinRequestOptions& options, MainWindowServices* meter) {
    BulkTinRequestResult result;
    result.FilePath = BulkTinRequestFilePath(options.Folder, options.Mode, options.ClientId);

    zod::TZODStringList names;
    database.GetTablesList(names);
    const std::vector<std::string> tables = BulkTinRequestTables(names, options.ClientId);

    // The meter's total: what the tables count, cut to the line limit.
    int64_t total = 0;
    for (const std::string& table : tables) total += BulkTinCount(query, table, options.Mode).value_or(0);
    const int32_t meterTotal = static_cast<int32_t>(std::min<int64_t>(total, kBulkTinMaxLines));
    if (meter != nullptr && meterTotal > 0) meter->StartMeter(meterTotal);

    platform::ReplacingFileWriter writer(result.FilePath);
    BulkTinOutput output(writer);
    BulkTinRequestLines lines(options.Mode);
    lines.Reserve(static_cast<size_t>(meterTotal));
    int32_t progress = 0;
    const int32_t meterStep = std::max(1, meterTotal / 1000);
    for (const std::string& table : tables) {
        if (lines.Written() >= kBulkTinMaxLines) break;
        try {
            query.Close();
            query.SetSQL(BulkTinReadStatement(table, options.Mode));
            query.Open();
            const platform::TField& isVoid = query.FieldByName("VOID");
            const platform::TField& tinType = query.FieldByName("TinType");
            const platform::TField& tin = query.FieldByName("TIN");
            const platform::TField& name1 = query.FieldByName("Name1");
            const platform::TField& bulkTinId = query.FieldByName("BULKTINID");
            for (; !query.Eof() && lines.Written() < kBulkTinMaxLines; query.Next()) {
                const std::string typeText = tinType.AsString();
                const std::string tinText = tin.AsString();
                const std::string nameText = name1.AsString();
                const BulkTinReturn row{isVoid.AsBoolean(), typeText, tinText, nameText, bulkTinId.AsInteger()};
                lines.Add(row, table, output.Buffer());
                if (!output.FlushIfFull()) break;
                // The meter moves once per thousandth of its total, and at
                // its end, so that drawing it never slows the run down.
                if (progress < meterTotal && (++progress % meterStep == 0 || progress == meterTotal) &&
                    meter != nullptr)
                    meter->SetMeterProgress(progress);
            }
            query.Close();
        } catch (const std::exception& error) {
            result.FailedTables.push_back(table);
            result.FailureTexts.emplace_back(error.what());
            query.Close();
        }
        output.RaiseFailure();
    }
    query.ClearSQL();
    output.Flush();
    result.LinesWritten = lines.Written();
    result.Skipped = lines.Skipped();
    if (result.LinesWritten > 0)
        writer.Commit();
    else
        writer.Discard();
    return result;
}

} // namespace datamodel
