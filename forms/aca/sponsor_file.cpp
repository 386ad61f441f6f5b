// The sponsor file: read and check, import, export (see sponsor_file.h).
#include "forms/aca/sponsor_file.h"

#include "datamodel/bad_import_errors.h"
#include "datamodel/comma_text.h"
#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/base/format.h"
#include "platform/dataset/field.h"
#include "platform/variant/variant.h"
#include "platform/text/ansi_case.h"

#include <array>
#include <cctype>
#include <fstream>
#include <sstream>

namespace forms::aca {
namespace {

// The messages of the checking pass; %u is the line, counted from 1.
constexpr std::string_view kIdRequired = "A Sponsor ID is required on record %u";
constexpr std::string_view kIdTooLong = "Sponsor ID \"%s\" on record %u exceeds 8 characters";
constexpr std::string_view kIdCharacters = "Sponsor ID \"%s\" on record %u contains unacceptable characters";
constexpr std::string_view kEinRequired = "An EIN is required for the sponsor on record %u";
constexpr std::string_view kEinCharacters = "EIN \"%s\" on record %u contains unacceptable characters";
constexpr std::string_view kHeaderFirstField = "Sponsor ID";
constexpr std::string_view kNoTelephone = "999-999-9999";

constexpr std::array<std::string_view, kSponsorFields> kExportHeader = {
    "Sponsor ID", "EIN",     "Name Line 1",   "Name Line 2", "Street Address 1",
    "Street Address 2", "City", "State", "Zip", "Zip Ext", "Foreign", "Foreign State", "Postal Code",
    "Country Code", "Telephone"};

std::string SponsorUpper(std::string_view text) { return platform::AnsiUpperCase(text); }

std::string SponsorDigits(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

bool IdCharactersValid(std::string_view id) {
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

SponsorRecord CheckedRecord(const std::vector<std::string>& fields, int line) {
    const unsigned record = static_cast<unsigned>(line);
    const std::string id = SponsorUpper(fields[0]);
    if (id.empty()) throw ESponsorRefused(platform::Format(kIdRequired, record));
    if (id.size() > 8) throw ESponsorRefused(platform::Format(kIdTooLong, id, record));
    if (!IdCharactersValid(id)) throw ESponsorRefused(platform::Format(kIdCharacters, id, record));
    if (fields[1].empty()) throw ESponsorRefused(platform::Format(kEinRequired, record));
    const std::string ein = SponsorDigits(fields[1]);
    if (ein.size() != 9) throw ESponsorRefused(platform::Format(kEinCharacters, fields[1], record));
    return {.Line = line,
            .Id = id,
            .Ein = ein,
            .Name1 = fields[2],
            .Name2 = fields[3],
            .Street1 = fields[4],
            .Street2 = fields[5],
            .City = fields[6],
            .State = SponsorUpper(fields[7]),
            .Zip = fields[8],
            .ZipExt = fields[9],
            .Foreign = fields[10] == "X",
            .ForeignState = fields[11],
            .PostalCode = fields[12],
            .CountryCode = fields[13],
            .Telephone = fields[14].empty() ? std::string(kNoTelephone) : fields[14]};
}

std::string SponsorFieldText(const zod::TZODTable& table, std::string_view column) {
    const platform::TField* field = table.FindField(column);
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

void SponsorSetText(zod::TZODTable& table, std::string_view column, const std::string& value) {
    if (platform::TField* field = table.FindField(column)) field->SetAsString(value);
}

// Whether a sponsor with `id` is on file; the table moves.
bool SponsorOnFile(zod::TZODTable& table, const std::string& id) {
    const std::array key{platform::Variant::FromString(id)};
    return table.FindKey(key);
}

void InsertSponsor(zod::TZODTable& table, const SponsorRecord& sponsor) {
    table.Append();
    try {
        SponsorSetText(table, "Id", sponsor.Id);
        SponsorSetText(table, "EIN", sponsor.Ein);
        SponsorSetText(table, "Name1", sponsor.Name1);
        SponsorSetText(table, "Name2", sponsor.Name2);
        SponsorSetText(table, "Street1", sponsor.Street1);
        SponsorSetText(table, "Street2", sponsor.Street2);
        SponsorSetText(table, "City", sponsor.City);
        SponsorSetText(table, "State", sponsor.State);
        SponsorSetText(table, "Zip", sponsor.Zip);
        SponsorSetText(table, "ZipExt", sponsor.ZipExt);
        table.FieldByName("Foreign").SetAsBoolean(sponsor.Foreign);
        SponsorSetText(table, "ForeignState", sponsor.ForeignState);
        SponsorSetText(table, "PostalCode", sponsor.PostalCode);
        SponsorSetText(table, "CountryCode", sponsor.CountryCode);
        SponsorSetText(table, "Telephone", sponsor.Telephone);
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
}

} // namespace

std::vector<SponsorRecord> ReadSponsorLines(std::span<const std::string> lines) {
    std::vector<SponsorRecord> sponsors;
    std::vector<std::string> fields;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const int line = static_cast<int>(at) + 1;
        datamodel::ParseCsvLine(lines[at], fields);
        if (fields.size() != static_cast<std::size_t>(kSponsorFields)) {
            if (line == 1) throw datamodel::EBadImportFile(std::string(datamodel::LoadStr(1023)));
            throw datamodel::EBadImportData(std::to_string(line));
        }
        if (line == 1 && fields[0] == kHeaderFirstField) continue;
        sponsors.push_back(CheckedRecord(fields, line));
    }
    return sponsors;
}

std::vector<std::string> ReadTextLines(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw platform::Exception("Cannot open file \"" + fileName + "\"");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // A last line end gives no further line; blank lines at the end are
    // no sponsors.
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos) lines.pop_back();
    return lines;
}

SponsorImportTotals ImportSponsors(zod::TZODTable& table, std::span<const SponsorRecord> sponsors, bool erase,
                                   const SponsorTransaction& transaction,
                                   const std::function<void(const SponsorRecord&)>& step) {
    SponsorImportTotals totals;
    transaction.Start();
    try {
        if (erase) {
            table.First();
            while (!table.IsEmpty()) table.Delete();
        }
        for (const SponsorRecord& sponsor : sponsors) {
            if (step) step(sponsor);
            if (SponsorOnFile(table, sponsor.Id)) {
                ++totals.Excluded;
                totals.Log.push_back("Sponsor ID \"" + sponsor.Id + "\" is already on file");
                continue;
            }
            try {
                InsertSponsor(table, sponsor);
                ++totals.Imported;
            } catch (const platform::Exception& error) {
                ++totals.Excluded;
                totals.Log.push_back("Failed to import Sponsor ID " + sponsor.Id + ": " + error.what());
            }
        }
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        throw;
    }
    return totals;
}

std::vector<std::string> SponsorExportLines(zod::TZODTable& table) {
    std::vector<std::string> lines{datamodel::CommaText(std::span<const std::string_view>(kExportHeader))};
    const std::string index = table.GetIndexName();
    const platform::TBookmark position = table.GetBookmark();
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    table.SetIndexName("SPONSOR");
    for (table.First(); !table.Eof(); table.Next()) {
        const platform::TField* foreign = table.FindField("Foreign");
        const std::array<std::string, kSponsorFields> values = {
            SponsorFieldText(table, "Id"),
            quoted(SponsorFieldText(table, "EIN")),
            SponsorFieldText(table, "Name1"),
            SponsorFieldText(table, "Name2"),
            SponsorFieldText(table, "Street1"),
            SponsorFieldText(table, "Street2"),
            SponsorFieldText(table, "City"),
            SponsorFieldText(table, "State"),
            quoted(SponsorFieldText(table, "Zip")),
            quoted(SponsorFieldText(table, "ZipExt")),
            foreign != nullptr && !foreign->IsNull() && foreign->AsBoolean() ? "X" : "",
            SponsorFieldText(table, "ForeignState"),
            SponsorFieldText(table, "PostalCode"),
            SponsorFieldText(table, "CountryCode"),
            SponsorFieldText(table, "Telephone")};
        lines.push_back(datamodel::CommaText(std::span<const std::string>(values)));
    }
    table.SetIndexName(index.empty() ? "SPONSOR" : index);
    if (!position.empty() && table.BookmarkValid(position)) table.GotoBookmark(position);
    return lines;
}

void WriteTextLines(const std::string& fileName, std::span<const std::string> lines) {
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file) throw platform::Exception("Cannot create file \"" + fileName + "\"");
    for (const std::string& line : lines) file << line << "\r\n";
    file.close();
    if (!file) throw platform::Exception("Cannot write file \"" + fileName + "\"");
}

} // namespace forms::aca
