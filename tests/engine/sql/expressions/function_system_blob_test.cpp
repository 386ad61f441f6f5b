// LASTAUTOINC over a fake table opened by the expression's environment (and
// its error in an expression made without one), ROWNUM's counter, and
// MIMETOBIN.
#include "function_test_support.h"

#include "engine/sql/expressions/expr_node_system.h"
#include "engine/sql/expressions/expression_bindings.h"
#include "engine/sql/expressions/subquery_node.h"

#include <limits>
#include <map>

namespace zod::testing {
namespace function_system_blob_test {
namespace {

// An environment whose LASTAUTOINC tables are fakes: it records what it
// was asked to open and counts the tables still open.
class FakeTables : public TZODExpressionEnvironment {
public:
    // Each call overwrites what the previous one recorded, so a test must look at these fields
    // before it parses again. The returned table refers back to this object, which therefore has
    // to outlive it.
    std::unique_ptr<TZODAutoIncTable> OpenAutoIncTable(std::string_view session, std::string_view database,
                                                       std::string_view table, bool inMemory) override {
        Session = session;
        Database = database;
        Table = table;
        InMemory = inMemory;
        return std::make_unique<FakeAutoIncTable>(*this);
    }
    // ADD_FAILURE does not leave the function, so a null pointer is returned after the failure is
    // noted.
    std::unique_ptr<TZODExprNodeSubquery> CreateSubquery(bool, TVADAdodi&, TZODExpressionQuery*, bool) override {
        ADD_FAILURE() << "no subquery expected";
        return nullptr;
    }

    std::string Session;
    std::string Database;
    std::string Table;
    bool InMemory = false;
    // Raised by the fake table's constructor and lowered by its destructor, so it is 0 again once
    // the owning expressions are gone.
    int32_t Open = 0;
    std::map<std::string, uint8_t> Fields{{"ID", adtAutoInc}, {"BIGID", adtAutoIncLargeInt}};
    // Read at each request and not copied when the table opens, so a test can change it between
    // two evaluations.
    int64_t Last = 41;

private:
    class FakeAutoIncTable : public TZODAutoIncTable {
    public:
        explicit FakeAutoIncTable(FakeTables& tables) : tables_(tables) { ++tables_.Open; }
        ~FakeAutoIncTable() override { --tables_.Open; }
        // Type 0 stands for a field that does not exist. That answer is what makes the NOPE case
        // raise 30337.
        uint8_t GetFieldDataType(std::string_view fieldName) override {
            // The map is keyed by std::string with the default comparison, so the view has to be
            // converted for the lookup. The match is exact, case included.
            const auto found = tables_.Fields.find(std::string(fieldName));
            return found == tables_.Fields.end() ? 0 : found->second;
        }
        // The field name is ignored: ID and BIGID share one last value and differ only in type.
        int64_t GetLastAutoIncValueByName(std::string_view) override { return tables_.Last; }

    private:
        FakeTables& tables_;
    };
};

// Parses `text` as a value in session S1 of database DB1, with
// `environment` (may be nullptr).
std::unique_ptr<TZODExpression> ParseInSession(std::string_view text, TZODExpressionEnvironment* environment,
                                               bool inMemoryDefault = false) {
    // The lexer ends with this function, while the tests go on to evaluate the expression it
    // returns.
    TVADAdodi lexer(text, false, nullptr);
    lexer.NextCommand();
    auto expression = std::make_unique<TZODExpression>(environment);
    // Session, database and memory default must be set before parsing, because the table is opened
    // during the parse and receives them then.
    expression->SessionName = "S1";
    expression->DatabaseName = "DB1";
    expression->InMemoryAutoInc = inMemoryDefault;
    expression->ParseValueExpression(nullptr, lexer);
    return expression;
}

class LastAutoIncTest : public ::testing::Test {
protected:
    std::unique_ptr<TZODExpression> Parse(std::string_view text, bool inMemoryDefault = false) {
        return ParseInSession(text, &tables_, inMemoryDefault);
    }

    // Outlives the expressions, which are locals of the test bodies, so closing tables can still
    // lower the count here.
    FakeTables tables_;
};

TEST_F(LastAutoIncTest, ReadsTheLastValueOfTheOpenTable) {
    auto expression = Parse("LASTAUTOINC(Clients, ID)");
    // Nothing has been evaluated yet: parsing alone opened the table.
    EXPECT_EQ(tables_.Open, 1);
    EXPECT_EQ(tables_.Session, "S1");
    EXPECT_EQ(tables_.Database, "DB1");
    EXPECT_EQ(tables_.Table, "Clients");
    EXPECT_FALSE(tables_.InMemory);
    TZODExprNode& node = *expression->Root();
    EXPECT_EQ(node.GetDataType(), adtAutoInc);
    EXPECT_EQ(node.GetDataSize(), 0);
    // The value is a 64-bit integer even though the node declares the type of the field,
    // adtAutoInc.
    ASSERT_EQ(node.GetValue().DataType(), bdtLargeInt);
    EXPECT_EQ(node.GetValue().GetAsLargeInt(), 41);
    // Too large for 32 bits, so the next check shows two things: the value is fetched again for
    // each evaluation, and it is not cut down on the way.
    tables_.Last = int64_t{5000000000};
    EXPECT_EQ(node.GetValue().GetAsLargeInt(), 5000000000);
    expression.reset();
    EXPECT_EQ(tables_.Open, 0); // closed with the node
}

TEST_F(LastAutoIncTest, MemoryTablesAndNames) {
    struct Case {
        const char* Text;
        bool InMemoryDefault;
        const char* Table;
        bool InMemory;
        uint8_t Type;
    };
    // In-memory comes either from the MEMORY word after the table name or from the expression's
    // default. A table name may be plain, bracketed or a string literal, and reaches the
    // environment without its delimiters. In the last case the sum with an integer constant keeps
    // the field's type.
    const Case cases[] = {
        {"LASTAUTOINC(Clients MEMORY, ID)", false, "Clients", true, adtAutoInc},
        {"LASTAUTOINC(Clients, BIGID)", true, "Clients", true, adtAutoIncLargeInt},
        {"lastautoinc([My Table], \"ID\")", false, "My Table", false, adtAutoInc},
        {"LASTAUTOINC('T', ID) + 1", false, "T", false, adtAutoInc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Destroyed at the end of each round, which closes its table. The count after the loop
        // would show one left open.
        auto expression = Parse(c.Text, c.InMemoryDefault);
        ASSERT_NE(expression->Root(), nullptr);
        EXPECT_EQ(tables_.Table, c.Table);
        EXPECT_EQ(tables_.InMemory, c.InMemory);
        EXPECT_EQ(expression->Root()->GetDataType(), c.Type);
    }
    EXPECT_EQ(tables_.Open, 0);
}

TEST_F(LastAutoIncTest, Errors) {
    // The field can only be looked up once the table is open, so this error is raised while a
    // table is held.
    EXPECT_EQ(ErrorMessage([&] { Parse("LASTAUTOINC(Clients, NOPE)"); }),
              "Field 'NOPE' not found - Native error: 30337");
    EXPECT_EQ(tables_.Open, 0); // the table is closed again
    struct Case {
        const char* Text;
        int32_t Code;
    };
    // A missing comma gives 30334 with or without MEMORY. A missing opening parenthesis gives
    // 30086 and a missing closing one 30089.
    const Case cases[] = {
        {"LASTAUTOINC Clients", 30086},
        {"LASTAUTOINC(Clients ID)", 30334},
        {"LASTAUTOINC(Clients MEMORY ID)", 30334},
        {"LASTAUTOINC(Clients, ID 1)", 30089},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ErrorCode([&] { Parse(c.Text); }), c.Code);
    }
    EXPECT_EQ(tables_.Open, 0);
}

// ParseInSession never evaluates, so the error comes from parsing, at the point where the table
// would be opened.
TEST(LastAutoIncWithoutEnvironment, RaisesAnEngineError) {
    EXPECT_EQ(ErrorMessage([] { ParseInSession("LASTAUTOINC(Clients, ID)", nullptr); }),
              "The method 'OpenAutoIncTable' not overrided in class 'TZODExpression' - Native error: 30339");
}

TEST(RowNum, CountsEveryEvaluationOfItsNode) {
    ParsedValue rownum("ROWNUM");
    EXPECT_EQ(rownum.Root().GetDataType(), adtInteger);
    for (int32_t expected = 1; expected <= 3; ++expected) {
        // Each call of Value() advances the counter, so the reference is taken once and used for
        // both checks. Calling it again for the second check would already see the next number.
        const TZODVariant& value = rownum.Value(); // one evaluation
        ASSERT_EQ(value.DataType(), bdtInteger);
        EXPECT_EQ(value.GetAsInteger(), expected);
    }
    // Each node has its own counter.
    ParsedValue twice("ROWNUM + ROWNUM * 10");
    // Both nodes count 1, so 1 + 1 * 10 = 11, and the next evaluation gives 2 + 2 * 10 = 22. One
    // shared counter would have given other sums.
    EXPECT_EQ(twice.Value().GetAsInteger(), 11);
    EXPECT_EQ(twice.Value().GetAsInteger(), 22);

    // The cast is valid because the text is ROWNUM alone, which makes the system node the root.
    auto& node = static_cast<TZODExprNodeSystem&>(rownum.Root());
    // Puts the counter at the largest 32-bit value, so the next evaluation has no number left and
    // must raise instead of wrapping to a negative one.
    node.RowCounter = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(ErrorCode([&] { node.GetValue(); }), 30288);
    // Turns the live node into one with an operator it does not serve. Asking for the value and
    // asking for the type are both refused with the same code.
    node.Operator = eoCast;
    EXPECT_EQ(ErrorCode([&] { node.GetValue(); }), 30338);
    EXPECT_EQ(ErrorCode([&] { node.GetDataType(); }), 30338);
}

TEST(MimeToBin, DecodesBase64IntoStringBytes) {
    struct Case {
        const char* Text;
        // A std::string carries its own length, which the case starting with a zero byte needs: a
        // C string would end before its first byte.
        std::string Bytes; // empty: NULL
    };
    // A space inside the encoded text is skipped. In the third case AAEC decodes to the bytes 00
    // 01 02 and /w== to the single byte ff, four bytes in all.
    const Case cases[] = {
        {"MIMETOBIN('SGVsbG8=')", "Hello"},
        {"MIMETOBIN('SGVs bG8=')", "Hello"},
        {"MIMETOBIN('AAEC/w==')", std::string("\x00\x01\x02\xff", 4)},
        {"MIMETOBIN('')", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ParsedValue parsed(c.Text);
        EXPECT_EQ(parsed.Root().GetDataType(), adtString);
        EXPECT_EQ(parsed.Root().GetDataSize(), 0);
        const TZODVariant& value = parsed.Value();
        EXPECT_EQ(value.DataType(), bdtString);
        // A NULL value has no bytes to compare, so the size and content checks below are passed
        // over.
        if (c.Bytes.empty()) {
            EXPECT_TRUE(value.IsNull());
            continue;
        }
        // Every byte is kept, zero bytes included, then the terminator.
        ASSERT_EQ(value.DataSize(), static_cast<int32_t>(c.Bytes.size()) + 1);
        // Reads the raw data with an explicit length, so a zero byte does not end the comparison
        // early. For Hello that is 5 bytes out of a data size of 6.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(value.Data()), c.Bytes.size()), c.Bytes);
    }
    struct Error {
        const char* Text;
        int32_t Code;
    };
    // The argument has to be a string literal. UPPER('a') would yield text, yet it is refused with
    // the same code as the number 5.
    const Error errors[] = {
        {"MIMETOBIN 'a'", 30479},
        {"MIMETOBIN(5)", 30480},
        {"MIMETOBIN(UPPER('a'))", 30480},
        {"MIMETOBIN('a' 'b')", 30481},
    };
    for (const Error& e : errors) {
        SCOPED_TRACE(e.Text);
        EXPECT_EQ(EvaluationError(e.Text), e.Code);
    }
    // The name and its parenthesis fill columns 1 to 10, so the rejected 5 stands at 11.
    EXPECT_EQ(ErrorMessage([] { ParsedValue("MIMETOBIN(5)"); }),
              "String argument expected for function 'MimeToBin()', but '5' found at line 1, column 11"
              " - Native error: 30480");
}

} // namespace
} // namespace function_system_blob_test
} // namespace zod::testing
