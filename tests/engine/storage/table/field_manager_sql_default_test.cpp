// Default values through the SQL engine's default parser: a default that
// is an expression is evaluated for each new record and converted to the
// field's type; a default that is text stays a literal.
#include "engine/sql/expressions/default_value_parser.h"
#include "engine/storage/metadata/record_fields.h"
#include "engine/storage/table/field_manager.h"
#include "tests/engine/storage/table/field_manager_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zod {
namespace field_manager_sql_default_test {
namespace {

using zod::testing::AddField;

TEST(FieldManagerSqlDefaults, ExpressionsAreEvaluatedLiteralsCopied) {
    const TZODDefaultValueParser parser;
    TZODBaseFieldManager manager(&parser);
    struct Case {
        const char* name;
        uint8_t type;
        int32_t size;
        const char* defaultText;
        bool expression;
        const char* stored; // the field's value read back as text
    };
    const Case cases[] = {
        {"Sum", adtInteger, 0, "1+2", true, "3"},
        {"Upper", adtString, 10, "UPPER('ab')", true, "AB"},
        {"Plain", adtString, 10, "hello", false, "hello"},
        {"Small", adtSmallInt, 0, "7*6", true, "42"},
    };
    int32_t id = 1;
    for (const Case& c : cases) {
        TZODFieldDef& f = AddField(manager.FieldDefs, c.name, c.type, c.size, id++);
        f.DefaultValue.Clear(bdtString);
        f.DefaultValue.SetAsString(c.defaultText);
        f.PrepareDefaultExpression();
        EXPECT_EQ(f.DefaultExpression != nullptr, c.expression) << c.name;
    }
    manager.CalculateOffsets();

    std::vector<uint8_t> buffer(static_cast<std::size_t>(manager.RecordBufferSize()), 0);
    buffer[0] = 0xFF;
    manager.SetDefaultValues(buffer.data());
    for (int32_t i = 0; i < manager.FieldDefs.Count(); ++i) {
        const TZODFieldDef& f = manager.FieldDefs.GetFieldDef(i);
        TZODVariant v;
        ReadRecordField(f, i, buffer.data(), v, true);
        EXPECT_EQ(v.DataType(), f.BaseType) << f.Name;
        EXPECT_EQ(v.GetAsString(), cases[i].stored) << f.Name;
    }
}

} // namespace
} // namespace field_manager_sql_default_test
} // namespace zod
