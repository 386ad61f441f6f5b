// The form-image writer: records in call order, the header's totals at the
// end. The byte layout of each record is in metafile_writer.h.
#include "platform/print/metafile_writer.h"

#include "platform/text/code_page.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

namespace platform::print {
namespace {

constexpr uint32_t kWriterEofSize = 20;
constexpr uint32_t kWriterTextHeaderSize = 76;
constexpr uint32_t kWriterFaceUnits = 32;
constexpr uint32_t kWriterGraphicsCompatible = 1;

uint32_t WriterPadded(uint32_t size) { return (size + 3u) & ~3u; }

int32_t WriterRound(double value) {
    if (!(value > -2e9 && value < 2e9)) throw EMetafileWriteError("Metafile coordinate out of range");
    return static_cast<int32_t>(std::lround(value));
}

} // namespace

MetafileWriter::MetafileWriter(double widthInches, double heightInches) {
    if (!(widthInches > 0) || !(heightInches > 0) || widthInches > 100 || heightInches > 100)
        throw EMetafileWriteError("Metafile size out of range");
    frameWidth_ = WriterRound(widthInches * 2540.0);
    frameHeight_ = WriterRound(heightInches * 2540.0);
    bytes_.reserve(4096);
    bytes_.resize(kWrittenHeaderSize, 0);
    records_ = 1;
}

void MetafileWriter::CheckOpen() const {
    if (finished_) throw EMetafileWriteError("Metafile already finished");
}

void MetafileWriter::Begin(uint32_t type, uint32_t size) {
    CheckOpen();
    Put32(type);
    Put32(size);
    ++records_;
}

void MetafileWriter::Put32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
}

void MetafileWriter::PutFloat(float value) { Put32(std::bit_cast<uint32_t>(value)); }

void MetafileWriter::PutTransform(const MetafileXForm& transform) {
    for (float value : {transform.M11, transform.M12, transform.M21, transform.M22, transform.Dx, transform.Dy})
        PutFloat(value);
}

void MetafileWriter::Patch32(size_t offset, uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes_[offset + k] = static_cast<uint8_t>(value >> (8 * k));
}

uint32_t MetafileWriter::AllocateHandle() {
    for (uint32_t index = 1; index < handleUsed_.size(); ++index) {
        if (!handleUsed_[index]) {
            handleUsed_[index] = true;
            return index;
        }
    }
    if (handleUsed_.size() >= 0xFFFF) throw EMetafileWriteError("Metafile handle table full");
    handleUsed_.push_back(true);
    penWidths_.push_back(-1);
    fontHeights_.push_back(-1);
    return static_cast<uint32_t>(handleUsed_.size() - 1);
}

// Widens the bounds by the device point of world point (x, y), `margin`
// pixels around it.
void MetafileWriter::Extend(double x, double y, double margin) {
    const MetafileXForm& t = state_.Transform;
    const double dx = x * t.M11 + y * t.M21 + t.Dx;
    const double dy = x * t.M12 + y * t.M22 + t.Dy;
    const int32_t left = WriterRound(std::floor(dx - margin));
    const int32_t top = WriterRound(std::floor(dy - margin));
    const int32_t right = WriterRound(std::ceil(dx + margin));
    const int32_t bottom = WriterRound(std::ceil(dy + margin));
    if (!hasBounds_) {
        boundsLeft_ = left, boundsTop_ = top, boundsRight_ = right, boundsBottom_ = bottom;
        hasBounds_ = true;
        return;
    }
    boundsLeft_ = std::min(boundsLeft_, left);
    boundsTop_ = std::min(boundsTop_, top);
    boundsRight_ = std::max(boundsRight_, right);
    boundsBottom_ = std::max(boundsBottom_, bottom);
}

void MetafileWriter::ExtendRect(double left, double top, double right, double bottom) {
    Extend(left, top, 0);
    Extend(right, top, 0);
    Extend(left, bottom, 0);
    Extend(right, bottom, 0);
}

// The bounds field of a polyline record (world coordinates, as drawn).
void MetafileWriter::PutBoundsOf(std::span<const MetafilePointL> points) {
    int32_t left = 0, top = 0, right = -1, bottom = -1;
    for (size_t k = 0; k < points.size(); ++k) {
        const MetafilePointL& p = points[k];
        if (k == 0) {
            left = right = p.X;
            top = bottom = p.Y;
        }
        left = std::min(left, p.X), right = std::max(right, p.X);
        top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
    }
    for (int32_t value : {left, top, right, bottom}) PutInt(value);
}

uint32_t MetafileWriter::CreatePen(uint32_t style, int32_t width, uint32_t colorRef) {
    CheckOpen();
    const uint32_t index = AllocateHandle();
    penWidths_[index] = (style & 0xF) == kPenStyleNull ? 0 : std::max(width, 1);
    fontHeights_[index] = -1;
    Begin(kEmrCreatePen, 28);
    Put32(index);
    Put32(style);
    PutInt(width);
    PutInt(0);
    Put32(colorRef);
    return index;
}

uint32_t MetafileWriter::CreateBrush(uint32_t style, uint32_t colorRef, uint32_t hatch) {
    CheckOpen();
    const uint32_t index = AllocateHandle();
    penWidths_[index] = -1;
    fontHeights_[index] = -1;
    Begin(kEmrCreateBrushIndirect, 24);
    Put32(index);
    Put32(style);
    Put32(colorRef);
    Put32(hatch);
    return index;
}

uint32_t MetafileWriter::CreateFont(const MetafileFont& font) {
    CheckOpen();
    const std::u16string face = AnsiToWide(font.Face);
    if (face.size() >= kWriterFaceUnits) throw EMetafileWriteError("Font face name too long: " + font.Face);
    if (font.Height <= 0) throw EMetafileWriteError("Font height must be positive: " + font.Face);
    const uint32_t index = AllocateHandle();
    penWidths_[index] = -1;
    fontHeights_[index] = font.Height;
    Begin(kEmrExtCreateFontIndirectW, 12 + 92);
    Put32(index);
    PutInt(-font.Height); // character height
    PutInt(0);            // width: the face's own
    PutInt(0);            // escapement
    PutInt(0);            // orientation
    PutInt(font.Weight);
    bytes_.push_back(font.Italic ? 1 : 0);
    bytes_.push_back(0); // underline
    bytes_.push_back(0); // strike-out
    bytes_.push_back(font.CharSet);
    bytes_.push_back(0); // out precision: default
    bytes_.push_back(0); // clip precision: default
    bytes_.push_back(0); // quality: default
    bytes_.push_back(0); // pitch and family: default
    for (uint32_t k = 0; k < kWriterFaceUnits; ++k) {
        const char16_t unit = k < face.size() ? face[k] : u'\0';
        bytes_.push_back(static_cast<uint8_t>(unit));
        bytes_.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return index;
}

void MetafileWriter::SelectObject(uint32_t index) {
    CheckOpen();
    if (index == 0 || index >= handleUsed_.size() || !handleUsed_[index])
        throw EMetafileWriteError("No metafile object " + std::to_string(index));
    if (penWidths_[index] >= 0) state_.PenWidth = penWidths_[index];
    if (fontHeights_[index] >= 0) state_.FontHeight = fontHeights_[index];
    Begin(kEmrSelectObject, 12);
    Put32(index);
}

void MetafileWriter::SelectStockObject(uint32_t stock) {
    CheckOpen();
    if (stock >= kStockObjectBit) throw EMetafileWriteError("No stock object " + std::to_string(stock));
    if (stock == kStockNullPen) state_.PenWidth = 0;
    if (stock == kStockBlackPen || stock == kStockWhitePen) state_.PenWidth = 1;
    Begin(kEmrSelectObject, 12);
    Put32(kStockObjectBit | stock);
}

void MetafileWriter::DeleteObject(uint32_t index) {
    CheckOpen();
    if (index == 0 || index >= handleUsed_.size() || !handleUsed_[index])
        throw EMetafileWriteError("No metafile object " + std::to_string(index));
    handleUsed_[index] = false;
    Begin(kEmrDeleteObject, 12);
    Put32(index);
}

void MetafileWriter::SetBkMode(uint32_t mode) {
    Begin(kEmrSetBkMode, 12);
    Put32(mode);
}

void MetafileWriter::SetTextAlign(uint32_t flags) {
    Begin(kEmrSetTextAlign, 12);
    Put32(flags);
    state_.Align = flags;
}

void MetafileWriter::SetTextColor(uint32_t colorRef) {
    Begin(kEmrSetTextColor, 12);
    Put32(colorRef);
}

void MetafileWriter::SaveDC() {
    Begin(kEmrSaveDC, 8);
    saved_.push_back(state_);
}

void MetafileWriter::RestoreDC(int32_t relative) {
    CheckOpen();
    if (relative >= 0 || static_cast<size_t>(-static_cast<int64_t>(relative)) > saved_.size())
        throw EMetafileWriteError("No saved metafile state " + std::to_string(relative));
    Begin(kEmrRestoreDC, 12);
    PutInt(relative);
    state_ = saved_[saved_.size() - static_cast<size_t>(-static_cast<int64_t>(relative))];
    saved_.resize(saved_.size() - static_cast<size_t>(-static_cast<int64_t>(relative)));
}

void MetafileWriter::SetWorldTransform(const MetafileXForm& transform) {
    Begin(kEmrSetWorldTransform, 32);
    PutTransform(transform);
    state_.Transform = transform;
}

void MetafileWriter::ModifyWorldTransform(const MetafileXForm& transform, uint32_t mode) {
    CheckOpen();
    if (mode < kMwtIdentity || mode > kMwtSet)
        throw EMetafileWriteError("Unknown world transform mode " + std::to_string(mode));
    Begin(kEmrModifyWorldTransform, 36);
    PutTransform(transform);
    Put32(mode);
    const MetafileXForm current = state_.Transform;
    // Row vectors: a point p maps to p * M; left-multiplying puts `transform`
    // first.
    auto multiply = [](const MetafileXForm& a, const MetafileXForm& b) {
        MetafileXForm r;
        r.M11 = a.M11 * b.M11 + a.M12 * b.M21;
        r.M12 = a.M11 * b.M12 + a.M12 * b.M22;
        r.M21 = a.M21 * b.M11 + a.M22 * b.M21;
        r.M22 = a.M21 * b.M12 + a.M22 * b.M22;
        r.Dx = a.Dx * b.M11 + a.Dy * b.M21 + b.Dx;
        r.Dy = a.Dx * b.M12 + a.Dy * b.M22 + b.Dy;
        return r;
    };
    switch (mode) {
    case kMwtIdentity: state_.Transform = MetafileXForm{}; break;
    case kMwtLeftMultiply: state_.Transform = multiply(transform, current); break;
    case kMwtRightMultiply: state_.Transform = multiply(current, transform); break;
    default: state_.Transform = transform; break;
    }
}

void MetafileWriter::MoveTo(int32_t x, int32_t y) {
    Begin(kEmrMoveToEx, 16);
    PutInt(x);
    PutInt(y);
    position_ = {x, y};
}

void MetafileWriter::LineTo(int32_t x, int32_t y) {
    Begin(kEmrLineTo, 16);
    PutInt(x);
    PutInt(y);
    if (state_.PenWidth > 0) {
        const double margin = state_.PenWidth / 2.0;
        Extend(position_.X, position_.Y, margin);
        Extend(x, y, margin);
    }
    position_ = {x, y};
}

void MetafileWriter::Polyline(std::span<const MetafilePointL> points) {
    CheckOpen();
    if (points.size() > 0xFFFFFF) throw EMetafileWriteError("Too many polyline points");
    Begin(kEmrPolyline, 28 + 8 * static_cast<uint32_t>(points.size()));
    PutBoundsOf(points);
    Put32(static_cast<uint32_t>(points.size()));
    for (const MetafilePointL& p : points) {
        PutInt(p.X);
        PutInt(p.Y);
    }
    if (state_.PenWidth > 0)
        for (const MetafilePointL& p : points) Extend(p.X, p.Y, state_.PenWidth / 2.0);
}

void MetafileWriter::Polyline16(std::span<const MetafilePointL> points) {
    CheckOpen();
    if (points.size() > 0xFFFFFF) throw EMetafileWriteError("Too many polyline points");
    for (const MetafilePointL& p : points) {
        if (p.X < std::numeric_limits<int16_t>::min() || p.X > std::numeric_limits<int16_t>::max() ||
            p.Y < std::numeric_limits<int16_t>::min() || p.Y > std::numeric_limits<int16_t>::max())
            throw EMetafileWriteError("Polyline point beyond 16 bits");
    }
    Begin(kEmrPolyline16, 28 + 4 * static_cast<uint32_t>(points.size()));
    PutBoundsOf(points);
    Put32(static_cast<uint32_t>(points.size()));
    for (const MetafilePointL& p : points) {
        Put32((static_cast<uint32_t>(static_cast<uint16_t>(p.X))) |
              (static_cast<uint32_t>(static_cast<uint16_t>(p.Y)) << 16));
    }
    if (state_.PenWidth > 0)
        for (const MetafilePointL& p : points) Extend(p.X, p.Y, state_.PenWidth / 2.0);
}

void MetafileWriter::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Begin(kEmrRectangle, 24);
    for (int32_t value : {left, top, right, bottom}) PutInt(value);
    const double margin = state_.PenWidth / 2.0;
    ExtendRect(std::min(left, right) - margin, std::min(top, bottom) - margin,
               std::max(left, right) - 1 + margin, std::max(top, bottom) - 1 + margin);
}

void MetafileWriter::TextOut(int32_t x, int32_t y, std::string_view text) {
    CheckOpen();
    const std::u16string wide = AnsiToWide(text);
    const uint32_t chars = static_cast<uint32_t>(wide.size());
    const uint32_t size = WriterPadded(kWriterTextHeaderSize + 2 * chars);
    // The estimated extent of the text around its reference point.
    const double height = state_.FontHeight;
    const double width = 0.6 * height * chars;
    double left = x, top = y;
    switch (state_.Align & 6u) {
    case kTaRight: left = x - width; break;
    case kTaCenter: left = x - width / 2; break;
    default: break;
    }
    switch (state_.Align & 24u) {
    case kTaBaseline: top = y - 0.8 * height; break;
    case kTaBottom: top = y - height; break;
    default: break;
    }
    const bool drawn = chars > 0 && height > 0;
    Begin(kEmrExtTextOutW, size);
    if (drawn) {
        for (int32_t value : {WriterRound(std::floor(left)), WriterRound(std::floor(top)),
                              WriterRound(std::ceil(left + width)), WriterRound(std::ceil(top + height))})
            PutInt(value);
    } else {
        for (int32_t value : {0, 0, -1, -1}) PutInt(value);
    }
    Put32(kWriterGraphicsCompatible);
    PutFloat(static_cast<float>(100.0 * kReferenceMillimetersWidth / kReferenceDeviceWidth));
    PutFloat(static_cast<float>(100.0 * kReferenceMillimetersHeight / kReferenceDeviceHeight));
    PutInt(x);
    PutInt(y);
    Put32(chars);
    Put32(kWriterTextHeaderSize); // offString
    Put32(0);                     // fOptions
    for (int32_t value : {0, 0, -1, -1}) PutInt(value);
    Put32(0); // offDx: no spacing array
    for (char16_t unit : wide) {
        bytes_.push_back(static_cast<uint8_t>(unit));
        bytes_.push_back(static_cast<uint8_t>(unit >> 8));
    }
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    if (drawn) ExtendRect(left, top, left + width, top + height);
}

std::vector<uint8_t> MetafileWriter::Finish() {
    Begin(kEmrEof, kWriterEofSize);
    Put32(0);              // palette entries
    Put32(16);             // their offset
    Put32(kWriterEofSize); // size repeated
    finished_ = true;

    Patch32(0, kEmrHeader);
    Patch32(4, kWrittenHeaderSize);
    const int32_t bounds[4] = {hasBounds_ ? boundsLeft_ : 0, hasBounds_ ? boundsTop_ : 0,
                               hasBounds_ ? boundsRight_ : -1, hasBounds_ ? boundsBottom_ : -1};
    for (int k = 0; k < 4; ++k) Patch32(8 + 4 * k, static_cast<uint32_t>(bounds[k]));
    const int32_t frame[4] = {0, 0, frameWidth_, frameHeight_};
    for (int k = 0; k < 4; ++k) Patch32(24 + 4 * k, static_cast<uint32_t>(frame[k]));
    Patch32(40, 0x464D4520);
    Patch32(44, 0x10000);
    Patch32(48, static_cast<uint32_t>(bytes_.size()));
    Patch32(52, records_);
    Patch32(56, static_cast<uint32_t>(handleUsed_.size())); // 16 bits, reserved 0 above
    Patch32(72, kReferenceDeviceWidth);
    Patch32(76, kReferenceDeviceHeight);
    Patch32(80, kReferenceMillimetersWidth);
    Patch32(84, kReferenceMillimetersHeight);
    Patch32(100, kReferenceMicrometersWidth);
    Patch32(104, kReferenceMicrometersHeight);
    std::vector<uint8_t> result;
    result.swap(bytes_);
    return result;
}

} // namespace platform::print
