// MIMETOBIN nodes: base 64 text to bytes through the MIME64 string codec.
#include "engine/sql/expressions/expr_node_blob.h"

#include "engine/foundation/crypto/string_formats.h"
#include "engine/sql/expressions/function_values_internal.h"

#include <string>

namespace zod {

TZODExprNodeBlob::TZODExprNodeBlob(std::unique_ptr<TZODExprNode> text) : TZODExprNode(eoMimeToBin, std::move(text)) {}

TZODVariant& TZODExprNodeBlob::GetValue() {
    const TZODVariant& text = Operand(0)->GetValue();
    if (text.IsNull()) {
        function_values::SetNullResult(Value, bdtString);
        return Value;
    }
    const std::string bytes = TStringFormat_MIME64::Instance().TextToBytes(text.GetAsString());
    function_values::PrepareResult(Value, bdtString);
    Value.SetAsString(bytes);
    return Value;
}

uint8_t TZODExprNodeBlob::GetDataType() { return adtString; }

} // namespace zod
