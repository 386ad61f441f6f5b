// The colour controls of the preferences dialog: the 16-colour grid in
// which the focus colours are picked (a foreground and a background cell),
// and the colour combo of the hint colour, which shows a swatch and lists
// the colour names only while it is dropped down. Colours are the
// program's colour integers (0x00BBGGRR, or negative system colours).
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include <QComboBox>
#include <QIcon>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace shell {

// The grid's colours, in grid order (four rows of four): black, maroon,
// green, olive, navy, purple, teal, gray, silver, red, lime, yellow, blue,
// fuchsia, aqua, white.
inline constexpr std::array<int32_t, 16> kColorGridColors = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// The grid index of `color` as foreground and background are looked up:
// the last index whose colour equals it; 0 when none does.
int ColorGridIndexOf(int32_t color);

// The 16-colour grid. The left mouse button or "F" picks the foreground
// cell, the right button or "B" the background cell; the arrow keys move
// the current cell. The cells show "FG" and "BG".
class TColorGrid : public QWidget {
public:
    explicit TColorGrid(QWidget* parent = nullptr);

    int ForegroundIndex() const noexcept { return foreground_; }
    int BackgroundIndex() const noexcept { return background_; }
    int32_t ForegroundColor() const { return kColorGridColors[static_cast<size_t>(foreground_)]; }
    int32_t BackgroundColor() const { return kColorGridColors[static_cast<size_t>(background_)]; }
    // Index 0..15; others are ignored. Setting does not call OnChange.
    void SetForegroundIndex(int index);
    void SetBackgroundIndex(int index);
    // The cell the keys act on.
    int CurrentIndex() const noexcept { return current_; }

    // Called after the user picked a cell.
    std::function<void()> OnChange;

    // The cell under `point` (widget coordinates); -1 for none.
    int CellAt(const QPoint& point) const;
    // The rectangle of cell `index`.
    QRect CellRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Pick(bool foreground, int index);

    int foreground_ = 0;
    int background_ = 0;
    int current_ = 0;
};

// One entry of the hint colour combo.
struct NamedColor {
    std::string_view Name;
    int32_t Color;
};

// The colours the combo offers, in order: the 16 grid colours, then the
// system's tooltip background, window and window-text colours.
const std::array<NamedColor, 19>& ColorComboColors();

class TColorCombo : public QComboBox {
public:
    explicit TColorCombo(QWidget* parent = nullptr);

    // Selects `color`; one that is not offered is added as "Custom".
    void SetColor(int32_t color);
    int32_t Color() const;

protected:
    // Closed, the combo shows the swatch of its colour only.
    void paintEvent(QPaintEvent* event) override;

private:
    int AddColor(std::string_view name, int32_t color);
};

// The swatch picture of `color` (system colours resolved through the
// application's palette).
QIcon ColorSwatch(int32_t color, const QSize& size);

// The glyph of a hint corner button: a balloon with its pointer at the
// corner of `corner` (0 upper right, 1 upper left, 2 lower right, 3 lower
// left).
QIcon HintCornerGlyph(int corner);

} // namespace shell
