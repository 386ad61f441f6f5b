// CREATE TABLE column types written for other engines, rewritten to this
// engine's names; names, quoted text and other statements untouched.
#include "tools/slt_runner/slt_type_mapping.h"

#include <gtest/gtest.h>

namespace slt {
namespace {

TEST(SltTypeMapping, RewritesColumnTypesOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"CREATE TABLE t1(a INTEGER, b INTEGER)", "CREATE TABLE t1(a INTEGER, b INTEGER)"},
        {"CREATE TABLE t1(a INT, b BIGINT, c TINYINT)", "CREATE TABLE t1(a INTEGER, b LARGEINT, c SHORTINT)"},
        {"create table t(x real, y float, z double precision)", "create table t(x FLOAT, y FLOAT, z FLOAT)"},
        {"CREATE TABLE t(a DECIMAL(10,2) NOT NULL, b NUMERIC)", "CREATE TABLE t(a FLOAT NOT NULL, b FLOAT)"},
        {"CREATE TABLE t(a TEXT, b VARCHAR(30), c VARCHAR, d CHAR(4))",
         "CREATE TABLE t(a VARCHAR(255), b VARCHAR(30), c VARCHAR(255), d CHAR(4))"},
        // A column named like a type keeps its name; constraints are not columns.
        {"CREATE TABLE t(text TEXT, real REAL, PRIMARY KEY(text))",
         "CREATE TABLE t(text VARCHAR(255), real FLOAT, PRIMARY KEY(text))"},
        {"CREATE TABLE t(a INTEGER DEFAULT 5, UNIQUE (a))", "CREATE TABLE t(a INTEGER DEFAULT 5, UNIQUE (a))"},
        {"CREATE TABLE \"my t\"([a b] TEXT)", "CREATE TABLE \"my t\"([a b] VARCHAR(255))"},
        {"INSERT INTO t VALUES('TEXT', 1)", "INSERT INTO t VALUES('TEXT', 1)"},
        {"SELECT CAST(a AS REAL) FROM t", "SELECT CAST(a AS REAL) FROM t"},
        {"CREATE INDEX i ON t(a)", "CREATE INDEX i ON t(a)"},
    };
    for (const auto& [sql, mapped] : cases) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(MapCreateTableTypes(sql), mapped);
    }
}

} // namespace
} // namespace slt
