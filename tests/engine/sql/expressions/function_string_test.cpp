// The string functions UPPER ... SUBSTRING through expression text: values,
// NULL and non-text arguments, wide text, result types and sizes, and the
// parse errors with their codes and messages.
#include "function_test_support.h"

#include "engine/sql/expressions/expr_node_text_function.h"

namespace zod::testing {
namespace function_string_test {
namespace {

// A record whose fields the cases refer to: name STRING(20) 'Hello', w
// WIDESTRING(10) "äbc", nul STRING(10) NULL, n INTEGER NULL, m MEMO, wm
// WIDEMEMO (the memos are only typed, never read).
class StringFunctionTest : public ::testing::Test {
protected:
    // The helper starts the record with its fields NULL, so only name and w are filled here. A
    // case that needs nul or n to be NULL relies on them never being set.
    StringFunctionTest() {
        record_.SetString("name", "Hello");
        // SetString builds a bdtString variant, so the wide text needs a variant of its own with
        // the wide base type.
        TZODVariant wide(bdtWideString);
        wide.SetAsWideString(u"\u00e4bc");
        record_.Set("w", wide);
    }
    // The pointer still belongs to record_. Parsed trees bind to it, so they must not outlive the
    // fixture.
    TZODCursor* Cursor() { return record_.Get(); }

    RecordCursor record_{{"name", adtString, 20}, {"w", adtWideString, 10}, {"nul", adtString, 10},
                         {"n", adtInteger},       {"m", adtMemo},           {"wm", adtWideMemo}};
};

// BaseType is the type of the computed value, not the type the node declares: UPPER(5) yields
// bdtString here although its node reports adtInteger in DataTypesAndSizes. The type is checked
// for NULL results too, which is why UPPER(NULL) expects bdtInteger.
struct ValueCase {
    const char* Text;
    uint8_t BaseType;
    // "NULL" is matched against what Show prints. Other results are read with GetAsString, so
    // integers are written as digits.
    const char* Expected;
};

TEST_F(StringFunctionTest, Values) {
    // LENGTH and the position functions answer 0 for NULL, while the functions that return text
    // answer NULL. Text trimmed down to nothing also reads as NULL. Positions count from 1, name
    // the first match and respect case. A SUBSTRING start below 1 acts as 1 without shortening the
    // length: start 0 with length 2 on 'abc' gives 'ab', not 'a'. A start past the end, or a
    // length of 0 or less, gives NULL, and a length that is too long stops at the end of the text.
    const ValueCase cases[] = {
        {"UPPER('abc')", bdtString, "ABC"},
        {"LOWER('AbC')", bdtString, "abc"},
        {"UPPER(name)", bdtString, "HELLO"},
        {"UPPER(5)", bdtString, "5"},
        {"TRIM('  a b  ')", bdtString, "a b"},
        {"LTRIM('  a b  ')", bdtString, "a b  "},
        {"RTRIM('  a b  ')", bdtString, "  a b"},
        {"TRIM('\ta\x01')", bdtString, "a"},
        {"TRIM('   ')", bdtString, "NULL"},
        {"UPPER(nul)", bdtString, "NULL"},
        {"UPPER(NULL)", bdtInteger, "NULL"},
        {"LENGTH('abcd')", bdtInteger, "4"},
        {"LENGTH(NULL)", bdtInteger, "0"},
        {"LENGTH('')", bdtInteger, "0"},
        {"LENGTH(nul)", bdtInteger, "0"},
        {"LENGTH(w)", bdtInteger, "3"},
        {"LENGTH(12345)", bdtInteger, "5"},
        {"POS('b', 'abc')", bdtInteger, "2"},
        {"POSITION('B' IN 'abc')", bdtInteger, "0"},
        {"POSITION('bc', 'abcbc')", bdtInteger, "2"},
        {"POS('c' IN 'abcabc')", bdtInteger, "3"},
        {"POS('x', 'abc')", bdtInteger, "0"},
        {"POS(NULL, 'abc')", bdtInteger, "0"},
        {"POS('a', nul)", bdtInteger, "0"},
        {"POS('', 'abc')", bdtInteger, "0"},
        {"POS(3, 12345)", bdtInteger, "3"},
        {"SUBSTRING('abcdef' FROM 2 FOR 3)", bdtString, "bcd"},
        {"SUBSTRING('abc' FROM 2)", bdtString, "bc"},
        {"SUBSTRING('abc', 5, 2)", bdtString, "NULL"},
        {"SUBSTRING('abc', 0, 2)", bdtString, "ab"},
        {"SUBSTRING('abc', -3)", bdtString, "abc"},
        {"SUBSTRING('abc', 2, 0)", bdtString, "NULL"},
        {"SUBSTRING('abc', 2, -1)", bdtString, "NULL"},
        {"SUBSTRING('abcdef', 2, 100)", bdtString, "bcdef"},
        {"SUBSTRING('abc', 1 + 1, 3 - 2)", bdtString, "b"},
        {"SUBSTRING(nul, 1, 2)", bdtString, "NULL"},
        {"SUBSTRING('abc', n)", bdtString, "NULL"},
        {"SUBSTRING('abc', 1, n)", bdtString, "NULL"},
        {"SUBSTRING(12345, 2, 2)", bdtString, "23"},
        {"UPPER('a') || LOWER('B')", bdtString, "Ab"},
        {"LENGTH(name) + 1", bdtInteger, "6"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // Value() returns a reference into the tree, so the parsed expression has to stay in scope
        // until the check is done.
        ParsedValue parsed(c.Text, Cursor());
        ExpectValue(parsed.Value(), c.BaseType, c.Expected);
    }
}

// ExpectValue reads results through the narrow GetAsString, so wide results are compared here as
// UTF-16 instead. SUBSTRING(w FROM 2 FOR 1) giving b shows that the accented letter counts as one
// character.
TEST_F(StringFunctionTest, WideTextStaysWide) {
    struct Case {
        const char* Text;
        // An owned string makes EXPECT_EQ compare the characters. With a plain pointer it would
        // compare addresses.
        std::u16string Expected;
    };
    const Case cases[] = {
        {"UPPER(w)", u"\u00c4BC"},
        {"LOWER(UPPER(w))", u"\u00e4bc"},
        {"SUBSTRING(w FROM 2 FOR 1)", u"b"},
        {"SUBSTRING(w, 1, 1)", u"\u00e4"},
        {"TRIM(w)", u"\u00e4bc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ParsedValue parsed(c.Text, Cursor());
        // This stops the test on a wrong type, because GetAsWideString alone could not show
        // whether the function itself kept the text wide.
        ASSERT_EQ(parsed.Value().DataType(), bdtWideString);
        EXPECT_EQ(parsed.Value().GetAsWideString(), c.Expected);
    }
    // A narrow search text is accepted against a wide one: c is the third character of w.
    ParsedValue position("POS('c', w)", Cursor());
    EXPECT_EQ(position.Value().GetAsInteger(), 3);
}

TEST_F(StringFunctionTest, DataTypesAndSizes) {
    // Field sizes are taken from the bare field's node, so the cases state that a function passes
    // its argument's size on without fixing how that size is computed. The temporary lives to the
    // end of the statement, long enough for the reference from Root().
    const int32_t nameSize = ParsedValue("name", Cursor()).Root().GetDataSize();
    const int32_t wideSize = ParsedValue("w", Cursor()).Root().GetDataSize();
    const int32_t memoSize = ParsedValue("m", Cursor()).Root().GetDataSize();
    // With a size of 0, a function that keeps the field's size would look the same as one that
    // reports none.
    ASSERT_GT(nameSize, 0);
    struct Case {
        const char* Text;
        uint8_t Type;
        int32_t Size;
    };
    // SUBSTRING(name, 2) keeps the full field size although its result is shorter. A literal's
    // size is its length, 3 for 'abc'. In the last SUBSTRING case with a length, the 7 comes from
    // that argument. Functions over a number declare the number's type and size 0.
    const Case cases[] = {
        {"UPPER(name)", adtString, nameSize},
        {"LOWER(name)", adtString, nameSize},
        {"TRIM(name)", adtString, nameSize},
        {"LTRIM(w)", adtWideString, wideSize},
        {"RTRIM(m)", adtString, memoSize},
        {"UPPER(wm)", adtWideString, ParsedValue("wm", Cursor()).Root().GetDataSize()},
        {"UPPER('abc')", adtString, 3},
        {"UPPER(5)", adtInteger, 0},
        {"SUBSTRING(name, 2)", adtString, nameSize},
        {"SUBSTRING('', 1)", adtString, 4096},
        {"SUBSTRING('', 1, 7)", adtString, 7},
        {"SUBSTRING(5, 1)", adtInteger, 0},
        {"LENGTH(name)", adtInteger, 0},
        {"POS('a', name)", adtInteger, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Value() is not called in this loop, so the memo fields can take part without having any
        // content.
        ParsedValue parsed(c.Text, Cursor());
        EXPECT_EQ(parsed.Root().GetDataType(), c.Type);
        EXPECT_EQ(parsed.Root().GetDataSize(), c.Size);
    }
}

// UPPER, LOWER and TRIM share one set of codes; LENGTH, the position functions and SUBSTRING each
// have their own. The code tells where parsing stopped: UPPER() closes properly and then lacks its
// argument (30092), while LOWER(,) already fails at the comma where the closing parenthesis should
// be (30091).
TEST_F(StringFunctionTest, ParseErrors) {
    struct Case {
        const char* Text;
        int32_t Code;
    };
    const Case cases[] = {
        {"UPPER 'a'", 30090},
        {"UPPER()", 30092},
        {"LOWER(,)", 30091},
        {"TRIM('a' 'b')", 30091},
        {"LENGTH 'a'", 30083},
        {"LENGTH()", 30085},
        {"LENGTH('a' 'b')", 30084},
        {"POS 'a'", 30078},
        {"POSITION()", 30079},
        {"POS('a' 'b')", 30080},
        {"POS('a',)", 30081},
        {"POS('a', 'b' 'c')", 30082},
        {"SUBSTRING 'a'", 30098},
        {"SUBSTRING()", 30099},
        {"SUBSTRING('a' 1)", 30100},
        {"SUBSTRING('a' FROM)", 30101},
        {"SUBSTRING('a' FROM 'x')", 30101},
        {"SUBSTRING('a' FROM 1 2)", 30103},
        {"SUBSTRING('a' FROM 1 FOR)", 30101},
        {"SUBSTRING('a' FROM 1 FOR 2 3)", 30104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // No cursor is passed, so the cases can use literals only. A text that raised nothing
        // would return 0 and fail the comparison.
        EXPECT_EQ(EvaluationError(c.Text), c.Code);
    }
    // The parenthesis is checked before the argument: the missing argument
    // is reported at the token after it.
    EXPECT_EQ(ErrorMessage([] { ParsedValue("UPPER() || 'x'"); }),
              "String argument expected for function 'UPPER', but '||' found at line 1, column 9"
              " - Native error: 30092");
    // Columns count from 1: the function name takes 1 to 9, the parenthesis 10, 'a' 11 to 13,
    // which puts the stray 1 at 15.
    EXPECT_EQ(ErrorMessage([] { ParsedValue("SUBSTRING('a' 1)"); }),
              "Token ',' or 'from' expected, but '1' found at line 1, column 15 - Native error: 30100");
    EXPECT_EQ(ErrorMessage([] { ParsedValue("SUBSTRING()"); }),
              "Argument expected for function 'unknown' at line 1, column 11 - Native error: 30099");
    // Column 5 is the closing parenthesis itself. POS reports a missing argument there, whereas
    // UPPER() above reports it at the token that follows.
    EXPECT_EQ(ErrorMessage([] { ParsedValue("POS()"); }),
              "Argument expected for function 'POS' at line 1, column 5 - Native error: 30079");
}

// The node is built by hand, without parser or cursor. Construction is outside the checked call,
// so the test also fixes that an operator the node does not handle is refused at evaluation, not
// when the node is made.
TEST(StringFunctionNode, UnknownOperator) {
    TZODExprNodeTextFunction node(eoAggSum, Counting(StringValue("a")));
    EXPECT_EQ(ErrorCode([&] { node.GetValue(); }), 30131);
}

} // namespace
} // namespace function_string_test
} // namespace zod::testing
