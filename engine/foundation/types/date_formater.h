// TDateFormater: a date/time picture such as "YYYY-MM-DD HH24:NN:SS" compiled
// once into tokens, then used to format platform date-times as text and to
// read text back. The SQL functions that convert between dates and text with
// an explicit picture create one per picture. An object is immutable after
// construction; concurrent calls on one object are safe (month and day
// names come from the fixed USFormatSettings()).
//
// Tokens (matched case-insensitively, longest first; anything else is literal
// text, and text in single or double quotes is literal as it stands):
//   kind  token  formats as                        parses as                     width
//    0    YYYY   4-digit year                      4 characters: year             4
//    1    YY     2-digit year                      2 characters: 00..29 → 20xx,   2
//                                                  30..99 → 19xx
//    2    YEAR   4-digit year                      4 characters: year             4
//    3    Q      quarter 1..4                      1 character: month 3q − 2      1
//    4    MONTH  long month name                   skipped                        9
//    5    MON    short month name                  skipped                        3
//    6    MM     month, 2 digits                   2 characters: month            2
//    7    M      month                             1 or 2 characters: month       2
//    8    RM     month in Roman numerals           skipped                        4
//    9    DDD    short day name                    skipped                        3
//   10    DD     day, 2 digits                     2 characters: day              2
//   11    DAY    long day name                     skipped                       12
//   12    DY     day of the year 1..366            skipped                        2
//   13    DW     day of the week, 1 = Monday       skipped                        2
//   14    D      day                               1 or 2 characters: day         2
//   15    HH12   hour mod 12, 2 digits             1 or 2 characters: hour        2
//   16    HH24   hour 0..23, 2 digits              2 characters: hour             2
//   17    HH     hour mod 12, 2 digits             1 or 2 characters: hour        2
//   18    H12    hour mod 12                       skipped                        2
//   19    H24    hour 0..23                        1 or 2 characters: hour        2
//   20    H      hour mod 12                       skipped                        2
//   21    NN     minutes, 2 digits                 2 characters                   2
//   22    N      minutes                           1 or 2 characters              2
//   23    SS     seconds, 2 digits                 2 characters                   2
//   24    S      seconds                           1 or 2 characters              2
//   25    AMPM   "PM" from 12:00, else "AM"        2 characters: "PM" adds 12     2
//   26    literal text as it stands                skips its length               its length
// "1 or 2 characters" is one character when the character after it is not a
// digit, else two. A skipped token advances by the length of its own spelling
// in the picture (MONTH always skips 5 characters). Literal text is skipped,
// never checked.
#pragma once

#include "engine/foundation/types/data_types.h"

#include "platform/datetime/date_time.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

// Token kinds of a compiled picture, in the order of the table above.
enum class TDateTokenKind : uint8_t {
    YYYY = 0,
    YY,
    YEAR,
    Q,
    MONTH,
    MON,
    MM,
    M,
    RM,
    DDD,
    DD,
    DAY,
    DY,
    DW,
    D,
    HH12,
    HH24,
    HH,
    H12,
    H24,
    H,
    NN,
    N,
    SS,
    S,
    AMPM,
    Literal = 26
};

// One token of a compiled picture.
struct TDateFormatToken {
    TDateTokenKind Kind = TDateTokenKind::Literal;
    // The picture's own spelling of the token, or the literal text.
    std::string Text;

    friend bool operator==(const TDateFormatToken&, const TDateFormatToken&) = default;
};

class TDateFormater {
public:
    // Compiles `picture` into tokens, left to right:
    //  - a ' or " outside quotes ends the pending literal run and opens a
    //    quoted section of that kind (the quote itself is dropped); inside it
    //    every character is literal; the matching quote closes it and adds its
    //    content as one literal token, even when empty;
    //  - otherwise the longest substring (5 characters down to 1) that equals
    //    a token name ignoring case ends the pending run and becomes a token;
    //    a character that starts no token joins the pending run;
    //  - a pending run at the end (also the rest after an unclosed quote)
    //    becomes a literal token.
    // Never raises.
    explicit TDateFormater(std::string_view picture);

    // Returns the compiled tokens in picture order.
    const std::vector<TDateFormatToken>& Tokens() const { return Tokens_; }

    // Returns `value` formatted token by token; month and day names come from
    // the platform's USFormatSettings(). A value outside 0001-01-01 ..
    // 9999-12-31 (or a NaN) has no calendar date: its date tokens format as
    // zeros and empty names. Never raises except std::bad_alloc.
    std::string DateTimeToStr(platform::TDateTime value) const;

    // Reads `text` token by token into year, month, day, hour, minute and
    // second (all 0 at the start). When year, month or day stays 0 the date
    // part is 1899-12-30 (0); the time part is encoded with milliseconds 0.
    // Raises:
    //  - platform::EConvertError "'%s' is not a valid integer value" where a
    //    number is read from non-numeric text, or where the text ends before
    //    the characters a number needs;
    //  - EZODException 30129 "AM/PM word expected, but '%s' found" when the
    //    AMPM position holds neither AM nor PM (any case);
    //  - the platform's date or time encoding error (month 13, hour 24).
    platform::TDateTime StrToDateTime(std::string_view text) const;

    // Returns the sum of the widths of all tokens: the longest text the
    // picture can produce.
    int32_t GetMaxLength() const;

    // Returns the advanced data type of a parsed result: adtDate when
    // the picture has date tokens (kinds 0..14) and no time tokens (15..25),
    // adtTime for time tokens without date tokens, and
    // adtDateTime otherwise (both, or literals only).
    uint8_t GetDataType() const;

private:
    std::vector<TDateFormatToken> Tokens_;
};

} // namespace zod
