// TZODQueryExprNode: one node of a query expression tree: a leaf holds a
// SELECT, an inner node combines its two inputs by UNION, EXCEPT (MINUS)
// or INTERSECT, with ALL and CORRESPONDING [BY (names)]. Built by the
// union statement's parser, read by its operator-tree builder.
//
// Owns its inputs, its SELECT and its name list. One thread.
#pragma once

#include "engine/storage/metadata/string_list.h"

#include <cstdint>
#include <memory>

namespace zod {

class TZODSQLSelect;

class TZODQueryExprNode {
public:
    enum : uint8_t { kSelect = 0, kUnion = 1, kExcept = 2, kIntersect = 3 };

    TZODQueryExprNode();
    explicit TZODQueryExprNode(std::unique_ptr<TZODSQLSelect> select);
    ~TZODQueryExprNode();
    TZODQueryExprNode(const TZODQueryExprNode&) = delete;
    TZODQueryExprNode& operator=(const TZODQueryExprNode&) = delete;

    // Turns this node into an operation node of `kind` whose Left takes
    // over what this node was and whose Right is `right`.
    void Combine(uint8_t kind, std::unique_ptr<TZODQueryExprNode> right,
                 std::unique_ptr<TZODStringList> correspondingColumns, bool corresponding, bool all);

    // A leaf: its SELECT's answer; an operation: the AND of its inputs'.
    bool IsComputable() const;
    // A leaf: whether its SELECT has INTO; an operation: the OR.
    bool HasInto() const;

    uint8_t Kind = kSelect;
    std::unique_ptr<TZODQueryExprNode> Left;
    std::unique_ptr<TZODQueryExprNode> Right;
    bool All = false;
    bool Corresponding = false;
    std::unique_ptr<TZODStringList> CorrespondingColumns;
    std::unique_ptr<TZODSQLSelect> Select;
};

} // namespace zod
