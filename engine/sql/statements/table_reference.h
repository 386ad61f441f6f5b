// TZODTableReference: one item of a SELECT's FROM list as parsed: a stored
// table (with its database file, alias, password and MEMORY flag), a join
// of two references, or a derived table (a parenthesised query). The
// SELECT parser fills it; the operator-tree builder reads it.
//
// Owns its children, its join condition and its subquery. One thread.
#pragma once

#include "engine/sql/expressions/expression.h"
#include "engine/storage/metadata/string_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zod {

class TZODSQLUnion;

class TZODTableReference {
public:
    enum : uint8_t { kStoredTable = 0, kJoin = 1, kDerivedTable = 2 };
    enum : uint8_t { kCrossJoin = 0, kInnerJoin = 1, kLeftJoin = 2, kRightJoin = 3, kFullJoin = 4 };

    TZODTableReference();
    ~TZODTableReference();
    TZODTableReference(const TZODTableReference&) = delete;
    TZODTableReference& operator=(const TZODTableReference&) = delete;

    // Turns this reference into a join in place: a new reference takes over
    // the old kind, names, flags, children and subquery and becomes Left;
    // `right` becomes Right; Kind becomes kJoin. Never raises but on memory.
    void MakeJoin(std::unique_ptr<TZODTableReference> right, uint8_t joinType,
                  std::unique_ptr<TZODExpression> onCondition, std::unique_ptr<TZODStringList> usingColumns,
                  bool natural);
    // Kind becomes kDerivedTable with `subquery`.
    void MakeDerived(std::unique_ptr<TZODSQLUnion> subquery);

    uint8_t Kind = kStoredTable;
    std::string DatabaseFileName;
    std::string TableName;
    std::string Alias;
    std::string Password;
    bool InMemory = false;
    bool Natural = false;
    uint8_t JoinType = kCrossJoin;
    std::unique_ptr<TZODTableReference> Left;
    std::unique_ptr<TZODTableReference> Right;
    std::unique_ptr<TZODStringList> UsingColumns;
    std::unique_ptr<TZODExpression> OnCondition;
    std::unique_ptr<TZODSQLUnion> Subquery;
};

} // namespace zod
