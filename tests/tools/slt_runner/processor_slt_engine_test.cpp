// The sqllogictest engine over the real processor, with statements from a
// test factory: a query's rows read from the returned cursor and turned
// into integers, reals, texts and NULLs; CREATE TABLE types mapped before
// the processor sees them; engine errors as error outcomes.
#include "tools/slt_runner/processor_slt_engine.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/processor/sql_command.h"
#include "engine/storage/cursor/zod_cursor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace slt {
namespace {

struct ResultRow {
    std::optional<int32_t> id;
    std::optional<std::string> name;
    std::optional<double> amount;
};

// A result cursor over fixed rows: ID INTEGER, Name STRING(20), Amount FLOAT.
class RowsCursor : public zod::TZODCursor {
public:
    explicit RowsCursor(std::vector<ResultRow> rows) : rows_(std::move(rows)) {
        Add("ID", zod::adtInteger, 0);
        Add("Name", zod::adtString, 20);
        Add("Amount", zod::adtFloat, 0);
        CalculateRecordSizes();
        CopyVisibleFieldDefs();
        buffer_ = AllocRecordBuffer();
        RecordBuffer = buffer_;
    }
    ~RowsCursor() override { FreeRecordBuffer(buffer_); }

    void SetToBegin() override { next_ = 0; }
    uint8_t GetRecord(uint8_t mode) override {
        if (mode != 1 || next_ >= rows_.size()) return 2;
        const ResultRow& row = rows_[next_++];
        InitRecordBuffer(buffer_, false);
        if (row.id) {
            zod::TZODVariant v;
            v.SetAsInteger(*row.id);
            SetFieldValue(v, 0, buffer_, true);
        }
        if (row.name) {
            zod::TZODVariant v;
            v.SetAsString(*row.name);
            SetFieldValue(v, 1, buffer_, true);
        }
        if (row.amount) {
            zod::TZODVariant v;
            v.SetAsDouble(*row.amount);
            SetFieldValue(v, 2, buffer_, true);
        }
        return 0;
    }

private:
    void Add(const char* name, uint8_t type, int32_t size) {
        zod::TZODFieldDef& def = FieldDefs.AddFieldDef();
        def.Name = name;
        def.SetDataType(type, size);
    }

    std::vector<ResultRow> rows_;
    std::size_t next_ = 0;
    uint8_t* buffer_ = nullptr;
};

// Records the text of its tokens; a query returns the factory's rows, a
// DELETE fails.
class RecordingStatement : public zod::TZODSQLCommand {
public:
    RecordingStatement(zod::TVADAdodi& lexer, zod::TZODSQLQuery* query, zod::TZODSQLStatementKind kind,
                       std::vector<std::string>& seen, const std::vector<ResultRow>& rows)
        : TZODSQLCommand(lexer, query), kind_(kind), seen_(&seen), rows_(rows) {}
    const char* ClassName() const override { return zod::StatementClassName(kind_); }
    void Parse() override {
        std::string text = Token.Text;
        while (GetNextToken()) text += " " + Token.Text;
        seen_->push_back(text);
    }
    void Execute(zod::TZODSQLQuery*, bool, bool, bool&, zod::TZODAO*, zod::TZODCursor*) override {
        if (kind_ == zod::TZODSQLStatementKind::Delete) throw zod::EZODException(777, "cannot delete");
        if (kind_ == zod::TZODSQLStatementKind::Union) cursor_ = std::make_unique<RowsCursor>(rows_);
    }
    zod::TZODCursor* GetResultCursor() override { return cursor_.get(); }

private:
    zod::TZODSQLStatementKind kind_;
    std::vector<std::string>* seen_;
    std::vector<ResultRow> rows_;
    std::unique_ptr<RowsCursor> cursor_;
};

class RecordingFactory : public zod::TZODSQLStatementFactory {
public:
    std::unique_ptr<zod::TZODSQLCommand> CreateStatement(zod::TZODSQLStatementKind kind, zod::TVADAdodi& lexer,
                                                         zod::TZODSQLQuery* query) const override {
        return zod::TZODSQLCommand::Create<RecordingStatement>(lexer, query, kind, seen, rows);
    }
    mutable std::vector<std::string> seen;
    std::vector<ResultRow> rows;
};

TEST(ProcessorSltEngine, ReadsQueryRowsAsTypedValues) {
    RecordingFactory factory;
    factory.rows = {{1, "one", 1.5}, {std::nullopt, std::nullopt, std::nullopt}, {-7, "", -0.25}};
    ProcessorSltEngine engine(factory);
    const SltQueryResult result = engine.Query("SELECT ID, Name, Amount FROM t");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.rows.size(), 3u);
    const SltRow& first = result.rows[0];
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].kind, SltValue::Kind::Integer);
    EXPECT_EQ(first[0].integer, 1);
    EXPECT_EQ(first[1].kind, SltValue::Kind::Text);
    EXPECT_EQ(first[1].text, "one");
    EXPECT_EQ(first[2].kind, SltValue::Kind::Real);
    EXPECT_EQ(first[2].real, 1.5);
    for (const SltValue& v : result.rows[1]) EXPECT_EQ(v.kind, SltValue::Kind::Null);
    EXPECT_EQ(result.rows[2][0].integer, -7);
    EXPECT_EQ(result.rows[2][1].kind, SltValue::Kind::Null);  // an empty text is NULL in this engine
    EXPECT_EQ(result.rows[2][2].real, -0.25);
}

TEST(ProcessorSltEngine, MapsCreateTableTypesBeforeParsing) {
    RecordingFactory factory;
    ProcessorSltEngine engine(factory);
    EXPECT_TRUE(engine.Execute("CREATE TABLE t1(a REAL, b TEXT)").ok);
    ASSERT_EQ(factory.seen.size(), 1u);
    EXPECT_EQ(factory.seen[0], "TABLE t1 ( a FLOAT , b VARCHAR ( 255 ) )");
}

TEST(ProcessorSltEngine, DropsTheTablesItCreatedWhenItEnds) {
    RecordingFactory factory;
    {
        ProcessorSltEngine engine(factory);
        EXPECT_TRUE(engine.Execute("CREATE TABLE t1(a INTEGER)").ok);
        EXPECT_TRUE(engine.Execute("create table if not exists t2 (a INTEGER)").ok);
        EXPECT_TRUE(engine.Execute("CREATE INDEX i ON t1(a)").ok);
        EXPECT_FALSE(engine.Execute("CREATE TABLE (").ok);  // failed: nothing to drop
        factory.seen.clear();
    }
    EXPECT_EQ(factory.seen, (std::vector<std::string>{"TABLE t1", "TABLE t2"}));
}

TEST(ProcessorSltEngine, ReportsEngineErrors) {
    RecordingFactory factory;
    ProcessorSltEngine engine(factory);
    const SltOutcome failed = engine.Execute("DELETE FROM t");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "cannot delete - Native error: 00777");
    EXPECT_FALSE(engine.Execute("NONSENSE").ok);
    const SltQueryResult noRows = engine.Query("UPDATE t SET a = 1");
    EXPECT_FALSE(noRows.ok);
    EXPECT_EQ(noRows.error, "the statement returned no result set");
    EXPECT_FALSE(engine.Query("SELECT (").ok);
}

} // namespace
} // namespace slt
