// The main window's image list: the pictures of menu items, tool buttons
// and status glyphs, by the image numbers the program uses. Until the
// program's artwork is drawn, each number gets a small generated picture
// (a coloured tile with the number on it), so that two different numbers
// never look alike. User-interface thread; a QApplication must exist.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace shell {

inline constexpr int kMenuImageSize = 16;

// The picture of image `index`; a null pixmap for a negative index (no
// image).
QPixmap MenuImagePixmap(int index, int size = kMenuImageSize);
QIcon MenuImage(int index);

} // namespace shell
