// Checks of a shown window's layout, as a person looking at it would
// notice faults: two controls drawn over each other, a caption or button
// text cut short, a control lying (partly) outside its container, and a
// window smaller than what its layout needs. Each fault names the widget
// (class and object name, or its text) and the two rectangles that show it,
// in the window's coordinates.
//
// What the checks leave alone: hidden widgets and windows of their own,
// Qt's internal parts (object names starting with "qt_": scroll-area
// viewports and scroll bars, menu-bar extension buttons) and everything
// inside them (scrolled contents, MDI sub-windows), and empty rectangles.
//
// The window must be shown (geometries are set when a layout is first
// activated). Qt's user-interface thread only.
#pragma once

#include <QRect>

#include <string>
#include <vector>

class QWidget;

namespace qytest {

struct LayoutFault {
    // The widget concerned: "QLabel 'lbTip'", "QPushButton \"Next Tip\"".
    std::string Widget;
    // What is wrong, naming the second party when there is one: "overlaps
    // QLabel 'lbHeader'", "text is cut (needs the second rectangle)", ...
    std::string Problem;
    // The widget's rectangle and the other one (the sibling it overlaps,
    // the room its text needs, the container it leaves, the size its
    // layout needs), both in the window's coordinates.
    QRect Rect;
    QRect Other;

    // One line: widget, problem and the two rectangles as x,y wxh.
    std::string Describe() const;
};

// (a) Visible sibling controls whose rectangles intersect, each pair once.
std::vector<LayoutFault> OverlappingSiblings(const QWidget& window);

// (b) Captions and button texts that do not fit their widget: a label's
// text (word-wrapped labels: the height they need for their width), a
// button's or check box's text beside its icon or indicator, a group box's
// title.
std::vector<LayoutFault> CutTexts(const QWidget& window);

// (b) Visible controls not lying fully inside their container (and so
// inside the window).
std::vector<LayoutFault> ControlsOutsideContainer(const QWidget& window);

// (c) A window (or any visible container with a layout) smaller than the
// minimum size of its layout, or than the height its layout needs for its
// width.
std::vector<LayoutFault> ContentLargerThanContainer(const QWidget& window);

// All of the above, in that order.
std::vector<LayoutFault> LayoutFaults(const QWidget& window);

// The faults, one per line; "" when there are none.
std::string DescribeFaults(const std::vector<LayoutFault>& faults);

} // namespace qytest
