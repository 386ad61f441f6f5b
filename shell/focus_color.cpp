// The focus-colour component: which controls it colours, the colour
// integers, and the focus and active-window hooks.
#include "shell/focus_color.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

#include <array>

namespace shell {
namespace {

// The palette role of each system colour index (COLOR_SCROLLBAR = 0 ...
// COLOR_MENUBAR = 30) as an edit control shows it.
constexpr std::array<QPalette::ColorRole, 31> kFocusColorSystemRoles = {
    QPalette::Button,          // scroll bar
    QPalette::Window,          // desktop
    QPalette::Highlight,       // active caption
    QPalette::Mid,             // inactive caption
    QPalette::Window,          // menu
    QPalette::Base,            // window
    QPalette::Shadow,          // window frame
    QPalette::WindowText,      // menu text
    QPalette::Text,            // window text
    QPalette::HighlightedText, // caption text
    QPalette::Window,          // active border
    QPalette::Window,          // inactive border
    QPalette::Dark,            // application workspace
    QPalette::Highlight,       // highlight
    QPalette::HighlightedText, // highlight text
    QPalette::Button,          // button face
    QPalette::Dark,            // button shadow
    QPalette::PlaceholderText, // grey text
    QPalette::ButtonText,      // button text
    QPalette::Text,            // inactive caption text
    QPalette::Light,           // button highlight
    QPalette::Shadow,          // 3-D dark shadow
    QPalette::Midlight,        // 3-D light
    QPalette::ToolTipText,     // info text
    QPalette::ToolTipBase,     // info background
    QPalette::Window,          // (unused index 25)
    QPalette::Link,            // hot light
    QPalette::Highlight,       // gradient active caption
    QPalette::Mid,             // gradient inactive caption
    QPalette::Highlight,       // menu highlight
    QPalette::Window,          // menu bar
};

bool FocusColorIsTextEdit(const QWidget* widget) {
    return qobject_cast<const QTextEdit*>(widget) != nullptr || qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

} // namespace

QColor ProgramColorToQColor(int32_t value, const QPalette& palette) {
    const auto bits = static_cast<uint32_t>(value);
    if ((bits & 0x80000000U) != 0) {
        const uint32_t index = bits & 0x00FFFFFFU;
        return palette.color(index < kFocusColorSystemRoles.size() ? kFocusColorSystemRoles[index] : QPalette::Base);
    }
    return QColor(static_cast<int>(bits & 0xFFU), static_cast<int>((bits >> 8) & 0xFFU),
                  static_cast<int>((bits >> 16) & 0xFFU));
}

QWidget* FocusColorTarget(QWidget* focusWidget) {
    if (focusWidget == nullptr || qobject_cast<QComboBox*>(focusWidget) != nullptr) return nullptr;
    QWidget* parent = focusWidget->parentWidget();
    if (qobject_cast<QLineEdit*>(focusWidget) != nullptr) {
        // The inner edit of a combo box is the combo box's; that of a spin
        // box is coloured as the spin box.
        if (qobject_cast<QComboBox*>(parent) != nullptr) return nullptr;
        if (qobject_cast<QAbstractSpinBox*>(parent) != nullptr) return parent;
        return focusWidget;
    }
    if (qobject_cast<QAbstractSpinBox*>(focusWidget) != nullptr || FocusColorIsTextEdit(focusWidget))
        return focusWidget;
    // The viewport of a text edit stands for the text edit.
    if (const auto* area = qobject_cast<QAbstractScrollArea*>(parent);
        area != nullptr && area->viewport() == focusWidget && FocusColorIsTextEdit(area))
        return parent;
    return nullptr;
}

TFocusColor::TFocusColor(QObject* owner) : QObject(owner) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { ActiveControlChange(now); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) { ActiveFormChange(window); });
}

// Both hooks are connections of this object, which Qt ends with it. The
// coloured control keeps its colours: the component is freed with its
// owner, when the windows go too.
TFocusColor::~TFocusColor() = default;

void TFocusColor::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (!active_) {
        try {
            Restore();
        } catch (...) {
        }
    }
}

void TFocusColor::ActiveControlChange(QWidget* now) {
    if (!active_ || QCoreApplication::closingDown()) return;
    // A focus that goes nowhere (the program was deactivated, or the focus
    // control is being destroyed) changes nothing.
    if (now == nullptr) return;
    try {
        Restore();
        Colorize(now);
    } catch (...) {
    }
}

void TFocusColor::ActiveFormChange(QWindow* window) {
    if (!active_ || QCoreApplication::closingDown() || window == nullptr) return;
    try {
        // Qt moves the focus into the new window before it reports the
        // window: the control coloured for that focus stays coloured.
        if (colored_ != nullptr && colored_ != FocusColorTarget(QApplication::focusWidget())) Restore();
    } catch (...) {
    }
}

void TFocusColor::Colorize(QWidget* widget) {
    QWidget* target = FocusColorTarget(widget);
    if (target == nullptr) return;
    colored_ = target;
    hadOwnPalette_ = target->testAttribute(Qt::WA_SetPalette);
    previousPalette_ = target->palette();
    PaintFocusColors(*target);
    target->installEventFilter(this);
}

void TFocusColor::PaintFocusColors(QWidget& target) {
    QPalette palette = previousPalette_;
    coloredBase_ = ProgramColorToQColor(backgroundColor_, previousPalette_);
    coloredText_ = ProgramColorToQColor(foregroundColor_, previousPalette_);
    palette.setColor(QPalette::Base, coloredBase_);
    palette.setColor(QPalette::Text, coloredText_);
    settingPalette_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{settingPalette_};
    target.setPalette(palette);
}

void TFocusColor::Restore() {
    QWidget* widget = colored_.data();
    // Forgotten first, so that a failure below does not restore it again.
    colored_.clear();
    if (widget != nullptr) widget->removeEventFilter(this);
    // A control in its destruction is no longer an edit-type control: it is
    // left alone, as is one already gone.
    if (widget == nullptr || FocusColorTarget(widget) != widget) return;
    settingPalette_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{settingPalette_};
    widget->setPalette(hadOwnPalette_ ? previousPalette_ : QPalette());
}

bool TFocusColor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::PaletteChange || settingPalette_ || watched != colored_.data())
        return QObject::eventFilter(watched, event);
    try {
        QWidget* widget = colored_.data();
        const QPalette now = widget->palette();
        // A change that kept the focus colours (one a parent passed down)
        // leaves the control's own colours as they were.
        if (now.color(QPalette::Base) != coloredBase_ || now.color(QPalette::Text) != coloredText_) {
            hadOwnPalette_ = widget->testAttribute(Qt::WA_SetPalette);
            previousPalette_ = now;
            PaintFocusColors(*widget);
        }
    } catch (...) {
    }
    return QObject::eventFilter(watched, event);
}

} // namespace shell
