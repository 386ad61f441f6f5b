// The boxes of a form window (see form_box.h): a TTaxPanel box whose
// caption the panel paints in its font's colour, with the box's editor laid
// out below the caption.
#include "formkit/window/form_box.h"

#include "formkit/window/tax_panel.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"

#include <QVBoxLayout>

namespace formkit {
namespace {

// The caption's font in the boxes of the form windows.
constexpr int32_t kFormBoxCaptionPoints = 7;
// Room above the editor for the caption.
constexpr int kFormBoxCaptionRoom = 11;

// Program colours are 0x00BBGGRR.
int32_t FormBoxProgramColor(const QColor& color) {
    // Red goes into the low byte: maroon (128, 0, 0) becomes 0x000080, while pure blue becomes
    // 0xFF0000.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}
QColor FormBoxQColor(uint32_t color) {
    // The reverse of FormBoxProgramColor; the top byte is ignored. A colour taken there and back
    // is unchanged, which TabStopCaptionColor needs for its exact comparisons.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

} // namespace

// Replaces face, size and colour only; the other properties of the font passed in are kept.
platform::ui::FontChoice FormBoxCaptionFont(platform::ui::FontChoice font) {
    font.Name = "Arial";
    font.Size = kFormBoxCaptionPoints;
    font.Color = static_cast<uint32_t>(kColorRed);
    return font;
}

QWidget* MakeFormBox(QWidget& parent, std::string_view objectName, std::string_view caption) {
    auto* box = platform::ui::Named(new TTaxPanel(&parent), objectName);
    box->SetCaption(caption);
    box->SetBorderColor(kColorBlack);
    box->SetHorzTextOffset(2);
    box->SetVertTextOffset(-1);
    box->SetFont(FormBoxCaptionFont(box->Font()));
    auto* layout = new QVBoxLayout(box);
    // The panel paints the caption itself, outside the layout, so the top margin of 11 keeps the
    // editor from covering it.
    layout->setContentsMargins(3, kFormBoxCaptionRoom, 3, 1);
    layout->setSpacing(0);
    return box;
}

void AddBoxEditor(QWidget& box, QWidget& editor) {
    // A widget without a vertical layout is left as it is; MakeFormBox gives its boxes one.
    if (auto* layout = qobject_cast<QVBoxLayout*>(box.layout())) layout->addWidget(&editor);
}

// Goes by the control's class alone, so a TTaxPanel made elsewhere counts as a box too.
bool IsFormBox(const QWidget& widget) { return dynamic_cast<const TTaxPanel*>(&widget) != nullptr; }

std::string BoxCaption(const QWidget& box) {
    const auto* panel = dynamic_cast<const TTaxPanel*>(&box);
    return panel != nullptr ? panel->Caption() : std::string();
}

QColor BoxCaptionColor(const QWidget& box) {
    const auto* panel = dynamic_cast<const TTaxPanel*>(&box);
    // A widget that is no box gives an invalid QColor, which differs from black.
    return panel != nullptr ? FormBoxQColor(panel->Font().Color) : QColor();
}

void SetBoxCaptionColor(QWidget& box, const QColor& color) {
    auto* panel = dynamic_cast<TTaxPanel*>(&box);
    if (panel == nullptr) return;
    // Changes a copy of the current font, so that face and size survive the change of colour.
    platform::ui::FontChoice font = panel->Font();
    font.Color = static_cast<uint32_t>(FormBoxProgramColor(color));
    panel->SetFont(font);
}

std::vector<QWidget*> BoxEditors(const QWidget& box) {
    std::vector<QWidget*> editors;
    // Direct children only, so the inner parts of a compound editor are not listed; children that
    // refuse the focus, such as plain labels, drop out.
    for (QWidget* child : box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->focusPolicy() != Qt::NoFocus) editors.push_back(child);
    return editors;
}

// Asking twice for the same state changes nothing more: maroon becomes red with `tabStop`, and red
// then stays red.
QColor TabStopCaptionColor(const QColor& current, bool tabStop) {
    if (tabStop) {
        if (current == kBoxCaptionMaroon) return kBoxCaptionRed;
        if (current == kBoxCaptionGrey) return kBoxCaptionBlack;
    } else {
        if (current == kBoxCaptionRed) return kBoxCaptionMaroon;
        if (current == kBoxCaptionBlack) return kBoxCaptionGrey;
    }
    return current;
}

} // namespace formkit
