// File > Restore of a form window (see form_backup_restore.h).
#include "formkit/files/form_backup_restore.h"

#include "clients/client_text_import_lines.h"
#include "datamodel/comma_text.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/files/print_and_mail_file.h"
#include "platform/base/format.h"
#include "platform/dataset/field.h"
#include "platform/dataset/field_type.h"
#include "platform/datetime/date_time_text.h"
#include "platform/datetime/number_text.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "quillory/tax_year.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace formkit {
namespace form_backup_restore {
namespace {

// Reads a backup or a Print and Mail file back into a form's table, giving each row the requested
// client's id in place of the one in the file. RestoreBackupFile reads the heading and the first
// row before it touches the table, then has RestoreRun match the headings to fields and insert one
// row per line. Emptying the table and inserting share one transaction, so a cancel or an error
// takes both back. A value that cannot be read adds a warning and does not stop the run.
constexpr std::string_view kClientIdColumn = "Id";
constexpr std::string_view kPrintAndMailFirstColumn = "FormType";
constexpr std::string_view kCrLf = "\r\n";

enum class ValueKind : uint8_t { Text, Coded, Integer, Boolean, Float, Currency, Date, Memo, ClientId, Skip };

// How the values of one column of the file are stored.
struct Column {
    std::string Name;
    platform::TField* Field = nullptr;
    ValueKind Kind = ValueKind::Skip;
};

ValueKind KindOf(const platform::TField& field, bool decodeTins) {
    using namespace platform;
    // Tested before anything else, so the id in the file is never stored, whatever the type of the
    // column. Insert sets the id of the requested client instead.
    if (AnsiSameText(field.FieldName(), kClientIdColumn)) return ValueKind::ClientId;
    if (field.FieldKind() != fkData) return ValueKind::Skip;
    switch (field.DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
        // A Print and Mail file carries these columns as plain text, so its values must not be
        // shifted back. The flag is false for such a file.
        return decodeTins && IsShiftCodedColumn(field.FieldName()) ? ValueKind::Coded : ValueKind::Text;
    case ftSmallint:
    case ftInteger:
    case ftWord:
        return ValueKind::Integer;
    case ftBoolean:
        return ValueKind::Boolean;
    case ftFloat:
        return ValueKind::Float;
    case ftCurrency:
        return ValueKind::Currency;
    case ftDate:
    case ftDateTime:
        return ValueKind::Date;
    case ftMemo:
    case ftFmtMemo:
        return ValueKind::Memo;
    default:
        // This includes the automatic key: when a file names it, its values are passed over
        // without a warning.
        return ValueKind::Skip;
    }
}

bool IsPrintAndMailFilerColumn(std::string_view name) {
    // These columns describe the filer and are expected to be absent from the form's table, so
    // Plan stays silent about them. The first column is among them because it only marks the kind
    // of file.
    if (platform::AnsiSameText(name, kPrintAndMailFirstColumn)) return true;
    for (std::string_view filer : PrintAndMailFilerColumns())
        if (platform::AnsiSameText(name, filer)) return true;
    return platform::AnsiSameText(name, "PayerRTN") || platform::AnsiSameText(name, "PSEStatus") ||
           platform::AnsiSameText(name, "EPFStatus");
}

std::string SplitMemoLines(std::string_view text) {
    std::string memo;
    memo.reserve(text.size());
    size_t from = 0;
    // Each search starts behind the mark just replaced. In "A^~^~B" the mark is at 1, so "A" and a
    // CR LF are added and the search goes on at 5, leaving "B" for the end. Breaks that were a
    // lone CR or LF before the backup come back as CR LF.
    for (size_t at = text.find(kBackupLineBreak); at != std::string_view::npos;
         at = text.find(kBackupLineBreak, from)) {
        memo.append(text.substr(from, at - from)).append(kCrLf);
        from = at + kBackupLineBreak.size();
    }
    memo.append(text.substr(from));
    return memo;
}

// Restores the lines of one file into `table`; the caller holds the
// transaction.
class RestoreRun {
public:
    // Keeps references to all three arguments, so they must live as long as the run.
    RestoreRun(zod::TZODTable& table, const RestoreRequest& request, const RestoreWarning& warn)
        : table_(table), request_(request), warn_(warn) {}

    void Plan(const std::vector<std::string>& header) {
        // The kind of file is told by its first heading alone, and this has to be known before the
        // columns are planned, as it decides whether they are decoded.
        const bool printAndMail =
            !header.empty() && platform::AnsiSameText(header.front(), kPrintAndMailFirstColumn);
        for (const std::string& name : header) {
            Column column{name, table_.FindField(name), ValueKind::Skip};
            if (column.Field != nullptr)
                column.Kind = KindOf(*column.Field, !printAndMail);
            else if (!(printAndMail && IsPrintAndMailFilerColumn(name)))
                Warn(platform::Format("Column %s is not in the table; its values were not restored", name));
            // A column without a field is kept as Skip and not dropped, because Insert pairs
            // values and columns by position. Without it, every later value would land one column
            // too early.
            columns_.push_back(std::move(column));
        }
        // Looked up in the table, not in the heading, so the client id is set even when the file
        // has no such column.
        clientId_ = table_.FindField(kClientIdColumn);
    }

    // Inserts the row of `values`, read from line `lineNumber`.
    void Insert(const std::vector<std::string>& values, uint32_t lineNumber) {
        lineNumber_ = lineNumber;
        table_.Append();
        // Must follow Append, which starts the new empty row that this and the values below are
        // written to.
        if (clientId_ != nullptr) clientId_->SetAsString(request_.ClientId);
        // A line with fewer values than headings leaves the remaining fields as Append made them,
        // without a warning. Surplus values have no column and are only reported.
        const size_t count = std::min(values.size(), columns_.size());
        for (size_t i = 0; i < count; ++i) Store(columns_[i], values[i]);
        if (values.size() > columns_.size())
            Warn(platform::Format("Line %u holds %d values; the file has %d columns", lineNumber_,
                                  static_cast<int32_t>(values.size()), static_cast<int32_t>(columns_.size())));
        // An error here passes out with the row still pending; RestoreBackupFile then cancels the
        // row and rolls back.
        table_.Post();
    }

    int32_t Warnings() const noexcept { return warnings_; }

private:
    void Warn(const std::string& line) {
        // Counted even when the caller gave no callback, so the total is right either way.
        ++warnings_;
        if (warn_) warn_(line);
    }
    void NotStored(const Column& column, std::string_view value) {
        Warn(platform::Format("Line %u: the value \"%s\" of %s could not be restored", lineNumber_, value,
                              column.Name));
    }

    void StoreText(const Column& column, const std::string& value, std::string_view written) {
        platform::TField& field = *column.Field;
        // The warning quotes the text as it stands in the file, which for a coded column is the
        // shifted text and not the decoded number. The length, however, is that of the decoded
        // value.
        if (field.DataType() == platform::ftString && field.Size() > 0 &&
            value.size() > static_cast<size_t>(field.Size()))
            Warn(platform::Format("Line %u: the value \"%s\" of %s was cut to %d characters", lineNumber_,
                                  written, column.Name, field.Size()));
        field.SetAsString(value);
    }

    void Store(const Column& column, const std::string& value) {
        using namespace platform;
        switch (column.Kind) {
        case ValueKind::Skip:
        case ValueKind::ClientId:
            return;
        case ValueKind::Text:
            StoreText(column, value, value);
            return;
        case ValueKind::Coded:
            StoreText(column, datamodel::ShiftDecode(value, kBackupSeed), value);
            return;
        case ValueKind::Integer: {
            int32_t number = 0;
            // An empty value is accepted silently, while any other text that is not an integer is
            // reported.
            if (!TryStrToInt(value, number) && !value.empty()) NotStored(column, value);
            column.Field->SetAsInteger(number);
            return;
        }
        case ValueKind::Boolean:
            // Only a capital "X", as the backup writes it, sets the flag. A small "x" or "1" is
            // reported and stored as not set.
            if (!value.empty() && value != "X") NotStored(column, value);
            column.Field->SetAsBoolean(value == "X");
            return;
        case ValueKind::Float: {
            std::string text = value;
            datamodel::StripCommas(text);
            long double number = 0;
            // The decimal point is given explicitly, so the system's settings do not matter. With
            // the commas gone, "1,234.5" is read as 1234.5.
            if (!TryStrToFloat(text, number, '.')) {
                number = 0;
                if (!text.empty()) NotStored(column, value);
            }
            column.Field->SetAsFloat(static_cast<double>(number));
            return;
        }
        case ValueKind::Currency: {
            // Comes before the ZeroCurrency rule below, so for a form that keeps empty amounts an
            // empty one stays null and does not become 0, even when amounts are to be zeroed.
            if (request_.KeepEmptyAmounts && platform::TrimView(value).empty()) {
                column.Field->Clear();
                return;
            }
            std::string text = value;
            datamodel::StripCommas(text);
            int64_t amount = 0;
            if (!TryStrToCurr(text, amount)) {
                amount = 0;
                if (!text.empty()) NotStored(column, value);
            }
            // The value is parsed even when 0 will be stored, so an unreadable amount is still
            // reported.
            column.Field->SetAsCurrency(request_.ZeroCurrency ? 0 : amount);
            return;
        }
        case ValueKind::Date: {
            TDateTime date = 0;
            // Unlike a number, a date that is empty or unreadable is not set at all, and the field
            // stays as Append left it.
            if (TryStrToDate(value, date))
                column.Field->SetAsDateTime(date);
            else if (!value.empty())
                NotStored(column, value);
            return;
        }
        case ValueKind::Memo:
            column.Field->SetAsString(SplitMemoLines(value));
            return;
        }
    }

    zod::TZODTable& table_;
    const RestoreRequest& request_;
    const RestoreWarning& warn_;
    // In the order of the heading: the entry at an index belongs to the value at the same index of
    // each line.
    std::vector<Column> columns_;
    platform::TField* clientId_ = nullptr;
    uint32_t lineNumber_ = 0;
    int32_t warnings_ = 0;
};

// Deletes every row of `table`, `goesOn` asked before the first one and
// after every kRestoreEmptyStepRows; false when it answered so.
bool EmptyInSteps(zod::TZODTable& table, const std::function<bool()>& goesOn) {
    int32_t deleted = 0;
    table.First();
    while (!table.Eof()) {
        // The counter is compared before it goes up, so the question comes at row 0 and then at
        // each full step. A table without rows is never asked about.
        if (deleted++ % kRestoreEmptyStepRows == 0 && !goesOn()) return false;
        // Delete leaves the cursor on the row that follows, so there is no call to Next; with one,
        // every second row would be left behind.
        table.Delete();
    }
    return true;
}

void CancelQuietly(zod::TZODTable& table) {
    try {
        // A row that failed in Insert is still in insert state. Errors of the cancel are swallowed
        // so that the caller can roll back and pass on the first error, which tells the user what
        // went wrong.
        if (table.State() == platform::dsInsert || table.State() == platform::dsEdit) table.Cancel();
    } catch (...) {
        // The rollback that follows undoes the row either way.
    }
}

} // namespace
} // namespace form_backup_restore

RestoreDialogSetup PrepareRestoreDialog(const datamodel::ProgramValues& program, std::string_view formName,
                                        std::string_view returnTypeCode) {
    const std::string e = BackupFileExtension(returnTypeCode);
    const std::string form(formName);
    RestoreDialogSetup setup;
    // The filter is a chain of description and mask pairs parted by "|". For code "NE" the
    // extension is "0NE", so the second pair ends in "*.0NE" and takes the backups of any year.
    setup.Filter = std::string(quillory::kTaxYear) + " " + form + " Backup files (*." + e + ") |" +
                   std::string(quillory::kYearDatabaseAlias) + "*." + e + "|Any " + form + " Backup file (*." + e +
                   ") |*." + e;
    if (program.PrefRealTimeMode) {
        setup.FilterIndex = 1;
        setup.Folder = program.PrefClientBackupFolder;
    } else {
        setup.Filter += "|" + form + " Print and Mail file (" + e + "_*.txt) |" + e + "_*.txt";
        // Counted from 1. Entry 3 exists only because the line above has just added it, so the two
        // must change together.
        setup.FilterIndex = 3;
        setup.Folder = program.PMailFolder;
    }
    return setup;
}

std::string RestoreFileEmptyMessage(std::string_view fileName) {
    std::string message(fileName);
    message += "\r\n\r\nFile is empty";
    return message;
}

void EmptyRestoreTable(const std::string& databaseName, const std::string& tableName) {
    zod::TZODQuery statement;
    statement.SetDatabaseName(databaseName);
    // There is no condition, so the rows of every client go, in one statement that cannot be
    // cancelled part way. RestoreBackupFile does not use this; it empties in steps.
    statement.SetSQL("DELETE FROM \"" + tableName + "\"");
    statement.ExecSQL();
}

RestoreTotals RestoreBackupFile(const RestoreRequest& request, const RestoreTransaction& transaction,
                                platform::ui::Dialogs& dialogs, const RestoreWarning& warn,
                                const RestoreStep& step) {
    using namespace form_backup_restore;
    RestoreTotals totals;
    clients::ImportTextLines lines(request.FileName);
    std::string header;
    std::string line;
    // A file with only a heading counts as empty too. Checking this before the table is opened
    // means that such a file can never cause existing rows to be erased.
    if (!lines.Next(header) || !lines.Next(line))
        datamodel::ErrorAbort(dialogs, RestoreFileEmptyMessage(request.FileName));

    const std::vector<std::string> columns = datamodel::SplitCommaText(header);
    if (columns.empty()) datamodel::ErrorAbort(dialogs, RestoreFileEmptyMessage(request.FileName));

    zod::TZODTable table;
    table.SetDatabaseName(request.DatabaseName);
    table.SetTableName(request.TableName);
    table.Open();
    RestoreRun run(table, request, warn);
    // The headings are matched before the transaction starts, so warnings about unknown columns
    // come first, before any about single lines.
    run.Plan(columns);

    transaction.Start();
    try {
        const auto goesOn = [&step, &totals] {
            if (!step || step(totals)) return true;
            totals.Cancelled = true;
            return false;
        };
        // The table is emptied in steps, the first before anything is
        // deleted: the progress shows and Cancel is heard throughout.
        bool more = !request.EmptyFirst || EmptyInSteps(table, goesOn);
        std::vector<std::string> values;
        // The first pass uses the line read at the top; later ones use the line read at the end of
        // the loop. When emptying was cancelled, more is already false and the step is not asked
        // again.
        while (more && goesOn()) {
            datamodel::SplitCommaText(line, values);
            if (values.empty()) {
                ++totals.Skipped;
            } else {
                run.Insert(values, lines.LineCount());
                ++totals.Restored;
            }
            more = lines.Next(line);
        }
    } catch (...) {
        // The pending row is given up before the rollback, so that the table no longer holds a
        // half-filled row when its transaction ends.
        CancelQuietly(table);
        transaction.Rollback();
        throw;
    }
    if (totals.Cancelled) {
        transaction.Rollback();
        // The rows went with the rollback, so none count as restored. The counts of skipped lines
        // and warnings still tell what was seen before the cancel.
        totals.Restored = 0;
    } else {
        transaction.Commit();
    }
    totals.Warnings = run.Warnings();
    return totals;
}

} // namespace formkit
