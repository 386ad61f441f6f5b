// The Pennsylvania upload line and its file (see pa_csv_record.h).
#include "formkit/efile/pa_csv_record.h"

#include "datamodel/comma_text.h"
#include "datamodel/text_routines.h"
#include "formkit/description/form_amounts.h"
#include "formkit/description/name_parser.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace formkit {
namespace pa_csv_record {

// The widths the upload takes of the name columns.
constexpr int kLastNameWidth = 30;
constexpr int kGivenNameWidth = 20;
// The line end of the file.
constexpr std::string_view kLineEnd = "\r\n";
// The file's bytes reach the disk in blocks of about this size.
constexpr std::size_t kWriteBlock = 64 * 1024;

// The run's PA account number as the upload wants it: trimmed, no dashes.
std::string PaAccountDigits(std::string_view stateNumber) {
    std::string account(stateNumber);
    datamodel::StripDashes(account);
    return account;
}

// Columns 8 to 11: an individual's (SSN) name split into last, first and
// middle name ("Last First Middle" when the name holds a comma, else
// "First Middle Last"); any other payee's name in column 8 alone.
void AddNameColumns(std::vector<std::string>& columns, const PaCsvPayee& payee) {
    const std::string name = platform::AnsiUpperCase(payee.Name1);
    if (platform::AnsiSameText(platform::TrimView(payee.TinType), "SSN")) {
        const NameParts parts = SplitPersonName(name);
        columns.push_back(datamodel::CopyLeft(platform::TrimView(parts.Last), kLastNameWidth));
        columns.push_back(datamodel::CopyLeft(platform::TrimView(parts.First), kGivenNameWidth));
        columns.push_back(datamodel::CopyLeft(platform::TrimView(parts.Middle), kGivenNameWidth));
    } else {
        columns.push_back(datamodel::CopyLeft(name, kLastNameWidth));
        columns.emplace_back();
        columns.emplace_back();
    }
    columns.emplace_back();
}

// Columns 27 to 34: the payer's name and address, foreign or domestic.
void AddPayerColumns(std::vector<std::string>& columns, const PaCsvPayer& payer) {
    columns.push_back(payer.Name1);
    columns.push_back(payer.Street1);
    columns.push_back(payer.Street2);
    if (payer.Foreign) {
        columns.push_back(payer.Street3);
        columns.emplace_back();
        columns.push_back(payer.ForeignState);
        columns.push_back(payer.PostalCode);
        columns.push_back(payer.CountryCode);
    } else {
        columns.emplace_back();
        columns.push_back(payer.City);
        columns.push_back(payer.State);
        columns.push_back(payer.Zip);
        columns.emplace_back("US");
    }
}

// Column 35 of a corrected return: "D" for a corrected G return, "A" for a
// corrected C one; empty for an original.
std::string CorrectionCode(std::string_view corrected) {
    const std::string_view code = platform::TrimView(corrected);
    if (platform::AnsiSameText(code, "G")) return "D";
    if (platform::AnsiSameText(code, "C")) return "A";
    return {};
}

// Writes `text` to `file` in parts the stream's count can hold.
void WriteText(platform::ReplacingFileWriter& file, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const std::size_t part = std::min<std::size_t>(text.size() - done, INT32_MAX);
        file.Write(text.data() + done, static_cast<int32_t>(part));
        done += part;
    }
}

} // namespace pa_csv_record

std::string PaCsvTinTypeCode(std::string_view tinType) {
    const std::string_view type = platform::TrimView(tinType);
    if (platform::AnsiSameText(type, "N/A")) return "000";
    if (platform::AnsiSameText(type, "EIN")) return "001";
    if (platform::AnsiSameText(type, "SSN")) return "002";
    return {};
}

std::string PaCsvAmount(platform::Currency amount) { return FormatAmountPicture("0.00", amount); }

std::vector<std::string> PaCsvColumns(const PaCsvPayer& payer, const PaCsvPayee& payee) {
    std::vector<std::string> columns;
    columns.reserve(35);
    const std::string account = pa_csv_record::PaAccountDigits(payer.PaAccount);

    columns.push_back(payer.Tin);
    columns.push_back(PaCsvTinTypeCode(payer.TinType));
    columns.push_back(account);
    columns.push_back(payer.TaxYear);
    columns.push_back(payee.Tin);
    columns.push_back(PaCsvTinTypeCode(payee.TinType));
    columns.push_back(platform::AnsiUpperCase(payee.Account));
    pa_csv_record::AddNameColumns(columns, payee);
    columns.push_back(platform::AnsiUpperCase(payee.Address));
    columns.push_back(platform::AnsiUpperCase(payee.Address2));
    columns.emplace_back();
    columns.push_back(platform::AnsiUpperCase(payee.City));
    columns.push_back(platform::AnsiUpperCase(payee.State));
    columns.push_back(payee.Zip);
    columns.emplace_back("US");
    if (payee.OwnColumns.empty()) {
        for (const platform::Currency amount : payee.Amounts) columns.push_back(PaCsvAmount(amount));
    } else {
        columns.insert(columns.end(), payee.OwnColumns.begin(), payee.OwnColumns.end());
    }
    columns.push_back(PaCsvAmount(payee.PaTax));
    columns.push_back(PaCsvAmount(payee.PaIncome));
    if (account.empty()) {
        pa_csv_record::AddPayerColumns(columns, payer);
    } else {
        columns.resize(columns.size() + 8);
    }
    if (std::string correction = pa_csv_record::CorrectionCode(payee.Corrected); !correction.empty()) {
        columns.push_back(std::move(correction));
    }
    return columns;
}

std::string PaCsvLine(const PaCsvPayer& payer, const PaCsvPayee& payee) {
    return platform::AnsiUpperCase(datamodel::CommaText(PaCsvColumns(payer, payee)));
}

void SavePaCsvFile(const std::string& path, std::span<const std::string> lines) {
    platform::ReplacingFileWriter file(path);
    std::string block;
    for (const std::string& line : lines) {
        block += line;
        block += pa_csv_record::kLineEnd;
        if (block.size() >= pa_csv_record::kWriteBlock) {
            pa_csv_record::WriteText(file, block);
            block.clear();
        }
    }
    pa_csv_record::WriteText(file, block);
    file.Commit();
}

std::string PaCsvFileName(std::string_view stateFileName) {
    const std::size_t folderEnd = stateFileName.find_last_of("/\\");
    const std::size_t nameStart = folderEnd == std::string_view::npos ? 0 : folderEnd + 1;
    const std::size_t dot = stateFileName.rfind('.');
    const std::size_t stemEnd = dot != std::string_view::npos && dot >= nameStart ? dot : stateFileName.size();
    std::string name(stateFileName.substr(0, stemEnd));
    name += ".csv";
    return name;
}

} // namespace formkit
