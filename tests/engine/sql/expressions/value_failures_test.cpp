// Where a failure is an answer and where it is not: RunUnlessValueFailure
// answers false for engine errors and the platform's conversion and
// arithmetic errors only; a default text that does not parse, or whose value
// cannot be computed, is a literal; a constant-expression text that does not
// parse gives false; and running out of memory (or any other foreign
// exception) while parsing passes on to the caller instead of being taken
// for a literal.
#include "engine/foundation/types/value_failures.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/default_value_parser.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/expressions/expression_bindings.h"
#include "engine/sql/expressions/subquery_node.h"
#include "platform/base/exception.h"
#include "platform/base/stream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zod {
namespace value_failures_test {
namespace {

bool Runs(const std::function<void()>& raise) {
    return RunUnlessValueFailure([&] { raise(); });
}

TEST(ValueFailures, EngineAndValueErrorsAreAnswers) {
    EXPECT_TRUE(Runs([] {}));
    EXPECT_FALSE(Runs([] { throw EZODException(30051, "Cannot cast"); }));
    EXPECT_FALSE(Runs([] { throw platform::EConvertError("'x' is not a valid integer value"); }));
    EXPECT_FALSE(Runs([] { throw platform::EIntOverflow(); }));
    EXPECT_FALSE(Runs([] { throw platform::EDivByZero(); }));
    EXPECT_FALSE(Runs([] { throw platform::EZeroDivide(); }));
    EXPECT_FALSE(Runs([] { throw platform::EOverflow(); }));
    EXPECT_FALSE(Runs([] { throw platform::EInvalidOp(); }));
}

TEST(ValueFailures, OtherExceptionsPassOn) {
    EXPECT_THROW(Runs([] { throw platform::EOutOfMemory(); }), platform::EOutOfMemory);
    EXPECT_THROW(Runs([] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_THROW(Runs([] { throw std::logic_error("broken invariant"); }), std::logic_error);
    EXPECT_THROW(Runs([] { throw platform::EAbort(); }), platform::EAbort);
    EXPECT_THROW(Runs([] { throw platform::EReadError(); }), platform::EReadError);
    EXPECT_THROW(Runs([] { throw platform::Exception("some other failure"); }), platform::Exception);
}

// Default texts that parse but whose value raises one of the platform's
// errors (not an engine error) on evaluation are literals.
TEST(ValueFailures, DefaultWhoseValueRaisesIsLiteral) {
    struct Case {
        const char* text;
        std::function<void(TZODExpression&)> expectRaise;
    };
    const Case cases[] = {
        {"EXP(1000)", [](TZODExpression& e) { EXPECT_THROW(e.GetValue(true), platform::EOverflow); }},
        {"SQRT(-1)", [](TZODExpression& e) { EXPECT_THROW(e.GetValue(true), platform::EInvalidOp); }},
        {"LOG(0)", [](TZODExpression& e) { EXPECT_THROW(e.GetValue(true), platform::EZeroDivide); }},
        {"1/0", [](TZODExpression& e) { EXPECT_THROW(e.GetValue(true), EZODException); }},
        {"2147483646 + 2", [](TZODExpression& e) { EXPECT_THROW(e.GetValue(true), EZODException); }},
        {"TODATE('x', 'YYYY-MM-DD')", [](TZODExpression& e) { EXPECT_ANY_THROW(e.GetValue(true)); }},
    };
    const TZODDefaultValueParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TZODExpression expression;
        ASSERT_TRUE(expression.ParseConstantExpression(c.text));
        c.expectRaise(expression);
        TZODVariant value(bdtString);
        value.SetAsString(c.text);
        EXPECT_FALSE(IsDefaultValueExpression(value));
        EXPECT_EQ(parser.Parse(value), nullptr);
    }
}

// LASTAUTOINC opens its table while the text is parsed; the environment
// raises what the test asks for.
class RaisingEnvironment : public TZODExpressionEnvironment {
public:
    explicit RaisingEnvironment(std::function<void()> raise) : raise_(std::move(raise)) {}

    std::unique_ptr<TZODAutoIncTable> OpenAutoIncTable(std::string_view, std::string_view, std::string_view,
                                                       bool) override {
        raise_();
        return nullptr;
    }
    std::unique_ptr<TZODExprNodeSubquery> CreateSubquery(bool, TVADAdodi&, TZODExpressionQuery*, bool) override {
        raise_();
        return nullptr;
    }

private:
    std::function<void()> raise_;
};

constexpr std::string_view kAutoIncText = "LASTAUTOINC(T1, ID)";

TEST(ValueFailures, ParseErrorsOfConstantTextsGiveFalse) {
    RaisingEnvironment environment([] { throw EZODException(20001, "Table 'T1' not found"); });
    TZODExpression expression(&environment);
    EXPECT_FALSE(expression.ParseConstantExpression(kAutoIncText));
    EXPECT_FALSE(expression.ParseConstantExpression("(SELECT 1)"));

    const TZODDefaultValueParser parser(&environment);
    TZODVariant value(bdtString);
    value.SetAsString(std::string(kAutoIncText));
    EXPECT_EQ(parser.Parse(value), nullptr);
}

TEST(ValueFailures, OutOfMemoryWhileParsingPassesOn) {
    RaisingEnvironment badAlloc([] { throw std::bad_alloc(); });
    RaisingEnvironment outOfMemory([] { throw platform::EOutOfMemory(); });
    RaisingEnvironment broken([] { throw std::logic_error("broken invariant"); });

    TZODExpression first(&badAlloc);
    EXPECT_THROW(first.ParseConstantExpression(kAutoIncText), std::bad_alloc);
    TZODExpression second(&outOfMemory);
    EXPECT_THROW(second.ParseConstantExpression("(SELECT 1)"), platform::EOutOfMemory);
    TZODExpression third(&broken);
    EXPECT_THROW(third.ParseConstantExpression(kAutoIncText), std::logic_error);

    TZODVariant value(bdtString);
    value.SetAsString(std::string(kAutoIncText));
    EXPECT_THROW(TZODDefaultValueParser(&badAlloc).Parse(value), std::bad_alloc);
    EXPECT_THROW(TZODDefaultValueParser(&outOfMemory).Parse(value), platform::EOutOfMemory);
    EXPECT_THROW(TZODDefaultValueParser(&broken).Parse(value), std::logic_error);
}

} // namespace
} // namespace value_failures_test
} // namespace zod
