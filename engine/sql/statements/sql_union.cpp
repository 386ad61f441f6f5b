// The query-expression grammar and its operator tree (see sql_union.h).
#include "engine/sql/statements/sql_union.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/select_list_fields.h"
#include "engine/sql/operators/ao_base.h"
#include "engine/sql/operators/ao_join.h"
#include "engine/sql/operators/ao_union.h"
#include "engine/sql/statements/select_result_tree.h"
#include "engine/sql/statements/sql_select.h"
#include "engine/sql/statements/statement_errors.h"

#include <utility>

namespace zod {

TZODSQLUnion::TZODSQLUnion(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODSQLCursorCommand(lexer, query), context_(context) {}

TZODSQLUnion::~TZODSQLUnion() = default;

void TZODSQLUnion::Parse() {
    Root = ParseQueryExpression();
    // The SELECT read last: the ORDER BY after a set operation follows it.
    TZODQueryExprNode* last = Root.get();
    while (last->Kind != TZODQueryExprNode::kSelect) last = last->Right.get();
    if (IsKeyword(Token, kwORDER)) {
        // The ORDER BY grammar is the SELECT's; the last SELECT reads it
        // from the shared lexer.
        last->Select->GetCurrentToken();
        last->Select->ParseOrderBy(SortSpecifications);
        GetCurrentToken();
    }
    if (SortSpecifications.empty() && last != Root.get()) {
        // The last SELECT took the ORDER BY as its own clause: it orders
        // the whole result, however deep the SELECT is in the tree.
        SortSpecifications = std::move(last->Select->SortSpecifications);
        last->Select->SortSpecifications.clear();
    }
    if (Root->Kind != TZODQueryExprNode::kSelect) {
        if (Root->HasInto()) throw EZODException(kErrUnionWithInto, kUnionWithIntoMessage);
    } else {
        TZODSQLSelect& select = *Root->Select;
        IntoTableName = select.IntoTableName;
        IntoDatabaseName = select.IntoDatabaseName;
        IntoMemory = select.IntoMemory;
        IntoImmediate = select.IntoImmediate;
    }
}

std::unique_ptr<TZODQueryExprNode> TZODSQLUnion::ParseQueryExpression() {
    std::unique_ptr<TZODQueryExprNode> node = ParseTerm();
    for (;;) {
        uint8_t kind;
        if (IsKeyword(Token, kwUNION))
            kind = TZODQueryExprNode::kUnion;
        else if (IsKeyword(Token, kwEXCEPT) || IsKeyword(Token, kwMINUS))
            kind = TZODQueryExprNode::kExcept;
        else
            return node;
        bool all = false;
        bool corresponding = false;
        std::unique_ptr<TZODStringList> columns;
        ParseSetOptions(all, corresponding, columns);
        node->Combine(kind, ParseTerm(), std::move(columns), corresponding, all);
    }
}

std::unique_ptr<TZODQueryExprNode> TZODSQLUnion::ParseTerm() {
    std::unique_ptr<TZODQueryExprNode> node = ParsePrimary();
    while (IsKeyword(Token, kwINTERSECT)) {
        bool all = false;
        bool corresponding = false;
        std::unique_ptr<TZODStringList> columns;
        ParseSetOptions(all, corresponding, columns);
        node->Combine(TZODQueryExprNode::kIntersect, ParsePrimary(), std::move(columns), corresponding, all);
    }
    return node;
}

std::unique_ptr<TZODQueryExprNode> TZODSQLUnion::ParsePrimary() {
    if (Token.TokenType == ttOpenParen) {
        NextToken({}, 0, "");
        std::unique_ptr<TZODQueryExprNode> node = ParseQueryExpression();
        if (Token.TokenType == ttCloseParen) GetNextToken();
        return node;
    }
    if (!IsKeyword(Token, kwSELECT)) RaiseTokenExpected(kErrUnionSelectExpected, "SELECT");
    auto node = std::make_unique<TZODQueryExprNode>(TZODSQLCommand::Create<TZODSQLSelect>(*Lexer, Query, context_));
    GetCurrentToken();
    return node;
}

void TZODSQLUnion::ParseSetOptions(bool& all, bool& corresponding, std::unique_ptr<TZODStringList>& columns) {
    NextToken({}, 0, "");
    if (IsKeyword(Token, kwALL)) {
        all = true;
        NextToken({}, 0, "");
    }
    if (IsKeyword(Token, kwCORRESPONDING)) {
        corresponding = true;
        NextToken({}, 0, "");
        if (IsKeyword(Token, kwBY)) {
            NextToken({}, 0, "");
            if (Token.TokenType != ttOpenParen) RaiseTokenExpected(kErrUnionParenExpected, "(");
            NextToken({}, 0, "");
            columns = std::make_unique<TZODStringList>();
            ParseNameList(*columns);
            if (Token.TokenType == ttCloseParen) NextToken({}, 0, "");
        }
    }
}

std::unique_ptr<TZODSQLResultTree> TZODSQLUnion::BuildOperatorTree(TZODSQLQuery* queryInfo, bool requestLive,
                                                                   bool allowUnplaced, TZODCursor* outerCursor,
                                                                   TZODAO* outerOperator) {
    std::unique_ptr<TZODAO> root = BuildOperators(queryInfo, requestLive, allowUnplaced, outerCursor, outerOperator);
    if (keepNextTree_ && IsKeepableTree(*root)) {
        root->KeepInputsForRerun = true;
        if (auto* join = dynamic_cast<TZODAOJoin*>(root.get()); join != nullptr) join->KeepTreeForRerun();
    }
    return std::make_unique<TZODSelectResultTree>(std::move(root));
}

std::unique_ptr<TZODAO> TZODSQLUnion::BuildOperators(TZODSQLQuery* queryInfo, bool requestLive, bool allowUnplaced,
                                                     TZODCursor* outerCursor, TZODAO* outerOperator) {
    QueryInfo = queryInfo;
    std::unique_ptr<TZODAO> root = BuildNode(*Root, requestLive, allowUnplaced, outerCursor, outerOperator);
    TZODSQLSelect::ApplyOrderBy(*root, SortSpecifications);
    return root;
}

std::unique_ptr<TZODAO> TZODSQLUnion::BuildNode(TZODQueryExprNode& node, bool requestLive, bool allowUnplaced,
                                                TZODCursor* outerCursor, TZODAO* outerOperator) {
    if (node.Kind == TZODQueryExprNode::kSelect)
        return node.Select->BuildOperators(QueryInfo, requestLive, allowUnplaced, outerCursor, outerOperator);
    std::unique_ptr<TZODAO> left = BuildNode(*node.Left, true, allowUnplaced, outerCursor, outerOperator);
    std::unique_ptr<TZODAO> right = BuildNode(*node.Right, true, allowUnplaced, outerCursor, outerOperator);
    const uint8_t kind = node.Kind == TZODQueryExprNode::kUnion    ? TZODAOUnion::kUnion
                         : node.Kind == TZODQueryExprNode::kExcept ? TZODAOUnion::kExcept
                                                                   : TZODAOUnion::kIntersect;
    // CORRESPONDING BY names pair the columns of that name, unqualified.
    std::unique_ptr<TZODFields> corresponding;
    if (node.CorrespondingColumns != nullptr && !node.CorrespondingColumns->empty()) {
        corresponding = std::make_unique<TZODFields>();
        for (const std::string& name : *node.CorrespondingColumns) {
            TZODSelectListItem item;
            item.FieldName = name;
            corresponding->Add(item);
        }
    }
    return std::make_unique<TZODAOUnion>(std::move(left), corresponding.get(), !node.All, node.Corresponding,
                                         outerCursor, outerOperator, kind, std::move(right));
}

} // namespace zod
