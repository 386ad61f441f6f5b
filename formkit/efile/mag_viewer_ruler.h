// The e-file viewer's column ruler: the bitmap with a tick for every column
// of a record and the column number above column 1 and every tenth column,
// and the paint box that shows the part of it the record list has scrolled
// to.
//
// Qt's user-interface thread only.
#pragma once

#include <QPixmap>
#include <QWidget>

class QFont;
class QPaintEvent;

namespace formkit {

// The tick heights in pixels: numbered columns, every fifth other column,
// the rest.
inline constexpr int kRulerNumberedTick = 15;
inline constexpr int kRulerFifthTick = 10;
inline constexpr int kRulerTick = 5;

// The x of column `column` (1-based) for characters `charWidth` wide.
constexpr int RulerColumnX(int column, int charWidth) { return charWidth * (column - 1) + charWidth / 2 + 2; }

// The ruler of `columns` columns for `recordLength` characters of `font`:
// as wide as "X" times recordLength + 100 pixels and `height` high, on the
// button-face colour with a raised edge along its top, ticks standing on
// the bottom edge.
QPixmap DrawMagViewerRuler(const QFont& font, int recordLength, int columns, int height);

class MagViewerRuler final : public QWidget {
public:
    explicit MagViewerRuler(QWidget* parent = nullptr);
    // Shows `bitmap` from x `offset` on.
    void ShowPart(const QPixmap* bitmap, int offset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap* bitmap_ = nullptr;
    int offset_ = 0;
};

} // namespace formkit
