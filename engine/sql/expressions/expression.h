// TZODExpression: one parsed expression, the tree of expression nodes
// (expr_node.h) it owns, and the recursive-descent parser that builds it.
// It serves dataset filters, Locate conditions, SQL conditions and values
// read from the lexer's token stream, row subqueries of a multi-column SET
// and field default values.
//
// Parsing walks the lexer's tokens with backtracking: a rule notes the
// token position, tries its alternatives in a fixed order and resets the
// position before each further one. A rule that does not match returns no
// node; a rule that has committed to a construct raises EZODException when
// the rest is malformed. Every parse error ends with "at line %d, column
// %d" (1-based, the current token's position). Nodes a failing rule built
// are freed before the error passes on; after a failed parse the root is
// empty.
//
// The parser's rule and token helpers are public so that the parsing of the
// built-in functions (function_parsing.h, called from the function-call
// positions of the grammar) can use them.
//
// Once bound, the tree is the prepared form of the expression: it holds
// what parsing, binding and preparing decided. Evaluation state is kept
// apart (eval_state.h): a condition is compiled into typed terms
// (Prepared(), prepared_condition.h) that any number of TZODEvalState
// objects evaluate, each over its own records; GetBooleanResult and
// SetRecordBuffer use the expression's own state. GetValue evaluates the
// tree without a state, into the nodes.
//
// What parsing needs of the layers above (LASTAUTOINC tables, subqueries)
// comes from the environment the expression is made with
// (expression_bindings.h); an expression made without one raises 30339
// "The method '%s' not overrided in class '%s'" (the environment
// operation's name and "TZODExpression") where the text needs it.
//
// Not thread-safe: an expression is used by one thread at a time. The
// lexer, the query and the environment are not owned and must outlive the
// parse (and every subquery node built from them).
#pragma once

#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/expressions/expr_node.h"
#include "engine/sql/expressions/prepared_condition.h"
#include "engine/sql/expressions/select_list_item.h"
#include "engine/sql/lexer/sql_lexer.h"
#include "engine/storage/metadata/storage_expression.h"
#include "engine/storage/metadata/string_list.h"
#include "platform/variant/variant.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zod {

class TZODAOColumns;
class TZODAOConditionTarget;
class TZODCursor;
class TZODExprNodeField;
class TZODExpressionEnvironment;
class TZODExpressionQuery;
class TZODFields;

class TZODExpression : public TZODStorageExpression {
public:
    // An empty expression: no root, no lexer, default flags, no environment.
    TZODExpression();
    // An empty expression that parses with `environment` (not owned; may be
    // nullptr).
    explicit TZODExpression(TZODExpressionEnvironment* environment);
    // Takes ownership of `root` (may be nullptr).
    explicit TZODExpression(std::unique_ptr<TZODExprNode> root);
    // Frees the tree (Clear).
    ~TZODExpression() override;
    TZODExpression(const TZODExpression&) = delete;
    TZODExpression& operator=(const TZODExpression&) = delete;

    // Frees the root.
    void Clear();

    // ---- Entry points.

    // Compiles a dataset filter for `cursor`: sets the cursor and both
    // options, tokenises `text` without parameter values and parses its
    // first command as a condition (ParseCondition without query). Raises
    // 30119 "Blank SQL command" when the text holds no command, 30111
    // "Unexpected token '%s' found at line %d, column %d" when text follows
    // the condition, the lexer's errors (a parameter such as :Name: 30358),
    // and the parse errors. The root is empty after an error.
    void ParseFilter(TZODCursor* cursor, std::string_view text, bool partialCompare, bool caseInsensitive);

    // Parses a search condition from the lexer's current token; the lexer
    // is left at the token after it. Raises 30118 "Unexpected end of SQL
    // command found at line %d, column %d" without a current token, 30066
    // "Boolean expression expected, but '%s' found at line %d, column %d"
    // when no condition starts there, and the errors of the rules. Nested
    // ANDs are flattened; with a bound cursor the tree is prepared.
    void ParseCondition(TZODExpressionQuery* query, TVADAdodi& lexer);

    // Parses a value expression (rule "value") from the lexer's current
    // token; copies the query's database and session names when a query is
    // given. No match leaves the root empty. Raises 30136 "Unexpected end
    // of SQL command found at line %d, column %d" without a current token.
    // Precondition: the expression is empty.
    void ParseValueExpression(TZODExpressionQuery* query, TVADAdodi& lexer);

    // Parses a parenthesised subquery without the one-field and one-row
    // checks (a multi-column SET). Raises 30497 (text as 30136) without a
    // current token. Precondition: the expression is empty.
    void ParseRowSubquery(TZODExpressionQuery* query, TVADAdodi& lexer);

    // Whether `text` is one complete constant-expression text: a lexer with
    // parameters ignored holds exactly one command, it parses as a value,
    // and no token follows the value. An engine error (EZODException: the
    // text does not lex or parse) gives False; anything else, such as
    // running out of memory, passes on. The parsed tree stays the root.
    bool ParseConstantExpression(std::string_view text);

    // Builds the condition of a Locate: field = key value for each name of
    // the semicolon-separated `fieldNames` (one AND node over them), with the
    // partial-key and case-insensitive options and NULL matching NULL.
    // Date, time and date-time fields take a numeric key as a date-time.
    // Raises 30112 "Count of FieldNames (%d) not equal counts of KeyValues
    // (%d)" and 30115 for an unknown field.
    void BuildLocateExpression(TZODCursor* cursor, std::string_view fieldNames, bool partialKey,
                               bool caseInsensitive, const platform::Variant& keyValue);
    // The same with one key value per name.
    void BuildLocateExpression(TZODCursor* cursor, std::string_view fieldNames, bool partialKey,
                               bool caseInsensitive, std::span<const platform::Variant> keyValues);

    // Root := the field `fieldName` of `cursor` compared with a copy of
    // `value` by operator `op` (1..6), case-sensitive, no partial compare,
    // NULL ranking below every value; then prepared. Raises 30115 for an
    // unknown field.
    void BuildComparison(TZODCursor* cursor, std::string_view fieldName, const TZODVariant& value, uint8_t op);

    // ---- Evaluation and binding (delegated to the root).

    // The root's value, or nullptr without a root. When the value is NULL
    // and `keepNull` is false it is set to the Boolean False in place.
    TZODVariant* GetValue(bool keepNull);
    // GetValue(false) read as a Boolean: a NULL condition counts as False.
    // Evaluated through the prepared condition (Prepared()), which gives the
    // tree's answer without filling typed values where it can. Raises 30110
    // "Value is Null" without a root, and what evaluating the tree raises.
    bool GetBooleanResult();

    // The root condition compiled for evaluation over record buffers
    // (prepared_condition.h), made on first use and again after the tree
    // was bound or changed; nullptr without a root. Any number of
    // TZODEvalState objects may evaluate it, each over its own
    // records (at the same time when it IsSelfContained()); the expression
    // must outlive it and stay unchanged while it is used. A caller that
    // changes the tree below the root's operands through Root() calls
    // TreeChanged() afterwards. Never raises.
    std::shared_ptr<const TZODPreparedCondition> Prepared();
    // Forgets the prepared condition after a change made through Root().
    void TreeChanged();

    // Evaluation with a state of the caller's (made per cursor, session or
    // thread; eval_state.h) instead of the nodes' own values: the root's
    // value (nullptr without a root; NULL kept), and the aggregates' group
    // protocol, accumulating in the state. The tree is prepared first when
    // it changed. Raise what the tree's evaluation raises.
    TZODVariant* GetValue(TZODEvalState& state);
    void ResetAggregates(TZODEvalState& state);
    void AccumulateAggregates(TZODEvalState& state);
    void SetAggregateCount(TZODEvalState& state, int32_t count);

    // Run the node operation over the tree, then Prepare; nothing without a
    // root. Binding raises the field nodes' errors (30115, 30197, 30202).
    void BindToCursor(TZODCursor* cursor, TZODAOColumns* op, TZODCursor* outerCursor) override;
    // A copy of the root's value (NULL kept), the fields reading
    // `recordBuffer` (outer side excluded) when it is not nullptr; a NULL
    // value without a root.
    TZODVariant EvaluateValue(uint8_t* recordBuffer) override;
    // GetBooleanResult over `recordBuffer` (when not nullptr): no value is
    // made where the prepared condition answers; false without a root.
    bool EvaluateCondition(uint8_t* recordBuffer) override;
    // The tree and its fields' buffers as the last EvaluateCondition left
    // them: the prepared condition straight away.
    bool EvaluateConditionAgain(uint8_t* recordBuffer) override;
    void BindToOperators(TZODAOColumns* op, TZODAOColumns* otherOp, TZODCursor* cursor);
    // Points the fields of side `outerSide` at `buffer` (not owned; the
    // record to evaluate next). Nothing without a root; never raises.
    void SetRecordBuffer(uint8_t* buffer, bool outerSide);

    // Delegates answering the neutral value without a root.
    bool FetchRowValues();
    TZODVariant* GetRowValue(int32_t index);
    bool HasAggregate();
    bool IsCountAll();
    void ResetAggregates();
    void AccumulateAggregates();
    void SetAggregateCount(int32_t count);
    uint8_t GetDataType();
    int32_t GetDataSize();
    int32_t GetPrecision();

    // ---- Tree inspection and combination.

    // No root, or a root AND/OR node without operands.
    bool IsEmpty() const;
    // The root is a field node.
    bool IsField() const;
    // The root is a field node or has a field node as operand.
    bool RefersToField() const;
    // The root field's qualifier and name. Raises 30198 "Node is not a
    // field" unless IsField().
    void GetFieldName(std::string& qualifier, std::string& name) const;
    // Moves `other`'s root into this expression as a further conjunct.
    void AndWith(TZODExpression& other);
    // Replaces AND operands of a root AND node by their own operands.
    void FlattenConjunction();

    // Runs the node operation over the tree; nothing without a root.
    void ResolveSelectListAliases(std::span<const TZODSelectListItem> items);
    // True without a root; otherwise the root's answer.
    bool UsesOnlyFields(std::string_view names);

    // ---- Condition placement (expression_conditions.cpp).

    // Hands each conjunct that `op` can compute to `op` (AddCondition, as one
    // new expression per operator: the conjunct, or an AND node of the
    // conjuncts in their order) and removes it from this expression; a root
    // that is not an AND node is one conjunct. Fields of `otherOp` (the
    // outer query's operator) and of `cursor` count as outer references;
    // `flag` is the HAVING mode passed to the column look-ups. With
    // `recurse`, the inputs of `op` (left, then right, each recursively)
    // take their conjuncts first, except below an outer join; a conjunct
    // is placed in an input only when none of its outer references names a
    // column of `op` itself (such a name belongs to the query, not to the
    // outer one). A root AND node left without operands is freed. Raises
    // the errors of the column look-ups and of AddCondition.
    void DistributeToJoins(TZODAOConditionTarget* op, TZODAOColumns* otherOp, bool flag, bool recurse,
                           TZODCursor* cursor);

    // Removes and frees every conjunct (or a root comparison) that is a
    // field = field equality between a column of `op` and a column of
    // `otherOp` (IsJoinCondition), after appending the field of `op` to
    // `leftFields` and the field of `otherOp` to `rightFields` (qualifier
    // as TableName, name as FieldName). A root AND node left without
    // operands is freed. Returns the number of conditions extracted.
    // Raises 10404 / 10405 "Ambiguous field reference to '%s'" for a field
    // that the two operators have more than once.
    int32_t ExtractJoinConditions(TZODAOColumns* op, TZODAOColumns* otherOp, TZODFields& leftFields,
                                  TZODFields& rightFields);

    // ---- Root access.
    TZODExprNode* Root() const { return root_.get(); }
    void SetRoot(std::unique_ptr<TZODExprNode> root);
    std::unique_ptr<TZODExprNode> ReleaseRoot() {
        TreeChanged();
        return std::move(root_);
    }

    // Scan-planning expression interface (scan_interfaces.h).
    TZODScanNode* GetScanRoot() const override { return root_.get(); }
    // Makes `root` (an expression node, or nullptr) the root and hands the
    // old root to the caller.
    std::unique_ptr<TZODScanNode> ReplaceScanRoot(std::unique_ptr<TZODScanNode> root) override;

    // ---- Options and context (public fields).
    bool CaseInsensitive = false;
    bool PartialCompare = false;
    bool StrictNullCompare = true;
    bool InMemoryAutoInc = false;
    std::string DatabaseName;
    std::string SessionName;

    TZODCursor* Cursor() const { return cursor_; }
    TZODExpressionQuery* Query() const { return query_; }
    // The environment the expression was made with; nullptr for none.
    TZODExpressionEnvironment* Environment() const { return environment_; }
    // The environment, for the parse of a construct that needs operation
    // `operation` of it; 30339 (see above) without one.
    TZODExpressionEnvironment& RequireEnvironment(const char* operation) const;
    TVADAdodi* Lexer() const { return lexer_; }

    // ---- Parser helpers (used by function parsing).

    // The current token (a copy of the lexer's; ttNone past the end).
    const TToken& CurrentToken() const { return token_; }
    // Moves to the next token and loads it; false when there is none (the
    // current token is then ttNone with an empty text).
    bool NextToken();
    // The token after the current one, without moving.
    TToken PeekToken() const;
    // Saves and restores the token position (backtracking).
    int32_t SavePosition() const;
    void RestorePosition(int32_t position);

    // Whether the current token is keyword `code` / the identifier or
    // operator symbol `text`.
    bool IsKeywordToken(int32_t code) const { return IsKeyword(token_, code); }
    bool IsSymbol(std::string_view text) const;

    // Raise an engine error at the current token:
    // "Token '%s' expected, but '%s' found at line %d, column %d".
    [[noreturn]] void RaiseTokenExpected(int32_t code, std::string_view expected) const;
    // `format` has one "%s" for `text` and ends in "at line %d, column %d".
    [[noreturn]] void RaiseWithText(int32_t code, std::string_view format, std::string_view text) const;
    // `format` ends in "at line %d, column %d" and has no other directive.
    [[noreturn]] void RaiseAtToken(int32_t code, std::string_view format) const;
    // Unless the current token has `type`, raises RaiseTokenExpected(code,
    // expected); then moves to the next token.
    void ExpectToken(TTokenType type, int32_t code, std::string_view expected);
    // The same for a keyword.
    void ExpectKeyword(int32_t keyword, int32_t code, std::string_view expected);

    // Grammar rules; each returns nullptr when it does not match (the
    // position is then where the rule started) and raises where it has
    // committed.
    std::unique_ptr<TZODExprNode> ParseConditionRule();    // condition (OR level)
    std::unique_ptr<TZODExprNode> ParseOperand();          // scalar subquery, NULL, value
    std::unique_ptr<TZODExprNode> ParseValue();            // value expression
    std::unique_ptr<TZODExprNode> ParseSum();              // arithmetic
    std::unique_ptr<TZODExprNode> ParseStringExpression(); // concatenation or string operand
    std::unique_ptr<TZODExprNode> ParsePrimary();          // constant, field, aggregate, (value), ...
    std::unique_ptr<TZODExprNode> ParseNullLiteral();      // NULL or a NULL parameter
    std::unique_ptr<TZODExprNode> ParseBooleanLiteral();   // TRUE, FALSE, LOGICAL parameter
    std::unique_ptr<TZODExprNode> ParseDateValue();        // SYSDATE ... TODATE, date parameter
    // Subquery rule: any number of "(" and SELECT; a one-field / one-row
    // checked subquery node (subquery_node.h) made by the environment's
    // CreateSubquery, after which as many ")" are consumed.
    std::unique_ptr<TZODExprNode> ParseSubquery(bool oneFieldCheck, bool oneRowCheck);

private:
    // Deepest nesting of the recursive rules; deeper text raises 30139
    // "Expression nested too deeply at line %d, column %d" instead of
    // exhausting the stack.
    static constexpr int32_t kMaxParseDepth = 256;

    // Counts one level of nesting for its lifetime.
    class TDepthGuard {
    public:
        explicit TDepthGuard(TZODExpression& parser);
        ~TDepthGuard();
        TDepthGuard(const TDepthGuard&) = delete;
        TDepthGuard& operator=(const TDepthGuard&) = delete;

    private:
        TZODExpression& parser_;
    };

    // Rules whose failure at a token position is remembered during one
    // parse, so that backtracking never parses the same failing text twice.
    enum class TRule : uint8_t { Condition, Operand, Value, Sum, StringExpression, Primary };

    // Loads the lexer's current token into token_ (ttNone, empty text and
    // the position of the statement's last token when there is none).
    bool LoadCurrentToken();
    // Stores the lexer and query and resets the per-parse state.
    void StartParsing(TZODExpressionQuery* query, TVADAdodi& lexer);
    // Drops the per-parse state (remembered failures, kept primaries).
    void FinishParsing();
    bool KnownFailure(TRule rule, int32_t position) const;
    void RememberFailure(TRule rule, int32_t position);
    // Runs `parse` for `rule` at the current position unless the rule
    // already failed there; a failure is remembered and the position put
    // back.
    template <typename Parse>
    std::unique_ptr<TZODExprNode> ParseRemembered(TRule rule, Parse&& parse) {
        const int32_t start = SavePosition();
        if (KnownFailure(rule, start)) return nullptr;
        std::unique_ptr<TZODExprNode> node = parse();
        if (!node) {
            RememberFailure(rule, start);
            RestorePosition(start);
        }
        return node;
    }
    // Keeps a primary parsed from `position` to `end` that its caller
    // rejected while backtracking; the next ParsePrimary at `position`
    // takes it instead of parsing the same text again.
    void StashPrimary(int32_t position, int32_t end, std::unique_ptr<TZODExprNode> node);

    std::unique_ptr<TZODExprNode> ParseConjunction();
    std::unique_ptr<TZODExprNode> ParseNegation();
    std::unique_ptr<TZODExprNode> ParseTruthTest();
    std::unique_ptr<TZODExprNode> ParsePredicateOrGroup();
    // The predicates; when they all fail after their first operand parsed,
    // that operand is handed back through `operand` with the position after
    // it in `operandEnd` (the position is back at the start).
    std::unique_ptr<TZODExprNode> ParsePredicate(std::unique_ptr<TZODExprNode>& operand, int32_t& operandEnd);
    std::unique_ptr<TZODExprNode> ParseExists();
    std::unique_ptr<TZODExprNode> ParseLikeRest(std::unique_ptr<TZODExprNode>& value, bool negated);
    std::unique_ptr<TZODExprNode> ParseBetweenRest(std::unique_ptr<TZODExprNode>& value, bool negated);
    std::unique_ptr<TZODExprNode> ParseInRest(std::unique_ptr<TZODExprNode>& value, bool negated);
    std::unique_ptr<TZODExprNode> ParseValueAlternatives();
    std::unique_ptr<TZODExprNode> ParseSumRule();
    std::unique_ptr<TZODExprNode> ParseProduct();
    std::unique_ptr<TZODExprNode> ParseSignedFactor();
    std::unique_ptr<TZODExprNode> ParseFactor();
    std::unique_ptr<TZODExprNode> ParsePrimaryAlternatives();
    std::unique_ptr<TZODExprNode> ParseConstant();
    std::unique_ptr<TZODExprNode> ParseNumber();
    std::unique_ptr<TZODExprNode> ParseFieldReference();
    std::unique_ptr<TZODExprNode> ParseAggregate();
    std::unique_ptr<TZODExprNode> ParseFunctionAt(bool (*accepts)(int32_t keyword));
    std::unique_ptr<TZODExprNode> ParseStringExpressionRule();
    std::unique_ptr<TZODExprNode> ParseStringOperand();
    std::unique_ptr<TZODExprNode> ParseDateLiteral();
    std::unique_ptr<TZODExprNode> ParseDateArithmetic();
    // After a date value (or after "text - date value"): one sum node of it
    // and the "+"/"-" terms that follow, left to right; nullptr when no
    // term follows a lone date value.
    std::unique_ptr<TZODExprNode> ParseDateTerms(std::unique_ptr<TZODExprNode> date);
    std::unique_ptr<TZODExprNode> ParseDateTerms(std::unique_ptr<TZODExprNode> text,
                                                 std::unique_ptr<TZODExprNode> date);
    // Appends the signed terms that follow to `sum`, left to right; stops
    // before a sign that no term follows.
    void AppendDateTerms(TZODExprNode& sum);
    // The comparison operator at the current token (consumed), or 0.
    uint8_t ParseComparisonOperator();
    std::unique_ptr<TZODExprNode> BuildComparisonNode(uint8_t op, std::unique_ptr<TZODExprNode> left,
                                                      std::unique_ptr<TZODExprNode> right);

    // Makes prepared_ and bufferFields_ for the tree as it is now, unless
    // they were made for it (same root, same root operands).
    void EnsurePrepared();

    // What evaluation prepared from the tree: the compiled condition, and
    // the field nodes SetRecordBuffer points at records (every field node
    // of the tree; without bufferFieldsOnly_ the tree has nodes that take
    // record buffers themselves and is walked instead). preparedRoot_ and
    // preparedOperands_ tell the tree they were made for.
    std::shared_ptr<const TZODPreparedCondition> prepared_;
    std::vector<TZODExprNodeField*> bufferFields_;
    bool bufferFieldsOnly_ = false;
    bool preparedValid_ = false;
    const TZODExprNode* preparedRoot_ = nullptr;
    std::vector<const TZODExprNode*> preparedOperands_;
    // Evaluation state of GetBooleanResult: no buffers of its own, so the
    // fields read the records they point at.
    TZODEvalState ownState_;

    TVADAdodi* lexer_ = nullptr;
    // A lexer this expression made itself (filters, constant texts); kept
    // as long as the tree, whose subquery nodes may read it again.
    std::unique_ptr<TVADAdodi> ownedLexer_;
    TToken token_;
    TZODCursor* cursor_ = nullptr;
    TZODExpressionQuery* query_ = nullptr;
    TZODExpressionEnvironment* environment_ = nullptr;
    std::unique_ptr<TZODExprNode> root_;
    // Per-parse state.
    std::unordered_set<uint64_t> failures_;
    std::unordered_map<int32_t, std::pair<int32_t, std::unique_ptr<TZODExprNode>>> stashedPrimaries_;
    int32_t depth_ = 0;
};

// The advanced type code of the first row of the data-type table whose SQL
// name equals the upper-cased `name`, or 0. Never raises.
uint8_t TypeByName(std::string_view name);

// The names of a semicolon-separated list, each trimmed and upper-cased, in
// order; an empty text gives no names, a trailing ";" no empty name.
void SplitFieldNames(std::string_view text, TZODStringList& list);

// Whether `value` is a non-NULL text that parses completely as a constant
// expression without field references and whose value, read as text,
// differs from the text (CURRENT_DATE, 1+1, 'ABC' are expressions; 123 and
// ABC are literals). A text that does not parse or whose value cannot be
// computed (1/0, EXP(1000)) is a literal; only what is not about the text
// (out of memory, a programming error) raises.
bool IsDefaultValueExpression(const TZODVariant& value);

} // namespace zod
