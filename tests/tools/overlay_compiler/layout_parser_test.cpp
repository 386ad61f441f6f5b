// Tests of the layout parser: each directive and the calls it makes, and
// each fault with the line it is reported on.
#include "tools/overlay_compiler/layout_parser.h"

#include "tools/overlay_compiler/layout_canvas.h"
#include "tools/overlay_compiler/layout_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace overlay {
namespace {

// Writes each call down as one line of text.
class RecordingCanvas : public LayoutCanvas {
public:
    std::vector<std::string> Calls;

    void Begin(std::string_view id, double width, double height) override {
        Calls.push_back("Begin " + std::string(id) + " " + Num(width) + " " + Num(height));
    }
    void DefineFont(const LayoutFont& font) override {
        Calls.push_back("Font " + font.Name + " [" + font.Face + "] " + Num(font.Points) + (font.Bold ? " bold" : "") +
                        (font.Italic ? " italic" : ""));
    }
    void SetPen(const LayoutPen& pen) override { Calls.push_back("Pen " + Num(pen.Points) + " " + std::to_string(pen.Gray)); }
    void SetFill(const LayoutFill& fill) override {
        Calls.push_back(fill.None ? std::string("Fill none") : "Fill " + std::to_string(fill.Gray));
    }
    void SetColor(const LayoutColor& color) override {
        Calls.push_back("Color " + std::to_string(color.Red) + " " + std::to_string(color.Green) + " " +
                        std::to_string(color.Blue));
    }
    void Line(LayoutPoint from, LayoutPoint to) override {
        Calls.push_back("Line " + Num(from.X) + " " + Num(from.Y) + " " + Num(to.X) + " " + Num(to.Y));
    }
    void Rect(double x, double y, double width, double height) override {
        Calls.push_back("Rect " + Num(x) + " " + Num(y) + " " + Num(width) + " " + Num(height));
    }
    void Polyline(std::span<const LayoutPoint> points) override {
        std::string call = "Polyline";
        for (const LayoutPoint& p : points) call += " " + Num(p.X) + " " + Num(p.Y);
        Calls.push_back(call);
    }
    void Text(std::string_view font, LayoutAlign align, LayoutPoint at, std::string_view text) override {
        const char* alignName = align == LayoutAlign::Left ? "left" : align == LayoutAlign::Center ? "center" : "right";
        Calls.push_back("Text " + std::string(font) + " " + alignName + " " + Num(at.X) + " " + Num(at.Y) + " [" +
                        std::string(text) + "]");
    }

private:
    static std::string Num(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
};

constexpr const char* kHead = "image T1 8.5 11\nfont f \"Arial\" 8\n";

struct DirectiveCase {
    const char* Name;
    std::string Source; // after kHead
    std::vector<std::string> Calls;
};

TEST(LayoutParserTest, EachDirectiveMakesItsCall) {
    const std::vector<DirectiveCase> cases = {
        {"nothing more", "", {}},
        {"comments and blank lines", "# a comment\n\n   \t\n  # indented\n", {}},
        {"a bold italic font", "font big \"Courier New\" 12.5 bold italic\n", {"Font big [Courier New] 12.5 bold italic"}},
        {"options in either order", "font g \"Arial\" 9 italic bold\n", {"Font g [Arial] 9 bold italic"}},
        {"a pen", "pen 1.5\n", {"Pen 1.5 0"}},
        {"a gray pen", "pen 0.25 gray 128\n", {"Pen 0.25 128"}},
        {"no outline", "pen 0\n", {"Pen 0 0"}},
        {"no fill", "fill none\n", {"Fill none"}},
        {"a gray fill", "fill gray 230\n", {"Fill 230"}},
        {"a colour", "color 255 0 7\n", {"Color 255 0 7"}},
        {"a line", "line 0.5 1 8 1\n", {"Line 0.5 1 8 1"}},
        {"a rectangle touching the edges", "rect 0 0 8.5 11\n", {"Rect 0 0 8.5 11"}},
        {"a polyline", "polyline 1 1 2 2 3 1\n", {"Polyline 1 1 2 2 3 1"}},
        {"left text", "text f left 1 2 \"Form 1096\"\n", {"Text f left 1 2 [Form 1096]"}},
        {"centred text", "text f center 4.25 1 \"OMB No. 1545-0108\"\n", {"Text f center 4.25 1 [OMB No. 1545-0108]"}},
        {"right text", "text f right 8 1 \"2024\"\n", {"Text f right 8 1 [2024]"}},
        {"a token is stored as written", "text f left 1 1 \"~F.1\"\n", {"Text f left 1 1 [~F.1]"}},
        {"a doubled quote and a hash inside a text", "text f left 1 1 \"\"\"B\"\" Notice # 2\" # note\n",
         {"Text f left 1 1 [\"B\" Notice # 2]"}},
        {"an empty text", "text f left 1 1 \"\"\n", {"Text f left 1 1 []"}},
        {"UTF-8 becomes Windows-1252", "text f left 1 1 \"\xC2\xA9 \xE2\x80\x94\"\n", {"Text f left 1 1 [\xA9 \x97]"}},
        {"a box is a comma text", "box f 1.25 3\n", {"Text f left 1.25 3 [,]"}},
        {"tabs and CR LF line ends", "line\t1 1\t2 2\r\npen 1\r\n", {"Line 1 1 2 2", "Pen 1 0"}},
        {"no final line end", "pen 2", {"Pen 2 0"}},
    };
    for (const DirectiveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RecordingCanvas canvas;
        ParseLayout(std::string(kHead) + c.Source, "t.layout", canvas);
        std::vector<std::string> expected = {"Begin T1 8.5 11", "Font f [Arial] 8"};
        expected.insert(expected.end(), c.Calls.begin(), c.Calls.end());
        EXPECT_EQ(canvas.Calls, expected);
    }
}

struct FaultCase {
    const char* Source;
    const char* Message;
};

TEST(LayoutParserTest, EachFaultNamesTheFileAndLine) {
    const std::vector<FaultCase> cases = {
        {"", "f.layout:1: no image directive"},
        {"# only a comment\n\n", "f.layout:1: no image directive"},
        {"\npen 1\n", "f.layout:2: the first directive must be image"},
        {"image A 1\n", "f.layout:1: expected: image <ID> <width> <height>"},
        {"image ABCDEFGHIJK 1 1\n", "f.layout:1: an image id has 1 to 10 characters"},
        {"image A 0 1\n", "f.layout:1: an image's width and height must be positive"},
        {"image A 1 x\n", "f.layout:1: 'x' is not a number"},
        {"image A 1 1\nimage B 1 1\n", "f.layout:2: a second image directive"},
        {"image A 1 1\n\nfrobnicate 1\n", "f.layout:3: unknown directive 'frobnicate'"},
        {"image A 1 1\n\"text\"\n", "f.layout:2: a directive expected, not a quoted text"},
        {"image A 1 1\nfont f Arial 8\n", "f.layout:2: the face name must be in double quotes"},
        {"image A 1 1\nfont f \"Arial\" 8\nfont f \"Arial\" 9\n", "f.layout:3: font 'f' defined twice"},
        {"image A 1 1\nfont f \"Arial\" 0\n", "f.layout:2: a font's size must be positive"},
        {"image A 1 1\nfont f \"Arial\" 8 bold bold\n", "f.layout:2: unexpected 'bold' after the font's size"},
        {"image A 1 1\nfont f \"Arial\" 8 heavy\n", "f.layout:2: unexpected 'heavy' after the font's size"},
        {"image A 1 1\nfont f \"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF\" 8\n", "f.layout:2: a face name has 1 to 31 characters"},
        {"image A 1 1\npen -1\n", "f.layout:2: a pen width cannot be negative"},
        {"image A 1 1\npen 1 grey 5\n", "f.layout:2: expected: pen <points> [gray <0-255>]"},
        {"image A 1 1\npen 1 gray 256\n", "f.layout:2: gray must be a whole number from 0 to 255, not '256'"},
        {"image A 1 1\nfill gray\n", "f.layout:2: expected: fill none | gray <0-255>"},
        {"image A 1 1\nfill black\n", "f.layout:2: expected: fill none | gray <0-255>"},
        {"image A 1 1\ncolor 1 2\n", "f.layout:2: expected: color <r> <g> <b>"},
        {"image A 1 1\ncolor 1 2 3.5\n", "f.layout:2: blue must be a whole number from 0 to 255, not '3.5'"},
        {"image A 1 1\nline 0 0 1\n", "f.layout:2: expected: line <x1> <y1> <x2> <y2>"},
        {"image A 1 1\nline 0 0 1 1.01\n", "f.layout:2: (1, 1.01) lies outside the image"},
        {"image A 1 1\nline 0 0 1 1e400\n", "f.layout:2: '1e400' is not a number"},
        {"image A 1 1\nline 0 0 1 0.5in\n", "f.layout:2: '0.5in' is not a number"},
        {"image A 1 1\nrect 0.5 0.5 0.6 0.1\n", "f.layout:2: (1.1, 0.6) lies outside the image"},
        {"image A 1 1\nrect 0.5 0.5 0 0.1\n", "f.layout:2: a rectangle's width and height must be positive"},
        {"image A 1 1\npolyline 0 0\n", "f.layout:2: expected: polyline <x1> <y1> <x2> <y2> ... (two points or more)"},
        {"image A 1 1\npolyline 0 0 1 1 1\n", "f.layout:2: expected: polyline <x1> <y1> <x2> <y2> ... (two points or more)"},
        {"image A 1 1\ntext f left 0 0 \"x\"\n", "f.layout:2: unknown font 'f'"},
        {"image A 1 1\nfont f \"Arial\" 8\ntext f middle 0 0 \"x\"\n",
         "f.layout:3: alignment must be left, center or right, not 'middle'"},
        {"image A 1 1\nfont f \"Arial\" 8\ntext f left 0 0 x\n", "f.layout:3: the text must be in double quotes"},
        {"image A 1 1\nfont f \"Arial\" 8\ntext f left 0 0 \"x\n", "f.layout:3: text without its closing double quote"},
        {"image A 1 1\nfont f \"Arial\" 8\ntext f left 0 0 \"x\"y\n",
         "f.layout:3: a closing double quote must be followed by a blank"},
        {"image A 1 1\nfont f \"Arial\" 8\ntext f left 0 0 \"x\" extra\n",
         "f.layout:3: expected: text <font> left|center|right <x> <y> \"<text>\""},
        {"image A 1 1\nfont f \"Arial\" 8\ntext f left 0 0 \"\xE2\x82\xAC \xE2\x86\x92\"\n",
         "f.layout:3: text with a character outside Windows-1252"},
        {"image A 1 1\nfont f \"Arial\" 8\ntext f left 0 0 \"\xFF\"\n", "f.layout:3: text with a character outside Windows-1252"},
        {"image A 1 1\nfont f \"Arial\" 8\nbox f 0 2\n", "f.layout:3: (0, 2) lies outside the image"},
        {"image A 1 1\nfont f \"Arial\" 8\nbox g 0 0\n", "f.layout:3: unknown font 'g'"},
        {"image A 1 1\nfont f \"Arial\" 8\nbox f 0\n", "f.layout:3: expected: box <font> <x> <y>"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.Source);
        RecordingCanvas canvas;
        try {
            ParseLayout(c.Source, "f.layout", canvas);
            ADD_FAILURE() << "no fault reported";
        } catch (const ELayoutError& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
}

// What came before a fault was drawn; nothing after it.
TEST(LayoutParserTest, TheCallsBeforeAFaultAreMadeAndNoneAfter) {
    RecordingCanvas canvas;
    EXPECT_THROW(ParseLayout("image A 2 2\nline 0 0 1 1\nline 0 0 3 3\nline 0 0 2 2\n", "f.layout", canvas), ELayoutError);
    EXPECT_EQ(canvas.Calls, (std::vector<std::string>{"Begin A 2 2", "Line 0 0 1 1"}));
}

} // namespace
} // namespace overlay
