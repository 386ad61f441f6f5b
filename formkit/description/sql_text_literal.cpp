// The text literal of our SQL engine (see sql_text_literal.h): its lexer
// reads a doubled closing quote inside a quoted token as one quote.
#include "formkit/description/sql_text_literal.h"

namespace formkit {

std::string SqlTextLiteral(std::string_view value) {
    std::string literal;
    literal.reserve(value.size() + 2);
    literal.push_back('"');
    for (const char c : value) {
        literal.push_back(c);
        if (c == '"') literal.push_back('"');
    }
    literal.push_back('"');
    return literal;
}

} // namespace formkit
