// TZODExprNodeBlob: MIMETOBIN('text') (operator 48), the bytes that a MIME
// base 64 text encodes, as a STRING value (every byte kept, zero bytes
// included, so the value can be written to a BLOB field).
// Not thread-safe: a tree is used by one thread at a time.
#pragma once

#include "engine/sql/expressions/expr_node.h"

#include <memory>

namespace zod {

class TZODExprNodeBlob : public TZODExprNode {
public:
    // MIMETOBIN over `text` (the parser gives a string constant).
    explicit TZODExprNodeBlob(std::unique_ptr<TZODExprNode> text);

    const char* ClassName() const override { return "TZODExprNodeBlob"; }

    // The operand's text decoded from base 64 (characters outside the
    // alphabet are skipped), copied into a STRING value; a NULL operand or
    // an empty decoding gives NULL. Never raises but std::bad_alloc and the
    // operand's errors.
    TZODVariant& GetValue() override { return Evaluate(nullptr); }
    TZODVariant& Evaluate(TZODEvalState* state) override;
    bool KeepsStateApart() const override { return true; }
    // STRING.
    uint8_t GetDataType() override;
    // 0.
    int32_t GetDataSize() override { return 0; }
};

} // namespace zod
