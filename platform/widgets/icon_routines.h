// The standard system icons and the program's own icon resources, chosen
// for the size of the system's small icons. User-interface thread only; a
// QApplication must exist.
#pragma once

#include <QIcon>
#include <QStyle>

#include <array>

namespace platform::ui {

// The standard icons by the program's index: 0 application, 1 asterisk
// (information), 2 exclamation (warning), 3 hand (error), 4 question,
// 5 the system's emblem.
inline constexpr std::array<QStyle::StandardPixmap, 6> SystemIconIds = {
    QStyle::SP_TitleBarMenuButton, QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
    QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion,    QStyle::SP_ComputerIcon,
};

// The standard icon of `index` from the application's style; a null icon
// for an index outside 0 to 5.
QIcon LoadSystemIcon(int index);

// `largeId` when the small-icon width of `style` (the application's style
// when null) exceeds 22 pixels, else `smallId`.
int FormIconId(int smallId, int largeId, const QStyle* style = nullptr);

// The program's icon resource FormIconId(smallId, largeId): the pictures
// ":/icons/<id>/<size>.png" (16, 24, 32 and 48 pixels) of the program's Qt
// resources, which the shell library carries (resources/icons); a null
// icon when the program has no such resource.
QIcon LoadFormIcon(int smallId, int largeId);

} // namespace platform::ui
