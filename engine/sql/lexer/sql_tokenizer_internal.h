// TSQLTokenizer: the one-pass scanner behind the TVADAdodi constructor. It
// walks the text once, appends statements and tokens to the lexer and binds
// parameters; the rules are summarised in sql_lexer.h. Internal to the
// lexer: only sql_lexer.cpp creates one, for the duration of a constructor.
#pragma once

#include "engine/sql/lexer/sql_lexer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zod {

class TSQLTokenizer {
public:
    explicit TSQLTokenizer(TVADAdodi& lexer) : lexer_(lexer), text_(lexer.sqlText_) {}

    // Tokenises the whole text. Raises the lexer's errors (sql_lexer.h).
    void Run();

private:
    // The open token is the last token of the last statement.
    TToken& OpenToken() { return lexer_.commands_.back().Tokens.back(); }
    TTokenType OpenType() { return OpenToken().TokenType; }

    // Takes the character at the position, advancing line and column.
    void Consume();
    void SkipLineComment();
    void SkipBlockComment();
    bool StartsNewToken(char c);
    void StartToken(char c);
    void ContinueToken(char c);
    // Reads a quoted token's text up to its closing character, which is
    // consumed. Answers false when the text ends first.
    bool ReadQuoted(TToken& token, char closing, bool backslashEscapes);
    void CloseOpenToken();
    void FinishToken(TToken& token);
    void BindParameter(TToken& token);
    void EndCommand();

    TVADAdodi& lexer_;
    std::string_view text_;
    std::size_t pos_ = 0;
    // 64-bit so that no text length can overflow them; clamped to 32 bits
    // where a token or a message receives them.
    int64_t line_ = 1;
    int64_t column_ = 1;
    bool tokenOpen_ = false;
    bool commandOpen_ = false;
    // Parentheses of the statement: the positions of the "(" still open,
    // innermost last, and the ")" that found none open.
    struct Position {
        int32_t line;
        int32_t column;
    };
    std::vector<Position> openParens_;
    int64_t unmatchedCloses_ = 0;
    Position lastUnmatchedClose_{0, 0};
    bool insideQuote_ = false;
    int64_t quoteLine_ = 0, quoteColumn_ = 0;
    char previous_ = ' ';
    int64_t positionalParams_ = 0; // never reset between statements
};

} // namespace zod
