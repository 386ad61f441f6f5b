// One line of a form's text import, and the whole file's checking pass:
// the values a column turns into (TIN, ZIP code, flag, amount, date, whole
// number, number, year, code) and the checks every line must pass before
// anything is written (the number of columns, the TIN type and TIN, every
// column's value), and the count of lines and of the active client's lines
// that the questions before the import show.
//
// Refusals are raised as datamodel::EBadImportFile (the first line does not
// have the layout's number of columns: the file is no import file of the
// form) and datamodel::EBadImportData (a later line, with the message to
// show beside its line number).
//
// Pure functions and the reading of one file; any thread.
#pragma once

#include "formkit/description/text_import_layout.h"

#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {

inline constexpr std::string_view kTextImportForeignField = "Foreign";
inline constexpr std::string_view kTextImportZipExtField = "ZipExt";

// The TIN as stored: without blanks and dashes; when something remains,
// zero-padded on the left to nine characters (a longer TIN stays as it is,
// and the checks refuse it).
std::string TextImportTin(std::string_view column);

// Whether `tin` (TextImportTin) is nine digits.
bool IsTextImportTin(std::string_view tin);

// The ZIP code of a column: `Zip` its first five characters (std::nullopt:
// the column is too short, the field is left empty), `ZipExt` its last four
// when it has at least nine, else empty. A domestic code (`foreign` false)
// shorter than five characters gains leading zeros first.
struct TextImportZip {
    std::optional<std::string> Zip;
    std::string ZipExt;

    friend bool operator==(const TextImportZip&, const TextImportZip&) = default;
};
TextImportZip TextImportZipOf(std::string_view column, bool foreign);

// The refusals of the Ssn and ReportingYear kinds: the first two followed
// by the text (the SSN as cleaned, the year as read); "%s" the program's
// tax year.
inline constexpr std::string_view kTextImportBadSsn = "Invalid Social Security # ";
inline constexpr std::string_view kTextImportBadReportingYear = "Invalid reporting year ";
inline constexpr std::string_view kTextImportReportingYearTooEarly = "Reporting years prior to 1990 are not supported";
inline constexpr std::string_view kTextImportReportingYearTooLate = "Reporting years exceeding %s are not supported";
inline constexpr int32_t kTextImportFirstReportingYear = 1990;

// An Ssn column: empty, or nine digits once TextImportTin cleaned it; raises
// datamodel::EBadImportData kTextImportBadSsn otherwise.
void CheckTextImportSsn(std::string_view column);

// A ReportingYear column: raises datamodel::EBadImportData for a text not
// of four characters, no whole number, before 1990 or after the program's
// tax year, each with its own text.
void CheckTextImportReportingYear(std::string_view column);

// A flag column: set exactly by "X" (upper case).
inline bool TextImportFlag(std::string_view column) { return column == "X"; }

// An amount column in ten-thousandths: an optional sign, digits with at most
// one ".", an optional exponent; more decimals than cents are rounded to
// the cent (datamodel::RoundToCents), as the forms show amounts. Raises
// platform::EConvertError "'<text>' is not a valid floating point value"
// for anything else, the empty text included.
int64_t TextImportAmount(std::string_view column);

// What the checks of a line need beyond the line: the tax year of the
// import, from which years of TextImportYear::fromTaxYear count.
struct TextImportContext {
    int32_t TaxYear = 0;
};

// The default refusals of the kinds (TextImportColumn::message and
// rangeMessage when empty).
inline constexpr std::string_view kTextImportBadDate = "Invalid date (%s)";
inline constexpr std::string_view kTextImportBadInteger = "Invalid whole number (%s)";
inline constexpr std::string_view kTextImportBadFloat = "Invalid number (%s)";
inline constexpr std::string_view kTextImportBadYear = "Invalid year (%s)";
inline constexpr std::string_view kTextImportYearOutOfRange = "Year %s is out of range %d - %d";
inline constexpr std::string_view kTextImportDateOutOfRange = "Date %s is not within the years %d - %d";
inline constexpr std::string_view kTextImportBadCode = "Invalid code (%s)";
// A date after the latest a date box takes (TextImportColumn::endsNextYear):
// the date as rewritten, the line, the latest date "MM/DD/YYYY".
inline constexpr std::string_view kTextImportDateTooLate = "Date %s on record %d exceeds maximum %s";

// The checking pass met a date later than its column takes: the import
// stops before anything is written, with kTextImportDateTooLate.
class ETextImportDateTooLate : public platform::Exception {
public:
    ETextImportDateTooLate(std::string date, std::string latest)
        : platform::Exception("Date " + date + " exceeds maximum " + latest), Date(std::move(date)),
          Latest(std::move(latest)) {}
    std::string Date;
    std::string Latest;
};

// A refusal the import shows in an error box of its own (not as bad
// import data): a sponsor ID of unacceptable characters, a date text that
// is no date in a column that stops the import on it. Nothing is written.
class ETextImportRefused : public platform::Exception {
public:
    explicit ETextImportRefused(std::string message) : platform::Exception(std::move(message)) {}
};

// The SSN of an Ssn column as stored: for a `blanksOnly` column its blanks
// removed, then zero-filled on the left to nine characters, a longer text
// keeping its rightmost nine; for any other, TextImportTin.
std::string TextImportSsnOf(const TextImportColumn& column, std::string_view text);

// A Date column's text as stored: TextImportDateText(column, text), where a
// `centuryPivot` column's six digits MMDDYY take 19YY when 20YY is after
// the program's tax year.
std::string TextImportStoredDateText(const TextImportColumn& column, std::string_view text);

// The latest date a date box or column of the program takes: December 31
// of the year after the program's tax year.
platform::TDateTime TextImportLatestDate();

// A date column as the date format reads it: six digits MMDDYY become
// "MM/DD/20YY", eight MMDDYYYY "MM/DD/YYYY", anything else (a date text
// such as "1/5/1980" included) stays as it is.
std::string TextImportDateText(std::string_view column);

// The date of a non-empty date column (TextImportDateText read as
// month/day/year); std::nullopt when it is no date.
std::optional<platform::TDateTime> TextImportDate(std::string_view column);

// A Date column's text as the date format reads it: TextImportDateText,
// or, for a column that `cutsEveryEightCharacters`, any six characters cut
// as MMDDYY and any eight as MMDDYYYY whatever they are.
std::string TextImportDateText(const TextImportColumn& column, std::string_view text);

// The date of a non-empty Date column's text as
// TextImportDateText(column, text) reads it; std::nullopt when it is no date.
std::optional<platform::TDateTime> TextImportDate(const TextImportColumn& column, std::string_view text);

// A whole number: an optional sign and digits; std::nullopt otherwise.
std::optional<int32_t> TextImportInteger(std::string_view column);

// A number with "." as its decimal point; std::nullopt otherwise.
std::optional<double> TextImportFloat(std::string_view column);

// The year a TextImportYear bound stands for in `context`.
int32_t TextImportYearOf(TextImportYear bound, const TextImportContext& context);

// The field a CodeToFlags column sets for `column`, or the code a Code
// column stores (compared without regard to case); nullptr for a code the
// column does not list (the empty code included).
const TextImportCode* TextImportCodeOf(const TextImportColumn& column, std::string_view text);

// Checks one column's text against its kind's rules (Date, Integer, Float,
// YearRange, CodeToFlags; the others pass): raises EBadImportData with the
// column's message, or the kind's own, filled with the text.
void CheckTextImportColumn(const TextImportColumn& column, std::string_view text, const TextImportContext& context);

// Whether the client column names `clientId`: trimmed and upper-cased, it
// equals `clientId` upper-cased.
bool IsTextImportClient(std::string_view column, std::string_view clientId);

// The number of the column (0-based) of `kind` in `layout`; the first one;
// std::nullopt when there is none.
std::optional<size_t> TextImportColumnOf(const TextImportLayout& layout, TextImportKind kind);

// The form's own check of a whole line (its columns as split), run after
// the TIN rules and before the columns' own checks; it raises
// datamodel::EBadImportData to refuse the line. Empty: none.
using TextImportLineCheck = std::function<void(std::span<const std::string> fields)>;

// Checks the line `fields` (ParseCsvLine's) numbered `lineNumber` (from 1):
// raises EBadImportFile for a wrong number of columns on line 1,
// EBadImportData "Bad schema" on a later line, the unknown TIN type
// (resource 1024), a TIN that does not go with its type (1025), an amount
// that is no number (the conversion's message) or that is beyond the range
// of an amount (ImportAmountOfText's message, naming the line and the
// column), and then, column by column,
// CheckTextImportColumn's refusals; `lineCheck` (the form's own) runs
// between the TIN rules and the columns' checks.
void CheckTextImportLine(const TextImportLayout& layout, std::span<const std::string> fields, uint32_t lineNumber,
                         const TextImportContext& context = {}, const TextImportLineCheck& lineCheck = {});

// What the checking pass learnt of a file.
struct TextImportCheck {
    // The lines read: all of them after a pass that went through; the line
    // that was refused after a refusal.
    uint32_t Lines = 0;
    // The lines whose client column names the active client.
    uint32_t ClientLines = 0;
    // Whether some line's client column is not empty.
    bool HasClientIds = false;
};

// The checking pass over the file `fileName`: every line checked
// (CheckTextImportLine) and counted into `check`. Raises as
// CheckTextImportLine does, and the file's errors (platform::EFOpenError,
// platform::EInOutError).
void CheckTextImportFile(const std::string& fileName, const TextImportLayout& layout, std::string_view clientId,
                         TextImportCheck& check, const TextImportContext& context = {},
                         const TextImportLineCheck& lineCheck = {});

} // namespace formkit
