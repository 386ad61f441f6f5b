// CAST, CASE and COALESCE: conversion to every comparable type with the
// string length cut, result types and sizes, the evaluation order of CASE
// and COALESCE, NULL conditions, and the parse errors.
#include "function_test_support.h"

#include "engine/sql/expressions/expr_node_case.h"
#include "engine/sql/expressions/expr_node_cast.h"

namespace zod::testing {
namespace function_cast_case_test {
namespace {

// A record: n INTEGER NULL, name STRING(20) 'Hello', nul STRING(10) NULL,
// b LOGICAL NULL.
class CastCaseTest : public ::testing::Test {
protected:
    // Only n is set to NULL by hand; nul and b are left untouched, and the cases below count on
    // them reading as NULL too. The text "Hello" is five characters long, so a cast to three
    // characters has something to cut.
    CastCaseTest() {
        record_.SetNull("n");
        record_.SetString("name", "Hello");
    }
    TZODCursor* Cursor() { return record_.Get(); }

    // The declared types matter as much as the values: n makes COALESCE mix an INTEGER with text,
    // and b supplies a NULL that is already logical. Changing a type here changes the expected
    // result types and sizes in the tests below.
    RecordCursor record_{{"n", adtInteger}, {"name", adtString, 20}, {"nul", adtString, 10}, {"b", adtLogical}};
};

TEST_F(CastCaseTest, CastToEveryComparableType) {
    struct Case {
        const char* Text;
        uint8_t BaseType;
        const char* Expected; // an expression of the expected value
    };
    // Conversion to text keeps the leftmost characters: 12345 as CHAR(3) gives '123', not an
    // overflow error. The length may be an expression, so VARCHAR(2 + 1) cuts 'Hello' to 'Hel',
    // and a length of 0 gives NULL, not an empty string. The AUTOINC names yield the plain base
    // type, for example AUTOINCWORD gives bdtWord. A comma may stand in place of AS.
    const Case cases[] = {
        {"CAST(12345 AS CHAR(3))", bdtChar, "'123'"},
        {"CAST(86420 AS VARCHAR(3))", bdtString, "'864'"},
        {"CAST(86420 AS STRING)", bdtString, "'86420'"},
        {"CAST('abcdef' AS WIDECHAR(2))", bdtWideChar, "'ab'"},
        {"CAST('abc' AS WIDESTRING)", bdtWideString, "'abc'"},
        {"CAST('-12' AS SHORTINT)", bdtShortInt, "-12"},
        {"CAST('300' AS SMALLINT)", bdtSmallInt, "300"},
        {"CAST(2.0 AS INTEGER)", bdtInteger, "2"},
        {"CAST('9000000000' AS LARGEINT)", bdtLargeInt, "9000000000"},
        {"CAST(200 AS BYTE)", bdtByte, "200"},
        {"CAST(60000 AS WORD)", bdtWord, "60000"},
        {"CAST(4000000000 AS CARDINAL)", bdtCardinal, "4000000000"},
        {"CAST(7 AS AUTOINC)", bdtInteger, "7"},
        {"CAST(7 AS AUTOINCSHORTINT)", bdtShortInt, "7"},
        {"CAST(7 AS AUTOINCSMALLINT)", bdtSmallInt, "7"},
        {"CAST(7 AS AUTOINCINTEGER)", bdtInteger, "7"},
        {"CAST(7 AS AUTOINCLARGEINT)", bdtLargeInt, "7"},
        {"CAST(7 AS AUTOINCBYTE)", bdtByte, "7"},
        {"CAST(7 AS AUTOINCWORD)", bdtWord, "7"},
        {"CAST(7 AS AUTOINCCARDINAL)", bdtCardinal, "7"},
        {"CAST(1.5 AS SINGLE)", bdtSingle, "1.5"},
        {"CAST('2.25' AS FLOAT)", bdtFloat, "2.25"},
        {"CAST(3 AS DOUBLE)", bdtFloat, "3"},
        {"CAST(0.5 AS EXTENDED)", bdtExtended, "0.5"},
        {"CAST(1 AS BOOLEAN)", bdtLogical, "TRUE"},
        {"CAST(2.5 AS MONEY)", bdtCurrency, "2.5"},
        {"CAST('2024-07-15' AS DATE)", bdtDate, "DATE '2024-07-15'"},
        {"CAST('10:30:00' AS TIME)", bdtTime, "TIME '10:30:00'"},
        {"CAST('2024-07-15 10:30:00' AS DATETIME)", bdtDateTime, "TIMESTAMP '2024-07-15 10:30:00'"},
        {"CAST('2024-07-15 10:30:00' AS TIMESTAMP)", bdtDateTime, "TIMESTAMP '2024-07-15 10:30:00'"},
        // Memos take no converted values (below), only NULL.
        {"CAST(NULL AS MEMO)", bdtMemo, "NULL"},
        {"CAST(nul AS FORMATTEDMEMO)", bdtMemo, "NULL"},
        {"CAST(NULL AS WIDEMEMO)", bdtWideMemo, "NULL"},
        {"CAST(12345, VARCHAR(2))", bdtString, "'12'"},
        {"CAST(name AS VARCHAR(2 + 1))", bdtString, "'Hel'"},
        {"CAST(name AS VARCHAR(0))", bdtString, "NULL"},
        {"CAST(NULL AS INTEGER)", bdtInteger, "NULL"},
        {"CAST(NULL, VARCHAR(5))", bdtString, "NULL"},
        {"CAST(n AS VARCHAR(5))", bdtString, "NULL"},
        {"CAST(nul AS INTEGER)", bdtInteger, "NULL"},
    };
    // The type is compared apart from the value because a NULL must still carry the target type:
    // CAST(NULL AS INTEGER) has to report bdtInteger, which the expected text "NULL" cannot
    // express.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ParsedValue parsed(c.Text, Cursor());
        EXPECT_EQ(parsed.Value().DataType(), c.BaseType);
        EXPECT_TRUE(SameValue(parsed.Value(), c.Expected)) << Show(parsed.Value());
    }
}

// With no length in the type, text is cut at 4096 characters. The input is 5000 characters long,
// so a result of 4096 can only come from the cut. It is bound as a parameter to keep the long text
// out of the expression.
TEST_F(CastCaseTest, CastWithoutLengthCutsAt4096Characters) {
    const std::string longText(5000, 'x');
    // Both parsed expressions receive the address of params, so it is declared before them and, by
    // the language's order of destruction, outlives them.
    TZODSQLParams params;
    TZODSQLParam& p = params.AddParam();
    p.Name = "t";
    p.Clear(bdtString);
    p.SetAsString(longText);
    ParsedValue narrow("CAST(:t AS VARCHAR)", nullptr, &params);
    EXPECT_EQ(narrow.Value().GetAsString().size(), 4096u);
    ParsedValue wide("CAST(:t AS WIDESTRING)", nullptr, &params);
    // The limit counts characters, not bytes: the wide result also holds 4096 elements, although
    // each takes more than one byte.
    EXPECT_EQ(wide.Value().GetAsWideString().size(), 4096u);
}

TEST_F(CastCaseTest, CastErrors) {
    struct Case {
        const char* Text;
        int32_t Code;
    };
    // The code tells which stage failed. A target that is unknown or not castable gives 30077, and
    // text that does not convert gives 30051. A value that is not NULL cast to a memo gives 30052.
    // A stray token before the closing parenthesis gives 30076 for an ordinary operand but 30465
    // for the literal NULL, so both rows are needed.
    const Case cases[] = {
        {"CAST('x' AS BLOB)", 30077},     {"CAST(1 AS GRAPHIC)", 30077}, {"CAST(1 AS BYTES)", 30077},
        {"CAST(1 AS VARBYTES)", 30077},   {"CAST(1 AS GUID)", 30077},    {"CAST(1 AS NOSUCHTYPE)", 30077},
        {"CAST(1 AS INTEGER 5)", 30076},  {"CAST(NULL AS INTEGER 5)", 30465},
        {"CAST('abc' AS INTEGER)", 30051}, {"CAST(name AS DATE)", 30051},
        {"CAST('abc' AS MEMO)", 30052},   {"CAST(1 AS WIDEMEMO)", 30052},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(EvaluationError(c.Text, Cursor()), c.Code);
    }
    // Construction alone must raise the error here, since no value is asked for: the target type
    // is rejected while the text is parsed.
    EXPECT_EQ(ErrorMessage([] { ParsedValue("CAST('x' AS BLOB)"); }),
              "Cannot convert an expression to specified type: 'BLOB' - Native error: 30077");
    // A word that names no type is reported as 'Unknown', not as the word that was written,
    // whereas a known but unsupported type such as BLOB is named.
    EXPECT_EQ(ErrorMessage([] { ParsedValue("CAST('x' AS WHATEVER)"); }),
              "Cannot convert an expression to specified type: 'Unknown' - Native error: 30077");
    // Without "(", a value or AS the CAST alternative does not match.
    EXPECT_FALSE(ParsesAsValue("CAST 1"));
    // These malformed texts are checked through ParsesAsValue, not by an error code, because the
    // parser is expected to decline them as a value and not to report a CAST error of its own.
    EXPECT_FALSE(ParsesAsValue("CAST(AS INTEGER)"));
    EXPECT_FALSE(ParsesAsValue("CAST(1 INTEGER)"));
}

// Builds the nodes directly, without the parser, so that operand types with no literal form can be
// covered. The size of a cast to text is the room its operand type needs when written out. For the
// signed integers that is the longest decimal text with its sign: -32768 takes 6 characters and
// -2147483648 takes 11.
TEST(CastNode, DataSizeByOperandType) {
    struct Case {
        uint8_t OperandType;
        int32_t Size;
    };
    // Text and byte operands keep their own size (17 here).
    const Case cases[] = {
        {adtChar, 17},          {adtString, 17},          {adtWideChar, 17},       {adtWideString, 17},
        {adtBytes, 17},         {adtVarBytes, 17},        {adtBlob, 17},           {adtGraphic, 17},
        {adtShortInt, 4},       {adtAutoIncShortInt, 4},  {adtSmallInt, 6},        {adtAutoIncSmallInt, 6},
        {adtInteger, 11},       {adtAutoInc, 11},         {adtAutoIncInteger, 11}, {adtLargeInt, 20},
        {adtAutoIncLargeInt, 20}, {adtByte, 3},           {adtAutoIncByte, 3},     {adtWord, 5},
        {adtAutoIncWord, 5},    {adtLogical, 5},          {adtCardinal, 10},       {adtAutoIncCardinal, 10},
        {adtSingle, 26},        {adtFloat, 26},           {adtExtended, 26},       {adtDate, 26},
        {adtTime, 26},          {adtDateTime, 26},        {adtTimeStamp, 26},      {adtCurrency, 21},
        {adtMemo, 4096},        {adtFormattedMemo, 4096}, {adtWideMemo, 4096},     {adtGuid, 38},
    };
    // The size comes from the operand and not from the target, so the same table must hold for all
    // four text targets.
    for (uint8_t target : {adtChar, adtString, adtWideChar, adtWideString}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "target " << int(target) << " operand " << int(c.OperandType));
            // The operand claims size 17 in every row. Rows expecting another number show that the
            // claimed size is ignored for types that are not text or bytes.
            TZODExprNodeCast cast(std::make_unique<TypedNode>(c.OperandType, 17), target);
            EXPECT_EQ(cast.GetDataSize(), c.Size);
            EXPECT_EQ(cast.GetDataType(), target);
        }
    }
    // An unknown operand type is accepted by the constructor; the error is raised only when the
    // size is asked for.
    TZODExprNodeCast unknown(std::make_unique<TypedNode>(adtUnknown, 17), adtString);
    EXPECT_EQ(ErrorMessage([&] { unknown.GetDataSize(); }), "Unsupported data type 'Unknown' - Native error: 30466");
    // A length operand decides; a target that is not text has no size.
    TZODExprNodeCast withLength(std::make_unique<TypedNode>(adtInteger, 0), adtString, Counting(IntegerValue(9)));
    // The length 9 wins over the 11 that an INTEGER operand would give without it.
    EXPECT_EQ(withLength.GetDataSize(), 9);
    TZODExprNodeCast number(std::make_unique<TypedNode>(adtString, 17), adtInteger);
    // The result is 0 although the operand reports 17, because an INTEGER target does not take its
    // size from the text it reads.
    EXPECT_EQ(number.GetDataSize(), 0);
}

TEST_F(CastCaseTest, CaseAndCoalesceValues) {
    struct Case {
        const char* Text;
        const char* Expected;
    };
    // The simple form compares without regard to letter case and lets NULL match NULL, so CASE n
    // WHEN NULL takes its branch when n is NULL. Without a match and without ELSE the result is
    // NULL. The finished CASE is an ordinary operand: CASE 1 WHEN 1 THEN 10 END * 2 gives 20.
    // COALESCE also accepts its arguments without a comma, as in COALESCE(nul 'x').
    const Case cases[] = {
        {"CASE 'a' WHEN 'A' THEN 1 END", "1"},
        {"CASE NULL WHEN NULL THEN 1 ELSE 2 END", "1"},
        {"CASE 2 WHEN 1 THEN 'one' WHEN 2 THEN 'two' ELSE 'many' END", "two"},
        {"CASE 5 WHEN 1 THEN 'one' ELSE 'many' END", "many"},
        {"CASE 5 WHEN 1 THEN 'one' END", "NULL"},
        {"CASE n WHEN 1 THEN 'one' WHEN NULL THEN 'none' END", "none"},
        {"CASE WHEN 1 > 2 THEN 'a' WHEN 2 > 1 THEN 'b' END", "b"},
        {"CASE WHEN 1 > 2 THEN 'a' END", "NULL"},
        // A condition that is NULL is no match.
        {"CASE WHEN b THEN 'yes' ELSE 'no' END", "no"},
        {"CASE WHEN NOT b THEN 'yes' WHEN TRUE THEN 'true' END", "true"},
        {"CASE WHEN b OR FALSE THEN 'yes' END", "NULL"},
        // Comparisons are never NULL: with a NULL field they are False.
        {"CASE WHEN NOT (n > 0) THEN 'x' ELSE 'y' END", "x"},
        {"CASE WHEN n IS NULL THEN 'null' END", "null"},
        {"CASE 1 WHEN 1 THEN 10 END * 2", "20"},
        {"COALESCE(NULL, NULL)", "NULL"},
        {"COALESCE(NULL, 2, 3)", "2"},
        {"COALESCE(n, 7)", "7"},
        {"COALESCE(name, 'x')", "Hello"},
        {"COALESCE(nul 'x')", "x"},
        {"1 + COALESCE(n, 1)", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ParsedValue parsed(c.Text, Cursor());
        // Only the shown text is compared, so a number and a string that look alike would both
        // pass. Result types are checked separately in ResultTypesAndSizesCastTheResultsOnce.
        EXPECT_EQ(Show(parsed.Value()), c.Expected);
    }
}

TEST_F(CastCaseTest, CaseAndCoalesceErrors) {
    struct Case {
        const char* Text;
        int32_t Code;
    };
    // The simple and the searched form report the same mistake under different codes: a missing
    // END is 30472 after CASE 1 but 30478 after CASE WHEN. In the simple form, a missing value
    // after WHEN and a missing result after THEN share 30469; the searched form separates them as
    // 30474 and 30476.
    const Case cases[] = {
        {"COALESCE 1", 20275},
        {"COALESCE()", 20276},
        {"COALESCE(1,,2)", 20276},
        {"COALESCE(1, WHERE)", 20276},
        {"CASE END", 30467},
        {"CASE 1 THEN 2 END", 30468},
        {"CASE 1 WHEN THEN 2 END", 30469},
        {"CASE 1 WHEN 1 2 END", 30470},
        {"CASE 1 WHEN 1 THEN END", 30469},
        {"CASE 1 WHEN 1 THEN 2 ELSE END", 30471},
        {"CASE 1 WHEN 1 THEN 2", 30472},
        {"CASE 1 WHEN 1 THEN 2 ELSE 3", 30472},
        {"CASE WHEN THEN 1 END", 30474},
        {"CASE WHEN 1 > 0 2 END", 30475},
        {"CASE WHEN 1 > 0 THEN END", 30476},
        {"CASE WHEN 1 > 0 THEN 1 ELSE END", 30477},
        {"CASE WHEN 1 > 0 THEN 1", 30478},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(EvaluationError(c.Text), c.Code);
    }
    EXPECT_EQ(ErrorMessage([] { ParsedValue("CASE END"); }),
              "Input expression for CASE function expected, but 'END' found at line 1, column 6"
              " - Native error: 30467");
    // At the end of the text the found token is empty. The 36 characters compared stop just after
    // the "a" of "at", which leaves the reported position out of the check.
    EXPECT_EQ(ErrorMessage([] { ParsedValue("CASE 1 WHEN 1 THEN 2 ELSE 3"); }).substr(0, 36),
              "Token 'END' expected, but '' found a");
    // Column 12 is the second comma, the place where an argument should have started.
    EXPECT_EQ(ErrorMessage([] { ParsedValue("COALESCE(1,,2)"); }),
              "COALESCE arguments are missing at line 1, column 12 - Native error: 20276");
}

// When results have different types, the node wraps those that differ from the common type in a
// cast. This replaces child nodes in the tree, so asking for type or size again must find the work
// done and not wrap them a second time.
TEST_F(CastCaseTest, ResultTypesAndSizesCastTheResultsOnce) {
    ParsedValue mixed("CASE 2 WHEN 1 THEN 'a' ELSE 5 END");
    // The static_cast is unchecked; it relies on the whole text being a single CASE, so that the
    // root is the case node. Adding an operator to the expression would make it undefined
    // behaviour.
    auto& node = static_cast<TZODExprNodeCase&>(mixed.Root());
    EXPECT_EQ(node.GetDataType(), adtString);
    // The size is the larger of the two results: 'a' needs 1 character and an INTEGER written as
    // text needs 11.
    EXPECT_EQ(node.GetDataSize(), 11); // the ELSE 5 as text
    // The pointer is kept to compare identity later: if a repeated size query wrapped the ELSE
    // again, Else() would return a different node.
    TZODExprNode* elseNode = node.Else();
    ASSERT_NE(elseNode, nullptr);
    EXPECT_EQ(elseNode->Operator, eoCast);
    EXPECT_EQ(node.Then(0)->Operator, eoNone); // already text
    EXPECT_EQ(node.GetDataSize(), 11);
    EXPECT_EQ(node.Else(), elseNode); // no second cast
    EXPECT_EQ(mixed.Value().DataType(), bdtString);
    EXPECT_EQ(Show(mixed.Value()), "5");

    // COALESCE uses the same node class, so its arguments are unified in the same way: n is an
    // INTEGER and gets the cast, because 'abc' makes the common type text. The cast of a NULL
    // stays NULL, which is why evaluation still moves on to 'abc'.
    ParsedValue coalesce("COALESCE(n, 'abc')", Cursor());
    auto& args = static_cast<TZODExprNodeCase&>(coalesce.Root());
    EXPECT_EQ(args.GetDataType(), adtString);
    EXPECT_EQ(args.GetDataSize(), 11);
    EXPECT_EQ(args.CoalesceArgument(0)->Operator, eoCast);
    EXPECT_EQ(Show(coalesce.Value()), "abc");

    struct Case {
        const char* Text;
        uint8_t Type;
    };
    // The common type covers every result, not just the one chosen: WHEN TRUE picks the integer 1,
    // yet the type is FLOAT because of the 2.5 in ELSE. A single text argument turns the whole
    // COALESCE into a string.
    const Case types[] = {
        {"CASE WHEN TRUE THEN 1 ELSE 2.5 END", adtFloat},
        {"CASE 1 WHEN 1 THEN name END", adtString},
        {"COALESCE(n, 2)", adtInteger},
        {"COALESCE(1, 2.5, 'x')", adtString},
    };
    for (const Case& c : types) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParsedValue(c.Text, Cursor()).Root().GetDataType(), c.Type);
    }
    // A DATE and a logical value have no common type, so the mix is an error even though the ELSE
    // branch could not be reached.
    EXPECT_EQ(ErrorCode([] {
                  ParsedValue("CASE WHEN TRUE THEN DATE '2024-01-01' ELSE TRUE END").Root().GetDataType();
              }),
              30283);
}

// The constructor argument true selects COALESCE. The first count must be 1, so the NULL test
// costs one evaluation, and the second must be 1 as well, so the argument found is not evaluated
// again to return it. The third must not run at all.
TEST(CaseNode, CoalesceStopsAtTheFirstValue) {
    int32_t first = 0, second = 0, third = 0;
    TZODExprNodeCase node(true);
    node.AddCoalesceArgument(Counting(NullValue(bdtInteger), &first));
    node.AddCoalesceArgument(Counting(IntegerValue(2), &second));
    node.AddCoalesceArgument(Counting(IntegerValue(3), &third));
    EXPECT_EQ(node.GetValue().GetAsInteger(), 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 0);
}

// The input is evaluated once and reused for each comparison. Here "b" fails against "a" and
// matches "B", so the search ends there: the third WHEN is not evaluated although it matches
// exactly, and of all the results only the second THEN runs.
TEST(CaseNode, SimpleCaseEvaluatesOnlyWhatItNeeds) {
    int32_t input = 0, when1 = 0, when2 = 0, when3 = 0, then1 = 0, then2 = 0, then3 = 0, otherwise = 0;
    TZODExprNodeCase node;
    node.SetInput(Counting(StringValue("b"), &input));
    node.AddWhen(Counting(StringValue("a"), &when1), Counting(IntegerValue(1), &then1));
    node.AddWhen(Counting(StringValue("B"), &when2), Counting(IntegerValue(2), &then2));
    node.AddWhen(Counting(StringValue("b"), &when3), Counting(IntegerValue(3), &then3));
    node.SetElse(Counting(IntegerValue(4), &otherwise));
    EXPECT_EQ(node.GetValue().GetAsInteger(), 2); // case is ignored
    EXPECT_EQ(input, 1);
    EXPECT_EQ(when1, 1);
    EXPECT_EQ(when2, 1);
    EXPECT_EQ(when3, 0);
    EXPECT_EQ(then1, 0);
    EXPECT_EQ(then2, 1);
    EXPECT_EQ(then3, 0);
    EXPECT_EQ(otherwise, 0);
}

// No input is set, which makes this the searched form. The NULL condition must be skipped without
// evaluating its result, and the search must go on to the later conditions. The counter then2
// belongs to the third WHEN, the one that is true.
TEST(CaseNode, SearchedCaseNullConditionCountsAsFalse) {
    int32_t then1 = 0, then2 = 0;
    TZODExprNodeCase node;
    node.AddWhen(Counting(NullValue(bdtLogical)), Counting(IntegerValue(1), &then1));
    node.AddWhen(Counting(BooleanValue(false)), Counting(IntegerValue(2)));
    node.AddWhen(Counting(BooleanValue(true)), Counting(IntegerValue(3), &then2));
    EXPECT_EQ(node.GetValue().GetAsInteger(), 3);
    EXPECT_EQ(then1, 0);
    EXPECT_EQ(then2, 1);

    // With nothing but a NULL condition the search falls through to ELSE, so NULL does not end the
    // evaluation or become the result.
    TZODExprNodeCase onlyNull;
    onlyNull.AddWhen(Counting(NullValue(bdtLogical)), Counting(IntegerValue(1)));
    onlyNull.SetElse(Counting(IntegerValue(9)));
    EXPECT_EQ(onlyNull.GetValue().GetAsInteger(), 9);
}

} // namespace
} // namespace function_cast_case_test
} // namespace zod::testing
