// Opening the ZIP archive in which a bulk TIN matching response arrives:
// every entry the password opens is written into the archive's own folder
// (an entry the password does not fit is skipped without a word), and the
// text file to load is the archive's name with the extension ".TXT".
//
// Entry names come from outside the program, so only plain file names are
// taken: a name that is empty, absolute, holds a folder separator ("/" or
// "\") or a drive colon, or is "." or "..", refuses the whole archive before
// anything is written. Each file is written through the temporary-file
// writer, so a failure leaves an existing file of that name whole.
//
// User-interface thread; no prompts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace datamodel {

// What an extraction wrote and left out.
struct BulkTinZipExtraction {
    std::vector<std::string> Written; // full paths, in the archive's order
    std::vector<std::string> Skipped; // entry names the password does not open
};

// True for an entry name that can be written as a file of the archive's
// folder (see above).
bool IsSafeBulkTinEntryName(std::string_view name);

// Extracts `archivePath` with `password` into its folder. Raises
// platform::EZipError for an archive that cannot be read (its own text) and
// for an unsafe entry name: "The archive <path> holds the entry "<name>",
// which is not a plain file name; nothing was extracted". A file that
// cannot be written raises the writer's EInOutError; files written before
// it stay.
BulkTinZipExtraction ExtractBulkTinResponseZip(const std::string& archivePath, std::string_view password);

// `archivePath` with its extension (the text after the last "." of the file
// name) replaced by ".TXT"; when no file of that name exists but one that
// differs only in letter case does, that file's path.
std::string BulkTinTextFileOfArchive(std::string_view archivePath);

} // namespace datamodel
