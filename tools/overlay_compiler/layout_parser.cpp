// The layout parser: a tokenizer for one line (words and quoted texts), then
// one checking routine per directive.
#include "tools/overlay_compiler/layout_parser.h"

#include "tools/overlay_compiler/layout_error.h"

#include "platform/text/code_page.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace overlay {
namespace {

constexpr size_t kParserIdLength = 10;
constexpr size_t kParserFaceLength = 31;
constexpr double kParserSlack = 1e-9;

struct ParserToken {
    std::string Text;
    bool Quoted = false;
};

class LineParser {
public:
    LineParser(std::string_view fileName, LayoutCanvas& canvas) : fileName_(fileName), canvas_(canvas) {}

    void Parse(std::string_view source) {
        size_t start = 0;
        while (start <= source.size()) {
            size_t end = source.find('\n', start);
            if (end == std::string_view::npos) end = source.size();
            std::string_view line = source.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++line_;
            ParseLine(line);
            if (end == source.size()) break;
            start = end + 1;
        }
        if (!begun_) {
            line_ = 1;
            Fail("no image directive");
        }
    }

private:
    [[noreturn]] void Fail(std::string_view what) const {
        throw ELayoutError(std::string(fileName_) + ":" + std::to_string(line_) + ": " + std::string(what));
    }

    std::vector<ParserToken> Tokenize(std::string_view line) const {
        std::vector<ParserToken> tokens;
        size_t k = 0;
        while (k < line.size()) {
            const char c = line[k];
            if (c == ' ' || c == '\t') {
                ++k;
                continue;
            }
            if (c == '#') break;
            ParserToken token;
            if (c == '"') {
                token.Quoted = true;
                ++k;
                for (;;) {
                    if (k >= line.size()) Fail("text without its closing double quote");
                    if (line[k] == '"') {
                        if (k + 1 < line.size() && line[k + 1] == '"') {
                            token.Text += '"';
                            k += 2;
                            continue;
                        }
                        ++k;
                        break;
                    }
                    token.Text += line[k++];
                }
                if (k < line.size() && line[k] != ' ' && line[k] != '\t' && line[k] != '#')
                    Fail("a closing double quote must be followed by a blank");
            } else {
                while (k < line.size() && line[k] != ' ' && line[k] != '\t' && line[k] != '#') {
                    if (line[k] == '"') Fail("a double quote inside a word");
                    token.Text += line[k++];
                }
            }
            tokens.push_back(std::move(token));
        }
        return tokens;
    }

    // The word at `index` (not a quoted text).
    const std::string& Word(const std::vector<ParserToken>& tokens, size_t index, std::string_view what) const {
        if (index >= tokens.size()) Fail(std::string(what) + " expected");
        if (tokens[index].Quoted) Fail(std::string(what) + " expected, not a quoted text");
        return tokens[index].Text;
    }

    double Number(const std::vector<ParserToken>& tokens, size_t index, std::string_view what) const {
        const std::string& text = Word(tokens, index, what);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            Fail("'" + text + "' is not a number");
        return value;
    }

    uint8_t Level(const std::vector<ParserToken>& tokens, size_t index, std::string_view what) const {
        const std::string& text = Word(tokens, index, what);
        int value = -1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 255)
            Fail(std::string(what) + " must be a whole number from 0 to 255, not '" + text + "'");
        return static_cast<uint8_t>(value);
    }

    void Count(const std::vector<ParserToken>& tokens, size_t count, std::string_view usage) const {
        if (tokens.size() != count) Fail("expected: " + std::string(usage));
    }

    // The Windows-1252 form of a UTF-8 text from the source.
    std::string Ansi(const std::string& utf8) const {
        std::string ansi = platform::Utf8ToAnsi(utf8);
        if (platform::AnsiToUtf8(ansi) != utf8) Fail("text with a character outside Windows-1252");
        return ansi;
    }

    void Inside(double x, double y) const {
        if (x < -kParserSlack || y < -kParserSlack || x > width_ + kParserSlack || y > height_ + kParserSlack) {
            char text[96];
            std::snprintf(text, sizeof text, "(%g, %g) lies outside the image", x, y);
            Fail(text);
        }
    }

    void ParseLine(std::string_view line) {
        const std::vector<ParserToken> tokens = Tokenize(line);
        if (tokens.empty()) return;
        if (tokens[0].Quoted) Fail("a directive expected, not a quoted text");
        const std::string& directive = tokens[0].Text;
        if (directive == "image") {
            if (begun_) Fail("a second image directive");
            Count(tokens, 4, "image <ID> <width> <height>");
            const std::string& id = Word(tokens, 1, "image id");
            if (id.empty() || id.size() > kParserIdLength) Fail("an image id has 1 to 10 characters");
            width_ = Number(tokens, 2, "width");
            height_ = Number(tokens, 3, "height");
            if (width_ <= 0 || height_ <= 0) Fail("an image's width and height must be positive");
            begun_ = true;
            canvas_.Begin(id, width_, height_);
            return;
        }
        if (!begun_) Fail("the first directive must be image");
        if (directive == "font") {
            ParseFont(tokens);
        } else if (directive == "pen") {
            LayoutPen pen;
            if (tokens.size() != 2 && tokens.size() != 4) Fail("expected: pen <points> [gray <0-255>]");
            pen.Points = Number(tokens, 1, "pen width");
            if (pen.Points < 0) Fail("a pen width cannot be negative");
            if (tokens.size() == 4) {
                if (Word(tokens, 2, "gray") != "gray") Fail("expected: pen <points> [gray <0-255>]");
                pen.Gray = Level(tokens, 3, "gray");
            }
            canvas_.SetPen(pen);
        } else if (directive == "fill") {
            LayoutFill fill;
            const std::string& kind = Word(tokens, 1, "none or gray");
            if (kind == "none") {
                Count(tokens, 2, "fill none | gray <0-255>");
            } else if (kind == "gray") {
                Count(tokens, 3, "fill none | gray <0-255>");
                fill.None = false;
                fill.Gray = Level(tokens, 2, "gray");
            } else {
                Fail("expected: fill none | gray <0-255>");
            }
            canvas_.SetFill(fill);
        } else if (directive == "color") {
            Count(tokens, 4, "color <r> <g> <b>");
            canvas_.SetColor({Level(tokens, 1, "red"), Level(tokens, 2, "green"), Level(tokens, 3, "blue")});
        } else if (directive == "line") {
            Count(tokens, 5, "line <x1> <y1> <x2> <y2>");
            const LayoutPoint from{Number(tokens, 1, "x1"), Number(tokens, 2, "y1")};
            const LayoutPoint to{Number(tokens, 3, "x2"), Number(tokens, 4, "y2")};
            Inside(from.X, from.Y);
            Inside(to.X, to.Y);
            canvas_.Line(from, to);
        } else if (directive == "rect") {
            Count(tokens, 5, "rect <x> <y> <w> <h>");
            const double x = Number(tokens, 1, "x"), y = Number(tokens, 2, "y");
            const double w = Number(tokens, 3, "w"), h = Number(tokens, 4, "h");
            if (w <= 0 || h <= 0) Fail("a rectangle's width and height must be positive");
            Inside(x, y);
            Inside(x + w, y + h);
            canvas_.Rect(x, y, w, h);
        } else if (directive == "polyline") {
            if (tokens.size() < 5 || tokens.size() % 2 != 1)
                Fail("expected: polyline <x1> <y1> <x2> <y2> ... (two points or more)");
            std::vector<LayoutPoint> points;
            for (size_t k = 1; k + 1 < tokens.size(); k += 2) {
                points.push_back({Number(tokens, k, "x"), Number(tokens, k + 1, "y")});
                Inside(points.back().X, points.back().Y);
            }
            canvas_.Polyline(points);
        } else if (directive == "text") {
            Count(tokens, 6, "text <font> left|center|right <x> <y> \"<text>\"");
            const std::string& font = KnownFont(tokens, 1);
            const std::string& alignWord = Word(tokens, 2, "left, center or right");
            LayoutAlign align = LayoutAlign::Left;
            if (alignWord == "center") {
                align = LayoutAlign::Center;
            } else if (alignWord == "right") {
                align = LayoutAlign::Right;
            } else if (alignWord != "left") {
                Fail("alignment must be left, center or right, not '" + alignWord + "'");
            }
            const LayoutPoint at{Number(tokens, 3, "x"), Number(tokens, 4, "y")};
            if (!tokens[5].Quoted) Fail("the text must be in double quotes");
            Inside(at.X, at.Y);
            canvas_.Text(font, align, at, Ansi(tokens[5].Text));
        } else if (directive == "box") {
            Count(tokens, 4, "box <font> <x> <y>");
            const std::string& font = KnownFont(tokens, 1);
            const LayoutPoint at{Number(tokens, 2, "x"), Number(tokens, 3, "y")};
            Inside(at.X, at.Y);
            canvas_.Text(font, LayoutAlign::Left, at, ",");
        } else {
            Fail("unknown directive '" + directive + "'");
        }
    }

    const std::string& KnownFont(const std::vector<ParserToken>& tokens, size_t index) const {
        const std::string& name = Word(tokens, index, "font name");
        if (fonts_.count(name) == 0) Fail("unknown font '" + name + "'");
        return name;
    }

    void ParseFont(const std::vector<ParserToken>& tokens) {
        if (tokens.size() < 4 || tokens.size() > 6) Fail("expected: font <name> \"<face>\" <points> [bold] [italic]");
        LayoutFont font;
        font.Name = Word(tokens, 1, "font name");
        if (fonts_.count(font.Name) != 0) Fail("font '" + font.Name + "' defined twice");
        if (!tokens[2].Quoted) Fail("the face name must be in double quotes");
        font.Face = Ansi(tokens[2].Text);
        if (font.Face.empty() || font.Face.size() > kParserFaceLength) Fail("a face name has 1 to 31 characters");
        font.Points = Number(tokens, 3, "points");
        if (font.Points <= 0) Fail("a font's size must be positive");
        for (size_t k = 4; k < tokens.size(); ++k) {
            const std::string& option = Word(tokens, k, "bold or italic");
            if (option == "bold" && !font.Bold) {
                font.Bold = true;
            } else if (option == "italic" && !font.Italic) {
                font.Italic = true;
            } else {
                Fail("unexpected '" + option + "' after the font's size");
            }
        }
        fonts_.insert(font.Name);
        canvas_.DefineFont(font);
    }

    std::string_view fileName_;
    LayoutCanvas& canvas_;
    int line_ = 0;
    bool begun_ = false;
    double width_ = 0, height_ = 0;
    std::set<std::string> fonts_;
};

} // namespace

void ParseLayout(std::string_view source, std::string_view fileName, LayoutCanvas& canvas) {
    LineParser(fileName, canvas).Parse(source);
}

} // namespace overlay
