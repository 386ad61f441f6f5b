// The response file of bulk TIN matching: the text file in which the IRS
// sends back every line of a request file (Publication 2108A) with one more
// field, the result code, and the missing-TIN file written by this program
// in the same shape. This file holds the line format, the check of a whole
// file with its error texts, the split of a line into its values, the
// tracking digits of a file name, the missing-TIN mode test and the texts
// shown for a row (result description, kind of TIN, form name). Reading the
// file (ReadBulkTinResponseLines) and raising its errors through the dialog
// service (OpenBulkTinResponseFile) are the only parts that touch the disk
// or the user.
//
// A response line, after trimming and dropping one trailing ";":
//   field 1  TIN type, one character: "1" EIN, "2" SSN, "3" neither
//   field 2  TIN, 9 characters
//   field 3  name as sent
//   field 4  account as sent: characters 1-7 BULKTINID (digits), 8-11 the
//            return table's prefix, 12 to the end the client id
//   field 5  result code, one digit "0" to "8"
// joined by ";". A missing-TIN file holds lines of type "3" only.
//
// Pure functions except where noted; the user-interface thread calls the
// two that read or report.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace datamodel {

// The account field taken apart.
struct BulkTinAccount {
    int32_t BulkTinId = 0; // characters 1-7 as a number; 0 when not a number
    std::string FormId;    // characters 8-11, the return table's prefix
    std::string ClientId;  // characters 12 to the end
};

// The values of one checked response line.
struct BulkTinResponseRow {
    std::string TinType;   // "1", "2" or "3"
    std::string Tin;       // 9 characters as sent
    std::string Recipient; // upper-cased
    BulkTinAccount Account;
    std::string ResultCode; // "0" to "8"
};

// The result of checking one line (record numbers count from 1).
struct BulkTinLineCheck {
    bool Good = false;
    // The line begins "3;" (neither EIN nor SSN: a missing-TIN line).
    bool UnknownType = false;
    // For a bad line: the noted details followed by " (RECORD k)".
    std::string Detail;
};

// `line` trimmed, with one trailing ";" dropped.
std::string NormalizeBulkTinResponseLine(std::string_view line);

// Checks one raw line: the result code at its end (";" and a digit 0-8,
// else "(INVALID RESPONSE CODE xx) "), then, when that holds, the TIN type
// at its start ("1;", "2;" or "3;", else "(INVALID TIN TYPE xx) "), and
// exactly four ";" (else "(BAD DELIMITER COUNT = n)"). A line of two
// characters or fewer is never good.
BulkTinLineCheck CheckBulkTinResponseLine(std::string_view line, int32_t recordNumber);

// The account split: BULKTINID, prefix and client id; an account shorter
// than 12 characters gives 0 and two empty texts.
BulkTinAccount SplitBulkTinAccount(std::string_view account);

// The values of a line that CheckBulkTinResponseLine found good (a bad
// line gives whatever its pieces hold; nothing raises).
BulkTinResponseRow ParseBulkTinResponseLine(std::string_view line);

// The error text for the first bad line of `lines`, or none when all are
// good: "Unable to process results from" CR LF CR LF "File specification: "
// + the file's name, CR LF, "in folder: " + its folder, CR LF CR LF and the
// line's detail. `fileName` is the loaded text file's path.
std::optional<std::string> BulkTinResponseFileError(std::span<const std::string> lines, std::string_view fileName);

// True when every line begins "3;" (a missing-TIN file; nothing to post).
// False for no lines.
bool IsMissingTinResponse(std::span<const std::string> lines);

// The digits of the file name (without its folder) after its first ".",
// in order: "BULKTIN_20240115.123456.TXT" gives "123456"; empty without a
// "." or digits after it.
std::string BulkTinTrackingDigits(std::string_view fileName);

// "0: Matches IRS records" ... "8: Matches IRS SSN and EIN records" for a
// code "0" to "8"; empty for any other text.
std::string_view BulkTinResultDescription(std::string_view resultCode);

// "EIN" for type "1", "SSN" for "2", "N/A" for anything else.
std::string_view BulkTinTypeOfTin(std::string_view tinType);

// The registry's form name of the form whose table prefix equals `formId`
// exactly; empty when none.
std::string_view BulkTinFormDesc(std::string_view formId);

// `path` with the extension of its file name (from its last ".") replaced
// by `extension`, or with `extension` added when the name has none: the
// export file of a loaded response is BulkTinFileWithExtension(loaded,
// ".CSV").
std::string BulkTinFileWithExtension(std::string_view path, std::string_view extension);

// Reads the lines of a text file (CR LF, LF or CR breaks; a final break
// ends the last line). Raises platform::EFOpenError (or EInOutError) with
// the file's name and the system's text when it cannot be read.
std::vector<std::string> ReadBulkTinResponseLines(const std::string& fileName);

// What the opening of a response found.
struct BulkTinResponseFile {
    std::string SourceFile; // the file the user chose (possibly a ZIP)
    std::string TextFile;   // the text file that was read
    std::vector<std::string> Lines;
    bool MissingTinMode = false;
};

// Opens a response: a ".ZIP" (any case) is first extracted into its own
// folder with `zipPassword` (bulk_tin_response_zip.h) and its name with
// ".TXT" is read; any other file is read as it is. Then every line is
// checked. Errors go through ErrorAbort (the error box, then
// platform::EAbort): an archive's error with its own text; a file that
// cannot be read "Failed to open: " CR LF + text file CR LF CR LF
// "From source: " CR LF + chosen file (and for a ZIP CR LF CR LF "A version
// or licensing conflict has occurred"); no line "'" + name + "' is empty";
// the first bad line the text of BulkTinResponseFileError.
BulkTinResponseFile OpenBulkTinResponseFile(platform::ui::Dialogs& dialogs, const std::string& sourceFile,
                                            std::string_view zipPassword);

} // namespace datamodel
