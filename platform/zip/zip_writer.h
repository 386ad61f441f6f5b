// Writing a file into an archive of its own: the single entry is named
// after the file (without its folder) and carries its modification time;
// it is deflated at level 1, never uses Zip64 and, given a password, is
// encrypted with the traditional PKWARE method (a weak cipher, kept because
// the filing services open their packages with it). The archive is written
// through a ReplacingFileWriter, so a failure leaves an earlier archive of
// the same name as it was and no partial file behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The largest file an archive without Zip64 holds.
inline constexpr std::uint64_t kZipMaxEntrySize = 0xFFFFFFFEull;

// Writes `archivePath` holding the file `sourcePath` as its one entry,
// encrypted with `password` unless that is empty. Raises EZipError naming
// the file for a source that is missing, not a plain file, unreadable or
// larger than kZipMaxEntrySize, and for a failure of the compression or of
// the system; an EInOutError of the writer (the archive's folder missing,
// a full disk) passes through.
void WriteSingleFileZip(const std::string& sourcePath, const std::string& archivePath, std::string_view password);

} // namespace platform
