// One line of a form's text import and the checking pass (see
// text_import_line.h).
#include "formkit/files/text_import_line.h"

#include "clients/client_text_import_lines.h"
#include "datamodel/bad_import_errors.h"
#include "datamodel/string_resources.h"
#include "datamodel/money_cents.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "formkit/files/import_amounts.h"
#include "platform/text/trim.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/base/format.h"
#include "platform/datetime/date_time_text.h"
#include "platform/datetime/number_text.h"
#include "platform/text/ansi_case.h"
#include "quillory/tax_year.h"

#include <algorithm>
#include <string>

namespace formkit {
namespace text_import_line {
namespace {

// Signed, because it is passed to PadLeftZeros as a length; comparisons with text sizes cast it.
constexpr int kTinDigits = 9;
constexpr size_t kZipDigits = 5;
// The shortest text from which an extension is read: five digits and four, with or without a
// separator between them.
constexpr size_t kZipWithExtension = 9;
constexpr size_t kZipExtDigits = 4;
constexpr std::string_view kNoTinType = "N/A";

// Exact text only: "ssn" or "SSN " is unknown. A column with anyTinType skips this test.
bool IsKnownTinType(std::string_view type) { return type == "SSN" || type == "EIN" || type == kNoTinType; }

// The lengths of a date without separators, two digits each for month and day, then a year of two
// or four digits.
constexpr size_t kShortDate = 6;
constexpr size_t kLongDate = 8;

// The column's own message wins over the common one, and either takes the refused text as its
// argument. Being noreturn, it lets callers read an optional right after the test that refuses an
// empty one.
[[noreturn]] void Refuse(std::string_view message, std::string_view fallback, std::string_view text) {
    throw datamodel::EBadImportData(platform::Format(message.empty() ? fallback : message, text));
}

// Like Refuse, but the message also receives both bounds, already worked out as full years, in the
// order text, first, last.
[[noreturn]] void RefuseRange(const TextImportColumn& column, std::string_view fallback, std::string_view text,
                              int32_t first, int32_t last) {
    throw datamodel::EBadImportData(
        platform::Format(column.rangeMessage.empty() ? fallback : column.rangeMessage, text, first, last));
}

// An Ssn column: cleaned as the column says, then the TIN checks; an empty
// SSN refused with the column's emptyMessage unless its other column is
// filled.
void CheckPersonSsn(const TextImportLayout& layout, const TextImportColumn& column,
                    std::span<const std::string> fields, size_t index) {
    // The plain form of the check accepts an empty SSN, so emptyMessage and orField have effect
    // only on a column with blanksOnly.
    if (!column.blanksOnly) {
        CheckTextImportSsn(fields[index]);
        return;
    }
    const std::string ssn = TextImportSsnOf(column, fields[index]);
    if (!ssn.empty()) {
        if (datamodel::IsInvalidTIN(ssn)) throw datamodel::EBadImportData(std::string(kTextImportBadSsn) + ssn);
        return;
    }
    // A column without an emptyMessage may be empty.
    if (column.emptyMessage.empty()) return;
    // The other column is found by its field name, and its text counts as filled only if more than
    // blanks. The indexes of columns and fields agree because the line's width was checked before.
    if (!column.orField.empty())
        for (size_t i = 0; i < layout.columns.size(); ++i)
            if (layout.columns[i].field == column.orField && !platform::TrimStr(fields[i]).empty()) return;
    throw datamodel::EBadImportData(std::string(column.emptyMessage));
}

// An Identifier column: its length, then its characters.
void CheckIdentifier(const TextImportColumn& column, std::string_view text, uint32_t lineNumber) {
    // Measured on the text as it stands, blanks included. An empty identifier passes this test and
    // the next.
    if (text.size() > column.width)
        throw datamodel::EBadImportData(platform::Format(column.message, std::string(text), lineNumber));
    // Capitals are made first, so small letters are accepted: "ab12" is tested as "AB12", which is
    // also how the message shows it.
    const std::string upper = platform::AnsiUpperCase(text);
    if (!std::all_of(upper.begin(), upper.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }))
        throw ETextImportRefused(platform::Format(column.charsMessage, upper, lineNumber) + ".");
}

} // namespace
} // namespace text_import_line

// Drops blanks and dashes, then fills up to nine with zeros on the left, which restores leading
// zeros a spreadsheet may have removed: "12-345" gives "000012345". Empty stays empty, so a
// missing TIN does not become nine zeros. Other characters and longer text are kept for
// IsTextImportTin to refuse.
std::string TextImportTin(std::string_view column) {
    using namespace text_import_line;
    std::string tin;
    tin.reserve(column.size());
    for (const char c : column)
        if (c != ' ' && c != '-') tin += c;
    if (tin.empty() || tin.size() >= static_cast<size_t>(kTinDigits)) return tin;
    return datamodel::PadLeftZeros(kTinDigits, tin);
}

// With blanksOnly, dashes are kept and text over nine characters loses its front: "1234567890"
// gives "234567890". Without it the rule is that of TextImportTin, which never shortens. Short
// text is filled with zeros in both, and empty stays empty.
std::string TextImportSsnOf(const TextImportColumn& column, std::string_view text) {
    using namespace text_import_line;
    if (!column.blanksOnly) return TextImportTin(text);
    std::string ssn;
    ssn.reserve(text.size());
    for (const char c : text)
        if (c != ' ') ssn += c;
    if (ssn.empty()) return ssn;
    if (ssn.size() > static_cast<size_t>(kTinDigits)) return ssn.substr(ssn.size() - static_cast<size_t>(kTinDigits));
    return datamodel::PadLeftZeros(kTinDigits, ssn);
}

// Settles the century of a two-digit year. With a tax year of 2020, "010299" is first read as
// "01/02/2099"; 2099 is after 2020, so the "20" at position 6 becomes "19" and the result is
// "01/02/1999". "010220" gives 2020, which is not after the tax year, and stays.
std::string TextImportStoredDateText(const TextImportColumn& column, std::string_view text) {
    using namespace text_import_line;
    std::string date = TextImportDateText(column, text);
    // Only six characters that were really rewritten have a guessed century. Text that came back
    // unchanged carries its own year or is no date.
    if (!column.centuryPivot || text.size() != kShortDate || date == text) return date;
    const int32_t year = 2000 + std::stoi(std::string(text.substr(4, 2)));
    if (year > std::stoi(std::string(quillory::kTaxYear))) date.replace(6, 2, "19");
    return date;
}

// An empty SSN passes. The message shows the number after cleaning and filling up, not the text of
// the file.
void CheckTextImportSsn(std::string_view column) {
    const std::string ssn = TextImportTin(column);
    if (!ssn.empty() && !IsTextImportTin(ssn)) throw datamodel::EBadImportData(std::string(kTextImportBadSsn) + ssn);
}

// The length is tested first, so the later messages speak of four characters. Text that is no
// number, a year before the first accepted one and a year after the program's tax year each have
// their own message; both end years are accepted.
void CheckTextImportReportingYear(std::string_view column) {
    constexpr size_t kYearLength = 4;
    if (column.size() != kYearLength) throw datamodel::EBadImportData(std::string(kTextImportBadReportingYear) + std::string(column));
    const std::optional<int32_t> year = TextImportInteger(column);
    if (!year) throw datamodel::EBadImportData("'" + std::string(column) + "' is not a valid integer value");
    if (*year < kTextImportFirstReportingYear) throw datamodel::EBadImportData(std::string(kTextImportReportingYearTooEarly));
    if (*year > std::stoi(std::string(quillory::kTaxYear)))
        throw datamodel::EBadImportData(platform::Format(kTextImportReportingYearTooLate, quillory::kTaxYear));
}

// Tests for nine digits and nothing more; the text must already have been through TextImportTin.
bool IsTextImportTin(std::string_view tin) {
    using namespace text_import_line;
    return tin.size() == static_cast<size_t>(kTinDigits) &&
           std::all_of(tin.begin(), tin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A domestic "1234" is filled up to "01234", while a foreign code is never padded. "12345-6789"
// and "123456789" both give "12345" and "6789", as the extension is taken from the end. From six
// to eight characters only the first five are used, and a foreign code under five leaves both
// parts empty.
TextImportZip TextImportZipOf(std::string_view column, bool foreign) {
    using namespace text_import_line;
    std::string zip(column);
    if (!foreign && !zip.empty() && zip.size() < kZipDigits) zip = datamodel::PadLeftZeros(kZipDigits, zip);
    TextImportZip result;
    if (zip.size() >= kZipDigits) result.Zip = zip.substr(0, kZipDigits);
    if (zip.size() >= kZipWithExtension) result.ZipExt = zip.substr(zip.size() - kZipExtDigits);
    return result;
}

// Works on the scaled integer of the currency type from the text to the result, so no binary
// fraction takes part in the rounding to cents.
int64_t TextImportAmount(std::string_view column) {
    return datamodel::RoundToCents(platform::Currency::FromScaled(platform::StrToCurr(column))).Scaled();
}

// Puts separators into text made only of digits: "010203" and "01022003" both give "01/02/2003". A
// two-digit year is always placed in the 2000s here; TextImportStoredDateText corrects that for
// columns that ask for it. Other lengths, and text with any other character, are returned as they
// are for the date parser to judge.
std::string TextImportDateText(std::string_view column) {
    using namespace text_import_line;
    const std::string text(column);
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return text;
    if (text.size() == kShortDate) return text.substr(0, 2) + "/" + text.substr(2, 2) + "/20" + text.substr(4, 2);
    if (text.size() == kLongDate) return text.substr(0, 2) + "/" + text.substr(2, 2) + "/" + text.substr(4, 4);
    return text;
}

std::optional<platform::TDateTime> TextImportDate(std::string_view column) {
    platform::TDateTime value = 0;
    if (!platform::TryStrToDate(TextImportDateText(column), value)) return std::nullopt;
    return value;
}

// A column with cutsEveryEightCharacters skips the test for digits and is cut by length alone, so
// eight characters that already hold separators are cut too. Without that setting the rule is the
// general one above.
std::string TextImportDateText(const TextImportColumn& column, std::string_view text) {
    using namespace text_import_line;
    if (!column.cutsEveryEightCharacters) return TextImportDateText(text);
    const std::string date(text);
    if (date.size() == kShortDate) return date.substr(0, 2) + "/" + date.substr(2, 2) + "/20" + date.substr(4, 2);
    if (date.size() == kLongDate) return date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4, 4);
    return date;
}

std::optional<platform::TDateTime> TextImportDate(const TextImportColumn& column, std::string_view text) {
    platform::TDateTime value = 0;
    if (!platform::TryStrToDate(TextImportDateText(column, text), value)) return std::nullopt;
    return value;
}

// The characters are tested before the conversion, so only an optional sign and decimal digits get
// through, whatever other notations the converter knows; blanks around the number refuse it too.
// The converter then decides on the size: "3000000000" has only digits but does not fit 32 bits
// and gives no value.
std::optional<int32_t> TextImportInteger(std::string_view column) {
    const bool signedText = !column.empty() && (column[0] == '-' || column[0] == '+');
    const std::string_view digits = signedText ? column.substr(1) : column;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int32_t value = 0;
    if (!platform::TryStrToInt(column, value)) return std::nullopt;
    return value;
}

// The decimal sign is given as a point, so the reading of a file does not depend on the machine's
// regional settings.
std::optional<double> TextImportFloat(std::string_view column) {
    long double value = 0;
    if (!platform::TryStrToFloat(column, value, '.')) return std::nullopt;
    return static_cast<double>(value);
}

// A relative bound is an offset: with a tax year of 2020, a year of -1 means 2019. A fixed bound
// is taken as it is.
int32_t TextImportYearOf(TextImportYear bound, const TextImportContext& context) {
    return bound.fromTaxYear ? context.TaxYear + bound.year : bound.year;
}

// Kind Code ignores case unless exactCase is set; CodeToFlags always compares exactly. Empty text
// matches nothing, and the first match wins. The answer points to the column's own entry and is
// null when none fits, so nothing is to be freed.
const TextImportCode* TextImportCodeOf(const TextImportColumn& column, std::string_view text) {
    const bool anyCase = column.kind == TextImportKind::Code && !column.exactCase;
    const std::string upper = anyCase ? platform::AnsiUpperCase(text) : std::string();
    for (const TextImportCode& code : column.codes)
        if (!text.empty() && (anyCase ? platform::AnsiUpperCase(code.code) == upper : code.code == text)) return &code;
    return nullptr;
}

// The last day of the year after the program's tax year: a tax year of 2020 gives 12/31/2021. It
// rests on the program's year, not on that of the client.
platform::TDateTime TextImportLatestDate() {
    return platform::EncodeDate(std::stoi(std::string(quillory::kTaxYear)) + 1, 12, 31);
}

// Checks one value by its kind and throws at the first fault. Kinds without a case pass here; TIN
// types, TINs, SSNs, reporting years, identifiers, amounts and flags are handled by
// CheckTextImportLine itself.
void CheckTextImportColumn(const TextImportColumn& column, std::string_view text, const TextImportContext& context) {
    using namespace text_import_line;
    // Text of blanks counts as empty here, but the kinds below still test the text untrimmed
    // except where they trim it themselves.
    const bool empty = platform::TrimStr(text).empty();
    const int32_t first = TextImportYearOf(column.years.first, context);
    const int32_t last = TextImportYearOf(column.years.last, context);
    switch (column.kind) {
    case TextImportKind::Date: {
        if (empty) {
            if (column.required) Refuse(column.message, kTextImportBadDate, text);
            return;
        }
        const std::optional<platform::TDateTime> date = TextImportDate(column, text);
        // A column with a century pivot reports a bad date in a box of its own, showing the text
        // after the separators were put in. It must come before the general refusal below, which
        // would otherwise take the case.
        if (!date && column.centuryPivot)
            throw ETextImportRefused("'" + TextImportDateText(column, text) + "' is not a valid date");
        if (!date) Refuse(column.message, kTextImportBadDate, text);
        // Tested before the year range, so a date beyond the limit gets this message even if it is
        // also out of range. The exception carries both dates as text, and the line number is
        // added where it is shown.
        if (column.endsNextYear && *date > TextImportLatestDate())
            throw ETextImportDateTooLate(TextImportDateText(column, text),
                                         platform::FormatDateTime("mm/dd/yyyy", TextImportLatestDate()));
        if (!column.years.bounded) return;
        int year = 0;
        int month = 0;
        int day = 0;
        platform::DecodeDate(*date, year, month, day);
        if (year < first || year > last) RefuseRange(column, kTextImportDateOutOfRange, text, first, last);
        return;
    }
    case TextImportKind::Integer:
        if (column.ignoreBad) return;
        // Two questions in one: an empty value is refused only if required, a filled one only if
        // it is no integer.
        if (empty ? column.required : !TextImportInteger(text)) Refuse(column.message, kTextImportBadInteger, text);
        return;
    case TextImportKind::Digits:
        // Empty text passes, but a single blank does not, since it is no digit. The width is a
        // maximum, so shorter numbers are accepted.
        if (text.size() > column.width || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            throw datamodel::EBadImportData(platform::Format(column.message, std::string(text)));
        return;
    case TextImportKind::Float:
        if (empty ? column.required : !TextImportFloat(text)) Refuse(column.message, kTextImportBadFloat, text);
        return;
    case TextImportKind::YearRange: {
        if (empty) return;
        const std::optional<int32_t> year = TextImportInteger(text);
        if (!year) Refuse(column.message, kTextImportBadYear, text);
        // A zero can stand for no year. It is let through before the range test, which would
        // refuse it.
        if (*year == 0 && column.zeroPasses) return;
        if (*year < first || *year > last) RefuseRange(column, kTextImportYearOutOfRange, text, first, last);
        return;
    }
    case TextImportKind::CodeToFlags:
        // A code outside the list is refused only when the column has a message for it; without
        // one the value passes unmatched. The text is compared untrimmed, unlike in the next case.
        if (!column.message.empty() && !empty && TextImportCodeOf(column, text) == nullptr)
            Refuse(column.message, kTextImportBadCode, text);
        return;
    case TextImportKind::Code:
        if (empty && !column.emptyMessage.empty()) throw datamodel::EBadImportData(std::string(column.emptyMessage));
        // Trimmed before the lookup and in the message, so " a " finds the code "A" unless the
        // column wants exact case. The message is joined from two parts around the value and is
        // not a format text.
        if (!empty && TextImportCodeOf(column, platform::TrimStr(text)) == nullptr)
            throw datamodel::EBadImportData(std::string(column.message) + platform::TrimStr(text) +
                                            std::string(column.messageAfter));
        return;
    default: return;
    }
}

// Case and the blanks around the file's value are ignored. The active id is not trimmed, so it is
// expected without blanks.
bool IsTextImportClient(std::string_view column, std::string_view clientId) {
    return platform::AnsiUpperCase(platform::TrimStr(column)) == platform::AnsiUpperCase(clientId);
}

// Answers the first column of the kind; TextImportLayoutFaults reports a layout with a second
// TinType, TIN or Client column.
std::optional<size_t> TextImportColumnOf(const TextImportLayout& layout, TextImportKind kind) {
    for (size_t i = 0; i < layout.columns.size(); ++i)
        if (layout.columns[i].kind == kind) return i;
    return std::nullopt;
}

// The first fault ends the check, so the order of the steps decides which message the user sees:
// width, then TINs and identifiers, the form's own check, amounts, the remaining columns by rank,
// and last the rules between flags.
void CheckTextImportLine(const TextImportLayout& layout, std::span<const std::string> fields, uint32_t lineNumber,
                         const TextImportContext& context, const TextImportLineCheck& lineCheck) {
    using namespace text_import_line;
    if (fields.size() != layout.columns.size()) {
        // A wrong width on the first line means the file is of another kind and is reported as
        // such. On a later line the file has already proved its form, so only that line is at
        // fault. Past this test fields and columns share their indexes.
        if (lineNumber <= 1) throw datamodel::EBadImportFile("UNKNOWN");
        throw datamodel::EBadImportData(std::string(datamodel::LoadStr(datamodel::kStrBadSchema)));
    }
    std::string_view type;
    std::string tin;
    bool hasTin = false;
    bool notAvailableTakesTin = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        switch (layout.columns[i].kind) {
        case TextImportKind::TinType:
            // A view into the caller's fields, which stay unchanged for the whole call.
            type = fields[i];
            notAvailableTakesTin = layout.columns[i].notAvailableTakesTin;
            if (!layout.columns[i].anyTinType && !IsKnownTinType(type))
                throw datamodel::EBadImportData(
                    platform::Format(datamodel::LoadStr(datamodel::kStrUnknownTinType), fields[i]));
            break;
        case TextImportKind::Tin:
            tin = TextImportTin(fields[i]);
            hasTin = true;
            break;
        case TextImportKind::ReportingYear: CheckTextImportReportingYear(fields[i]); break;
        case TextImportKind::Ssn: CheckPersonSsn(layout, layout.columns[i], fields, i); break;
        case TextImportKind::Identifier: CheckIdentifier(layout.columns[i], fields[i], lineNumber); break;
        default: break;
        }
    }
    // Decided after the loop, so the type column may stand before or after the TIN. "N/A" goes
    // with an empty TIN, or with nine digits where the type column allows it. Any other type needs
    // nine digits, and so does a layout without a type column, whose type stays empty here.
    const bool tinRefused = type == kNoTinType ? !tin.empty() && !(notAvailableTakesTin && IsTextImportTin(tin))
                                               : !IsTextImportTin(tin);
    if (hasTin && tinRefused)
        throw datamodel::EBadImportData(
            platform::Format(datamodel::LoadStr(datamodel::kStrTinTypeMismatch), std::string(type), tin));
    if (lineCheck) lineCheck(fields);
    for (size_t i = 0; i < fields.size(); ++i) {
        // Amounts are read only for their errors and the value is dropped. Both conversion errors
        // become EBadImportData, the type that CheckTextImportFileShown shows together with the
        // line number.
        if (layout.columns[i].kind != TextImportKind::Amount) continue;
        try {
            (void)ImportAmountOfText(fields[i], {.Line = lineNumber, .Column = static_cast<uint32_t>(i + 1)});
        } catch (const platform::EConvertError& error) {
            throw datamodel::EBadImportData(error.Message());
        } catch (const platform::ECurrencyOverflow& beyond) {
            throw datamodel::EBadImportData(beyond.Message());
        }
    }
    // Finds the highest rank in use, so that the loop below makes no more passes than needed.
    uint8_t lastRank = 0;
    for (const TextImportColumn& column : layout.columns) lastRank = std::max(lastRank, column.checkRank);
    // Lower ranks are checked first over the whole line, and columns of equal rank from left to
    // right. With ranks 1, 0, 0 the second and third columns are tested before the first. The
    // counter is wider than the rank type, so it can pass the highest rank and end the loop.
    for (uint32_t rank = 0; rank <= lastRank; ++rank)
        for (size_t i = 0; i < fields.size(); ++i)
            if (layout.columns[i].checkRank == rank) CheckTextImportColumn(layout.columns[i], fields[i], context);
    // At least one of the layout's flags.
    if (!layout.oneFlagOf.empty()) {
        bool any = false;
        for (size_t i = 0; i < fields.size(); ++i)
            if (layout.columns[i].kind == TextImportKind::Flag && TextImportFlag(fields[i]) &&
                std::find(layout.oneFlagOf.begin(), layout.oneFlagOf.end(), layout.columns[i].field) !=
                    layout.oneFlagOf.end())
                any = true;
        if (!any) throw datamodel::EBadImportData(std::string(layout.oneFlagMessage));
    }
    // Flags that exclude each other.
    for (size_t i = 0; i < fields.size(); ++i) {
        const TextImportColumn& column = layout.columns[i];
        // It is enough that one flag of a pair names the other, because all columns are searched
        // whatever their position. The message is that of the column that names its opposite.
        if (column.kind != TextImportKind::Flag || column.exclusiveWith.empty() || !TextImportFlag(fields[i])) continue;
        for (size_t j = 0; j < fields.size(); ++j)
            if (j != i && layout.columns[j].field == column.exclusiveWith && TextImportFlag(fields[j]))
                throw datamodel::EBadImportData(std::string(column.message));
    }
}

// Stops at the first refused line by letting the exception through. The caller's `check` then
// holds the counts so far, with Lines at the refused one.
void CheckTextImportFile(const std::string& fileName, const TextImportLayout& layout, std::string_view clientId,
                         TextImportCheck& check, const TextImportContext& context,
                         const TextImportLineCheck& lineCheck) {
    check = {};
    const std::optional<size_t> client = TextImportColumnOf(layout, TextImportKind::Client);
    clients::ImportTextLines lines(fileName);
    std::string line;
    std::vector<std::string> fields;
    while (lines.Next(line)) {
        // Set before the line is parsed and checked, because the refusal messages take their line
        // number from here.
        check.Lines = lines.LineCount();
        datamodel::ParseCsvLine(line, fields);
        CheckTextImportLine(layout, fields, check.Lines, context, lineCheck);
        // A layout without a client column leaves HasClientIds false, and so ImportTextFile asks
        // no filter question.
        if (!client) continue;
        // The index is within the fields because the line check has just refused any other width.
        // The view holds only until the next line is parsed.
        const std::string_view id = fields[*client];
        if (IsTextImportClient(id, clientId)) ++check.ClientLines;
        // One filled id anywhere is enough for the filter question to be asked, even if none
        // belongs to the active client; ClientLines is then 0.
        if (!platform::TrimStr(id).empty()) check.HasClientIds = true;
    }
}

} // namespace formkit
