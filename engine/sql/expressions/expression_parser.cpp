// The condition half of the expression grammar (OR, AND, NOT, truth tests,
// the predicates and how comparisons and LIKE are built), the token
// helpers and the per-parse state that keeps backtracking linear: rules
// remember where they failed, and a primary rejected by its caller is kept
// for the next rule that asks for it at the same place.
#include "engine/sql/expressions/expression.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expr_node_boolean.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/expressions/expression_bindings.h"
#include "engine/sql/expressions/expression_errors.h"
#include "engine/sql/expressions/subquery_node.h"
#include "platform/text/code_page.h"

namespace zod {
namespace {

// Shared by the OR and AND rules for a missing operand. RaiseWithText fills the placeholders in
// this order: the text found, the line, the column.
constexpr const char* kBooleanExpected = "Boolean expression expected, but '%s' found at line %d, column %d";

TZODExprNodeConst* AsConst(TZODExprNode* node) { return dynamic_cast<TZODExprNodeConst*>(node); }

bool IsFieldNode(TZODExprNode* node) { return dynamic_cast<TZODExprNodeField*>(node) != nullptr; }

// With partial compare on, a text constant ending in "*" loses the star;
// answers whether it did.
bool DropTrailingStar(TZODExprNode* node) {
    // An operand that is null, not a text or not a constant stays as it is. One star goes and no
    // more: 'ab*' becomes 'ab', and 'ab**' becomes 'ab*', which still ends in a star.
    TZODExprNodeConst* constant = AsConst(node);
    if (constant == nullptr || constant->Value.IsNull() || !constant->Value.IsString()) return false;
    TZODVariant& value = constant->Value;
    // Read before Clear, which then gives the emptied value the same type back, so the shortened
    // constant keeps its string type. Wide and narrow texts have a branch each, so neither goes
    // through a conversion.
    const uint8_t type = value.DataType();
    if (value.IsWideString()) {
        std::u16string text = value.GetAsWideString();
        if (text.empty() || text.back() != u'*') return false;
        text.pop_back();
        value.Clear(type);
        value.SetAsWideString(text);
    } else {
        std::string text = value.GetAsString();
        if (text.empty() || text.back() != '*') return false;
        text.pop_back();
        value.Clear(type);
        value.SetAsString(text);
    }
    return true;
}

// A LIKE pattern that is a text constant of at least two characters whose
// first "%" is its last character loses that "%"; answers whether it did.
bool DropPrefixPercent(TZODExprNode* node) {
    TZODExprNodeConst* constant = AsConst(node);
    if (constant == nullptr || constant->Value.IsNull() || !constant->Value.IsString()) return false;
    TZODVariant& value = constant->Value;
    const uint8_t type = value.DataType();
    if (value.IsWideString()) {
        std::u16string text = value.GetAsWideString();
        // 'ab%' has size 3 and its first "%" at index 2, so it becomes 'ab'. 'a%b%' has its first
        // one at 1 and '%%' at 0, so both stay patterns, and a lone '%' fails the size test. A
        // text without any "%" gives npos, which is not size - 1 either.
        if (text.size() < 2 || text.find(u'%') != text.size() - 1) return false;
        text.pop_back();
        value.Clear(type);
        value.SetAsWideString(text);
    } else {
        std::string text = value.GetAsString();
        if (text.size() < 2 || text.find('%') != text.size() - 1) return false;
        text.pop_back();
        value.Clear(type);
        value.SetAsString(text);
    }
    return true;
}

} // namespace

// ---- Tokens and per-parse state.

void TZODExpression::StartParsing(TZODExpressionQuery* query, TVADAdodi& lexer) {
    TreeChanged();
    lexer_ = &lexer;
    query_ = query;
    // Failures and stashed primaries are keyed by token position, so entries left from an earlier
    // parse would be taken for tokens of this one. No token is read from the new lexer here:
    // token_ has to be loaded before the first rule looks at it.
    failures_.clear();
    stashedPrimaries_.clear();
    depth_ = 0;
}

// The map owns the primaries that were stashed and not asked for again. Clearing it here destroys
// them now instead of holding them until the next parse.
void TZODExpression::FinishParsing() {
    failures_.clear();
    stashedPrimaries_.clear();
    depth_ = 0;
}

// Copies the lexer's current token into token_, the copy that the rules test. Past the end, token_
// becomes an empty token of type ttNone and the result is false. The rules can therefore go on
// testing token_ without asking for the end first: a missing token shows up as an ordinary
// mismatch.
bool TZODExpression::LoadCurrentToken() {
    if (lexer_->GetCurrentToken(token_)) return true;
    token_.TokenType = ttNone;
    token_.KeywordCode = AnyKeyword;
    token_.Text.clear();
    token_.ParamValue = nullptr;
    // Past the end: report the position of the statement's last token.
    const int32_t command = lexer_->CurrentCommandNo();
    if (command >= 0 && command < lexer_->CommandCount() && !lexer_->Commands(command).Tokens.empty()) {
        const TToken& last = lexer_->Commands(command).Tokens.back();
        token_.Line = last.Line;
        token_.Column = last.Column;
    } else {
        token_.Line = 1;
        token_.Column = 1;
    }
    return false;
}

bool TZODExpression::NextToken() {
    lexer_->SetCurrentTokenNo(lexer_->GetCurrentTokenNo() + 1);
    return LoadCurrentToken();
}

TToken TZODExpression::PeekToken() const {
    TToken next = token_;
    lexer_->LookAheadToken(next);
    return next;
}

int32_t TZODExpression::SavePosition() const { return lexer_->GetCurrentTokenNo(); }

// token_ has to be reloaded with each change of position, or the rules would go on testing the
// token they have just backed away from. Only the position is undone: remembered failures and
// stashed primaries stay, because they hold for the whole parse.
void TZODExpression::RestorePosition(int32_t position) {
    lexer_->SetCurrentTokenNo(position);
    LoadCurrentToken();
}

// Operators reach the parser as identifier tokens. A string or a bracketed name with the same
// text, such as [*], has another token type and does not match.
bool TZODExpression::IsSymbol(std::string_view text) const {
    return token_.TokenType == ttIdentifier && token_.Text == text;
}

// The Raise helpers throw, so a rule that calls one ends the parse, whereas a rule that returns
// nullptr lets its caller try another alternative.
void TZODExpression::RaiseTokenExpected(int32_t code, std::string_view expected) const {
    throw EZODException::CreateFmt(code, "Token '%s' expected, but '%s' found at line %d, column %d", expected,
                                   token_.Text, token_.Line, token_.Column);
}

// The format needs one %s followed by two %d, in the order text, line, column. RaiseAtToken takes
// the two %d alone.
void TZODExpression::RaiseWithText(int32_t code, std::string_view format, std::string_view text) const {
    throw EZODException::CreateFmt(code, format, text, token_.Line, token_.Column);
}

void TZODExpression::RaiseAtToken(int32_t code, std::string_view format) const {
    throw EZODException::CreateFmt(code, format, token_.Line, token_.Column);
}

void TZODExpression::ExpectToken(TTokenType type, int32_t code, std::string_view expected) {
    if (token_.TokenType != type) RaiseTokenExpected(code, expected);
    NextToken();
}

void TZODExpression::ExpectKeyword(int32_t keyword, int32_t code, std::string_view expected) {
    if (!IsKeywordToken(keyword)) RaiseTokenExpected(code, expected);
    NextToken();
}

// The rule fills the upper 32 bits of the key and the position the lower 32: rule 2 at token 7
// gives 0x200000007. Casting the position to uint32_t first keeps a negative one from spreading
// its sign into the rule bits. RememberFailure has to build the key in the same way.
bool TZODExpression::KnownFailure(TRule rule, int32_t position) const {
    return failures_.contains((static_cast<uint64_t>(rule) << 32) | static_cast<uint32_t>(position));
}

void TZODExpression::RememberFailure(TRule rule, int32_t position) {
    failures_.insert((static_cast<uint64_t>(rule) << 32) | static_cast<uint32_t>(position));
}

// Stores the node together with the position after it, so ParsePrimary can hand it out and jump to
// that end without parsing the text again. A second stash at the same position replaces the first.
void TZODExpression::StashPrimary(int32_t position, int32_t end, std::unique_ptr<TZODExprNode> node) {
    stashedPrimaries_[position] = {end, std::move(node)};
}

TZODExpression::TDepthGuard::TDepthGuard(TZODExpression& parser) : parser_(parser) {
    // A destructor does not run for an object whose constructor throws, so the count is taken back
    // here before raising. The depth counts guarded rule calls, not parentheses: a parenthesised
    // value inside another passes through ParsePrimary and ParseValue, and each of them adds one.
    if (++parser_.depth_ > kMaxParseDepth) {
        --parser_.depth_;
        parser_.RaiseAtToken(kErrNestedTooDeeply, "Expression nested too deeply at line %d, column %d");
    }
}

TZODExpression::TDepthGuard::~TDepthGuard() { --parser_.depth_; }

// ---- Conditions.

std::unique_ptr<TZODExprNode> TZODExpression::ParseConditionRule() {
    const int32_t start = SavePosition();
    if (KnownFailure(TRule::Condition, start)) return nullptr;
    TDepthGuard guard(*this);
    std::unique_ptr<TZODExprNode> node = ParseConjunction();
    // The position goes back to start so that the caller can try something else from there, and
    // the failure is remembered so that the next attempt from the same token returns at once.
    if (!node) {
        RememberFailure(TRule::Condition, start);
        RestorePosition(start);
        return nullptr;
    }
    // OR nests to the left in pairs: a OR b OR c gives Or(Or(a, b), c). Each side is a whole
    // conjunction, which makes AND bind tighter: a OR b AND c gives Or(a, And(b, c)). Once OR is
    // consumed the right side is required, so a missing one raises.
    while (IsKeywordToken(kwOR)) {
        NextToken();
        std::unique_ptr<TZODExprNode> right = ParseConjunction();
        if (!right) RaiseWithText(kErrOrOperandExpected, kBooleanExpected, token_.Text);
        node = std::make_unique<TZODExprNodeBoolean>(eoOr, std::move(node), std::move(right));
    }
    return node;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseConjunction() {
    std::unique_ptr<TZODExprNode> first = ParseNegation();
    if (!first || !IsKeywordToken(kwAND)) return first;
    // Unlike OR, a chain of ANDs shares one node: a AND b AND c gives And(a, b, c). A single
    // operand has already been returned above without an AND node around it.
    auto node = std::make_unique<TZODExprNodeBoolean>(eoAnd, std::move(first));
    while (IsKeywordToken(kwAND)) {
        NextToken();
        std::unique_ptr<TZODExprNode> next = ParseNegation();
        if (!next) RaiseWithText(kErrAndOperandExpected, kBooleanExpected, token_.Text);
        node->AddOperand(std::move(next));
    }
    return node;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseNegation() {
    if (!IsKeywordToken(kwNOT)) return ParseTruthTest();
    const int32_t start = SavePosition();
    NextToken();
    // NOT covers the whole truth test behind it, so NOT a = 1 IS TRUE negates (a = 1) IS TRUE. If
    // nothing parses, the NOT is given back as well.
    std::unique_ptr<TZODExprNode> operand = ParseTruthTest();
    if (!operand) {
        RestorePosition(start);
        return nullptr;
    }
    return std::make_unique<TZODExprNodeBoolean>(eoNot, std::move(operand));
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseTruthTest() {
    std::unique_ptr<TZODExprNode> node = ParsePredicateOrGroup();
    // ParsePredicate has already taken IS NULL and IS NOT NULL behind an operand. An IS that still
    // stands here must begin a truth test, which is why any other word after it raises.
    if (!node || !IsKeywordToken(kwIS)) return node;
    NextToken();
    bool negated = false;
    if (IsKeywordToken(kwNOT)) {
        negated = true;
        NextToken();
    }
    // IS TRUE and IS NOT FALSE return the condition itself, while IS NOT TRUE and IS FALSE wrap it
    // in one NOT node. UNKNOWN turns into a null test on the condition.
    if (IsKeywordToken(kwTRUE)) {
        NextToken();
        return negated ? std::make_unique<TZODExprNodeBoolean>(eoNot, std::move(node)) : std::move(node);
    }
    if (IsKeywordToken(kwFALSE)) {
        NextToken();
        return negated ? std::move(node) : std::make_unique<TZODExprNodeBoolean>(eoNot, std::move(node));
    }
    if (IsKeywordToken(kwUNKNOWN)) {
        NextToken();
        return std::make_unique<TZODExprNodeBoolean>(negated ? eoIsNotNull : eoIsNull, std::move(node));
    }
    // This call throws, so no path leaves the function without a return value.
    RaiseTokenExpected(kErrTruthValueExpected, "TRUE, FALSE or UNKNOWN");
}

std::unique_ptr<TZODExprNode> TZODExpression::ParsePredicateOrGroup() {
    const int32_t start = SavePosition();
    std::unique_ptr<TZODExprNode> operand;
    int32_t operandEnd = start;
    // The predicate goes first because an opening parenthesis may belong to an operand: in (a + 1)
    // * 2 = 4, reading a group first would stop after the closing parenthesis. For (a = 1) no
    // operand parses, so ParsePredicate gives nullptr and the group below takes over.
    if (std::unique_ptr<TZODExprNode> predicate = ParsePredicate(operand, operandEnd)) return predicate;
    if (token_.TokenType == ttOpenParen) {
        NextToken();
        std::unique_ptr<TZODExprNode> condition = ParseConditionRule();
        if (condition && token_.TokenType == ttCloseParen) {
            NextToken();
            return condition;
        }
        RestorePosition(start);
    }
    // An operand on its own: a Boolean-valued expression as a condition.
    // The predicate rule already parsed it from here.
    if (operand) RestorePosition(operandEnd);
    return operand;
}

// Returns a finished predicate, or nullptr with the position back at start. In the second case an
// operand that did parse is handed out through operand and operandEnd, so the caller can use it on
// its own.
std::unique_ptr<TZODExprNode> TZODExpression::ParsePredicate(std::unique_ptr<TZODExprNode>& operand,
                                                             int32_t& operandEnd) {
    const int32_t start = SavePosition();
    if (std::unique_ptr<TZODExprNode> literal = ParseBooleanLiteral()) return literal;
    // No operand starts with EXISTS, so its alternative may come first.
    if (IsKeywordToken(kwEXISTS)) return ParseExists();

    std::unique_ptr<TZODExprNode> left = ParseOperand();
    if (!left) return nullptr;
    const int32_t afterLeft = SavePosition();
    std::unique_ptr<TZODExprNode> result;
    if (const uint8_t op = ParseComparisonOperator()) {
        const int32_t afterOperator = SavePosition();
        // ANY and SOME share one quantifier. The subquery is requested with oneRowCheck false,
        // because a quantified comparison runs over many rows. If no subquery follows, the
        // position returns to the keyword and an ordinary right operand is tried.
        if (IsKeywordToken(kwALL) || IsKeywordToken(kwANY) || IsKeywordToken(kwSOME)) {
            const uint8_t quantifier =
                IsKeywordToken(kwALL) ? TZODExprNodeComparison::kQuantifierAll : TZODExprNodeComparison::kQuantifierAny;
            NextToken();
            if (std::unique_ptr<TZODExprNode> subquery = ParseSubquery(true, false)) {
                auto node = std::make_unique<TZODExprNodeComparison>(op, std::move(left), std::move(subquery), false,
                                                                     CaseInsensitive, StrictNullCompare);
                node->Quantifier = quantifier;
                return node;
            }
            RestorePosition(afterOperator);
        }
        // left is moved only after the right side has parsed. On failure it is still owned here
        // and can be handed out as the bare operand below.
        if (std::unique_ptr<TZODExprNode> right = ParseOperand()) return BuildComparisonNode(op, std::move(left), std::move(right));
    } else {
        bool negated = false;
        if (IsKeywordToken(kwNOT)) {
            negated = true;
            NextToken();
        }
        // ParseLikeRest, ParseBetweenRest and ParseInRest take left by reference and move from it
        // only when they succeed. After a nullptr it is therefore still intact for the fallback at
        // the end.
        if (IsKeywordToken(kwLIKE)) {
            result = ParseLikeRest(left, negated);
        } else if (IsKeywordToken(kwIS) && !negated) {
            // If NULL does not follow, as in x IS TRUE, nothing is built: the operand goes back to
            // ParsePredicateOrGroup, and ParseTruthTest reads the IS again.
            NextToken();
            const bool notNull = IsKeywordToken(kwNOT);
            if (notNull) NextToken();
            if (IsKeywordToken(kwNULL)) {
                NextToken();
                return std::make_unique<TZODExprNodeBoolean>(notNull ? eoIsNotNull : eoIsNull, std::move(left));
            }
        } else if (IsKeywordToken(kwBETWEEN)) {
            result = ParseBetweenRest(left, negated);
        } else if (IsKeywordToken(kwIN)) {
            result = ParseInRest(left, negated);
        }
    }
    if (result) return result;
    operand = std::move(left);
    operandEnd = afterLeft;
    RestorePosition(start);
    return nullptr;
}

// Zero means that no operator stands here and nothing was consumed. The caller tests the result as
// a condition, so no operator code may be zero.
uint8_t TZODExpression::ParseComparisonOperator() {
    if (token_.TokenType != ttIdentifier) return 0;
    uint8_t op = 0;
    if (token_.Text == "=") op = eoEqual;
    else if (token_.Text == "<>") op = eoNotEqual;
    else if (token_.Text == ">") op = eoGreater;
    else if (token_.Text == "<") op = eoLess;
    else if (token_.Text == ">=") op = eoGreaterOrEqual;
    else if (token_.Text == "<=") op = eoLessOrEqual;
    if (op != 0) NextToken();
    return op;
}

std::unique_ptr<TZODExprNode> TZODExpression::BuildComparisonNode(uint8_t op, std::unique_ptr<TZODExprNode> left,
                                                                  std::unique_ptr<TZODExprNode> right) {
    bool partial = false;
    if (PartialCompare) {
        // Both operands lose their star, hence no short-circuit.
        const bool leftStar = DropTrailingStar(left.get());
        const bool rightStar = DropTrailingStar(right.get());
        partial = leftStar || rightStar;
    }
    TZODExprNodeConst* leftConst = AsConst(left.get());
    TZODExprNodeConst* rightConst = AsConst(right.get());
    const bool leftField = IsFieldNode(left.get());
    const bool rightField = IsFieldNode(right.get());

    // field = '' and field <> '' test for NULL.
    if (op == eoEqual || op == eoNotEqual) {
        // The constant must be null and also have a string or date type. The keyword NULL comes
        // from ParseNullLiteral as an integer, so field = NULL is not turned into a null test
        // here, while a null string parameter is.
        const auto nullTextOrDate = [](const TZODExprNodeConst* c) {
            const uint8_t t = c->Value.DataType();
            return c->Value.IsNull() && (IsStringBaseType(t) || IsDateTimeBaseType(t));
        };
        const uint8_t nullTest = op == eoEqual ? eoIsNull : eoIsNotNull;
        if (leftField && rightConst != nullptr && nullTextOrDate(rightConst))
            return std::make_unique<TZODExprNodeBoolean>(nullTest, std::move(left));
        if (rightField && leftConst != nullptr && nullTextOrDate(leftConst))
            return std::make_unique<TZODExprNodeBoolean>(nullTest, std::move(right));
    }

    const auto nullOrTextOrDate = [](const TZODExprNodeConst* c) {
        const uint8_t t = c->Value.DataType();
        return c->Value.IsNull() || IsStringBaseType(t) || IsDateTimeBaseType(t);
    };
    const auto isText = [](const TZODExprNodeConst* c) { return c != nullptr && IsStringBaseType(c->Value.DataType()); };
    const auto isValue = [](const TZODExprNodeConst* c) { return c != nullptr && !c->Value.IsNull(); };
    // Stays true for Qty = 5, for two fields and for two non-null constants such as 'a' = 'b'. It
    // turns false for a field against a null, text or date constant, as in Name = 'x', and for a
    // text constant against anything but a non-null constant, as in UPPER(Name) = 'X'. The
    // StrictNullCompare setting plays no part here.
    bool strict = true;
    if ((leftField && rightConst != nullptr && nullOrTextOrDate(rightConst)) ||
        (rightField && leftConst != nullptr && nullOrTextOrDate(leftConst)))
        strict = false;
    if ((isText(leftConst) && !isValue(rightConst)) || (isText(rightConst) && !isValue(leftConst))) strict = false;
    return std::make_unique<TZODExprNodeComparison>(op, std::move(left), std::move(right), partial, CaseInsensitive,
                                                    strict);
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseLikeRest(std::unique_ptr<TZODExprNode>& value, bool negated) {
    NextToken(); // LIKE
    std::unique_ptr<TZODExprNode> pattern = ParseOperand();
    if (!pattern) return nullptr;
    bool hasEscape = false;
    std::string escape;
    if (IsKeywordToken(kwESCAPE)) {
        NextToken();
        hasEscape = true;
        // A literal is measured by the size of its token text, a parameter in UTF-16 units before
        // the conversion, since one wide character may become several narrow ones. Any other token
        // leaves the length at 0 and so raises.
        std::size_t length = 0;
        if (token_.TokenType == ttString) {
            escape = token_.Text;
            length = escape.size();
        } else if (token_.TokenType == ttParam && token_.ParamValue != nullptr) {
            const std::u16string wide = token_.ParamValue->GetAsWideString();
            escape = platform::WideToAnsi(wide);
            length = wide.size();
        }
        if (length != 1)
            RaiseAtToken(kErrLikeEscapeLength,
                         "Invalid escape character length (should be a single character) at line %d, column %d");
        NextToken();
    }
    // Name LIKE 'ab%' becomes a partial equality with 'ab', and NOT LIKE a partial inequality.
    // hasEscape is tested first because DropPrefixPercent edits the pattern, and with an ESCAPE
    // clause the last "%" may be a literal one, as in 'ab!%' ESCAPE '!'.
    if (!hasEscape && DropPrefixPercent(pattern.get()))
        return std::make_unique<TZODExprNodeComparison>(negated ? eoNotEqual : eoEqual, std::move(value),
                                                        std::move(pattern), true, CaseInsensitive, false);
    auto node = std::make_unique<TZODExprNodeBoolean>(negated ? eoNotLike : eoLike, std::move(value), std::move(pattern));
    node->EscapeText = escape;
    node->CaseInsensitive = CaseInsensitive;
    return node;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseBetweenRest(std::unique_ptr<TZODExprNode>& value, bool negated) {
    NextToken(); // BETWEEN
    std::unique_ptr<TZODExprNode> low = ParseOperand();
    // This AND belongs to BETWEEN and is consumed here. An operand stops before an AND, so x
    // BETWEEN 1 AND 5 AND y = 2 gets the bounds 1 and 5, and the second AND is left for
    // ParseConjunction.
    if (!low || !IsKeywordToken(kwAND)) return nullptr;
    NextToken();
    std::unique_ptr<TZODExprNode> high = ParseOperand();
    if (!high) return nullptr;
    return std::make_unique<TZODExprNodeBoolean>(negated ? eoNotBetween : eoBetween, std::move(value), std::move(low),
                                                 std::move(high));
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseInRest(std::unique_ptr<TZODExprNode>& value, bool negated) {
    NextToken(); // IN
    if (token_.TokenType != ttOpenParen) return nullptr;
    NextToken();
    const uint8_t op = negated ? eoNotIn : eoIn;
    if (IsKeywordToken(kwSELECT)) {
        std::unique_ptr<TZODExprNode> subquery =
            RequireEnvironment("CreateSubquery").CreateSubquery(true, *lexer_, query_, false);
        // CreateSubquery works on the same lexer, so token_ is out of date until it is loaded
        // again.
        LoadCurrentToken();
        if (token_.TokenType != ttCloseParen) return nullptr;
        NextToken();
        return std::make_unique<TZODExprNodeBoolean>(op, std::move(value), std::move(subquery));
    }
    auto node = std::make_unique<TZODExprNodeBoolean>(op);
    // Each pass consumes a value, so the loop ends at the closing parenthesis or fails where no
    // value starts, such as at the end of the statement. An empty list and a comma before the
    // closing parenthesis fail in the same way.
    for (;;) {
        std::unique_ptr<TZODExprNode> item = ParseValue();
        if (!item) return nullptr;
        node->AddOperand(std::move(item));
        if (token_.TokenType == ttComma) {
            NextToken();
        } else if (token_.TokenType == ttCloseParen) {
            NextToken();
            break;
        }
        // A missing comma between two values is tolerated.
    }
    // The tested value goes in last, but at index 0: x IN (1, 2) holds x, 1, 2. Moving it in
    // before the loop would lose the caller's operand whenever a later item fails to parse.
    node->InsertOperand(0, std::move(value));
    return node;
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseExists() {
    const int32_t start = SavePosition();
    NextToken(); // EXISTS
    // SELECT may follow directly or behind several parentheses, and the same number has to close
    // after it. A missing one raises here, whereas ParseSubquery backtracks, because its
    // parentheses may have another reading.
    int32_t parentheses = 0;
    while (token_.TokenType == ttOpenParen) {
        ++parentheses;
        NextToken();
    }
    if (!IsKeywordToken(kwSELECT)) {
        RestorePosition(start);
        return nullptr;
    }
    std::unique_ptr<TZODExprNode> subquery =
        RequireEnvironment("CreateSubquery").CreateSubquery(false, *lexer_, query_, false);
    LoadCurrentToken();
    for (int32_t i = 0; i < parentheses; ++i) {
        if (token_.TokenType != ttCloseParen)
            RaiseAtToken(kErrExistsMissingCloseParen, "Missing symbol ')' at line %d, column %d");
        NextToken();
    }
    return std::make_unique<TZODExprNodeBoolean>(eoExists, std::move(subquery));
}

std::unique_ptr<TZODExprNode> TZODExpression::ParseSubquery(bool oneFieldCheck, bool oneRowCheck) {
    const int32_t start = SavePosition();
    int32_t parentheses = 0;
    while (token_.TokenType == ttOpenParen) {
        ++parentheses;
        NextToken();
    }
    if (!IsKeywordToken(kwSELECT)) {
        RestorePosition(start);
        return nullptr;
    }
    std::unique_ptr<TZODExprNode> subquery =
        RequireEnvironment("CreateSubquery").CreateSubquery(oneFieldCheck, *lexer_, query_, oneRowCheck);
    LoadCurrentToken();
    for (int32_t i = 0; i < parentheses; ++i) {
        // The statement ends at its closing parentheses; anything else means
        // the parentheses belonged to an enclosing construct.
        if (token_.TokenType != ttCloseParen) {
            // In ((SELECT a FROM t) + 2) two parentheses are counted, but "+" follows the first
            // closing one. The finished subquery is dropped; ParsePrimaryAlternatives then takes
            // the outer parenthesis as a value and reads the subquery again inside it.
            RestorePosition(start);
            return nullptr;
        }
        NextToken();
    }
    return subquery;
}

} // namespace zod
