// The colour grid, the colour combo and the hint corner glyphs of the
// preferences dialog (see preferences_dialog_widgets.h).
#include "shell/preferences/preferences_dialog_widgets.h"

#include "platform/widgets/qt_text.h"
#include "shell/focus_color.h"
#include "shell/preferences/preferences_storage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace shell {

namespace {

// Turns mouse and key input into colour choices and paints the controls that show them. In the
// grid, a click or key resolves to a cell index and ends in Pick, which stores the index,
// schedules a repaint and then calls OnChange; the index setters store and repaint without that
// call. The combo keeps its colour integer as item data, so selecting and reading a colour both go
// through that data and not through the name. Colours stay program integers until something is
// drawn, when ProgramColorToQColor resolves them against a palette.
constexpr int kColorGridColumns = 4;
constexpr int kColorGridCell = 30;
constexpr int32_t kSystemColorWindow = -16777211;

// Black or white, whichever reads better on `background`.
QColor ColorGridMarkerColor(const QColor& background) {
    // The weights add up to 1000, so the result stays in 0..255. Pure red gives 255 * 299 / 1000 =
    // 76 and a white marker, lime gives 149 and a black one; mid gray gives exactly 128 and still
    // counts as dark.
    const int luminance = (background.red() * 299 + background.green() * 587 + background.blue() * 114) / 1000;
    return luminance > 128 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

int ColorGridIndexOf(int32_t color) {
    // Starting at 0 makes an unknown colour look like black, so a caller cannot tell the two apart
    // by the index.
    int found = 0;
    for (size_t i = 0; i < kColorGridColors.size(); ++i)
        if (kColorGridColors[i] == color) found = static_cast<int>(i);
    return found;
}

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent) {
    // Strong focus lets both Tab and a click focus the grid; without focus keyPressEvent would get
    // no keys.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TColorGrid::SetForegroundIndex(int index) {
    // ForegroundColor indexes the colour array without a check, so an index outside it must not
    // get into foreground_.
    if (index < 0 || index >= static_cast<int>(kColorGridColors.size())) return;
    foreground_ = index;
    update();
}

void TColorGrid::SetBackgroundIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kColorGridColors.size())) return;
    background_ = index;
    update();
}

// The one-pixel inset on each side leaves a gap between neighbours. Index 6 is column 2, row 1 and
// gives a 28 by 28 rectangle at (61, 31). The index is not checked here.
QRect TColorGrid::CellRect(int index) const {
    return QRect((index % kColorGridColumns) * kColorGridCell + 1, (index / kColorGridColumns) * kColorGridCell + 1,
                 kColorGridCell - 2, kColorGridCell - 2);
}

int TColorGrid::CellAt(const QPoint& point) const {
    // Has to come before the divisions: integer division rounds towards zero, so x = -5 would
    // otherwise land in column 0.
    if (point.x() < 0 || point.y() < 0) return -1;
    const int column = point.x() / kColorGridCell;
    const int row = point.y() / kColorGridCell;
    if (column >= kColorGridColumns || row >= static_cast<int>(kColorGridColors.size()) / kColorGridColumns) return -1;
    // Whole 30-pixel cells count, including the gaps CellRect leaves. Point (65, 40) is column 2,
    // row 1, hence cell 6.
    return row * kColorGridColumns + column;
}

QSize TColorGrid::sizeHint() const {
    return {kColorGridColumns * kColorGridCell,
            static_cast<int>(kColorGridColors.size()) / kColorGridColumns * kColorGridCell};
}

QSize TColorGrid::minimumSizeHint() const { return sizeHint(); }

void TColorGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    const bool enabled = isEnabled();
    QFont marker = font();
    marker.setBold(true);
    painter.setFont(marker);
    for (int i = 0; i < static_cast<int>(kColorGridColors.size()); ++i) {
        const QRect cell = CellRect(i);
        QColor fill = ProgramColorToQColor(kColorGridColors[static_cast<size_t>(i)], colors);
        // Disabled cells keep their hue but lose three quarters of their saturation, and their
        // lightness is squeezed into 96..223: black becomes 96, white 223. The marker colour below
        // is chosen from this changed fill.
        if (!enabled) fill = QColor::fromHsl(fill.hslHue(), fill.hslSaturation() / 4, fill.lightness() / 2 + 96);
        painter.fillRect(cell, fill);
        painter.setPen(colors.color(QPalette::Mid));
        // drawRect with a thin pen covers one pixel more than the rectangle's width and height, so
        // the frame is shrunk to stay inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        QString text;
        if (i == foreground_) text = QStringLiteral("FG");
        // Relies on the foreground test having run first: a text already set means both choices
        // share this cell, which then shows "FB".
        if (i == background_) text = text.isEmpty() ? QStringLiteral("BG") : QStringLiteral("FB");
        if (!text.isEmpty()) {
            painter.setPen(ColorGridMarkerColor(fill));
            painter.drawText(cell, Qt::AlignCenter, text);
        }
    }
    if (hasFocus()) {
        painter.setPen(QPen(colors.color(QPalette::Highlight), 2));
        painter.drawRect(CellRect(current_).adjusted(1, 1, -1, -1));
    }
}

void TColorGrid::mousePressEvent(QMouseEvent* event) {
    const int cell = CellAt(event->position().toPoint());
    if (cell < 0) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // Set before Pick, so an OnChange handler that asks CurrentIndex sees the clicked cell.
    // Buttons other than left and right just move the current cell.
    current_ = cell;
    if (event->button() == Qt::LeftButton) Pick(true, cell);
    else if (event->button() == Qt::RightButton) Pick(false, cell);
    update();
}

void TColorGrid::keyPressEvent(QKeyEvent* event) {
    const int count = static_cast<int>(kColorGridColors.size());
    int next = current_;
    switch (event->key()) {
    case Qt::Key_F: Pick(true, current_); return;
    case Qt::Key_B: Pick(false, current_); return;
    // Left and Right step through the index, so Left from cell 4 goes to cell 3 at the end of the
    // row above. Up from cell 2 gives -2, which the range test below drops.
    case Qt::Key_Left: next = current_ - 1; break;
    case Qt::Key_Right: next = current_ + 1; break;
    case Qt::Key_Up: next = current_ - kColorGridColumns; break;
    case Qt::Key_Down: next = current_ + kColorGridColumns; break;
    // Other keys go to the base class, which lets the dialog handle keys such as Enter and Escape.
    default: QWidget::keyPressEvent(event); return;
    }
    if (next >= 0 && next < count) {
        current_ = next;
        update();
    }
}

void TColorGrid::Pick(bool foreground, int index) {
    if (foreground) foreground_ = index;
    else background_ = index;
    update();
    // Called last, so the handler reads the new choice, and also when the same cell is picked
    // again. The test is needed because calling an empty std::function throws.
    if (OnChange) OnChange();
}

const std::array<NamedColor, 19>& ColorComboColors() {
    // Static storage keeps the returned reference valid for the whole run. The first sixteen
    // entries repeat the order of kColorGridColors.
    static constexpr std::array<NamedColor, 19> kColors = {{
        {"Black", 0x000000},
        {"Maroon", 0x000080},
        {"Green", 0x008000},
        {"Olive", 0x008080},
        {"Navy", 0x800000},
        {"Purple", 0x800080},
        {"Teal", 0x808000},
        {"Gray", 0x808080},
        {"Silver", 0xC0C0C0},
        {"Red", 0x0000FF},
        {"Lime", 0x00FF00},
        {"Yellow", 0x00FFFF},
        {"Blue", 0xFF0000},
        {"Fuchsia", 0xFF00FF},
        {"Aqua", 0xFFFF00},
        {"White", 0xFFFFFF},
        {"Info Background", kSystemColorInfoBackground},
        {"Window", kSystemColorWindow},
        {"Window Text", kSystemColorWindowText},
    }};
    return kColors;
}

QIcon ColorSwatch(int32_t color, const QSize& size) {
    QPixmap picture(size);
    picture.fill(ProgramColorToQColor(color, QApplication::palette()));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(picture);
}

TColorCombo::TColorCombo(QWidget* parent) : QComboBox(parent) {
    // Must precede the loop, since AddColor draws each swatch at the current icon size.
    setIconSize(QSize(24, 12));
    for (const NamedColor& entry : ColorComboColors()) AddColor(entry.Name, entry.Color);
}

int TColorCombo::AddColor(std::string_view name, int32_t color) {
    // The colour is stored as a plain int, the same type SetColor wraps for findData, so that the
    // lookup can match.
    addItem(ColorSwatch(color, iconSize()), platform::ui::ToQString(name), QVariant(static_cast<int>(color)));
    return count() - 1;
}

void TColorCombo::SetColor(int32_t color) {
    int index = findData(QVariant(static_cast<int>(color)));
    // The added entry stays in the list: setting the same colour again finds it, while a different
    // unknown colour adds another "Custom".
    if (index < 0) index = AddColor("Custom", color);
    setCurrentIndex(index);
}

int32_t TColorCombo::Color() const {
    return currentIndex() < 0 ? kSystemColorInfoBackground : static_cast<int32_t>(currentData().toInt());
}

void TColorCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Draws the frame and arrow but not the label, which is what keeps the colour's name out of
    // the closed combo.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QRect swatch = field.adjusted(2, 3, -2, -3);
    // A very small combo can leave no room after the margins, and then nothing is filled.
    if (currentIndex() >= 0 && swatch.isValid()) {
        painter.fillRect(swatch, ProgramColorToQColor(Color(), palette()));
        painter.setPen(isEnabled() ? Qt::black : Qt::gray);
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
}

QIcon HintCornerGlyph(int corner) {
    constexpr int kSize = 16;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Any value outside 0..3 fails both tests and is drawn like corner 3, lower left.
    const bool top = corner == 0 || corner == 1;
    const bool right = corner == 0 || corner == 2;
    // The balloon is 13 by 9 and leaves room for the pointer above or below: it spans y 5.5 to
    // 14.5 with the pointer on top, 1.5 to 10.5 otherwise.
    const QRectF balloon(1.5, top ? 5.5 : 1.5, kSize - 3.0, kSize - 7.0);
    QPainterPath shape;
    shape.addRoundedRect(balloon, 3, 3);
    // The pointer: a small triangle from the balloon's edge to the corner.
    const double tipX = right ? kSize - 1.5 : 1.5;
    const double tipY = top ? 0.5 : kSize - 0.5;
    // One pixel inside the balloon, so that the two shapes overlap. For corner 3 the pointer runs
    // from (1.5, 15.5) to (8, 9.5) and (12, 9.5).
    const double edgeY = top ? balloon.top() + 1 : balloon.bottom() - 1;
    const double baseX = right ? kSize - 8.0 : 8.0;
    QPainterPath pointer;
    pointer.moveTo(tipX, tipY);
    pointer.lineTo(baseX, edgeY);
    pointer.lineTo(right ? baseX - 4 : baseX + 4, edgeY);
    pointer.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 255, 225));
    // Uniting the paths first gives one outline; drawn separately, a line would cross the joint
    // between balloon and pointer.
    painter.drawPath(shape.united(pointer));
    return QIcon(picture);
}

} // namespace shell
