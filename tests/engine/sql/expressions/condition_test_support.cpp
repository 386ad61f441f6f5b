// Test support for the condition-analysis tests (see
// condition_test_support.h).
#include "tests/engine/sql/expressions/condition_test_support.h"

#include "engine/foundation/arrays/integer_array.h"
#include "engine/sql/expressions/expr_node_comparison.h"
#include "engine/sql/expressions/expr_node_const.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/lexer/sql_lexer.h"
#include "engine/storage/metadata/record_fields.h"
#include "platform/text/ansi_case.h"

namespace zod::testing {
namespace condition_test_support {
namespace {

// Builds the surroundings of the condition tests and turns the outcome back into text.
// ConditionTable fills a cursor with field and index definitions and one record buffer,
// ParseSqlCondition makes an expression tree from SQL text, and FakeOperator resolves column names
// and keeps the conditions handed to it. Infix and DescribeKeyConditions then print trees and key
// conditions, so a test compares plain strings.
void AddField(TZODCursor& cursor, const std::string& name, uint8_t type, int32_t size = 0) {
    TZODFieldDef& def = cursor.FieldDefs.AddFieldDef();
    def.Name = name;
    def.SetDataType(type, size);
}

// Cuts at every separator and keeps empty parts: "a,,b" gives three parts, and an empty text gives
// one empty part, never an empty list. AddIndex relies on this when it reads parts[0].
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool SameText(std::string_view a, std::string_view b) {
    return platform::AnsiUpperCase(a) == platform::AnsiUpperCase(b);
}

const char* TypeSymbol(uint8_t type) {
    switch (type) {
    case ctEqual: return "=";
    case ctLess: return "<";
    case ctGreater: return ">";
    case ctLessOrEqual: return "<=";
    case ctGreaterOrEqual: return ">=";
    default: return "?";
    }
}

// NULL is tested before the type, because a NULL can still carry one, such as a cleared integer.
// The quotes keep the text '5' distinct from the number 5.
std::string ShowConstant(const TZODVariant& value) {
    if (value.IsNull()) return "NULL";
    if (value.DataType() == bdtLogical) return value.GetAsBoolean() ? "TRUE" : "FALSE";
    if (value.IsString()) return "'" + value.GetAsString() + "'";
    return value.GetAsString();
}

} // namespace
} // namespace condition_test_support

ConditionTable::ConditionTable() {
    using condition_test_support::AddField;
    AddField(Cursor, "Id", adtInteger);
    AddField(Cursor, "Seq", adtInteger);
    AddField(Cursor, "Name", adtString, 10);
    AddField(Cursor, "Amount", adtFloat);
    AddField(Cursor, "Tiny", adtShortInt);
    AddField(Cursor, "Note", adtMemo);
    AddField(Cursor, "Born", adtDate);
    // The field list has to be complete here: the record sizes and the visible list are worked out
    // from it, and the buffer is allocated afterwards.
    Cursor.CalculateRecordSizes();
    Cursor.CopyVisibleFieldDefs();
    Buffer = Cursor.AllocRecordBuffer();
    Cursor.InitRecordBuffer(Buffer, false);
    // The cursor reads the same memory that Buffer points to; this class frees it in its
    // destructor.
    Cursor.RecordBuffer = Buffer;
}

// The destructor body runs before the members are destroyed, so Cursor is still alive to free the
// buffer it allocated.
ConditionTable::~ConditionTable() { Cursor.FreeRecordBuffer(Buffer); }

TZODIndexDef& ConditionTable::AddIndex(std::string_view spec) {
    TZODIndexDef& def = Cursor.IndexDefs.AddIndexDef();
    def.Name = std::string(spec);
    // The new definition is already included in Count(), so the first index gets 100 + 1 - 1 = 100
    // and the second 101.
    def.ObjectID = 100 + Cursor.IndexDefs.Count() - 1;
    std::string_view columns = spec;
    // For "Id,Name/desc@7" the session becomes 7 and only "Id,Name/desc" is split into columns,
    // while Name keeps the whole text. std::stoi throws if no number follows the "@".
    if (const std::size_t at = spec.find('@'); at != std::string_view::npos) {
        def.Temporary = true;
        def.OwnerSessionID = std::stoi(std::string(spec.substr(at + 1)));
        columns = spec.substr(0, at);
    }
    for (const std::string& column : condition_test_support::Split(columns, ',')) {
        const std::vector<std::string> parts = condition_test_support::Split(column, '/');
        TZODIndexColumn indexColumn;
        indexColumn.FieldName = parts[0];
        // The flags may come in either order, so "Name/ci/desc" sets both. A part that matches
        // neither is passed over.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "desc") indexColumn.Descending = true;
            if (parts[i] == "ci") indexColumn.CaseInsensitive = true;
        }
        def.Columns.push_back(indexColumn);
    }
    return def;
}

std::string ConditionTable::DescribeKeyConditions(const TZODScanSearchConditionArray& array) const {
    std::string text;
    for (int32_t i = 0; i < array.Count(); ++i) {
        const TZODScanSearchCondition& condition = array[i];
        if (condition.Expression != nullptr) continue;
        const TZODIndexDef* def = Cursor.IndexDefs.GetByID(condition.IndexID);
        if (!text.empty()) text += "; ";
        text += (def != nullptr ? def->Name : "<index " + std::to_string(condition.IndexID) + ">") + " " +
                condition_test_support::TypeSymbol(condition.Operator) + " ";
        // Only the leading FieldCount columns have key values, so a one-column condition on a
        // two-column index prints one value. A column past the end of the index, or of an index
        // not found, prints as "?".
        for (int32_t c = 0; c < condition.FieldCount; ++c) {
            if (c > 0) text += ",";
            if (def == nullptr || c >= def->GetColumnCount()) {
                text += "?";
                continue;
            }
            // The key buffer is read like a record of this cursor, so values are found by the
            // field's number in the table and not by the column's position in the index.
            const int32_t fieldNo = Cursor.FieldDefs.IndexOfName(def->GetColumn(c).FieldName);
            if (IsFieldNull(condition.KeyBuffer, fieldNo)) {
                text += "NULL";
                continue;
            }
            TZODVariant value;
            ReadRecordField(Cursor.FieldDefs.GetFieldDef(fieldNo), fieldNo, condition.KeyBuffer, value, true);
            text += value.GetAsString();
        }
    }
    return text;
}

// Works by recursion from the root. Fields and constants are recognised by class before the
// operator is looked at. The comparison, BETWEEN and IS NULL forms also require their usual
// operand count; a node that fits no special form falls through to NAME(operands).
std::string Infix(const TZODExprNode* node) {
    if (node == nullptr) return "";
    if (const auto* field = dynamic_cast<const TZODExprNodeField*>(node))
        return field->Qualifier.empty() ? field->FieldName : field->Qualifier + "." + field->FieldName;
    if (const auto* constant = dynamic_cast<const TZODExprNodeConst*>(node))
        return condition_test_support::ShowConstant(constant->Value);
    const std::string name(OperatorName(node->Operator));
    if (dynamic_cast<const TZODExprNodeComparison*>(node) != nullptr && node->OperandCount() == 2)
        return Infix(node->Operand(0)) + " " + name + " " + Infix(node->Operand(1));
    if (node->Operator == eoAnd || node->Operator == eoOr) {
        std::string text;
        for (int32_t i = 0; i < node->OperandCount(); ++i) {
            if (i > 0) text += " " + name + " ";
            text += Infix(node->Operand(i));
        }
        // The parentheses keep the grouping visible: an OR under an AND prints as "(X = 1 OR Y =
        // 2) AND K = 3".
        return node->Operator == eoOr ? "(" + text + ")" : text;
    }
    if ((node->Operator == eoBetween || node->Operator == eoNotBetween) && node->OperandCount() == 3)
        return Infix(node->Operand(0)) + (node->Operator == eoBetween ? " BETWEEN " : " NOT BETWEEN ") +
               Infix(node->Operand(1)) + " AND " + Infix(node->Operand(2));
    if ((node->Operator == eoIsNull || node->Operator == eoIsNotNull) && node->OperandCount() == 1)
        return Infix(node->Operand(0)) + " " + name;
    if (node->OperandCount() == 0) return name;
    std::string text = name + "(";
    for (int32_t i = 0; i < node->OperandCount(); ++i) {
        if (i > 0) text += ", ";
        text += Infix(node->Operand(i));
    }
    return text + ")";
}

std::unique_ptr<TZODExpression> ParseSqlCondition(std::string_view text) {
    TVADAdodi lexer(text, false, nullptr);
    lexer.NextCommand();
    auto expression = std::make_unique<TZODExpression>();
    expression->ParseCondition(nullptr, lexer);
    return expression;
}

FakeOperator::FakeOperator(std::string table, std::vector<std::string> columns) {
    for (std::string& column : columns) columns_.push_back({table, std::move(column)});
}

FakeOperator::FakeOperator(std::unique_ptr<FakeOperator> left, std::unique_ptr<FakeOperator> right, bool outerJoin,
                           bool grouping)
    : left_(std::move(left)), right_(std::move(right)), outerJoin_(outerJoin), grouping_(grouping) {
    // Left columns come first, and a column's position is its field number. For T1 (X, K) and T2
    // (Y, K) the numbers are 0 and 1, then 2 and 3. The members are read here because the
    // parameters have already been moved from.
    for (const FakeOperator* input : {left_.get(), right_.get()})
        if (input != nullptr) columns_.insert(columns_.end(), input->columns_.begin(), input->columns_.end());
}

// Over that join, "K" without a table name gives 2 and appends 1 and 3, while "K" with "T2" gives
// 1 and appends 3. A result above 1 is how a caller can see an ambiguous name.
int32_t FakeOperator::FindFields(std::string_view fieldName, std::string_view tableName, bool, bool,
                                 TZODIntegerArray* found, bool) {
    int32_t count = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (!condition_test_support::SameText(columns_[i].name, fieldName)) continue;
        if (!tableName.empty() && !condition_test_support::SameText(columns_[i].table, tableName)) continue;
        ++count;
        if (found != nullptr) found->Append(static_cast<int32_t>(i));
    }
    return count;
}

// Rows play no part in placement, so each value is NULL and each column an integer.
void FakeOperator::GetFieldValue(TZODVariant& value, int32_t, bool) { value.SetNull(); }
std::string FakeOperator::GetFieldLinkName(int32_t fieldNo) { return columns_[static_cast<std::size_t>(fieldNo)].name; }
uint8_t FakeOperator::GetFieldDataType(int32_t) { return adtInteger; }
int32_t FakeOperator::GetFieldSize(int32_t) { return 0; }
int32_t FakeOperator::GetFieldPrecision(int32_t) { return 0; }

void FakeOperator::AddCondition(std::unique_ptr<TZODExpression> condition) {
    conditions_.push_back(std::move(condition));
}

// The " | " separates conditions that came in separate AddCondition calls, so a test can tell two
// placed conditions from a single one joined by AND.
std::string FakeOperator::Conditions() const {
    std::string text;
    for (const auto& condition : conditions_) {
        if (!text.empty()) text += " | ";
        text += Infix(condition->Root());
    }
    return text;
}

} // namespace zod::testing
