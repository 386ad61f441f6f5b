// CURRENCY fields in prepared conditions: a CURRENCY compared with a
// constant, with another CURRENCY or with a FLOAT field, in IN and in
// BETWEEN compiles to a typed term that reads the stored double, and each
// answers what the node tree answers on every row (NULLs, negative zero,
// amounts either side of and equal to the constants, huge amounts); the
// pairs the typed terms leave alone still go to the tree.
#include "engine/sql/expressions/prepared_condition.h"

#include "engine/sql/expressions/expression.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/storage/metadata/record_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zod {
namespace prepared_currency_test {
namespace {

// Price CURRENCY, Cost CURRENCY, Rate FLOAT, Qty INTEGER.
enum Field : int32_t { fPrice, fCost, fRate, fQty };

struct Row {
    std::optional<double> Price, Cost, Rate;
    std::optional<int32_t> Qty;
};

class CurrencyTable {
public:
    CurrencyTable() {
        const auto add = [this](const char* name, uint8_t type) {
            TZODFieldDef& def = Cursor.FieldDefs.AddFieldDef();
            def.Name = name;
            def.SetDataType(type, 0);
        };
        add("Price", adtCurrency);
        add("Cost", adtCurrency);
        add("Rate", adtFloat);
        add("Qty", adtInteger);
        Cursor.CalculateRecordSizes();
        Cursor.CopyVisibleFieldDefs();
        buffer_ = Cursor.AllocRecordBuffer();
        Cursor.RecordBuffer = buffer_;
    }
    ~CurrencyTable() { Cursor.FreeRecordBuffer(buffer_); }
    CurrencyTable(const CurrencyTable&) = delete;
    CurrencyTable& operator=(const CurrencyTable&) = delete;

    void Load(const Row& row) {
        Cursor.InitRecordBuffer(buffer_, false);
        TZODVariant v;
        const auto put = [&](Field field) {
            Cursor.SetFieldValue(v, field, buffer_, true);
            v.Clear(bdtUnknown);
        };
        if (row.Price) { v.SetAsCurrency(*row.Price); put(fPrice); }
        if (row.Cost) { v.SetAsCurrency(*row.Cost); put(fCost); }
        if (row.Rate) { v.SetAsDouble(*row.Rate); put(fRate); }
        if (row.Qty) { v.SetAsInteger(*row.Qty); put(fQty); }
    }

    TZODCursor Cursor;

private:
    uint8_t* buffer_ = nullptr;
};

std::vector<Row> Rows() {
    return {
        {9000.0, 9000.0, 9000.0, 9000},
        {9000.01, 12.5, 12.5, 3},
        {8999.99, 9000.0, 8999.99, -1},
        {12.5, 12.5, 12.6, 12},
        {-0.0, 0.0, -0.0, 0},
        {-12.5, std::nullopt, -12.5, std::nullopt},
        {std::nullopt, 1.0, std::nullopt, 1},
        {1e300, -1e300, 1e300, 2147483647},
        {1.0, 2.5, 3.0, 2},
        {2.5, std::nullopt, std::nullopt, std::nullopt},
    };
}

const char* Name(TZODTruth truth) {
    return truth == TZODTruth::True ? "TRUE" : (truth == TZODTruth::False ? "FALSE" : "UNKNOWN");
}

TEST(PreparedCurrency, ComparisonsListsAndRangesAnswerAsTheTree) {
    struct Case {
        const char* text;
        bool typed; // compiles without general terms
    };
    const Case cases[] = {
        // With constants: an INTEGER constant is made a CURRENCY, a
        // fractional one compares as FLOAT.
        {"Price > 9000", true},
        {"Price >= 9000", true},
        {"Price = 9000", true},
        {"Price <> 12.5", true},
        {"Price < 0", true},
        {"Price <= -0.0", true},
        {"9000 < Price", true},
        {"12.5 = Price", true},
        {"Price > -1e300", true},
        // Two fields.
        {"Price = Cost", true},
        {"Price > Cost", true},
        {"Cost <= Price", true},
        {"Price < Rate", true},
        // Lists and ranges.
        {"Price IN (9000, 12.5, 1)", true},
        {"Price NOT IN (9000, 2.5)", true},
        {"Price IN (NULL, 12.5)", true},
        {"Price BETWEEN 1 AND 9000", true},
        {"Price BETWEEN 12.5 AND 9000.005", true},
        {"Price NOT BETWEEN 0 AND 12.5", true},
        // Within a condition of several terms.
        {"Price > 9000 AND Cost < 9000", true},
        {"Price > 9000 OR Cost IS NULL", true},
        // Left to the typed values: a CURRENCY against an INTEGER field,
        // arithmetic on a CURRENCY, a NULL constant.
        {"Price > Qty", false},
        {"Rate = Price", false}, // a FLOAT before a CURRENCY compares as CURRENCY
        {"Price + 1 > 9000", false},
        {"Price = NULL", false},
    };
    CurrencyTable table;
    const std::vector<Row> rows = Rows();
    for (const Case& c : cases) {
        TZODExpression expression;
        expression.ParseFilter(&table.Cursor, c.text, false, false);
        const auto prepared = expression.Prepared();
        ASSERT_NE(prepared, nullptr) << c.text;
        EXPECT_EQ(prepared->GeneralTermCount() == 0, c.typed) << c.text;
        TZODEvalState state;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            table.Load(rows[r]);
            const TZODVariant& value = expression.Root()->GetValue();
            const TZODTruth model =
                value.IsNull() ? TZODTruth::Unknown : (value.GetAsBoolean() ? TZODTruth::True : TZODTruth::False);
            EXPECT_STREQ(Name(prepared->Evaluate(state)), Name(model)) << c.text << " on row " << r;
            EXPECT_EQ(expression.GetBooleanResult(), model == TZODTruth::True) << c.text << " on row " << r;
        }
    }
}

} // namespace
} // namespace prepared_currency_test
} // namespace zod
