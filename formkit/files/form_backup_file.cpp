// The per-form backup file and the 1095 detail backup (see
// form_backup_file.h).
#include "formkit/files/form_backup_file.h"

#include "clients/client_export_file.h"
#include "datamodel/comma_text.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "formkit/files/return_export_values.h"
#include "formkit/description/role_fields.h"
#include "platform/dataset/boolean_field.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/dataset/numeric_fields.h"
#include "platform/dataset/string_fields.h"
#include "platform/dataset/variant_values.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/currency_chars.h"
#include "platform/datetime/date_time_text.h"
#include "platform/datetime/format_settings.h"
#include "platform/datetime/number_text.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <array>
#include <cstring>
#include <exception>
#include <typeinfo>

namespace formkit {
namespace form_backup_file {
namespace {

// Turns the rows of an open data set into a comma-text file: a heading line, then one line of
// values for each row that is not left out. Both public writers pass a callback to
// WriteFormTextFile, and WriteRows does the work inside it. WriteRows first fixes a plan of what
// each column holds and how it is read, and then follows that plan for every row. Plain text and
// currency columns take a short path that has to give the same text as ReadableValue, so a rule
// changed in one must be changed in the other.
constexpr std::array<std::string_view, 4> kShiftCodedColumns = {"TIN", "TINTYPE", "SSN", "INSTIN"};
constexpr std::string_view kUnknownValue = "?";
constexpr std::string_view kUnreadableAmount = "0.00";
constexpr std::string_view kDateFormat = "mm/dd/yyyy";

// `scaled` (ten-thousandths) rounded to whole cents, a half going to the
// even cent, as RoundToDigits (value, 2) rounds.
int64_t RoundToCents(int64_t scaled) {
    // Division and remainder both truncate toward zero, so a negative amount has a negative rest
    // and is moved away from zero by -1. For example 1.2350 is 12350: 123 cents, rest 50, odd, so
    // 12400; 12450 has 124 cents, even, and becomes 12400 too; -12350 becomes -12400.
    const int64_t cents = scaled / 100;
    const int64_t rest = scaled % 100;
    const int64_t magnitude = rest < 0 ? -rest : rest;
    const int64_t away = rest < 0 ? -1 : 1;
    if (magnitude > 50 || (magnitude == 50 && cents % 2 != 0)) return (cents + away) * 100;
    return cents * 100;
}

// How a column is written, fixed once per run.
enum class BackupKind : uint8_t { Coded, Text, Number, Float, Currency, Date, Memo, Unknown };

BackupKind KindOf(const platform::TField& field) {
    using namespace platform;
    switch (field.DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
        // The name is looked at for string columns only. A column called TIN that holds an integer
        // is written as a plain number, and the restore makes the same distinction by type.
        return IsShiftCodedColumn(field.FieldName()) ? BackupKind::Coded : BackupKind::Text;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
        return BackupKind::Number;
    case ftFloat:
        return BackupKind::Float;
    case ftCurrency:
        return BackupKind::Currency;
    case ftDate:
    case ftDateTime:
        return BackupKind::Date;
    case ftMemo:
    case ftFmtMemo:
        return BackupKind::Memo;
    default:
        // A type not listed above still keeps its place in the line, so the values after it stay
        // under their own headings.
        return BackupKind::Unknown;
    }
}

// "mm/dd/yyyy" of a date of years 1 to 9999.
std::string DateText(platform::TDateTime value) {
    int year = 0;
    int month = 0;
    int day = 0;
    platform::DecodeDate(value, year, month, day);
    // Year 0 means that the date could not be split into a year of four digits, so the general
    // formatter takes over. The digit arithmetic below relies on a real year, month and day.
    if (year == 0) return platform::FormatDateTime(kDateFormat, value, platform::USFormatSettings());
    std::string text = "00/00/0000";
    text[0] = static_cast<char>('0' + month / 10);
    text[1] = static_cast<char>('0' + month % 10);
    text[3] = static_cast<char>('0' + day / 10);
    text[4] = static_cast<char>('0' + day % 10);
    // Fills the year from its last digit backwards, which gives early years their leading zeros:
    // 2024 puts 4, 2, 0, 2 at positions 9 to 6, and 987 gives "0987". The slashes at positions 2
    // and 5 come from the template.
    for (int at = 9; at >= 6; --at, year /= 10) text[static_cast<size_t>(at)] = static_cast<char>('0' + year % 10);
    return text;
}

std::string ReadableValue(const platform::TField& field, BackupKind kind, BackupCurrency currency,
                          BackupEmptyAmounts emptyAmounts) {
    using namespace platform;
    switch (kind) {
    case BackupKind::Coded:
        // The blanks are trimmed before the shift, because padding would otherwise be encoded
        // together with the number.
        return datamodel::ShiftEncode(TrimView(field.AsString()), kBackupSeed);
    case BackupKind::Text: {
        std::string text = field.AsString();
        datamodel::ReplaceNbsp(text);
        const std::string_view trimmed = TrimView(text);
        // Tested after the no-break spaces became blanks, so a text made up of those alone counts
        // as emptied as well. The null test keeps a text that was never written apart from it:
        // that one is written as nothing.
        if (trimmed.empty() && emptyAmounts == BackupEmptyAmounts::Empty && !field.IsNull())
            return std::string(kEmptiedText);
        if (trimmed.size() == text.size()) return text;
        return std::string(trimmed);
    }
    case BackupKind::Number:
        // Integers and flags are written as the export writes them.
        return ReturnExportValueText(field, false);
    case BackupKind::Float:
        return FloatToStr(field.AsFloat());
    case BackupKind::Currency: {
        // Only a form that tells empty from 0 stops here. For the others a null amount goes on
        // through AsCurrency like a stored one.
        if (emptyAmounts == BackupEmptyAmounts::Empty && field.IsNull()) return {};
        const int64_t amount = field.AsCurrency();
        return CurrToStr(currency == BackupCurrency::Rounded ? RoundToCents(amount) : amount);
    }
    case BackupKind::Date:
        return field.IsNull() ? std::string() : DateText(field.AsDateTime());
    case BackupKind::Memo:
        return field.IsNull() ? std::string() : JoinMemoLines(field.AsString());
    case BackupKind::Unknown:
        break;
    }
    return std::string(kUnknownValue);
}

std::string UnreadableValue(const platform::TField& field) {
    using namespace platform;
    // Decides by the field's type alone and does not touch the value again, since this runs while
    // the error of the first read is being handled. Types without a line here, such as dates,
    // flags and texts, become an empty value.
    switch (field.DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
        return "0";
    case ftFloat:
    case ftCurrency:
        return std::string(kUnreadableAmount);
    default:
        return {};
    }
}

std::string ValueText(const platform::TField& field, BackupKind kind, BackupCurrency currency,
                      BackupEmptyAmounts emptyAmounts) {
    // One unreadable value costs only itself: the row and the rest of the file are still written.
    // Exceptions that do not derive from std::exception are not held back here and end the run.
    try {
        return ReadableValue(field, kind, currency, emptyAmounts);
    } catch (const std::exception&) {
        // A value that cannot be read writes the type's fallback.
        return UnreadableValue(field);
    }
}

std::string HeaderName(std::string_view column) { return platform::AnsiUpperCase(column); }

// The stored text of a plain text column is read into the stack up to this
// size; longer columns go the general way.
constexpr int kStackTextSize = 256;

// How a row's column is read, fixed once per run: a text or currency column
// of the data set's own classes is read once from the record and written
// straight into the line; any other through ValueText.
enum class BackupRead : uint8_t { Missing, PlainText, PlainCurrency, General };

BackupRead ReadOf(const platform::TField* field, BackupKind kind) {
    using namespace platform;
    if (field == nullptr) return BackupRead::Missing;
    // The exact class is compared, not just a base class, because a derived field could read its
    // value in its own way, which the short path would bypass. The size must stay below
    // kStackTextSize: a column of 255 bytes is read into the stack buffer, one of 256 goes through
    // ValueText.
    if (kind == BackupKind::Text && (field->DataType() == ftString || field->DataType() == ftFixedChar) &&
        typeid(*field) == typeid(TStringField) && field->DataSize() < kStackTextSize)
        return BackupRead::PlainText;
    // Shift-coded columns have their own kind and so never qualify for either short path.
    if (kind == BackupKind::Currency &&
        (typeid(*field) == typeid(TFloatField) || typeid(*field) == typeid(TCurrencyField)))
        return BackupRead::PlainCurrency;
    return BackupRead::General;
}

// A text column's value as ReadableValue writes it (no-break spaces made
// blanks, then trimmed; an emptied text as kEmptiedText as `emptyAmounts`
// says), appended to `line` as comma text.
void AppendPlainText(std::string& line, const platform::TField& field, BackupEmptyAmounts emptyAmounts) {
    char buffer[kStackTextSize + 1];
    // Clears one byte more than the field can deliver, so the text is ended by a zero even when it
    // fills the column. ReadOf has made sure that this many bytes fit in the buffer.
    std::memset(buffer, 0, static_cast<size_t>(field.DataSize()) + 1);
    try {
        // False means null. Nothing is appended then, and as the caller has already written the
        // comma, the column stays empty but keeps its place.
        if (!field.GetData(buffer)) return;
    } catch (const std::exception&) {
        return; // a text that cannot be read is written empty
    }
    const size_t length = strnlen(buffer, static_cast<size_t>(field.Size()));
    // The byte is compared as unsigned because char may be signed, and then 160 would read as -96
    // and never match.
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(buffer[i]) == 160) buffer[i] = ' ';
    const std::string_view text = platform::TrimView(std::string_view(buffer, length));
    // A null has already returned above, so an empty text here is one that was stored and holds
    // blanks only. That is the case kEmptiedText stands for.
    datamodel::AppendCommaTextValue(line,
                                    text.empty() && emptyAmounts == BackupEmptyAmounts::Empty ? kEmptiedText : text);
}

// A currency column's value as ReadableValue writes it (0 when null, or
// nothing as `emptyAmounts` says; rounded to cents for the returns),
// appended to `line` as comma text.
void AppendPlainCurrency(std::string& line, const platform::TField& field, BackupCurrency currency,
                         BackupEmptyAmounts emptyAmounts) {
    int64_t amount = 0;
    // The conversion to currency is inside the try as well as the read, so a stored number it
    // refuses gets the fallback too. A null leaves the amount at 0 unless the form keeps empty
    // amounts.
    try {
        double stored = 0;
        if (field.GetData(&stored))
            amount = platform::DoubleToCurrency(stored);
        else if (emptyAmounts == BackupEmptyAmounts::Empty)
            return;
    } catch (const std::exception&) {
        line += kUnreadableAmount;
        return;
    }
    if (currency == BackupCurrency::Rounded) amount = RoundToCents(amount);
    char digits[platform::kCurrCharsSize];
    // The digits go into a stack buffer and their length comes from the returned end, which spares
    // a string for each amount of each row. The separator is the United States one whatever the
    // system is set to, so the restore can read the file on another machine.
    const char* end = platform::CurrToChars(digits, amount, platform::USFormatSettings().DecimalSeparator);
    datamodel::AppendCommaTextValue(line, std::string_view(digits, static_cast<size_t>(end - digits)));
}

void WriteRows(platform::TDataSet& rows, std::span<const std::string> columns, BackupCurrency currency,
               BackupEmptyAmounts emptyAmounts, std::string_view voidColumn, const FormFileStep& step,
               clients::ExportFileWriter& file, FormFileTotals& totals) {
    datamodel::CommaTextLine line;
    // Every requested column gets a heading, even one the data set lacks. Its values are then "?",
    // so headings and values always match in number.
    for (const std::string& column : columns) line.Add(HeaderName(column));
    file.WriteLine(line.Text());

    struct Column {
        const platform::TField* Field;
        BackupKind Kind;
        BackupRead Read;
    };
    // The plan holds plain pointers to the fields, so the data set must stay open with the same
    // fields until the last row is written.
    std::vector<Column> plan;
    plan.reserve(columns.size());
    for (const std::string& column : columns) {
        const platform::TField* field = rows.FindField(column);
        const BackupKind kind = field != nullptr ? KindOf(*field) : BackupKind::Unknown;
        plan.push_back({field, kind, ReadOf(field, kind)});
    }

    // The void flag found once, as the columns are (IsVoidRow's test on it).
    const platform::TField* voidField = FindRoleField(rows, voidColumn);
    // A flag field reads false when null: one read answers both questions.
    const bool voidIsFlag = voidField != nullptr && typeid(*voidField) == typeid(platform::TBooleanField);

    // Each row's line is built in this one buffer, as CommaTextLine joins
    // the values.
    std::string text;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Asked before the void test, so rows that are left out also move the progress on and give
        // a chance to cancel. The lines written so far are for WriteFormTextFile to deal with;
        // here only the flag is set.
        if (step && !step(totals)) {
            totals.Cancelled = true;
            return;
        }
        // For a void column that is not a flag field, null is ruled out before the value is read
        // as a Boolean. Such a row counts as not void and is written.
        if (voidField != nullptr && (voidIsFlag || !voidField->IsNull()) && voidField->AsBoolean()) {
            ++totals.Excluded;
            continue;
        }
        text.clear();
        bool first = true;
        for (const Column& column : plan) {
            // The comma goes before every value but the first, whether or not the value is empty:
            // "A", null and "B" give A,,B.
            if (!first) text += ',';
            first = false;
            switch (column.Read) {
            case BackupRead::Missing: text += kUnknownValue; break;
            case BackupRead::PlainText: AppendPlainText(text, *column.Field, emptyAmounts); break;
            case BackupRead::PlainCurrency: AppendPlainCurrency(text, *column.Field, currency, emptyAmounts); break;
            case BackupRead::General:
                datamodel::AppendCommaTextValue(text, ValueText(*column.Field, column.Kind, currency, emptyAmounts));
                break;
            }
        }
        // A line of one empty value is written as two double quotes
        // (datamodel/comma_text.h).
        if (plan.size() == 1 && text.empty())
            file.WriteLine("\"\"");
        else
            file.WriteLine(text);
        // Counted only after the line was handed over, so the progress step sees the rows already
        // written and not the current one.
        ++totals.Processed;
    }
}

} // namespace
} // namespace form_backup_file

bool IsShiftCodedColumn(std::string_view name) {
    // The backup and the restore both decide by this list. A name added or taken away here
    // therefore changes how backups written earlier are read back.
    for (std::string_view coded : form_backup_file::kShiftCodedColumns)
        if (platform::AnsiSameText(coded, name)) return true;
    return false;
}

std::vector<std::string> BackupColumns(const platform::TDataSet& rows) {
    std::vector<std::string> columns;
    for (int i = 0; i < rows.FieldCount(); ++i) {
        const platform::TField& field = rows.Fields()[i];
        // The automatic key is left out because it belongs to the row in this table; a restored
        // row is appended and gets a new one.
        if (field.FieldKind() == platform::fkData && field.DataType() != platform::ftAutoInc)
            columns.push_back(field.FieldName());
    }
    return columns;
}

std::vector<std::string> BackupColumns(const platform::TDataSet& rows, std::span<const std::string_view> order) {
    if (order.empty()) return BackupColumns(rows);
    std::vector<std::string> columns;
    columns.reserve(order.size());
    // The result carries the spelling of the table, not of the description. A name given twice in
    // the order appears twice in the result.
    for (std::string_view name : order)
        if (const platform::TField* field = rows.FindField(name);
            field != nullptr && field->FieldKind() == platform::fkData && field->DataType() != platform::ftAutoInc)
            columns.push_back(field->FieldName());
    return columns;
}

std::string BackupFileExtension(std::string_view returnTypeCode) {
    return datamodel::PadLeftZeros(3, returnTypeCode);
}

std::string BackupFileName(const datamodel::ProgramValues& program, std::string_view formName,
                           std::string_view extension) {
    // Nothing is put between the prefix and the form name, so a folder or an underscore has to be
    // part of the prefix already.
    std::string name = program.ClientFilePrefix;
    name.append(formName).append(".").append(extension);
    return name;
}

std::string BackupValueText(const platform::TField& field, BackupCurrency currency) {
    // Takes the general path for every column and always writes a null amount as 0, so it does not
    // show what a form that keeps empty amounts writes.
    return form_backup_file::ValueText(field, form_backup_file::KindOf(field), currency, BackupEmptyAmounts::Zero);
}

std::string JoinMemoLines(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r') {
            // Steps over the LF of a CR LF pair so that the pair gives one mark. "A\r\nB" becomes
            // "A^~^~B", while an LF followed by a CR counts as two breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            joined += kBackupLineBreak;
        } else if (ch == '\n') {
            joined += kBackupLineBreak;
        } else {
            joined += ch;
        }
    }
    return joined;
}

FormFileTotals WriteBackupFile(platform::TDataSet& returns, const std::string& fileName,
                               std::span<const std::string> columns, std::string_view voidColumn,
                               platform::ui::Dialogs& dialogs, const FormFileStep& step,
                               BackupEmptyAmounts emptyAmounts) {
    // The callback refers to the parameters of this call and is meant to run only while the call
    // lasts. Rounding is fixed here: returns are always written in whole cents.
    return WriteFormTextFile(returns, fileName, dialogs, [&](clients::ExportFileWriter& file, FormFileTotals& totals) {
        form_backup_file::WriteRows(returns, columns, BackupCurrency::Rounded, emptyAmounts, voidColumn, step, file,
                                    totals);
    });
}

FormFileTotals WriteBackupFileACA(platform::TDataSet& details, const std::string& fileName,
                                  std::span<const std::string> columns, platform::ui::Dialogs& dialogs,
                                  const FormFileStep& step) {
    return WriteFormTextFile(details, fileName, dialogs, [&](clients::ExportFileWriter& file, FormFileTotals& totals) {
        // The empty void column means that no row is left out, so Excluded stays 0 for a detail
        // backup.
        form_backup_file::WriteRows(details, columns, BackupCurrency::Exact, BackupEmptyAmounts::Zero, {}, step, file,
                                    totals);
    });
}

} // namespace formkit
