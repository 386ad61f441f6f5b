// The numeric functions ABS ... SQRT through expression text: values and
// result types, NULL arguments, the rounding modes of ROUND, results that
// would leave the 32-bit range or be no finite number, and the parse errors.
#include "function_test_support.h"

#include "engine/sql/expressions/expr_node_numeric_function.h"
#include "platform/base/exception.h"

#include <set>

namespace zod::testing {
namespace function_numeric_test {
namespace {

// A record whose fields the cases refer to: n INTEGER NULL, f FLOAT NULL,
// s SMALLINT -5, big SMALLINT 200, low SMALLINT -32768.
class NumericFunctionTest : public ::testing::Test {
protected:
    // The two larger SMALLINT values sit at the limits of 16 bits: the square of 200 is 40000,
    // above 32767, and -32768 has no positive counterpart. The value -5 is small enough for both
    // ABS and SQR to stay SMALLINT.
    NumericFunctionTest() {
        record_.SetNull("n");
        record_.SetNull("f");
        record_.SetInteger("s", -5);
        record_.SetInteger("big", 200);
        record_.SetInteger("low", -32768);
    }
    TZODCursor* Cursor() { return record_.Get(); }

    RecordCursor record_{{"n", adtInteger},
                         {"f", adtFloat},
                         {"s", adtSmallInt},
                         {"big", adtSmallInt},
                         {"low", adtSmallInt}};
};

struct ValueCase {
    const char* Text;
    // Checked together with the text because many results look alike in either type: "4" may be an
    // INTEGER from ROUND or a FLOAT from SQRT.
    uint8_t BaseType;
    const char* Expected;
};

TEST_F(NumericFunctionTest, ValuesAndResultTypes) {
    // ROUND with one argument gives an INTEGER and with a digit count a FLOAT, even for 0 digits.
    // Without a mode, ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Negative digits
    // round to the left of the point: 1250 with -2 is 12.5 hundreds, so 1200, or 1300 with HALFUP.
    // Ties follow the decimal digits as written, so 2.675 becomes 2.68 and 2.665 becomes 2.66.
    // RAND with a bound of 1 or less gives 0.
    const ValueCase cases[] = {
        {"ABS(-3)", bdtInteger, "3"},
        {"ABS(4)", bdtInteger, "4"},
        {"ABS(-2.5)", bdtFloat, "2.5"},
        {"ABS(s)", bdtSmallInt, "5"},
        {"ACOS(1)", bdtFloat, "0"},
        {"ASIN(1)", bdtFloat, "1.5707963267948966"},
        {"ATAN(1)", bdtFloat, "0.7853981633974483"},
        {"COS(0)", bdtFloat, "1"},
        {"SIN(0)", bdtFloat, "0"},
        {"EXP(1)", bdtFloat, "2.718281828459045"},
        {"LOG(1)", bdtFloat, "0"},
        {"POWER(2, 10)", bdtFloat, "1024"},
        {"POWER(2, -1)", bdtFloat, "0.5"},
        {"SQRT(16)", bdtFloat, "4"},
        {"SQR(7)", bdtInteger, "49"},
        {"SQR(1.5)", bdtFloat, "2.25"},
        {"SQR(s)", bdtSmallInt, "25"},
        {"SIGN(-4.2)", bdtInteger, "-1"},
        {"SIGN(0)", bdtInteger, "0"},
        {"SIGN(3)", bdtInteger, "1"},
        {"CEIL(1.2)", bdtInteger, "2"},
        {"CEIL(-1.2)", bdtInteger, "-1"},
        {"CEIL(5)", bdtInteger, "5"},
        {"FLOOR(1.8)", bdtInteger, "1"},
        {"FLOOR(-1.2)", bdtInteger, "-2"},
        {"FLOOR(-2147483648)", bdtInteger, "-2147483648"},
        {"CEIL(2147483647)", bdtInteger, "2147483647"},
        {"ROUND(2.5)", bdtInteger, "2"},
        {"ROUND(3.5)", bdtInteger, "4"},
        {"ROUND(-2.5)", bdtInteger, "-2"},
        {"ROUND(2147483647.4)", bdtInteger, "2147483647"},
        {"ROUND(2.675, 2)", bdtFloat, "2.68"},
        {"ROUND(2.665, 2)", bdtFloat, "2.66"},
        {"ROUND(1250, -2)", bdtFloat, "1200"},
        {"ROUND(1250, -2, HALFUP)", bdtFloat, "1300"},
        {"ROUND(2.5, 0, HALFUP)", bdtFloat, "3"},
        {"ROUND(-2.5, 0, RNDDOWN)", bdtFloat, "-2"},
        {"round(2.5, 0, halfup)", bdtFloat, "3"},
        // Far more digits than a double holds: the value is its own rounding.
        {"ROUND(1.5, 20)", bdtFloat, "1.5"},
        {"ROUND(0.1, 400)", bdtFloat, "0.1"},
        {"RAND(1)", bdtInteger, "0"},
        {"RAND(0)", bdtInteger, "0"},
        {"RAND(-5)", bdtInteger, "0"},
        {"ABS(-3) + 1", bdtInteger, "4"},
        {"2 * ROUND(ABS(-1.5))", bdtInteger, "4"},
        // NULL arguments give NULL of the result type.
        {"ABS(n)", bdtInteger, "NULL"},
        {"SQR(n)", bdtInteger, "NULL"},
        {"CEIL(f)", bdtInteger, "NULL"},
        {"FLOOR(f)", bdtInteger, "NULL"},
        {"SIGN(f)", bdtInteger, "NULL"},
        {"ROUND(f)", bdtInteger, "NULL"},
        {"ROUND(f, 2)", bdtFloat, "NULL"},
        {"ROUND(2.5, n)", bdtFloat, "NULL"},
        {"ROUND(2.5, n, HALFUP)", bdtFloat, "NULL"},
        {"POWER(2, n)", bdtFloat, "NULL"},
        {"POWER(f, 2)", bdtFloat, "NULL"},
        {"RAND(n)", bdtInteger, "NULL"},
        {"SQRT(f)", bdtFloat, "NULL"},
        {"EXP(n)", bdtFloat, "NULL"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.Text);
        ParsedValue parsed(c.Text, Cursor());
        ExpectValue(parsed.Value(), c.BaseType, c.Expected);
    }
}

// A negative operand separates modes that agree on positive numbers: at 2.5 both HALFPOS and
// HALFUP give 3, but at -2.5 HALFPOS gives -2 and HALFUP gives -3. The value -2.1 is no tie, so
// the HALF modes all give -2, while RNDNEG and RNDUP still move to -3.
TEST_F(NumericFunctionTest, RoundingModeWords) {
    struct Case {
        const char* Mode;
        const char* Of25; // ROUND(-2.5, 0, mode)
        const char* Of21; // ROUND(-2.1, 0, mode)
    };
    const Case cases[] = {
        {"HALFEVEN", "-2", "-2"}, {"HALFPOS", "-2", "-2"}, {"HALFNEG", "-3", "-2"},
        {"HALFDOWN", "-2", "-2"}, {"HALFUP", "-3", "-2"},  {"RNDNEG", "-3", "-3"},
        {"RNDPOS", "-2", "-2"},   {"RNDDOWN", "-2", "-2"}, {"RNDUP", "-3", "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        ParsedValue half(std::string("ROUND(-2.5, 0, ") + c.Mode + ")");
        ExpectValue(half.Value(), bdtFloat, c.Of25);
        ParsedValue other(std::string("ROUND(-2.1, 0, ") + c.Mode + ")");
        ExpectValue(other.Value(), bdtFloat, c.Of21);
        // The mode is kept as the keyword's code in a third operand.
        ASSERT_EQ(half.Root().OperandCount(), 3);
        EXPECT_EQ(half.Root().Operand(2)->GetValue().GetAsInteger(), GetKeywordCode(c.Mode));
    }
}

TEST_F(NumericFunctionTest, IntegerResultsNeverWrap) {
    // Each row just leaves its range or lies far outside it. CEIL(2147483647.5) would be
    // 2147483648, one above the INTEGER limit, and FLOOR(-2147483648.5) one below it. The last two
    // overflow SMALLINT, not INTEGER: 200 squared is 40000 and the absolute value of -32768 is
    // 32768, because ABS and SQR keep the operand's type.
    const char* overflowing[] = {
        "CEIL(2147483647.5)", "FLOOR(-2147483648.5)", "ROUND(2147483647.6)", "ROUND(-3000000000)",
        "CEIL(1e300)",        "SQR(100000)",          "SQR(big)",            "ABS(low)",
    };
    for (const char* text : overflowing) {
        SCOPED_TRACE(text);
        EXPECT_EQ(EvaluationError(text, Cursor()), 30507);
    }
    // The message names the function, so the node must map its operator back to a name when it
    // reports the overflow.
    EXPECT_EQ(ErrorMessage([&] { ParsedValue("CEIL(3000000000)").Value(); }),
              "Integer overflow in numeric operator 'CEIL' - Native error: 30507");
}

// These errors are exceptions of the platform, not engine errors with a native code. The class
// tells the cause: a pole such as LOG(0) or 0 to the power -1 is EZeroDivide, an argument outside
// the domain is EInvalidOp, and a result too large for a double is EOverflow. SQR(1e200) would be
// 1e400, past the limit of about 1.8e308.
TEST_F(NumericFunctionTest, FloatResultsMustBeFinite) {
    EXPECT_THROW(ParsedValue("LOG(0)").Value(), platform::EZeroDivide);
    EXPECT_THROW(ParsedValue("POWER(0, -1)").Value(), platform::EZeroDivide);
    EXPECT_THROW(ParsedValue("LOG(-1)").Value(), platform::EInvalidOp);
    EXPECT_THROW(ParsedValue("SQRT(-1)").Value(), platform::EInvalidOp);
    EXPECT_THROW(ParsedValue("ACOS(2)").Value(), platform::EInvalidOp);
    EXPECT_THROW(ParsedValue("ASIN(-2)").Value(), platform::EInvalidOp);
    EXPECT_THROW(ParsedValue("EXP(1000)").Value(), platform::EOverflow);
    EXPECT_THROW(ParsedValue("POWER(10, 400)").Value(), platform::EOverflow);
    EXPECT_THROW(ParsedValue("SQR(1e200)").Value(), platform::EOverflow);
}

// Each call to Value() evaluates the expression again and draws a new number from 0 to 9, so one
// parsed expression is enough for 200 draws. The bound itself must not occur. Requiring more than
// one distinct number catches a generator that is stuck, without depending on a particular
// sequence.
TEST_F(NumericFunctionTest, RandStaysBelowItsBound) {
    ParsedValue parsed("RAND(10)");
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        const int32_t v = parsed.Value().GetAsInteger();
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(NumericFunctionTest, DataTypesAndSizes) {
    struct Case {
        const char* Text;
        uint8_t Type;
    };
    // The declared type must be known without a value. ABS and SQR follow their operand, so s
    // gives SMALLINT; ROUND depends on whether a digit count is given. The other functions have a
    // fixed type.
    const Case cases[] = {
        {"ABS(2.5)", adtFloat},   {"ABS(s)", adtSmallInt},      {"SQR(s)", adtSmallInt},
        {"SQR(3)", adtInteger},   {"CEIL(1.5)", adtInteger},    {"FLOOR(1.5)", adtInteger},
        {"SIGN(1.5)", adtInteger}, {"RAND(5)", adtInteger},     {"ROUND(1.5)", adtInteger},
        {"ROUND(1.5, 1)", adtFloat}, {"ROUND(1.5, 1, RNDUP)", adtFloat},
        {"SQRT(4)", adtFloat},    {"POWER(2, 2)", adtFloat},    {"ACOS(0)", adtFloat},
        {"ASIN(0)", adtFloat},    {"ATAN(0)", adtFloat},        {"COS(0)", adtFloat},
        {"SIN(0)", adtFloat},     {"EXP(0)", adtFloat},         {"LOG(1)", adtFloat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ParsedValue parsed(c.Text, Cursor());
        EXPECT_EQ(parsed.Root().GetDataType(), c.Type);
        // Numeric results report size 0, as a length applies to text.
        EXPECT_EQ(parsed.Root().GetDataSize(), 0);
    }
}

TEST_F(NumericFunctionTest, ParseErrors) {
    struct Case {
        const char* Text;
        int32_t Code;
    };
    // Arguments must be numeric already when parsed: ABS('5') is refused like a missing argument,
    // with no conversion of the text. The rounding mode must be one of the mode words, so a
    // number, another keyword and even the string 'HALFUP' all give 30505. A missing comma has a
    // code of its own in POWER, 20267, but not in ROUND.
    const Case cases[] = {
        {"ABS 5", 20261},          {"ABS()", 20262},          {"ABS('5')", 20262},
        {"SQRT(CURRENT_DATE)", 20262}, {"ABS(5 6)", 20263},    {"RAND()", 20262},
        {"POWER 2", 20264},        {"POWER()", 20265},        {"POWER(2 3)", 20267},
        {"POWER(2,)", 20268},      {"POWER(2, 3 4)", 20266},  {"ROUND 2", 30502},
        {"ROUND()", 30503},        {"ROUND(2,)", 30504},      {"ROUND(2, 1, 5)", 30505},
        {"ROUND(2, 1, SELECT)", 30505}, {"ROUND(2, 1, 'HALFUP')", 30505}, {"ROUND(2 1)", 30506},
        {"ROUND(2, 1 HALFUP)", 30506},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(EvaluationError(c.Text), c.Code);
    }
    EXPECT_EQ(ErrorMessage([] { ParsedValue("ABS()"); }),
              "Argument expected for function 'ABS' at line 1, column 5 - Native error: 20262");
    EXPECT_EQ(ErrorMessage([] { ParsedValue("POWER(2 3)"); }),
              "comma (\",\") expected but not found at line 1, column 9 - Native error: 20267");
    // After its first argument ROUND may end, so the message asks for ")" where POWER, which needs
    // two arguments, asks for a comma.
    EXPECT_EQ(ErrorMessage([] { ParsedValue("ROUND(2 1)"); }),
              "Token ')' expected, but '1' found at line 1, column 9 - Native error: 30506");
}

// The operator is overwritten after construction, which shows that GetValue decides by the current
// field and not by what the constructor was given. FunctionName, in contrast, does not raise an
// error for an operator outside this class but returns "unknown", so it can be used while a
// message is being built.
TEST(NumericFunctionNode, UnknownOperatorAndNames) {
    TZODExprNodeNumericFunction node(eoAdd + 1, Counting(IntegerValue(1)));
    node.Operator = 66;
    EXPECT_EQ(ErrorCode([&] { node.GetValue(); }), 30121);
    EXPECT_EQ(TZODExprNodeNumericFunction::FunctionName(eoAbs), "ABS");
    EXPECT_EQ(TZODExprNodeNumericFunction::FunctionName(eoSqrt), "SQRT");
    EXPECT_EQ(TZODExprNodeNumericFunction::FunctionName(eoAdd), "unknown");
}

} // namespace
} // namespace function_numeric_test
} // namespace zod::testing
