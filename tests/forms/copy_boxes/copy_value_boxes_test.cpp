// Every form copy of the catalog against the boxes of its layout: each
// image a copy plays (B, C, D, 1, 2, the 4-up and pressure-seal sheets) is
// played alone into a PDF with its value tokens filled as wide as they
// print (a text column's width, the amounts' pictures, the TINs, the
// filer's and recipient's lines), read back with pdftotext -bbox. Each
// value stands inside the box it fills (the rules of the layout around its
// place), no two values overlap, no value runs into a caption, no two
// captions overlap, and no rule runs through a text.
#include "datamodel/form_registry.h"
#include "datamodel/table_schema.h"
#include "formkit/printing/form_catalog_checks.h"
#include "formkit/description/form_description.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "forms/catalog/program_form_catalog.h"
#include "platform/print/metafile.h"
#include "platform/print/metafile_player.h"
#include "platform/print/print_document.h"
#include "tests/support/pdf_inspection.h"
#include "tools/overlay_compiler/layout_canvas.h"
#include "tools/overlay_compiler/layout_metafile_canvas.h"
#include "tools/overlay_compiler/layout_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace copy_value_boxes_test {
namespace {

constexpr double kPointsPerInch = 72.0;
// What a value may reach past its box's rules (the rule's own width).
constexpr double kRuleTolerance = 0.01;
// Two texts overlap when their inks share more than this much height.
constexpr double kLineOverlap = 0.005;
// A value fills with this letter, so that its words are told from the
// captions'.
constexpr char kValueLetter = 'Q';

struct Segment {
    double X1, Y1, X2, Y2;
};

struct LayoutText {
    overlay::LayoutAlign Align;
    double X, Y;
    std::string Text;
};

// The rules and texts of a layout, in inches.
class RecordingCanvas final : public overlay::LayoutCanvas {
public:
    void Begin(std::string_view /*id*/, double width, double height) override {
        Width = width;
        Height = height;
    }
    void DefineFont(const overlay::LayoutFont& /*font*/) override {}
    void SetPen(const overlay::LayoutPen& pen) override { pen_ = pen.Points; }
    void SetFill(const overlay::LayoutFill& /*fill*/) override {}
    void SetColor(const overlay::LayoutColor& /*color*/) override {}
    void Line(overlay::LayoutPoint from, overlay::LayoutPoint to) override {
        if (pen_ > 0) Rules.push_back({from.X, from.Y, to.X, to.Y});
    }
    void Rect(double x, double y, double width, double height) override {
        Line({x, y}, {x + width, y});
        Line({x, y + height}, {x + width, y + height});
        Line({x, y}, {x, y + height});
        Line({x + width, y}, {x + width, y + height});
    }
    void Polyline(std::span<const overlay::LayoutPoint> points) override {
        for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i]);
    }
    void Text(std::string_view /*font*/, overlay::LayoutAlign align, overlay::LayoutPoint at,
              std::string_view text) override {
        Texts.push_back({align, at.X, at.Y, std::string(text)});
    }

    double Width = 0, Height = 0;
    std::vector<Segment> Rules;
    std::vector<LayoutText> Texts;

private:
    double pen_ = 0.5;
};

struct Box {
    double Left, Top, Right, Bottom;
};

bool Horizontal(const Segment& s) { return std::abs(s.Y1 - s.Y2) < 1e-6; }
bool Vertical(const Segment& s) { return std::abs(s.X1 - s.X2) < 1e-6; }

// The box around the point (x, y): the nearest rules to each side that
// pass by it, else the image's edges.
Box BoxAround(const RecordingCanvas& layout, double x, double y) {
    Box box{0, 0, layout.Width, layout.Height};
    for (const Segment& s : layout.Rules) {
        if (Vertical(s) && std::min(s.Y1, s.Y2) <= y && y <= std::max(s.Y1, s.Y2)) {
            if (s.X1 <= x) box.Left = std::max(box.Left, s.X1);
            else box.Right = std::min(box.Right, s.X1);
        } else if (Horizontal(s) && std::min(s.X1, s.X2) <= x && x <= std::max(s.X1, s.X2)) {
            if (s.Y1 <= y) box.Top = std::max(box.Top, s.Y1);
            else box.Bottom = std::min(box.Bottom, s.Y1);
        }
    }
    return box;
}

// A word of the played image in inches.
struct Placed {
    std::string Text;
    double Left, Top, Right, Bottom;
};

double Overlap(double a1, double a2, double b1, double b2) { return std::min(a2, b2) - std::max(a1, b1); }

std::string Describe(const Placed& word) {
    std::ostringstream out;
    out << "\"" << word.Text << "\" [" << word.Left << ", " << word.Top << " - " << word.Right << ", "
        << word.Bottom << "]";
    return out.str();
}

// How many characters a token of the form's images prints at most; 0 for
// a token whose width this test does not know (left out of the fill).
class ValueWidths {
public:
    explicit ValueWidths(const FormDescription& form) : form_(form) {
        const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form.formType);
        if (info != nullptr) table_ = datamodel::FindTableSchema(info->TablePrefix);
        client_ = datamodel::FindTableSchema("CLIENT");
    }

    std::size_t Of(std::string_view token) const {
        for (const Token& own : form_.printing.tokens) {
            if (own.name != token) continue;
            switch (own.format) {
            case TokenFormat::Amount:
            case TokenFormat::AmountIfAny:
                return 12;
            case TokenFormat::Amount9:
                return 13;
            case TokenFormat::Amount10:
                return 14;
            case TokenFormat::Percent:
                return 3;
            case TokenFormat::Date:
                return 10;
            case TokenFormat::Tin:
            case TokenFormat::CopyTin:
                return 11;
            // A hook token that names its column prints that column.
            case TokenFormat::Hook:
            case TokenFormat::Text: {
                const std::size_t width = ColumnWidth(table_, own.field);
                return own.maxLength > 0 ? std::min<std::size_t>(width, own.maxLength) : width;
            }
            case TokenFormat::ClientColumn:
                return ColumnWidth(client_, own.field);
            case TokenFormat::Common:
                return CommonWidth(own.field);
            default:
                return 0;
            }
        }
        return CommonWidth(token);
    }

private:
    static std::size_t ColumnWidth(const datamodel::TableSchema* table, std::string_view field) {
        const datamodel::ColumnDef* column = table != nullptr ? table->FindColumn(field) : nullptr;
        return column != nullptr && column->Type == datamodel::ColumnType::String
                   ? static_cast<std::size_t>(column->Size)
                   : 0;
    }
    std::size_t CommonWidth(std::string_view token) const {
        for (const std::string_view line : {"~F.1", "~F.2", "~F.3", "~F.4", "~F.5", "~R.1", "~R.2", "~R.3", "~R.4",
                                            "~R.5", "~R.6"})
            if (token == line) return 40;
        if (token == "~FTIN" || token == "~RTIN") return 11;
        if (token == "~OA") return ColumnWidth(table_, form_.roles.account);
        return 0;
    }

    const FormDescription& form_;
    const datamodel::TableSchema* table_ = nullptr;
    const datamodel::TableSchema* client_ = nullptr;
};

// The images the copies of `form` play (B, C, D, 1, 2, 4-up, pressure
// seal; the instructions pages with them).
std::set<std::string> CopyImages(std::string_view formName, const FormDescription& form) {
    std::set<std::string> ids;
    const GdiCopySetup setup = LayoutCopies(formName, GdiCopiesOf(form), GdiLayoutOptions{});
    for (const GdiBox box : {GdiBox::B, GdiBox::BInstructions, GdiBox::C, GdiBox::CInstructions, GdiBox::D,
                             GdiBox::One, GdiBox::Two, GdiBox::TwoInstructions, GdiBox::FourUp, GdiBox::PressureSeal}) {
        std::string id;
        for (const char c : setup.Box(box).Hint) {
            if (c == ',' || c == '|') {
                if (!id.empty()) ids.insert(id);
                id.clear();
            } else {
                id.push_back(c);
            }
        }
        if (!id.empty()) ids.insert(id);
    }
    return ids;
}

// The layout of image `id`; empty for an id no layout draws (a copy the
// form draws itself).
std::string ReadLayout(const std::string& id) {
    std::ifstream in(std::string(QY_OVERLAY_LAYOUT_DIR) + "/" + id + ".layout", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The faults of image `id` of `form` (empty: none).
std::vector<std::string> ImageFaults(const std::string& id, const ValueWidths& widths, const std::string& folder) {
    std::vector<std::string> faults;
    const std::string source = ReadLayout(id);
    if (source.empty()) return {};
    RecordingCanvas layout;
    overlay::ParseLayout(source, id, layout);
    const overlay::CompiledImage compiled = overlay::CompileLayout(source, id);
    platform::print::TMetafile image;
    image.LoadFromBytes(compiled.Bytes);

    // The values: each token the test knows filled with its width.
    std::map<std::string, std::size_t> filled;
    const std::string pdf = folder + "/" + id + ".pdf";
    {
        platform::print::PrintDocument job(platform::print::DocumentKind::Pdf, pdf, id,
                                           {layout.Width * kPointsPerInch, layout.Height * kPointsPerInch});
        platform::print::PlayMetafile(job, image,
                                      {0, 0, layout.Width * kPointsPerInch, layout.Height * kPointsPerInch},
                                      [&widths](std::string_view text) {
                                          if (text.empty() || text.front() != '~') return std::string(text);
                                          return std::string(widths.Of(text), kValueLetter);
                                      });
        job.Finish();
    }
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    if (pages.size() != 1) return {"not one page"};
    std::vector<Placed> values;
    std::vector<Placed> captions;
    for (const test_pdf::Word& word : pages[0].Words) {
        // The ink of the word: its font's box less the room above the
        // capitals and the bottom of the descent.
        const double height = (word.YMax - word.YMin) / kPointsPerInch;
        const Placed placed{word.Text, word.XMin / kPointsPerInch, word.YMin / kPointsPerInch + 0.25 * height,
                            word.XMax / kPointsPerInch, word.YMax / kPointsPerInch - 0.1 * height};
        const bool value = !word.Text.empty() && std::ranges::all_of(word.Text, [](char c) { return c == kValueLetter; });
        (value ? values : captions).push_back(placed);
    }

    // Each value inside the box around its place.
    for (const LayoutText& text : layout.Texts) {
        if (text.Text.empty() || text.Text.front() != '~' || widths.Of(text.Text) == 0) continue;
        const auto at = std::ranges::find_if(values, [&text](const Placed& word) {
            const double x = text.Align == overlay::LayoutAlign::Left    ? word.Left
                             : text.Align == overlay::LayoutAlign::Right ? word.Right
                                                                         : (word.Left + word.Right) / 2;
            return std::abs(x - text.X) < 0.03 && word.Top < text.Y && text.Y < word.Bottom + 0.03;
        });
        if (at == values.end()) {
            faults.push_back(text.Text + " is not printed");
            continue;
        }
        const double probeX = text.Align == overlay::LayoutAlign::Left    ? text.X + 0.02
                              : text.Align == overlay::LayoutAlign::Right ? text.X - 0.02
                                                                          : text.X;
        const Box box = BoxAround(layout, probeX, text.Y - 0.03);
        if (at->Left < box.Left - kRuleTolerance || at->Right > box.Right + kRuleTolerance ||
            at->Top < box.Top - kRuleTolerance || at->Bottom > box.Bottom + kRuleTolerance) {
            std::ostringstream out;
            out << text.Text << " " << Describe(*at) << " leaves its box [" << box.Left << ", " << box.Top << " - "
                << box.Right << ", " << box.Bottom << "]";
            faults.push_back(out.str());
        }
    }
    // No two values overlap, no value runs into a caption, no two captions
    // overlap.
    const auto overlapping = [](const Placed& a, const Placed& b, double height) {
        return Overlap(a.Left, a.Right, b.Left, b.Right) > 0.005 && Overlap(a.Top, a.Bottom, b.Top, b.Bottom) > height;
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (std::size_t j = i + 1; j < values.size(); ++j)
            if (overlapping(values[i], values[j], kLineOverlap))
                faults.push_back("values " + Describe(values[i]) + " and " + Describe(values[j]) + " overlap");
        for (const Placed& caption : captions)
            if (overlapping(values[i], caption, kLineOverlap))
                faults.push_back("value " + Describe(values[i]) + " runs into " + Describe(caption));
    }
    for (std::size_t i = 0; i < captions.size(); ++i)
        for (std::size_t j = i + 1; j < captions.size(); ++j)
            if (overlapping(captions[i], captions[j], kLineOverlap))
                faults.push_back("texts " + Describe(captions[i]) + " and " + Describe(captions[j]) + " overlap");
    // No rule through a text: a horizontal rule across the middle half of
    // its height, a vertical one across its width.
    for (const std::vector<Placed>* words : {&values, &captions}) {
        for (const Placed& word : *words) {
            const double quarter = (word.Bottom - word.Top) / 8;
            for (const Segment& s : layout.Rules) {
                const bool across =
                    Horizontal(s) ? s.Y1 > word.Top + quarter && s.Y1 < word.Bottom - quarter &&
                                        Overlap(std::min(s.X1, s.X2), std::max(s.X1, s.X2), word.Left, word.Right) > 0.01
                    : Vertical(s) ? s.X1 > word.Left + 0.01 && s.X1 < word.Right - 0.01 &&
                                        Overlap(std::min(s.Y1, s.Y2), std::max(s.Y1, s.Y2), word.Top + quarter,
                                                word.Bottom - quarter) > 0
                                  : false;
                if (across) {
                    std::ostringstream out;
                    out << "a rule [" << s.X1 << ", " << s.Y1 << " - " << s.X2 << ", " << s.Y2 << "] runs through "
                        << Describe(word);
                    faults.push_back(out.str());
                }
            }
        }
    }
    return faults;
}

TEST(CopyValueBoxes, EveryCopyOfTheCatalogKeepsItsValuesInTheirBoxes) {
    // A folder of this run's own, so that runs side by side do not share it.
    std::string folder = (std::filesystem::temp_directory_path() / "qy_copy_value_boxes_XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::set<std::string> checked;
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) {
        const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form->formType);
        ASSERT_NE(info, nullptr);
        if (form->printing.gdiCopies == nullptr) continue;
        const ValueWidths widths(*form);
        for (const std::string& id : CopyImages(info->FormName, *form)) {
            SCOPED_TRACE(std::string(info->FormName) + " " + id);
            const std::vector<std::string> faults = ImageFaults(id, widths, folder);
            for (const std::string& fault : faults) ADD_FAILURE() << fault;
            checked.insert(id);
        }
    }
    // The copies of the 3921, the 5498 and the 1099-S among them.
    for (const char* id : {"3921B", "5498B", "SB", "W2GB"}) EXPECT_TRUE(checked.contains(id)) << id;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace copy_value_boxes_test
} // namespace formkit::testing
