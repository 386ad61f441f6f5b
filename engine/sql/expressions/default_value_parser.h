// TZODDefaultValueParser: the SQL engine's parser of field default values
// (default_expression_parser.h). The layer that creates or loads field
// definitions (the table layer, DDL statements) makes one and hands it to
// them; it keeps no state, so one instance may serve every definition and
// every thread.
#pragma once

#include "engine/storage/metadata/default_expression_parser.h"

namespace zod {

class TZODExpressionEnvironment;

class TZODDefaultValueParser final : public TZODDefaultExpressionParser {
public:
    // `environment` (not owned; may be nullptr) serves defaults that open a
    // table or run a subquery; without one such defaults are literals.
    explicit TZODDefaultValueParser(TZODExpressionEnvironment* environment = nullptr) : environment_(environment) {}

    // The parsed expression of `defaultValue` when it is a non-NULL text
    // that parses completely as a constant expression without field
    // references and whose value, read as text, differs from the text
    // (IsDefaultValueExpression of expression.h); nullptr otherwise, also
    // when the text does not parse or its value cannot be computed. Raises
    // only what is not about the text: out of memory, a programming error.
    TZODExpressionPtr Parse(const TZODVariant& defaultValue) const override;

private:
    TZODExpressionEnvironment* environment_;
};

} // namespace zod
