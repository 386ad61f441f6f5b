// MIMETOBIN nodes: base 64 text to bytes through the MIME64 string codec.
#include "engine/sql/expressions/expr_node_blob.h"

#include "engine/foundation/crypto/string_formats.h"
#include "engine/sql/expressions/function_values_internal.h"

#include <string>

namespace zod {

// Decodes a base 64 text operand into a byte string on each evaluation, so 'QUJD' gives the three
// bytes ABC; the result goes where ResultFor places it for the state.
TZODExprNodeBlob::TZODExprNodeBlob(std::unique_ptr<TZODExprNode> text) : TZODExprNode(eoMimeToBin, std::move(text)) {}

TZODVariant& TZODExprNodeBlob::Evaluate(TZODEvalState* state) {
    TZODVariant& out = ResultFor(state);
    const TZODVariant& text = Operand(0)->Evaluate(state);
    if (text.IsNull()) {
        // A NULL operand skips the codec and gives a NULL typed as STRING.
        function_values::SetNullResult(out, bdtString);
        return out;
    }
    const std::string bytes = TStringFormat_MIME64::Instance().TextToBytes(text.GetAsString());
    function_values::PrepareResult(out, bdtString);
    out.SetAsString(bytes);
    return out;
}

uint8_t TZODExprNodeBlob::GetDataType() { return adtString; }

} // namespace zod
