// Reading date and time text (StrToDate, StrToTime, StrToDateTime and their
// Try variants of date_time_text.h).
#include "platform/datetime/date_time_text.h"
#include "platform/datetime/number_text_internal.h"

#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "platform/text/ansi_case.h"

#include <cstddef>

namespace platform {
namespace {

// A cursor over the text being read.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    bool AtEnd() const { return pos_ == text_.size(); }
    bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    bool Take(char c) {
        if (!Peek(c)) return false;
        ++pos_;
        return true;
    }

    // Takes `word` in any case. An empty word never matches.
    bool TakeWord(std::string_view word) {
        if (word.empty() || text_.size() - pos_ < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (AnsiLowerChar(text_[pos_ + i]) != AnsiLowerChar(word[i])) return false;
        pos_ += word.size();
        return true;
    }

    // Takes a run of 1..maxDigits decimal digits; a longer run fails.
    bool TakeNumber(int maxDigits, int& value, int& digits) {
        value = 0;
        digits = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            if (++digits > maxDigits) return false;
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        return digits > 0;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

enum class Part { Month, Day, Year };

// The order of month, day and year in the short date format, by the first
// appearance of m, d and y outside quotes; parts it lacks follow in the
// order month, day, year.
void DateOrder(std::string_view format, Part (&order)[3]) {
    int found = 0;
    bool seen[3] = {false, false, false};
    auto add = [&](Part p) {
        const int k = static_cast<int>(p);
        if (!seen[k] && found < 3) {
            seen[k] = true;
            order[found++] = p;
        }
    };
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            const size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) break;
            i = close;
            continue;
        }
        switch (AnsiLowerChar(c)) {
        case 'm':
            add(Part::Month);
            break;
        case 'd':
            add(Part::Day);
            break;
        case 'y':
            add(Part::Year);
            break;
        default:
            break;
        }
    }
    add(Part::Month);
    add(Part::Day);
    add(Part::Year);
}

// A year written with one or two digits, placed in the 100 years that start
// `window` years before the current year (the current century for 0).
int ExpandYear(int year, int window) {
    const int current = CurrentClock().LocalTime().Year;
    const int base = current - window;
    int full = base / 100 * 100 + year;
    if (window > 0 && full < base) full += 100;
    return full;
}

bool ScanDate(Scanner& sc, const TFormatSettings& fs, TDateTime& date) {
    int values[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    if (!sc.TakeNumber(4, values[0], digits[0]) || !sc.Take(fs.DateSeparator) ||
        !sc.TakeNumber(4, values[1], digits[1]))
        return false;
    int count = 2;
    if (sc.Take(fs.DateSeparator)) {
        if (!sc.TakeNumber(4, values[2], digits[2])) return false;
        count = 3;
    }

    Part order[3] = {Part::Month, Part::Day, Part::Year};
    DateOrder(fs.ShortDateFormat, order);
    int year = 0, month = 0, day = 0;
    bool yearGiven = false;
    int yearDigits = 0;
    int next = 0;
    for (const Part part : order) {
        if (part == Part::Year && count == 2) continue; // the year is left out
        switch (part) {
        case Part::Month:
            month = values[next];
            break;
        case Part::Day:
            day = values[next];
            break;
        case Part::Year:
            year = values[next];
            yearDigits = digits[next];
            yearGiven = true;
            break;
        }
        ++next;
    }
    if (!yearGiven)
        year = CurrentClock().LocalTime().Year;
    else if (yearDigits <= 2)
        year = ExpandYear(year, fs.TwoDigitYearCenturyWindow);
    return TryEncodeDate(year, month, day, date);
}

bool ScanTime(Scanner& sc, const TFormatSettings& fs, TDateTime& time) {
    int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
    if (!sc.TakeNumber(2, hour, digits) || !sc.Take(fs.TimeSeparator) || !sc.TakeNumber(2, minute, digits))
        return false;
    if (sc.Take(fs.TimeSeparator)) {
        if (!sc.TakeNumber(2, second, digits)) return false;
        if (sc.Take(fs.DecimalSeparator)) {
            if (!sc.TakeNumber(3, msec, digits)) return false;
            for (; digits < 3; ++digits) msec *= 10; // a decimal fraction of the second
        }
    }
    sc.SkipBlanks();
    const bool am = sc.TakeWord(fs.TimeAMString);
    const bool pm = !am && sc.TakeWord(fs.TimePMString);
    if (am || pm) {
        if (hour > 12) return false;
        if (hour == 12) hour = 0;
        if (pm) hour += 12;
    }
    return TryEncodeTime(hour, minute, second, msec, time);
}

} // namespace

bool TryStrToDate(std::string_view text, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc(text);
    sc.SkipBlanks();
    TDateTime date = 0;
    if (!ScanDate(sc, fs, date)) return false;
    sc.SkipBlanks();
    if (!sc.AtEnd()) return false;
    value = date;
    return true;
}

TDateTime StrToDate(std::string_view text, const TFormatSettings& fs) {
    TDateTime value = 0;
    if (!TryStrToDate(text, value, fs)) detail::RaiseNotValid(text, "date");
    return value;
}

bool TryStrToTime(std::string_view text, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc(text);
    sc.SkipBlanks();
    TDateTime time = 0;
    if (!ScanTime(sc, fs, time)) return false;
    sc.SkipBlanks();
    if (!sc.AtEnd()) return false;
    value = time;
    return true;
}

TDateTime StrToTime(std::string_view text, const TFormatSettings& fs) {
    TDateTime value = 0;
    if (!TryStrToTime(text, value, fs)) detail::RaiseNotValid(text, "time");
    return value;
}

bool TryStrToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc(text);
    sc.SkipBlanks();
    TDateTime date = 0;
    if (!ScanDate(sc, fs, date)) return false;
    TDateTime time = 0;
    if (sc.Peek(' ')) {
        sc.SkipBlanks();
        if (!sc.AtEnd() && !ScanTime(sc, fs, time)) return false;
        sc.SkipBlanks();
    }
    if (!sc.AtEnd()) return false;
    value = ComposeDateTime(date, time);
    return true;
}

TDateTime StrToDateTime(std::string_view text, const TFormatSettings& fs) {
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value, fs)) detail::RaiseNotValid(text, "date and time");
    return value;
}

} // namespace platform
