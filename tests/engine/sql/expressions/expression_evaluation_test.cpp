// Evaluating expression text over a record: three-valued logic, strict and
// ranking NULL comparisons, IN, BETWEEN, LIKE, IS NULL, arithmetic and its
// errors, concatenation, field values of every kind (MEMO through the BLOB
// hook), and the filter options.
#include "engine/sql/expressions/expression.h"

#include "tests/engine/sql/expressions/expr_test_table.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zod {
namespace expression_evaluation_test {
namespace {

using testing::EvalFilter;
using testing::EvalValue;
using testing::TestRow;
using testing::TestTable;
using zod::testing::EngineErrorCode;

// One case is an expression text, the function that builds the record it runs over, and the answer
// as text, where "NULL" stands for an unknown truth value. The row is a function pointer, so a
// table of cases holds no records and a fresh one is built for each evaluation.
struct EvalCase {
    const char* text;
    TestRow (*row)();
    const char* result;
};

// The two options apply to the whole list, so cases that need other options go in a call of their
// own. Expected errors don't fit here, because a case can only name an answer; tests of errors
// load a table themselves and go through EngineErrorCode.
void RunFilterCases(std::initializer_list<EvalCase> cases, bool partial = false, bool caseInsensitive = false) {
    TestTable table;
    for (const EvalCase& c : cases) {
        // Neighbouring cases switch between records, so the row is loaded before each evaluation.
        // Without this, a NullRow case placed after a FullRow case would read the full record.
        table.Load(c.row());
        EXPECT_EQ(EvalFilter(table, c.text, partial, caseInsensitive), c.result) << c.text;
    }
}

TEST(ExpressionEvaluation, ThreeValuedLogic) {
    // A NULL operand leaves the result unknown unless the other side decides it: FALSE settles an
    // AND and TRUE settles an OR, in either order. "Flag IS NOT TRUE" stays NULL over a NULL flag
    // because the parser turns it into NOT(Flag), and NOT passes the NULL on. IS UNKNOWN becomes a
    // NULL test instead, so it answers TRUE or FALSE.
    RunFilterCases({
        {"NULL AND FALSE", testing::FullRow, "FALSE"},
        {"NULL AND TRUE", testing::FullRow, "NULL"},
        {"FALSE AND NULL", testing::FullRow, "FALSE"},
        {"NULL OR TRUE", testing::FullRow, "TRUE"},
        {"NULL OR FALSE", testing::FullRow, "NULL"},
        {"TRUE OR NULL", testing::FullRow, "TRUE"},
        {"NOT NULL", testing::FullRow, "NULL"},
        {"NOT TRUE", testing::FullRow, "FALSE"},
        {"TRUE AND TRUE AND TRUE", testing::FullRow, "TRUE"},
        {"Flag", testing::FullRow, "TRUE"},
        {"Flag", testing::NullRow, "NULL"},
        {"Flag AND TRUE", testing::NullRow, "NULL"},
        {"Flag IS NOT TRUE", testing::NullRow, "NULL"},
        {"Flag IS UNKNOWN", testing::NullRow, "TRUE"},
        {"Flag IS NOT UNKNOWN", testing::NullRow, "FALSE"},
        {"NOT Flag", testing::FullRow, "FALSE"},
        // A NULL in an AND does not stop the evaluation: a later False wins.
        {"Flag AND Qty = 4", testing::NullRow, "FALSE"},
    });
}

TEST(ExpressionEvaluation, Comparisons) {
    // Two NULL rules meet here, and the operands choose between them. Against a number, a NULL
    // makes both "Amount <> 5" and "Amount < 5" FALSE, and "Qty = Amount" is FALSE even with both
    // sides NULL. Against a text constant or the literal NULL, a NULL counts as the lowest value:
    // it is below 'abc', differs from it, and equals NULL.
    RunFilterCases({
        {"Qty = 3", testing::FullRow, "TRUE"},
        {"Qty <> 3", testing::FullRow, "FALSE"},
        {"Qty > 2", testing::FullRow, "TRUE"},
        {"Qty < 3", testing::FullRow, "FALSE"},
        {"Qty >= 3", testing::FullRow, "TRUE"},
        {"Qty <= 2", testing::FullRow, "FALSE"},
        {"Amount > Qty", testing::FullRow, "TRUE"},
        {"Big > 4999999999", testing::FullRow, "TRUE"},
        {"Born = DATE '2024-07-15'", testing::FullRow, "TRUE"},
        {"Born < DATE '2024-07-16'", testing::FullRow, "TRUE"},
        {"Code = 'XY'", testing::FullRow, "TRUE"},
        {"WName = 'Wide'", testing::FullRow, "TRUE"},
        {"Note = 'memo text'", testing::FullRow, "TRUE"},
        {"Note IS NULL", testing::NullRow, "TRUE"},
        // SQL comparisons of texts are case-sensitive.
        {"Name = 'abc'", testing::FullRow, "FALSE"},
        {"Name = 'Abc'", testing::FullRow, "TRUE"},
        // Strict NULL compare: any comparison with a NULL number is False.
        {"Amount <> 5", testing::NullRow, "FALSE"},
        {"Amount < 5", testing::NullRow, "FALSE"},
        {"Qty = Amount", testing::NullRow, "FALSE"},
        {"5 <> Qty", testing::NullRow, "FALSE"},
        // Comparisons with text constants rank NULL below every value.
        {"Name <> 'abc'", testing::NullRow, "TRUE"},
        {"Name < 'abc'", testing::NullRow, "TRUE"},
        {"Name > 'abc'", testing::NullRow, "FALSE"},
        {"Name = NULL", testing::NullRow, "TRUE"},
        {"Name = NULL", testing::FullRow, "FALSE"},
        {"Name = ''", testing::NullRow, "TRUE"},
        {"Name <> ''", testing::FullRow, "TRUE"},
        {"Born = NULL", testing::NullRow, "TRUE"},
    });
}

TEST(ExpressionEvaluation, InBetweenIsNull) {
    // A NULL among the IN items just fails to match, so "2 IN (1, NULL)" is FALSE rather than
    // unknown. A NULL on the left makes IN and NOT IN both NULL, and a NULL operand or bound does
    // the same in the BETWEEN cases. This differs from the plain comparisons, where a NULL number
    // gives FALSE. Both bounds are inclusive, as 3 BETWEEN 3 AND 3 shows.
    RunFilterCases({
        {"2 IN (1, NULL)", testing::FullRow, "FALSE"},
        {"2 IN (1, NULL, 2)", testing::FullRow, "TRUE"},
        {"NULL IN (1, 2)", testing::FullRow, "NULL"},
        {"Qty IN (1, 2, 3)", testing::FullRow, "TRUE"},
        {"Qty NOT IN (1, 2, 3)", testing::FullRow, "FALSE"},
        {"Qty NOT IN (1, 2)", testing::FullRow, "TRUE"},
        {"Qty NOT IN (1, 2)", testing::NullRow, "NULL"},
        {"Qty IN (1 2 3)", testing::FullRow, "TRUE"},
        // IN lists and BETWEEN compare texts ignoring case.
        {"Name IN ('ABC', 'x')", testing::FullRow, "TRUE"},
        {"Name BETWEEN 'abb' AND 'ABD'", testing::FullRow, "TRUE"},
        {"5 BETWEEN 1 AND NULL", testing::FullRow, "NULL"},
        {"5 NOT BETWEEN 1 AND NULL", testing::FullRow, "NULL"},
        {"Qty BETWEEN 3 AND 3", testing::FullRow, "TRUE"},
        {"Qty BETWEEN 4 AND 9", testing::FullRow, "FALSE"},
        {"Qty NOT BETWEEN 4 AND 9", testing::FullRow, "TRUE"},
        {"Qty BETWEEN 1 AND 5", testing::NullRow, "NULL"},
        {"Qty IS NULL", testing::NullRow, "TRUE"},
        {"Qty IS NOT NULL", testing::NullRow, "FALSE"},
        {"Qty IS NOT NULL", testing::FullRow, "TRUE"},
    });
}

TEST(ExpressionEvaluation, Like) {
    // C++ halves the doubled backslashes, so the parser reads 'a\%c' with '\' as the escape
    // character, and the escaped percent matches only a real percent sign. A NULL pattern gives
    // NULL, but a NULL value on the left still matches '%'. That pattern has no prefix before the
    // percent, so it stays a true LIKE and isn't rewritten to the comparison used for 'A%'.
    RunFilterCases({
        {"'abc' LIKE 'a%'", testing::FullRow, "TRUE"},
        {"'abc' LIKE 'a_c'", testing::FullRow, "TRUE"},
        {"'abc' LIKE 'a_d'", testing::FullRow, "FALSE"},
        {"'a%c' LIKE 'a\\%c' ESCAPE '\\'", testing::FullRow, "TRUE"},
        {"'abc' LIKE 'a\\%c' ESCAPE '\\'", testing::FullRow, "FALSE"},
        {"NULL LIKE '%'", testing::FullRow, "TRUE"},
        {"'abc' LIKE NULL", testing::FullRow, "NULL"},
        {"'abc' NOT LIKE NULL", testing::FullRow, "NULL"},
        {"Name LIKE 'A%'", testing::FullRow, "TRUE"},
        {"Name LIKE 'a%'", testing::FullRow, "FALSE"},
        {"Name NOT LIKE '%c'", testing::FullRow, "FALSE"},
        {"Code LIKE 'a!%c' ESCAPE '!'", testing::EdgeRow, "TRUE"},
        {"WName LIKE 'W_d_'", testing::FullRow, "TRUE"},
        {"Note LIKE '%text'", testing::FullRow, "TRUE"},
        {"Qty LIKE '3'", testing::FullRow, "TRUE"},
        // The prefix form of LIKE ranks NULL below every value: no match.
        {"Name LIKE 'A%'", testing::NullRow, "FALSE"},
    });
    TestTable table;
    table.Load(testing::FullRow());
    // LIKE accepts a number such as Qty, but a date pattern raises 30120. The case stands apart
    // from the list because it ends in an error and has no answer to compare.
    EXPECT_EQ(EngineErrorCode([&] { EvalFilter(table, "Born LIKE DATE '2024-01-01'"); }), 30120);
}

TEST(ExpressionEvaluation, FilterOptions) {
    // Partial compare: a trailing "*" of a text constant compares by prefix.
    RunFilterCases({{"Name = 'Ab*'", testing::FullRow, "TRUE"},
                    {"Name = 'Ac*'", testing::FullRow, "FALSE"},
                    {"Name <> 'Ab*'", testing::FullRow, "FALSE"},
                    {"Name = 'Abc'", testing::FullRow, "TRUE"}},
                   true);
    // With partial compare off, the star is an ordinary character, so 'Ab*' is compared whole and
    // differs from "Abc".
    RunFilterCases({{"Name = 'Ab*'", testing::FullRow, "FALSE"}}, false);
    // Case-insensitive filters compare and match texts ignoring case.
    RunFilterCases({{"Name = 'abc'", testing::FullRow, "TRUE"},
                    {"Name > 'ABB'", testing::FullRow, "TRUE"},
                    {"Name LIKE 'aB_'", testing::FullRow, "TRUE"},
                    {"Name LIKE 'ab%'", testing::FullRow, "TRUE"}},
                   false, true);
    // Both options must work together here: the star reduces the constant to the prefix "ab", and
    // only a comparison that ignores case finds it at the start of "Abc".
    RunFilterCases({{"Name = 'ab*'", testing::FullRow, "TRUE"}}, true, true);
}

TEST(ExpressionEvaluation, ArithmeticAndConcatenation) {
    TestTable table;
    struct Case {
        const char* text;
        TestRow (*row)();
        const char* result;
    };
    // Sums run from the left: 10 - 3 - 2 is 5, where grouping from the right would give 9.
    // Division of two integers drops the fraction, so 7 / 2 is 3. The constant 2147483647 is
    // already LARGEINT, which is why adding 1 doesn't overflow. In "1 + 2 || 'x'" the parts join
    // as texts to "12x". A NULL makes arithmetic NULL but adds nothing to a concatenation.
    const Case cases[] = {
        {"Qty * 2 + 1", testing::FullRow, "7"},
        {"Qty - 5", testing::FullRow, "-2"},
        {"10 - Qty - 2", testing::FullRow, "5"},
        {"-Qty", testing::FullRow, "-3"},
        {"Amount / 2", testing::FullRow, "6.25"},
        {"7 / 2", testing::FullRow, "3"},
        {"Qty + NULL", testing::FullRow, "NULL"},
        {"Qty + 1", testing::NullRow, "NULL"},
        {"Big + 1", testing::FullRow, "5000000001"},
        {"ID + 1", testing::FullRow, "2"},
        {"2147483647 + 1", testing::FullRow, "2147483648"},
        {"Name || 'x'", testing::FullRow, "Abcx"},
        {"Name + 'x'", testing::FullRow, "Abcx"},
        {"1 + 2 || 'x'", testing::FullRow, "12x"},
        {"Name || Qty", testing::FullRow, "Abc3"},
        {"Name || 'x'", testing::NullRow, "x"},
        {"'x' || Name", testing::NullRow, "x"},
        {"Code || '!'", testing::FullRow, "XY!"},
        {"WName || '!'", testing::FullRow, "Wide!"},
        {"Note || '!'", testing::FullRow, "memo text!"},
        {"Note", testing::NullRow, "NULL"},
        {"Born + 1", testing::FullRow, "date:739083"},
    };
    for (const Case& c : cases) {
        table.Load(c.row());
        EXPECT_EQ(EvalValue(table, c.text), c.result) << c.text;
    }
}

TEST(ExpressionEvaluation, ArithmeticErrors) {
    TestTable table;
    struct Case {
        const char* text;
        TestRow (*row)();
        int32_t code;
    };
    // The code follows the operator and not the width of the integer: sums raise 30122 and
    // products 30125 for both ID and Big. A text operand in a product has its own code, 30126.
    const Case cases[] = {
        // Integer results that leave their type raise instead of wrapping.
        {"ID + 1", testing::EdgeRow, 30122},
        {"ID * 2", testing::EdgeRow, 30125},
        {"Big + 1", testing::EdgeRow, 30122},
        {"Big * Big", testing::EdgeRow, 30125},
        {"Qty / Qty", testing::EdgeRow, 30128},
        {"Name * 2", testing::FullRow, 30126},
    };
    for (const Case& c : cases) {
        table.Load(c.row());
        // The lambda both parses and evaluates, so the code alone doesn't tell which of the two
        // steps raised it.
        EXPECT_EQ(EngineErrorCode([&] { EvalValue(table, c.text); }), c.code) << c.text;
    }
}

TEST(ExpressionEvaluation, FilterErrors) {
    TestTable table;
    table.Load(testing::FullRow());
    struct Case {
        const char* text;
        int32_t code;
    };
    // A filter must use up its whole text: a second condition after the first raises 30111, with
    // or without a semicolon between them. ParseCondition, by contrast, stops there and leaves the
    // rest to its caller. Semicolons alone count as an empty filter, so ";;" and "" share 30119.
    const Case cases[] = {
        {"", 30119},
        {";;", 30119},
        {"Missing = 1", 30115},
        {"Name = :Name", 30358},
        {"Qty = 1 Amount = 2", 30111},
        {"Qty = 1; Amount = 2", 30111},
        {"Qty = (1", 30059},
        {"Name = 'abc", 30061},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngineErrorCode([&] { EvalFilter(table, c.text); }), c.code) << c.text;
}

} // namespace
} // namespace expression_evaluation_test
} // namespace zod
