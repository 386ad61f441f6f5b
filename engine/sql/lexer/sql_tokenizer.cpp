// The lexer's scanner (see sql_tokenizer_internal.h and, for the rules,
// sql_lexer.h). One pass over the text; a token's text grows in place, so a
// token costs at most a few allocations whatever its length, and most fit
// the string's inline buffer.
#include "engine/sql/lexer/sql_tokenizer_internal.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/lexer/lexer_errors.h"

#include <limits>
#include <string>

namespace zod {
namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsExponent(char c) { return c == 'E' || c == 'e'; }

// Characters that may follow the first digit of a number.
constexpr bool IsNumberCharacter(char c) {
    return IsDigit(c) || c == '.' || IsExponent(c) || c == '+' || c == '-';
}

// Characters that start a new token even when they touch the open one.
constexpr bool IsBreakCharacter(char c) {
    switch (c) {
    case '>': case '<': case '=': case '(': case ')': case ',':
    case '/': case '*': case ':': case '?': case '|':
        return true;
    default:
        return false;
    }
}

// Characters that never start a new token and never need a rule check
// when they continue a word: a word's text can take a run of them at once.
constexpr bool IsPlainWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '_';
}

int32_t Clamp32(int64_t v) {
    return v > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(v);
}

} // namespace

void TSQLTokenizer::Run() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
        if (c == ';') {
            CloseOpenToken();
            EndCommand();
            Consume();
            previous_ = ' ';
            continue;
        }
        if (c == '-' && next == '-') {
            SkipLineComment();
            continue;
        }
        if (c == '/' && next == '*') {
            SkipBlockComment();
            continue;
        }
        const bool blank = IsBlank(c);
        const bool starts = tokenOpen_ ? StartsNewToken(c) : !blank;
        if (tokenOpen_ && (blank || starts)) CloseOpenToken();
        if (starts) {
            StartToken(c);
        } else if (tokenOpen_) {
            ContinueToken(c);
        } else {
            Consume();
        }
    }
    CloseOpenToken();
    EndCommand();
}

void TSQLTokenizer::Consume() {
    const char c = text_[pos_++];
    if (c == '\n') {
        ++line_;
        column_ = 1;
    } else if (c != '\r') {
        ++column_;
    }
    previous_ = c;
}

void TSQLTokenizer::SkipLineComment() {
    // Comments are not characters of the text around them: the previous
    // character stays the one before the comment.
    const char previous = previous_;
    while (pos_ < text_.size()) {
        const bool lineFeed = text_[pos_] == '\n';
        Consume();
        if (lineFeed) break;
    }
    previous_ = previous;
}

void TSQLTokenizer::SkipBlockComment() {
    const char previous = previous_;
    Consume(); // "/"
    Consume(); // "*"
    while (pos_ < text_.size()) {
        if (text_[pos_] == '*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
            Consume();
            Consume();
            break;
        }
        Consume();
    }
    previous_ = previous;
}

bool TSQLTokenizer::StartsNewToken(char c) {
    if (IsBreakCharacter(c)) return true;
    const TTokenType open = OpenType();
    const bool number = open == ttInteger;
    if (c == '.' && !number) return true;
    if (open == ttDot && !IsDigit(c) && !IsBlank(c)) return true;
    if ((c == '+' || c == '-') && open == ttIdentifier) return true;
    if ((c == '+' || c == '-') && number && !IsExponent(previous_)) return true;
    return false;
}

void TSQLTokenizer::StartToken(char c) {
    if (!commandOpen_) {
        lexer_.commands_.emplace_back();
        commandOpen_ = true;
        // Room for the statement's tokens at once, estimated from its length
        // up to the next ";" (rarely more than one token per four
        // characters), so that the token array does not grow token by token.
        std::size_t end = text_.find(';', pos_);
        if (end == std::string_view::npos) end = text_.size();
        const std::size_t estimate = (end - pos_) / 4 + 4;
        lexer_.commands_.back().Tokens.reserve(estimate < 1024 ? estimate : 1024);
    }
    std::vector<TToken>& tokens = lexer_.commands_.back().Tokens;
    tokens.emplace_back();
    TToken& token = tokens.back();
    token.TokenType = ttIdentifier;
    token.Line = Clamp32(line_);
    token.Column = Clamp32(column_);
    const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    tokenOpen_ = false;

    // Quoted tokens: the whole text up to the closing character, now.
    char closing = '\0';
    bool backQuoted = false;
    switch (c) {
    case '\'':
    case '"':
        token.TokenType = ttString;
        closing = c;
        break;
    case '[':
        token.TokenType = ttBracketedName;
        closing = ']';
        break;
    case '`':
        closing = '`';
        backQuoted = true;
        break;
    case ':':
        if (next == '\'' || next == '"' || next == '[') {
            closing = next == '[' ? ']' : next;
            token.Text = ":";
            Consume(); // the colon; the opening quote follows below
        }
        break;
    default:
        break;
    }
    if (closing != '\0') {
        quoteLine_ = token.Line;
        quoteColumn_ = token.Column;
        insideQuote_ = true;
        Consume(); // the opening quote
        if (ReadQuoted(token, closing, backQuoted)) {
            insideQuote_ = false;
            // A back-quoted name is a name: never a keyword or a parameter.
            if (!backQuoted) FinishToken(token);
        }
        // Without its closing character the token ran to the end of the
        // text; the statement's end reports it.
        return;
    }

    token.Text.assign(1, c);
    Consume();
    switch (c) {
    case '(':
        token.TokenType = ttOpenParen;
        openParens_.push_back({token.Line, token.Column});
        return;
    case ')':
        token.TokenType = ttCloseParen;
        if (!openParens_.empty()) {
            openParens_.pop_back();
        } else {
            ++unmatchedCloses_;
            lastUnmatchedClose_ = {token.Line, token.Column};
        }
        return;
    case ',':
        token.TokenType = ttComma;
        return;
    case '-': case '+': case '*': case '/': case '=':
        return; // operator symbols: identifiers that are never keywords
    case '|':
        if (next == '|') {
            token.Text.push_back(next);
            Consume();
        }
        return;
    case '<':
        if (next == '=' || next == '>') {
            token.Text.push_back(next);
            Consume();
        }
        return;
    case '>':
        if (next == '=') {
            token.Text.push_back(next);
            Consume();
        }
        return;
    case '.':
        token.TokenType = ttDot;
        break;
    default:
        if (IsDigit(c)) token.TokenType = ttInteger;
        break;
    }
    tokenOpen_ = true;
}

void TSQLTokenizer::ContinueToken(char c) {
    TToken& token = OpenToken();
    if (token.TokenType == ttInteger) {
        if (!IsNumberCharacter(c))
            throw EZODException::CreateFmt(kErrInvalidNumericSymbol, "Invalid numeric symbol '%s' at line %d, column %d",
                                           std::string(1, c), Clamp32(line_), Clamp32(column_));
    } else if (token.TokenType == ttDot && IsDigit(c)) {
        token.TokenType = ttInteger; // ".5"
    }
    if (token.TokenType == ttIdentifier && IsPlainWordCharacter(c)) {
        // A run of letters, digits and "_" continues a word without further
        // checks and contains no line feed: take it whole.
        std::size_t end = pos_ + 1;
        while (end < text_.size() && IsPlainWordCharacter(text_[end])) ++end;
        token.Text.append(text_.substr(pos_, end - pos_));
        column_ += static_cast<int64_t>(end - pos_);
        previous_ = text_[end - 1];
        pos_ = end;
        return;
    }
    token.Text.push_back(c);
    Consume();
}

bool TSQLTokenizer::ReadQuoted(TToken& token, char closing, bool backslashEscapes) {
    while (pos_ < text_.size()) {
        // The run of ordinary characters up to the next closing character
        // (or backslash) is taken whole.
        const std::size_t runStart = pos_;
        while (pos_ < text_.size() && text_[pos_] != closing && !(backslashEscapes && text_[pos_] == '\\'))
            Consume();
        token.Text.append(text_.substr(runStart, pos_ - runStart));
        if (pos_ >= text_.size()) return false;
        if (text_[pos_] == '\\') {
            Consume(); // dropped
            if (pos_ < text_.size() && text_[pos_] != closing) {
                token.Text.push_back(text_[pos_]);
                Consume();
            }
            continue;
        }
        Consume(); // a closing character
        if (pos_ < text_.size() && text_[pos_] == closing) {
            token.Text.push_back(closing); // doubled: stands for one
            Consume();
            continue;
        }
        return true;
    }
    return false;
}

void TSQLTokenizer::CloseOpenToken() {
    if (!tokenOpen_) return;
    tokenOpen_ = false;
    FinishToken(OpenToken());
}

void TSQLTokenizer::FinishToken(TToken& token) {
    if (token.TokenType == ttInteger) {
        if (token.Text.find_first_of(".Ee") != std::string::npos) token.TokenType = ttFloat;
        return;
    }
    if (token.TokenType != ttIdentifier || token.Text.empty()) return;
    if (!lexer_.ignoreParams_ && (token.Text[0] == ':' || token.Text[0] == '?')) {
        BindParameter(token);
        return;
    }
    const int16_t code = GetKeywordCode(token.Text);
    if (code >= 0) {
        token.TokenType = ttKeyword;
        token.KeywordCode = code;
    }
}

void TSQLTokenizer::BindParameter(TToken& token) {
    const TZODSQLParams* params = lexer_.params_;
    const TZODVariant* value = nullptr;
    std::string name;
    int32_t position = -1;
    if (token.Text[0] == ':') {
        name = token.Text.substr(1);
        if (params != nullptr) value = params->FindParam(name);
        token.Text = name;
    } else {
        const int64_t number = positionalParams_;
        position = Clamp32(number);
        if (params != nullptr) {
            value = &params->Items(Clamp32(number)); // EListError beyond the last
            ++positionalParams_;
        }
        token.Text = "Param" + std::to_string(number + 1);
    }
    if (value == nullptr)
        throw EZODException::CreateFmt(kErrParameterValueMissing, "Value for parameter '%s' not found", name);
    token.TokenType = ttParam;
    token.ParamValue = lexer_.KeepBoundValue(*value, std::move(name), position);
}

void TSQLTokenizer::EndCommand() {
    // More "(" than ")": the innermost "(" left open. Otherwise any ")"
    // without a "(" before it (also when the counts are equal, as in ") ("):
    // the last such ")". The parsers rely on matched pairs.
    const int64_t depth = static_cast<int64_t>(openParens_.size()) - unmatchedCloses_;
    if (depth > 0)
        throw EZODException::CreateFmt(kErrMissingCloseParen, "Missing symbol ')' at line %d, column %d", openParens_.back().line,
                                       openParens_.back().column);
    if (unmatchedCloses_ > 0)
        throw EZODException::CreateFmt(kErrUnexpectedCloseParen, "Unexpected symbol ')' found at line %d, column %d",
                                       lastUnmatchedClose_.line, lastUnmatchedClose_.column);
    if (insideQuote_)
        throw EZODException::CreateFmt(kErrUnterminatedString, "Unterminated string at line %d, column %d", Clamp32(quoteLine_),
                                       Clamp32(quoteColumn_));
    openParens_.clear();
    unmatchedCloses_ = 0;
    commandOpen_ = false;
}

} // namespace zod
