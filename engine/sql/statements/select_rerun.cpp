// Running a query's operator tree again for new parameter values (see
// sql_union.h): which queries keep their tree, and how a kept tree is made
// ready for the next run.
#include "engine/foundation/core/exact_cast.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/operators/ao_table.h"
#include "engine/sql/operators/ao_table_expr.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/statements/select_result_tree.h"
#include "engine/sql/statements/sql_select.h"
#include "engine/sql/statements/sql_union.h"

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <vector>

namespace zod {

namespace {

// The visible columns and hidden flags of `op` written into `state`
// (its storage reused from run to run), to see that placing a condition
// left them as they were.
void SelectRerunSaveColumnState(const TZODAO& op, std::vector<int32_t>& state) {
    state.clear();
    for (int32_t i = 0; i < op.VisibleFields.Count(); ++i) state.push_back(op.VisibleFields[i]);
    state.push_back(-1);
    for (const TZODFieldLink& link : op.Fields) state.push_back(link.Hidden ? 1 : 0);
}

// Whether `op`'s columns are still as SelectRerunSaveColumnState wrote
// them into `state`.
bool SelectRerunSameColumnState(const TZODAO& op, const std::vector<int32_t>& state) {
    const size_t visible = static_cast<size_t>(op.VisibleFields.Count());
    if (state.size() != visible + 1 + op.Fields.size()) return false;
    for (size_t i = 0; i < visible; ++i)
        if (state[i] != op.VisibleFields[static_cast<int32_t>(i)]) return false;
    if (state[visible] != -1) return false;
    size_t at = visible + 1;
    for (const TZODFieldLink& link : op.Fields)
        if (state[at++] != (link.Hidden ? 1 : 0)) return false;
    return true;
}

// Whether the WHERE clause's tokens from `from` on are only names, dots,
// comparison symbols, parameters and AND: no literal, function, arithmetic,
// parenthesis or other keyword, so that what the clause parses into
// depends on the parameters' types and NULL states alone (a LIKE pattern,
// a folded constant or a trailing star would depend on their values).
bool SelectRerunPlainWhereTokens(const std::vector<TToken>& tokens, size_t from) {
    for (size_t i = from; i < tokens.size(); ++i) {
        const TToken& token = tokens[i];
        switch (token.TokenType) {
        case ttParam:
        case ttDot:
        case ttBracketedName: break;
        case ttKeyword:
            if (token.KeywordCode != kwAND) return false;
            break;
        case ttIdentifier: {
            const std::string& text = token.Text;
            if (text == "=" || text == "<>" || text == "<" || text == ">" || text == "<=" || text == ">=") break;
            const unsigned char first = text.empty() ? '\0' : static_cast<unsigned char>(text.front());
            if (first != '_' && !(first >= 'A' && first <= 'Z') && !(first >= 'a' && first <= 'z')) return false;
            break;
        }
        default: return false;
        }
    }
    return true;
}

// Whether a parameter value becomes a plain constant of the condition
// (numbers and texts; NULLs, truth values and dates parse otherwise).
bool SelectRerunPlainValue(const TZODVariant* value) {
    if (value == nullptr || value->IsNull() || value->IsDateTime()) return false;
    const uint8_t type = value->DataType();
    return type != bdtLogical && (IsNumericBaseType(type) || IsStringBaseType(type));
}

// The constants of a condition made only of comparisons between a field
// and a constant, joined by AND, appended to `constants` in the order the
// tree holds them; false for any other condition.
bool SelectRerunCollectConstants(TZODExprNode* node, std::vector<TZODExprNodeConst*>& constants) {
    if (node == nullptr) return false;
    if (typeid(*node) == typeid(TZODExprNodeBoolean)) {
        if (node->Operator != eoAnd || node->OperandCount() == 0) return false;
        for (int32_t i = 0; i < node->OperandCount(); ++i)
            if (!SelectRerunCollectConstants(node->Operand(i), constants)) return false;
        return true;
    }
    if (typeid(*node) != typeid(TZODExprNodeComparison)) return false;
    const auto& comparison = static_cast<const TZODExprNodeComparison&>(*node);
    if (comparison.Quantifier != TZODExprNodeComparison::kQuantifierNone || comparison.OperandCount() != 2 ||
        comparison.PartialCompare)
        return false;
    TZODExprNodeConst* constant = nullptr;
    int32_t fields = 0;
    for (int32_t i = 0; i < 2; ++i) {
        TZODExprNode* operand = comparison.Operand(i);
        if (operand == nullptr || operand->OperandCount() != 0) return false;
        if (typeid(*operand) == typeid(TZODExprNodeConst)) {
            constant = static_cast<TZODExprNodeConst*>(operand);
        } else if (typeid(*operand) == typeid(TZODExprNodeField) &&
                   !static_cast<const TZODExprNodeField*>(operand)->OuterReference) {
            ++fields;
        } else {
            return false;
        }
    }
    if (constant == nullptr || fields != 1) return false;
    constants.push_back(constant);
    return true;
}

} // namespace

void TZODSQLSelect::ForgetKeptWhere() {
    keptWhereOp_ = nullptr;
    keptWhereCondition_ = nullptr;
    keptWhereValues_.clear();
    keptWhereEndTokenNo_ = -1;
}

bool TZODSQLSelect::TakeNewWhereValues(TZODAO& tableOp) {
    if (keptWhereValues_.empty() || keptWhereOp_ != &tableOp || tableOp.Condition == nullptr ||
        tableOp.Condition.get() != keptWhereCondition_)
        return false;
    const int32_t commandNo = Lexer->CurrentCommandNo();
    if (commandNo < 0 || commandNo >= Lexer->CommandCount()) return false;
    const std::vector<TToken>& tokens = Lexer->Commands(commandNo).Tokens;
    // The condition as the last run left it: the same constants and only
    // comparisons of fields with them.
    std::vector<TZODExprNodeConst*> constants;
    constants.reserve(keptWhereValues_.size());
    if (!SelectRerunCollectConstants(tableOp.Condition->Root(), constants) ||
        constants.size() != keptWhereValues_.size())
        return false;
    for (const KeptWhereValue& kept : keptWhereValues_) {
        if (std::find(constants.begin(), constants.end(), kept.Node) == constants.end()) return false;
        if (kept.TokenNo < 0 || static_cast<size_t>(kept.TokenNo) >= tokens.size()) return false;
        const TToken& token = tokens[static_cast<size_t>(kept.TokenNo)];
        if (token.TokenType != ttParam || !SelectRerunPlainValue(token.ParamValue) ||
            token.ParamValue->DataType() != kept.DataType)
            return false;
    }
    // As parsing makes a parameter's constant: a copy of its value.
    for (const KeptWhereValue& kept : keptWhereValues_)
        kept.Node->Value.Assign(*tokens[static_cast<size_t>(kept.TokenNo)].ParamValue, true);
    tableOp.Condition->TreeChanged();
    // Where parsing the clause leaves the command.
    Lexer->SetCurrentTokenNo(keptWhereEndTokenNo_);
    GetCurrentToken();
    return true;
}

bool TZODSQLSelect::CanKeepTree() const {
    if (Distinct || TopRowCount >= 0 || TopFirstRow >= 0 || !IntoTableName.empty() || IntoMemory ||
        GroupByList.Count() > 0 || HavingCondition != nullptr || !SortSpecifications.empty() || DerivedNotComputable)
        return false;
    if (FromList.size() != 1 || FromList[0] == nullptr || FromList[0]->Kind != TZODTableReference::kStoredTable)
        return CanKeepJoinTree();
    if (!SelectAll) {
        for (const TZODSelectListItem& item : SelectList)
            if (item.IsExpression || item.IsDuplicate || item.AllFields) return false;
    }
    // Parameters may only be values of the WHERE clause (a parameter
    // naming the table or an alias is read once, when parsing), and no
    // other SELECT may be in the command (a subquery keeps state of its
    // own).
    const int32_t commandNo = Lexer->CurrentCommandNo();
    if (commandNo < 0 || commandNo >= Lexer->CommandCount()) return false;
    const std::vector<TToken>& tokens = Lexer->Commands(commandNo).Tokens;
    int32_t selects = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (IsKeyword(tokens[i], kwSELECT)) ++selects;
        if (tokens[i].TokenType == ttParam && (whereTokenNo_ < 0 || static_cast<int32_t>(i) < whereTokenNo_))
            return false;
    }
    return selects == 1;
}

bool TZODSQLSelect::ReplaceWhere(TZODAO& tableOp) {
    if (TakeNewWhereValues(tableOp)) return true;
    ForgetKeptWhere();
    tableOp.Condition.reset();
    if (whereTokenNo_ < 0) return WhereCondition == nullptr;
    if (!Lexer->SetCurrentTokenNo(whereTokenNo_)) return false;
    GetCurrentToken();
    if (!IsKeyword(Token, kwWHERE)) return false;
    // As Parse reads the clause.
    NextToken({}, 0, "");
    std::unique_ptr<TZODExpression> condition = NewExpression();
    condition->ParseCondition(Query, *Lexer);
    // The clause ended the command when the tree was kept.
    if (GetCurrentToken()) return false;
    const int32_t endTokenNo = Lexer->GetCurrentTokenNo();
    if (!SelectAll) condition->ResolveSelectListAliases(parsedSelectList_);

    // A clause that may take later parameter values in place: its
    // constants in the order written, one for each parameter.
    std::vector<KeptWhereValue> values;
    const std::vector<TToken>& tokens = Lexer->Commands(Lexer->CurrentCommandNo()).Tokens;
    std::vector<TZODExprNodeConst*> constants;
    bool keepable = SelectRerunPlainWhereTokens(tokens, static_cast<size_t>(whereTokenNo_) + 1) &&
                    SelectRerunCollectConstants(condition->Root(), constants);
    for (size_t i = static_cast<size_t>(whereTokenNo_) + 1; keepable && i < tokens.size(); ++i) {
        if (tokens[i].TokenType != ttParam) continue;
        const TZODVariant* value = tokens[i].ParamValue;
        keepable = SelectRerunPlainValue(value) && values.size() < constants.size() &&
                   constants[values.size()]->Value.DataType() == value->DataType();
        if (keepable) values.push_back({constants[values.size()], static_cast<int32_t>(i), value->DataType()});
    }
    keepable = keepable && !values.empty() && values.size() == constants.size();

    SelectRerunSaveColumnState(tableOp, rerunColumnState_);
    WhereCondition = std::move(condition);
    WhereCondition->DistributeToJoins(&tableOp, nullptr, false, true, nullptr);
    const bool placed = WhereCondition->IsEmpty() && SelectRerunSameColumnState(tableOp, rerunColumnState_);
    if (placed && keepable && tableOp.Condition != nullptr) {
        keptWhereOp_ = &tableOp;
        keptWhereCondition_ = tableOp.Condition.get();
        keptWhereValues_ = std::move(values);
        keptWhereEndTokenNo_ = endTokenNo;
    }
    return placed;
}

bool TZODSQLUnion::MayKeepTree(TZODSQLQuery* query, bool isRoot, bool requestLive, TZODAO* outerOperator,
                               TZODCursor* outerCursor) const {
    return query != nullptr && isRoot && !requestLive && outerOperator == nullptr && outerCursor == nullptr &&
           Root != nullptr && Root->Kind == TZODQueryExprNode::kSelect && SortSpecifications.empty() &&
           IntoTableName.empty() && !IntoMemory && Root->Select->CanKeepTree();
}

bool TZODSQLUnion::IsKeepableTree(const TZODAO& root) {
    if (IsJoinRoot(root)) return IsKeepableJoinTree(root);
    if (dynamic_cast<const TZODAOTableExpr*>(&root) == nullptr || root.IsTableScan || root.IsMaterialized)
        return false;
    if (root.Right != nullptr || dynamic_cast<const TZODAOTable*>(root.Left.get()) == nullptr) return false;
    const TZODAO& table = *root.Left;
    if (table.Left != nullptr || table.Right != nullptr || table.IsDistinct || table.RowLimit >= 0 ||
        table.OrderFields != nullptr)
        return false;
    return root.Condition == nullptr && !root.IsDistinct && root.RowLimit < 0 && root.FirstRow < 0 &&
           root.OrderFields == nullptr && root.TargetTableName.empty();
}

void TZODSQLUnion::Execute(TZODSQLQuery* query, bool isRoot, bool requestLive, bool& readOnlyResult,
                           TZODAO* outerOperator, TZODCursor* outerCursor) {
    treeKept_ = false;
    const bool mayKeep = MayKeepTree(query, isRoot, requestLive, outerOperator, outerCursor);
    if (treeRearmed_ && !mayKeep) {
        // Run with other settings than the kept tree was made for (a live
        // result, say): the statement is read again from its tokens, as
        // the processor would, and built anew.
        treeRearmed_ = false;
        ParseAgain();
    }
    keepNextTree_ = mayKeep;
    try {
        TZODSQLCursorCommand::Execute(query, isRoot, requestLive, readOnlyResult, outerOperator, outerCursor);
    } catch (...) {
        keepNextTree_ = false;
        treeRearmed_ = false;
        throw;
    }
    keepNextTree_ = false;
    treeRearmed_ = false;
    auto* tree = ExactCast<TZODSelectResultTree>(OperatorTree.get());
    if (!mayKeep || tree == nullptr || !tree->Root().KeepInputsForRerun || !tree->Root().HasKeptInputs()) return;
    keptDatabaseName_ = query->GetDatabaseName();
    keptSessionName_ = query->GetSessionName();
    keptInMemory_ = query->GetInMemory();
    treeKept_ = true;
}

void TZODSQLUnion::ReleaseResult() {
    if (!treeKept_) return;
    auto* tree = ExactCast<TZODSelectResultTree>(OperatorTree.get());
    try {
        if (tree != nullptr) tree->Root().ReleaseResultRows();
    } catch (const std::exception&) {
        treeKept_ = false;
    }
}

void TZODSQLUnion::ParseAgain() {
    OperatorTree.reset();
    Root.reset();
    SortSpecifications.clear();
    IntoTableName.clear();
    IntoDatabaseName.clear();
    IntoMemory = false;
    IntoImmediate = false;
    Lexer->SetCurrentTokenNo(0);
    GetCurrentToken();
    Parse();
}

bool TZODSQLUnion::RebindParams() {
    if (!treeKept_) return false;
    treeKept_ = false;
    if (Query == nullptr || Query->GetDatabaseName() != keptDatabaseName_ ||
        Query->GetSessionName() != keptSessionName_ || Query->GetInMemory() != keptInMemory_)
        return false;
    auto* tree = ExactCast<TZODSelectResultTree>(OperatorTree.get());
    if (tree == nullptr) return false;
    TZODAO& root = tree->Root();
    try {
        if (!root.PrepareRerun()) return false;
        if (IsJoinRoot(root)) {
            if (!RearmJoinTree(root)) return false;
            treeRearmed_ = true;
            return true;
        }
        auto* table = dynamic_cast<TZODAOTable*>(root.Left.get());
        if (table == nullptr) return false;
        // The table as it is now: another connection may have dropped and
        // made it again with other fields since the tree was built. Opening
        // the scan positions it on its condition's first record, after its
        // lock: no record is read here.
        table->ResultTable->OpenUnpositioned();
        if (!table->MatchesOpenTable()) return false;
        if (!Root->Select->ReplaceWhere(*table)) return false;
    } catch (const std::exception&) {
        // Parsing anew raises what there is to raise.
        return false;
    }
    treeRearmed_ = true;
    return true;
}

} // namespace zod
