// File > Restore of a form window: reads a per-form backup file
// (form_backup_file.h), or a print-and-mail file written with its header
// (print_and_mail_file.h), back into the current client's return table.
//
// Reading:
//   1. The first line gives the column names (any case); a file without a
//      line after it is refused: "<file>\r\n\r\nFile is empty".
//   2. Every further line is split as comma text; value i belongs to
//      column i. A blank line is skipped (it makes no return).
//   3. Strings of the columns TIN, TINTYPE, SSN and INSTIN are shift-decoded
//      with the backup seed (a print-and-mail file, whose header starts
//      with "FormType", holds them in clear); other strings are taken as
//      they are. Integers: the decimal text. Booleans: true exactly for
//      "X". Floats and currency: every "," removed, then the decimal text
//      (currency 0 when the request says ZeroCurrency; an empty currency
//      value leaves the column without a value when it says
//      KeepEmptyAmounts, else 0).
//      Dates: "mm/dd/yyyy". Memos: "^~^~" back to CR LF.
//   4. The column "Id" always takes the current client's id, so a backup
//      of one client restores into any other; the auto-increment key and
//      columns the table does not have are not restored.
//   5. Every row is inserted inside one transaction; emptying the table
//      first (on request: in steps of a few hundred rows, the first step
//      before anything is deleted, so that the progress shows and Cancel is
//      heard throughout) happens inside the same transaction. A restore
//      that fails or is cancelled rolls back: the table is as it was.
// A value that cannot be stored as written (a number or date that does
// not convert, a text longer than its column, a column the table lacks,
// values beyond the header's columns) does not stop the restore: the row
// gets the type's fallback (0, empty, the text cut to the column) and a
// line goes to the warning log.
//
// User-interface thread (the table's).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

// The open dialog of File > Restore.
struct RestoreDialogSetup {
    std::string Filter;
    int32_t FilterIndex = 1;
    std::string Folder;
};

// The restore dialog of `formName` with the type-of-return code
// `returnTypeCode` (E: the code zero-filled to 3): the filter
// "2024 <form> Backup files (*.E) |RA2024*.E|Any <form> Backup file (*.E)
// |*.E" and, when PrefRealTimeMode is off, "|<form> Print and Mail file
// (E_*.txt) |E_*.txt"; filter index 1 and PrefClientBackupFolder in
// real-time mode, else index 3 (the print-and-mail files) and PMailFolder.
RestoreDialogSetup PrepareRestoreDialog(const datamodel::ProgramValues& program, std::string_view formName,
                                        std::string_view returnTypeCode);

// The message of a backup without returns: `fileName` + "\r\n\r\nFile is
// empty".
std::string RestoreFileEmptyMessage(std::string_view fileName);

// The transaction a restore runs in (the data module's on the year
// database); each hook must be set.
struct RestoreTransaction {
    std::function<void()> Start;
    std::function<void()> Commit;
    std::function<void()> Rollback;
};

// What a restore reads and where it goes.
struct RestoreRequest {
    std::string FileName;
    // The return table: its database and table name (prefix + client id).
    std::string DatabaseName;
    std::string TableName;
    // The current client, written into "Id".
    std::string ClientId;
    // Deletes the table's rows first, inside the restore's transaction.
    bool EmptyFirst = false;
    // Every currency column restored as 0, whatever the file holds.
    bool ZeroCurrency = false;
    // An empty currency value leaves its column without a value (null): the
    // backup of a form whose empty amounts differ from 0
    // (BackupEmptyAmounts::Empty).
    bool KeepEmptyAmounts = false;
};

struct RestoreTotals {
    int32_t Restored = 0;
    // Blank lines passed over.
    int32_t Skipped = 0;
    // Lines sent to the warning log.
    int32_t Warnings = 0;
    bool Cancelled = false;
};

// How many rows the emptying deletes between two steps.
inline constexpr int32_t kRestoreEmptyStepRows = 256;

// Called before each line with the totals so far, and while the table is
// emptied before the first row is deleted and after every
// kRestoreEmptyStepRows;
// answers whether the restore goes on (false: cancel, everything rolled
// back).
using RestoreStep = std::function<bool(const RestoreTotals& sofar)>;
// Receives each warning line.
using RestoreWarning = std::function<void(std::string_view line)>;

// Deletes every row of the table `tableName` of the database
// `databaseName` in one statement, inside the caller's transaction when
// one is under way.
void EmptyRestoreTable(const std::string& databaseName, const std::string& tableName);

// Restores `request.FileName` (see the top of the file). A file without
// returns shows RestoreFileEmptyMessage through `dialogs` and raises the
// silent platform::EAbort, changing nothing. A file that cannot be read
// and an insert the table refuses roll the transaction back and pass their
// error on. Answers the totals.
RestoreTotals RestoreBackupFile(const RestoreRequest& request, const RestoreTransaction& transaction,
                                platform::ui::Dialogs& dialogs, const RestoreWarning& warn,
                                const RestoreStep& step = {});

} // namespace formkit
