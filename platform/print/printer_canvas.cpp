// PrinterCanvas on PrintDocument (see printer_canvas.h): device pixels of
// the selected printer turned into points on a PDF page of the paper's size.
#include "platform/print/printer_canvas.h"

#include "platform/print/printer.h"

#include <cmath>
#include <utility>

namespace platform::print {
namespace {

constexpr double kCanvasPointsPerInch = 72.0;

int32_t CanvasRound(double value) { return static_cast<int32_t>(std::lround(value)); }

} // namespace

PrinterCanvas::PrinterCanvas(const Printer& printer, std::string file, std::string_view title,
                             ExistingFile existing) {
    dotsPerInchX_ = printer.DotsPerInchX();
    dotsPerInchY_ = printer.DotsPerInchY();
    int32_t paperWidth = printer.PhysicalWidth();
    int32_t paperHeight = printer.PhysicalHeight();
    offsetX_ = printer.PhysicalOffsetX();
    offsetY_ = printer.PhysicalOffsetY();
    pageWidth_ = printer.PageWidth();
    pageHeight_ = printer.PageHeight();
    landscape_ = printer.DeviceSettings().Orientation == DMORIENT_LANDSCAPE;
    if (landscape_) {
        // The page turned: what ran down the paper runs across it.
        std::swap(dotsPerInchX_, dotsPerInchY_);
        std::swap(paperWidth, paperHeight);
        std::swap(offsetX_, offsetY_);
        std::swap(pageWidth_, pageHeight_);
    }
    const PageSize size{paperWidth * kCanvasPointsPerInch / dotsPerInchX_,
                        paperHeight * kCanvasPointsPerInch / dotsPerInchY_};
    document_ = std::make_unique<PrintDocument>(DocumentKind::Pdf, std::move(file), title, size, 96.0, existing);
}

PrinterCanvas::~PrinterCanvas() = default;

int32_t PrinterCanvas::DotsPerInchX() const { return dotsPerInchX_; }
int32_t PrinterCanvas::DotsPerInchY() const { return dotsPerInchY_; }
int32_t PrinterCanvas::PageWidth() const { return pageWidth_; }
int32_t PrinterCanvas::PageHeight() const { return pageHeight_; }
int32_t PrinterCanvas::PhysicalOffsetX() const { return offsetX_; }
int32_t PrinterCanvas::PhysicalOffsetY() const { return offsetY_; }
bool PrinterCanvas::Landscape() const { return landscape_; }

PrinterCanvas::Rect PrinterCanvas::ClipRect() const { return Rect{0, 0, pageWidth_, pageHeight_}; }

void PrinterCanvas::NewPage() {
    if (ended_) return;
    document_->NewPage();
}

int32_t PrinterCanvas::PageCount() const { return document_->PageCount(); }

void PrinterCanvas::EndDoc() {
    if (ended_) return;
    ended_ = true;
    document_->Finish();
}

const std::string& PrinterCanvas::File() const noexcept { return document_->File(); }

void PrinterCanvas::SetFont(const CanvasFont& font) { font_ = font; }
const CanvasFont& PrinterCanvas::Font() const { return font_; }

void PrinterCanvas::SetTextAlign(uint32_t flags) { textAlign_ = flags; }
uint32_t PrinterCanvas::TextAlign() const { return textAlign_; }

double PrinterCanvas::PointX(double devicePixelX) const {
    return (offsetX_ + devicePixelX) * kCanvasPointsPerInch / dotsPerInchX_;
}

double PrinterCanvas::PointY(double devicePixelY) const {
    return (offsetY_ + devicePixelY) * kCanvasPointsPerInch / dotsPerInchY_;
}

void PrinterCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    if (ended_) return;
    const FontMetrics metrics = document_->Metrics(font_);
    double left = PointX(x);
    if ((textAlign_ & TA_CENTER) == TA_CENTER) {
        left -= document_->TextWidth(text, font_) / 2;
    } else if ((textAlign_ & TA_CENTER) == TA_RIGHT) {
        left -= document_->TextWidth(text, font_);
    }
    double baseline = PointY(y);
    if ((textAlign_ & TA_BASELINE) == TA_BOTTOM) {
        baseline -= metrics.Descent;
    } else if ((textAlign_ & TA_BASELINE) == TA_TOP) {
        baseline += metrics.Ascent;
    }
    document_->SetColor(0x000000);
    document_->DrawText(left, baseline, text, font_);
}

int32_t PrinterCanvas::TextWidth(std::string_view text) {
    return CanvasRound(document_->TextWidth(text, font_) * dotsPerInchX_ / kCanvasPointsPerInch);
}

int32_t PrinterCanvas::TextHeight(std::string_view) {
    const FontMetrics metrics = document_->Metrics(font_);
    return CanvasRound((metrics.Ascent + metrics.Descent) * dotsPerInchY_ / kCanvasPointsPerInch);
}

int32_t PrinterCanvas::FontDescent() {
    return CanvasRound(document_->Metrics(font_).Descent * dotsPerInchY_ / kCanvasPointsPerInch);
}

void PrinterCanvas::SetPen(uint32_t rgb, int32_t width) {
    penNull_ = false;
    penColor_ = rgb & 0xFFFFFF;
    penWidth_ = width < 1 ? 1 : width;
}

void PrinterCanvas::SetNullPen() { penNull_ = true; }

void PrinterCanvas::SetBrush(uint32_t rgb) {
    brushNull_ = false;
    brushColor_ = rgb & 0xFFFFFF;
}

void PrinterCanvas::SetNullBrush() { brushNull_ = true; }

void PrinterCanvas::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (ended_) return;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (!brushNull_) {
        document_->SetColor(brushColor_);
        document_->DrawRectangle(PointX(left), PointY(top), PointX(right) - PointX(left),
                                 PointY(bottom) - PointY(top), 0, true);
    }
    if (!penNull_) {
        // The outline's middle lies half a pen inside the edges, so the
        // whole pen stays within the rectangle.
        const double half = penWidth_ / 2.0;
        const double x1 = PointX(left + half), y1 = PointY(top + half);
        document_->SetColor(penColor_);
        document_->DrawRectangle(x1, y1, PointX(right - half) - x1, PointY(bottom - half) - y1,
                                 penWidth_ * kCanvasPointsPerInch / dotsPerInchX_, false);
    }
}

void PrinterCanvas::MoveTo(int32_t x, int32_t y) {
    penX_ = x;
    penY_ = y;
}

void PrinterCanvas::LineTo(int32_t x, int32_t y) {
    if (!ended_ && !penNull_) {
        // Through the middles of the pixels named.
        const double half = penWidth_ / 2.0;
        StrokeLine(penX_ + half, penY_ + half, x + half, y + half);
    }
    penX_ = x;
    penY_ = y;
}

void PrinterCanvas::StrokeLine(double x1, double y1, double x2, double y2) {
    document_->SetColor(penColor_);
    document_->DrawLine(PointX(x1), PointY(y1), PointX(x2), PointY(y2),
                        penWidth_ * kCanvasPointsPerInch / dotsPerInchX_);
}

PrintDocument& PrinterCanvas::Document() { return *document_; }

PageRect PrinterCanvas::ToPoints(const Rect& devicePixels) const {
    return PageRect{PointX(devicePixels.Left), PointY(devicePixels.Top),
                    (devicePixels.Right - devicePixels.Left) * kCanvasPointsPerInch / dotsPerInchX_,
                    (devicePixels.Bottom - devicePixels.Top) * kCanvasPointsPerInch / dotsPerInchY_};
}

} // namespace platform::print
