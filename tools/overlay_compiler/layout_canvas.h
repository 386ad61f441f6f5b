// LayoutCanvas: what the form-image layout parser draws on. The parser
// checks a layout source and turns each directive into one call here; the
// metafile canvas writes the calls as an image, the tests record them.
// Coordinates are inches from the image's top-left corner, sizes in points
// where the layout language says so. One thread uses a canvas.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace overlay {

// A font the layout defines under its own name.
struct LayoutFont {
    std::string Name;
    std::string Face;   // Windows-1252
    double Points = 10; // character height
    bool Bold = false;
    bool Italic = false;
};

// The pen lines and outlines are drawn with; Points 0 draws no outline.
struct LayoutPen {
    double Points = 0.5;
    uint8_t Gray = 0;
};

// The fill of rectangles: none, or a gray level (0 black .. 255 white).
struct LayoutFill {
    bool None = true;
    uint8_t Gray = 0;
};

struct LayoutColor {
    uint8_t Red = 0, Green = 0, Blue = 0;
};

struct LayoutPoint {
    double X = 0, Y = 0;
};

enum class LayoutAlign : uint8_t { Left, Center, Right };

class LayoutCanvas {
public:
    virtual ~LayoutCanvas() = default;
    // The image's id and size in inches; the first call, once.
    virtual void Begin(std::string_view id, double width, double height) = 0;
    // A font a later Text names; names are unique within a layout.
    virtual void DefineFont(const LayoutFont& font) = 0;
    virtual void SetPen(const LayoutPen& pen) = 0;
    virtual void SetFill(const LayoutFill& fill) = 0;
    virtual void SetColor(const LayoutColor& color) = 0;
    virtual void Line(LayoutPoint from, LayoutPoint to) = 0;
    virtual void Rect(double x, double y, double width, double height) = 0;
    virtual void Polyline(std::span<const LayoutPoint> points) = 0;
    // Windows-1252 text with its base line at `at`.Y, aligned on `at`.X.
    virtual void Text(std::string_view font, LayoutAlign align, LayoutPoint at, std::string_view text) = 0;
};

} // namespace overlay
