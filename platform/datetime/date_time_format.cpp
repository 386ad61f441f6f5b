// Writing date-time values by a format (FormatDateTime and the fixed-format
// shorthands of date_time_text.h).
#include "platform/datetime/date_time_text.h"

#include "platform/text/ansi_case.h"

#include <array>
#include <cstddef>
#include <string>

namespace platform {
namespace {

// Named formats expand into further formats at most this many levels deep.
constexpr int kMaxNesting = 2;

// True when `word` (lower case) stands at `pos` of `format`, in any case.
bool WordAt(std::string_view format, size_t pos, std::string_view word) {
    if (format.size() - pos < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (AnsiLowerChar(format[pos + i]) != word[i]) return false;
    return true;
}

// Position after the quoted section that opens at `pos`.
size_t SkipQuoted(std::string_view format, size_t pos) {
    const size_t close = format.find(format[pos], pos + 1);
    return close == std::string_view::npos ? format.size() : close + 1;
}

// True when an am/pm, a/p or ampm specifier stands at or after `pos`,
// outside quoted text.
bool TwelveHourClockFollows(std::string_view format, size_t pos) {
    while (pos < format.size()) {
        const char c = format[pos];
        if (c == '\'' || c == '"') {
            pos = SkipQuoted(format, pos);
            continue;
        }
        if (AnsiLowerChar(c) == 'a' && (WordAt(format, pos, "am/pm") || WordAt(format, pos, "a/p") || WordAt(format, pos, "ampm")))
            return true;
        ++pos;
    }
    return false;
}

void AppendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

template <size_t N>
const std::string& NameAt(const std::array<std::string, N>& names, int oneBased) {
    static const std::string none;
    return oneBased >= 1 && oneBased <= static_cast<int>(N) ? names[static_cast<size_t>(oneBased - 1)] : none;
}

class Formatter {
public:
    Formatter(TDateTime value, const TFormatSettings& fs) : fs_(fs) {
        DecodeDate(value, year_, month_, day_);
        DecodeTime(value, hour_, minute_, second_, msec_);
        dayOfWeek_ = DayOfWeek(value);
    }

    void Append(std::string_view format, int level) {
        if (level > kMaxNesting) return;
        bool afterHour = false; // the last specifier was h or hh
        size_t i = 0;
        while (i < format.size()) {
            const char c = format[i];
            const char lc = AnsiLowerChar(c);
            if (c == '\'' || c == '"') {
                const size_t close = format.find(c, i + 1);
                const size_t end = close == std::string_view::npos ? format.size() : close;
                out_.append(format.substr(i + 1, end - i - 1));
                i = end == format.size() ? end : end + 1;
                continue;
            }
            if (c == '/') {
                out_ += fs_.DateSeparator;
                ++i;
                continue;
            }
            if (c == ':') {
                out_ += fs_.TimeSeparator;
                ++i;
                continue;
            }
            const int count = RunLength(format, i);
            bool isHour = false;
            switch (lc) {
            case 'c':
                AppendDateAndTime(level);
                break;
            case 'd':
                AppendDay(count, level);
                break;
            case 'm':
                if (afterHour)
                    AppendNumber(out_, minute_, count >= 2 ? 2 : 1);
                else
                    AppendMonth(count);
                break;
            case 'y':
                if (count <= 2)
                    AppendNumber(out_, year_ % 100, 2);
                else
                    AppendNumber(out_, year_, 4);
                break;
            case 'h': {
                int hour = hour_;
                if (TwelveHourClockFollows(format, i + static_cast<size_t>(count))) {
                    hour %= 12;
                    if (hour == 0) hour = 12;
                }
                AppendNumber(out_, hour, count >= 2 ? 2 : 1);
                isHour = true;
                break;
            }
            case 'n':
                AppendNumber(out_, minute_, count >= 2 ? 2 : 1);
                break;
            case 's':
                AppendNumber(out_, second_, count >= 2 ? 2 : 1);
                break;
            case 'z':
                AppendNumber(out_, msec_, count >= 2 ? 3 : 1);
                break;
            case 't':
                Append(count == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level + 1);
                break;
            case 'a':
                i += AppendAmPm(format, i);
                afterHour = false;
                continue;
            default:
                out_ += c;
                ++i;
                continue;
            }
            afterHour = isHour;
            i += static_cast<size_t>(lc == 'c' ? 1 : count);
        }
    }

    std::string Take() { return std::move(out_); }

private:
    // Letters in a row equal (in any case) to the one at `pos`.
    static int RunLength(std::string_view format, size_t pos) {
        const char lc = AnsiLowerChar(format[pos]);
        size_t end = pos + 1;
        while (end < format.size() && AnsiLowerChar(format[end]) == lc) ++end;
        return static_cast<int>(end - pos);
    }

    bool TimeIsMidnight() const { return hour_ == 0 && minute_ == 0 && second_ == 0 && msec_ == 0; }

    void AppendDateAndTime(int level) {
        Append(fs_.ShortDateFormat, level + 1);
        if (!TimeIsMidnight()) {
            out_ += ' ';
            Append(fs_.LongTimeFormat, level + 1);
        }
    }

    void AppendDay(int count, int level) {
        switch (count) {
        case 1:
        case 2:
            AppendNumber(out_, day_, count);
            break;
        case 3:
            out_ += NameAt(fs_.ShortDayNames, dayOfWeek_);
            break;
        case 4:
            out_ += NameAt(fs_.LongDayNames, dayOfWeek_);
            break;
        case 5:
            Append(fs_.ShortDateFormat, level + 1);
            break;
        default:
            Append(fs_.LongDateFormat, level + 1);
            break;
        }
    }

    void AppendMonth(int count) {
        switch (count) {
        case 1:
        case 2:
            AppendNumber(out_, month_, count);
            break;
        case 3:
            out_ += NameAt(fs_.ShortMonthNames, month_);
            break;
        default:
            out_ += NameAt(fs_.LongMonthNames, month_);
            break;
        }
    }

    // Writes the am/pm word that starts at `pos` (or the letter itself when
    // none does); returns the characters consumed.
    size_t AppendAmPm(std::string_view format, size_t pos) {
        const bool pm = hour_ >= 12;
        if (WordAt(format, pos, "am/pm")) {
            out_.append(format.substr(pm ? pos + 3 : pos, 2));
            return 5;
        }
        if (WordAt(format, pos, "a/p")) {
            out_ += format[pm ? pos + 2 : pos];
            return 3;
        }
        if (WordAt(format, pos, "ampm")) {
            out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
            return 4;
        }
        out_ += format[pos];
        return 1;
    }

    const TFormatSettings& fs_;
    std::string out_;
    int year_ = 0, month_ = 0, day_ = 0, dayOfWeek_ = 0;
    int hour_ = 0, minute_ = 0, second_ = 0, msec_ = 0;
};

} // namespace

std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs) {
    Formatter f(value, fs);
    f.Append(format.empty() ? std::string_view("c") : format, 0);
    return f.Take();
}

std::string DateToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime("ddddd", value, fs); }

std::string TimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime("tt", value, fs); }

std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime("c", value, fs); }

} // namespace platform
