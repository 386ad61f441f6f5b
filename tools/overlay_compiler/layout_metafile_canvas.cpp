// The layout compiler's canvas: LayoutCanvas calls written as metafile
// records, with the pen, brush, font, alignment and colour selected only
// when they change.
#include "tools/overlay_compiler/layout_metafile_canvas.h"

#include "tools/overlay_compiler/layout_canvas.h"
#include "tools/overlay_compiler/layout_error.h"
#include "tools/overlay_compiler/layout_parser.h"

#include "platform/base/exception.h"
#include "platform/base/stream.h"
#include "platform/files/file_stream.h"
#include "platform/print/metafile_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <span>

namespace overlay {
namespace {

using platform::print::MetafileFont;
using platform::print::MetafilePointL;
using platform::print::MetafileWriter;

int32_t CanvasPixels(double inches) {
    return static_cast<int32_t>(std::lround(inches * platform::print::kReferencePixelsPerInch));
}

int32_t CanvasPointPixels(double points) {
    return static_cast<int32_t>(std::lround(points * platform::print::kReferencePixelsPerInch / 72.0));
}

uint32_t CanvasGray(uint8_t gray) { return platform::print::ColorRef(gray, gray, gray); }

class MetafileCanvas : public LayoutCanvas {
public:
    CompiledImage Finish() {
        if (!writer_) throw ELayoutError("no image to finish");
        image_.Bytes = writer_->Finish();
        return std::move(image_);
    }

    void Begin(std::string_view id, double width, double height) override {
        image_.Id = std::string(id);
        image_.Width = width;
        image_.Height = height;
        writer_ = std::make_unique<MetafileWriter>(width, height);
        writer_->SetBkMode(platform::print::kBkModeTransparent);
    }

    void DefineFont(const LayoutFont& font) override { fonts_[font.Name] = {font, std::nullopt}; }
    void SetPen(const LayoutPen& pen) override { pen_ = pen; }
    void SetFill(const LayoutFill& fill) override { fill_ = fill; }
    void SetColor(const LayoutColor& color) override {
        color_ = platform::print::ColorRef(color.Red, color.Green, color.Blue);
    }

    void Line(LayoutPoint from, LayoutPoint to) override {
        if (!UsePen()) return;
        writer_->MoveTo(CanvasPixels(from.X), CanvasPixels(from.Y));
        writer_->LineTo(CanvasPixels(to.X), CanvasPixels(to.Y));
    }

    void Rect(double x, double y, double width, double height) override {
        const bool outlined = UsePen();
        if (!outlined && fill_.None) return;
        UseBrush();
        writer_->Rectangle(CanvasPixels(x), CanvasPixels(y), CanvasPixels(x + width), CanvasPixels(y + height));
    }

    void Polyline(std::span<const LayoutPoint> points) override {
        if (!UsePen()) return;
        std::vector<MetafilePointL> pixels;
        pixels.reserve(points.size());
        for (const LayoutPoint& p : points) pixels.push_back({CanvasPixels(p.X), CanvasPixels(p.Y)});
        writer_->Polyline16(pixels);
    }

    void Text(std::string_view font, LayoutAlign align, LayoutPoint at, std::string_view text) override {
        auto found = fonts_.find(std::string(font));
        if (found == fonts_.end()) throw ELayoutError("unknown font '" + std::string(font) + "'");
        DefinedFont& defined = found->second;
        if (!defined.Handle) {
            MetafileFont metafileFont;
            metafileFont.Face = defined.Font.Face;
            metafileFont.Height = std::max(1, CanvasPointPixels(defined.Font.Points));
            metafileFont.Weight = defined.Font.Bold ? 700 : 400;
            metafileFont.Italic = defined.Font.Italic;
            defined.Handle = writer_->CreateFont(metafileFont);
        }
        if (selectedFont_ != defined.Handle) {
            writer_->SelectObject(*defined.Handle);
            selectedFont_ = defined.Handle;
        }
        uint32_t flags = platform::print::kTaBaseline;
        if (align == LayoutAlign::Center) flags |= platform::print::kTaCenter;
        if (align == LayoutAlign::Right) flags |= platform::print::kTaRight;
        if (textAlign_ != flags) {
            writer_->SetTextAlign(flags);
            textAlign_ = flags;
        }
        if (textColor_ != color_) {
            writer_->SetTextColor(color_);
            textColor_ = color_;
        }
        writer_->TextOut(CanvasPixels(at.X), CanvasPixels(at.Y), text);
        image_.Texts.emplace_back(text);
    }

private:
    struct DefinedFont {
        LayoutFont Font;
        std::optional<uint32_t> Handle;
    };

    // Selects the current pen; false when it draws no outline.
    bool UsePen() {
        const bool none = pen_.Points <= 0;
        const int32_t width = none ? 0 : std::max(1, CanvasPointPixels(pen_.Points));
        const uint32_t color = CanvasGray(pen_.Gray);
        if (!penSelected_ || penWidth_ != width || (!none && penColor_ != color)) {
            if (none) {
                writer_->SelectStockObject(platform::print::kStockNullPen);
            } else {
                const uint32_t handle = writer_->CreatePen(platform::print::kPenStyleSolid, width, color);
                writer_->SelectObject(handle);
                if (penHandle_) writer_->DeleteObject(*penHandle_);
                penHandle_ = handle;
            }
            if (none && penHandle_) {
                writer_->DeleteObject(*penHandle_);
                penHandle_.reset();
            }
            penSelected_ = true;
            penWidth_ = width;
            penColor_ = color;
        }
        return !none;
    }

    void UseBrush() {
        if (brushSelected_ && brushNone_ == fill_.None && (fill_.None || brushGray_ == fill_.Gray)) return;
        if (fill_.None) {
            writer_->SelectStockObject(platform::print::kStockNullBrush);
            if (brushHandle_) writer_->DeleteObject(*brushHandle_);
            brushHandle_.reset();
        } else {
            const uint32_t handle = writer_->CreateBrush(platform::print::kBrushStyleSolid, CanvasGray(fill_.Gray));
            writer_->SelectObject(handle);
            if (brushHandle_) writer_->DeleteObject(*brushHandle_);
            brushHandle_ = handle;
        }
        brushSelected_ = true;
        brushNone_ = fill_.None;
        brushGray_ = fill_.Gray;
    }

    CompiledImage image_;
    std::unique_ptr<MetafileWriter> writer_;
    std::map<std::string, DefinedFont> fonts_;
    LayoutPen pen_;
    LayoutFill fill_;
    uint32_t color_ = 0;

    bool penSelected_ = false;
    int32_t penWidth_ = 0;
    uint32_t penColor_ = 0;
    std::optional<uint32_t> penHandle_;
    bool brushSelected_ = false;
    bool brushNone_ = true;
    uint8_t brushGray_ = 0;
    std::optional<uint32_t> brushHandle_;
    std::optional<uint32_t> selectedFont_;
    uint32_t textAlign_ = 0; // the device's initial TA_LEFT | TA_TOP
    uint32_t textColor_ = 0; // black
};

} // namespace

CompiledImage CompileLayout(std::string_view source, std::string_view fileName) {
    MetafileCanvas canvas;
    ParseLayout(source, fileName, canvas);
    return canvas.Finish();
}

CompiledImage CompileLayoutFile(const std::string& path) {
    std::string source;
    try {
        platform::TFileStream stream(path, platform::fmOpenRead);
        const int64_t size = stream.GetSize();
        if (size > (1 << 24)) throw ELayoutError(path + ": too large for a layout");
        source.resize(static_cast<size_t>(size));
        if (size > 0) stream.ReadBuffer(source.data(), static_cast<int32_t>(size));
    } catch (const ELayoutError&) {
        throw;
    } catch (const platform::Exception& error) {
        throw ELayoutError(path + ": cannot be read (" + error.Message() + ")");
    }
    return CompileLayout(source, path);
}

} // namespace overlay
