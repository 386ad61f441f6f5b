// ReportPageView: the page area of the report preview ("QRPreview"): a
// scroll area showing one page of a report at a zoom in percent, drawn by
// report_page_painter.h on a grey background. It asks for the page to show
// each time it paints (pages may still be added while it shows them), so
// it holds no page of its own. A mouse click on the page is handed to the
// owner; the zoom can follow the width of the view ("fit").
//
// Qt's user-interface thread only.
#pragma once

#include "report/generated_page.h"

#include <QScrollArea>

#include <cstdint>
#include <functional>

namespace clients {

class ReportPageView final : public QScrollArea {
public:
    // The zooms the view takes; others are ignored.
    static constexpr int32_t kMinimumZoom = 2;
    static constexpr int32_t kMaximumZoom = 2000;
    // Logical pixels of grey round the page.
    static constexpr int kPageMargin = 10;

    // `page` answers page `number` (from 1), or nullptr when there is no
    // such page (yet); it is asked each time the view paints or measures.
    using PageLookup = std::function<const report::GeneratedPage*(int32_t number)>;

    ReportPageView(PageLookup page, int32_t zoom, QWidget* parent = nullptr);

    int32_t Zoom() const noexcept { return zoom_; }
    // Shows the page at `zoom` percent and leaves the fit mode; a zoom
    // below kMinimumZoom or above kMaximumZoom changes nothing.
    void SetZoom(int32_t zoom);
    // Zooms so that the page's width fills the view, and keeps doing so as
    // the view is resized, until SetZoom.
    void ZoomToFit();
    bool FitsWidth() const noexcept { return fitWidth_; }

    int32_t PageNumber() const noexcept { return pageNumber_; }
    // Shows page `number` (0: none) from its top.
    void SetPageNumber(int32_t number);
    // The page shown was added to or replaced: measure and paint it again.
    void PageChanged();

    // Scrolls one line left, right, up or down (Qt::Key_Left ... Key_Down;
    // other keys change nothing).
    void ScrollLine(int key);

    // A press of a mouse button on the page.
    std::function<void(Qt::MouseButton button)> OnPageClick;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Sheet;

    // The page shown, or the letter-size stand-in while there is none.
    const report::GeneratedPage& ShownPage() const;
    void ApplyZoom();
    int32_t FitZoom() const;

    PageLookup page_;
    int32_t zoom_;
    int32_t pageNumber_ = 0;
    bool fitWidth_ = false;
    Sheet* sheet_ = nullptr;
};

} // namespace clients
