// Query expression nodes (see query_expr_node.h).
#include "engine/sql/statements/query_expr_node.h"

#include "engine/sql/statements/sql_select.h"

#include <utility>

namespace zod {

// The constructors and the destructor are defined here because the header only forward-declares
// TZODSQLSelect, and a unique_ptr needs the complete type to delete it.
TZODQueryExprNode::TZODQueryExprNode() = default;
TZODQueryExprNode::TZODQueryExprNode(std::unique_ptr<TZODSQLSelect> select) : Select(std::move(select)) {}
TZODQueryExprNode::~TZODQueryExprNode() = default;

void TZODQueryExprNode::Combine(uint8_t kind, std::unique_ptr<TZODQueryExprNode> right,
                                std::unique_ptr<TZODStringList> correspondingColumns, bool corresponding, bool all) {
    // What this node was must move into `left` before the new values are stored, or they would
    // overwrite it. The node itself stays where it is, so its owner need not change. Starting from
    // leaf A, combining B by UNION and then C by EXCEPT gives (A UNION B) EXCEPT C.
    auto left = std::make_unique<TZODQueryExprNode>();
    left->Kind = Kind;
    left->Left = std::move(Left);
    left->Right = std::move(Right);
    left->All = All;
    left->Corresponding = Corresponding;
    left->CorrespondingColumns = std::move(CorrespondingColumns);
    left->Select = std::move(Select);
    Kind = kind;
    Left = std::move(left);
    Right = std::move(right);
    CorrespondingColumns = std::move(correspondingColumns);
    Corresponding = corresponding;
    All = all;
}

bool TZODQueryExprNode::IsComputable() const {
    if (Kind == kSelect) return Select->IsComputable();
    return Left->IsComputable() && Right->IsComputable();
}

bool TZODQueryExprNode::HasInto() const {
    if (Kind == kSelect) return !Select->IntoTableName.empty();
    return Left->HasInto() || Right->HasInto();
}

} // namespace zod
