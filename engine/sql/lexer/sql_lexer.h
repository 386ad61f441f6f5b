// TVADAdodi: the SQL lexer. Its constructor turns the whole text of an SQL
// script into statements (TSQLCommand), each a list of tokens (TToken), and
// binds parameter tokens to private copies of their values; the statement
// and expression parsers then walk the tokens through a cursor: current
// statement, current token, next token, look-ahead, and the token number
// that they save and restore to backtrack. The same lexer serves dataset
// filter texts and constant expressions through the expression parser.
//
// Scanning rules, in the order they are tried for each character:
//   ";" ends the statement (empty statements produce nothing);
//   "--" starts a comment to the end of the line, "/*" one to "*/" (or to
//   the end of the text); a comment does not end a word that touches it;
//   space, tab, CR and LF are blanks; everything else is a token character.
// A token starts at a non-blank when none is open, and at one of
//   > < = ( ) , / * : ? |
// when one is; also at "." unless the open token is a number, after a lone
// "." unless a digit or blank follows, at "+"/"-" after a word, and at
// "+"/"-" after a number unless the previous character is "E"/"e". Quoted
// tokens ('...', "...", [...], `...`, :'...', :"...", :[...]) are read to
// their closing character at once; a doubled closing character stands for
// one, and inside back quotes "\" takes the next character literally.
// Lines and columns are 1-based; LF starts a new line, CR takes no column.
//
// Errors of the constructor (EZODException):
//   30059 "Missing symbol ')' at line %d, column %d"
//         at the innermost "(" left open, when "(" outnumber ")";
//   30060 "Unexpected symbol ')' found at line %d, column %d"
//         at the last ")" that found no "(" open (also ") (");
//   30061 "Unterminated string at line %d, column %d"
//         at the start of a quoted token that runs to the end of the text;
//   30062 "Invalid numeric symbol '%s' at line %d, column %d"
//         at a character other than 0-9 . E e + - inside a number;
//   30358 "Value for parameter '%s' not found"
//         for :name not in the list (or no list), and "?" without a list
//         (the name is then empty);
// 30062 and 30358 are raised where they occur; the parenthesis and quote
// checks run at the end of each statement, in the order listed. A "?"
// beyond the last parameter raises the list's EListError.
//
// Re-binding: a lexer made from text remembers, for each parameter token,
// the name or position it was bound by and the value it owns for it.
// RebindParams reads new values into those same owned values, so that the
// tokens (and the statement parsers' copies of them) see the new values
// without the text being tokenised again; the errors are those a fresh
// tokenising of the same text would raise for the new list.
//
// Ownership: the lexer owns every parameter value its tokens point at; a
// token copied out of it stays valid as long as the lexer lives. The
// parameter list is not owned and is read only while tokenising and
// re-binding. Not thread-safe: one thread uses a lexer at a time.
#pragma once

#include "engine/sql/lexer/sql_params.h"
#include "engine/sql/lexer/token.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zod {

// One statement of the script: its tokens and the cursor's position in them.
struct TSQLCommand {
    std::vector<TToken> Tokens;
    // 0-based; may stand at or beyond TokenCount after reading past the end.
    int32_t CurrentTokenNo = 0;

    int32_t TokenCount() const { return static_cast<int32_t>(Tokens.size()); }
};

class TSQLTokenizer;

class TVADAdodi {
public:
    // An empty lexer (no statements), to be filled with AddCommand and
    // AddToken.
    TVADAdodi();

    // Tokenises `sqlText` into statements. Parameters (":name", "?") are
    // bound from `params` (may be null) unless `ignoreParams` is set, in
    // which case they stay identifiers that start with ":" or "?". The
    // position is before the first statement (CurrentCommandNo -1).
    // Raises the errors listed at the top of this file; a failed
    // construction leaves nothing behind.
    TVADAdodi(std::string_view sqlText, bool ignoreParams, const TZODSQLParams* params);

    TVADAdodi(const TVADAdodi&) = delete;
    TVADAdodi& operator=(const TVADAdodi&) = delete;
    ~TVADAdodi();

    const std::string& SQLText() const { return sqlText_; }
    const TZODSQLParams* Params() const { return params_; }
    bool IgnoreParams() const { return ignoreParams_; }

    int32_t CommandCount() const { return static_cast<int32_t>(commands_.size()); }
    // -1 before the first NextCommand; CommandCount once all are passed.
    int32_t CurrentCommandNo() const { return currentCommandNo_; }
    // Statement `index`; precondition 0 <= index < CommandCount.
    const TSQLCommand& Commands(int32_t index) const { return commands_[static_cast<std::size_t>(index)]; }

    // Moves to the next statement; true while there is one.
    bool NextCommand();

    // Copies the current token of the current statement into `token` and
    // returns true. When there is none (past the end, or no current
    // statement) sets only token.TokenType to ttNone, leaving the other
    // fields as they were, and returns false.
    bool GetCurrentToken(TToken& token) const;

    // LookAheadToken, then moves one token on (also when there was none).
    // Returns whether there was a next token.
    bool GetNextToken(TToken& token);

    // Copies the token after the current one without moving. When there is
    // none sets token.TokenType to ttNone and clears token.Text (Line and
    // Column stay as they were) and returns false.
    bool LookAheadToken(TToken& token) const;

    // The current token number of the current statement (0 when there is
    // no current statement). Parsers save it to backtrack.
    int32_t GetCurrentTokenNo() const;
    // Sets the current token number; true when 0 <= n < TokenCount. Without
    // a current statement nothing changes and the answer is false.
    bool SetCurrentTokenNo(int32_t n);
    // SetCurrentTokenNo(n), then GetCurrentToken(token); returns the latter.
    bool GotoToken(int32_t n, TToken& token);

    // Reads the parameter values again from `params` (may be null) by the
    // names and positions the text bound, in the text's order, into the
    // values the tokens point at, and moves the position back to before the
    // first statement (every statement at its first token). Raises what
    // tokenising the text with `params` raises for a parameter: 30358
    // "Value for parameter '%s' not found" for a missing name (and for "?"
    // without a list, the name then empty), EListError for a "?" beyond the
    // last parameter; the values bound before the failing one are then
    // already replaced. Precondition: the lexer was made from text with
    // parameters bound and IsPristine().
    void RebindParams(const TZODSQLParams* params);

    // Whether the statements hold exactly the tokens the text gave: false
    // once AddCommand, AddToken, InsertToken or ReplaceToken changed them,
    // and for a lexer not made from text.
    bool IsPristine() const { return fromText_ && !edited_; }

    // Appends an empty statement and makes it the current one.
    void AddCommand();
    // Appends a copy of `token` to the current statement (to a new one when
    // there is no current statement) and makes it the current token. A
    // parameter value is copied into a value owned by this lexer, so the
    // token does not depend on the lexer it came from.
    void AddToken(const TToken& token);
    // Inserts a copy of `token` before token `index` of the current
    // statement (0 <= index <= TokenCount, else nothing happens); the
    // current token number stays. Parameter values are copied as by AddToken.
    void InsertToken(int32_t index, const TToken& token);
    // Replaces token `index` of the current statement (0 <= index <
    // TokenCount, else nothing happens) by a copy of `token`.
    void ReplaceToken(int32_t index, const TToken& token);

private:
    friend class TSQLTokenizer;

    TSQLCommand* CurrentCommand();
    const TSQLCommand* CurrentCommand() const;
    // A copy of `value` owned by this lexer, for a token to point at.
    const TZODVariant* KeepValueCopy(const TZODVariant& value);
    TToken OwnedCopy(const TToken& token);

    // How a parameter token was bound: by name (Position -1) or by its
    // 0-based position among the "?" of the text, and the value it owns.
    struct TParamBinding {
        TZODVariant* Value;
        std::string Name;
        int32_t Position;
    };
    // Records the binding of a token the tokenizer bound to `value`.
    const TZODVariant* KeepBoundValue(const TZODVariant& value, std::string name, int32_t position);

    std::string sqlText_;
    const TZODSQLParams* params_ = nullptr;
    bool ignoreParams_ = false;
    bool fromText_ = false;
    bool edited_ = false;
    std::vector<TParamBinding> paramBindings_;
    std::vector<TSQLCommand> commands_;
    int32_t currentCommandNo_ = -1;
    std::vector<std::unique_ptr<TZODVariant>> paramValues_;
};

} // namespace zod
