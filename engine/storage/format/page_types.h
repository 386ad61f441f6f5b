// Page types: the value of the PageType field of every page header, their
// names as error messages show them, and the check a reader makes when it
// expects one type. Constants and pure functions; any thread.
//
//   value  name                        used for
//   0      "Unknown Page"              not used
//   1      "Empty Page"                not used
//   2      "EAM Page"                  extent allocation map
//   3      "PFS Page"                  page free space map
//   4      "FileSystemDirectory Page"  system directory
//   5      "ActiveSessionList Page"    active sessions file
//   6      "TableList Page"            table list file
//   7      "TableLocks Page"           table locks file of one table
//   8      "TableMetaData Page"        table metadata file
//   9      "TableMostUpdated Page"     table header file
//   10     "TableRecord Page"          record page
//   11     "TableBlob Page"            BLOB page
//   12     "TableIndex Page"           B-tree index page
// A value above 12 has no name.
#pragma once

#include <cstdint>
#include <string_view>

namespace zod {

enum TZODPageType : uint16_t {
    ptUnknown = 0,
    ptEmpty = 1,
    ptEAM = 2,
    ptPFS = 3,
    ptFileSystemDirectory = 4,
    ptActiveSessionList = 5,
    ptTableList = 6,
    ptTableLocks = 7,
    ptTableMetaData = 8,
    ptTableMostUpdated = 9,
    ptTableRecord = 10,
    ptTableBlob = 11,
    ptTableIndex = 12,
};

inline constexpr uint16_t kLastPageType = ptTableIndex;

// The name of page type `type`. Raises EZODException 10472 "Unknown Page
// Type: (%d)" for a value above 12.
std::string_view PageTypeName(uint16_t type);

// Nothing when `found` equals `expected`; otherwise raises EZODException
// `nativeCode` "Wrong page type. Found '%s', but expecting: '%s'" with the
// two names. When either value has no name, the name lookup's 10472
// "Unknown Page Type: (%d)" is raised instead.
void CheckPageType(uint16_t found, uint16_t expected, int32_t nativeCode);

} // namespace zod
