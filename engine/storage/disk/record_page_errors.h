// Native error codes raised by the record pages of disk tables
// (TZODSmallRecordPage) and their record store (TZODDiskRecordManager), so
// that callers and tests recognise a condition by its number. Constants
// only; any thread.
#pragma once

#include <cstdint>

namespace zod {

// TZODSmallRecordPage
// The bitmap and N slots do not fit the page's data area.
inline constexpr int32_t kErrRecordPageLayout = 20140;        // "Invalid number of records on page"
inline constexpr int32_t kErrRecordPageFull = 20141;          // "Cannot add record to page. Page is full"
inline constexpr int32_t kErrRecordPageNoFirst = 20143;       // "Record not found. PageNo=%d, PageRecordCount=%d"
inline constexpr int32_t kErrRecordPageNoLast = 20144;        // "Record not found"
inline constexpr int32_t kErrRecordPageNoOrdinal = 20146;     // "Record not found"

// TZODDiskRecordManager navigation: a slot found occupied could not be read
// back.
inline constexpr int32_t kErrRecordNextOnPage = 20145;        // "Record not found"
inline constexpr int32_t kErrRecordNextPage = 20146;          // "Record not found"
inline constexpr int32_t kErrRecordPriorOnPage = 20147;       // "Record not found"
inline constexpr int32_t kErrRecordPriorPage = 20148;         // "Record not found"

// TZODDiskRecordManager layout and state.
inline constexpr int32_t kErrRecordTooLarge = 20174; // "Cannot create table. Record is too large to fit in current ..."
// The root page number of the page index in the table metadata: the checked
// stream routines' "Cannot read from stream. ..." / "Cannot write to
// stream. ..." messages.
inline constexpr int32_t kErrRecordPageIndexRootRead = 20179;
inline constexpr int32_t kErrRecordPageIndexRootWrite = 20175;
// The record manager's 8 bytes of the table header record lie beyond the
// buffer.
inline constexpr int32_t kErrRecordStateRead = 20177;  // "Invalid record manager state at offset %d"
inline constexpr int32_t kErrRecordStateWrite = 20178; // "No room for the record manager state at offset %d"

} // namespace zod
