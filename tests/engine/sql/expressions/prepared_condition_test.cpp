// The prepared tree and the evaluation state: the prepared condition's
// answers against the node tree's own (typed values, the model) over every
// typed term kind, NULL rules and filter option; which conditions compile
// to typed terms; one prepared tree evaluated by several states over
// different records (typed and general terms, aggregates), from several
// threads and without allocating per record; and a tree changed after
// preparing (scan planning takes and gives back conjuncts) evaluated as it
// is now.
#include "engine/sql/expressions/prepared_condition.h"

#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expression.h"
#include "engine/sql/lexer/sql_lexer.h"
#include "tests/engine/sql/expressions/allocation_counter.h"
#include "tests/engine/sql/expressions/expr_test_table.h"
#include "tests/support/engine_error.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zod {
namespace prepared_condition_test {
namespace {

using testing::DayNumber;
using testing::TestRow;
using testing::TestTable;

// Rows that put every typed term on both sides of its decision: NULLs,
// empty and case-variant texts, accents, LIKE wildcards in the data,
// integer and floating-point edges.
std::vector<TestRow> Rows() {
    std::vector<TestRow> rows{testing::FullRow(), testing::NullRow(), testing::EdgeRow()};
    const auto row = [](int32_t id, const char* name, double amount, int32_t qty, int32_t born, int64_t big) {
        TestRow r;
        r.ID = id;
        r.Name = name;
        r.Amount = amount;
        r.Qty = qty;
        r.Born = born;
        r.Big = big;
        return r;
    };
    rows.push_back(row(-5, "ABC", 3.0, -1, DayNumber(1800, 1, 1), -7));
    rows.push_back(row(3, "ab", 2.75, 3, DayNumber(2024, 7, 14), 3));
    rows.push_back(row(4, "", 0.0, 2, DayNumber(2024, 7, 16), 0)); // empty text reads as NULL
    rows.push_back(row(5, "\xC4" "bc", 12.5, 10, DayNumber(2024, 7, 15), 5000000000LL));
    rows.push_back(row(6, "a%c_d", -0.0, 7, DayNumber(2000, 2, 29), -5000000000LL));
    rows.push_back(row(7, "abcdefghijklmnopqrst", 1e300, 1, DayNumber(9999, 12, 31), 1));
    return rows;
}

TZODTruth ModelTruth(TZODExpression& expression) {
    const TZODVariant& value = expression.Root()->GetValue();
    if (value.IsNull()) return TZODTruth::Unknown;
    return value.GetAsBoolean() ? TZODTruth::True : TZODTruth::False;
}

const char* Name(TZODTruth truth) {
    return truth == TZODTruth::True ? "TRUE" : (truth == TZODTruth::False ? "FALSE" : "UNKNOWN");
}

struct ConditionCase {
    const char* text;
    bool typed; // compiles without general terms
};

// Every condition, under both case options, on every row: the prepared
// condition answers what the tree answers, and GetBooleanResult is True
// exactly when that answer is.
void ExpectSameAsTree(std::initializer_list<ConditionCase> cases) {
    TestTable table;
    const std::vector<TestRow> rows = Rows();
    for (const ConditionCase& c : cases) {
        for (const bool caseInsensitive : {false, true}) {
            TZODExpression expression;
            expression.ParseFilter(&table.Cursor, c.text, false, caseInsensitive);
            const auto prepared = expression.Prepared();
            ASSERT_NE(prepared, nullptr) << c.text;
            EXPECT_EQ(prepared->GeneralTermCount() == 0, c.typed) << c.text;
            TZODEvalState state;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                table.Load(rows[r]);
                const TZODTruth model = ModelTruth(expression);
                EXPECT_STREQ(Name(prepared->Evaluate(state)), Name(model))
                    << c.text << " on row " << r << (caseInsensitive ? " ignoring case" : "");
                EXPECT_EQ(expression.GetBooleanResult(), model == TZODTruth::True) << c.text << " on row " << r;
            }
        }
    }
}

TEST(PreparedCondition, NumericAndDateComparisonsAnswerAsTheTree) {
    ExpectSameAsTree({
        {"ID > 3", true},
        {"ID = 2147483647", true},
        {"3 < ID", true},
        {"Qty <> 3", true},
        {"Qty >= 3", true},
        {"Qty <= -1", true},
        {"Big > 4999999999", true},
        {"Big = 5000000000", true},
        {"ID < 2.5", true},
        {"Amount >= 3", true},
        {"Amount = 12.5", true},
        {"Amount < 0", true},
        {"Amount <> -0.0", true},
        {"2.75 = Amount", true},
        {"Born = DATE '2024-07-15'", true},
        {"Born > DATE '1899-12-30'", true},
        {"DATE '2024-07-15' >= Born", true},
        {"Born < '2024-07-15'", true}, // the text is read as a date once
        {"Born <= '2000-02-29'", true},
        // Sums and products of INTEGER, LARGEINT and FLOAT fields and
        // constants compared with a constant.
        {"ID + 0 > 3", true},
        {"ID + Qty * 2 >= 7", true},
        {"Qty * Amount < 30", true},
        {"Big + Qty > 5000000000", true},
        {"10 < Qty * 3 + 1", true},
        {"ID * 2.5 = 2.5", true},
        {"Qty + Qty + Qty = 9", true},
        {"Qty - 1 > 1", true},
        {"Amount + 0.1 >= 12.6", true},
        // Left to the typed values.
        {"Qty - ID > 0", false},
        {"ID / 2 > 1", false},
        {"Qty * 2 > Amount", false},
        {"ID = NULL", false},
        {"ID = Qty", true},
        {"Qty < ID", true},
        {"Big >= ID", true},
        {"Amount > Qty", true},
        {"Born = Born", true},
        {"Name = Name", true},
        {"ID + 0 = Qty", false},
        {"Amount = 'x'", false},
    });
}

TEST(PreparedCondition, TextComparisonsAnswerAsTheTree) {
    ExpectSameAsTree({
        {"Name = 'Abc'", true},
        {"Name = 'abc'", true},
        {"Name <> 'abc'", true},
        {"'ABC' = Name", true},
        {"Name = '\xE4" "bc'", true},
        {"Name > 'ab'", true},
        {"Name < 'Abc'", true},
        {"Name >= 'ABC'", true},
        {"Name <= 'a'", true},
        {"Name = ''", true},
        {"Name <> ''", true},
        {"Name = 'abcdefghijklmnopqrst'", true},
        {"Name = 'abcdefghijklmnopqrstu'", true},
        {"Code = 'XY'", false}, // CHAR fields take the typed values
        {"UPPER(Name) = 'ABC'", false},
        {"Name > Code", false},
        {"Name <= Name", true},
    });
}

TEST(PreparedCondition, LikeInAndNullTestsAnswerAsTheTree) {
    ExpectSameAsTree({
        {"Name LIKE 'A_c'", true},
        {"Name NOT LIKE '%c'", true},
        {"Name LIKE '%'", true},
        {"Name LIKE 'a%'", true}, // a prefix compare
        {"Name NOT LIKE 'AB%'", true},
        {"Name LIKE ''", false}, // an empty text is NULL: the typed values answer
        {"Name LIKE 'a!%c%' ESCAPE '!'", true},
        {"Name LIKE '\xE4%'", true},
        {"Code LIKE 'a%'", false},
        {"ID IN (1, 3, 5)", true},
        {"ID NOT IN (1, 3, 5)", true},
        {"ID IN (1, NULL)", true},
        {"ID NOT IN (NULL)", true},
        {"Big IN (5000000000, 3)", true},
        {"Amount IN (2.75, 12.5, -1)", true},
        {"Qty IN (3, 2.5)", false}, // mixed domains
        {"Born IN (DATE '2024-07-15', DATE '2000-02-29')", true},
        {"Name IN ('abc', 'AB')", true}, // IN ignores case
        {"Name NOT IN ('abd', '')", true},
        {"ID IN (Qty, 3)", false},
        {"Name IS NULL", true},
        {"Name IS NOT NULL", true},
        {"Amount IS NULL", true},
        {"WName IS NOT NULL", true},
        {"Code IS NULL", true},
        {"Born IS NOT NULL", true},
        {"Note IS NULL", false}, // MEMO
        {"Born BETWEEN DATE '2024-01-01' AND DATE '2024-12-31'", true},
        {"Born NOT BETWEEN DATE '2024-07-15' AND DATE '2024-07-16'", true},
        {"Qty BETWEEN 0 AND 3", true},
        {"Qty BETWEEN -1 AND 2.5", false}, // mixed domains
        {"Amount BETWEEN 2.75 AND 12.5", true},
        {"Big BETWEEN 3 AND 5000000000", true},
        {"Name BETWEEN 'ab' AND 'abc'", true}, // ignoring case
        {"Name NOT BETWEEN 'A' AND 'B'", true},
        {"Qty BETWEEN NULL AND 3", false},
        {"Qty BETWEEN 3 AND ID", false},
    });
}

TEST(PreparedCondition, LogicAnswersAsTheTree) {
    ExpectSameAsTree({
        {"(ID > 10 AND Qty < 5) OR (Name = 'Abc' AND Amount >= 3.5) OR Big <> 7", true},
        {"ID > 2 AND Name = 'abc'", true},
        {"ID > 2 OR Name = 'abc'", true},
        {"NOT (ID > 2 AND Name IN ('abc'))", true},
        {"NOT Name IN ('abc')", true},
        {"Name IN ('abc') OR Qty IN (3)", true},
        {"Name IN ('abc') AND NOT Qty IN (99)", true},
        {"Flag AND ID > 0", false},
        {"Flag OR NOT Flag", false},
        {"TRUE AND ID > 0", false},
    });
}

// Comparisons without strict NULL comparison (Locate, BuildComparison):
// NULL ranks below every value.
TEST(PreparedCondition, RankingNullComparisonsAnswerAsTheTree) {
    TestTable table;
    const std::vector<TestRow> rows = Rows();
    struct Case {
        const char* field;
        const TZODVariant* value;
    };
    TZODVariant number(bdtInteger);
    number.SetAsInteger(3);
    TZODVariant text(bdtString);
    text.SetAsString("ab");
    TZODVariant amount(bdtFloat);
    amount.SetAsDouble(2.75);
    const Case cases[] = {{"Qty", &number}, {"Name", &text}, {"Amount", &amount}};
    for (const Case& c : cases) {
        for (uint8_t op = eoEqual; op <= eoLessOrEqual; ++op) {
            TZODExpression expression;
            expression.BuildComparison(&table.Cursor, c.field, *c.value, op);
            const auto prepared = expression.Prepared();
            EXPECT_TRUE(prepared->IsSelfContained()) << c.field;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                table.Load(rows[r]);
                TZODEvalState state;
                EXPECT_STREQ(Name(prepared->Evaluate(state)), Name(ModelTruth(expression)))
                    << c.field << " " << OperatorName(op) << " on row " << r;
            }
        }
    }
}

// Two STRING fields compared with each other, over pairs of texts that
// differ in case, accents, length or by being NULL or empty.
TEST(PreparedCondition, TextFieldComparisonsAnswerAsTheTree) {
    TZODCursor cursor;
    for (const char* name : {"a", "b"}) {
        TZODFieldDef& def = cursor.FieldDefs.AddFieldDef();
        def.Name = name;
        def.SetDataType(adtString, 10);
    }
    cursor.CalculateRecordSizes();
    cursor.CopyVisibleFieldDefs();
    std::vector<uint8_t> buffer(static_cast<std::size_t>(cursor.RecordBufferSize));
    cursor.InitRecordBuffer(buffer.data(), false);
    cursor.RecordBuffer = buffer.data();
    const auto set = [&](int32_t field, const char* text) {
        TZODVariant value(bdtString);
        if (text != nullptr) value.SetAsString(text);
        cursor.SetFieldValue(value, field, buffer.data(), true);
    };
    const char* texts[] = {nullptr, "", "abc", "ABC", "ab", "abd", "\xE4" "bc", "Abc"};
    for (const char* text : {"a = b", "a <> b", "a < b", "a >= b", "b > a", "a <= b"}) {
        for (const bool caseInsensitive : {false, true}) {
            TZODExpression expression;
            expression.ParseFilter(&cursor, text, false, caseInsensitive);
            const auto prepared = expression.Prepared();
            EXPECT_TRUE(prepared->IsSelfContained()) << text;
            for (const char* a : texts) {
                for (const char* b : texts) {
                    set(0, a);
                    set(1, b);
                    TZODEvalState state;
                EXPECT_STREQ(Name(prepared->Evaluate(state)), Name(ModelTruth(expression)))
                        << text << " with a " << (a ? a : "NULL") << ", b " << (b ? b : "NULL")
                        << (caseInsensitive ? " ignoring case" : "");
                }
            }
        }
    }
}

// Value expressions over every node kind that evaluates into a state: the
// value a state gives for a record is the value the tree gives when that
// record is the cursor's, while the cursor's buffer holds another record.
TEST(EvalState, ValuesWithAStateAreTheTreeValues) {
    TestTable table;
    const std::vector<TestRow> rows = Rows();
    const char* texts[] = {
        "ID + Qty * 2 - 1",
        "-Qty",
        "Amount / 2",
        "Big + 1",
        "Name || '!' || Qty",
        "CAST(Amount AS INTEGER)",
        "CAST(Name AS VARCHAR(2))",
        "UPPER(Name)",
        "LOWER(Name) || TRIM('  x ')",
        "LENGTH(Name)",
        "POS('b' IN Name)",
        "SUBSTRING(Name FROM 2 FOR 2)",
        "ABS(Qty - 5)",
        "ROUND(Amount, 1)",
        "SQRT(ABS(Amount))",
        "CASE WHEN Qty > 2 THEN 'big' WHEN Qty IS NULL THEN 'none' ELSE Name END",
        "CASE Qty WHEN 3 THEN ID ELSE -ID END",
        "COALESCE(Name, 'none')",
        "EXTRACT(YEAR FROM Born)",
        "Born + 1",
        "TOSTRING(Born, 'YYYY/MM/DD')",
        "Qty > 2 AND Name LIKE 'a%'",
        "Qty IN (3, 0) OR Amount BETWEEN 0 AND 5",
    };
    const std::size_t size = static_cast<std::size_t>(table.Cursor.RecordBufferSize);
    for (const char* text : texts) {
        TVADAdodi lexer(text, false, nullptr);
        lexer.NextCommand();
        TZODExpression expression;
        expression.ParseValueExpression(nullptr, lexer);
        ASSERT_NE(expression.Root(), nullptr) << text;
        expression.BindToCursor(&table.Cursor, nullptr, nullptr);
        TZODEvalState state;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            table.Load(rows[r]);
            std::string model;
            try {
                model = testing::Show(expression.Root()->GetValue());
            } catch (const EZODException& e) {
                model = "error " + std::to_string(e.NativeError());
            }
            const std::vector<uint8_t> record(table.Buffer, table.Buffer + size);
            table.Load(rows[(r + 1) % rows.size()]);
            state.SetRecordBuffer(record.data(), false);
            std::string withState;
            try {
                withState = testing::Show(*expression.GetValue(state));
            } catch (const EZODException& e) {
                withState = "error " + std::to_string(e.NativeError());
            }
            EXPECT_EQ(withState, model) << text << " on row " << r;
        }
    }
}

// Where the typed values raise (integer overflow of the operands' common
// type, floating-point overflow), the prepared condition raises the same.
TEST(PreparedCondition, ArithmeticOverflowRaisesAsTheTree) {
    TestTable table;
    TestRow row = testing::EdgeRow(); // ID and Big at their maxima, Qty 0
    row.Amount = 1e300;
    table.Load(row);
    struct Case {
        const char* text;
        int32_t code; // -1: a platform floating-point error
    };
    const Case cases[] = {
        {"ID + 1 > 0", 30122},
        {"ID * 2 > 0", 30125},
        {"Big + ID > 0", 30122},
        {"Qty + ID + 1 > 0", 30122},
        {"Amount * 1e300 > 0", -1},
    };
    const auto code = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const EZODException& e) {
            return e.NativeError();
        } catch (const std::exception&) {
            return -1;
        }
        return 0;
    };
    for (const Case& c : cases) {
        TZODExpression expression;
        expression.ParseFilter(&table.Cursor, c.text, false, false);
        EXPECT_EQ(expression.Prepared()->GeneralTermCount(), 0) << c.text;
        EXPECT_EQ(code([&] { expression.Root()->GetValue(); }), c.code) << c.text;
        EXPECT_EQ(code([&] { expression.GetBooleanResult(); }), c.code) << c.text;
    }
    // A NULL operand makes the sum NULL before anything can overflow.
    row.Qty.reset();
    table.Load(row);
    TZODExpression expression;
    expression.ParseFilter(&table.Cursor, "Qty + ID + 1 > 0", false, false);
    EXPECT_FALSE(expression.GetBooleanResult());
}

TEST(PreparedCondition, GeneralTermsRaiseAsTheTree) {
    TestTable table;
    table.Load(testing::FullRow());
    TZODExpression expression;
    expression.ParseFilter(&table.Cursor, "ID > 0 AND Name * 2 = 1", false, false);
    EXPECT_EQ(testing::EngineErrorCode([&] { expression.GetBooleanResult(); }), 30126);
    TZODExpression empty;
    EXPECT_EQ(testing::EngineErrorCode([&] { empty.GetBooleanResult(); }), 30110);
    EXPECT_EQ(empty.Prepared(), nullptr);
}

// Two record buffers laid out as the test table's records.
class TwoRecords : public ::testing::Test {
protected:
    TwoRecords() {
        const std::size_t size = static_cast<std::size_t>(table_.Cursor.RecordBufferSize);
        TestRow first = testing::FullRow(); // ID 1, Name Abc, Qty 3
        TestRow second = testing::EdgeRow(); // ID max, Name abd, Qty 0
        table_.Load(first);
        first_.assign(table_.Buffer, table_.Buffer + size);
        table_.Load(second);
        second_.assign(table_.Buffer, table_.Buffer + size);
        table_.Load(testing::NullRow());
    }

    TestTable table_;
    std::vector<uint8_t> first_;
    std::vector<uint8_t> second_;
};

TEST_F(TwoRecords, OnePreparedConditionServesTwoStates) {
    TZODExpression filter;
    filter.ParseFilter(&table_.Cursor, "Qty > 1 AND Name = 'Abc'", false, false);
    const std::shared_ptr<const TZODPreparedCondition> prepared = filter.Prepared();
    ASSERT_TRUE(prepared->IsSelfContained());
    TZODEvalState a;
    TZODEvalState b;
    a.SetRecordBuffer(first_.data(), false);
    b.SetRecordBuffer(second_.data(), false);
    // Interleaved: neither state disturbs the other, nor the expression's
    // own record (the NULL row).
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(prepared->Evaluate(a), TZODTruth::True);
        EXPECT_EQ(prepared->Evaluate(b), TZODTruth::False);
        EXPECT_FALSE(filter.GetBooleanResult());
    }
    // A state moved to another record answers for that record.
    b.SetRecordBuffer(first_.data(), false);
    EXPECT_EQ(prepared->Evaluate(b), TZODTruth::True);
    // The prepared condition is the same object while the tree stands.
    EXPECT_EQ(filter.Prepared(), prepared);
}

// General terms (arithmetic, concatenation, CAST) keep their values in the
// state's slots too: each state answers for its own record.
TEST_F(TwoRecords, GeneralTermsKeepTheirValuesInTheState) {
    TZODExpression filter;
    filter.ParseFilter(&table_.Cursor, "Qty * 2 - ID > 4 AND CAST(Name AS VARCHAR(2)) || '!' = 'Ab!'", false, false);
    const auto prepared = filter.Prepared();
    EXPECT_EQ(prepared->GeneralTermCount(), 2);
    ASSERT_TRUE(prepared->IsSelfContained());
    TZODEvalState a;
    TZODEvalState b;
    a.SetRecordBuffer(first_.data(), false);  // Qty 3, ID 1, Name Abc
    b.SetRecordBuffer(second_.data(), false); // Qty 0, ID max, Name abd
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(prepared->Evaluate(a), TZODTruth::True);
        EXPECT_EQ(prepared->Evaluate(b), TZODTruth::False);
    }
    TZODExpression functions;
    functions.ParseFilter(&table_.Cursor,
                          "UPPER(Name) = 'ABC' AND ABS(Qty - 5) = 2 AND EXTRACT(YEAR FROM Born) = 2024 AND "
                          "COALESCE(Amount, 0) > 1",
                          false, false);
    EXPECT_TRUE(functions.Prepared()->IsSelfContained());
    a.SetRecordBuffer(first_.data(), false);
    EXPECT_EQ(functions.Prepared()->Evaluate(a), TZODTruth::True);
    // Nodes that keep data of their own (a MEMO read through the cursor, the
    // random generator) make the condition one for a single state at a
    // time.
    for (const char* text : {"Note = 'memo text'", "RAND(10) >= 0"}) {
        TZODExpression shared;
        shared.ParseFilter(&table_.Cursor, text, false, false);
        EXPECT_FALSE(shared.Prepared()->IsSelfContained()) << text;
    }
}

TEST_F(TwoRecords, StatesEvaluateFromSeveralThreads) {
    TZODExpression typed;
    typed.ParseFilter(&table_.Cursor, "(ID < 10 AND Name LIKE 'A%') OR Qty IN (0, 99)", false, false);
    TZODExpression general;
    general.ParseFilter(&table_.Cursor, "Qty * 2 + 1 > 5 OR Name || '!' = 'abd!'", false, false);
    for (TZODExpression* filter : {&typed, &general}) {
        const auto prepared = filter->Prepared();
        ASSERT_TRUE(prepared->IsSelfContained());
        const std::vector<uint8_t> nullRecord(table_.Buffer, table_.Buffer + first_.size());
        const std::vector<const uint8_t*> records{first_.data(), second_.data(), nullRecord.data()};
        // Expected: first (ID 1, Abc) matches, second (Qty 0) matches, the NULL row does not.
        std::atomic<int32_t> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                TZODEvalState state;
                for (int i = 0; i < 3000; ++i) {
                    const std::size_t which = static_cast<std::size_t>(i + t) % records.size();
                    state.SetRecordBuffer(records[which], false);
                    const bool expected = which != 2;
                    if ((prepared->Evaluate(state) == TZODTruth::True) != expected) ++wrong;
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(wrong.load(), 0);
    }
}

TEST_F(TwoRecords, SetRecordBufferPointsTheTreeAtTheRecord) {
    TZODExpression filter;
    filter.ParseFilter(&table_.Cursor, "Name = 'abd' OR Qty + 0 = 3", false, false);
    filter.SetRecordBuffer(second_.data(), false);
    EXPECT_TRUE(filter.GetBooleanResult());
    EXPECT_EQ(testing::Show(*filter.GetValue(true)), "TRUE");
    filter.SetRecordBuffer(first_.data(), false); // matched by the general term
    EXPECT_TRUE(filter.GetBooleanResult());
    filter.SetRecordBuffer(table_.Buffer, false);
    EXPECT_FALSE(filter.GetBooleanResult());
}

// What storage sees (field defaults, cursors): EvaluateValue through the
// base class answers an owned copy of the value for the record given;
// without a tree, NULL.
TEST_F(TwoRecords, EvaluateValueThroughTheStorageBase) {
    TZODExpression filter;
    filter.ParseFilter(&table_.Cursor, "Qty > 1", false, false);
    TZODStorageExpression& storage = filter;
    const TZODVariant onFirst = storage.EvaluateValue(first_.data());
    const TZODVariant onSecond = storage.EvaluateValue(second_.data());
    EXPECT_EQ(testing::Show(onFirst), "TRUE") << "a copy, not the node's value";
    EXPECT_EQ(testing::Show(onSecond), "FALSE");
    EXPECT_TRUE(TZODExpression().EvaluateValue(nullptr).IsNull()) << "no root";
}

// Aggregates accumulate in the state: two groups accumulated at the same
// time through one tree keep apart, and the tree's own accumulators are
// left alone.
TEST_F(TwoRecords, AggregatesAccumulateInTheState) {
    TVADAdodi lexer("SUM(Qty) * 10 + COUNT(*) + AVG(Amount)", false, nullptr);
    lexer.NextCommand();
    TZODExpression total;
    total.ParseValueExpression(nullptr, lexer);
    total.BindToCursor(&table_.Cursor, nullptr, nullptr);
    TZODEvalState a;
    TZODEvalState b;
    a.SetRecordBuffer(first_.data(), false);  // Qty 3, Amount 12.5
    b.SetRecordBuffer(second_.data(), false); // Qty 0, Amount -1
    total.ResetAggregates(a);
    total.ResetAggregates(b);
    total.ResetAggregates();
    for (int i = 0; i < 3; ++i) {
        total.AccumulateAggregates(a);
        if (i < 2) total.AccumulateAggregates(b);
    }
    EXPECT_EQ(testing::Show(*total.GetValue(a)), "105.5"); // 9 * 10 + 3 + 12.5
    EXPECT_EQ(testing::Show(*total.GetValue(b)), "1");     // 0 * 10 + 2 - 1
    // The tree's own group saw nothing: SUM NULL makes the whole NULL.
    EXPECT_EQ(testing::Show(*total.GetValue(false)), "FALSE");
    EXPECT_EQ(testing::Show(*total.GetValue(true)), "NULL");
}

// Evaluating a prepared condition over record after record allocates
// nothing: neither through the expression (SetRecordBuffer and
// GetBooleanResult, as a table scan does) nor through a state.
TEST_F(TwoRecords, EvaluationAllocatesNothing) {
    TZODExpression filter;
    filter.ParseFilter(&table_.Cursor,
                       "(ID > 10 AND Qty < 5) OR (Name = 'abd' AND Amount >= -3.5) OR Name LIKE 'A%c' OR "
                       "Qty IN (1, 2, 3) OR Born BETWEEN DATE '2024-01-01' AND DATE '2024-12-31' OR Name > 'x'",
                       false, true);
    const auto prepared = filter.Prepared();
    ASSERT_TRUE(prepared->IsSelfContained());
    TZODEvalState state;
    // A state makes its slots on its first evaluation, once.
    filter.GetBooleanResult();
    prepared->Evaluate(state);
    int32_t matches = 0;
    const int64_t allocations = testing::CountAllocations([&] {
        for (int i = 0; i < 1000; ++i) {
            const uint8_t* record = i % 2 == 0 ? first_.data() : second_.data();
            filter.SetRecordBuffer(const_cast<uint8_t*>(record), false);
            matches += filter.GetBooleanResult() ? 1 : 0;
            state.SetRecordBuffer(record, false);
            matches += prepared->Evaluate(state) == TZODTruth::True ? 1 : 0;
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(matches, 2000); // both records match

    // The count sees allocations.
    std::vector<std::string> kept;
    EXPECT_GT(testing::CountAllocations([&] { kept.emplace_back(100, 'x'); }), 0);
}

// Scan planning takes conjuncts out of the root and gives them back
// through the nodes; the condition evaluated is always the tree as it is.
TEST_F(TwoRecords, ChangedTreeIsPreparedAgain) {
    TZODExpression filter;
    filter.ParseFilter(&table_.Cursor, "Qty > 1 AND Name = 'abd'", false, false);
    filter.SetRecordBuffer(first_.data(), false);
    EXPECT_FALSE(filter.GetBooleanResult()); // Name is Abc
    TZODExprNode* root = filter.Root();
    std::unique_ptr<TZODScanNode> detached = root->DetachOperand(root->GetOperand(1));
    ASSERT_NE(detached, nullptr);
    EXPECT_TRUE(filter.GetBooleanResult()); // Qty > 1 alone
    root->AppendOperand(std::move(detached));
    EXPECT_FALSE(filter.GetBooleanResult());

    // A change below the root's operands is announced with TreeChanged.
    auto* constant = dynamic_cast<TZODExprNodeConst*>(root->Operand(1)->Operand(1));
    ASSERT_NE(constant, nullptr);
    constant->Value.SetAsString("Abc");
    filter.TreeChanged();
    EXPECT_TRUE(filter.GetBooleanResult());
}

// EvaluateCondition points the tree at the record it is given and answers
// for that record, record after record, for the tree as it is: also right
// after scan planning took a conjunct out of the root or gave it back.
TEST_F(TwoRecords, EvaluateConditionAnswersForEachRecordAndTheTreeAsItIs) {
    TZODExpression filter;
    filter.ParseFilter(&table_.Cursor, "Qty > 1 AND Name = 'abd'", false, false);
    struct Expected {
        bool first;  // ID 1, Name Abc, Qty 3
        bool second; // Name abd, Qty 0
    };
    const auto expect = [&](Expected e, const char* tree) {
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(filter.EvaluateCondition(first_.data()), e.first) << tree;
            EXPECT_EQ(filter.EvaluateCondition(second_.data()), e.second) << tree;
            // Without a buffer: the record last given.
            EXPECT_EQ(filter.EvaluateCondition(nullptr), e.second) << tree;
        }
    };
    expect({false, false}, "both conjuncts");
    TZODExprNode* root = filter.Root();
    std::unique_ptr<TZODScanNode> detached = root->DetachOperand(root->GetOperand(1));
    ASSERT_NE(detached, nullptr);
    expect({true, false}, "Qty > 1 alone");
    root->AppendOperand(std::move(detached));
    expect({false, false}, "conjunct given back");
    auto* constant = dynamic_cast<TZODExprNodeConst*>(root->Operand(1)->Operand(1));
    ASSERT_NE(constant, nullptr);
    constant->Value.SetAsString("Abc");
    filter.TreeChanged();
    expect({true, false}, "Name = 'Abc'");
}

} // namespace
} // namespace prepared_condition_test
} // namespace zod
