// What the form window's commands do to the detail rows of a master/detail
// form (form_detail.h) without a window: the detail table of a client, the
// rows of one return deleted with it, the table emptied with the returns,
// the rows of carried returns copied under their new keys (import of
// another client, roll forward), and the detail backup restored after the
// returns' so that no row is left without its return.
//
// Each works through cursors of its own on the named tables; none starts
// or ends a transaction unless it says so: the caller's transaction holds
// the change together with the returns'. No Qt; the thread that owns the
// database session (the user-interface thread).
#pragma once

#include "formkit/files/form_backup_restore.h"
#include "formkit/description/form_detail.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class TDataSet;
} // namespace platform

namespace formkit {

struct FormDescription;

// The detail table of `form` for `clientId` (the block's prefix + the id);
// empty for a form without detail rows.
std::string DetailTableName(const FormDescription& form, std::string_view clientId);

// Deletes every row of the year database's table `tableName` whose link
// column holds `key`; an empty key deletes nothing. Answers the rows
// deleted; the engine's errors pass on.
int32_t DeleteDetailRows(const DetailBlock& detail, const std::string& tableName, std::string_view key);

// Deletes every row of the year database's table `tableName`.
void EmptyDetailRows(const std::string& tableName);

// Deletes the current return of `returns` (browse state) and its detail
// rows in one transaction, which `transaction` starts and ends: a failure
// rolls both back and passes on.
void DeleteReturnWithDetails(const DetailBlock& detail, platform::TDataSet& returns, const std::string& tableName,
                             const RestoreTransaction& transaction);

// The keys of the returns carried by a copy: the source return's key ->
// the new return's key.
using CarriedKeys = std::map<std::string, std::string>;

// Where a copy of detail rows reads and writes: database and table names.
struct DetailCopy {
    std::string SourceDatabase;
    std::string SourceTable;
    std::string TargetDatabase;
    std::string TargetTable;
    // Fields never copied beside the auto-increment key and the link.
    std::span<const std::string_view> Skipped = {};
    // The only fields copied beside the link (empty: all but the skipped
    // ones), and those of them copied upper-cased.
    std::span<const std::string_view> Carried = {};
    std::span<const std::string_view> UpperCased = {};
};

// Appends to the target a copy of every source row whose link is a key of
// `keys`, carrying the new key in its link and every other field of the
// same name; a row of a return that was not carried stays behind, and a
// row the target refuses is left out; a source database without the
// table gives none. Answers the rows copied.
int32_t CopyDetailRows(const DetailBlock& detail, const DetailCopy& copy, const CarriedKeys& keys);

// A step for each return a run carries (roll_forward_run.h): notes its
// source's key -> its new key in `keys`, which must outlive the step.
std::function<void(const platform::TDataSet& source, const platform::TDataSet& target)> CarriedKeysInto(
    const DetailBlock& detail, CarriedKeys& keys);

// The roll forward of the detail rows: the rows of the carried returns in
// the prior year's table `tableName` (database `priorDatabase`) copied
// under their new returns' keys into the year database's table of the
// same name (CopyDetailRows), the `skipped` columns left at a new row's
// values. Answers the rows copied.
int32_t RollDetailRowsForward(const DetailBlock& detail, const std::string& priorDatabase,
                              const std::string& tableName, const CarriedKeys& keys,
                              std::span<const std::string_view> skipped = {});

// The restore of a master/detail form's backup: `returns` restores the
// returns (restore as form_backup_restore.h), then the detail backup
// `detailFile` (when it holds rows) into `detailTable`, all in one
// transaction of `transaction`. Emptying the returns empties the detail
// table too; of the detail file only the rows of returns this restore
// added are kept, so no restored row lacks its return and no return gets
// its rows twice. A cancel or a failure rolls everything back.
RestoreTotals RestoreWithDetails(const DetailBlock& detail, const RestoreRequest& returns,
                                 const std::string& detailFile, const std::string& detailTable,
                                 const RestoreTransaction& transaction, platform::ui::Dialogs& dialogs,
                                 const RestoreWarning& warn, const RestoreStep& step = {});

// The detail backup's file beside the returns' backup `returnsFile`: its
// extension replaced by the block's.
std::string DetailBackupFileOf(const DetailBlock& detail, std::string_view returnsFile);

} // namespace formkit
