// TZODSelectListItem: one entry of a select list, GROUP BY list, join key
// list or CORRESPONDING BY list, as the SELECT parser fills it. Declared
// here, below the statement parser and the operators, because expression
// nodes resolve select-list aliases against these entries. A plain record;
// the expression it points at is owned by whoever built the list (the
// parser, then the operator that takes it), never by the record.
#pragma once

#include <string>

namespace zod {

class TZODExpression;

struct TZODSelectListItem {
    // Table name or alias qualifying the column; empty when unqualified.
    std::string TableName;
    // The entry is "*", alone or qualified by a table name.
    bool AllFields = false;
    std::string FieldName;
    // The entry is an expression other than a plain column.
    bool IsExpression = false;
    // The entry repeats an earlier plain column of the same list.
    bool IsDuplicate = false;
    // The entry's expression (not owned by the record); nullptr for none.
    TZODExpression* Expression = nullptr;
    // The name given with AS; empty when none.
    std::string Alias;
};

} // namespace zod
