// Posting the result codes of a bulk TIN matching response into the
// returns: for each response row whose code is not "5" (a duplicate
// request, which the next request file sends again) the return table named
// by its account gets the code in BULKTINRESULT on the rows with its
// BULKTINID, TIN type and TIN; in real-time mode the shared table RECIPIENT
// gets it too on the rows with that TIN type and TIN. All of it runs in one
// transaction of the year database, committed at the end.
//
// The table name is checked first (bulk_tin_response_return_table.h) and
// every value is bound as a parameter. A row whose table does not check out
// or whose statement fails is reported back with its reason and the run
// goes on; what was posted stays committed. An exception from outside the
// statements (the progress callback, say) commits what was posted and then
// passes on.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zod {
class TZODTable;
} // namespace zod

namespace datamodel {

class TQLDM;

// What posting needs of one response row.
struct BulkTinPostingRow {
    int32_t Counter = 0; // the row's natural order id
    std::string Recipient;
    std::string FormId;
    std::string ClientId;
    int32_t BulkTinId = 0;
    std::string TinType; // "1", "2" or "3"
    std::string Tin;
    std::string ResultCode;
};

// A row that could not be posted (or whose RECIPIENT update failed).
struct BulkTinPostingFailure {
    int32_t Counter = 0;
    std::string Recipient;
    std::string TableName; // the table the statement was for; the account's prefix + client id when unchecked
    std::string Reason;    // the check's problem or the engine's message
};

struct BulkTinPostingResult {
    int32_t Posted = 0;        // rows whose return-table statement ran
    int32_t NoReturnFound = 0; // of those, rows that matched no return
    int32_t LeftForResend = 0; // rows with code "5", left alone
    std::vector<BulkTinPostingFailure> Failures;
};

// Called after each row with the number of rows done; may raise to stop.
using BulkTinPostingProgress = std::function<void(int32_t rowsDone)>;

// The rows of the open response table (bulk_tin_response_table.h) from
// its first, in its current order and filter; the table ends on its first
// row.
std::vector<BulkTinPostingRow> BulkTinPostingRows(zod::TZODTable& responseTable);

// Posts `rows` into `dataModule`'s year database as described above;
// `realTimeMode` is the preference PrefRealTimeMode. A transaction already
// running is joined and ended by the commit. Raises the engine's error when
// the transaction cannot start or commit.
BulkTinPostingResult PostBulkTinResults(TQLDM& dataModule, std::span<const BulkTinPostingRow> rows,
                                        bool realTimeMode, const BulkTinPostingProgress& progress = {});

class BulkTinResponseTable;

// Posts the rows of a loaded response (BulkTinPostingRows, then
// PostBulkTinResults) with the module's dialogs and PrefRealTimeMode.
// While IRS matches are suppressed nothing is posted: ErrorAbort "Cannot
// post while "IRS matches are suppressed"" (the error box, then
// platform::EAbort). The table ends on its first row.
BulkTinPostingResult PostBulkTinResponse(TQLDM& dataModule, BulkTinResponseTable& response,
                                         const BulkTinPostingProgress& progress = {});

// The closing text of a posting run: "Posting complete" when every row
// went in; otherwise that, CR LF CR LF, "<n> response(s) could not be
// posted:" and one line per failed row, "Record <k> (<name>) <table>:
// <reason>", the first 20 of them and then "... and <m> more".
std::string BulkTinPostingMessage(const BulkTinPostingResult& result);

} // namespace datamodel
