// UPDATE against tables of "MEMORY" and of a database file: every matching
// row changed exactly once (also when the change moves the row out of the
// condition or along the index the scan may use), values read from the row
// as it was, the row form with a correlated subquery, table-name
// qualifiers, the grammar's errors, atomic updates retried 15 times on the
// clock before the error passes on, BLOB values (also BLOB fields of every
// type read on the right of SET, byte for byte), and updates inside
// transactions.
#include "tests/engine/sql/statements/dml_test_support.h"

#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/access/local_cursor.h"
#include "engine/sql/statements/dml_errors.h"
#include "engine/sql/statements/dml_write_bracket.h"
#include "engine/storage/metadata/record_fields.h"

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace zod::testing {
namespace {

using DmlUpdateTest = DmlTest;

TEST_P(DmlUpdateTest, EveryMatchingRowIsChangedOnce) {
    MakeTable("T", {{"ID", adtInteger}, {"PRINTED", adtInteger}}, {"ID"}, {"PRINTED"});
    std::string sql = "INSERT INTO T VALUES ";
    int zeros = 0;
    for (int i = 0; i < 200; ++i) {
        const int printed = i % 3 == 0 ? 1 : 0;
        zeros += printed == 0 ? 1 : 0;
        sql += (i > 0 ? ", (" : "(") + std::to_string(i) + ", " + std::to_string(printed) + ")";
    }
    Exec(sql);
    EXPECT_EQ(Exec("UPDATE T SET PRINTED = 1 WHERE PRINTED = 0"), zeros);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM T WHERE PRINTED = 0"), (Rows{{"0"}}));
    EXPECT_EQ(Exec("UPDATE T SET PRINTED = 0 WHERE PRINTED = 7"), 0);
    // A change that moves each row forward along the unique index: no row
    // is met twice.
    EXPECT_EQ(Exec("UPDATE T SET ID = ID + 1000 WHERE ID >= 0"), 200);
    EXPECT_EQ(Query("SELECT MIN(ID), MAX(ID), COUNT(*) FROM T"), (Rows{{"1000", "1199", "200"}}));
}

TEST_P(DmlUpdateTest, ValuesAreReadFromTheRowAsItWas) {
    MakeTable("T", {{"A", adtInteger}, {"B", adtInteger}, {"S", adtString, 20}});
    Exec("INSERT INTO T VALUES (1, 10, 'x'), (2, 20, NULL), (3, NULL, 'z')");
    EXPECT_EQ(Exec("UPDATE T SET A = A + 1"), 3);
    EXPECT_EQ(Sorted("SELECT A, B FROM T"), (Rows{{"2", "10"}, {"3", "20"}, {"4", "NULL"}}));
    // Both values come from the row before either is stored.
    EXPECT_EQ(Exec("UPDATE T SET A = B, B = A WHERE B IS NOT NULL"), 2);
    EXPECT_EQ(Sorted("SELECT A, B FROM T"), (Rows{{"10", "2"}, {"20", "3"}, {"4", "NULL"}}));
    EXPECT_EQ(Exec("UPDATE T SET S = S || '!', B = NULL WHERE A = 10"), 1);
    EXPECT_EQ(Sorted("SELECT A, B, S FROM T"), (Rows{{"10", "NULL", "x!"}, {"20", "3", "NULL"}, {"4", "NULL", "z"}}));
}

TEST_P(DmlUpdateTest, RowFormRunsTheSubqueryForEachRow) {
    MakeTable("T", {{"K", adtInteger}, {"A", adtInteger}, {"B", adtString, 10}});
    MakeTable("U", {{"K", adtInteger}, {"X", adtInteger}, {"Y", adtString, 10}});
    Exec("INSERT INTO T VALUES (1, 0, 'old'), (2, 0, 'old'), (3, 0, 'old')");
    Exec("INSERT INTO U VALUES (1, 100, 'one'), (2, 200, 'two'), (9, 900, 'nine')");
    EXPECT_EQ(Exec("UPDATE T SET (A, B) = (SELECT X, Y FROM U WHERE U.K = T.K) WHERE K < 3"), 2);
    EXPECT_EQ(Sorted("SELECT K, A, B FROM T"), (Rows{{"1", "100", "one"}, {"2", "200", "two"}, {"3", "0", "old"}}));
    // No row of the subquery: NULLs.
    EXPECT_EQ(Exec("UPDATE T SET (A, B) = (SELECT X, Y FROM U WHERE U.K = T.K)"), 3);
    EXPECT_EQ(Sorted("SELECT K, A, B FROM T"),
              (Rows{{"1", "100", "one"}, {"2", "200", "two"}, {"3", "NULL", "NULL"}}));
}

TEST_P(DmlUpdateTest, ConditionsMayHoldSubqueriesOverTheTableItself) {
    MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}});
    MakeTable("U", {{"K", adtInteger}});
    Exec("INSERT INTO T VALUES (1, 'a'), (2, 'b'), (3, 'c')");
    Exec("INSERT INTO U VALUES (1), (3)");
    EXPECT_EQ(Exec("UPDATE T SET A = A + 10 WHERE A = (SELECT MAX(A) FROM T)"), 1);
    EXPECT_EQ(Exec("UPDATE T SET B = 'in u' WHERE EXISTS (SELECT * FROM U WHERE U.K = T.A)"), 1);
    EXPECT_EQ(Exec("UPDATE T SET B = (SELECT COUNT(*) FROM U) WHERE A IN (SELECT K + 1 FROM U)"), 1);
    EXPECT_EQ(Sorted("SELECT A, B FROM T"), (Rows{{"1", "in u"}, {"13", "c"}, {"2", "2"}}));
}

TEST_P(DmlUpdateTest, AColumnMayBeQualifiedByTheTableNameNotByItsAlias) {
    MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}});
    Exec("INSERT INTO T VALUES (1, 'a'), (2, 'b')");
    EXPECT_EQ(Exec("UPDATE T SET T.A = 5 WHERE B = 'a'"), 1);
    EXPECT_EQ(Exec("UPDATE t X SET A = 7 WHERE X.B = 'b'"), 1);
    EXPECT_EQ(Sorted("SELECT A, B FROM T"), (Rows{{"5", "a"}, {"7", "b"}}));
    ExpectError("UPDATE T X SET X.A = 1", kErrUpdateEquals, "Token '=' expected, but '.' found at line 1, column 17");
}

struct UpdateErrorCase {
    const char* Sql;
    int32_t Code;
    const char* Text;
};

TEST_P(DmlUpdateTest, MalformedStatementsAreRefusedAndChangeNothing) {
    MakeTable("T", {{"A", adtInteger}, {"B", adtString, 10}});
    MakeTable("U", {{"X", adtInteger}});
    Exec("INSERT INTO T VALUES (1, 'a')");
    const UpdateErrorCase cases[] = {
        {"UPDATE 5 SET A = 1", kErrUpdateTableName, "Table name expected, but '5' found at line 1, column 8"},
        {"UPDATE T A = 1", kErrUpdateSetExpected, "Token 'SET' expected, but '=' found"},
        {"UPDATE T SET A 1", kErrUpdateEquals, "Token '=' expected, but '1' found"},
        {"UPDATE T SET A = 2 B = 3", kErrUpdateComma, "Token ',' expected, but 'B' found"},
        {"UPDATE T SET A = 2,", kErrUpdateEndAfterComma, "Unexpected end of SQL command"},
        {"UPDATE T SET A = WHERE B = 'a'", kErrUpdateValueMissing, "Expression expected, but 'WHERE' found"},
        {"UPDATE T SET (A B) = (SELECT X, X FROM U)", kErrUpdateRowParen, "Token ')' expected, but 'B' found"},
        {"UPDATE T SET (A, B) (SELECT X, X FROM U)", kErrUpdateRowEquals, "Token '=' expected, but '(' found"},
        {"UPDATE T SET (A) = (SELECT X FROM U) ORDER BY A", kErrUpdateTrailingToken,
         "End of SQL command expected, but 'ORDER' found"},
        {"UPDATE T SET A = 2 WHERE B = 'a' garbage", kErrUpdateTrailingToken,
         "End of SQL command expected, but 'garbage' found at line 1, column 34"},
        {"UPDATE T SET Nope = 2", 30789, "Field 'Nope' not found"},
    };
    for (const UpdateErrorCase& c : cases) {
        SCOPED_TRACE(c.Sql);
        ExpectError(c.Sql, c.Code, c.Text);
    }
    EXPECT_EQ(Sorted("SELECT A, B FROM T"), (Rows{{"1", "a"}}));
}

TEST_P(DmlUpdateTest, AFailedUpdateIsRetriedThenTakenBackWhole) {
    MakeTable("T", {{"A", adtInteger}, {"NOTES", adtMemo}}, {"A"});
    Exec("INSERT INTO T VALUES (1, 'one'), (2, NULL), (3, 'three'), (50, 'fifty'), (5, 'five')");
    const Rows before = Sorted("SELECT A, NOTES FROM T");
    const int64_t blocks = db_->MemoryBlobBlocks("T");
    const uint64_t sleeps = clock_.Sleeps();
    const uint64_t elapsed = clock_.ElapsedMilliseconds();

    // Three rows change, the fourth collides with 50.
    std::string message;
    EXPECT_NE(db_->ErrorCode("UPDATE T SET A = A * 10, NOTES = 'changed ' || A WHERE A < 50", &message), 0);
    EXPECT_NE(message.find("violated"), std::string::npos) << message;
    EXPECT_EQ(clock_.Sleeps() - sleeps, uint64_t{kDMLUpdateAttempts - 1});
    EXPECT_EQ(clock_.ElapsedMilliseconds() - elapsed, uint64_t{(kDMLUpdateAttempts - 1) * kDMLUpdateRetryDelayMs});

    EXPECT_EQ(Sorted("SELECT A, NOTES FROM T"), before);
    EXPECT_EQ(db_->MemoryBlobBlocks("T"), blocks);
    // The index holds the old keys again, and none of the new ones.
    EXPECT_NE(db_->ErrorCode("INSERT INTO T (A) VALUES (2)"), 0);
    EXPECT_EQ(Exec("INSERT INTO T (A) VALUES (10), (20)"), 2);
}

TEST_P(DmlUpdateTest, BlobValuesChangeAndKeepTheirOthers) {
    MakeTable("T", {{"A", adtInteger}, {"M", adtMemo}, {"N", adtMemo}});
    const std::string large(20000, 'L');
    Exec("INSERT INTO T VALUES (1, 'm1', 'n1'), (2, NULL, '" + large + "')");
    const int64_t blocks = db_->MemoryBlobBlocks("T");
    EXPECT_EQ(Exec("UPDATE T SET M = 'new ' || A"), 2);
    EXPECT_EQ(Sorted("SELECT A, M, N FROM T"), (Rows{{"1", "new 1", "n1"}, {"2", "new 2", large}}));
    EXPECT_EQ(Exec("UPDATE T SET M = NULL, N = M WHERE A = 2"), 1);
    EXPECT_EQ(Sorted("SELECT A, M, N FROM T"), (Rows{{"1", "new 1", "n1"}, {"2", "NULL", "new 2"}}));
    // An empty text is NULL for BLOB fields too.
    EXPECT_EQ(Exec("UPDATE T SET N = '' WHERE A = 1"), 1);
    EXPECT_EQ(Sorted("SELECT A, M, N FROM T"), (Rows{{"1", "new 1", "NULL"}, {"2", "NULL", "new 2"}}));
    if (GetParam() == DmlEngine::Memory) {
        EXPECT_EQ(db_->MemoryBlobBlocks("T"), blocks - 1);
    }
}

// The BLOB fields B and B2 of one record of table T (nullopt: NULL), read
// from the stored table byte for byte.
struct StoredBlobs {
    std::optional<std::string> B;
    std::optional<std::string> B2;
    bool operator==(const StoredBlobs&) const = default;
};
using StoredBlobRows = std::map<int32_t, StoredBlobs>;

void PrintTo(const StoredBlobs& row, std::ostream* os) {
    auto print = [os](const std::optional<std::string>& value) {
        if (!value.has_value()) {
            *os << "NULL";
            return;
        }
        *os << value->size() << " bytes " << ::testing::PrintToString(value->substr(0, 24));
    };
    *os << "B ";
    print(row.B);
    *os << ", B2 ";
    print(row.B2);
}

// Table T (K INTEGER, B and B2 of one BLOB type) of `db`, by K.
StoredBlobRows ReadStoredBlobs(DmlConnection& db) {
    StoredBlobRows rows;
    const std::unique_ptr<TZODSQLTable> table = db.OpenTable("T");
    TZODLocalCursor& cursor = *table->Cursor();
    auto blob = [&](const char* name) -> std::optional<std::string> {
        const int32_t tableNo = cursor.VisibleFieldDefs.GetFieldDef(table->FieldByName(name)).TableFieldNo;
        if (IsFieldNull(cursor.RecordBuffer, tableNo)) return std::nullopt;
        return cursor.ReadBlob(tableNo);
    };
    for (table->First(); !table->Eof(); table->Next()) {
        TZODVariant key;
        table->GetFieldValue(key, table->FieldByName("K"), false);
        rows[key.GetAsInteger()] = StoredBlobs{blob("B"), blob("B2")};
    }
    return rows;
}

// Empties T and stores `rows` into it through the table, so that the bytes
// need no SQL literal.
void StoreBlobs(DmlConnection& db, const StoredBlobRows& rows) {
    db.Exec("DELETE FROM T");
    const std::unique_ptr<TZODSQLTable> table = db.OpenTable("T");
    auto bytes = [](const std::optional<std::string>& value) {
        TZODVariant v;
        if (value.has_value()) {
            const std::string terminated = *value + '\0';
            v.SetBuffer(terminated.data(), static_cast<int32_t>(terminated.size()), true, bdtBlob);
        }
        return v;
    };
    for (const auto& [key, row] : rows) {
        table->Insert();
        TZODVariant k(bdtInteger);
        k.SetAsInteger(key);
        table->SetFieldValue(k, table->FieldByName("K"));
        table->SetFieldValue(bytes(row.B), table->FieldByName("B"));
        table->SetFieldValue(bytes(row.B2), table->FieldByName("B2"));
        table->Post();
    }
}

// A BLOB field read on the right of SET from the row being changed is read
// through the table's BLOB stream, as SELECT reads it: the value stored is
// the one read, byte for byte, and NULL stays NULL, for every BLOB type
// (the binary ones with zero and high bytes, values of many BLOB blocks).
TEST_P(DmlUpdateTest, BlobFieldsReadFromTheRowKeepTheirBytes) {
    std::string binaryLarge(20000, '\0');
    for (size_t i = 0; i < binaryLarge.size(); ++i) binaryLarge[i] = static_cast<char>((i * 7 + i / 256) % 256);
    const std::string binarySmall("\0\x01\xFF\x80 bytes \0\0 end\xFE\0", 19);
    std::string textLarge(20000, ' ');
    for (size_t i = 0; i < textLarge.size(); ++i) textLarge[i] = static_cast<char>('a' + i % 26);

    struct TypeCase {
        const char* Name;
        uint8_t Type;
        bool Binary;
    };
    const TypeCase types[] = {
        {"BLOB", adtBlob, true},
        {"GRAPHIC", adtGraphic, true},
        {"MEMO", adtMemo, false},
        {"FORMATTEDMEMO", adtFormattedMemo, false},
        {"WIDEMEMO", adtWideMemo, false},
    };
    // What a statement does to the rows it changes.
    enum class Effect { Keep, CopyBToB2, Swap };
    struct StatementCase {
        const char* Sql;
        std::set<int32_t> Changed;
        Effect Change;
    };
    const StatementCase statements[] = {
        {"UPDATE T SET B = B", {1, 2, 3}, Effect::Keep},
        {"UPDATE T SET B = B WHERE K >= 2", {2, 3}, Effect::Keep},
        {"UPDATE T SET B = B WHERE B IS NOT NULL", {1, 3}, Effect::Keep},
        {"UPDATE T SET B = B, B2 = B2 WHERE K = 1", {1}, Effect::Keep},
        {"UPDATE T SET B2 = B", {1, 2, 3}, Effect::CopyBToB2},
        {"UPDATE T SET B2 = B WHERE B2 IS NOT NULL", {1, 2}, Effect::CopyBToB2},
        {"UPDATE T SET B = B2, B2 = B WHERE K <> 1", {2, 3}, Effect::Swap},
        // T.B read from the row by a subquery, and by a subquery inside it
        // (through the levels of the queries around it).
        {"UPDATE T SET B2 = B WHERE EXISTS (SELECT * FROM U WHERE U.K = T.K AND T.B IS NOT NULL)", {1, 3},
         Effect::CopyBToB2},
        {"UPDATE T SET B2 = B WHERE EXISTS (SELECT * FROM U WHERE U.K = T.K AND EXISTS (SELECT * FROM U V "
         "WHERE V.K = U.K AND T.B IS NOT NULL))",
         {1, 3}, Effect::CopyBToB2},
    };

    for (size_t t = 0; t < std::size(types); ++t) {
        const TypeCase& type = types[t];
        SCOPED_TRACE(type.Name);
        // A database of its own for each type.
        const std::string path = "/db/blob_" + std::to_string(t) + ".zdb";
        if (GetParam() == DmlEngine::Disk) CreateDmlDatabaseFile(files_, path, clock_);
        DmlConnection db(GetParam(), files_, path, clock_);
        db.MakeTable("T", {{"K", adtInteger}, {"B", type.Type}, {"B2", type.Type}});
        db.MakeTable("U", {{"K", adtInteger}});
        db.Exec("INSERT INTO U VALUES (1), (2), (3)");
        const StoredBlobRows initial = {
            {1, {type.Binary ? binaryLarge : textLarge, type.Binary ? binarySmall : "second"}},
            {2, {std::nullopt, type.Binary ? binarySmall : "only b2"}},
            {3, {type.Binary ? binarySmall : "third", std::nullopt}},
        };
        for (const StatementCase& statement : statements) {
            SCOPED_TRACE(statement.Sql);
            StoreBlobs(db, initial);
            ASSERT_EQ(ReadStoredBlobs(db), initial);
            const int64_t blocks = db.MemoryBlobBlocks("T");
            StoredBlobRows expected = initial;
            for (const int32_t key : statement.Changed) {
                StoredBlobs& row = expected[key];
                if (statement.Change == Effect::CopyBToB2) row.B2 = row.B;
                if (statement.Change == Effect::Swap) std::swap(row.B, row.B2);
            }
            int64_t affected = -1;
            EXPECT_NO_THROW(affected = db.Exec(statement.Sql));
            EXPECT_EQ(affected, static_cast<int64_t>(statement.Changed.size()));
            EXPECT_EQ(ReadStoredBlobs(db), expected);
            // Storing a value as it was takes as many BLOB blocks as before.
            if (statement.Change == Effect::Keep) {
                EXPECT_EQ(db.MemoryBlobBlocks("T"), blocks);
            }
        }
    }
}

TEST_P(DmlUpdateTest, InsideATransactionChangesBelongToIt) {
    MakeTable("T", {{"A", adtInteger}, {"M", adtMemo}}, {"A"});
    Exec("INSERT INTO T VALUES (1, 'one'), (2, 'two')");
    const uint64_t sleeps = clock_.Sleeps();
    Exec("START TRANSACTION");
    EXPECT_EQ(Exec("UPDATE T SET A = A + 10, M = 'x'"), 2);
    EXPECT_EQ(Exec("UPDATE T SET M = M || 'y' WHERE A = 11"), 1);
    EXPECT_EQ(Sorted("SELECT A, M FROM T"), (Rows{{"11", "xy"}, {"12", "x"}}));
    // A failing update inside the transaction is not retried.
    EXPECT_NE(db_->ErrorCode("UPDATE T SET A = 12 WHERE A = 11"), 0);
    EXPECT_EQ(clock_.Sleeps(), sleeps);
    Exec("ROLLBACK");
    EXPECT_EQ(Sorted("SELECT A, M FROM T"), (Rows{{"1", "one"}, {"2", "two"}}));
    Exec("START TRANSACTION; UPDATE T SET M = 'kept' WHERE A = 2; COMMIT");
    EXPECT_EQ(Sorted("SELECT A, M FROM T"), (Rows{{"1", "one"}, {"2", "kept"}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, DmlUpdateTest, ::testing::Values(DmlEngine::Memory, DmlEngine::Disk),
                         DmlEngineName);

} // namespace
} // namespace zod::testing
