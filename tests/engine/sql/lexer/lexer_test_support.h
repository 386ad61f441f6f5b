// Helpers for the lexer tests: a token reduced to what a test compares
// (kind, keyword code, text, line, column) and the statements of a lexer in
// that form.
#pragma once

#include "engine/sql/lexer/sql_lexer.h"

#include <ostream>
#include <string>
#include <vector>

namespace zod::testing {

struct Tok {
    TTokenType type;
    std::string text;
    int32_t line;
    int32_t column;
    int16_t keyword = AnyKeyword;

    bool operator==(const Tok&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Tok& t) {
    os << "{type " << int(t.type) << ", \"" << t.text << "\", " << t.line << ":" << t.column;
    if (t.keyword != AnyKeyword) os << ", kw " << t.keyword;
    return os << "}";
}

inline Tok ToTok(const TToken& t) { return Tok{t.TokenType, t.Text, t.Line, t.Column, t.KeywordCode}; }

// Every statement's tokens, read straight from the lexer's statements.
inline std::vector<std::vector<Tok>> Statements(const TVADAdodi& lexer) {
    std::vector<std::vector<Tok>> out;
    for (int32_t i = 0; i < lexer.CommandCount(); ++i) {
        std::vector<Tok> tokens;
        for (const TToken& t : lexer.Commands(i).Tokens) tokens.push_back(ToTok(t));
        out.push_back(std::move(tokens));
    }
    return out;
}

} // namespace zod::testing
