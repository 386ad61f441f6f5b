// WaitCursor: the hourglass over the program's windows for as long as the
// object lives, on every way out of the scope that made it (an error
// included). Scopes nest. Qt's user-interface thread; a QApplication must
// exist.
#pragma once

#include <QApplication>
#include <QCursor>

namespace formkit {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace formkit
