// The layout checks of widget_layout_checks.h: a walk over the visible
// widgets of a window and the four checks run on what it finds.
#include "tests/support/widget_layout_checks.h"

#include "platform/widgets/qt_text.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace qytest {
namespace {

std::string LayoutRectText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The text a person reads on the widget, mnemonic signs removed; empty for
// widgets without one.
QString LayoutShownText(const QWidget& widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
    else if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) text = box->title();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

std::string LayoutWidgetName(const QWidget& widget) {
    std::string name = widget.metaObject()->className();
    if (!widget.objectName().isEmpty()) return name + " '" + platform::ui::FromQString(widget.objectName()) + "'";
    const QString text = LayoutShownText(widget).simplified();
    if (!text.isEmpty()) return name + " \"" + platform::ui::FromQString(text.left(40)) + "\"";
    return name + " (unnamed)";
}

// Qt's own parts of a compound widget, which the checks neither look at
// nor enter.
bool LayoutIsInternal(const QWidget& widget) { return widget.objectName().startsWith(QStringLiteral("qt_")); }

// The visible child widgets of `parent` that the checks look at.
std::vector<const QWidget*> LayoutCheckedChildren(const QWidget& parent) {
    std::vector<const QWidget*> children;
    for (const QObject* object : parent.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child == nullptr || child->isWindow() || !child->isVisible() || LayoutIsInternal(*child)) continue;
        children.push_back(child);
    }
    return children;
}

// Calls `visit` for `window` and every widget below it that is checked.
void LayoutVisit(const QWidget& window, const std::function<void(const QWidget&)>& visit) {
    visit(window);
    for (const QWidget* child : LayoutCheckedChildren(window)) LayoutVisit(*child, visit);
}

QRect LayoutRectIn(const QWidget& window, const QWidget& widget) {
    if (&widget == &window) return QRect(QPoint(0, 0), window.size());
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}

// The room a word-wrapped or rich-text label needs at its width.
QSize LayoutLabelNeeds(const QLabel& label) {
    if (label.wordWrap()) return QSize(label.width(), label.heightForWidth(label.width()));
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    if (rich) return label.sizeHint();
    // Plain text: the widest line and the lines' height, inside the frame
    // and the margin on each side.
    const QFontMetrics metrics = label.fontMetrics();
    const QStringList lines = LayoutShownText(label).split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    const int height = static_cast<int>(lines.size()) * metrics.height();
    const QRect contents = label.contentsRect();
    return QSize(width + 2 * label.margin() + (label.width() - contents.width()),
                 height + 2 * label.margin() + (label.height() - contents.height()));
}

// The room a button's text and icon need, and the widget's rectangle it
// must fit in (both in the widget's coordinates).
struct LayoutButtonRoom {
    QRect Available;
    QSize Needs;
};

LayoutButtonRoom LayoutButtonNeeds(const QAbstractButton& button) {
    const QFontMetrics metrics = button.fontMetrics();
    const QString text = LayoutShownText(button);
    const int iconWidth = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
        // The label is drawn inside the button's frame; beside an icon the
        // text starts after it, under an icon it has the whole width.
        const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
        QRect label = button.rect().adjusted(frame, frame, -frame, -frame);
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !button.icon().isNull())
            label.setLeft(label.left() + iconWidth);
        return {label, QSize(metrics.horizontalAdvance(text), metrics.height())};
    }
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button) != nullptr) contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button) != nullptr) contents = QStyle::SE_RadioButtonContents;
    if (const auto* push = qobject_cast<const QPushButton*>(&button); push != nullptr && push->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QRect available = button.style()->subElementRect(contents, &option, &button);
    return {available, QSize(metrics.horizontalAdvance(text) + iconWidth, metrics.height())};
}

void LayoutAddFault(std::vector<LayoutFault>& faults, const QWidget& widget, std::string problem, QRect rect,
                    QRect other) {
    faults.push_back({LayoutWidgetName(widget), std::move(problem), rect, other});
}

} // namespace

std::string LayoutFault::Describe() const {
    return Widget + " " + Problem + ": " + LayoutRectText(Rect) + " / " + LayoutRectText(Other);
}

std::vector<LayoutFault> OverlappingSiblings(const QWidget& window) {
    std::vector<LayoutFault> faults;
    LayoutVisit(window, [&](const QWidget& parent) {
        // The pages of a stacked widget lie on each other by design; only
        // the current one is visible anyway.
        if (qobject_cast<const QStackedWidget*>(&parent) != nullptr) return;
        const std::vector<const QWidget*> children = LayoutCheckedChildren(parent);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const QRect first = children[i]->geometry();
            if (first.isEmpty()) continue;
            for (std::size_t j = i + 1; j < children.size(); ++j) {
                const QRect second = children[j]->geometry();
                if (second.isEmpty() || !first.intersects(second)) continue;
                LayoutAddFault(faults, *children[i], "overlaps " + LayoutWidgetName(*children[j]),
                               LayoutRectIn(window, *children[i]), LayoutRectIn(window, *children[j]));
            }
        }
    });
    return faults;
}

std::vector<LayoutFault> CutTexts(const QWidget& window) {
    std::vector<LayoutFault> faults;
    LayoutVisit(window, [&](const QWidget& widget) {
        if (LayoutShownText(widget).isEmpty()) return;
        const QRect where = LayoutRectIn(window, widget);
        if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
            const QSize needs = LayoutLabelNeeds(*label);
            if (needs.width() > label->width() || needs.height() > label->height())
                LayoutAddFault(faults, widget, "text is cut (it needs the second rectangle)", where,
                               QRect(where.topLeft(), needs));
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
            if (const auto* tool = qobject_cast<const QToolButton*>(button);
                tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                return;
            const LayoutButtonRoom room = LayoutButtonNeeds(*button);
            if (room.Needs.width() > room.Available.width() || room.Needs.height() > room.Available.height())
                LayoutAddFault(faults, widget, "text is cut (the second rectangle is the room it has)",
                               QRect(where.topLeft() + room.Available.topLeft(), room.Needs),
                               room.Available.translated(where.topLeft()));
        } else if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) {
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            if (box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
            const QRect title =
                box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
            // The style sizes the title by the text's ink, as this does.
            const int needs = box->fontMetrics().boundingRect(LayoutShownText(*box)).width();
            if (needs > title.width() || !box->rect().contains(title))
                LayoutAddFault(faults, widget, "title is cut (the second rectangle is the title's)", where,
                               title.translated(where.topLeft()));
        }
    });
    return faults;
}

std::vector<LayoutFault> ControlsOutsideContainer(const QWidget& window) {
    std::vector<LayoutFault> faults;
    LayoutVisit(window, [&](const QWidget& parent) {
        const QRect inside(QPoint(0, 0), parent.size());
        for (const QWidget* child : LayoutCheckedChildren(parent)) {
            if (child->geometry().isEmpty() || inside.contains(child->geometry())) continue;
            LayoutAddFault(faults, *child, "lies outside " + LayoutWidgetName(parent), LayoutRectIn(window, *child),
                           LayoutRectIn(window, parent));
        }
    });
    return faults;
}

std::vector<LayoutFault> ContentLargerThanContainer(const QWidget& window) {
    std::vector<LayoutFault> faults;
    LayoutVisit(window, [&](const QWidget& widget) {
        const QLayout* layout = widget.layout();
        if (layout == nullptr || !layout->isEnabled()) return;
        QSize needs = layout->totalMinimumSize();
        if (layout->hasHeightForWidth())
            needs.setHeight(std::max(needs.height(), layout->totalHeightForWidth(widget.width())));
        if (needs.width() > widget.width() || needs.height() > widget.height()) {
            const QRect where = LayoutRectIn(window, widget);
            LayoutAddFault(faults, widget, "is smaller than its layout needs (the second rectangle)", where,
                           QRect(where.topLeft(), needs));
        }
    });
    return faults;
}

std::vector<LayoutFault> LayoutFaults(const QWidget& window) {
    std::vector<LayoutFault> faults = OverlappingSiblings(window);
    for (auto* check : {&CutTexts, &ControlsOutsideContainer, &ContentLargerThanContainer}) {
        std::vector<LayoutFault> more = (*check)(window);
        faults.insert(faults.end(), more.begin(), more.end());
    }
    return faults;
}

std::string DescribeFaults(const std::vector<LayoutFault>& faults) {
    std::string text;
    for (const LayoutFault& fault : faults) text += fault.Describe() + "\n";
    return text;
}

} // namespace qytest
