// The form-image player (see metafile_player.h): the drawing state the
// records select, and each record of the subset drawn with cairo.
//
// Every drawing sets the context's matrix to world transform, then page
// mapping, then the context's own matrix at the start (points, or the
// picture's pixels), and draws in logical units. cairo keeps an error
// state for good once a call fails, which would spoil the rest of the
// document, so whatever could make a call fail (a transform without an
// inverse, a font too small or too large to scale, numbers that are not
// finite) is never handed to it: such a drawing is left out, as the
// device context would refuse it.
#include "platform/print/metafile_player.h"

#include "platform/print/metafile_fonts.h"
#include "platform/print/metafile_reader.h"
#include "platform/print/metafile_records.h"
#include "platform/text/code_page.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform::print {
namespace {

constexpr uint32_t kPlayerWhite = 0xFFFFFF;
constexpr double kPlayerPointsPerInch = 72.0;
constexpr double kPlayerHundredthsPerInch = 2540.0;
// The character height of a font record with height 0, in points.
constexpr double kPlayerDefaultFontPoints = 12.0;
// Limits of the matrices drawn through (see PlayerDrawable).
constexpr double kPlayerMostStretch = 1e6;
constexpr double kPlayerLeastStretch = 1e-6;
constexpr double kPlayerFarthest = 1e9;
// The width of a pen of width 0: the thinnest line a printer draws.
constexpr double kPlayerThinnestInches = 1.0 / 300.0;
// Character heights drawn, in device units (points or picture pixels):
// below the least nothing can be seen, above the most scaling fails.
constexpr double kPlayerLeastEm = 0.01;
constexpr double kPlayerMostEm = 10000.0;

using PlayerObject = std::variant<std::monostate, MetafilePen, MetafileBrush, MetafileLogFont>;

struct PlayerState {
    MetafilePen pen{0, 0, 0};
    MetafileBrush brush{0, kPlayerWhite, 0};
    MetafileLogFont font{0, 0, 0, 400, false, false, false, u"Arial"};
    uint32_t textAlign = kTaLeft | kTaTop;
    uint32_t textColor = 0;
    uint32_t bkColor = kPlayerWhite;
    uint32_t bkMode = kBkModeOpaque;
    cairo_matrix_t world{1, 0, 0, 1, 0, 0};
    MetafilePointL position;
};

// The value of a stock object, or nothing for one the player does not know.
PlayerObject PlayerStock(uint32_t number) {
    switch (number) {
    case kStockWhiteBrush: return MetafileBrush{0, kPlayerWhite, 0};
    case kStockLightGrayBrush: return MetafileBrush{0, 0xC0C0C0, 0};
    case kStockGrayBrush: return MetafileBrush{0, 0x808080, 0};
    case kStockDarkGrayBrush: return MetafileBrush{0, 0x404040, 0};
    case kStockBlackBrush: return MetafileBrush{0, 0, 0};
    case kStockNullBrush: return MetafileBrush{kBrushStyleNull, 0, 0};
    case kStockWhitePen: return MetafilePen{0, 0, kPlayerWhite};
    case kStockBlackPen: return MetafilePen{0, 0, 0};
    case kStockNullPen: return MetafilePen{kPenStyleNull, 0, 0};
    case kStockSystemFont:
    case kStockDeviceDefaultFont:
    case kStockDefaultGuiFont: return MetafileLogFont{0, 0, 0, 400, false, false, false, u"Arial"};
    default: return std::monostate{};
    }
}

cairo_matrix_t PlayerMatrix(const MetafileXForm& x) { return {x.M11, x.M12, x.M21, x.M22, x.Dx, x.Dy}; }

bool PlayerInvertible(const cairo_matrix_t& m) {
    cairo_matrix_t copy = m;
    return std::isfinite(m.x0) && std::isfinite(m.y0) && cairo_matrix_invert(&copy) == CAIRO_STATUS_SUCCESS;
}

// The largest and the smallest stretch of a matrix (its singular values).
struct PlayerStretch {
    double most, least;
};
PlayerStretch PlayerStretchOf(const cairo_matrix_t& m) {
    const double e = (m.xx + m.yy) / 2, f = (m.xx - m.yy) / 2;
    const double g = (m.yx + m.xy) / 2, h = (m.yx - m.xy) / 2;
    const double q = std::hypot(e, h), r = std::hypot(f, g);
    return {q + r, std::abs(q - r)};
}

// Whether cairo can draw through `m` (logical units to device units):
// finite, stretching no direction beyond kPlayerMostStretch nor below
// kPlayerLeastStretch, its origin within kPlayerFarthest. Far beyond what
// any form needs, and far inside what cairo's arithmetic takes.
bool PlayerDrawable(const cairo_matrix_t& m) {
    for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) {
        if (!std::isfinite(v)) return false;
    }
    const PlayerStretch stretch = PlayerStretchOf(m);
    return stretch.most <= kPlayerMostStretch && stretch.least >= kPlayerLeastStretch &&
           std::abs(m.x0) <= kPlayerFarthest && std::abs(m.y0) <= kPlayerFarthest;
}

void PlayerSource(cairo_t* cr, uint32_t color) {
    cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
}

// Keeps the context's state across the replay, an exception included.
class PlayerSaved {
public:
    explicit PlayerSaved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~PlayerSaved() { cairo_restore(cr_); }
    PlayerSaved(const PlayerSaved&) = delete;
    PlayerSaved& operator=(const PlayerSaved&) = delete;

private:
    cairo_t* cr_;
};

class Player {
public:
    Player(cairo_t* cr, const MetafileHeader& header, const PageRect& target, const MetafileTextFilter& filter)
        : cr_(cr), filter_(filter), objects_(header.Handles) {
        cairo_get_matrix(cr_, &page_);
        const MetafileRectL& frame = header.Frame;
        const double frameWidth = static_cast<double>(frame.Right) - frame.Left;
        const double frameHeight = static_cast<double>(frame.Bottom) - frame.Top;
        cairo_matrix_t mapping;
        cairo_matrix_init_scale(&mapping, header.HundredthsPerUnitX(), header.HundredthsPerUnitY());
        cairo_matrix_t toFrame;
        cairo_matrix_init_translate(&toFrame, -static_cast<double>(frame.Left), -static_cast<double>(frame.Top));
        cairo_matrix_multiply(&mapping, &mapping, &toFrame);
        cairo_matrix_t toTarget;
        cairo_matrix_init_scale(&toTarget, target.Width / frameWidth, target.Height / frameHeight);
        cairo_matrix_multiply(&mapping, &mapping, &toTarget);
        cairo_matrix_t offset;
        cairo_matrix_init_translate(&offset, target.X, target.Y);
        cairo_matrix_multiply(&mapping, &mapping, &offset);
        cairo_matrix_multiply(&page_, &mapping, &page_);
        drawing_ = PlayerDrawable(page_);
        unitsPerInch_ = kPlayerHundredthsPerInch / header.HundredthsPerUnitY();
    }

    void Play(const MetafileRecord& record) {
        std::visit([this](const auto& item) { On(item); }, record.Item);
    }

private:
    // Sets the context's matrix for drawing in logical units; false when
    // nothing can be drawn through it.
    bool UseLogicalUnits() {
        if (!drawing_) return false;
        cairo_matrix_t m;
        cairo_matrix_multiply(&m, &state_.world, &page_);
        if (!PlayerDrawable(m)) return false;
        cairo_set_matrix(cr_, &m);
        return true;
    }

    // Strokes the current path with the pen, if there is one.
    void Stroke() {
        const MetafilePen& pen = state_.pen;
        if ((pen.Style & 0x0F) == kPenStyleNull) {
            cairo_new_path(cr_);
            return;
        }
        const double width =
            pen.Width == 0 ? unitsPerInch_ * kPlayerThinnestInches : std::abs(static_cast<double>(pen.Width));
        cairo_set_line_width(cr_, width);
        PlayerSource(cr_, pen.Color);
        cairo_stroke(cr_);
    }

    void On(const MetafileUnknownRecord&) {}
    void On(const MetafileSetBkModeRecord& r) {
        if (r.Mode == kBkModeTransparent || r.Mode == kBkModeOpaque) state_.bkMode = r.Mode;
    }
    void On(const MetafileSetTextAlignRecord& r) { state_.textAlign = r.Flags; }
    void On(const MetafileSetTextColorRecord& r) { state_.textColor = r.Color; }
    void On(const MetafileSetBkColorRecord& r) { state_.bkColor = r.Color; }
    void On(const MetafileMoveToRecord& r) { state_.position = r.Point; }
    void On(const MetafileLineToRecord& r) {
        if (UseLogicalUnits()) {
            cairo_move_to(cr_, state_.position.X, state_.position.Y);
            cairo_line_to(cr_, r.Point.X, r.Point.Y);
            Stroke();
        }
        state_.position = r.Point;
    }
    void On(const MetafilePolylineRecord& r) {
        if (r.Count() < 2 || !UseLogicalUnits()) return;
        const MetafilePointL first = r.At(0);
        cairo_move_to(cr_, first.X, first.Y);
        for (uint32_t i = 1; i < r.Count(); ++i) {
            const MetafilePointL p = r.At(i);
            cairo_line_to(cr_, p.X, p.Y);
        }
        Stroke();
    }
    void On(const MetafileRectangleRecord& r) {
        if (!UseLogicalUnits()) return;
        const MetafileRectL& box = r.Box;
        cairo_rectangle(cr_, box.Left, box.Top, static_cast<double>(box.Right) - box.Left,
                        static_cast<double>(box.Bottom) - box.Top);
        if (state_.brush.Style != kBrushStyleNull) {
            PlayerSource(cr_, state_.brush.Color);
            cairo_fill_preserve(cr_);
        }
        Stroke();
    }
    void On(const MetafileSaveDCRecord&) { saved_.push_back(state_); }
    void On(const MetafileRestoreDCRecord& r) {
        // Negative: so many states back; positive: the state saved as that
        // number (1 the first). Others are refused, as a device context does.
        const int64_t depth = static_cast<int64_t>(saved_.size());
        const int64_t keep = r.Level < 0 ? depth + r.Level : int64_t{r.Level} - 1;
        if (r.Level == 0 || keep < 0 || keep >= depth) return;
        state_ = saved_[static_cast<size_t>(keep)];
        saved_.resize(static_cast<size_t>(keep));
    }
    void On(const MetafileSetWorldTransformRecord& r) {
        const cairo_matrix_t m = PlayerMatrix(r.Transform);
        if (PlayerInvertible(m)) state_.world = m;
    }
    void On(const MetafileModifyWorldTransformRecord& r) {
        const cairo_matrix_t change = PlayerMatrix(r.Transform);
        cairo_matrix_t result;
        switch (r.Mode) {
        case kMwtIdentity: cairo_matrix_init_identity(&result); break;
        case kMwtLeftMultiply: cairo_matrix_multiply(&result, &change, &state_.world); break;
        case kMwtRightMultiply: cairo_matrix_multiply(&result, &state_.world, &change); break;
        case kMwtSet: result = change; break;
        default: return;
        }
        if (PlayerInvertible(result)) state_.world = result;
    }
    void On(const MetafileCreatePenRecord& r) { objects_[r.Handle] = r.Pen; }
    void On(const MetafileCreateBrushRecord& r) { objects_[r.Handle] = r.Brush; }
    void On(const MetafileCreateFontRecord& r) { objects_[r.Handle] = r.Font; }
    void On(const MetafileDeleteObjectRecord& r) {
        if ((r.Handle & kStockObjectBit) == 0) objects_[r.Handle] = std::monostate{};
    }
    void On(const MetafileSelectObjectRecord& r) {
        const bool stock = (r.Handle & kStockObjectBit) != 0;
        const PlayerObject object = stock ? PlayerStock(r.Handle & ~kStockObjectBit) : objects_[r.Handle];
        if (const auto* pen = std::get_if<MetafilePen>(&object)) state_.pen = *pen;
        if (const auto* brush = std::get_if<MetafileBrush>(&object)) state_.brush = *brush;
        if (const auto* font = std::get_if<MetafileLogFont>(&object)) state_.font = *font;
    }
    void On(const MetafileTextRecord& r) {
        std::string text = WideToAnsi(r.Text);
        if (filter_) text = filter_(text);
        if (text.empty() || !UseLogicalUnits()) return;
        const MetafileLogFont& logFont = state_.font;
        MetafileRunFont font;
        font.Face = MetafileStandIn(logFont.FaceName);
        font.Bold = logFont.Weight >= 600;
        font.Italic = logFont.Italic;
        cairo_translate(cr_, r.Reference.X, r.Reference.Y);
        if (logFont.Escapement != 0) cairo_rotate(cr_, -(logFont.Escapement / 1800.0) * std::numbers::pi);
        const double height = logFont.Height;
        if (height < 0) {
            font.Size = -height;
        } else if (height > 0 && Scalable(height)) {
            font.Size = MetafileEmForCell(cr_, font.Face, font.Bold, font.Italic, height);
        } else if (height == 0) {
            font.Size = kPlayerDefaultFontPoints / kPlayerPointsPerInch * unitsPerInch_;
        }
        if (!Scalable(font.Size)) return;

        // Only a run placed by its centre or right end, or on a background
        // of its own, needs its advance.
        const bool opaque = state_.bkMode == kBkModeOpaque;
        const MetafileRun run(cr_, font, text, (state_.textAlign & kTaCenter) != 0 || opaque);
        const MetafileRunExtents& extents = run.Extents();
        double x = 0;
        if ((state_.textAlign & kTaCenter) == kTaCenter) {
            x = -extents.Advance / 2;
        } else if ((state_.textAlign & kTaCenter) == kTaRight) {
            x = -extents.Advance;
        }
        double y = extents.Ascent;
        if ((state_.textAlign & kTaBaseline) == kTaBaseline) {
            y = 0;
        } else if ((state_.textAlign & kTaBaseline) == kTaBottom) {
            y = -extents.Descent;
        }
        if (opaque) {
            PlayerSource(cr_, state_.bkColor);
            cairo_rectangle(cr_, x, y - extents.Ascent, extents.Advance, extents.Ascent + extents.Descent);
            cairo_fill(cr_);
        }
        PlayerSource(cr_, state_.textColor);
        run.Draw(x, y);
    }

    // Whether a character height of `em` logical units can be drawn in the
    // context's current matrix: stretched along no direction beyond the
    // most, nor squeezed along any below the least (the font engine refuses
    // such sizes).
    bool Scalable(double em) const {
        if (!std::isfinite(em) || em <= 0) return false;
        cairo_matrix_t m;
        cairo_get_matrix(cr_, &m);
        if (!PlayerDrawable(m)) return false;
        const PlayerStretch stretch = PlayerStretchOf(m);
        return em * stretch.most <= kPlayerMostEm && em * stretch.least >= kPlayerLeastEm;
    }

    cairo_t* cr_;
    const MetafileTextFilter& filter_;
    cairo_matrix_t page_;
    bool drawing_ = false;
    double unitsPerInch_ = 0;
    PlayerState state_;
    std::vector<PlayerState> saved_;
    std::vector<PlayerObject> objects_;
};

} // namespace

void PlayMetafile(PrintDocument& document, const TMetafile& image, const PageRect& target,
                  const MetafileTextFilter& filter) {
    MetafileReader reader(image);
    cairo_t* cr = document.Context();
    const PlayerSaved saved(cr);
    Player player(cr, reader.Header(), target, filter);
    while (const std::optional<MetafileRecord> record = reader.Next()) player.Play(*record);
}

std::vector<std::string> MetafileTexts(const TMetafile& image) {
    MetafileReader reader(image);
    std::vector<std::string> texts;
    while (const std::optional<MetafileRecord> record = reader.Next()) {
        if (const auto* text = std::get_if<MetafileTextRecord>(&record->Item)) texts.push_back(WideToAnsi(text->Text));
    }
    return texts;
}

} // namespace platform::print
