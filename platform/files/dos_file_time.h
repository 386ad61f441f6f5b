// Packed DOS date-times: the 32-bit file stamps that archives store (the
// date in the high word: year - 1980 in bits 25..31, month 21..24, day
// 16..20; the time in the low word: hour 11..15, minute 5..10, seconds / 2
// 0..4), converted to and from the local time of a file's modification
// time. Any thread may call these; the local time zone is the process's.
#pragma once

#include "platform/files/file_handle.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The local calendar fields of a packed DOS date-time.
struct DosDateTimeFields {
    int32_t Year = 1980;
    int32_t Month = 1;
    int32_t Day = 1;
    int32_t Hour = 0;
    int32_t Minute = 0;
    int32_t Second = 0;

    friend bool operator==(const DosDateTimeFields&, const DosDateTimeFields&) = default;
};

// Packs `fields`; an odd second is rounded down to the even one below. A
// moment before 1980-01-01 00:00:00 packs as that moment, one after
// 2107-12-31 23:59:58 as that one. Precondition: the fields of a calendar
// date and time.
int32_t PackDosDateTime(const DosDateTimeFields& fields) noexcept;

// The fields of `packed`, or std::nullopt when one of them is out of its
// range (month 0 or above 12, day 0 or beyond its month, hour above 23,
// minute above 59, seconds above 58).
std::optional<DosDateTimeFields> UnpackDosDateTime(int32_t packed) noexcept;

// The packed DOS date-time of `time` in local time.
int32_t DosDateTimeFromTimePoint(std::chrono::system_clock::time_point time) noexcept;

// The moment the local date-time `packed` names, or std::nullopt when it is
// not a valid packed date-time.
std::optional<std::chrono::system_clock::time_point> TimePointFromDosDateTime(int32_t packed) noexcept;

// The packed modification date-time of the open file `file`. Raises
// EInOutError "Cannot get the date of file" with the file name and the
// system's text. Precondition: file.IsOpen().
int32_t FileDosDateTime(const FileHandle& file);

// The packed modification date-time of the file `path`, or -1 when there
// is no such file (a folder counts as none). Never raises.
int32_t FileDosDateTime(const std::string& path) noexcept;

// Gives the file `path` the modification time `packed` (the access time
// stays). Raises EInOutError "Cannot set the date of file" with the file
// name and the system's text (EINVAL for a packed value that is not a
// valid date-time).
void SetFileDosDateTime(const std::string& path, int32_t packed);

} // namespace platform
