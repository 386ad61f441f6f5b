// The response file of bulk TIN matching (see bulk_tin_response_file.h):
// line checks, line values, texts of a row, reading and opening.
#include "datamodel/bulk_tin_response_file.h"

#include "datamodel/bulk_tin_response_zip.h"
#include "datamodel/form_registry.h"
#include "datamodel/message_routines.h"
#include "datamodel/text_routines.h"
#include "platform/base/exception.h"
#include "platform/base/stream.h"
#include "platform/files/file_stream.h"
#include "platform/text/ansi_case.h"
#include "platform/text/split_lines.h"

#include <algorithm>
#include <array>

namespace datamodel {

namespace {

// The index is the result code itself, so the order must stay and the size must match the range 0
// to 8 that CheckBulkTinResponseLine accepts and BulkTinResultDescription uses as its subscript.
constexpr std::array<std::string_view, 9> kResponseFileDescriptions{{
    "0: Matches IRS records",
    "1: Missing or invalid TIN",
    "2: TIN has not been issued",
    "3: TIN does not match IRS records",
    "4: Invalid TIN matching request",
    "5: Duplicate TIN matching request",
    "6: TIN Matches IRS SSN records",
    "7: TIN Matches IRS EIN records",
    "8: Matches IRS SSN and EIN records",
}};

constexpr std::string_view kResponseFileCrLf = "\r\n";

// The position after the last folder separator of `path`; 0 without one.
size_t ResponseFileNameStart(std::string_view path) {
    // Both separators count, so "C:\IRS\A.TXT" gives 7, and the part before that position keeps
    // its trailing separator.
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

// The text before the first ";" of `rest`, which then starts after it (or
// is empty when there is none).
std::string_view ResponseFileTakeField(std::string_view& rest) {
    const size_t semicolon = rest.find(';');
    const std::string_view field = rest.substr(0, semicolon);
    // Without the npos test, npos + 1 would wrap to 0 and hand the same text back as the rest, so
    // the last field would be read twice.
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    return field;
}

// `text` from `from` (0-based) on, empty past its end.
std::string_view ResponseFileFrom(std::string_view text, size_t from) {
    // substr raises when the start lies past the end. This test lets a short line yield empty
    // fields instead.
    return from < text.size() ? text.substr(from) : std::string_view();
}

// The length is tested first because size() - 4 would wrap around on a shorter name.
bool ResponseFileIsZip(std::string_view fileName) {
    return fileName.size() >= 4 && platform::AnsiUpperCase(fileName.substr(fileName.size() - 4)) == ".ZIP";
}

} // namespace

// Trimming comes first so that a ";" followed by blanks is still the last character when it is
// dropped. The check, the parser and the missing-TIN test all go through here and so see the same
// text.
std::string NormalizeBulkTinResponseLine(std::string_view line) {
    std::string normalized = TrimStr(line);
    DropTrailingSemicolon(normalized);
    return normalized;
}

BulkTinLineCheck CheckBulkTinResponseLine(std::string_view rawLine, int32_t recordNumber) {
    const std::string line = NormalizeBulkTinResponseLine(rawLine);
    BulkTinLineCheck check;
    // Counted on the normalized line: "1;000004711;O BRIEN JOHN;0004711T00AACME01;0;" has lost its
    // final ";" and gives 4.
    const auto delimiters = std::count(line.begin(), line.end(), ';');
    bool fieldsPassed = false;
    if (line.size() >= 3) {
        // The last two characters must be the separator and a one-digit code, so ";0" passes while
        // "10" or ";9" is reported as an invalid response code.
        const std::string_view code = std::string_view(line).substr(line.size() - 2);
        if (code[0] == ';' && code[1] >= '0' && code[1] <= '8') {
            const std::string_view type = std::string_view(line).substr(0, 2);
            // Set only once the response code has passed. A line that begins "3;" but ends in a
            // bad code keeps false.
            check.UnknownType = type == "3;";
            if (type == "1;" || type == "2;" || type == "3;")
                fieldsPassed = true;
            else
                check.Detail += "(INVALID TIN TYPE " + std::string(type) + ") ";
        } else {
            check.Detail += "(INVALID RESPONSE CODE " + std::string(code) + ") ";
        }
    }
    // Both tests are needed: "1;2" passes the code test with ";2" and the type test with "1;", yet
    // it holds one delimiter instead of four.
    check.Good = delimiters == 4 && fieldsPassed;
    if (!check.Good) {
        // A line of two characters or fewer skips the field tests above but cannot hold four
        // delimiters, so it still gets a reason here.
        if (delimiters != 4) check.Detail += "(BAD DELIMITER COUNT = " + std::to_string(delimiters) + ")";
        check.Detail += " (RECORD " + std::to_string(recordNumber) + ")";
    }
    return check;
}

// Cuts by position: "0004711T00AACME01" gives 4711, "T00A" and "ACME01". The minimum of 12 is 7
// digits, 4 prefix characters and at least one character of client id.
BulkTinAccount SplitBulkTinAccount(std::string_view account) {
    BulkTinAccount split;
    if (account.size() < 12) return split;
    const std::string_view id = account.substr(0, 7);
    // One character that is no digit leaves the id at 0, but the prefix and client id are still
    // filled. Seven digits reach 9999999 at most, so the int32_t sum cannot overflow.
    if (std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int32_t value = 0;
        for (const char c : id) value = value * 10 + (c - '0');
        split.BulkTinId = value;
    }
    split.FormId = std::string(account.substr(7, 4));
    split.ClientId = std::string(account.substr(11));
    return split;
}

// Type and TIN are taken by fixed width, each step also skipping the ";" behind it (1 + 1, then 9
// + 1). Name and account vary in length and are cut at their separators, and what is left is the
// result code. The positions hold only for a line with a nine-character TIN.
BulkTinResponseRow ParseBulkTinResponseLine(std::string_view rawLine) {
    const std::string line = NormalizeBulkTinResponseLine(rawLine);
    BulkTinResponseRow row;
    std::string_view rest = line;
    row.TinType = std::string(rest.substr(0, 1));
    rest = ResponseFileFrom(rest, 2);
    row.Tin = std::string(rest.substr(0, 9));
    rest = ResponseFileFrom(rest, 10);
    row.Recipient = platform::AnsiUpperCase(ResponseFileTakeField(rest));
    row.Account = SplitBulkTinAccount(platform::AnsiUpperCase(ResponseFileTakeField(rest)));
    row.ResultCode = std::string(rest);
    return row;
}

// Stops at the first bad line, so the text names one record, counted from 1. A blank line among
// the others is bad too, with a delimiter count of 0.
std::optional<std::string> BulkTinResponseFileError(std::span<const std::string> lines, std::string_view fileName) {
    for (size_t i = 0; i < lines.size(); ++i) {
        BulkTinLineCheck check = CheckBulkTinResponseLine(lines[i], static_cast<int32_t>(i + 1));
        if (check.Good) continue;
        const size_t nameStart = ResponseFileNameStart(fileName);
        std::string text = "Unable to process results from";
        text += kResponseFileCrLf;
        text += kResponseFileCrLf;
        text += "File specification: ";
        text += fileName.substr(nameStart);
        text += kResponseFileCrLf;
        text += "in folder: ";
        text += fileName.substr(0, nameStart);
        text += kResponseFileCrLf;
        text += kResponseFileCrLf;
        text += check.Detail;
        return text;
    }
    return std::nullopt;
}

bool IsMissingTinResponse(std::span<const std::string> lines) {
    // all_of is true for an empty range, so without this test no lines would pass as a missing-TIN
    // file.
    if (lines.empty()) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return NormalizeBulkTinResponseLine(line).starts_with("3;"); });
}

std::string BulkTinTrackingDigits(std::string_view fileName) {
    const std::string_view name = fileName.substr(ResponseFileNameStart(fileName));
    // Searched in the name alone, so a "." in a folder name is not taken for the first one. Digits
    // from all later parts are joined, the extension's included: "R.12.T3" gives "123".
    const size_t dot = name.find('.');
    std::string digits;
    if (dot == std::string_view::npos) return digits;
    for (const char c : name.substr(dot + 1))
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

std::string_view BulkTinResultDescription(std::string_view resultCode) {
    // Guards the subscript below: only one character from "0" to "8" gets through, which maps to 0
    // to 8 in the nine texts.
    if (resultCode.size() != 1 || resultCode[0] < '0' || resultCode[0] > '8') return {};
    return kResponseFileDescriptions[static_cast<size_t>(resultCode[0] - '0')];
}

std::string_view BulkTinTypeOfTin(std::string_view tinType) {
    if (tinType == "1") return "EIN";
    if (tinType == "2") return "SSN";
    return "N/A";
}

std::string_view BulkTinFormDesc(std::string_view formId) {
    // An empty id is answered before the search, where it would equal any empty table prefix.
    if (formId.empty()) return {};
    for (const TFormTypeInfo& form : FormTypes)
        if (form.TablePrefix == formId) return form.FormName;
    return {};
}

std::string BulkTinFileWithExtension(std::string_view path, std::string_view extension) {
    const size_t nameStart = ResponseFileNameStart(path);
    const size_t dot = path.rfind('.');
    // A "." before the name belongs to a folder and is left alone: "C:\A.B\RESP" with ".CSV"
    // becomes "C:\A.B\RESP.CSV".
    std::string renamed(path.substr(0, dot != std::string_view::npos && dot >= nameStart ? dot : path.size()));
    renamed += extension;
    return renamed;
}

std::vector<std::string> ReadBulkTinResponseLines(const std::string& fileName) {
    platform::TFileStream stream(fileName, platform::fmOpenRead);
    std::string bytes(static_cast<size_t>(stream.GetSize()), '\0');
    // ReadBuffer is given its count as an int32_t, so a large file is read in pieces of 1073741824
    // bytes, which fit that type. An empty file skips the loop.
    constexpr size_t kChunk = size_t{1} << 30;
    for (size_t done = 0; done < bytes.size();) {
        const size_t count = std::min(kChunk, bytes.size() - done);
        stream.ReadBuffer(bytes.data() + done, static_cast<int32_t>(count));
        done += count;
    }
    return platform::SplitLines(bytes);
}

// Each step relies on ErrorAbort leaving by exception: extraction, reading, the empty test and the
// line check run in this order, and nothing after a failed step is reached.
BulkTinResponseFile OpenBulkTinResponseFile(platform::ui::Dialogs& dialogs, const std::string& sourceFile,
                                            std::string_view zipPassword) {
    BulkTinResponseFile file;
    file.SourceFile = sourceFile;
    file.TextFile = sourceFile;
    const bool zip = ResponseFileIsZip(sourceFile);
    if (zip) {
        // The archive must be unpacked before its text file is named and read. Its failure is
        // reported here with its own message, apart from the read failure below.
        try {
            ExtractBulkTinResponseZip(sourceFile, zipPassword);
        } catch (const platform::Exception& error) {
            ErrorAbort(dialogs, error.Message());
        }
        file.TextFile = BulkTinTextFileOfArchive(sourceFile);
    }
    try {
        file.Lines = ReadBulkTinResponseLines(file.TextFile);
    } catch (const platform::Exception&) {
        std::string text = "Failed to open: ";
        text += kResponseFileCrLf;
        text += file.TextFile;
        text += kResponseFileCrLf;
        text += kResponseFileCrLf;
        text += "From source: ";
        text += kResponseFileCrLf;
        text += sourceFile;
        if (zip) {
            text += kResponseFileCrLf;
            text += kResponseFileCrLf;
            text += "A version or licensing conflict has occurred";
        }
        ErrorAbort(dialogs, text);
    }
    // This must be tested on its own, because BulkTinResponseFileError finds no bad line in an
    // empty list and would let it through.
    if (file.Lines.empty()) ErrorAbort(dialogs, "'" + file.TextFile + "' is empty");
    // For an archive the error names the extracted text file, the one whose records were counted.
    if (const std::optional<std::string> error = BulkTinResponseFileError(file.Lines, file.TextFile))
        ErrorAbort(dialogs, *error);
    file.MissingTinMode = IsMissingTinResponse(file.Lines);
    return file;
}

} // namespace datamodel
