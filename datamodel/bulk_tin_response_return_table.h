// The return table a bulk TIN matching response line points at: its account
// names a table prefix and a client id, and both come from a file that
// arrived from outside. Before either goes into SQL text the prefix must be
// the table prefix of a registry form with TIN matching and the client id
// must be a client on file (table Client of the year database); the table
// name is then the prefix followed by the client's id as stored.
//
// The look-ups of client ids are kept for the life of the object (one
// posting or printing run). User-interface thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zod {
class TZODQuery;
} // namespace zod

namespace datamodel {

class TQLDM;

// A checked return table, or why there is none.
struct BulkTinReturnTableCheck {
    std::optional<std::string> TableName;
    // Without a table: "Tax form "<prefix>" not found" or
    // "Client ID "<id>" not found".
    std::string Problem;
};

class BulkTinReturnTables {
public:
    // Reads table Client of `dataModule`'s year database through a query
    // of its own (the module's components are left where they stand).
    explicit BulkTinReturnTables(TQLDM& dataModule);
    ~BulkTinReturnTables();
    BulkTinReturnTables(const BulkTinReturnTables&) = delete;
    BulkTinReturnTables& operator=(const BulkTinReturnTables&) = delete;

    // The table of `formId` and `clientId` (client ids compare trimmed and
    // without regard to letter case). The engine's errors while reading
    // Client pass on.
    BulkTinReturnTableCheck Check(std::string_view formId, std::string_view clientId);

private:
    // The id as stored of the client whose id is `upperId`; none when no
    // client has it.
    std::optional<std::string> StoredClientId(const std::string& upperId);

    std::unique_ptr<zod::TZODQuery> clientQuery_;
    std::map<std::string, std::optional<std::string>, std::less<>> clients_;
};

} // namespace datamodel
