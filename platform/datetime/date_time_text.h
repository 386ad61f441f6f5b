// Date-time values written as text by a format, and date and time text read
// back, following a TFormatSettings (by default the fixed United States one).
//
// Format specifiers of FormatDateTime (letters in any case; anything else is
// copied as it stands):
//   c       ShortDateFormat, then a blank and LongTimeFormat unless the time
//           is exactly midnight; an empty format means "c"
//   d dd    day without / with a leading zero
//   ddd     ShortDayNames          dddd    LongDayNames
//   ddddd   ShortDateFormat        dddddd  LongDateFormat (also for more d's)
//   m mm    month without / with a leading zero; minutes instead when the
//           last specifier before them was h or hh
//   mmm     ShortMonthNames        mmmm    LongMonthNames (also more m's)
//   yy      two-digit year (also y) yyyy   four-digit year (also yyy, more)
//   h hh    hour without / with a leading zero; on the 12-hour clock when an
//           am/pm, a/p or ampm specifier follows later in the same format
//   n nn    minutes                s ss    seconds
//   z zzz   milliseconds without / with leading zeros (also zz)
//   t       ShortTimeFormat        tt      LongTimeFormat
//   am/pm   "am" or "pm", spelt as written in the format
//   a/p     "a" or "p", spelt as written in the format
//   ampm    TimeAMString or TimePMString
//   /  :    DateSeparator, TimeSeparator
//   'x' "x" the quoted text (an unclosed quote runs to the end)
// The named formats (c, ddddd, dddddd, t, tt) are expanded at most two
// levels deep, so settings that name themselves cannot recurse for ever.
// A value outside 0001-01-01 .. 9999-12-31 formats its date as zeros with
// empty names.
//
// Pure functions; safe from any thread as long as the settings passed are
// not being changed.
#pragma once

#include "platform/datetime/date_time.h"
#include "platform/datetime/format_settings.h"

#include <string>
#include <string_view>

namespace platform {

// `value` written by `format` (see the table above). Never raises.
std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs = USFormatSettings());

// The date of `value` in fs.ShortDateFormat ("01/15/24"). Never raises.
std::string DateToStr(TDateTime value, const TFormatSettings& fs = USFormatSettings());

// The time of `value` in fs.LongTimeFormat ("1:05:09 PM"). Never raises.
std::string TimeToStr(TDateTime value, const TFormatSettings& fs = USFormatSettings());

// The short date, then a blank and the long time unless the time is exactly
// midnight ("01/15/24 1:05:09 PM", "01/15/24"). Never raises.
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs = USFormatSettings());

// Reads a date: two or three numbers of one to four digits separated by
// fs.DateSeparator, in the month/day/year order of fs.ShortDateFormat, with
// blanks allowed before and after. Without the year the current year of the
// installed clock is taken; a year of one or two digits falls into the 100
// years starting fs.TwoDigitYearCenturyWindow years before the current year
// (the current century when the window is 0).
// Returns the date at 00:00. Raises EConvertError "'<text>' is not a valid
// date" for any other text or an impossible date.
TDateTime StrToDate(std::string_view text, const TFormatSettings& fs = USFormatSettings());
bool TryStrToDate(std::string_view text, TDateTime& value, const TFormatSettings& fs = USFormatSettings());

// Reads a time "h:nn[:ss[.zzz]] [AM|PM]": hours, minutes and seconds of one
// or two digits separated by fs.TimeSeparator, a fraction of a second of one
// to three digits after fs.DecimalSeparator (".5" is 500 ms), and optionally
// fs.TimeAMString or fs.TimePMString in any case (then the hour is 0..12,
// 12 AM being midnight); blanks allowed before, after and before the word.
// Returns the fraction of the day. Raises EConvertError "'<text>' is not a
// valid time" for any other text or an impossible time.
TDateTime StrToTime(std::string_view text, const TFormatSettings& fs = USFormatSettings());
bool TryStrToTime(std::string_view text, TDateTime& value, const TFormatSettings& fs = USFormatSettings());

// Reads a date as StrToDate, optionally followed by blanks and a time as
// StrToTime. Returns both joined (ComposeDateTime). Raises EConvertError
// "'<text>' is not a valid date and time" otherwise.
TDateTime StrToDateTime(std::string_view text, const TFormatSettings& fs = USFormatSettings());
bool TryStrToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& fs = USFormatSettings());

} // namespace platform
