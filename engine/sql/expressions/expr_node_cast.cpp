// CAST nodes: type conversion with the string length cut, their result
// sizes, and MakeCastNode for the nodes that wrap operands in casts.
#include "engine/sql/expressions/expr_node_cast.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/expressions/expression_errors.h"

#include <string>

namespace zod {

// Converts a value to a target type and limits the length of string results. Operand 0 is the
// value; operand 1 exists only when a length was given, which is how LengthNode tells the two
// forms apart. Evaluate converts a copy and then cuts it, while GetDataSize estimates the size
// from the length or from the operand's type. MakeCastNode builds the form without a length for
// nodes that must align their operands.
TZODExprNodeCast::TZODExprNodeCast(std::unique_ptr<TZODExprNode> value, uint8_t targetType,
                                   std::unique_ptr<TZODExprNode> length)
    : TZODExprNode(eoCast, std::move(value)), TargetType(targetType) {
    if (length) AddOperand(std::move(length));
}

TZODVariant& TZODExprNodeCast::Evaluate(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    // The conversion works on this node's own copy. A constant operand returns a reference to its
    // stored value, so converting that directly would change the constant for later evaluations.
    out.Assign(Operand(0)->Evaluate(state), true);
    out.ConvertToType(AdvancedTypeToBaseType(TargetType));
    if (out.IsNull() || !IsStringAdvancedType(TargetType)) return out;

    const int32_t length = LengthNode() ? LengthNode()->Evaluate(state).GetAsInteger() : kDefaultStringLength;
    // A negative length counts as 0; converted to size_t unclamped, it would become a huge number
    // and nothing would be cut.
    const int32_t keep = length < 0 ? 0 : length;
    if (out.IsWideString()) {
        std::u16string text = out.GetAsWideString();
        if (text.size() > static_cast<std::size_t>(keep)) {
            text.resize(static_cast<std::size_t>(keep));
            out.SetAsWideString(text);
        }
    } else {
        std::string text = out.GetAsString();
        // Only longer text changes: with length 3, 'abcdef' becomes 'abc', while 'ab' stays as it
        // is and is not padded.
        if (text.size() > static_cast<std::size_t>(keep)) {
            text.resize(static_cast<std::size_t>(keep));
            out.SetAsString(text);
        }
    }
    return out;
}

int32_t TZODExprNodeCast::GetDataSize() {
    if (TZODExprNode* length = LengthNode()) {
        const TZODVariant& value = length->GetValue();
        return value.IsNull() ? 0 : value.GetAsInteger();
    }
    if (!IsStringAdvancedType(TargetType)) return 0;

    const uint8_t operandType = Operand(0)->GetDataType();
    switch (operandType) {
    case adtChar:
    case adtString:
    case adtWideChar:
    case adtWideString:
    case adtBytes:
    case adtVarBytes:
    case adtBlob:
    case adtGraphic: return Operand(0)->GetDataSize();
    // The integer sizes match the longest decimal text including the sign: -128 takes 4
    // characters, -32768 takes 6 and -2147483648 takes 11.
    case adtShortInt:
    case adtAutoIncShortInt: return 4;
    case adtSmallInt:
    case adtAutoIncSmallInt: return 6;
    case adtInteger:
    case adtAutoInc:
    case adtAutoIncInteger: return 11;
    case adtLargeInt:
    case adtAutoIncLargeInt: return 20;
    case adtByte:
    case adtAutoIncByte: return 3;
    case adtWord:
    case adtAutoIncWord:
    case adtLogical: return 5;
    case adtCardinal:
    case adtAutoIncCardinal: return 10;
    case adtSingle:
    case adtFloat:
    case adtExtended:
    case adtDate:
    case adtTime:
    case adtDateTime:
    case adtTimeStamp: return 26;
    case adtCurrency: return 21;
    case adtMemo:
    case adtFormattedMemo:
    case adtWideMemo: return kDefaultStringLength;
    case adtGuid: return 38;
    default: break;
    }
    // Reached only for a string target without a length operand; the earlier returns spare other
    // casts this check of the operand type.
    throw EZODException::CreateFmt(kErrCastSizeUnsupportedType, "Unsupported data type '%s'",
                                   GetAdvancedTypeName(operandType));
}

// Passes no length, so a string cast made here cuts at kDefaultStringLength and takes its size
// from the operand's type.
std::unique_ptr<TZODExprNode> MakeCastNode(std::unique_ptr<TZODExprNode> operand, uint8_t targetType) {
    return std::make_unique<TZODExprNodeCast>(std::move(operand), targetType);
}

} // namespace zod
