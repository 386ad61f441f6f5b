// What must hold of every lexer that a text produced, whatever the text:
// shared by the corpus test and the fuzz target (fuzz/sql_lexer_fuzz.cpp),
// which both feed arbitrary bytes to the lexer. Header-only, no test
// framework, so that the fuzzer can include it.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/lexer/sql_lexer.h"

#include <string>
#include <string_view>

namespace zod::testing {

// The parameter list the checks bind against: three named values and so
// three positional ones, so that a fourth "?" meets the list's index error.
inline void FillCheckParams(TZODSQLParams& params) {
    TZODSQLParam& a = params.AddParam();
    a.Name = "A";
    a.Clear(bdtInteger);
    a.SetAsInteger(7);
    TZODSQLParam& b = params.AddParam();
    b.Name = "Name";
    b.Clear(bdtString);
    b.SetAsString("Smith");
    params.AddParam().Name = "Empty";
}

// Returns "" when the tokens of `lexer` are well formed, else what is wrong.
inline std::string CheckLexerInvariants(TVADAdodi& lexer) {
    for (int32_t s = 0; s < lexer.CommandCount(); ++s) {
        const TSQLCommand& command = lexer.Commands(s);
        if (command.TokenCount() == 0) return "empty statement " + std::to_string(s);
        int64_t depth = 0;
        int32_t line = 0, column = 0;
        for (const TToken& t : command.Tokens) {
            const std::string where = " (statement " + std::to_string(s) + ", \"" + t.Text + "\")";
            if (t.Line < 1 || t.Column < 1) return "position below 1" + where;
            if (t.Line < line || (t.Line == line && t.Column <= column)) return "positions out of order" + where;
            line = t.Line;
            column = t.Column;
            if (t.TokenType > ttDot || t.TokenType == ttNone) return "bad token type" + where;
            if ((t.TokenType == ttParam) != (t.ParamValue != nullptr)) return "parameter value mismatch" + where;
            if (t.TokenType == ttKeyword) {
                if (t.KeywordCode < 0 || t.KeywordCode >= ReservedWordCount) return "bad keyword code" + where;
                if (GetKeywordCode(t.Text) != t.KeywordCode) return "keyword code differs from text" + where;
            } else if (t.KeywordCode != AnyKeyword) {
                return "keyword code on a non-keyword" + where;
            }
            if (t.TokenType == ttInteger && t.Text.find_first_not_of("0123456789") != std::string::npos)
                return "bad integer text" + where;
            if (t.TokenType == ttFloat && t.Text.find_first_not_of("0123456789.eE+-") != std::string::npos)
                return "bad float text" + where;
            if (t.TokenType == ttOpenParen) ++depth;
            if (t.TokenType == ttCloseParen && --depth < 0) return "unmatched ')'" + where;
        }
        if (depth != 0) return "unbalanced parentheses in statement " + std::to_string(s);
    }
    // Walk every statement through the cursor as a parser would.
    TToken token;
    int32_t statements = 0;
    while (lexer.NextCommand()) {
        ++statements;
        int32_t read = 0;
        if (lexer.GetCurrentToken(token)) ++read;
        while (lexer.GetNextToken(token)) ++read;
        if (read != lexer.Commands(lexer.CurrentCommandNo()).TokenCount()) return "cursor missed tokens";
        if (token.TokenType != ttNone) return "cursor past the end gave a token";
    }
    if (statements != lexer.CommandCount()) return "cursor missed statements";
    return {};
}

// Whether `code` is one the lexer's constructor may raise.
inline bool IsLexerErrorCode(int32_t code) {
    return code == 30059 || code == 30060 || code == 30061 || code == 30062 || code == 30358;
}

} // namespace zod::testing
