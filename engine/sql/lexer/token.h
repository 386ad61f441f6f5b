// TToken: one token of an SQL statement as the lexer hands it to the
// statement and expression parsers: its kind, keyword code, text, parameter
// value, and the 1-based line and column of its first character.
// TTokenTypeSet: a set of token kinds, for "the next token must be one of".
//
// Tokens are plain values. Copying one copies the text and the parameter
// value pointer; the value itself belongs to the lexer that made the token
// and lives as long as that lexer. Not thread-safe: one thread per token.
#pragma once

#include "engine/sql/lexer/reserved_words.h"
#include "engine/foundation/types/zod_variant.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace zod {

// Token kinds. Every operator symbol ("=", "<>", "<=", ">=", "<", ">", "+",
// "-", "*", "/", "|", "||") and any other character not listed here is a
// ttIdentifier, told apart by its text.
enum TTokenType : uint8_t {
    ttNone = 0,          // no token (read past the end of a statement)
    ttIdentifier = 1,    // unquoted word, back-quoted name, operator symbol
    ttString = 2,        // text in single quotes or in double quotes
    ttBracketedName = 3, // text in square brackets
    ttInteger = 4,       // number without "." or exponent letter
    ttFloat = 5,         // number with "." or "E"/"e"
    ttKeyword = 6,       // a reserved word; KeywordCode says which
    ttParam = 7,         // :name, :'name', :"name", :[name] or ?
    ttOpenParen = 8,     // (
    ttCloseParen = 9,    // )
    ttComma = 10,        // ,
    ttDot = 11,          // . (unless it starts a number such as .5)
};

struct TToken {
    TTokenType TokenType = ttNone;
    // The reserved-word code for ttKeyword; AnyKeyword (292) otherwise.
    int16_t KeywordCode = AnyKeyword;
    // Quotes removed and doubled closing quotes reduced to one; a named
    // parameter without its colon; positional parameters "Param1", "Param2"...
    // A keyword keeps its spelling as written.
    std::string Text;
    // For ttParam: the value bound when the text was tokenised, owned by the
    // lexer. Null for every other kind.
    const TZODVariant* ParamValue = nullptr;
    int32_t Line = 0;
    int32_t Column = 0;
};

// Whether `token` is a keyword and, unless `code` is AnyKeyword, the keyword
// with that code. Never raises.
inline bool IsKeyword(const TToken& token, int32_t code) noexcept {
    return token.TokenType == ttKeyword && (token.KeywordCode == code || code == AnyKeyword);
}

// A set of token kinds, one bit per kind.
class TTokenTypeSet {
public:
    constexpr TTokenTypeSet() = default;
    constexpr TTokenTypeSet(std::initializer_list<TTokenType> types) {
        for (TTokenType t : types) bits_ = static_cast<uint16_t>(bits_ | Bit(t));
    }
    constexpr bool Contains(TTokenType type) const { return (bits_ & Bit(type)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }

private:
    static constexpr uint16_t Bit(TTokenType t) { return static_cast<uint16_t>(1u << (t & 15u)); }
    uint16_t bits_ = 0;
};

} // namespace zod
