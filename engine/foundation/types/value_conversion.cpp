// ConvertValueBuffer (see value_conversion.h). The source is first read
// into a plain C++ value by its kind (text, integer, float, date, time,
// date-time, logical, currency); that value is then written in the
// destination's buffer form by the rules of the source's kind.
#include "engine/foundation/types/value_conversion.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/date_text_readers.h"
#include "engine/foundation/types/engine_date_time.h"
#include "engine/foundation/types/types_errors.h"
#include "engine/foundation/types/value_buffer.h"
#include "engine/foundation/types/value_failures.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time_text.h"
#include "platform/datetime/format_settings.h"
#include "platform/datetime/number_text.h"
#include "platform/text/ansi_case.h"
#include "platform/text/code_page.h"

#include <cmath>
#include <string>

namespace zod {
namespace {

using platform::TDateTime;

// Divides millisecond counts into days and turns a time into a fraction of a day.
constexpr int64_t kConversionMsPerDay = 86400000;

// The result of one conversion: the owned buffer and its byte count, which for text includes the
// terminator.
struct Converted {
    ZODBuffer buffer;
    int32_t size = 0;
};

Converted Allocate(int32_t size) {
    Converted c;
    c.buffer = ZODBuffer(static_cast<uint8_t*>(MemoryManager().GetMem(size)));
    c.size = size;
    return c;
}

// The terminator is zero-filled after the data: 1 byte for ANSI, 2 for UTF-16, none for fixed-size
// values. "abc" takes 4 bytes as ANSI text and 8 as wide text.
Converted FromBytes(const void* data, size_t length, size_t terminatorBytes) {
    Converted c = Allocate(static_cast<int32_t>(length + terminatorBytes));
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (length) std::memcpy(c.buffer.get(), data, length);
    std::memset(c.buffer.get() + length, 0, terminatorBytes);
    return c;
}

Converted FromAnsi(std::string_view text) { return FromBytes(text.data(), text.size(), 1); }
Converted FromWide(std::u16string_view text) { return FromBytes(text.data(), text.size() * 2, 2); }

bool IsAnsiText(uint8_t t) { return t == bdtChar || t == bdtString; }
bool IsWideText(uint8_t t) { return t == bdtWideChar || t == bdtWideString; }
// A range test: it holds only while the type codes from SHORTINT to CARDINAL stay consecutive,
// with no other type between them.
bool IsInteger(uint8_t t) { return t >= bdtShortInt && t <= bdtCardinal; }
// Also a range test. CURRENCY lies outside it although it is stored as a double, so callers name
// it separately where it should be treated alike.
bool IsFloat(uint8_t t) { return t >= bdtSingle && t <= bdtExtended; }

// Numbers and dates are formatted as ANSI text first and widened only when the destination is
// wide.
Converted FromText(const std::string& text, uint8_t dest) {
    return IsWideText(dest) ? FromWide(platform::AnsiToWide(text)) : FromAnsi(text);
}

// An integer written in the destination's width: only the low bits that fit.
Converted FromInteger(int64_t v, uint8_t dest) {
    Converted c = Allocate(GetDataBufferSize(dest, 0));
    switch (dest) {
    case bdtShortInt: StoreValue(c.buffer.get(), static_cast<int8_t>(v)); break;
    case bdtSmallInt: StoreValue(c.buffer.get(), static_cast<int16_t>(v)); break;
    case bdtInteger: StoreValue(c.buffer.get(), static_cast<int32_t>(v)); break;
    case bdtLargeInt: StoreValue(c.buffer.get(), v); break;
    // Narrowing keeps the low bits and reports no error: 300 stored as BYTE becomes 44.
    case bdtByte: StoreValue(c.buffer.get(), static_cast<uint8_t>(v)); break;
    case bdtWord: StoreValue(c.buffer.get(), static_cast<uint16_t>(v)); break;
    case bdtCardinal: StoreValue(c.buffer.get(), static_cast<uint32_t>(v)); break;
    case bdtDate:
    case bdtTime: StoreValue(c.buffer.get(), static_cast<int32_t>(v)); break;
    // True is stored as 0xFFFF whatever the nonzero input was, so the value is tested before any
    // narrowing: 65536 is true although its low 16 bits are zero.
    case bdtLogical: StoreValue(c.buffer.get(), static_cast<uint16_t>(v != 0 ? 0xFFFF : 0)); break;
    default: break;
    }
    return c;
}

Converted FromFloat(long double v, uint8_t dest) {
    Converted c = Allocate(GetDataBufferSize(dest, 0));
    switch (dest) {
    case bdtSingle: StoreValue(c.buffer.get(), static_cast<float>(v)); break;
    case bdtFloat:
    case bdtCurrency: StoreValue(c.buffer.get(), static_cast<double>(v)); break;
    case bdtExtended: StoreExtended(c.buffer.get(), v); break;
    default: break;
    }
    return c;
}

// The DATETIME layout: the day number in bytes 0 to 3, the milliseconds in bytes 4 to 7.
Converted FromDateTime(int32_t date, int32_t time) {
    Converted c = Allocate(8);
    StoreValue(c.buffer.get(), date);
    StoreValue(c.buffer.get() + 4, time);
    return c;
}

Converted FromLogical(bool v) { return FromInteger(v ? 1 : 0, bdtLogical); }

// Truncation towards zero into 64 bits; values beyond that range (and NaN)
// are an invalid operation rather than undefined behaviour.
int64_t Trunc(long double v) {
    // Written as a negated condition so that NaN, which fails every comparison, is rejected too.
    // The lower bound minus 1 is exact in the 64-bit mantissa that value_buffer.h asserts, so
    // -9223372036854775808 still passes while 9223372036854775808 does not.
    if (!(v > -9223372036854775808.0L - 1 && v < 9223372036854775808.0L)) throw platform::EInvalidOp();
    return static_cast<int64_t>(v);
}

// A number written into any numeric or date destination.
Converted FromNumber(long double v, uint8_t dest) {
    // Floating-point and CURRENCY destinations keep the fraction. Others drop it and are then cut
    // to their width: 70000.5 as WORD becomes 70000 and then 4464.
    if (IsFloat(dest) || dest == bdtCurrency) return FromFloat(v, dest);
    return FromInteger(Trunc(v), dest);
}

int64_t ReadInteger(const uint8_t* p, uint8_t type) {
    int64_t value = 0;
    // The result is not checked because callers have tested IsInteger; for another type the value
    // would stay 0.
    LoadIntegerValue(p, type, value);
    return value;
}

long double ReadFloat(const uint8_t* p, uint8_t type) {
    switch (type) {
    case bdtSingle: return LoadValue<float>(p);
    case bdtFloat:
    case bdtCurrency: return LoadValue<double>(p);
    case bdtExtended: return LoadExtended(p);
    default: return 0;
    }
}

// Where a text came from, which selects the parsers in TextTo: ANSI text has extra date readers,
// and memo text has its own path for LARGEINT.
enum class TextOrigin { Ansi, Wide, Memo };

// Text read as a value of the destination type. Only ANSI text tries the
// engine's own ISO readers before the display-format parsers.
Converted TextTo(std::string_view text, uint8_t dest, TextOrigin origin) {
    // Text destinations are settled first, so the switch below deals only with parsed values and
    // BLOB.
    if (IsAnsiText(dest)) return FromAnsi(text);
    if (IsWideText(dest)) return FromWide(platform::AnsiToWide(text));
    TDateTime dt = 0;
    switch (dest) {
    case bdtShortInt:
    case bdtSmallInt:
    case bdtInteger:
    case bdtByte:
    case bdtWord:
    // Parsed first and then narrowed, so "300" into BYTE is no error and gives 44.
    case bdtCardinal: return FromInteger(platform::StrToInt(text), dest);
    case bdtLargeInt:
        return FromInteger(origin == TextOrigin::Memo ? int64_t{platform::StrToInt(text)} : platform::StrToInt64(text),
                           dest);
    case bdtSingle:
    case bdtFloat:
    // The decimal separator is fixed to a point and doesn't follow the regional settings.
    case bdtExtended: return FromFloat(platform::StrToFloat(text, '.'), dest);
    case bdtDate:
        // Both readers are tried so that a DATE also accepts text with a time in it; only the day
        // is kept below. The display-format parser runs when neither reader accepts the text.
        if (!(origin == TextOrigin::Ansi && (TryParseDateTime(text, dt) || TryParseDate(text, dt))))
            dt = platform::StrToDate(text);
        return FromInteger(DateTimeToEngineDate(dt), dest);
    case bdtTime:
        // Only the time reader is tried here, so a text with a date in it is left to the
        // display-format parser.
        if (!(origin == TextOrigin::Ansi && TryParseTime(text, dt))) dt = platform::StrToTime(text);
        return FromInteger(DateTimeToEngineTime(dt), dest);
    case bdtDateTime: {
        // A text holding only a date is accepted for DATETIME as well, through the second reader.
        if (!(origin == TextOrigin::Ansi && (TryParseDateTime(text, dt) || TryParseDate(text, dt))))
            dt = platform::StrToDateTime(text);
        const TZODTimeStamp ts = DateTimeToEngineTimeStamp(dt);
        return FromDateTime(ts.Date, ts.Time);
    }
    // The BLOB receives the characters and the terminating zero, so it is one byte longer than the
    // text.
    case bdtBlob: return FromAnsi(text);
    case bdtLogical: {
        // Upper-casing makes the test ignore case. Every other text, including the empty one and
        // "yes", gives false and raises no error.
        const std::string upper = platform::AnsiUpperCase(text);
        return FromLogical(upper == "1" || upper == "TRUE");
    }
    case bdtCurrency:
        // The parser returns ten-thousandths: 1.25 arrives as 12500. The cast comes before the
        // division because an integer division would lose the decimals.
        return FromFloat(static_cast<long double>(platform::StrToCurr(text)) / 10000.0L, dest);
    default: throw platform::EConvertError("no conversion");
    }
}

// Branches on the source type; each branch reads the value once and then picks the destination. It
// expects a pair that ConversionExists has accepted and a non-null source, neither of which it
// checks.
Converted Convert(const uint8_t* src, int32_t sourceSize, uint8_t sourceType, uint8_t dest) {
    // Fixed-size values of the same type are copied as they are.
    if (sourceType == dest && !IsStringBaseType(dest) && !IsBlobBaseType(dest))
        return FromBytes(src, static_cast<size_t>(GetDataBufferSize(dest, 0)), 0);

    // A negative size reads up to the terminator; otherwise the text ends at the terminator or the
    // size, whichever comes first.
    if (IsAnsiText(sourceType)) {
        const std::string_view text(reinterpret_cast<const char*>(src), AnsiTextLength(src, sourceSize));
        return TextTo(text, dest, TextOrigin::Ansi);
    }
    if (IsWideText(sourceType) || sourceType == bdtWideMemo) {
        // A WIDEMEMO is measured by its byte count alone, so zero characters inside it are kept
        // and an odd last byte is dropped: 7 bytes give 3 characters. The other wide types end at
        // their terminator.
        const size_t length = sourceType == bdtWideMemo ? static_cast<size_t>(sourceSize / 2) : WideTextLength(src, sourceSize);
        std::u16string wide(length, u'\0');
        // Copied because the source may lie at an odd address, where it can't be read as char16_t.
        if (length) std::memcpy(wide.data(), src, length * 2);
        // Wide to wide avoids the ANSI step, which would lose characters that the code page
        // doesn't have.
        if (IsWideText(dest)) return FromWide(wide);
        // A BLOB made from wide text holds the UTF-16 bytes and a two-byte terminator, unlike the
        // ANSI bytes that TextTo would store.
        if (dest == bdtBlob) return FromWide(wide);
        const std::string narrow = platform::WideToAnsi(wide);
        if (IsAnsiText(dest)) return FromAnsi(narrow);
        // Passing the origin on keeps text that was narrowed from wide away from the ISO readers,
        // which only ANSI sources use.
        return TextTo(narrow, dest, sourceType == bdtWideMemo ? TextOrigin::Memo : TextOrigin::Wide);
    }
    if (sourceType == bdtMemo) {
        // A MEMO is bounded by its size and not by a zero byte; a negative size is read as empty
        // text.
        const std::string_view text(reinterpret_cast<const char*>(src), static_cast<size_t>(sourceSize < 0 ? 0 : sourceSize));
        return TextTo(text, dest, TextOrigin::Memo);
    }
    if (IsInteger(sourceType)) {
        const int64_t v = ReadInteger(src, sourceType);
        if (IsStringBaseType(dest)) return FromText(platform::IntToStr(v), dest);
        if (IsFloat(dest) || dest == bdtCurrency) return FromFloat(static_cast<long double>(v), dest);
        // The integer is taken as a day number at midnight. This must come before the general call
        // below, which has no DATETIME case.
        if (dest == bdtDateTime) return FromDateTime(static_cast<int32_t>(v), 0);
        return FromInteger(v, dest);
    }
    if (IsFloat(sourceType)) {
        const long double v = ReadFloat(src, sourceType);
        if (IsStringBaseType(dest)) return FromText(platform::FloatToStr(v), dest);
        // Tested before the general path because truncation would turn 0.5 into 0 and so into
        // false.
        if (dest == bdtLogical) return FromLogical(v != 0);
        // The number counts milliseconds, and whole days are dropped: 90000000.7 becomes 90000000
        // and then 3600000, which is 01:00.
        if (dest == bdtTime) return FromInteger(Trunc(v) % kConversionMsPerDay, dest);
        if (dest == bdtDateTime) {
            // The number counts days from day number 0 with the time as its
            // fraction (a negative number is that many days back), to the
            // nearest millisecond; stored in the engine's form.
            const long double msecs = std::nearbyint(v * kConversionMsPerDay);
            // The same bounds as in Trunc, checked on the rounded count before the cast. An input
            // of 1.5 days gives 129600000 milliseconds.
            if (!(msecs > -9223372036854775808.0L - 1 && msecs < 9223372036854775808.0L)) throw platform::EInvalidOp();
            const TZODTimeStamp ts = MSecsToEngineTimeStamp(static_cast<int64_t>(msecs));
            return FromDateTime(ts.Date, ts.Time);
        }
        return FromNumber(v, dest);
    }
    if (sourceType == bdtDate) {
        const int32_t d = LoadValue<int32_t>(src);
        // EmptyDate has no calendar form, so it becomes empty text.
        if (IsStringBaseType(dest))
            return FromText(d == EmptyDate ? std::string() : platform::DateToStr(EngineDateToDateTime(d)), dest);
        if (dest == bdtLogical) return FromLogical(d != EmptyDate);
        if (dest == bdtTime) return FromInteger(d % kConversionMsPerDay, dest);
        if (dest == bdtDateTime) return FromDateTime(d, 0);
        return FromNumber(d, dest);
    }
    if (sourceType == bdtTime) {
        const int32_t t = LoadValue<int32_t>(src);
        // A TIME of zero, which is midnight, also becomes empty text.
        if (IsStringBaseType(dest))
            return FromText(t == 0 ? std::string() : platform::TimeToStr(EngineTimeToDateTime(t)), dest);
        if (dest == bdtLogical) return FromLogical(t != 0);
        // EmptyDate marks the result as a time without a date; the DATETIME branch below
        // recognises it and gives the same time back.
        if (dest == bdtDateTime) return FromDateTime(EmptyDate, t);
        return FromNumber(t, dest);
    }
    if (sourceType == bdtDateTime) {
        const int32_t d = LoadValue<int32_t>(src);
        const int32_t t = LoadValue<int32_t>(src + 4);
        if (IsStringBaseType(dest)) {
            std::string text;
            if (d == EmptyDate) {
                // A time without a date prints as the time alone.
                if (t != 0) text = platform::TimeToStr(EngineTimeToDateTime(t));
            } else {
                text = platform::DateTimeToStr(EngineTimeStampToDateTime(d, t));
            }
            return FromText(text, dest);
        }
        // False only when there is neither a date nor a time; midnight on a real date is true.
        if (dest == bdtLogical) return FromLogical(d != EmptyDate || t != 0);
        if (dest == bdtDate) return FromInteger(d, dest);
        // A dated value's time of day is the stored time's magnitude (it is
        // negative before 1899-12-30); a value without a date holds a TIME.
        const int64_t time = d == EmptyDate ? t : EngineTimeOfDay(t);
        if (dest == bdtTime) return FromInteger(time, dest);
        // Integers receive the day number alone, without rounding up for a late time of day.
        if (IsInteger(dest)) return FromInteger(d, dest);
        // Days plus the fraction of a day: day 2 at 43200000 milliseconds gives 2.5. A missing
        // date adds nothing, so a time alone gives only its fraction.
        long double sum = (d == EmptyDate ? 0.0L : static_cast<long double>(d)) +
                          (time == 0 ? 0.0L : static_cast<long double>(time) / kConversionMsPerDay);
        // CURRENCY keeps four decimals, so 08:00 without a date, a third of a day, is stored as
        // 0.3333.
        if (dest == bdtCurrency) sum = std::nearbyint(sum * 10000.0L) / 10000.0L;
        return FromFloat(sum, dest);
    }
    if (sourceType == bdtLogical) {
        const bool v = LoadValue<uint16_t>(src) != 0;
        if (dest == bdtLogical) return FromBytes(src, 2, 0);
        if (IsAnsiText(dest)) return FromAnsi(v ? "True" : "False");
        if (IsWideText(dest)) return FromWide(platform::AnsiToWide(platform::BoolToStr(v, true)));
        // Numbers receive 1 for true, not the stored 0xFFFF.
        return FromNumber(v ? 1 : 0, dest);
    }
    if (sourceType == bdtCurrency) {
        const long double v = LoadValue<double>(src);
        if (IsStringBaseType(dest)) {
            // Text shows four decimals, rounded here: 1.23456 is passed on as 12346
            // ten-thousandths. The range is checked before the cast because casting a value
            // outside 64 bits is undefined.
            const long double scaled = std::nearbyint(v * 10000.0L);
            if (!(scaled > -9223372036854775808.0L - 1 && scaled < 9223372036854775808.0L)) throw platform::EInvalidOp();
            return FromText(platform::CurrToStr(static_cast<int64_t>(scaled)), dest);
        }
        // As with floats, tested before truncation so that an amount below 1 still counts as true.
        if (dest == bdtLogical) return FromLogical(v != 0);
        return FromNumber(v, dest);
    }
    throw platform::EConvertError("no conversion");
}

} // namespace

// Looks at the types only, never at the value, and is not symmetric: a MEMO can be read as other
// types but is never a destination, and a BLOB is never a source, even for another BLOB.
bool ConversionExists(uint8_t s, uint8_t d) {
    // Rejects unknown types first, so the rules below deal only with known ones.
    if (s == 0 || d == 0 || s > kMaxBaseType || d > kMaxBaseType) return false;
    if (s == bdtBlob || d == bdtMemo || d == bdtWideMemo) return false;
    if (s == bdtBytes || s == bdtVarBytes || d == bdtBytes || d == bdtVarBytes) return false;
    // LOGICAL still converts to text, to the integer and float types, and to itself.
    if (s == bdtLogical && (IsDateTimeBaseType(d) || d == bdtBlob || d == bdtCurrency)) return false;
    if ((IsNumericBaseType(s) || IsDateTimeBaseType(s)) && d == bdtBlob) return false;
    if (s == bdtCurrency && IsDateTimeBaseType(d)) return false;
    return true;
}

// Two errors tell the cases apart: kErrCastNotPossible when the pair of types has no conversion,
// kErrCastFailed when the types fit but this value doesn't, as "abc" read as INTEGER.
ZODBuffer ConvertValueBuffer(const void* source, int32_t sourceSize, uint8_t sourceType, int32_t& destSize,
                             uint8_t destType) {
    if (!ConversionExists(sourceType, destType))
        throw EZODException::CreateFmt(kErrCastNotPossible, "Cannot cast from '%s' to '%s'",
                                       GetBaseTypeName(sourceType), GetBaseTypeName(destType));
    ZODBuffer result;
    // Failures that the helper recognises as value failures come back as false and become the cast
    // error below. destSize and result are set only after Convert has returned, so a failed
    // conversion leaves the caller's size as it was.
    const bool converted = RunUnlessValueFailure([&] {
        Converted c = Convert(static_cast<const uint8_t*>(source), sourceSize, sourceType, destType);
        destSize = c.size;
        result = std::move(c.buffer);
    });
    if (!converted)
        throw EZODException::CreateFmt(kErrCastFailed, "Cannot cast from '%s' to '%s'", GetBaseTypeName(sourceType),
                                       GetBaseTypeName(destType));
    return result;
}

} // namespace zod
