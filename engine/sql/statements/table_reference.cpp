// FROM references (see table_reference.h).
#include "engine/sql/statements/table_reference.h"

#include "engine/sql/statements/sql_union.h"

#include <utility>

namespace zod {

TZODTableReference::TZODTableReference() = default;
TZODTableReference::~TZODTableReference() = default;

// The object keeps its address while its content moves down a level, so chained joins nest to the
// left: A, then B, then C gives a join whose Left is the join of A and B and whose Right is C.
void TZODTableReference::MakeJoin(std::unique_ptr<TZODTableReference> right, uint8_t joinType,
                                  std::unique_ptr<TZODExpression> onCondition,
                                  std::unique_ptr<TZODStringList> usingColumns, bool natural) {
    // Allocated before anything is moved, so a memory failure leaves this reference as it was.
    auto left = std::make_unique<TZODTableReference>();
    left->Kind = Kind;
    left->DatabaseFileName = std::move(DatabaseFileName);
    left->TableName = std::move(TableName);
    left->Alias = std::move(Alias);
    left->Password = std::move(Password);
    left->InMemory = InMemory;
    left->Natural = Natural;
    left->JoinType = JoinType;
    left->Left = std::move(Left);
    left->Right = std::move(Right);
    left->UsingColumns = std::move(UsingColumns);
    left->OnCondition = std::move(OnCondition);
    left->Subquery = std::move(Subquery);
    // A moved-from string has an unspecified value, so the names are cleared explicitly; a join
    // has none of its own.
    DatabaseFileName.clear();
    TableName.clear();
    Alias.clear();
    Password.clear();
    Kind = kJoin;
    Left = std::move(left);
    Right = std::move(right);
    JoinType = joinType;
    OnCondition = std::move(onCondition);
    UsingColumns = std::move(usingColumns);
    Natural = natural;
}

// Only the kind and the subquery change; an alias already set stays.
void TZODTableReference::MakeDerived(std::unique_ptr<TZODSQLUnion> subquery) {
    Kind = kDerivedTable;
    Subquery = std::move(subquery);
}

} // namespace zod
