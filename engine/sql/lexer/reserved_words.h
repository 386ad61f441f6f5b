// The SQL reserved-word table: 292 upper-case words whose 0-based position
// is the keyword code that the lexer stores in keyword tokens and that the
// statement and expression parsers test. The order is fixed: codes are
// compared by number (ALTER 5, SELECT 179, RNDUP 291, ...), so a word is
// never moved or inserted in the middle.
//
// ZOD_SQL_RESERVED_WORDS(X) lists the table once as X(name, "WORD"); the
// enumeration TSQLKeyword (kwSELECT, kwEND_EXEC, ...) and the text table are
// both generated from it, so they cannot drift apart.
//
// Pure functions over constant data; safe from any thread.
#pragma once

#include <cstdint>
#include <string_view>

// clang-format off
#define ZOD_SQL_RESERVED_WORDS(X) \
    X(ABSOLUTE, "ABSOLUTE") \
    X(ACTION, "ACTION") \
    X(ADD, "ADD") \
    X(ALL, "ALL") \
    X(ALLOCATE, "ALLOCATE") \
    X(ALTER, "ALTER") \
    X(AND, "AND") \
    X(ANY, "ANY") \
    X(ARE, "ARE") \
    X(AS, "AS") \
    X(ASC, "ASC") \
    X(ASSERTION, "ASSERTION") \
    X(AT, "AT") \
    X(AUTHORIZATION, "AUTHORIZATION") \
    X(AVG, "AVG") \
    X(BEGIN, "BEGIN") \
    X(BETWEEN, "BETWEEN") \
    X(BIT, "BIT") \
    X(BIT_LENGTH, "BIT_LENGTH") \
    X(BOTH, "BOTH") \
    X(BY, "BY") \
    X(CASCADE, "CASCADE") \
    X(CASCADED, "CASCADED") \
    X(CASE, "CASE") \
    X(CAST, "CAST") \
    X(CATALOG, "CATALOG") \
    X(CHAR, "CHAR") \
    X(CHARACTER, "CHARACTER") \
    X(CHAR_LENGTH, "CHAR_LENGTH") \
    X(CHARACTER_LENGTH, "CHARACTER_LENGTH") \
    X(CHECK, "CHECK") \
    X(CLOSE, "CLOSE") \
    X(COALESCE, "COALESCE") \
    X(COLLATE, "COLLATE") \
    X(COLLATION, "COLLATION") \
    X(COLUMN, "COLUMN") \
    X(COMMIT, "COMMIT") \
    X(CONNECT, "CONNECT") \
    X(CONNECTION, "CONNECTION") \
    X(CONSTRAINT, "CONSTRAINT") \
    X(CONSTRAINTS, "CONSTRAINTS") \
    X(CONTINUE, "CONTINUE") \
    X(CONVERT, "CONVERT") \
    X(CORRESPONDING, "CORRESPONDING") \
    X(COUNT, "COUNT") \
    X(CREATE, "CREATE") \
    X(CROSS, "CROSS") \
    X(CURRENT, "CURRENT") \
    X(CURRENT_DATE, "CURRENT_DATE") \
    X(CURRENT_TIME, "CURRENT_TIME") \
    X(CURRENT_TIMESTAMP, "CURRENT_TIMESTAMP") \
    X(CURRENT_USER, "CURRENT_USER") \
    X(CURSOR, "CURSOR") \
    X(DATE, "DATE") \
    X(DAY, "DAY") \
    X(DEALLOCATE, "DEALLOCATE") \
    X(DEC, "DEC") \
    X(DECIMAL, "DECIMAL") \
    X(DECLARE, "DECLARE") \
    X(DEFAULT, "DEFAULT") \
    X(DEFERRABLE, "DEFERRABLE") \
    X(DEFERRED, "DEFERRED") \
    X(DELETE, "DELETE") \
    X(DESC, "DESC") \
    X(DESCRIBE, "DESCRIBE") \
    X(DESCRIPTOR, "DESCRIPTOR") \
    X(DIAGNOSTICS, "DIAGNOSTICS") \
    X(DISCONNECT, "DISCONNECT") \
    X(DISTINCT, "DISTINCT") \
    X(DOMAIN, "DOMAIN") \
    X(DOUBLE, "DOUBLE") \
    X(DROP, "DROP") \
    X(ELSE, "ELSE") \
    X(END, "END") \
    X(END_EXEC, "END-EXEC") \
    X(ESCAPE, "ESCAPE") \
    X(EXCEPT, "EXCEPT") \
    X(EXCEPTION, "EXCEPTION") \
    X(EXEC, "EXEC") \
    X(EXECUTE, "EXECUTE") \
    X(EXISTS, "EXISTS") \
    X(EXTERNAL, "EXTERNAL") \
    X(EXTRACT, "EXTRACT") \
    X(FALSE, "FALSE") \
    X(FETCH, "FETCH") \
    X(FIRST, "FIRST") \
    X(FLOAT, "FLOAT") \
    X(FOR, "FOR") \
    X(FOREIGN, "FOREIGN") \
    X(FOUND, "FOUND") \
    X(FROM, "FROM") \
    X(FULL, "FULL") \
    X(GET, "GET") \
    X(GLOBAL, "GLOBAL") \
    X(GO, "GO") \
    X(GOTO, "GOTO") \
    X(GRANT, "GRANT") \
    X(GROUP, "GROUP") \
    X(HAVING, "HAVING") \
    X(HOUR, "HOUR") \
    X(IDENTITY, "IDENTITY") \
    X(IMMEDIATE, "IMMEDIATE") \
    X(IN, "IN") \
    X(INDICATOR, "INDICATOR") \
    X(INITIALLY, "INITIALLY") \
    X(INNER, "INNER") \
    X(INPUT, "INPUT") \
    X(INSENSITIVE, "INSENSITIVE") \
    X(INSERT, "INSERT") \
    X(INT, "INT") \
    X(INTEGER, "INTEGER") \
    X(INTERSECT, "INTERSECT") \
    X(INTERVAL, "INTERVAL") \
    X(INTO, "INTO") \
    X(IS, "IS") \
    X(ISOLATION, "ISOLATION") \
    X(JOIN, "JOIN") \
    X(KEY, "KEY") \
    X(LANGUAGE, "LANGUAGE") \
    X(LAST, "LAST") \
    X(LEADING, "LEADING") \
    X(LEFT, "LEFT") \
    X(LEVEL, "LEVEL") \
    X(LIKE, "LIKE") \
    X(LOCAL, "LOCAL") \
    X(LOWER, "LOWER") \
    X(MATCH, "MATCH") \
    X(MAX, "MAX") \
    X(MEMORY, "MEMORY") \
    X(MIN, "MIN") \
    X(MINUS, "MINUS") \
    X(MINUTE, "MINUTE") \
    X(MODULE, "MODULE") \
    X(MONTH, "MONTH") \
    X(NAMES, "NAMES") \
    X(NATIONAL, "NATIONAL") \
    X(NATURAL, "NATURAL") \
    X(NCHAR, "NCHAR") \
    X(NEXT, "NEXT") \
    X(NO, "NO") \
    X(NOT, "NOT") \
    X(NULL, "NULL") \
    X(NULLIF, "NULLIF") \
    X(NUMERIC, "NUMERIC") \
    X(OCTET_LENGTH, "OCTET_LENGTH") \
    X(OF, "OF") \
    X(ON, "ON") \
    X(ONLY, "ONLY") \
    X(OPEN, "OPEN") \
    X(OPTION, "OPTION") \
    X(OR, "OR") \
    X(ORDER, "ORDER") \
    X(OUTER, "OUTER") \
    X(OUTPUT, "OUTPUT") \
    X(OVERLAPS, "OVERLAPS") \
    X(PAD, "PAD") \
    X(PARTIAL, "PARTIAL") \
    X(POSITION, "POSITION") \
    X(PRECISION, "PRECISION") \
    X(PREPARE, "PREPARE") \
    X(PRESERVE, "PRESERVE") \
    X(PRIMARY, "PRIMARY") \
    X(PRIOR, "PRIOR") \
    X(PRIVILEGES, "PRIVILEGES") \
    X(PROCEDURE, "PROCEDURE") \
    X(PUBLIC, "PUBLIC") \
    X(READ, "READ") \
    X(REAL, "REAL") \
    X(REFERENCES, "REFERENCES") \
    X(RELATIVE, "RELATIVE") \
    X(RESTRICT, "RESTRICT") \
    X(REVOKE, "REVOKE") \
    X(RIGHT, "RIGHT") \
    X(ROLLBACK, "ROLLBACK") \
    X(ROWS, "ROWS") \
    X(SCHEMA, "SCHEMA") \
    X(SCROLL, "SCROLL") \
    X(SECOND, "SECOND") \
    X(SECTION, "SECTION") \
    X(SELECT, "SELECT") \
    X(SESSION, "SESSION") \
    X(SESSION_USER, "SESSION_USER") \
    X(SET, "SET") \
    X(SIZE, "SIZE") \
    X(SMALLINT, "SMALLINT") \
    X(SOME, "SOME") \
    X(SPACE, "SPACE") \
    X(SQL, "SQL") \
    X(SQLCODE, "SQLCODE") \
    X(SQLERROR, "SQLERROR") \
    X(SQLSTATE, "SQLSTATE") \
    X(SUBSTRING, "SUBSTRING") \
    X(SUM, "SUM") \
    X(SYSTEM_USER, "SYSTEM_USER") \
    X(TABLE, "TABLE") \
    X(TEMPORARY, "TEMPORARY") \
    X(THEN, "THEN") \
    X(TIME, "TIME") \
    X(TIMESTAMP, "TIMESTAMP") \
    X(TIMEZONE_HOUR, "TIMEZONE_HOUR") \
    X(TIMEZONE_MINUTE, "TIMEZONE_MINUTE") \
    X(TO, "TO") \
    X(TOP, "TOP") \
    X(TRAILING, "TRAILING") \
    X(TRANSACTION, "TRANSACTION") \
    X(TRANSLATE, "TRANSLATE") \
    X(TRANSLATION, "TRANSLATION") \
    X(TRIM, "TRIM") \
    X(TRUE, "TRUE") \
    X(UNION, "UNION") \
    X(UNIQUE, "UNIQUE") \
    X(UNKNOWN, "UNKNOWN") \
    X(UPDATE, "UPDATE") \
    X(UPPER, "UPPER") \
    X(USAGE, "USAGE") \
    X(USER, "USER") \
    X(USING, "USING") \
    X(VALUE, "VALUE") \
    X(VALUES, "VALUES") \
    X(VARCHAR, "VARCHAR") \
    X(VARYING, "VARYING") \
    X(VIEW, "VIEW") \
    X(WHEN, "WHEN") \
    X(WHENEVER, "WHENEVER") \
    X(WHERE, "WHERE") \
    X(WITH, "WITH") \
    X(WORK, "WORK") \
    X(WRITE, "WRITE") \
    X(YEAR, "YEAR") \
    X(ZONE, "ZONE") \
    X(PASSWORD, "PASSWORD") \
    X(BLOBBLOCKSIZE, "BLOBBLOCKSIZE") \
    X(BLOBCOMPRESSIONMODE, "BLOBCOMPRESSIONMODE") \
    X(BLOBCOMPRESSIONALGORITHM, "BLOBCOMPRESSIONALGORITHM") \
    X(LASTAUTOINC, "LASTAUTOINC") \
    X(MODIFY, "MODIFY") \
    X(NEW, "NEW") \
    X(INDEX, "INDEX") \
    X(NOCASE, "NOCASE") \
    X(LTRIM, "LTRIM") \
    X(RTRIM, "RTRIM") \
    X(POS, "POS") \
    X(LENGTH, "LENGTH") \
    X(SYSDATE, "SYSDATE") \
    X(NOW, "NOW") \
    X(TODATE, "TODATE") \
    X(TOSTRING, "TOSTRING") \
    X(AUTOINDEXES, "AUTOINDEXES") \
    X(NOAUTOINDEXES, "NOAUTOINDEXES") \
    X(INCREMENT, "INCREMENT") \
    X(LASTVALUE, "LASTVALUE") \
    X(MAXVALUE, "MAXVALUE") \
    X(MINVALUE, "MINVALUE") \
    X(CYCLED, "CYCLED") \
    X(NOMAXVALUE, "NOMAXVALUE") \
    X(NOMINVALUE, "NOMINVALUE") \
    X(NOCYCLED, "NOCYCLED") \
    X(INITIALVALUE, "INITIALVALUE") \
    X(STARTVALUE, "STARTVALUE") \
    X(RENAME, "RENAME") \
    X(START, "START") \
    X(FLUSH, "FLUSH") \
    X(AUTOINC, "AUTOINC") \
    X(MIMETOBIN, "MIMETOBIN") \
    X(ROWNUM, "ROWNUM") \
    X(IF, "IF") \
    X(TRUNCATE, "TRUNCATE") \
    X(ABS, "ABS") \
    X(ACOS, "ACOS") \
    X(ASIN, "ASIN") \
    X(ATAN, "ATAN") \
    X(CEIL, "CEIL") \
    X(COS, "COS") \
    X(EXP, "EXP") \
    X(FLOOR, "FLOOR") \
    X(LOG, "LOG") \
    X(POWER, "POWER") \
    X(RAND, "RAND") \
    X(ROUND, "ROUND") \
    X(SIGN, "SIGN") \
    X(SIN, "SIN") \
    X(SQR, "SQR") \
    X(SQRT, "SQRT") \
    X(HALFEVEN, "HALFEVEN") \
    X(HALFPOS, "HALFPOS") \
    X(HALFNEG, "HALFNEG") \
    X(HALFDOWN, "HALFDOWN") \
    X(HALFUP, "HALFUP") \
    X(RNDNEG, "RNDNEG") \
    X(RNDPOS, "RNDPOS") \
    X(RNDDOWN, "RNDDOWN") \
    X(RNDUP, "RNDUP")
// clang-format on

namespace zod {

// Keyword codes: kw<WORD> is the word's position in the table ("-" in
// END-EXEC becomes "_").
enum TSQLKeyword : int16_t {
#define ZOD_SQL_KEYWORD_ENUMERATOR(name, text) kw##name,
    ZOD_SQL_RESERVED_WORDS(ZOD_SQL_KEYWORD_ENUMERATOR)
#undef ZOD_SQL_KEYWORD_ENUMERATOR
};

// Number of words in the table (292).
inline constexpr int16_t ReservedWordCount = kwRNDUP + 1;

// One past the last word: the keyword code of every token that is not a
// keyword, and the code with which IsKeyword accepts any keyword token.
inline constexpr int16_t AnyKeyword = ReservedWordCount;

// Returns the keyword code of `word`, compared without regard to the case of
// ASCII letters, or -1 when the word is not in the table. No allocation;
// never raises.
int16_t GetKeywordCode(std::string_view word) noexcept;

// Returns the upper-case text of keyword `code` (0 <= code < 292), or an
// empty text for any other code. Never raises.
std::string_view ReservedWord(int32_t code) noexcept;

} // namespace zod
