// TZODExprNodeTextFunction: the string functions, string-function nodes
// with operator codes 26 to 33:
//   26 UPPER(s), 27 LOWER(s)      upper or lower case (fixed 1252 tables for
//                                 ANSI text, the wide routines for UTF-16)
//   28 TRIM(s), 29 LTRIM(s),      without leading and trailing, leading, or
//   30 RTRIM(s)                   trailing characters whose code is at most
//                                 that of the blank
//   31 LENGTH(s)                  characters of s; 0 for NULL
//   32 POS(sub, s)                1-based position of the first occurrence
//                                 of sub in s, exact and case-sensitive; 0
//                                 when absent or when either is NULL
//   33 SUBSTRING(s, start [, len]) len characters from position start
//                                 (below 1 counts as 1); without len the
//                                 rest; past the end stops at the end
// Operands in the order shown. An argument that is not text is converted to
// STRING first (a WIDEMEMO to WIDESTRING); wide text is handled in wide
// characters. An empty result is NULL, as every empty text in the engine.
// Not thread-safe: a tree is used by one thread at a time.
#pragma once

#include "engine/sql/expressions/expr_node_string_function.h"

namespace zod {

class TZODExprNodeTextFunction : public TZODExprNodeStringFunction {
public:
    using TZODExprNodeStringFunction::TZODExprNodeStringFunction;

protected:
    // Operators 26 to 33 as above: a NULL argument gives NULL (LENGTH and
    // POS give 0), as does a NULL start or length of SUBSTRING. Conversion
    // errors (30051/30052) pass through; any other operator raises 30131
    // "Unknown operator: '%s'".
    TZODVariant& GetFunctionValue(TZODEvalState* state) override;
    bool KeepsStateApart() const override { return true; }
    // 26 to 30 and 33: the argument's type when it is a string type, STRING
    // for MEMO and FORMATTEDMEMO, WIDESTRING for WIDEMEMO, otherwise the
    // argument's type unchanged; LENGTH and POS: INTEGER.
    uint8_t GetFunctionDataType() override;
    // 26 to 30: the argument's size. SUBSTRING: the argument's size, and
    // when that is 0 for a string result, the length operand's current
    // value (0 when NULL) or 4096 without one. LENGTH and POS: 0.
    int32_t GetFunctionDataSize() override;

private:
    TZODVariant& CaseOrTrim(TZODEvalState* state);
    TZODVariant& Length(TZODEvalState* state);
    TZODVariant& Position(TZODEvalState* state);
    TZODVariant& Substring(TZODEvalState* state);
};

} // namespace zod
