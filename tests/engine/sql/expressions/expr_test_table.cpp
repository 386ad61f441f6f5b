// Test support for the expression tests (see expr_test_table.h).
#include "tests/engine/sql/expressions/expr_test_table.h"

#include "engine/foundation/types/engine_date_time.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/lexer/sql_lexer.h"
#include "engine/storage/metadata/record_fields.h"
#include "platform/datetime/date_time.h"
#include "platform/text/code_page.h"

#include <limits>

namespace zod::testing {
namespace expr_test_table {
namespace {

// Keeps a one-record table in memory and turns expression text into short strings that tests can
// compare. The TestTable constructor defines the fields, lets the cursor compute its record
// layout, and then allocates the single Buffer that also serves as the cursor's RecordBuffer. Load
// rewrites that buffer in place, so an expression already bound to the cursor sees the new row at
// its next evaluation. MEMO text travels apart from the record, in a map keyed by the buffer's
// address. EvalFilter and EvalValue end in Show, while DumpCondition and DumpValue parse without a
// cursor and print the tree through Dump.
void AddField(TZODCursor& cursor, const std::string& name, uint8_t type, int32_t size = 0) {
    TZODFieldDef& def = cursor.FieldDefs.AddFieldDef();
    def.Name = name;
    def.SetDataType(type, size);
}

} // namespace
} // namespace expr_test_table

void MemoCursor::ReadBlobField(uint8_t* buffer, int32_t fieldNo, std::string& bytes) {
    const auto found = Memos.find(buffer);
    // Another field, or a buffer without an entry, yields empty bytes, so nothing of the caller's
    // old content remains. Looking up with find adds no entry to the map.
    bytes = fieldNo == fNote && found != Memos.end() ? found->second : std::string();
}

int32_t DayNumber(int year, int month, int day) {
    return DateTimeToEngineDate(platform::EncodeDate(year, month, day));
}

TestRow FullRow() {
    TestRow row;
    row.ID = 1;
    row.Name = "Abc";
    row.Amount = 12.5;
    row.Qty = 3;
    row.Born = DayNumber(2024, 7, 15);
    row.Flag = true;
    row.Note = "memo text";
    row.WName = u"Wide";
    // Larger than the 32-bit maximum of 2147483647, so a path that narrows to 32 bits changes the
    // value.
    row.Big = 5000000000LL;
    row.Code = "XY";
    return row;
}

TestRow NullRow() {
    TestRow row;
    row.ID = 2;
    return row;
}

TestRow EdgeRow() {
    TestRow row;
    row.ID = std::numeric_limits<int32_t>::max();
    row.Name = "abd";
    row.Amount = -1;
    // Zero is a set value here, not NULL: Load tests whether the optional is filled, not what it
    // holds.
    row.Qty = 0;
    row.Big = std::numeric_limits<int64_t>::max();
    row.Code = "a%c";
    return row;
}

TestTable::TestTable() {
    using expr_test_table::AddField;
    // The order must match TestField, because Load passes those enumerators as field numbers: fID
    // is 0 and fStamp is 10.
    AddField(Cursor, "ID", adtInteger);
    AddField(Cursor, "Name", adtString, 20);
    AddField(Cursor, "Amount", adtFloat);
    AddField(Cursor, "Qty", adtInteger);
    AddField(Cursor, "Born", adtDate);
    AddField(Cursor, "Flag", adtLogical);
    AddField(Cursor, "Note", adtMemo);
    AddField(Cursor, "WName", adtWideString, 10);
    AddField(Cursor, "Big", adtLargeInt);
    AddField(Cursor, "Code", adtChar, 5);
    // TestRow has no member for this field, so Load never stores a value in it.
    AddField(Cursor, "Stamp", adtDateTime);
    Cursor.CalculateRecordSizes();
    Cursor.CopyVisibleFieldDefs();
    Buffer = Cursor.AllocRecordBuffer();
    Cursor.InitRecordBuffer(Buffer, false);
    Cursor.RecordBuffer = Buffer;
}

TestTable::~TestTable() {
    // The destructor body runs before the members are destroyed, so the cursor still exists to
    // free its buffer.
    Cursor.FreeRecordBuffer(Buffer);
}

void TestTable::Load(const TestRow& row) {
    Cursor.InitRecordBuffer(Buffer, false);
    // All rows share one buffer address; without this, a row with no Note would still find the
    // previous row's text.
    Cursor.Memos.erase(Buffer);
    TZODVariant v;
    const auto put = [&](TestField field) {
        Cursor.SetFieldValue(v, field, Buffer, true);
        // The variant is reused for the next field, so its value and type are reset after each
        // store.
        v.Clear(bdtUnknown);
    };
    if (row.ID) { v.SetAsInteger(*row.ID); put(fID); }
    if (row.Name) { v.SetAsString(*row.Name); put(fName); }
    if (row.Amount) { v.SetAsDouble(*row.Amount); put(fAmount); }
    if (row.Qty) { v.SetAsInteger(*row.Qty); put(fQty); }
    if (row.Born) { v.SetAsDate(*row.Born); put(fBorn); }
    if (row.Flag) { v.SetAsBoolean(*row.Flag); put(fFlag); }
    if (row.WName) { v.SetAsWideString(*row.WName); put(fWName); }
    if (row.Big) { v.SetAsLargeInt(*row.Big); put(fBig); }
    if (row.Code) { v.SetAsString(*row.Code); put(fCode); }
    if (row.Note) {
        Cursor.Memos[Buffer] = *row.Note;
        // The record gets just the not-NULL mark; the text itself comes from Memos through
        // ReadBlobField.
        SetFieldNull(Buffer, fNote, false);
    }
}

std::string Show(const TZODVariant& value) {
    if (value.IsNull()) return "NULL";
    if (value.DataType() == bdtLogical) return value.GetAsBoolean() ? "TRUE" : "FALSE";
    if (value.DataType() == bdtDate) return "date:" + std::to_string(value.GetAsDate());
    if (value.IsWideString()) return platform::WideToAnsi(value.GetAsWideString());
    return value.GetAsString();
}

std::string Dump(const TZODExprNode* node) {
    if (node == nullptr) return "<none>";
    if (const auto* field = dynamic_cast<const TZODExprNodeField*>(node))
        return field->Qualifier.empty() ? field->FieldName : field->Qualifier + "." + field->FieldName;
    if (const auto* constant = dynamic_cast<const TZODExprNodeConst*>(node)) {
        const TZODVariant& v = constant->Value;
        // The quotes keep the text '1' apart from the number 1, and the text 'NULL' apart from a
        // NULL constant.
        if (!v.IsNull() && v.IsString()) return "'" + Show(v) + "'";
        return Show(v);
    }
    std::string label(OperatorName(node->Operator));
    if (label == "unknown") label = "#" + std::to_string(node->Operator);
    if (const auto* comparison = dynamic_cast<const TZODExprNodeComparison*>(node)) {
        std::string flags;
        if (comparison->PartialCompare) flags += "p";
        if (!comparison->StrictNullCompare) flags += "n";
        if (comparison->CaseInsensitive) flags += "i";
        if (!flags.empty()) label += "{" + flags + "}";
    }
    std::string text = label + "(";
    for (int32_t i = 0; i < node->OperandCount(); ++i) {
        if (i > 0) text += ",";
        text += Dump(node->Operand(i));
    }
    return text + ")";
}

std::string EvalFilter(TestTable& table, std::string_view text, bool partialCompare, bool caseInsensitive) {
    TZODExpression expression;
    expression.ParseFilter(&table.Cursor, text, partialCompare, caseInsensitive);
    return Show(*expression.GetValue(true));
}

std::string EvalValue(TestTable& table, std::string_view text) {
    TVADAdodi lexer(text, false, nullptr);
    lexer.NextCommand();
    TZODExpression expression;
    expression.ParseValueExpression(nullptr, lexer);
    // An empty expression has no value to dereference, so it is answered before binding and
    // evaluation.
    if (expression.Root() == nullptr) return "<none>";
    expression.BindToCursor(&table.Cursor, nullptr, nullptr);
    return Show(*expression.GetValue(true));
}

std::string DumpCondition(std::string_view text) {
    TVADAdodi lexer(text, false, nullptr);
    lexer.NextCommand();
    TZODExpression expression;
    expression.ParseCondition(nullptr, lexer);
    std::string dump = Dump(expression.Root());
    TToken token;
    bool first = true;
    // Prints the tokens the condition left unread: two leftovers X and Y add " | X Y". Reading the
    // current token does not move the lexer, so the loop advances the token number itself.
    while (lexer.GetCurrentToken(token)) {
        dump += first ? " | " : " ";
        dump += token.Text;
        first = false;
        lexer.SetCurrentTokenNo(lexer.GetCurrentTokenNo() + 1);
    }
    return dump;
}

std::string DumpValue(std::string_view text) {
    TVADAdodi lexer(text, false, nullptr);
    lexer.NextCommand();
    TZODExpression expression;
    expression.ParseValueExpression(nullptr, lexer);
    return Dump(expression.Root());
}

} // namespace zod::testing
