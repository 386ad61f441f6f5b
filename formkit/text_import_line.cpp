// One line of a form's text import and the checking pass (see
// text_import_line.h).
#include "formkit/text_import_line.h"

#include "clients/client_text_import_lines.h"
#include "datamodel/bad_import_errors.h"
#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/datetime/number_text.h"
#include "platform/text/ansi_case.h"

#include <algorithm>

namespace formkit {
namespace text_import_line {
namespace {

constexpr int kTinDigits = 9;
constexpr size_t kZipDigits = 5;
constexpr size_t kZipWithExtension = 9;
constexpr size_t kZipExtDigits = 4;
constexpr std::string_view kNoTinType = "N/A";

bool IsKnownTinType(std::string_view type) { return type == "SSN" || type == "EIN" || type == kNoTinType; }

} // namespace
} // namespace text_import_line

std::string TextImportTin(std::string_view column) {
    using namespace text_import_line;
    std::string tin;
    tin.reserve(column.size());
    for (const char c : column)
        if (c != ' ' && c != '-') tin += c;
    if (tin.empty() || tin.size() >= static_cast<size_t>(kTinDigits)) return tin;
    return datamodel::PadLeftZeros(kTinDigits, tin);
}

bool IsTextImportTin(std::string_view tin) {
    using namespace text_import_line;
    return tin.size() == static_cast<size_t>(kTinDigits) &&
           std::all_of(tin.begin(), tin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TextImportZip TextImportZipOf(std::string_view column, bool foreign) {
    using namespace text_import_line;
    std::string zip(column);
    if (!foreign && !zip.empty() && zip.size() < kZipDigits) zip = datamodel::PadLeftZeros(kZipDigits, zip);
    TextImportZip result;
    if (zip.size() >= kZipDigits) result.Zip = zip.substr(0, kZipDigits);
    if (zip.size() >= kZipWithExtension) result.ZipExt = zip.substr(zip.size() - kZipExtDigits);
    return result;
}

int64_t TextImportAmount(std::string_view column) { return platform::StrToCurr(column); }

bool IsTextImportClient(std::string_view column, std::string_view clientId) {
    return platform::AnsiUpperCase(platform::TrimStr(column)) == platform::AnsiUpperCase(clientId);
}

std::optional<size_t> TextImportColumnOf(const TextImportLayout& layout, TextImportKind kind) {
    for (size_t i = 0; i < layout.columns.size(); ++i)
        if (layout.columns[i].kind == kind) return i;
    return std::nullopt;
}

void CheckTextImportLine(const TextImportLayout& layout, std::span<const std::string> fields, uint32_t lineNumber) {
    using namespace text_import_line;
    if (fields.size() != layout.columns.size()) {
        if (lineNumber <= 1) throw datamodel::EBadImportFile("UNKNOWN");
        throw datamodel::EBadImportData(std::string(datamodel::LoadStr(datamodel::kStrBadSchema)));
    }
    std::string_view type;
    std::string tin;
    bool hasTin = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        switch (layout.columns[i].kind) {
        case TextImportKind::TinType:
            type = fields[i];
            if (!IsKnownTinType(type))
                throw datamodel::EBadImportData(
                    platform::Format(datamodel::LoadStr(datamodel::kStrUnknownTinType), fields[i]));
            break;
        case TextImportKind::Tin:
            tin = TextImportTin(fields[i]);
            hasTin = true;
            break;
        default: break;
        }
    }
    if (hasTin && (type == kNoTinType ? !tin.empty() : !IsTextImportTin(tin)))
        throw datamodel::EBadImportData(
            platform::Format(datamodel::LoadStr(datamodel::kStrTinTypeMismatch), std::string(type), tin));
    for (size_t i = 0; i < fields.size(); ++i) {
        if (layout.columns[i].kind != TextImportKind::Amount) continue;
        try {
            (void)TextImportAmount(fields[i]);
        } catch (const platform::EConvertError& error) {
            throw datamodel::EBadImportData(error.Message());
        }
    }
}

void CheckTextImportFile(const std::string& fileName, const TextImportLayout& layout, std::string_view clientId,
                         TextImportCheck& check) {
    check = {};
    const std::optional<size_t> client = TextImportColumnOf(layout, TextImportKind::Client);
    clients::ImportTextLines lines(fileName);
    std::string line;
    std::vector<std::string> fields;
    while (lines.Next(line)) {
        check.Lines = lines.LineCount();
        datamodel::ParseCsvLine(line, fields);
        CheckTextImportLine(layout, fields, check.Lines);
        if (!client) continue;
        const std::string_view id = fields[*client];
        if (IsTextImportClient(id, clientId)) ++check.ClientLines;
        if (!platform::TrimStr(id).empty()) check.HasClientIds = true;
    }
}

} // namespace formkit
