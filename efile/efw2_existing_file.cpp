// The employers of an existing SSA wage file: scan, rows, match, removal.
#include "efile/efw2_existing_file.h"

#include "efile/ssa_record_fields.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace efile {

namespace {

// The list's columns of a wage file's employers: caption, width, centred
// (widths not fixed for employers are those of the payer list's columns).
constexpr std::array<ExistingFilersColumn, 7> kEfw2EmployerColumns = {{
    {"Employer's Name", 260, false},
    {"Estab", 44, false},
    {"Year", 41, false},
    {"EIN", 71, true},
    {"Employees", 70, false},
    {"Jurisdiction", 91, false},
    {"Employer Kind", 101, false},
}};

std::string Efw2Trimmed(std::string_view record, std::size_t position, std::size_t width) {
    return platform::TrimStr(SsaRecordField(record, position, width));
}

// The record type: its first two characters.
std::string_view Efw2Type(std::string_view record) { return record.substr(0, std::min<std::size_t>(2, record.size())); }

// A count field read as a number; 0 when it is not one.
int32_t Efw2Count(std::string_view record, std::size_t position, std::size_t width) {
    return SsaCountValue(platform::TrimView(SsaRecordField(record, position, width)));
}

std::string Efw2JurisdictionText(char code) {
    switch (code) {
    case 'V': return "Virgin Islands";
    case 'G': return "Guam";
    case 'S': return "American Samoa";
    case 'N': return "N. Mariana Isl.";
    case 'P': return "Puerto Rico";
    case ' ': return "Domestic";
    default: return "?";
    }
}

std::string Efw2EmployerKindText(char code) { return std::string(SsaEmploymentCodeText(code)); }

// The file as lines: each ends at CR LF; a rest after the last CR LF is a
// last line of its own.
std::vector<std::string_view> Efw2Lines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(at));
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

} // namespace

Efw2FileScan ScanEfw2File(std::string_view bytes, std::string_view fileName) {
    Efw2FileScan scan;
    if (bytes.empty()) return scan;
    if (bytes.size() < kEfw2SmallestFile) throw EEfw2FileRefused(std::string(fileName) + " is corrupt");

    std::string_view employer;
    bool haveEmployer = false;
    int32_t pending = 0;
    const auto addRow = [&](int32_t count) {
        if (haveEmployer) scan.Employers.push_back(Efw2EmployerOnFile{std::string(employer), count});
    };
    for (std::size_t at = 0; at < bytes.size(); at += kEfw2RecordBytes) {
        const std::string_view record = bytes.substr(at, kEfw2RecordBytes);
        const std::string_view type = Efw2Type(record);
        scan.FinalRFOffset = -1;
        if (type == "RE") {
            if (pending > 0) addRow(pending);
            pending = 0;
            ++scan.EmployerCount;
            employer = record;
            haveEmployer = true;
        } else if (type == "RS") {
            ++pending;
        } else if (type == "RT") {
            addRow(Efw2Count(record, 3, 7));
            pending = 0;
        } else if (type == "RF") {
            scan.FileRWCount = Efw2Count(record, 8, 9);
            if (pending > 0) addRow(pending);
            pending = 0;
            scan.FinalRFOffset = static_cast<int64_t>(at);
        }
    }
    // A state file that ends without RT and RF records (Maryland's ends
    // with its RV record) still lists its last employer with its RS count.
    if (pending > 0) addRow(pending);
    return scan;
}

std::span<const ExistingFilersColumn> Efw2EmployerColumns() { return kEfw2EmployerColumns; }

std::vector<std::string> Efw2EmployerCells(std::string_view reRecord, int32_t employees) {
    const std::string_view jurisdiction = SsaRecordField(reRecord, 220, 1);
    const std::string_view kind = SsaRecordField(reRecord, 219, 1);
    return {Efw2Trimmed(reRecord, 40, 50),
            std::string(SsaRecordField(reRecord, 27, 4)),
            std::string(SsaRecordField(reRecord, 3, 4)),
            std::string(SsaRecordField(reRecord, 8, 9)),
            std::to_string(employees),
            Efw2JurisdictionText(jurisdiction.empty() ? '\0' : jurisdiction[0]),
            Efw2EmployerKindText(kind.empty() ? '\0' : kind[0])};
}

bool IsActiveEmployer(std::string_view reRecord, const Efw2ActiveEmployer& active) {
    const std::string tin = platform::TrimStr(active.TIN);
    if (tin.empty()) return false;
    const auto upperTrimmed = [](std::string_view text, std::size_t width) {
        return platform::AnsiUpperCase(platform::TrimView(text.substr(0, std::min(width, text.size()))));
    };
    return Efw2Trimmed(reRecord, 8, 9) == tin &&
           Efw2Trimmed(reRecord, 40, 57) == upperTrimmed(platform::TrimView(active.Name), 57) &&
           Efw2Trimmed(reRecord, 27, 4) == upperTrimmed(platform::TrimView(active.EstablishmentNumber), 4) &&
           Efw2Trimmed(reRecord, 3, 4) == platform::TrimStr(active.TaxYear) &&
           Efw2Trimmed(reRecord, 219, 1) == upperTrimmed(active.EmploymentCode, 1);
}

Efw2Removal RemoveEfw2Employer(std::string_view bytes, int32_t index) {
    Efw2Removal removal;
    if (index <= 0) return removal;
    const std::vector<std::string_view> lines = Efw2Lines(bytes);
    int32_t employers = 0;
    bool haveRW = false;
    for (const std::string_view line : lines) {
        const std::string_view type = Efw2Type(line);
        if (type == "RE") ++employers;
        if (type == "RW") haveRW = true;
    }
    // RA first, RF last, an employer with employees: else nothing is
    // removed.
    if (employers == 0 || !haveRW || lines.size() < 2 || Efw2Type(lines.front()) != "RA" ||
        Efw2Type(lines.back()) != "RF" || SsaRecordField(lines.back(), 8, 9).size() != 9) {
        removal.Result = Efw2Removal::Outcome::Refused;
        return removal;
    }
    if (index > employers) return removal;
    if (employers == 1) {
        removal.Result = Efw2Removal::Outcome::DeleteFile;
        return removal;
    }

    std::vector<std::string_view> kept;
    kept.reserve(lines.size());
    int32_t employer = 0;
    bool removing = false;
    int32_t rwLeft = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view type = Efw2Type(lines[i]);
        if (type == "RE") {
            ++employer;
            removing = employer == index;
        } else if (type == "RF") {
            removing = false;
        }
        if (removing) {
            if (type == "RW") ++removal.RemovedEmployees;
            continue;
        }
        if (type == "RW") ++rwLeft;
        kept.push_back(lines[i]);
    }

    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i + 1 < kept.size()) {
            out.append(kept[i]);
            out.append("\r\n");
            continue;
        }
        // The RF line with the RW count of the employers left.
        std::string rf(kept[i]);
        std::string count = std::to_string(rwLeft);
        if (count.size() > 9) count = count.substr(count.size() - 9);
        count.insert(0, 9 - count.size(), '0');
        rf.replace(7, 9, count);
        out.append(rf);
    }
    removal.Result = Efw2Removal::Outcome::Replaced;
    removal.Bytes = std::move(out);
    return removal;
}

} // namespace efile
