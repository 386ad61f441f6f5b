// The SELECT grammar (see sql_select.h): clauses in their fixed order, FROM
// references with joins and derived tables, and ORDER BY items.
#include "engine/sql/statements/sql_select.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/operators/ao_base.h"
#include "engine/sql/processor/sql_query.h"
#include "engine/sql/statements/sql_union.h"
#include "engine/sql/statements/statement_context.h"
#include "engine/sql/statements/statement_errors.h"
#include "platform/text/ansi_case.h"

#include <utility>

namespace zod {

namespace {

// Turns the tokens of one SELECT into the fields of TZODSQLSelect by recursive descent. Parse
// takes the clauses in order; a clause parser here starts with Token on the clause's keyword or
// first token and leaves it on the first token it did not use, which is how the next clause is
// recognised. Expressions and derived tables are parsed by other objects that move the same lexer,
// so GetCurrentToken brings Token back in step after each of them. The select list has to be
// complete before FROM, WHERE and HAVING, because their conditions resolve aliases against it.
// Joins and parentheses in FROM recurse through ParseTableReference and build trees.
constexpr const char* kSelectTableNameMessage = "Table name expected, but '%s' found at line %d, column %d";
constexpr const char* kSelectUnexpectedMessage = "Unexpected token '%s' found at line %d, column %d";
constexpr const char* kSelectFieldNameMessage = "Field name expected, but '%s' found at line %d, column %d";
constexpr const char* kSelectIntegerMessage = "Integer expected, but '%s' found at line %d, column %d";

bool SelectSameName(std::string_view a, std::string_view b) { return platform::AnsiSameText(a, b); }

// Whether `token` opens a join clause.
bool SelectIsJoinWord(const TToken& token) {
    // ParseJoins loops for as long as this holds, and ParseStoredTable uses it to keep a join word
    // from being read as a table alias, so both depend on this list being the full set of opening
    // words.
    return IsKeyword(token, kwCROSS) || IsKeyword(token, kwNATURAL) || IsKeyword(token, kwINNER) ||
           IsKeyword(token, kwLEFT) || IsKeyword(token, kwRIGHT) || IsKeyword(token, kwFULL) ||
           IsKeyword(token, kwOUTER) || IsKeyword(token, kwJOIN);
}

} // namespace

TZODSQLSelect::TZODSQLSelect(TVADAdodi& lexer, TZODSQLQuery* query, TZODSQLStatementContext& context)
    : TZODSQLCursorCommand(lexer, query), context_(context) {}

TZODSQLSelect::~TZODSQLSelect() = default;

// Every expression of the statement that this code creates comes from here, so that each carries
// the query's database, session and in-memory setting. Without a query those members keep their
// defaults.
std::unique_ptr<TZODExpression> TZODSQLSelect::NewExpression() const {
    auto expression = std::make_unique<TZODExpression>(&context_);
    if (Query != nullptr) {
        // LASTAUTOINC and subqueries read the query's database.
        expression->DatabaseName = Query->GetDatabaseName();
        expression->SessionName = Query->GetSessionName();
        expression->InMemoryAutoInc = Query->GetInMemory();
    }
    return expression;
}

// Optional clauses are tested one after another, so a clause out of order is not consumed: parsing
// stops with Token on it. Only FROM is mandatory after the select list. The end of the command is
// not tested here; in a derived table, for example, the select is followed by a closing
// parenthesis that ParseTableReference consumes.
void TZODSQLSelect::Parse() {
    if (Token.TokenType == ttNone) throw EZODException(kErrSelectBlank, "Blank SQL command");
    if (!IsKeyword(Token, kwSELECT))
        RaiseAtToken(kErrSelectExpected, "SQL token expected, but '%s' found at line %d, column %d");
    NextToken({}, 0, "");
    if (IsKeyword(Token, kwALL)) {
        NextToken({}, 0, "");
    } else if (IsKeyword(Token, kwDISTINCT)) {
        Distinct = true;
        NextToken({}, 0, "");
    }
    // TOP 10, 5 gives TopRowCount 10 and TopFirstRow 5; without the comma TopFirstRow is left as
    // it was.
    if (IsKeyword(Token, kwTOP)) {
        NextToken({}, 0, "");
        TopRowCount = ParseTopNumber(kErrTopCountExpected);
        GetNextToken();
        if (Token.TokenType == ttComma) {
            NextToken({}, 0, "");
            TopFirstRow = ParseTopNumber(kErrTopFirstRowExpected);
            GetNextToken();
        }
    }
    ParseSelectList();
    if (IsKeyword(Token, kwINTO)) ParseInto();
    if (!IsKeyword(Token, kwFROM)) RaiseTokenExpected(kErrFromExpected, "FROM");
    ParseFrom();
    if (IsKeyword(Token, kwWHERE)) {
        // The token number of the word WHERE itself, read before ParseConditionClause moves the
        // lexer on.
        whereTokenNo_ = Lexer->GetCurrentTokenNo();
        // Copied before the condition is parsed, so the copy shows the list as it stood ahead of
        // the alias resolution that ends ParseConditionClause.
        parsedSelectList_ = SelectList;
        WhereCondition = ParseConditionClause();
    }
    if (IsKeyword(Token, kwGROUP)) {
        NextToken({}, 0, "");
        if (!IsKeyword(Token, kwBY)) RaiseTokenExpected(kErrGroupByExpected, "BY");
        NextToken({}, 0, "");
        ParseExpressionList(GroupByList);
    }
    if (IsKeyword(Token, kwHAVING)) HavingCondition = ParseConditionClause();
    if (IsKeyword(Token, kwORDER)) ParseOrderBy(SortSpecifications);
}

// Leaves Token on the number, so the caller has to advance. A parameter counts only when it has a
// non-NULL value; a NULL one falls through to the integer test and raises `code`, as any other
// token type does.
int32_t TZODSQLSelect::ParseTopNumber(int32_t code) {
    if (Token.TokenType == ttParam && Token.ParamValue != nullptr && !Token.ParamValue->IsNull())
        return static_cast<int32_t>(Token.ParamValue->GetAsLargeInt());
    if (Token.TokenType != ttInteger) RaiseAtToken(code, kSelectIntegerMessage);
    try {
        return static_cast<int32_t>(std::stol(Token.Text));
    } catch (const std::exception&) {
        // Digits that do not fit make std::stol throw; that is reported with the same message as a
        // token that is no integer.
        RaiseAtToken(code, kSelectIntegerMessage);
    }
}

void TZODSQLSelect::ParseSelectList() {
    // A star alone is told from a star that starts a longer list by looking one token ahead
    // without consuming it. SELECT * FROM t sets SelectAll and leaves SelectList empty, while in
    // SELECT *, a FROM t the comma sends the star through ParseSelectItem like any other item.
    if (Token.TokenType == ttIdentifier && Token.Text == "*") {
        TToken next;
        Lexer->LookAheadToken(next);
        if (next.TokenType == ttNone || IsKeyword(next, kwINTO) || IsKeyword(next, kwFROM)) {
            SelectAll = true;
            GetNextToken();
            return;
        }
    }
    for (;;) {
        ParseSelectItem();
        if (Token.TokenType != ttComma) return;
        NextToken({}, 0, "");
    }
}

// Adds exactly one entry to SelectList and one to SelectExpressions, so the same index addresses
// both. The expression entry is nullptr for a plain field or a star, and is kept for computed
// items and repeated fields.
void TZODSQLSelect::ParseSelectItem() {
    const TToken first = Token;
    std::unique_ptr<TZODExpression> expression = NewExpression();
    expression->ParseValueExpression(Query, *Lexer);
    if (expression->IsEmpty()) {
        // The expression parser may have moved the lexer, so the saved token is put back to make
        // the error name the place where the item began.
        Token = first;
        RaiseAtToken(kErrSelectItemExpected, "Expression expected, but '%s' found at line %d, column %d");
    }
    GetCurrentToken();
    TZODSelectListItem item;
    if (IsKeyword(Token, kwAS)) {
        NextToken({ttIdentifier, ttString, ttBracketedName}, kErrSelectAliasExpected,
                  "Field pseudonym expected, but '%s' found at line %d, column %d");
        item.Alias = Token.Text;
        GetNextToken();
    } else if (Token.TokenType == ttIdentifier || Token.TokenType == ttString ||
               Token.TokenType == ttBracketedName) {
        // AS may be left out, but a star in this position is never taken as an alias.
        if (Token.Text != "*") {
            item.Alias = Token.Text;
            GetNextToken();
        }
    }
    if (expression->IsField()) {
        expression->GetFieldName(item.TableName, item.FieldName);
        bool duplicate = false;
        // The same field of the same table, compared without regard to case, may appear as a plain
        // field only once. Stars are exempt, and items already turned into expressions are not
        // compared, so a third occurrence still matches the first.
        if (item.FieldName != "*") {
            for (const TZODSelectListItem& other : SelectList)
                if (!other.IsExpression && !other.AllFields && SelectSameName(other.TableName, item.TableName) &&
                    SelectSameName(other.FieldName, item.FieldName))
                    duplicate = true;
        }
        if (duplicate) {
            item.IsExpression = true;
            item.IsDuplicate = true;
            if (item.Alias.empty()) {
                // Finds the first free suffix among the names and aliases already listed for this
                // table. For SELECT a, a, a the second item gets a_1; for the third, a_1 is taken
                // as an alias, so it gets a_2. The loop ends because the list is finite. An alias
                // given in the command is kept instead.
                for (int32_t n = 1;; ++n) {
                    const std::string candidate = item.FieldName + "_" + std::to_string(n);
                    bool taken = false;
                    for (const TZODSelectListItem& other : SelectList)
                        if (SelectSameName(other.TableName, item.TableName) &&
                            (SelectSameName(other.FieldName, candidate) || SelectSameName(other.Alias, candidate)))
                            taken = true;
                    if (!taken) {
                        item.Alias = candidate;
                        break;
                    }
                }
            }
        } else {
            item.AllFields = item.FieldName == "*";
            // From here on AllFields marks the star; TableName still tells which table a qualified
            // star such as t.* belongs to.
            if (item.AllFields) item.FieldName.clear();
            expression.reset();
        }
    } else {
        item.IsExpression = true;
    }
    SelectList.push_back(std::move(item));
    SelectExpressions.push_back(std::move(expression));
}

// Reads INTO [MEMORY [IMMEDIATE]] name, optionally followed by a dot and a second name.
void TZODSQLSelect::ParseInto() {
    constexpr TTokenTypeSet nameTokens{ttIdentifier, ttString, ttBracketedName, ttKeyword, ttParam};
    NextToken(nameTokens, kErrIntoTableExpected, kSelectTableNameMessage);
    if (IsKeyword(Token, kwMEMORY)) {
        IntoMemory = true;
        NextToken(nameTokens, kErrIntoTableExpected, kSelectTableNameMessage);
        if (IsKeyword(Token, kwIMMEDIATE)) {
            IntoImmediate = true;
            NextToken(nameTokens, kErrIntoTableExpected, kSelectTableNameMessage);
        }
    }
    IntoTableName = TokenName(Token);
    GetNextToken();
    if (Token.TokenType == ttDot) {
        // Only the dot shows that the first name was the database, so it is moved over and the
        // table name is read again: INTO d.t ends with database d and table t.
        IntoDatabaseName = std::move(IntoTableName);
        NextToken({ttIdentifier, ttString, ttBracketedName, ttParam}, kErrIntoTableAfterDot,
                  kSelectTableNameMessage);
        IntoTableName = TokenName(Token);
        GetNextToken();
    }
}

void TZODSQLSelect::ParseFrom() {
    constexpr TTokenTypeSet referenceTokens{ttIdentifier, ttString,  ttBracketedName,
                                            ttKeyword,    ttParam,   ttOpenParen};
    NextToken(referenceTokens, kErrFromFirstTableToken, kSelectTableNameMessage);
    // The flag only selects the error code, so that a bad first reference is told from a bad one
    // after a comma.
    for (bool first = true;; first = false) {
        std::unique_ptr<TZODTableReference> reference = ParseTableReference();
        if (!reference) RaiseAtToken(first ? kErrFromFirstTable : kErrFromNextTable, kSelectTableNameMessage);
        FromList.push_back(std::move(reference));
        if (Token.TokenType != ttComma) return;
        NextToken(referenceTokens, kErrFromNextTableToken, kSelectTableNameMessage);
    }
}

// Returns nullptr, consuming nothing, when Token cannot start a reference; each caller then raises
// its own error code. A parenthesis recurses, so (SELECT ...) x builds the derived table in the
// inner call and takes the alias x in the outer one. Joins are read last, after any alias, and may
// replace the tree's root.
std::unique_ptr<TZODTableReference> TZODSQLSelect::ParseTableReference() {
    constexpr TTokenTypeSet referenceTokens{ttIdentifier, ttString,  ttBracketedName,
                                            ttKeyword,    ttParam,   ttOpenParen};
    if (!referenceTokens.Contains(Token.TokenType)) return nullptr;
    auto reference = std::make_unique<TZODTableReference>();
    if (IsKeyword(Token, kwSELECT)) {
        reference->MakeDerived(TZODSQLCommand::Create<TZODSQLUnion>(*Lexer, Query, context_));
        GetCurrentToken();
    } else if (Token.TokenType == ttOpenParen) {
        NextToken({}, 0, "");
        reference = ParseTableReference();
        if (!reference) RaiseAtToken(kErrNestedReferenceExpected, kSelectFieldNameMessage);
        if (Token.TokenType == ttCloseParen) GetNextToken();
        std::string alias;
        // A separate string is used so that an alias set inside the parentheses survives when none
        // follows them: (t x) keeps x, while (t x) y ends with y.
        if (ParseAlias(alias)) reference->Alias = std::move(alias);
    } else {
        ParseStoredTable(*reference);
    }
    ParseJoins(reference);
    return reference;
}

void TZODSQLSelect::ParseStoredTable(TZODTableReference& reference) {
    // The query's setting is the default; the word MEMORY can only turn it on for this table.
    reference.InMemory = Query != nullptr && Query->GetInMemory();
    if (IsKeyword(Token, kwMEMORY)) {
        reference.InMemory = true;
        NextToken({ttIdentifier, ttString, ttBracketedName, ttKeyword, ttParam}, kErrFromFirstTableToken,
                  kSelectTableNameMessage);
    }
    std::string name = TokenName(Token);
    // One parameter can carry both names. For "db.x".t the loop stops at the closing quote, index
    // 5, giving the file db.x, and the table is the text from index 7, t. A doubled quote inside
    // stands for one, so "a""b".t names the file a"b.
    if (Token.TokenType == ttParam && !name.empty() && name.front() == '"') {
        // "file name"<separator>table: the quoted part, doubled quotes
        // reduced, names the database file.
        std::string file;
        size_t at = 1;
        for (; at < name.size(); ++at) {
            if (name[at] == '"') {
                if (at + 1 < name.size() && name[at + 1] == '"') {
                    file.push_back('"');
                    ++at;
                    continue;
                }
                break;
            }
            file.push_back(name[at]);
        }
        reference.DatabaseFileName = std::move(file);
        // Skips the closing quote and one separator character, whatever it is. The bound matters
        // because substr throws for a start beyond the end; when nothing follows the quote, or
        // there is no closing quote, the table name becomes empty.
        name = at + 2 <= name.size() ? name.substr(at + 2) : std::string();
    }
    reference.TableName = std::move(name);
    GetNextToken();
    if (Token.TokenType == ttDot) {
        reference.DatabaseFileName = std::move(reference.TableName);
        NextToken({ttIdentifier, ttString, ttBracketedName, ttKeyword, ttParam}, kErrFromNextTableToken,
                  kSelectTableNameMessage);
        reference.TableName = TokenName(Token);
        GetNextToken();
    }
    // The words that continue the reference are held back from the alias. The password is tested
    // after it, so both t PASSWORD 'p' and t x PASSWORD 'p' are accepted.
    if (!SelectIsJoinWord(Token) && !IsKeyword(Token, kwPASSWORD)) ParseAlias(reference.Alias);
    if (IsKeyword(Token, kwPASSWORD)) {
        NextToken({ttString, ttParam}, kErrFromPasswordExpected,
                  "Quoted password expected (for PASSWORD \"passwordData\"), but '%s' found at line %d, column %d");
        reference.Password = TokenName(Token);
        GetNextToken();
    }
}

// Each turn folds the tree built so far and one right-hand reference into a new join held by
// `reference`, so a JOIN b ON p JOIN c ON q groups as (a JOIN b) JOIN c. NATURAL LEFT OUTER JOIN
// passes through the NATURAL, LEFT and OUTER tests in turn and gives a left join with `natural`
// set; a bare JOIN is an inner join.
void TZODSQLSelect::ParseJoins(std::unique_ptr<TZODTableReference>& reference) {
    while (SelectIsJoinWord(Token)) {
        uint8_t joinType = TZODTableReference::kInnerJoin;
        bool natural = false;
        if (IsKeyword(Token, kwCROSS)) {
            joinType = TZODTableReference::kCrossJoin;
            NextToken({ttKeyword}, kErrAfterCross, kSelectUnexpectedMessage);
        } else {
            if (IsKeyword(Token, kwNATURAL)) {
                natural = true;
                NextToken({ttKeyword}, kErrAfterNatural, kSelectUnexpectedMessage);
            }
            if (IsKeyword(Token, kwINNER)) {
                NextToken({ttKeyword}, kErrAfterInner, kSelectUnexpectedMessage);
            } else if (IsKeyword(Token, kwLEFT)) {
                joinType = TZODTableReference::kLeftJoin;
                NextToken({ttKeyword}, kErrAfterLeft, kSelectUnexpectedMessage);
            } else if (IsKeyword(Token, kwRIGHT)) {
                joinType = TZODTableReference::kRightJoin;
                NextToken({ttKeyword}, kErrAfterRight, kSelectUnexpectedMessage);
            } else if (IsKeyword(Token, kwFULL)) {
                joinType = TZODTableReference::kFullJoin;
                NextToken({ttKeyword}, kErrAfterFull, kSelectUnexpectedMessage);
            }
            if (IsKeyword(Token, kwOUTER)) NextToken({ttKeyword}, kErrAfterOuter, kSelectUnexpectedMessage);
        }
        if (!IsKeyword(Token, kwJOIN)) RaiseTokenExpected(kErrJoinExpected, "JOIN");
        NextToken({}, 0, "");
        // This call reads joins of its own before returning. If another join word follows the
        // right table directly, with no ON or USING between, that join nests on the right: a CROSS
        // JOIN b CROSS JOIN c becomes a CROSS JOIN (b CROSS JOIN c).
        std::unique_ptr<TZODTableReference> right = ParseTableReference();
        if (!right) RaiseAtToken(kErrJoinTableExpected, kSelectTableNameMessage);
        std::unique_ptr<TZODExpression> on;
        std::unique_ptr<TZODStringList> usingColumns;
        if (IsKeyword(Token, kwON)) {
            on = ParseConditionClause();
        } else if (IsKeyword(Token, kwUSING)) {
            NextToken({}, 0, "");
            if (Token.TokenType != ttOpenParen) RaiseTokenExpected(kErrUsingParenExpected, "(");
            NextToken({}, 0, "");
            usingColumns = std::make_unique<TZODStringList>();
            ParseNameList(*usingColumns);
            if (Token.TokenType == ttCloseParen) GetNextToken();
        }
        reference->MakeJoin(std::move(right), joinType, std::move(on), std::move(usingColumns), natural);
    }
}

// Shared by WHERE, HAVING and a join's ON; Token is on that keyword at entry and is skipped
// without being checked.
std::unique_ptr<TZODExpression> TZODSQLSelect::ParseConditionClause() {
    NextToken({}, 0, "");
    std::unique_ptr<TZODExpression> condition = NewExpression();
    condition->ParseCondition(Query, *Lexer);
    GetCurrentToken();
    // With a lone star there are no select items, hence no aliases to resolve.
    if (!SelectAll) condition->ResolveSelectListAliases(SelectList);
    return condition;
}

// Appends to `sort` in the order written, so earlier items are the more significant keys. An
// integer is accepted as an item too and is kept in ColumnName like a name; ascending is the
// default, and ASC is merely consumed.
void TZODSQLSelect::ParseOrderBy(std::vector<TZODSortSpecification>& sort) {
    NextToken({}, 0, "");
    if (!IsKeyword(Token, kwBY)) RaiseTokenExpected(kErrOrderByExpected, "BY");
    NextToken({}, 0, "");
    constexpr TTokenTypeSet itemTokens{ttIdentifier, ttString, ttBracketedName, ttInteger, ttKeyword, ttParam};
    for (;;) {
        if (!itemTokens.Contains(Token.TokenType)) RaiseAtToken(kErrOrderItemExpected, kSelectFieldNameMessage);
        TZODSortSpecification item;
        item.ColumnName = TokenName(Token);
        GetNextToken();
        if (Token.TokenType == ttDot) {
            // As with table names, the first name turns out to be a qualifier only once the dot is
            // seen: t.a DESC gives Qualifier t, ColumnName a and Descending true.
            item.Qualifier = std::move(item.ColumnName);
            NextToken({ttIdentifier, ttString, ttBracketedName, ttKeyword, ttParam}, kErrOrderQualifiedToken,
                      kSelectUnexpectedMessage);
            item.ColumnName = TokenName(Token);
            GetNextToken();
        }
        if (IsKeyword(Token, kwASC)) {
            GetNextToken();
        } else if (IsKeyword(Token, kwDESC)) {
            item.Descending = true;
            GetNextToken();
        }
        sort.push_back(std::move(item));
        if (Token.TokenType != ttComma) return;
        NextToken({ttIdentifier, ttString, ttBracketedName, ttInteger, ttKeyword}, kErrOrderNextToken,
                  kSelectUnexpectedMessage);
    }
}

} // namespace zod
