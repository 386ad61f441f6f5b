// The number, currency, date and time conventions that text conversions
// follow. The conversions default to the fixed United States ones,
// whatever the system locale; nothing here reads the machine's locale.
// Whoever needs other conventions keeps a TFormatSettings value of its own
// (the main window keeps the run's) and passes it to each conversion.
//
// USFormatSettings() is immutable and safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

struct TFormatSettings {
    // Currency: the sign, its placement for positive amounts (0 = "$1") and
    // negative amounts (0 = "($1)"), and the digits after the point.
    std::string CurrencyString = "$";
    uint8_t CurrencyFormat = 0;
    uint8_t NegCurrFormat = 0;
    uint8_t CurrencyDecimals = 2;
    char ThousandSeparator = ',';
    char DecimalSeparator = '.';

    // Dates and times: the separators that "/" and ":" stand for in a date
    // format, the formats, and the 12-hour clock words.
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "MM/DD/YY";
    std::string LongDateFormat = "dddd, mmmm dd, yyyy";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string ShortTimeFormat = "h:nn AMPM";
    std::string LongTimeFormat = "h:nn:ss AMPM";

    // Names; months indexed 0 = January, days indexed 0 = Sunday.
    std::array<std::string, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames = {"January", "February", "March",     "April",
                                                  "May",     "June",     "July",      "August",
                                                  "September", "October", "November", "December"};
    std::array<std::string, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};

    // Years of one or two digits are read into the 100 years that start this
    // many years before the current year (0: the current century).
    uint16_t TwoDigitYearCenturyWindow = 50;

    // The words of booleans written as text.
    std::string TrueBoolStr = "True";
    std::string FalseBoolStr = "False";

    friend bool operator==(const TFormatSettings&, const TFormatSettings&) = default;
};

// The fixed United States settings (the values above). Never changes.
const TFormatSettings& USFormatSettings();

} // namespace platform
