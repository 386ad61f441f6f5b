// Helpers for the tests of the built-in functions: parsing an expression
// text into a tree and evaluating it, a cursor over one record built from
// field definitions, a node that counts its evaluations, and the error code
// of a failing call. Values print as every expression test prints them
// (Show, from expr_test_table.h).
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/expressions/expr_node.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/lexer/sql_lexer.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "tests/engine/sql/expressions/expr_test_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zod::testing {

// The error code of `call`: an engine error's native code, -1 for another
// exception, 0 when nothing was raised.
inline int32_t ErrorCode(const std::function<void()>& call) {
    try {
        call();
    } catch (const EZODException& e) {
        return e.NativeError();
    } catch (const std::exception&) {
        return -1;
    }
    return 0;
}

// The message of the engine error `call` raises; empty when none.
inline std::string ErrorMessage(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}


// Checks `value` against a table's expectation: its base type, and "NULL"
// or its text; floating-point values are compared as numbers.
inline void ExpectValue(const TZODVariant& value, uint8_t baseType, std::string_view expected) {
    EXPECT_EQ(value.DataType(), baseType);
    if (expected == "NULL" || value.IsNull()) {
        EXPECT_EQ(Show(value), expected);
        return;
    }
    if (baseType == bdtFloat || baseType == bdtSingle || baseType == bdtExtended) {
        const double want = std::strtod(std::string(expected).c_str(), nullptr);
        EXPECT_NEAR(value.GetAsDouble(), want, std::fabs(want) * 1e-12 + 1e-12);
        return;
    }
    EXPECT_EQ(value.GetAsString(), expected);
}

// A parsed value expression with the lexer it came from. Parsing raises
// the parser's errors; a text with tokens left after the value fails the
// test.
class ParsedValue {
public:
    explicit ParsedValue(std::string_view text, TZODCursor* cursor = nullptr, const TZODSQLParams* params = nullptr)
        : lexer_(text, false, params) {
        lexer_.NextCommand();
        expression_.ParseValueExpression(nullptr, lexer_);
        TToken rest;
        if (lexer_.GetCurrentToken(rest)) ADD_FAILURE() << "tokens left after the value at '" << rest.Text << "'";
        if (expression_.Root() == nullptr) ADD_FAILURE() << "no value parsed from: " << text;
        if (cursor != nullptr) expression_.BindToCursor(cursor, nullptr, nullptr);
    }

    TZODExpression& Expression() { return expression_; }
    TZODExprNode& Root() { return *expression_.Root(); }
    TZODVariant& Value() { return Root().GetValue(); }

private:
    TVADAdodi lexer_;
    TZODExpression expression_;
};

// The value of `text`, copied out of the tree.
inline void EvaluateInto(std::string_view text, TZODVariant& result, TZODCursor* cursor = nullptr) {
    ParsedValue parsed(text, cursor);
    result.Assign(parsed.Value(), true);
}

// The native error code of parsing and evaluating `text`.
inline int32_t EvaluationError(std::string_view text, TZODCursor* cursor = nullptr) {
    return ErrorCode([&] {
        ParsedValue parsed(text, cursor);
        if (parsed.Expression().Root() != nullptr) parsed.Value();
    });
}

// One field of a RecordCursor.
struct FieldSpec {
    const char* Name;
    uint8_t AdvancedType;
    int32_t Size = 0;
};

// A cursor over one record: field definitions, sizes and a record buffer
// with every field NULL. Set fills a field.
class RecordCursor {
public:
    explicit RecordCursor(std::initializer_list<FieldSpec> fields) {
        for (const FieldSpec& spec : fields) {
            TZODFieldDef& def = cursor_.FieldDefs.AddFieldDef();
            def.Name = spec.Name;
            def.SetDataType(spec.AdvancedType, spec.Size);
        }
        cursor_.CalculateRecordSizes();
        cursor_.CopyVisibleFieldDefs();
        buffer_ = cursor_.AllocRecordBuffer();
        cursor_.InitRecordBuffer(buffer_, false);
        cursor_.RecordBuffer = buffer_;
    }
    ~RecordCursor() { cursor_.FreeRecordBuffer(buffer_); }
    RecordCursor(const RecordCursor&) = delete;
    RecordCursor& operator=(const RecordCursor&) = delete;

    TZODCursor* Get() { return &cursor_; }
    TZODCursor& Cursor() { return cursor_; }

    void Set(std::string_view name, const TZODVariant& value) {
        cursor_.SetFieldValue(value, cursor_.FieldDefs.IndexOfName(name), nullptr, true);
    }
    void SetString(std::string_view name, std::string_view text) {
        TZODVariant v(bdtString);
        v.SetAsString(text);
        Set(name, v);
    }
    void SetInteger(std::string_view name, int32_t number) {
        TZODVariant v(bdtInteger);
        v.SetAsInteger(number);
        Set(name, v);
    }
    void SetNull(std::string_view name) { Set(name, TZODVariant(bdtInteger)); }

private:
    TZODCursor cursor_;
    uint8_t* buffer_ = nullptr;
};

// A leaf that gives a copy of a fixed value and counts its evaluations.
class CountingNode : public TZODExprNode {
public:
    explicit CountingNode(const TZODVariant& value, uint8_t advancedType = 0, int32_t* counter = nullptr)
        : type_(advancedType), counter_(counter) {
        fixed_.Assign(value, true);
    }
    TZODVariant& GetValue() override {
        if (counter_ != nullptr) ++*counter_;
        Value.Assign(fixed_, true);
        return Value;
    }
    uint8_t GetDataType() override { return type_ != 0 ? type_ : BaseTypeToAdvancedType(fixed_.DataType()); }

private:
    TZODVariant fixed_;
    uint8_t type_;
    int32_t* counter_;
};

// A leaf with a declared type and size and a NULL value, for the type and
// size rules.
class TypedNode : public TZODExprNode {
public:
    TypedNode(uint8_t advancedType, int32_t size) : type_(advancedType), size_(size) {}
    TZODVariant& GetValue() override { return Value; }
    uint8_t GetDataType() override { return type_; }
    int32_t GetDataSize() override { return size_; }

private:
    uint8_t type_;
    int32_t size_;
};

// Whether `text` parses as a value at all (no error, a root).
inline bool ParsesAsValue(std::string_view text) {
    TVADAdodi lexer(text, false, nullptr);
    lexer.NextCommand();
    TZODExpression expression;
    expression.ParseValueExpression(nullptr, lexer);
    return expression.Root() != nullptr;
}

// Whether `value` equals the value of the expression `expectedText`
// (compared as the engine compares, NULL equal to NULL).
inline bool SameValue(const TZODVariant& value, std::string_view expectedText) {
    TVADAdodi lexer(expectedText, false, nullptr);
    lexer.NextCommand();
    TZODExpression expected;
    expected.ParseValueExpression(nullptr, lexer);
    return value.Compare(expected.Root()->GetValue(), false, false, false) == 0;
}

inline TZODVariant IntegerValue(int32_t v) {
    TZODVariant value(bdtInteger);
    value.SetAsInteger(v);
    return value;
}
inline TZODVariant StringValue(std::string_view text) {
    TZODVariant value(bdtString);
    value.SetAsString(text);
    return value;
}
inline TZODVariant NullValue(uint8_t baseType) { return TZODVariant(baseType); }
inline TZODVariant BooleanValue(bool v) {
    TZODVariant value(bdtLogical);
    value.SetAsBoolean(v);
    return value;
}

inline std::unique_ptr<TZODExprNode> Counting(const TZODVariant& value, int32_t* counter = nullptr) {
    return std::make_unique<CountingNode>(value, 0, counter);
}

} // namespace zod::testing
