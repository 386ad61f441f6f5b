// The preview's page area: the sheet widget inside the scroll area, the
// zoom and fit mode, and the one-line scrolls (report_preview_page_view.h).
#include "clients/reports/report_preview_page_view.h"

#include "clients/reports/report_page_painter.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <utility>

namespace clients {
namespace report_preview_page_view {
namespace {

// The grey round the page.
constexpr QRgb kReportPageBackground = 0xFF808080;

} // namespace
} // namespace report_preview_page_view

// The widget the scroll area scrolls: the page and its margin.
class ReportPageView::Sheet final : public QWidget {
public:
    explicit Sheet(ReportPageView& view) : QWidget(nullptr), view_(view) {
        setObjectName(QStringLiteral("ReportPageSheet"));
        // Qt does not erase the background of an opaque widget, so paintEvent has to fill the
        // whole exposed area itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QSize PageSize() const {
        return ReportPagePixelSize(view_.ShownPage(), ReportPixelsPerPoint(view_.zoom_));
    }
    void Measure() {
        const QSize page = PageSize();
        // The margin counts on both sides: a page of 800 x 1000 pixels makes a sheet of 820 x
        // 1020.
        resize(page.width() + 2 * kPageMargin, page.height() + 2 * kPageMargin);
        // A resize to the same size paints nothing, so a new page of equal size needs this
        // explicit update.
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor::fromRgba(report_preview_page_view::kReportPageBackground));
        const report::GeneratedPage* page =
            view_.pageNumber_ > 0 && view_.page_ ? view_.page_(view_.pageNumber_) : nullptr;
        if (page == nullptr) return;
        PaintReportPage(painter, *page, ReportPixelsPerPoint(view_.zoom_), QPointF(kPageMargin, kPageMargin));
    }

    void mousePressEvent(QMouseEvent* event) override {
        // Positions are relative to the sheet, so scrolling needs no correction. Clicks on the
        // margin fall through to the base class.
        const QRect page(QPoint(kPageMargin, kPageMargin), PageSize());
        if (page.contains(event->position().toPoint()) && view_.OnPageClick) {
            view_.OnPageClick(event->button());
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }

private:
    ReportPageView& view_;
};

// The starting zoom is clamped, unlike in SetZoom: 1 becomes 2 and 5000 becomes 2000.
ReportPageView::ReportPageView(PageLookup page, int32_t zoom, QWidget* parent)
    : QScrollArea(parent), page_(std::move(page)),
      zoom_(std::clamp(zoom, kMinimumZoom, kMaximumZoom)) {
    setObjectName(QStringLiteral("QRPreview"));
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The sheet must keep the size Measure gives it; a resizable widget would be stretched to the
    // view.
    setWidgetResizable(false);
    QPalette grey = viewport()->palette();
    grey.setColor(QPalette::Window, QColor::fromRgba(report_preview_page_view::kReportPageBackground));
    viewport()->setPalette(grey);
    viewport()->setAutoFillBackground(true);
    auto sheet = std::make_unique<Sheet>(*this);
    sheet_ = sheet.get();
    setWidget(sheet.release()); // the scroll area owns its widget
    sheet_->Measure();
}

const report::GeneratedPage& ReportPageView::ShownPage() const {
    static const report::GeneratedPage kLetterPage{};
    const report::GeneratedPage* page = pageNumber_ > 0 && page_ ? page_(pageNumber_) : nullptr;
    return page != nullptr ? *page : kLetterPage;
}

void ReportPageView::SetZoom(int32_t zoom) {
    if (zoom < kMinimumZoom || zoom > kMaximumZoom) return;
    // Fit mode ends before the zooms are compared, so choosing the zoom already shown still stops
    // it from following the width. A zoom out of range has returned by then and leaves the mode
    // alone.
    fitWidth_ = false;
    if (zoom == zoom_) return;
    zoom_ = zoom;
    ApplyZoom();
}

void ReportPageView::ZoomToFit() {
    fitWidth_ = true;
    const int32_t zoom = FitZoom();
    if (zoom == zoom_) return;
    zoom_ = zoom;
    ApplyZoom();
}

int32_t ReportPageView::FitZoom() const {
    // A view narrower than its margins counts as one pixel, so the room is never zero or negative.
    const double room = std::max(1, viewport()->width() - 2 * kPageMargin);
    const double pageAt100 = ShownPage().Width * ReportPixelsPerPoint(100);
    if (pageAt100 <= 0) return zoom_;
    // A view 820 wide has room for 800, and a page 1000 wide at 100 percent gives zoom 80. The
    // cast rounds down, so rounding never makes the page wider than the room.
    return std::clamp(static_cast<int32_t>(room * 100.0 / pageAt100), kMinimumZoom, kMaximumZoom);
}

void ReportPageView::ApplyZoom() { sheet_->Measure(); }

void ReportPageView::SetPageNumber(int32_t number) {
    // The same number does nothing, not even scroll, so a page whose content has changed has to go
    // through PageChanged.
    if (number == pageNumber_) return;
    pageNumber_ = number;
    PageChanged();
    verticalScrollBar()->setValue(0);
}

void ReportPageView::PageChanged() {
    // Pages can differ in width, so the fit is worked out anew before Measure uses the zoom.
    if (fitWidth_) zoom_ = FitZoom();
    sheet_->Measure();
}

void ReportPageView::ScrollLine(int key) {
    switch (key) {
    case Qt::Key_Left:
        // triggerAction moves by the bar's own single step and stops at the ends of its range.
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Up:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        break;
    }
}

void ReportPageView::resizeEvent(QResizeEvent* event) {
    // The base class comes first, so that FitZoom reads the viewport after its layout.
    QScrollArea::resizeEvent(event);
    if (fitWidth_) {
        const int32_t zoom = FitZoom();
        // An unchanged zoom skips Measure, so the sheet is not resized again from within a resize.
        if (zoom != zoom_) {
            zoom_ = zoom;
            ApplyZoom();
        }
    }
}

} // namespace clients
