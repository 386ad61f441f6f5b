// Posting bulk TIN matching result codes into the returns (see
// bulk_tin_posting.h).
#include "datamodel/bulk_tin_posting.h"

#include "datamodel/bulk_tin_response_file.h"
#include "datamodel/bulk_tin_response_return_table.h"
#include "datamodel/bulk_tin_response_table.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"

#include <map>
#include <memory>
#include <string_view>

namespace datamodel {

namespace {

constexpr std::string_view kPostingRecipientUpdate =
    "UPDATE RECIPIENT SET BULKTINRESULT = :CODE WHERE TRIM(TINTYPE) = :TINTYPE AND TRIM(TIN) = :TIN";

// One UPDATE statement with its parameters, run again and again.
class PostingStatement {
public:
    PostingStatement(const std::string& databaseName, std::string_view sql) {
        query_.SetDatabaseName(databaseName);
        query_.SetSQL(sql);
        code_ = &query_.ParamByName("CODE");
        type_ = &query_.ParamByName("TINTYPE");
        tin_ = &query_.ParamByName("TIN");
        id_ = query_.Params().FindParam("ID");
    }

    // Runs the statement for `row`; answers the rows it changed.
    int32_t Run(const BulkTinPostingRow& row) {
        code_->SetAsString(row.ResultCode);
        type_->SetAsString(std::string(BulkTinTypeOfTin(row.TinType)));
        tin_->SetAsString(row.Tin);
        if (id_ != nullptr) id_->SetAsInteger(row.BulkTinId);
        query_.ExecSQL();
        return query_.GetRowsAffected();
    }

private:
    zod::TZODQuery query_;
    platform::TParam* code_ = nullptr;
    platform::TParam* type_ = nullptr;
    platform::TParam* tin_ = nullptr;
    platform::TParam* id_ = nullptr;
};

// The statements of one run: one per return table, made on first use.
class PostingStatements {
public:
    explicit PostingStatements(std::string databaseName) : databaseName_(std::move(databaseName)) {}

    PostingStatement& ForTable(const std::string& tableName) {
        auto found = tables_.find(tableName);
        if (found == tables_.end()) {
            const std::string sql = "UPDATE \"" + tableName +
                                    "\" SET BULKTINRESULT = :CODE WHERE BULKTINID = :ID AND TRIM(TINTYPE) = :TINTYPE "
                                    "AND TRIM(TIN) = :TIN";
            found = tables_.emplace(tableName, std::make_unique<PostingStatement>(databaseName_, sql)).first;
        }
        return *found->second;
    }

    PostingStatement& ForRecipient() {
        if (!recipient_) recipient_ = std::make_unique<PostingStatement>(databaseName_, kPostingRecipientUpdate);
        return *recipient_;
    }

private:
    std::string databaseName_;
    std::map<std::string, std::unique_ptr<PostingStatement>, std::less<>> tables_;
    std::unique_ptr<PostingStatement> recipient_;
};

void PostingFail(BulkTinPostingResult& result, const BulkTinPostingRow& row, std::string tableName,
                 std::string reason) {
    result.Failures.push_back({row.Counter, row.Recipient, std::move(tableName), std::move(reason)});
}

// Posts one row; a failing check or statement becomes a failure.
void PostingRunRow(BulkTinPostingResult& result, const BulkTinPostingRow& row, bool realTimeMode,
                   BulkTinReturnTables& tables, PostingStatements& statements) {
    const BulkTinReturnTableCheck check = tables.Check(row.FormId, row.ClientId);
    if (!check.TableName) {
        PostingFail(result, row, row.FormId + row.ClientId, check.Problem);
        return;
    }
    try {
        if (statements.ForTable(*check.TableName).Run(row) == 0) ++result.NoReturnFound;
        ++result.Posted;
    } catch (const platform::Exception& error) {
        PostingFail(result, row, *check.TableName, error.Message());
        return;
    }
    if (!realTimeMode) return;
    try {
        statements.ForRecipient().Run(row);
    } catch (const platform::Exception& error) {
        PostingFail(result, row, "RECIPIENT", error.Message());
    }
}

} // namespace

std::vector<BulkTinPostingRow> BulkTinPostingRows(zod::TZODTable& responseTable) {
    std::vector<BulkTinPostingRow> rows;
    platform::TField& counter = responseTable.FieldByName("COUNTER");
    platform::TField& recipient = responseTable.FieldByName("RECIPIENT");
    platform::TField& formId = responseTable.FieldByName("FORMID");
    platform::TField& clientId = responseTable.FieldByName("CLIENTID");
    platform::TField& bulkTinId = responseTable.FieldByName("BULKTINID");
    platform::TField& tinType = responseTable.FieldByName("TINTYPE");
    platform::TField& tin = responseTable.FieldByName("TIN");
    platform::TField& code = responseTable.FieldByName("RESULTCODE");
    responseTable.DisableControls();
    try {
        for (responseTable.First(); !responseTable.Eof(); responseTable.Next())
            rows.push_back({counter.AsInteger(), recipient.AsString(), formId.AsString(), clientId.AsString(),
                            bulkTinId.AsInteger(), tinType.AsString(), tin.AsString(), code.AsString()});
        responseTable.First();
    } catch (...) {
        responseTable.EnableControls();
        throw;
    }
    responseTable.EnableControls();
    return rows;
}

BulkTinPostingResult PostBulkTinResults(TQLDM& dataModule, std::span<const BulkTinPostingRow> rows,
                                        bool realTimeMode, const BulkTinPostingProgress& progress) {
    BulkTinPostingResult result;
    BulkTinReturnTables tables(dataModule);
    PostingStatements statements(dataModule.ZEVIRezuZaduBase().GetDatabaseName());
    dataModule.StartTransaction();
    try {
        int32_t done = 0;
        for (const BulkTinPostingRow& row : rows) {
            if (row.ResultCode == "5")
                ++result.LeftForResend;
            else
                PostingRunRow(result, row, realTimeMode, tables, statements);
            ++done;
            if (progress) progress(done);
        }
    } catch (...) {
        // What was posted stays: commit it, then let the error be shown.
        try {
            dataModule.Commit();
        } catch (...) {
            dataModule.Rollback();
        }
        throw;
    }
    dataModule.Commit();
    return result;
}

BulkTinPostingResult PostBulkTinResponse(TQLDM& dataModule, BulkTinResponseTable& response,
                                         const BulkTinPostingProgress& progress) {
    if (response.SuppressMatches())
        ErrorAbort(dataModule.Dialogs(), "Cannot post while \"IRS matches are suppressed\"");
    const std::vector<BulkTinPostingRow> rows = BulkTinPostingRows(response.Table());
    return PostBulkTinResults(dataModule, rows, dataModule.Program().PrefRealTimeMode, progress);
}

std::string BulkTinPostingMessage(const BulkTinPostingResult& result) {
    constexpr size_t kListed = 20;
    std::string text = "Posting complete";
    if (result.Failures.empty()) return text;
    text += "\r\n\r\n" + std::to_string(result.Failures.size()) + " response(s) could not be posted:";
    for (size_t i = 0; i < result.Failures.size() && i < kListed; ++i) {
        const BulkTinPostingFailure& failure = result.Failures[i];
        text += "\r\nRecord " + std::to_string(failure.Counter) + " (" + failure.Recipient + ") " +
                failure.TableName + ": " + failure.Reason;
    }
    if (result.Failures.size() > kListed)
        text += "\r\n... and " + std::to_string(result.Failures.size() - kListed) + " more";
    return text;
}

} // namespace datamodel
