// The existing W-2c corrections file as employers: scan, employer cells
// and the removal of one employer (see efw2c_existing_file.h). Fields are
// read only inside their record.
#include "efile/efw2c_existing_file.h"

#include "efile/efw2c_writer.h"
#include "efile/ssa_record_fields.h"
#include "platform/text/trim.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace efile {

namespace {

// A count field: digits with blanks around; 0 when it does not read.
int32_t W2cScanCount(std::string_view field) {
    return SsaCountValue(platform::TrimView(field, " "));
}

bool W2cScanStartsWith(std::string_view record, std::string_view type) { return record.substr(0, 3) == type; }

constexpr std::array<ExistingFilersColumn, 7> kW2cEmployerColumns{{
    {"Employer's Name", 260, false},
    {"Estab", 43, false},
    {"Year", 41, false},
    {"EIN", 72, true},
    {"Employees", 70, false},
    {"Type", 95, false},
    {"Employer Kind", 99, false},
}};

} // namespace

W2cFileScan ScanW2cFile(std::string_view bytes, std::string_view fileName) {
    W2cFileScan scan;
    if (bytes.empty()) return scan;
    const std::size_t size = bytes.size();
    const std::string corrupt = std::string(fileName) + " is corrupt";
    if (size < kW2cSmallestFile) throw EW2cFileRefused(corrupt);
    if (!W2cScanStartsWith(bytes, "RCA"))
        throw EW2cFileRefused("ACCESS DENIED: Existing file\r\n\r\n" + std::string(fileName) + "\r\n\r\n" +
                              "does not contain a valid submitter (RCA) record");
    // The final record is 1,024 bytes, or 1,026 when CR LF follows it.
    std::size_t finalStart = 0;
    if (size % kW2cRecordLength == kW2cFinalRecordLength) {
        finalStart = size - kW2cFinalRecordLength;
    } else if (size % kW2cRecordLength == 0) {
        finalStart = size - kW2cRecordLength;
    } else {
        throw EW2cFileRefused(corrupt);
    }
    if (!W2cScanStartsWith(bytes.substr(finalStart), "RCF")) throw EW2cFileRefused(corrupt);
    scan.FinalRecordStart = finalStart;

    std::string_view lastEmployer;
    for (std::size_t at = 0; at < size; at += kW2cRecordLength) {
        const std::string_view record = bytes.substr(at, kW2cRecordLength);
        if (W2cScanStartsWith(record, "RCE")) {
            ++scan.EmployerCount;
            lastEmployer = record;
        } else if (W2cScanStartsWith(record, "RCT")) {
            // An RCT without an RCE before it adds no row: the rows stay the
            // file's employers, as a removal counts them.
            if (lastEmployer.empty()) continue;
            scan.Employers.push_back({std::string(lastEmployer), W2cScanCount(SsaRecordField(record, 4, 7))});
            lastEmployer = {};
        } else if (W2cScanStartsWith(record, "RCF")) {
            scan.FileRCWCount = W2cScanCount(SsaRecordField(record, 4, 9));
        }
    }
    return scan;
}

std::span<const ExistingFilersColumn> W2cEmployerColumns() { return kW2cEmployerColumns; }

std::string_view W2cEmploymentCodeText(char code) { return SsaEmploymentCodeText(code); }

std::string_view W2cKindOfEmployerText(char kind) {
    switch (kind) {
    case 'F': return "Federal";
    case 'S': return "State/Local";
    case 'T': return "Tax Exempt";
    case 'Y': return "State Exempt";
    default: return {};
    }
}

std::vector<std::string> W2cEmployerCells(const W2cEmployerOnFile& employer) {
    const std::string_view rce = employer.RceRecord;
    const std::string_view code = SsaRecordField(rce, 223, 1);
    const std::string_view kind = SsaRecordField(rce, 227, 1);
    return {
        std::string(platform::TrimView(SsaRecordField(rce, 44, 50))),
        std::string(SsaRecordField(rce, 40, 4)),
        std::string(SsaRecordField(rce, 4, 4)),
        std::string(SsaRecordField(rce, 17, 9)),
        std::to_string(employer.Employees),
        std::string(W2cEmploymentCodeText(code.empty() ? ' ' : code[0])),
        std::string(W2cKindOfEmployerText(kind.empty() ? ' ' : kind[0])),
    };
}

W2cRemoval RemoveW2cEmployer(std::string_view bytes, int32_t index) {
    W2cRemoval removal;
    if (index <= 0) return removal;
    // The file as lines separated by CR LF.
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at <= bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string_view::npos) {
            if (at < bytes.size()) lines.push_back(bytes.substr(at));
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    int32_t employers = 0;
    int32_t employees = 0;
    for (const std::string_view line : lines) {
        if (W2cScanStartsWith(line, "RCE")) ++employers;
        if (W2cScanStartsWith(line, "RCW")) ++employees;
    }
    if (employers == 0 || employees == 0) return removal;
    if (employers == 1) {
        removal.Result = W2cRemoval::Outcome::DeleteFile;
        return removal;
    }
    // The last line must be the RCF record whose count is rewritten.
    if (lines.size() < 2 || !W2cScanStartsWith(lines.back(), "RCF") || lines.back().size() < 12) return removal;

    std::size_t first = 0;
    int32_t seen = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (W2cScanStartsWith(lines[i], "RCE") && ++seen == index) {
            first = i;
            break;
        }
    }
    if (first == 0) return removal;
    std::size_t last = first + 1;
    for (; last < lines.size(); ++last) {
        if (W2cScanStartsWith(lines[last], "RCE") || W2cScanStartsWith(lines[last], "RCF")) break;
        if (W2cScanStartsWith(lines[last], "RCW")) --employees;
    }

    std::string finalRecord(lines.back());
    std::string count = std::to_string(employees);
    if (count.size() < 9) count.insert(0, 9 - count.size(), '0');
    finalRecord.replace(3, 9, count);

    removal.Result = W2cRemoval::Outcome::Replaced;
    removal.Bytes.reserve(bytes.size());
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (i >= first && i < last) continue;
        removal.Bytes.append(lines[i]);
        removal.Bytes.append("\r\n");
    }
    removal.Bytes.append(finalRecord);
    return removal;
}

} // namespace efile
