// Packed DOS date-times on Linux: local time through localtime_r and
// mktime, file stamps through fstat, stat and utimensat.
#include "platform/files/dos_file_time.h"

#include "platform/files/file_errors.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

// Converts between file modification times, local calendar fields and packed 32-bit DOS stamps.
// Reading a stamp goes from stat seconds through localtime_r to PackDosDateTime; setting one goes
// through UnpackDosDateTime and mktime to utimensat. Packing clamps years outside the format's
// range, while unpacking rejects impossible fields, so a bad stamp is refused before a file is
// touched.
constexpr int32_t kDosFirstYear = 1980;
constexpr int32_t kDosLastYear = 2107;

bool DosIsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DosDaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table index requires a month of 1 to 12; callers must check that first.
    return month == 2 && DosIsLeapYear(year) ? 29 : kDays[month - 1];
}

int32_t DosFromLocalSeconds(time_t seconds) noexcept {
    std::tm local{};
    // A time that cannot be expressed locally packs as the default fields, 1980-01-01 00:00:00.
    if (::localtime_r(&seconds, &local) == nullptr) return PackDosDateTime({});
    // tm counts years from 1900 and months from 0. A leap second of 60 is held at 59, because 60 /
    // 2 would pack a value that UnpackDosDateTime rejects.
    return PackDosDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                            local.tm_sec > 59 ? 59 : local.tm_sec});
}

} // namespace

int32_t PackDosDateTime(const DosDateTimeFields& fields) noexcept {
    DosDateTimeFields f = fields;
    if (f.Year < kDosFirstYear) f = {};
    if (f.Year > kDosLastYear) f = {kDosLastYear, 12, 31, 23, 59, 58};
    // For 2024-01-15 13:05:09 the date is 44 << 9 | 1 << 5 | 15 = 0x582F and the time is 13 << 11
    // | 5 << 5 | 4 = 0x68A4, giving 0x582F68A4.
    const uint32_t date = static_cast<uint32_t>(((f.Year - kDosFirstYear) << 9) | (f.Month << 5) | f.Day);
    const uint32_t time = static_cast<uint32_t>((f.Hour << 11) | (f.Minute << 5) | (f.Second / 2));
    // From 2044 on the year sets the top bit, so valid stamps can be negative; do not test the
    // sign for failure.
    return static_cast<int32_t>((date << 16) | time);
}

std::optional<DosDateTimeFields> UnpackDosDateTime(int32_t packed) noexcept {
    // Unsigned, so that the shift for the year brings in zeros and not copies of the sign bit.
    const uint32_t value = static_cast<uint32_t>(packed);
    DosDateTimeFields f;
    f.Year = static_cast<int32_t>(value >> 25) + kDosFirstYear;
    f.Month = static_cast<int32_t>((value >> 21) & 0x0F);
    f.Day = static_cast<int32_t>((value >> 16) & 0x1F);
    f.Hour = static_cast<int32_t>((value >> 11) & 0x1F);
    f.Minute = static_cast<int32_t>((value >> 5) & 0x3F);
    f.Second = static_cast<int32_t>(value & 0x1F) * 2;
    // The month is checked before DosDaysInMonth uses it as an index. Five bits of seconds can
    // hold up to 62, hence the check against 58.
    if (f.Month < 1 || f.Month > 12 || f.Day < 1 || f.Day > DosDaysInMonth(f.Year, f.Month) || f.Hour > 23 ||
        f.Minute > 59 || f.Second > 58)
        return std::nullopt;
    return f;
}

int32_t DosDateTimeFromTimePoint(std::chrono::system_clock::time_point time) noexcept {
    // floor rounds moments before the epoch down to the earlier second, where a plain cast would
    // round them toward zero.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
    return DosFromLocalSeconds(static_cast<time_t>(seconds));
}

std::optional<std::chrono::system_clock::time_point> TimePointFromDosDateTime(int32_t packed) noexcept {
    const auto fields = UnpackDosDateTime(packed);
    if (!fields) return std::nullopt;
    std::tm local{};
    local.tm_year = fields->Year - 1900;
    local.tm_mon = fields->Month - 1;
    local.tm_mday = fields->Day;
    local.tm_hour = fields->Hour;
    local.tm_min = fields->Minute;
    local.tm_sec = fields->Second;
    // Whether daylight saving time is in force is the zone's to say.
    local.tm_isdst = -1;
    const time_t seconds = ::mktime(&local);
    // -1 would also name the last second before 1970, but the years here start at 1980, so it can
    // only mean failure.
    if (seconds == static_cast<time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
}

int32_t FileDosDateTime(const FileHandle& file) {
    struct stat info {};
    if (::fstat(file.NativeHandle(), &info) != 0) throw EInOutError("Cannot get the date of file", file.Path(), errno);
    return DosFromLocalSeconds(info.st_mtim.tv_sec);
}

int32_t FileDosDateTime(const std::string& path) noexcept {
    struct stat info {};
    // -1 cannot be mistaken for a stamp: with all bits set its month field would be 15.
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
    return DosFromLocalSeconds(info.st_mtim.tv_sec);
}

void SetFileDosDateTime(const std::string& path, int32_t packed) {
    const auto time = TimePointFromDosDateTime(packed);
    if (!time) throw EInOutError("Cannot set the date of file", path, EINVAL);
    timespec times[2];
    times[0].tv_sec = 0;
    // With UTIME_OMIT the system keeps the access time and ignores tv_sec.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(time->time_since_epoch()).count());
    times[1].tv_nsec = 0;
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) throw EInOutError("Cannot set the date of file", path, errno);
}

} // namespace platform
