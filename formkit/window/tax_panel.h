// TTaxPanel: the box of a tax form on screen. Every entry panel of a form
// window imitates the paper form with these boxes: the IRS caption in small
// red type at the top left, the box's edit inside. The box paints its own
// frame (chosen sides, colours and widths), its fill (a plain colour, or a
// hatch that marks a box as not applicable) and its caption, which it
// shrinks or shortens to fit (tax_panel_caption.h).
//
// Colours are the program's colour integers (0x00BBGGRR, or a system colour
// 0x80000000 + index resolved through the box's palette). Every setter
// stores its value and repaints only when the value changed.
//
// The client rectangle (ClientRect, and the contents margins that layouts
// use) is the box shrunk by one pixel on each side named in BorderSides, so
// child controls stay inside the outer line.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "formkit/window/tax_panel_caption.h"
#include "platform/ui/dialogs.h"

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

class QPaintEvent;
class QPainter;

namespace formkit {

// Colours of the designs.
inline constexpr int32_t kColorBlack = 0x00000000;
inline constexpr int32_t kColorMaroon = 0x00000080;
inline constexpr int32_t kColorRed = 0x000000FF;
inline constexpr int32_t kColorGray = 0x00808080;
inline constexpr int32_t kColorWhite = 0x00FFFFFF;
// The mask applied to the fill colour to get the hatch colour.
inline constexpr int32_t kHatchColorMask = 0x11111111;

enum TSide : uint8_t { sdLeft, sdTop, sdRight, sdBottom };

// A set of sides: bit 0 left, 1 top, 2 right, 3 bottom.
class TSides {
public:
    constexpr TSides() = default;
    constexpr TSides(std::initializer_list<TSide> sides) {
        for (TSide side : sides) bits_ = static_cast<uint8_t>(bits_ | (1U << side));
    }
    static constexpr TSides FromBits(uint8_t bits) {
        TSides sides;
        sides.bits_ = static_cast<uint8_t>(bits & 0x0F);
        return sides;
    }
    static constexpr TSides All() { return FromBits(0x0F); }
    constexpr bool Contains(TSide side) const { return (bits_ & (1U << side)) != 0; }
    constexpr uint8_t Bits() const { return bits_; }
    friend constexpr bool operator==(TSides, TSides) = default;

private:
    uint8_t bits_ = 0;
};

enum TFillMethod : uint8_t { fmNormal, fmPattern };
enum TVerticalAlignment : uint8_t { vaTop, vaCenter, vaBottom };
// The panel's horizontal caption alignment and its bevel kinds.
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TTaxPanel : public QWidget {
public:
    static constexpr int kDefaultWidth = 185;
    static constexpr int kDefaultHeight = 45;

    // A box with the defaults: all bevel sides, red border colour, no
    // border sides, plain fill, backward-diagonal hatch, caption at the
    // top, offsets 1 and 1, font size broadcast; no inner or outer bevel,
    // border width 1, bevel width 1, white, left-justified, 185 x 45,
    // "Arial" 8 point regular red.
    explicit TTaxPanel(QWidget* parent = nullptr);
    ~TTaxPanel() override;
    TTaxPanel(const TTaxPanel&) = delete;
    TTaxPanel& operator=(const TTaxPanel&) = delete;

    // The caption (Windows-1252).
    const std::string& Caption() const noexcept { return caption_; }
    void SetCaption(std::string_view caption);

    TSides BevelSides() const noexcept { return bevelSides_; }
    void SetBevelSides(TSides sides);
    int32_t BorderColor() const noexcept { return borderColor_; }
    void SetBorderColor(int32_t color);
    // Sides with a one-pixel black outer line.
    TSides BorderSides() const noexcept { return borderSides_; }
    void SetBorderSides(TSides sides);
    TFillMethod FillMethod() const noexcept { return fillMethod_; }
    void SetFillMethod(TFillMethod method);
    // The hatch of fmPattern.
    Qt::BrushStyle FillStyle() const noexcept { return fillStyle_; }
    void SetFillStyle(Qt::BrushStyle style);
    TVerticalAlignment VerticalAlignment() const noexcept { return verticalAlignment_; }
    void SetVerticalAlignment(TVerticalAlignment alignment);
    // Pixels added to the caption's left and top edges.
    int HorzTextOffset() const noexcept { return horzTextOffset_; }
    void SetHorzTextOffset(int offset);
    int VertTextOffset() const noexcept { return vertTextOffset_; }
    void SetVertTextOffset(int offset);
    // Labels inside the box take the caption's final font size.
    bool BroadcastFontSize() const noexcept { return broadcastFontSize_; }
    void SetBroadcastFontSize(bool broadcast);

    TAlignment Alignment() const noexcept { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TBevelCut BevelInner() const noexcept { return bevelInner_; }
    void SetBevelInner(TBevelCut bevel);
    TBevelCut BevelOuter() const noexcept { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    int BevelWidth() const noexcept { return bevelWidth_; }
    void SetBevelWidth(int width);
    int BorderWidth() const noexcept { return borderWidth_; }
    void SetBorderWidth(int width);
    // The fill colour.
    int32_t Color() const noexcept { return color_; }
    void SetColor(int32_t color);
    // The caption's font and colour.
    const platform::ui::FontChoice& Font() const noexcept { return font_; }
    void SetFont(const platform::ui::FontChoice& font);

    // The box less its border sides.
    QRect ClientRect() const;

    // What the last paint drew as caption: its final size and text;
    // std::nullopt when it drew none (fmPattern, or not painted yet).
    const std::optional<CaptionFit>& PaintedCaption() const noexcept { return paintedCaption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws the sides of `r` in `sides`: left and top in `topLeft`, right
    // and bottom in `bottomRight`, each one pixel wide along the
    // rectangle's edges (right and bottom just inside).
    void DrawSides(QPainter& painter, const QRect& r, int32_t topLeft, TSides sides, int32_t bottomRight);
    // `width` times DrawSides, shrinking `r` by one pixel on every side
    // after each.
    void DrawFrame(QPainter& painter, QRect& r, int32_t topLeft, TSides sides, int width, int32_t bottomRight);
    void DrawBevel(QPainter& painter, QRect& r, TBevelCut bevel);
    void DrawCaption(QPainter& painter, QRect r);
    void BroadcastCaptionSize(int pointSize);
    QColor ToColor(int32_t color) const;
    template <class T>
    void Change(T& field, const T& value);

    std::string caption_;
    TSides bevelSides_ = TSides::All();
    int32_t borderColor_ = kColorRed;
    TSides borderSides_;
    TFillMethod fillMethod_ = fmNormal;
    Qt::BrushStyle fillStyle_ = Qt::BDiagPattern;
    TVerticalAlignment verticalAlignment_ = vaTop;
    int horzTextOffset_ = 1;
    int vertTextOffset_ = 1;
    bool broadcastFontSize_ = true;
    TAlignment alignment_ = taLeftJustify;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 1;
    int32_t color_ = kColorWhite;
    platform::ui::FontChoice font_{.Name = "Arial", .Size = 8, .Color = static_cast<uint32_t>(kColorRed)};
    // The colour of the last line drawn: the pattern's outline takes it.
    int32_t penColor_ = kColorBlack;
    std::optional<CaptionFit> paintedCaption_;
};

} // namespace formkit
