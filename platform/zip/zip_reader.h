// Reading an archive with a password: the names and bytes of the entries
// that password opens. An encrypted entry that the password does not fit
// (or any encrypted entry when the password is empty) is listed as skipped
// rather than failing the others; folders are left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ZipEntry {
    std::string Name;  // as stored, with '/' between folders
    std::string Bytes; // the uncompressed contents
};

struct ZipContents {
    std::vector<ZipEntry> Entries;    // in the archive's order
    std::vector<std::string> Skipped; // names of entries the password does not open
};

// Reads every entry of `archivePath`. Raises EZipError with the file's name
// for a missing or unreadable file, a file that is not an archive, and a
// damaged archive (inconsistent directories, an unencrypted entry whose
// data or checksum is wrong).
ZipContents ReadZip(const std::string& archivePath, std::string_view password);

} // namespace platform
