// Native error codes raised by the internal files of the disk engine (the
// byte streams kept in page chains inside the database file), so that callers
// and tests recognise a condition by its number. Constants only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// "Cannot perform this operation (%s) on closed internal file"
inline constexpr int32_t kErrInternalFileClosed = 30389;
// "Cannot create Internal file. File already exists. StartPageNo=%d"
inline constexpr int32_t kErrInternalFileExists = 30383;
// "Error getting %d-th table file page. Probably database is corrupted and
// needs repair." (a link of -1 where a page was expected, or a chain that
// comes back to one of its own pages)
inline constexpr int32_t kErrInternalFileBrokenChain = 20300;
// "Invalid page type. Possible data corruption. Expecting type %d, but found
// %d": a page of the chain has another type (the page cache's code).
inline constexpr int32_t kErrInternalFileWrongPageType = 20081;
// "Invalid page number": Reinitialize of a closed file.
inline constexpr int32_t kErrInternalFileInvalidPage = 20301;
// "Cannot Read internal file. FileSize=%d. ReadSize=%d"
inline constexpr int32_t kErrInternalFileReadTooLong = 30387;
// The chain holds fewer bytes than its header promises.
inline constexpr int32_t kErrInternalFileShortChain = 30388;
// "Table file decompression error. Possible table corruption"
inline constexpr int32_t kErrInternalFileDecompression = 20189;
// "Table file compression error"
inline constexpr int32_t kErrInternalFileCompression = 20187;

// Direct-access internal files.
// "Invalid PageType found: %d but expecting: %d"
inline constexpr int32_t kErrDirectFileWrongPageType = 20155;
// "Cannot perform this operation (%s) on closed internal file"
inline constexpr int32_t kErrDirectFileClosed = 20156;
// "Cannot create Internal file. File already exists. StartPageNo=%d"
inline constexpr int32_t kErrDirectFileExists = 20157;
// "Cannot write after end of file. FileSize=%d. Position=%d, Count=%d"
inline constexpr int32_t kErrDirectFileWritePastEnd = 20158;
// "Seek position bigger then file size. FileSize=%d. Position=%d"
inline constexpr int32_t kErrDirectFileSeekPastEnd = 20159;

} // namespace zod
