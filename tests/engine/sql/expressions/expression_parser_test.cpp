// The expression grammar: how texts become trees (precedence, nesting,
// n-ary nodes, the rewrites of comparisons and LIKE), and the parse errors
// with their codes, messages and positions.
#include "engine/sql/expressions/expression.h"

#include "tests/engine/sql/expressions/expr_test_table.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <string>

namespace zod {
namespace expression_parser_test {
namespace {

using testing::DumpCondition;
using testing::DumpValue;
using zod::testing::EngineErrorCode;
using zod::testing::EngineErrorMessage;

// The tree is written as an operator with its operands in parentheses. Flags in braces follow a
// comparison: p marks a prefix compare and n one that ranks NULL lowest. Text after " | " is what
// the parser left unread.
struct TreeCase {
    const char* text;
    const char* tree;
};

TEST(ExpressionGrammar, ConditionTrees) {
    // The numbered nodes are IN (#10), NOT IN (#11), BETWEEN (#13) and NOT BETWEEN (#14), with the
    // tested value as first operand. A comparison of two constants stays strict, so 'a' = 'b' has
    // no n flag, while one text constant against a field or a computed value sets it. In "x IN (1,
    // )" the broken list makes the parser step back to before IN and accept x alone.
    const TreeCase cases[] = {
        // OR nests to the left, AND is one n-ary node, AND binds tighter.
        {"a OR b OR c", "OR(OR(a,b),c)"},
        {"a AND b AND c", "AND(a,b,c)"},
        {"a OR b AND c", "OR(a,AND(b,c))"},
        {"NOT a AND b", "AND(NOT(a),b)"},
        {"NOT (a OR b)", "NOT(OR(a,b))"},
        {"(a OR b) AND c", "AND(OR(a,b),c)"},
        {"((a))", "a"},
        // Truth tests.
        {"x IS TRUE", "x"},
        {"x IS NOT FALSE", "x"},
        {"x IS NOT TRUE", "NOT(x)"},
        {"x IS FALSE", "NOT(x)"},
        {"x IS UNKNOWN", "IS NULL(x)"},
        {"x IS NOT UNKNOWN", "IS NOT NULL(x)"},
        {"x IS NULL", "IS NULL(x)"},
        {"x IS NOT NULL", "IS NOT NULL(x)"},
        // Predicates.
        {"x IN (1 2 3)", "#10(x,1,2,3)"},
        {"x NOT IN (1, 2)", "#11(x,1,2)"},
        {"x BETWEEN 1 AND 5", "#13(x,1,5)"},
        {"x NOT BETWEEN 1 AND 5 AND y", "AND(#14(x,1,5),y)"},
        {"x LIKE 'a_c'", "LIKE(x,'a_c')"},
        {"x NOT LIKE '%c'", "NOT LIKE(x,'%c')"},
        {"TRUE AND FALSE", "AND(TRUE,FALSE)"},
        // LIKE with a trailing "%" only is a prefix comparison; any ESCAPE
        // keeps the LIKE.
        {"Name LIKE 'Ab%'", "={pn}(Name,'Ab')"},
        {"Name NOT LIKE 'A_b%'", "<>{pn}(Name,'A_b')"},
        {"Name LIKE 'a%' ESCAPE '!'", "LIKE(Name,'a%')"},
        {"Name LIKE '%'", "LIKE(Name,'%')"},
        {"Name LIKE 'a%b%'", "LIKE(Name,'a%b%')"},
        // Comparisons with an empty text test for NULL; with NULL they rank
        // NULL below every value; text constants make them non-strict.
        {"Name = ''", "IS NULL(Name)"},
        {"'' <> Name", "IS NOT NULL(Name)"},
        {"Name = NULL", "={n}(Name,NULL)"},
        {"Name < 'abc'", "<{n}(Name,'abc')"},
        {"Amount <> 5", "<>(Amount,5)"},
        {"'a' = 'b'", "=('a','b')"},
        {"'a' = x + 1", "={n}('a',+(x,1))"},
        {"[DATE] = 1", "=(DATE,1)"},
        {"T.Name = 'x'", "={n}(T.Name,'x')"},
        // The condition ends where the grammar ends; the caller gets the rest.
        {"x IN (1, )", "x | IN ( 1 , )"},
        {"a = 1 b", "=(a,1) | b"},
    };
    for (const TreeCase& c : cases) EXPECT_EQ(DumpCondition(c.text), c.tree) << c.text;
}

TEST(ExpressionGrammar, ValueTrees) {
    // A subtraction is stored as a negated term of one flat sum, so a - b + c keeps its meaning
    // without nesting. A text operand turns "+" into concatenation, and "1 + 2 || 'x'" becomes a
    // single node of three parts with no addition left in it. The dump of COUNT doesn't show
    // DISTINCT, so that case proves only that the form is accepted.
    const TreeCase cases[] = {
        {"a - b + c", "+(a,-(b),c)"},
        {"a * b / c", "/(*(a,b),c)"},
        {"a + b * c", "+(a,*(b,c))"},
        {"-a * 2", "*(-(a),2)"},
        {"(a + b) * c", "*(+(a,b),c)"},
        {"'x' || 'y'", "||('x','y')"},
        {"'x' + 'y'", "||('x','y')"},
        {"1 + 2 || 'x'", "||(1,2,'x')"},
        {"a || b || c", "||(a,b,c)"},
        {"'x' || || 'y'", "||('x','y')"},
        // Number constants: below 2147483647 INTEGER, from there LARGEINT.
        {"2147483646", "2147483646"},
        {"2147483647", "2147483647"},
        {"1.5e1", "15"},
        {"NULL", "NULL"},
        {"TRUE", "TRUE"},
        {"DATE '2024-07-15'", "date:739082"},
        {"COUNT(*)", "COUNT(*)()"},
        {"COUNT DISTINCT (x)", "COUNT(x)"},
        {"SUM(a + 1)", "SUM(+(a,1))"},
        {"T.x", "T.x"},
        {"T.\"Quoted\"", "T.Quoted"},
    };
    for (const TreeCase& c : cases) EXPECT_EQ(DumpValue(c.text), c.tree) << c.text;
}

TEST(ExpressionGrammar, ConstantTypes) {
    struct Case {
        const char* text;
        uint8_t type;
    };
    // Dumps print both integer types alike, so the type is checked on the root's value. The switch
    // comes one early: 2147483647 would still fit an INTEGER but is read as LARGEINT. The literal
    // NULL carries the integer type.
    const Case cases[] = {
        {"2147483646", bdtInteger}, {"2147483647", bdtLargeInt}, {"9223372036854775807", bdtLargeInt},
        {"1.5", bdtFloat},          {".5", bdtFloat},             {"'abc'", bdtString},
        {"TIME '10:20:30'", bdtTime}, {"TIMESTAMP '2024-07-15 10:20:30'", bdtDateTime},
        {"NULL", bdtInteger},
    };
    for (const Case& c : cases) {
        TVADAdodi lexer(c.text, false, nullptr);
        // NextCommand moves the lexer to the first statement; the parse calls start from the token
        // it provides.
        lexer.NextCommand();
        TZODExpression expression;
        expression.ParseValueExpression(nullptr, lexer);
        // ASSERT rather than EXPECT, because the next line dereferences the root. A failure here
        // ends the whole test, not just this case.
        ASSERT_NE(expression.Root(), nullptr) << c.text;
        EXPECT_EQ(expression.Root()->Value.DataType(), c.type) << c.text;
    }
}

TEST(ExpressionGrammar, ParametersBecomeConstantsOfTheirKind) {
    TZODSQLParams params;
    TZODSQLParam& number = params.AddParam();
    number.Name = "N";
    number.SetAsInteger(7);
    TZODSQLParam& text = params.AddParam();
    text.Name = "S";
    text.SetAsString("abc");
    TZODSQLParam& flag = params.AddParam();
    flag.Name = "B";
    flag.SetAsBoolean(true);
    TZODSQLParam& missing = params.AddParam();
    missing.Name = "X";
    // This makes a NULL of string type. In "x = :X" it acts like an empty text and turns the
    // comparison into a NULL test, whereas the literal in "Name = NULL" keeps a comparison node.
    missing.Clear(bdtString);

    const TreeCase cases[] = {
        {":N + 1 = 8", "=(+(7,1),8)"},
        {":S || 'd' = 'abcd'", "={n}(||('abc','d'),'abcd')"},
        {":B AND x", "AND(TRUE,x)"},
        {"x = :X", "IS NULL(x)"},
    };
    for (const TreeCase& c : cases) {
        // The lexer gets the parameters, so their values enter the tree during parsing and the
        // dump shows 7, not :N. Constants aren't folded: ":N + 1 = 8" keeps its addition.
        TVADAdodi lexer(c.text, false, &params);
        lexer.NextCommand();
        TZODExpression expression;
        expression.ParseCondition(nullptr, lexer);
        EXPECT_EQ(testing::Dump(expression.Root()), c.tree) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    int32_t code;
    const char* message; // nullptr: the code is enough
};

TEST(ExpressionGrammar, ConditionErrors) {
    // Lines and columns count from 1. When the text ends too early, the found token is empty but
    // the position is that of the last token: in "a = 1 OR" the error points to column 7, where OR
    // starts. "DATE = 1" fails because DATE opens a date constant; a field of that name needs
    // brackets. DISTINCT belongs before the parenthesis, so "COUNT(DISTINCT x)" finds no argument.
    const ErrorCase cases[] = {
        {"a = 1 OR", 30070, "Boolean expression expected, but '' found at line 1, column 7 - Native error: 30070"},
        {"a = 1 AND\n  OR", 30069, "Boolean expression expected, but 'OR' found at line 2, column 3 - Native error: 30069"},
        {"= 1", 30066, "Boolean expression expected, but '=' found at line 1, column 1 - Native error: 30066"},
        {"x IS NOT 5", 30067,
         "Token 'TRUE, FALSE or UNKNOWN' expected, but '5' found at line 1, column 10 - Native error: 30067"},
        {"x LIKE 'a' ESCAPE 'ab'", 20294,
         "Invalid escape character length (should be a single character) at line 1, column 19 - Native error: 20294"},
        {"x LIKE 'a' ESCAPE ''", 20294, nullptr},
        {"x = DATE 5", 20283,
         "Date string expected \"YYYY-MM-DD\", but found \"5\" at line 1, column 10 - Native error: 20283"},
        {"x = DATE '2024-13-01'", 20284,
         "Token 'YYYY-MM-DD' expected, but '2024-13-01' found at line 1, column 10 - Native error: 20284"},
        {"x = DATE '20240101'", 20284, nullptr},
        {"x = TIME x", 20285, nullptr},
        {"x = TIME '25:00:00'", 20286, nullptr},
        {"x = TIMESTAMP 1", 20287, nullptr},
        {"x = TIMESTAMP '2024-01-01'", 20288, nullptr},
        {"DATE = 1", 20283, nullptr},
        {"SUM x", 30074, "Token '(' expected, but 'x' found at line 1, column 5 - Native error: 30074"},
        {"COUNT(* 1) = 1", 30073, nullptr},
        {"COUNT(DISTINCT x) = 1", 30102,
         "Argument expected for function 'COUNT' at line 1, column 7 - Native error: 30102"},
        {"SUM(1 2) = 1", 30075, nullptr},
        {"x = 99999999999999999999", 30062, nullptr},
        {"EXISTS (SELECT 1)", 30339, nullptr}, // made without an environment: no subqueries
    };
    for (const ErrorCase& c : cases) {
        TZODExpression expression;
        // The lexer is built inside the lambda because a case with a message parses twice, once
        // for the code and once for the text. A lexer kept outside would already have moved on at
        // the second run.
        const auto parse = [&] {
            TVADAdodi lexer(c.text, false, nullptr);
            lexer.NextCommand();
            expression.ParseCondition(nullptr, lexer);
        };
        EXPECT_EQ(EngineErrorCode(parse), c.code) << c.text;
        if (c.message != nullptr) {
            EXPECT_EQ(EngineErrorMessage(parse), c.message) << c.text;
        }
        // A failed parse must leave no partial tree behind, since callers use a null root to tell
        // that there is nothing to evaluate.
        EXPECT_EQ(expression.Root(), nullptr) << c.text;
    }
}

TEST(ExpressionGrammar, EmptyStatementsHaveNoToken) {
    // NextCommand is deliberately not called, so there is no current token. Each of the three
    // entry points reports this with its own code, and the same expression object can be used
    // again after a failure.
    TVADAdodi lexer("", false, nullptr);
    TZODExpression expression;
    EXPECT_EQ(EngineErrorCode([&] { expression.ParseCondition(nullptr, lexer); }), 30118);
    EXPECT_EQ(EngineErrorCode([&] { expression.ParseValueExpression(nullptr, lexer); }), 30136);
    EXPECT_EQ(EngineErrorCode([&] { expression.ParseRowSubquery(nullptr, lexer); }), 30497);
}

TEST(ExpressionGrammar, DeepNestingIsRefusedNotOverflowed) {
    // Each parenthesis costs the parser a level of recursion, so 5000 of them must end in error
    // 30139 before the stack runs out.
    const std::string deep = std::string(5000, '(') + "x" + std::string(5000, ')') + " = 1";
    TVADAdodi lexer(deep, false, nullptr);
    lexer.NextCommand();
    TZODExpression expression;
    EXPECT_EQ(EngineErrorCode([&] { expression.ParseCondition(nullptr, lexer); }), 30139);

    // Moderate nesting still parses, and the parentheses leave no node in the tree. The limit
    // can't drop to 60 or less, because the backtracking test nests that deep and expects no
    // 30139.
    const std::string fine = std::string(20, '(') + "x" + std::string(20, ')') + " = 1";
    EXPECT_EQ(DumpCondition(fine), "=(x,1)");
}

// Backtracking re-reads alternatives; texts that nest alternatives which
// all fail must still parse in time linear in their length.
TEST(ExpressionGrammar, BacktrackingStaysLinear) {
    // Sixty levels are enough to expose repeated work: if every level read its contents twice, the
    // innermost text would be read 2^60 times. No time is measured; a parser that did so would
    // simply never finish the test.
    std::string text;
    for (int i = 0; i < 60; ++i) text += "('a' || ";
    text += "'b'";
    for (int i = 0; i < 60; ++i) text += ")";
    // The first eight characters show that the second operand is itself a concatenation.
    // Parentheses keep the nesting, where a plain a || b || c becomes one flat node.
    EXPECT_EQ(DumpValue(text).substr(0, 8), "||('a',|");

    // The innermost comparison lacks its right side, so the alternatives fail at every level on
    // the way out. The result must be the ordinary 30066.
    std::string failing = std::string(60, '(') + "a =" + std::string(60, ')');
    TVADAdodi lexer(failing, false, nullptr);
    lexer.NextCommand();
    TZODExpression expression;
    EXPECT_EQ(EngineErrorCode([&] { expression.ParseCondition(nullptr, lexer); }), 30066);
}

TEST(ExpressionGrammar, ConstantExpressions) {
    struct Case {
        const char* text;
        bool constant;
    };
    // Malformed text such as "(" is answered with false instead of an exception. Text left over
    // after the first expression also gives false, as in "1+1 2". A field name or a parameter is
    // accepted, so true doesn't mean that the value is known without a record.
    const Case cases[] = {
        {"1+1", true}, {"1+1 2 3", false}, {"1+1 2", false}, {"Name", true}, {"'ABC'", true},
        {"", false},   {"1;2", false},     {":Name", true},  {"(", false},   {"1 +", true},
    };
    for (const Case& c : cases) {
        TZODExpression expression;
        EXPECT_EQ(expression.ParseConstantExpression(c.text), c.constant) << c.text;
    }
}

TEST(ExpressionNames, TypeByName) {
    // Names match in either case, and 0 means that no type has the name, the empty name included.
    EXPECT_EQ(TypeByName("integer"), adtInteger);
    EXPECT_EQ(TypeByName("VARCHAR"), adtString);
    EXPECT_EQ(TypeByName("NoSuchType"), 0);
    EXPECT_EQ(TypeByName(""), 0);
}

TEST(ExpressionNames, SplitFieldNames) {
    struct Case {
        const char* text;
        TZODStringList names;
    };
    // Names are cut at semicolons, trimmed and put in upper case. An empty name between two
    // semicolons is kept, so "a;;b" gives three entries, but a trailing semicolon adds none.
    const Case cases[] = {
        {"", {}},
        {"a", {"A"}},
        {" a ; b ", {"A", "B"}},
        {"a;", {"A"}},
        {"a;;b", {"A", "", "B"}},
    };
    for (const Case& c : cases) {
        // The old entry proves that the list is replaced and not appended to, even for an empty
        // text, which must leave it empty.
        TZODStringList names{"stale"};
        SplitFieldNames(c.text, names);
        EXPECT_EQ(names, c.names) << c.text;
    }
}

} // namespace
} // namespace expression_parser_test
} // namespace zod
