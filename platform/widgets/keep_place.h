// Room kept for a control that shows and hides while the user works (a
// button that follows the focus, a note, a blinking or counting label):
// its place in the layout stays taken while it is hidden, so that nothing
// else moves under the pointer or the next key. User-interface thread only.
#pragma once

#include <QSizePolicy>
#include <QWidget>

namespace platform::widgets {

inline void KeepPlaceWhenHidden(QWidget& widget) {
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
}

} // namespace platform::widgets
