// TZODDefaultExpressionParser: what field definitions need of the SQL engine
// to tell a default value that is an expression (CURRENT_DATE, 1+1) from a
// literal, and to keep the parsed expression. The SQL engine implements it
// (default_value_parser.h); whoever creates or loads field definitions
// hands one to them (field_def.h, field_defs.h) and keeps it alive as long
// as they are.
//
// Thread safety: Parse must be callable from any thread that works on a
// field definition; the SQL engine's parser keeps no state.
#pragma once

#include "engine/storage/metadata/storage_expression.h"

namespace zod {

class TZODVariant;

class TZODDefaultExpressionParser {
public:
    virtual ~TZODDefaultExpressionParser() = default;

    // The parsed expression of `defaultValue` when that value is an
    // expression rather than a literal; nullptr for a literal. A default
    // that does not parse, or whose value cannot be computed, is a literal;
    // only running out of memory (and programming errors) raise.
    virtual TZODExpressionPtr Parse(const TZODVariant& defaultValue) const = 0;
};

} // namespace zod
