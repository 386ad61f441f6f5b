// The returns behind a bulk TIN matching response row when W-9 requests and
// first B-notices are printed: looking the return up (its account and the
// recipient's address lines for the form image) and stamping the date the
// notice went out (W9DATE, B1DATE) on it afterwards.
//
// The return table is checked against the form registry and table Client
// (bulk_tin_response_return_table.h) and every value is bound; the return
// is the one with the row's TIN and BULKTINID, or with the BULKTINID alone
// when the TIN is "000000000" or "123456789" (a TIN the IRS cannot have
// matched).
//
// User-interface thread only.
#pragma once

#include "platform/datetime/date_time.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace datamodel {

class TQLDM;
class BulkTinReturnTables;

// Which return a response row names.
struct BulkTinNoticeKey {
    std::string FormId;
    std::string ClientId;
    int32_t BulkTinId = 0;
    std::string Tin;
};

// What printing needs of the return.
struct BulkTinNoticeReturn {
    std::string TableName;
    std::string Account; // ACCOUNT of the return
    // Name1, Name2, Street, Street2 (none on W-2G), then Street3 for a
    // foreign address or else the city line (FormatCityStateZip40), each
    // trimmed; empty lines left out and the rest moved up.
    std::array<std::string, 6> RecipientLines;
    std::string Tin;
    int32_t BulkTinId = 0;
    std::optional<platform::TDateTime> B1Date; // none while no B-notice went out
};

// The dates a printed notice stamps.
enum class BulkTinNoticeStamp { W9, BNotice, W9AndBNotice };

// The return of `key`, from the first row found; none when the table does
// not check out, no row matches or a statement fails (never raises for
// those).
std::optional<BulkTinNoticeReturn> LookUpBulkTinNoticeReturn(TQLDM& dataModule, BulkTinReturnTables& tables,
                                                             const BulkTinNoticeKey& key);

// Sets W9DATE, B1DATE or both to now on the returns of `key`, in a
// transaction of its own (a running one is joined and ended). A table that
// does not check out or a failing statement is rolled back and answers
// false; true when the statement ran.
bool StampBulkTinNoticeDates(TQLDM& dataModule, BulkTinReturnTables& tables, const BulkTinNoticeKey& key,
                             BulkTinNoticeStamp stamp);

} // namespace datamodel
