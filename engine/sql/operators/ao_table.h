// TZODAOTable: the leaf of an operator tree that reads one stored table.
// Its ResultTable is the stored table itself (owned: freed with the
// operator), open from construction to destruction and never materialised:
// rows are read straight from it. A select list becomes the table cursor's
// projection, DISTINCT an index whose leading fields the cursor does not
// repeat, ORDER BY the cursor's index and the condition the cursor's
// pushed-down filter, so a plain scan of one table is the result set
// itself. Not thread-safe.
#pragma once

#include "engine/sql/access/scan_database.h"
#include "engine/sql/operators/ao_base.h"

#include <memory>
#include <string>

namespace zod {

class TZODAOTable : public TZODAO {
public:
    // Takes over `table` (made by the SQL layer for the referenced table)
    // and opens it; one hidden column per field of the table. `database`
    // (not owned; may be nullptr) gives DisableTempFiles. Raises 30713
    // "Error on opening table \"%s\" (InMemory = %d) in SQL query: %s" when
    // the table does not open.
    TZODAOTable(std::string tableName, std::unique_ptr<TZODSQLTable> table, TZODScanDatabase* database,
                std::string tableAlias);

    // A list with "*" leaves the table showing all its fields and keeps no
    // select list; otherwise the base select list, then the cursor shows
    // the selected fields under their aliases. Raises 30714 "Invalid table
    // name in reference. Table name = %s, table alias = %s, tname = %s"
    // (upper-case) for an entry qualified by another table.
    void SetSelectList(std::span<TZODSelectListItem> items, bool distinct) override;
    // ORDER BY index, DISTINCT ordering with the cursor's distinct field
    // count, the condition as the cursor's filter, then the base Open.
    void Open(bool isRoot, TZODAOColumns* outerOperator, TZODCursor* outerCursor) override;

    // Whether the open table still has the fields this operator's columns
    // were made from (their number, order, names, types, sizes and BLOB
    // settings): a kept tree is run again only over the same structure.
    // False when the table is closed.
    bool MatchesOpenTable() const;

    TZODScanDatabase* Database = nullptr;

private:
    // The table's frozen field definitions that MatchesOpenTable last
    // found matching, held so that no other copy can take their address: a
    // cursor that opens on them again borrows the very same (unchangeable)
    // definitions, and the columns of a built operator do not change.
    mutable TZODMetaObjectDefs::FrozenPtr matchedDefs_;
};

} // namespace zod
