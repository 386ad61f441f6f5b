// Model check of the scanner: scripts are generated from random tokens of
// every kind (words, keywords in any case, numbers, strings and names with
// doubled quotes, escapes and line breaks, operators, balanced parentheses)
// joined by blanks, comments and semicolons; the model knows each token's
// kind, text, line and column, and the lexer must give back exactly that.
// Seeds are fixed, so every run checks the same scripts.
#include "tests/engine/sql/lexer/lexer_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zod {
namespace {

using testing::Tok;

class ScriptModel {
public:
    explicit ScriptModel(uint32_t seed) : random_(seed) {}

    void Build(int tokens) {
        for (int i = 0; i < tokens; ++i) {
            AddToken();
            AddSeparator();
        }
        while (openParens_ > 0) {
            Emit(")", {ttCloseParen, ")", 0, 0});
            --openParens_;
            AddSeparator();
        }
    }

    const std::string& Text() const { return text_; }
    std::vector<std::vector<Tok>> Expected() const {
        std::vector<std::vector<Tok>> out;
        for (const auto& s : statements_)
            if (!s.empty()) out.push_back(s);
        return out;
    }

private:
    uint32_t Pick(uint32_t n) { return static_cast<uint32_t>(random_() % n); }

    // Appends `rendered` to the script; `token` (when its type is not
    // ttNone) is the token it stands for, placed where `rendered` starts.
    void Emit(const std::string& rendered, Tok token) {
        if (token.type != ttNone) {
            token.line = line_;
            token.column = column_;
            statements_.back().push_back(std::move(token));
        }
        for (char c : rendered) {
            if (c == '\n') {
                ++line_;
                column_ = 1;
            } else if (c != '\r') {
                ++column_;
            }
        }
        text_ += rendered;
    }

    std::string Word() {
        static const char kFirst[] = "abcxyzABCXYZ_";
        static const char kRest[] = "abcxyzABCXYZ_0123456789";
        std::string w(1, kFirst[Pick(sizeof kFirst - 1)]);
        for (uint32_t n = Pick(8); n > 0; --n) w += kRest[Pick(sizeof kRest - 1)];
        return w;
    }

    std::string Digits() {
        std::string d(1, static_cast<char>('0' + Pick(10)));
        for (uint32_t n = Pick(5); n > 0; --n) d += static_cast<char>('0' + Pick(10));
        return d;
    }

    // Text for inside quotes: every quote character, line breaks,
    // semicolons and comment openers among ordinary characters.
    std::string Inside() {
        static const char kChars[] = "ab ;-/*()\n\r,.'\"[]`\\x";
        std::string s;
        for (uint32_t n = Pick(10); n > 0; --n) s += kChars[Pick(sizeof kChars - 1)];
        return s;
    }

    // Renders `value` between `open` and `close`, doubling `close` (and,
    // inside back quotes, escaping a backslash) so that it reads back as
    // `value`.
    static std::string Quote(const std::string& value, char open, char close, bool backQuote) {
        std::string r(1, open);
        for (char c : value) {
            if (c == close) r += close;
            if (backQuote && c == '\\') r += '\\';
            r += c;
        }
        return r + close;
    }

    void AddToken() {
        switch (Pick(12)) {
        case 0:
        case 1: {
            const std::string w = Word();
            const int16_t code = GetKeywordCode(w);
            if (code >= 0) {
                Emit(w, {ttKeyword, w, 0, 0, code});
            } else {
                Emit(w, {ttIdentifier, w, 0, 0});
            }
            break;
        }
        case 2: {
            int16_t code = static_cast<int16_t>(Pick(ReservedWordCount));
            if (code == kwEND_EXEC) code = kwEND;
            std::string w(ReservedWord(code));
            for (char& c : w)
                if (c >= 'A' && c <= 'Z' && Pick(2) == 0) c = static_cast<char>(c + ('a' - 'A'));
            Emit(w, {ttKeyword, w, 0, 0, code});
            break;
        }
        case 3: {
            const std::string n = Digits();
            Emit(n, {ttInteger, n, 0, 0});
            break;
        }
        case 4: {
            std::string f;
            switch (Pick(3)) {
            case 0: f = Digits() + "." + Digits(); break;
            case 1: f = "." + Digits(); break;
            default: f = Digits() + (Pick(2) ? "e" : "E") + (Pick(2) ? "-" : "+") + Digits(); break;
            }
            Emit(f, {ttFloat, f, 0, 0});
            break;
        }
        case 5: {
            const char q = Pick(2) ? '\'' : '"';
            const std::string v = Inside();
            Emit(Quote(v, q, q, false), {ttString, v, 0, 0});
            break;
        }
        case 6: {
            const std::string v = Inside();
            Emit(Quote(v, '[', ']', false), {ttBracketedName, v, 0, 0});
            break;
        }
        case 7: {
            const std::string v = Inside();
            Emit(Quote(v, '`', '`', true), {ttIdentifier, v, 0, 0});
            break;
        }
        case 8: {
            static const char* const kOps[] = {"=", "<>", "<=", ">=", "<", ">", "+", "-", "*", "/", "||", "|"};
            const std::string op = kOps[Pick(12)];
            Emit(op, {ttIdentifier, op, 0, 0});
            break;
        }
        case 9:
            Emit(",", {ttComma, ",", 0, 0});
            break;
        case 10:
            Emit(".", {ttDot, ".", 0, 0});
            break;
        default:
            if (openParens_ > 0 && Pick(2) == 0) {
                Emit(")", {ttCloseParen, ")", 0, 0});
                --openParens_;
            } else {
                Emit("(", {ttOpenParen, "(", 0, 0});
                ++openParens_;
            }
            break;
        }
    }

    // Every separator starts with a blank, so that a comment never touches
    // the token before it.
    void AddSeparator() {
        switch (Pick(8)) {
        case 0: Emit("\n", {ttNone, "", 0, 0}); break;
        case 1: Emit("\t", {ttNone, "", 0, 0}); break;
        case 2: Emit(" \r\n  ", {ttNone, "", 0, 0}); break;
        case 3: Emit(" /* (' ; \n */ ", {ttNone, "", 0, 0}); break;
        case 4: Emit(" -- ) \" ;\n", {ttNone, "", 0, 0}); break;
        case 5:
            if (openParens_ == 0) {
                Emit(" ;", {ttNone, "", 0, 0});
                statements_.emplace_back();
                break;
            }
            [[fallthrough]];
        default: Emit(" ", {ttNone, "", 0, 0}); break;
        }
    }

    std::mt19937 random_;
    std::string text_;
    int32_t line_ = 1;
    int32_t column_ = 1;
    int openParens_ = 0;
    std::vector<std::vector<Tok>> statements_{1};
};

TEST(TokenizeModel, GeneratedScriptsReadBackTokenForToken) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        ScriptModel model(seed);
        model.Build(40);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + model.Text());
        TVADAdodi lexer(model.Text(), false, nullptr);
        ASSERT_EQ(testing::Statements(lexer), model.Expected());
    }
}

} // namespace
} // namespace zod
