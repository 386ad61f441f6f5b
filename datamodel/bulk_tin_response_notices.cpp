// Looking up and stamping the return behind a bulk TIN matching response
// row for W-9 and B-notice printing (see bulk_tin_response_notices.h).
#include "datamodel/bulk_tin_response_notices.h"

#include "datamodel/bulk_tin_response_return_table.h"
#include "datamodel/data_module.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "platform/base/exception.h"

#include <string_view>
#include <vector>

namespace datamodel {

namespace {

// The W-2G table has no Street2 column.
constexpr std::string_view kNoticesW2GPrefix = "T00W";

// Compares the TIN as it stands in the key, so only the exact nine characters count, without
// blanks or hyphens.
bool NoticesTinIsPlaceholder(std::string_view tin) { return tin == "000000000" || tin == "123456789"; }

// The condition of the look-up and the stamps, with the parameters TIN
// (when the TIN counts) and ID.
std::string NoticesCondition(const BulkTinNoticeKey& key) {
    // Look-up and stamp share this text so that both address the same returns. The leading blank
    // lets it follow the table alias directly.
    return NoticesTinIsPlaceholder(key.Tin) ? " WHERE BULKTINID = :ID" : " WHERE TIN = :TIN AND BULKTINID = :ID";
}

void NoticesBind(zod::TZODQuery& query, const BulkTinNoticeKey& key) {
    query.ParamByName("ID").SetAsInteger(key.BulkTinId);
    // The TIN parameter exists only when NoticesCondition put it into the statement, so it is
    // searched for and may be null, while ID is in both forms. The SQL must be set before this
    // call.
    if (platform::TParam* tin = query.Params().FindParam("TIN")) tin->SetAsString(key.Tin);
}

} // namespace

std::optional<BulkTinNoticeReturn> LookUpBulkTinNoticeReturn(TQLDM& dataModule, BulkTinReturnTables& tables,
                                                             const BulkTinNoticeKey& key) {
    // Decides both the column list and the address lines. Naming Street2 for this table would make
    // the statement fail.
    const bool w2g = key.FormId == kNoticesW2GPrefix;
    try {
        // The table name cannot be a bound parameter, so it goes into the SQL text only after this
        // check has supplied it.
        const BulkTinReturnTableCheck check = tables.Check(key.FormId, key.ClientId);
        if (!check.TableName) return std::nullopt;
        zod::TZODQuery query;
        query.SetDatabaseName(dataModule.ZEVIRezuZaduBase().GetDatabaseName());
        query.SetSQL(std::string("SELECT T1.Name1, T1.Name2, T1.Street, ") + (w2g ? "" : "T1.Street2, ") +
                     "T1.Street3, T1.City, T1.State, T1.Zip, T1.ZipExt, T1.\"Foreign\", T1.ACCOUNT, T1.TIN, "
                     "T1.BULKTINID, T1.B1DATE FROM \"" +
                     *check.TableName + "\" T1" + NoticesCondition(key));
        NoticesBind(query, key);
        query.Open();
        if (query.Eof()) return std::nullopt;
        auto text = [&](std::string_view name) { return TrimStr(query.FieldByName(name).AsString()); };
        BulkTinNoticeReturn found;
        found.TableName = *check.TableName;
        found.Account = query.FieldByName("ACCOUNT").AsString();
        found.Tin = query.FieldByName("TIN").AsString();
        found.BulkTinId = query.FieldByName("BULKTINID").AsInteger();
        // A null date leaves B1Date without a value, which keeps "no notice yet" apart from a real
        // date.
        if (const platform::TField& date = query.FieldByName("B1DATE"); !date.IsNull())
            found.B1Date = date.AsDateTime();
        // Street3 is used only for a foreign address. For any other, the city line takes its place
        // and Street3 is not shown.
        const std::string lastLine = query.FieldByName("Foreign").AsBoolean()
                                         ? text("Street3")
                                         : TrimStr(FormatCityStateZip40(text("City"), text("State"), text("Zip"),
                                                                        text("ZipExt")));
        const std::vector<std::string> lines = {text("Name1"), text("Name2"), text("Street"),
                                                w2g ? std::string() : text("Street2"), lastLine};
        // Advances only for a filled line: with Name2 empty, Street moves to index 1. At most five
        // lines go into the six slots, and unused slots stay empty.
        size_t next = 0;
        for (const std::string& line : lines)
            if (!line.empty()) found.RecipientLines[next++] = line;
        query.Close();
        return found;
    } catch (const platform::Exception&) {
        // A failed statement and a return that was not found look the same to the caller.
        return std::nullopt;
    }
}

// True means that the update ran and was committed. It does not tell whether a row matched the
// key.
bool StampBulkTinNoticeDates(TQLDM& dataModule, BulkTinReturnTables& tables, const BulkTinNoticeKey& key,
                             BulkTinNoticeStamp stamp) {
    std::string_view set = " SET W9DATE = NOW ";
    if (stamp == BulkTinNoticeStamp::BNotice) set = " SET B1DATE = NOW ";
    if (stamp == BulkTinNoticeStamp::W9AndBNotice) set = " SET W9DATE = NOW, B1DATE = NOW ";
    try {
        // Checked before the transaction starts, so an unknown table returns without having begun
        // one.
        const BulkTinReturnTableCheck check = tables.Check(key.FormId, key.ClientId);
        if (!check.TableName) return false;
        zod::TZODQuery query;
        query.SetDatabaseName(dataModule.ZEVIRezuZaduBase().GetDatabaseName());
        // The set text already ends in a blank, so the condition's leading one is cut: SET W9DATE
        // = NOW WHERE BULKTINID = :ID.
        query.SetSQL("UPDATE \"" + *check.TableName + "\"" + std::string(set) + NoticesCondition(key).substr(1));
        NoticesBind(query, key);
        dataModule.StartTransaction();
        query.ExecSQL();
        dataModule.Commit();
        return true;
    } catch (const platform::Exception&) {
        // Reached when the update or the commit fails, so that no open transaction is left behind
        // for later work on the shared data module.
        dataModule.Rollback();
        return false;
    }
}

} // namespace datamodel
