// The bound statements of the transmission management window.
#include "aca/transmission_queries.h"

#include "datamodel/data_module.h"
#include "engine/access/query.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <string>

namespace aca {
namespace {

// Closes and empties the work query when a statement ends, whatever
// happened.
struct WorkQueryReset {
    // The reference is to the data module's shared query, which this guard resets but does not
    // own.
    zod::TZODQuery& Query;
    ~WorkQueryReset() {
        // A destructor that lets an exception out ends the program, so failures while closing are
        // swallowed here; an error from the statement itself still reaches the caller.
        try {
            Query.Close();
            Query.ClearSQL();
        } catch (...) {
        }
    }
};

// All statements here share the one work query, so preparing a new one ends the result of the one
// before. Copy what is needed out of a result before calling another function of this file.
zod::TZODQuery& Prepared(datamodel::TQLDM& dataModule, std::string_view sql) {
    zod::TZODQuery& query = dataModule.ZODWorkQuery();
    query.Close();
    query.ClearSQL();
    query.SetSQL(std::string(sql));
    return query;
}

// Values go in as parameters, so quotes in an ID or a name cannot break the statement.
void Bind(zod::TZODQuery& query, std::string_view name, std::string_view value) {
    query.ParamByName(name).SetAsString(std::string(value));
}

// Shared by the file list and the delete, so both pick the same rows: rejected ones whose own or
// original receipt ID is the given one. The value is bound under two names, one for each
// comparison.
constexpr std::string_view kRejectedOfReceipt =
    " FROM Transmissions WHERE TStatus = :REJECTED AND ((Trim(OReceiptID) = :RECEIPT1) OR "
    "(Trim(ReceiptID) = :RECEIPT2))";

void BindRejectedOfReceipt(zod::TZODQuery& query, std::string_view receiptId) {
    Bind(query, "REJECTED", "R");
    Bind(query, "RECEIPT1", receiptId);
    Bind(query, "RECEIPT2", receiptId);
}

} // namespace

int32_t CountReceiptId(datamodel::TQLDM& dataModule, std::string_view receiptId) {
    // Compares the stored ID as it is, without Trim, unlike the statements on rejected rows.
    zod::TZODQuery& query = Prepared(dataModule, "SELECT COUNT(*) AS R FROM Transmissions WHERE ReceiptID = :RECEIPT");
    const WorkQueryReset reset{query};
    Bind(query, "RECEIPT", receiptId);
    query.Open();
    // The value is read before the guard's destructor closes the query.
    return query.FieldByName("R").AsInteger();
}

// Works in two passes: it collects the receipt IDs of the client's rejected production originals
// for the form and year, then takes out those that a production row not itself rejected already
// names as its original.
std::vector<std::string> ReplacementCandidates(datamodel::TQLDM& dataModule, std::string_view formType,
                                               std::string_view clientId, std::string_view taxYear) {
    std::vector<std::string> candidates;
    {
        // The inner block ends the first statement, reset included, before the same work query is
        // prepared again below.
        zod::TZODQuery& query =
            Prepared(dataModule, "SELECT RECEIPTID FROM TRANSMISSIONS WHERE FORMTYPE = :FORMTYPE AND ID = :ID AND "
                                 "TAXYEAR = :TAXYEAR AND TSTATUS = :REJECTED AND FTYPE = :PRODUCTION AND "
                                 "TTYPE = :ORIGINALS AND TRIM(ORECEIPTID) = :NONE ORDER BY RECEIPTID");
        const WorkQueryReset reset{query};
        Bind(query, "FORMTYPE", formType);
        Bind(query, "ID", clientId);
        Bind(query, "TAXYEAR", taxYear);
        Bind(query, "REJECTED", "R");
        Bind(query, "PRODUCTION", "P");
        Bind(query, "ORIGINALS", "O");
        Bind(query, "NONE", "");
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            candidates.push_back(platform::TrimStr(query.FieldByName("RECEIPTID").AsString()));
    }
    zod::TZODQuery& query = Prepared(dataModule, "SELECT DISTINCT ORECEIPTID FROM TRANSMISSIONS WHERE "
                                                 "FTYPE = :PRODUCTION AND TSTATUS <> :REJECTED ORDER BY ORECEIPTID");
    const WorkQueryReset reset{query};
    Bind(query, "PRODUCTION", "P");
    Bind(query, "REJECTED", "R");
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
        const std::string replaced = platform::TrimStr(query.FieldByName("ORECEIPTID").AsString());
        // Both sides are trimmed, so padding does not hide a match. Candidates A, B, C with B
        // already replaced leave A, C in their order; an ID that is not a candidate changes
        // nothing.
        std::erase(candidates, replaced);
    }
    return candidates;
}

// Gives folder and name joined as stored, so FilePath has to end in a separator. Call it before
// DeleteRejectedRowsOf, which removes the rows it reads.
std::vector<std::string> RejectedFilesOf(datamodel::TQLDM& dataModule, std::string_view receiptId) {
    zod::TZODQuery& query = Prepared(dataModule, "SELECT FilePath, FileSpec" + std::string(kRejectedOfReceipt));
    const WorkQueryReset reset{query};
    BindRejectedOfReceipt(query, receiptId);
    query.Open();
    std::vector<std::string> files;
    for (query.First(); !query.Eof(); query.Next())
        files.push_back(platform::TrimStr(query.FieldByName("FilePath").AsString()) +
                        platform::TrimStr(query.FieldByName("FileSpec").AsString()));
    return files;
}

int32_t DeleteRejectedRowsOf(datamodel::TQLDM& dataModule, std::string_view receiptId) {
    zod::TZODQuery& query = Prepared(dataModule, "DELETE" + std::string(kRejectedOfReceipt));
    const WorkQueryReset reset{query};
    BindRejectedOfReceipt(query, receiptId);
    query.ExecSQL();
    // Read while the statement is still in place; the guard clears it on return.
    return query.GetRowsAffected();
}

std::string ClientName(datamodel::TQLDM& dataModule, std::string_view clientId) {
    zod::TZODQuery& query = Prepared(dataModule, "SELECT Name1 FROM Client WHERE Id = :ID");
    const WorkQueryReset reset{query};
    Bind(query, "ID", clientId);
    query.Open();
    // An unknown client gives an empty name, so an export row is still written for it.
    if (query.Eof()) return {};
    return platform::TrimStr(query.FieldByName("Name1").AsString());
}

} // namespace aca
