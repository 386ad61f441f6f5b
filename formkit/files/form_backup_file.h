// The per-form backup file of a form window (File > Backup) and the detail
// backup of the 1095 windows: the returns of one client and one form as
// comma text (datamodel/comma_text.h), lines ended by CR LF, that the
// window's restore (form_backup_restore.h) reads back into the same table
// of any client.
//
//   line 1   the column names, upper-cased
//   then     one line per return whose void role is not set (the detail
//            backup, and a form without the role: every row), in the
//            data set's order,
//            one value per column:
//
//   column type                      value
//   string named TIN, TINTYPE, SSN   trimmed, then shift-coded with the
//   or INSTIN (any case)             backup seed (datamodel::ShiftEncode):
//                                    "987654321" -> "KKKKKKKKK"
//   any other string                 no-break spaces made blanks, trimmed;
//                                    one of blanks only (not null) one
//                                    blank in quotes for a form whose empty
//                                    amounts differ from 0
//   small integer, integer, word     decimal integer; "0" when unreadable
//   Boolean                          "X" when set, else empty
//   float                            shortest general decimal text;
//                                    "0.00" when unreadable
//   currency                         rounded to cents (a half to the even
//                                    cent; the detail backup does not
//                                    round), then the shortest general
//                                    decimal text ("1234.5", "0");
//                                    "0.00" when unreadable; a column
//                                    without a value "0", or empty for a
//                                    form whose empty amounts differ from
//                                    0 (BackupEmptyAmounts::Empty)
//   date, date-time                  "mm/dd/yyyy"; empty when empty
//   memo                             every line break (CR LF, lone CR,
//                                    lone LF) written as "^~^~"
//   any other type, unknown column   "?"
//
// The backup of a form is named ClientFilePrefix + form name + "." + the
// type-of-return code zero-filled to 3 ("RA2024_ACME_1099-NEC.0NE"); the
// 1095 windows write "5BM"/"5CM" (returns) and "5BD"/"5CD" (details).
//
// User-interface thread (the data set's); the functions keep no state.
#pragma once

// It declares platform::TDataSet and platform::ui::Dialogs as well.
#include "formkit/files/form_text_file.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel
namespace platform {
class TField;
} // namespace platform

namespace formkit {

// The seed of the character shift of TIN columns in backups; the same for
// writing and reading.
inline constexpr int kBackupSeed = 17;

// What a memo's line breaks become in a backup line.
inline constexpr std::string_view kBackupLineBreak = "^~^~";

// Whether column `name` is shift-coded: "TIN", "TINTYPE", "SSN" or
// "INSTIN", compared upper-case.
bool IsShiftCodedColumn(std::string_view name);

// The columns a window backs up: every stored field of `rows` except the
// auto-increment key (calculated and look-up fields are not stored), in
// field order.
std::vector<std::string> BackupColumns(const platform::TDataSet& rows);
// The columns of a form whose description names them (`order`, compared
// without regard to case): the field names of `rows` in that order, a
// name the table lacks left out; BackupColumns(rows) for an empty `order`.
std::vector<std::string> BackupColumns(const platform::TDataSet& rows, std::span<const std::string_view> order);

// The extension of a form's backup: `returnTypeCode` zero-filled on the
// left to 3 characters ("NE" -> "0NE").
std::string BackupFileExtension(std::string_view returnTypeCode);

// ClientFilePrefix + `formName` + "." + `extension`.
std::string BackupFileName(const datamodel::ProgramValues& program, std::string_view formName,
                           std::string_view extension);

// Whether a backup rounds currency to cents (the returns) or writes it
// exactly (the 1095 detail rows).
enum class BackupCurrency : uint8_t { Rounded, Exact };

// The backup value of `field` on its data set's current row (see the top
// of the file). Never raises for a value that cannot be read.
std::string BackupValueText(const platform::TField& field, BackupCurrency currency);

// A memo's text with every line break (CR LF, lone CR, lone LF) written as
// kBackupLineBreak.
std::string JoinMemoLines(std::string_view text);

// What a backup writes for an amount column that holds no value (null):
// 0, as for most forms, or nothing, for a form whose empty amounts mean
// something else than 0 (FormDataFiles::backupKeepsEmptyAmounts), which its
// restore reads back as empty. Such a form tells an emptied text too (one
// that holds only blanks, where a text never written holds no value; the
// tables store no empty text): it is written as kEmptiedText, one blank in
// quotes, which the restore stores as it is, and a text without a value as
// nothing.
enum class BackupEmptyAmounts : uint8_t { Zero, Empty };
inline constexpr std::string_view kEmptiedText = " ";

// Writes the backup of `returns` (an open data set) with `columns` into
// `fileName` (form_text_file.h: the old file stays after a cancel or a
// write failure; a write failure shows "Unable to write record. Disk may be
// full" and raises the silent platform::EAbort). Void returns (those whose
// `voidColumn`, the form's void role, is set) are left out and counted as
// excluded; a form without the role (empty) leaves none out.
FormFileTotals WriteBackupFile(platform::TDataSet& returns, const std::string& fileName,
                               std::span<const std::string> columns, std::string_view voidColumn,
                               platform::ui::Dialogs& dialogs, const FormFileStep& step = {},
                               BackupEmptyAmounts emptyAmounts = BackupEmptyAmounts::Zero);

// The detail backup of the 1095 windows: every row `details` shows (the
// caller detaches it from its master first), currency not rounded.
FormFileTotals WriteBackupFileACA(platform::TDataSet& details, const std::string& fileName,
                                  std::span<const std::string> columns, platform::ui::Dialogs& dialogs,
                                  const FormFileStep& step = {});

} // namespace formkit
