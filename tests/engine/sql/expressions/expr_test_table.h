// Test support for the expression nodes and the parser: a small table (a
// plain cursor over field definitions with one record buffer), rows to load
// into it, MEMO values its cursor serves from memory, and helpers that
// parse and evaluate expression text against the table and print results
// and trees in a compact form for tables of cases.
#pragma once

#include "engine/foundation/types/zod_variant.h"
#include "engine/sql/expressions/expr_node.h"
#include "engine/sql/expressions/expression.h"
#include "engine/storage/cursor/zod_cursor.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zod::testing {

// The fields of the test table, in table order.
//   ID INTEGER, Name STRING(20), Amount FLOAT, Qty INTEGER, Born DATE,
//   Flag LOGICAL, Note MEMO, WName WIDESTRING(10), Big LARGEINT, Code CHAR(5),
//   Stamp DATETIME
enum TestField : int32_t { fID, fName, fAmount, fQty, fBorn, fFlag, fNote, fWName, fBig, fCode, fStamp };

// One row: every field NULL unless set.
struct TestRow {
    std::optional<int32_t> ID;
    std::optional<std::string> Name;
    std::optional<double> Amount;
    std::optional<int32_t> Qty;
    std::optional<int32_t> Born; // engine day number
    std::optional<bool> Flag;
    std::optional<std::string> Note;
    std::optional<std::u16string> WName;
    std::optional<int64_t> Big;
    std::optional<std::string> Code;
};

// Rows the tables of cases refer to by name.
TestRow FullRow();  // ID 1, Name Abc, Amount 12.5, Qty 3, Born 2024-07-15,
                    // Flag true, Note "memo text", WName Wide, Big
                    // 5000000000, Code XY
TestRow NullRow();  // ID 2, everything else NULL
TestRow EdgeRow();  // ID 2147483647, Name abd, Amount -1, Qty 0, Big
                    // INT64 max, Code "a%c"

// The engine day number of a calendar date.
int32_t DayNumber(int year, int month, int day);

// A cursor whose table keeps its MEMO values (field Note) in memory, by
// record buffer.
class MemoCursor : public TZODCursor {
public:
    void ReadBlobField(uint8_t* buffer, int32_t fieldNo, std::string& bytes) override;
    std::map<const uint8_t*, std::string> Memos;
};

class TestTable {
public:
    TestTable();
    ~TestTable();
    TestTable(const TestTable&) = delete;
    TestTable& operator=(const TestTable&) = delete;

    // Makes `row` the current record (the cursor's RecordBuffer).
    void Load(const TestRow& row);

    MemoCursor Cursor;
    uint8_t* Buffer = nullptr;
};

// "NULL", "TRUE"/"FALSE" for LOGICAL values, otherwise the value as text
// (dates as "date:<day number>").
std::string Show(const TZODVariant& value);

// A tree in prefix form: operators by OperatorName (or "#<code>"), fields
// by [qualifier.]name, constants by value (texts in quotes, NULL as NULL);
// comparisons add {p} for partial compare, {n} without strict NULL
// compare and {i} ignoring case.
std::string Dump(const TZODExprNode* node);

// Compiles `text` as a filter of `table`'s cursor and evaluates it on the
// current record (NULL kept).
std::string EvalFilter(TestTable& table, std::string_view text, bool partialCompare = false,
                       bool caseInsensitive = false);

// Parses `text` as a value expression, binds it to `table`'s cursor and
// evaluates it on the current record.
std::string EvalValue(TestTable& table, std::string_view text);

// Parses `text` as one SQL condition (no cursor, no query) and dumps it;
// the rest of the statement after the condition, if any, follows " | ".
std::string DumpCondition(std::string_view text);

// Parses `text` as one SQL value (no cursor) and dumps it.
std::string DumpValue(std::string_view text);

} // namespace zod::testing
