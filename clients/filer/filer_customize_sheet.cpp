// The Customize page's sheet of paper and clickable labels (see
// filer_customize_sheet.h).
#include "clients/filer/filer_customize_sheet.h"

#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"

#include <QMouseEvent>
#include <QPalette>
#include <QResizeEvent>

#include <algorithm>

namespace clients {
namespace {

// The sheet's white margin and the gap between two boxes, in pixels.
constexpr int kCustomizeSheetMargin = 6;
// Taken off the lower edge of each box in Arrange, so the last box also ends this much above the
// bottom margin.
constexpr int kCustomizeSheetGap = 4;

} // namespace

FilerClickLabel::FilerClickLabel(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

void FilerClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the label that was pressed even if the pointer has left it. The rect
    // test therefore lets the user cancel a click by dragging away before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

FilerPaperSheet::FilerPaperSheet(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setFixedSize(kSheetWidth, kSheetHeight);
    // Without this Qt would not paint the palette's Window colour, and the sheet would show its
    // parent's background instead of white.
    setAutoFillBackground(true);
    QPalette paper = palette();
    paper.setColor(QPalette::Window, Qt::white);
    paper.setColor(QPalette::WindowText, Qt::black);
    setPalette(paper);
}

FilerClickLabel& FilerPaperSheet::AddBox(std::string_view caption, std::string_view objectName, int top, int rows) {
    auto* box = platform::ui::Named(new FilerClickLabel(this), objectName);
    box->setText(platform::ui::ToQString(caption));
    box->setFrameShape(QFrame::Box);
    box->setAlignment(Qt::AlignCenter);
    box->setWordWrap(true);
    boxes_.push_back({box, top, rows});
    // The sheet already has its fixed size, so the box is placed at once instead of waiting for a
    // resize event.
    Arrange(boxes_.back());
    return *box;
}

// Keeps the new rows in boxes_ as well as moving the label, so a later resize or RowsOf uses them.
// A label that is not on this sheet changes nothing.
void FilerPaperSheet::PlaceBox(QLabel& box, int top, int rows) {
    for (Placement& placement : boxes_) {
        if (placement.Box != &box) continue;
        placement.Top = top;
        placement.Rows = rows;
        Arrange(placement);
    }
}

std::pair<int, int> FilerPaperSheet::RowsOf(const QLabel& box) const {
    const auto found = std::find_if(boxes_.begin(), boxes_.end(),
                                    [&box](const Placement& placement) { return placement.Box == &box; });
    return found == boxes_.end() ? std::pair{-1, 0} : std::pair{found->Top, found->Rows};
}

void FilerPaperSheet::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    for (const Placement& placement : boxes_) Arrange(placement);
}

void FilerPaperSheet::Arrange(const Placement& placement) {
    const int inner = height() - 2 * kCustomizeSheetMargin;
    const int top = kCustomizeSheetMargin + inner * placement.Top / kSheetRows;
    // Both edges are computed from the sheet, multiplying before dividing, so rounding does not
    // add up and one box's bottom is the next one's top. At height 220 the inner height is 208:
    // rows 0 to 3 run from 6 to 75, rows 4 to 7 from 75 to 144. Less the gap, each box is 65
    // pixels tall.
    const int bottom = kCustomizeSheetMargin + inner * (placement.Top + placement.Rows) / kSheetRows;
    placement.Box->setGeometry(kCustomizeSheetMargin, top, width() - 2 * kCustomizeSheetMargin,
                               std::max(1, bottom - top - kCustomizeSheetGap));
}

} // namespace clients
