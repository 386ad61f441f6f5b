// Date/time picture compiler, formatter and reader (see date_formater.h).
#include "engine/foundation/types/date_formater.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/types_errors.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/datetime/format_settings.h"
#include "platform/datetime/number_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace zod {

namespace {

// A date/time picture is compiled once into a token list, and every later operation walks that
// list from front to back. The constructor finds tokens by comparing pieces of the picture with
// the name table, keeping unmatched and quoted text as literals. Formatting decodes the value
// first and then appends one piece per token, while parsing moves a TextReader through the input
// and encodes the collected fields at the end. The maximum length and result type come from the
// token kinds alone, apart from literals, which count by their own length.
struct TokenInfo {
    // Must be upper case, because FindToken raises only the candidate's letters before comparing.
    std::string_view Name;
    // Characters that GetMaxLength counts for the token, unrelated to the length of its name: AMPM
    // has four letters but width 2.
    int32_t Width;
};

// Indexed by TDateTokenKind 0..25.
constexpr std::array<TokenInfo, 26> kTokenTable = {{
    {"YYYY", 4}, {"YY", 2},   {"YEAR", 4}, {"Q", 1},    {"MONTH", 9}, {"MON", 3},  {"MM", 2},
    {"M", 2},    {"RM", 4},   {"DDD", 3},  {"DD", 2},   {"DAY", 12},  {"DY", 2},   {"DW", 2},
    {"D", 2},    {"HH12", 2}, {"HH24", 2}, {"HH", 2},   {"H12", 2},   {"H24", 2},  {"H", 2},
    {"NN", 2},   {"N", 2},    {"SS", 2},   {"S", 2},    {"AMPM", 2},
}};

// Evaluated at compile time from the table, so a longer token name widens the constructor's search
// without another edit. MONTH currently sets the result to 5.
constexpr std::size_t MaxTokenLength() {
    std::size_t longest = 0;
    for (const TokenInfo& info : kTokenTable) {
        longest = std::max(longest, info.Name.size());
    }
    return longest;
}

constexpr std::size_t kMaxTokenLength = MaxTokenLength();

// Indexed by month - 1, so callers must check that the month is 1..12 first.
constexpr std::array<std::string_view, 12> kRomanMonths = {"I",   "II", "III", "IV", "V",  "VI",
                                                           "VII", "VIII", "IX", "X",  "XI", "XII"};

// Changes ASCII letters only and ignores the locale; other bytes pass through as they are.
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The token kind whose name equals `candidate` ignoring ASCII case, or
// Literal when none does.
TDateTokenKind FindToken(std::string_view candidate) {
    // The row index becomes the token kind by a cast, so the table rows and the TDateTokenKind
    // values must stay in the same order.
    for (std::size_t k = 0; k < kTokenTable.size(); ++k) {
        const std::string_view name = kTokenTable[k].Name;
        if (name.size() == candidate.size() &&
            std::equal(name.begin(), name.end(), candidate.begin(),
                       [](char n, char c) { return n == AsciiUpper(c); })) {
            return static_cast<TDateTokenKind>(k);
        }
    }
    return TDateTokenKind::Literal;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reading position over the text given to StrToDateTime.
class TextReader {
public:
    // Keeps a view, not a copy, so the text must outlive the reader.
    explicit TextReader(std::string_view text) : text_(text) {}

    // Reads exactly `count` characters as an integer with the platform's
    // parser. When fewer remain, what remains is reported as not a valid
    // integer, as the platform reports any other unreadable number.
    int ReadNumber(std::size_t count) {
        // pos_ never exceeds the text's size, so this unsigned subtraction cannot wrap.
        if (text_.size() - pos_ < count) {
            throw platform::EConvertError(
                platform::Format("'%s' is not a valid integer value", text_.substr(pos_)));
        }
        const int value = platform::StrToInt(text_.substr(pos_, count));
        // Reached only when the conversion succeeded, so a failed read leaves the position where
        // it was.
        pos_ += count;
        return value;
    }

    // One character when the character after it is not a digit, else two.
    int ReadOneOrTwo() {
        // With "7/15" the character after 7 is a slash, so one character is read; with "12/15" it
        // is 2, so two are read. At the last character the bounds test fails and one is read.
        const bool two = pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1]);
        return ReadNumber(two ? 2 : 1);
    }

    // Returns up to `count` characters and moves past them.
    std::string_view Take(std::size_t count) {
        // substr shortens the count to what is left, so near the end this returns less than asked,
        // possibly nothing, without raising.
        const std::string_view taken = text_.substr(pos_, count);
        pos_ += taken.size();
        return taken;
    }

    // Skipping past the end is not an error, so input may lack a trailing literal that the picture
    // has.
    void Skip(std::size_t count) { Take(count); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

// For example, "YYYY-MM" becomes YYYY, the literal "-" and MM. Token names are also found inside
// words: unquoted "today" becomes the literal "to" followed by DAY, so such words need quotes in
// the picture.
TDateFormater::TDateFormater(std::string_view picture) {
    std::string pending;
    // Must run before any other token is added, or the literal text in front of it would land
    // after it. An empty run adds nothing.
    const auto flush = [&]() {
        if (!pending.empty()) {
            Tokens_.push_back({TDateTokenKind::Literal, pending});
            pending.clear();
        }
    };
    // Holds the quote character that opened the current section, or 0 outside quotes.
    char quote = 0;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char ch = picture[i];
        if (quote != 0) {
            // Only the same kind of quote closes the section; the other kind is ordinary text
            // inside it. Doubling a quote is no escape: 'it''s' yields the two literals "it" and
            // "s".
            if (ch == quote) {
                // A quoted section is one literal, even when empty.
                Tokens_.push_back({TDateTokenKind::Literal, pending});
                pending.clear();
                quote = 0;
            } else {
                pending += ch;
            }
            ++i;
            continue;
        }
        if (ch == '\'' || ch == '"') {
            flush();
            quote = ch;
            ++i;
            continue;
        }
        bool matched = false;
        // Trying long candidates first keeps YYYY from being taken as two YY tokens. "MMM" has no
        // entry of its own, so it splits into MM and M, and March prints as "033".
        for (std::size_t len = std::min(kMaxTokenLength, picture.size() - i); len > 0; --len) {
            const std::string_view candidate = picture.substr(i, len);
            const TDateTokenKind kind = FindToken(candidate);
            if (kind != TDateTokenKind::Literal) {
                flush();
                // The spelling is kept because StrToDateTime uses its length to pass over tokens
                // it does not read.
                Tokens_.push_back({kind, std::string(candidate)});
                i += len;
                matched = true;
                break;
            }
        }
        // Advances by a single character, so a token may begin at the very next one.
        if (!matched) {
            pending += ch;
            ++i;
        }
    }
    flush();
}

std::string TDateFormater::DateTimeToStr(platform::TDateTime value) const {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    platform::DecodeDate(value, year, month, day);
    platform::DecodeTime(value, hour, minute, second, msec);
    const platform::TFormatSettings& settings = platform::USFormatSettings();
    // 0 = Sunday .. 6 = Saturday; −1 (with month 0) for a value outside the
    // calendar, which formats as zeros and empty names.
    const int weekDay = platform::DayOfWeek(value) - 1;
    // The range check keeps month 0, from a value without a calendar date, from indexing before
    // the array.
    const auto monthName = [&](const std::array<std::string, 12>& names) {
        return month >= 1 && month <= 12 ? std::string_view(names[month - 1]) : std::string_view();
    };
    const auto dayName = [&](const std::array<std::string, 7>& names) {
        return weekDay >= 0 && weekDay <= 6 ? std::string_view(names[weekDay]) : std::string_view();
    };

    std::string out;
    for (const TDateFormatToken& token : Tokens_) {
        switch (token.Kind) {
        case TDateTokenKind::YYYY:
        case TDateTokenKind::YEAR:
            out += platform::Format("%.4d", year);
            break;
        case TDateTokenKind::YY:
            out += platform::Format("%.2d", year % 100);
            break;
        case TDateTokenKind::Q:
            // Integer division groups the months in threes: August gives (8 - 1) / 3 + 1 = 3.
            out += platform::Format("%d", (month - 1) / 3 + 1);
            break;
        case TDateTokenKind::MONTH:
            out += monthName(settings.LongMonthNames);
            break;
        case TDateTokenKind::MON:
            out += monthName(settings.ShortMonthNames);
            break;
        case TDateTokenKind::MM:
            out += platform::Format("%.2d", month);
            break;
        case TDateTokenKind::M:
            out += platform::Format("%d", month);
            break;
        case TDateTokenKind::RM:
            out += month >= 1 && month <= 12 ? kRomanMonths[month - 1] : std::string_view();
            break;
        case TDateTokenKind::DDD:
            out += dayName(settings.ShortDayNames);
            break;
        case TDateTokenKind::DD:
            out += platform::Format("%.2d", day);
            break;
        case TDateTokenKind::DAY:
            out += dayName(settings.LongDayNames);
            break;
        // Subtracts 1 January from the date and adds 1, so 1 March is day 60 in 2023 and 61 in
        // 2024. If either date cannot be encoded, the day stays 0.
        case TDateTokenKind::DY: {
            platform::TDateTime first = 0;
            platform::TDateTime current = 0;
            int dayOfYear = 0;
            if (platform::TryEncodeDate(year, 1, 1, first) && platform::TryEncodeDate(year, month, day, current)) {
                dayOfYear = static_cast<int>(current - first) + 1;
            }
            out += platform::Format("%d", dayOfYear);
            break;
        }
        // Rotates the Sunday-based number: Sunday 0 gives 6 % 7 + 1 = 7 and Monday 1 gives 7 % 7 +
        // 1 = 1. A value outside the calendar prints 0.
        case TDateTokenKind::DW:
            // Monday 1 .. Sunday 7.
            out += platform::Format("%d", weekDay >= 0 ? (weekDay + 6) % 7 + 1 : 0);
            break;
        case TDateTokenKind::D:
            out += platform::Format("%d", day);
            break;
        case TDateTokenKind::HH12:
        // Hour 13 prints as "01", while midnight and noon both print as "00"; an AMPM token in the
        // picture tells them apart.
        case TDateTokenKind::HH:
            out += platform::Format("%.2d", hour % 12);
            break;
        case TDateTokenKind::HH24:
            out += platform::Format("%.2d", hour);
            break;
        case TDateTokenKind::H12:
        case TDateTokenKind::H:
            out += platform::Format("%d", hour % 12);
            break;
        case TDateTokenKind::H24:
            out += platform::Format("%d", hour);
            break;
        case TDateTokenKind::NN:
            out += platform::Format("%.2d", minute);
            break;
        case TDateTokenKind::N:
            out += platform::Format("%d", minute);
            break;
        case TDateTokenKind::SS:
            out += platform::Format("%.2d", second);
            break;
        case TDateTokenKind::S:
            out += platform::Format("%d", second);
            break;
        case TDateTokenKind::AMPM:
            out += hour >= 12 ? "PM" : "AM";
            break;
        case TDateTokenKind::Literal:
            out += token.Text;
            break;
        }
    }
    return out;
}

// Fields are only collected during the loop and are checked when encoded after it. If two tokens
// set the same field, such as Q and MM, the later one in the picture wins.
platform::TDateTime TDateFormater::StrToDateTime(std::string_view text) const {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    TextReader reader(text);
    for (const TDateFormatToken& token : Tokens_) {
        switch (token.Kind) {
        case TDateTokenKind::YYYY:
        case TDateTokenKind::YEAR:
            // The fixed count lets fields stand without separators: "YYYYMMDD" splits "20240315"
            // into 2024, 3 and 15.
            year = reader.ReadNumber(4);
            break;
        case TDateTokenKind::YY: {
            const int yy = reader.ReadNumber(2);
            year = yy < 30 ? 2000 + yy : 1900 + yy;
            break;
        }
        case TDateTokenKind::Q:
            // Gives the first month of the quarter: 1 becomes 1 and 4 becomes 10. The day is left
            // alone, so it has to come from another token for a date to result.
            month = 3 * reader.ReadNumber(1) - 2;
            break;
        case TDateTokenKind::MM:
            month = reader.ReadNumber(2);
            break;
        case TDateTokenKind::M:
            month = reader.ReadOneOrTwo();
            break;
        case TDateTokenKind::DD:
            day = reader.ReadNumber(2);
            break;
        case TDateTokenKind::D:
            day = reader.ReadOneOrTwo();
            break;
        case TDateTokenKind::HH12:
        case TDateTokenKind::HH:
        case TDateTokenKind::H24:
            hour = reader.ReadOneOrTwo();
            break;
        case TDateTokenKind::HH24:
            hour = reader.ReadNumber(2);
            break;
        case TDateTokenKind::NN:
            minute = reader.ReadNumber(2);
            break;
        case TDateTokenKind::N:
            minute = reader.ReadOneOrTwo();
            break;
        case TDateTokenKind::SS:
            second = reader.ReadNumber(2);
            break;
        case TDateTokenKind::S:
            second = reader.ReadOneOrTwo();
            break;
        case TDateTokenKind::AMPM: {
            // At the end of the text the word may be shorter than two characters or empty, and
            // then it takes the error path below.
            std::string word(reader.Take(2));
            // Done before the comparison, so any case is accepted; the error message therefore
            // shows the word in upper case.
            std::transform(word.begin(), word.end(), word.begin(), AsciiUpper);
            if (word == "PM") {
                // Adds to the hour read so far: "03 PM" gives 15. The hour token must come before
                // AMPM in the picture, since a later one overwrites the sum.
                hour += 12;
            } else if (word != "AM") {
                throw EZODException::CreateFmt(kErrAmPmExpected, "AM/PM word expected, but '%s' found", word);
            }
            break;
        }
        // The input must hold as many characters here as the picture's spelling, or the following
        // tokens read from the wrong position.
        case TDateTokenKind::MONTH:
        case TDateTokenKind::MON:
        case TDateTokenKind::RM:
        case TDateTokenKind::DDD:
        case TDateTokenKind::DAY:
        case TDateTokenKind::DY:
        case TDateTokenKind::DW:
        case TDateTokenKind::H12:
        case TDateTokenKind::H:
        case TDateTokenKind::Literal:
            // Not read back: skipped by the length of the picture's spelling.
            reader.Skip(token.Text.size());
            break;
        }
    }
    // A single missing part drops the whole date, so a picture with only year and month yields
    // date 0. The test also keeps EncodeDate from being called with zeros for time-only pictures.
    const platform::TDateTime date =
        (year == 0 || month == 0 || day == 0) ? 0.0 : platform::EncodeDate(year, month, day);
    // Range errors surface here, not while reading: "25" is accepted by HH24 as a number and
    // rejected only by this call.
    const platform::TDateTime time = platform::EncodeTime(hour, minute, second, 0);
    return platform::ComposeDateTime(date, time);
}

int32_t TDateFormater::GetMaxLength() const {
    int32_t total = 0;
    for (const TDateFormatToken& token : Tokens_) {
        // Literals must be handled apart, because their kind, 26, lies past the table's last row.
        // "YYYY-MM-DD" adds up to 4 + 1 + 2 + 1 + 2 = 10.
        total += token.Kind == TDateTokenKind::Literal ? static_cast<int32_t>(token.Text.size())
                                                       : kTokenTable[static_cast<std::size_t>(token.Kind)].Width;
    }
    return total;
}

uint8_t TDateFormater::GetDataType() const {
    bool hasDate = false;
    bool hasTime = false;
    for (const TDateFormatToken& token : Tokens_) {
        const auto kind = static_cast<uint8_t>(token.Kind);
        // Relies on the enum order: date kinds run up to D and time kinds from there to AMPM. A
        // new kind must be placed inside its own block; literals match neither test.
        if (kind <= static_cast<uint8_t>(TDateTokenKind::D)) {
            hasDate = true;
        } else if (kind <= static_cast<uint8_t>(TDateTokenKind::AMPM)) {
            hasTime = true;
        }
    }
    if (hasDate && !hasTime) {
        return adtDate;
    }
    if (hasTime && !hasDate) {
        return adtTime;
    }
    // Reached with both groups present or with neither, so an empty picture also reports
    // adtDateTime.
    return adtDateTime;
}

} // namespace zod
