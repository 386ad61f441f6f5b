// TZODFieldLink: one output column of a relational-algebra operator and
// where its value comes from: a column of an input operator, a field of a
// data set (a stored table or the operator's own result table), or an
// expression the operator computes. Held by value in the operator's Fields;
// the expression is owned by the link. Not thread-safe.
#pragma once

#include "engine/sql/expressions/expression.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zod {

class TZODAO;
class TZODSQLTable;

struct TZODFieldLink {
    // The column's name in this operator's output.
    std::string Name;
    // The name under which the column is shown (the alias); empty until a
    // select list sets it.
    std::string DisplayName;
    // Advanced data type (data_types.h).
    uint8_t DataType = 0;
    // Precision of an expression column; 0 for stored columns.
    int32_t Precision = 0;
    int32_t Size = 0;
    // Copied from the source field definition.
    uint8_t BlobCompressionAlgorithm = 0;
    uint8_t BlobCompressionMode = 0;
    int32_t BlobBlockSize = 0;
    // The input the value comes from (this operator for its own expression
    // columns); nullptr for a column read from a data set. Not owned.
    TZODAO* SourceOperator = nullptr;
    // The data set the value is read from; nullptr when it comes from
    // SourceOperator or Expression. Not owned.
    TZODSQLTable* SourceDataSet = nullptr;
    // Not part of the visible output; still readable internally.
    bool Hidden = false;
    // The column's number in SourceOperator's columns or SourceDataSet's
    // stored fields.
    int32_t SourceFieldNo = 0;
    bool IsExpression = false;
    bool IsAggregate = false;
    // The expression of a computed column (owned).
    std::unique_ptr<TZODExpression> Expression;
};

} // namespace zod
