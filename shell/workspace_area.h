// The main window's work area, which holds the form windows: a QMdiArea
// painted with the program's workspace gradient, from the active caption
// colour of the classic desktop at the top left to its inactive caption
// colour at the bottom right. The gradient spans the whole visible area and
// follows its size, so that a part painted again (where a closed form
// window was) matches the rest. Qt's user-interface thread only.
#pragma once

#include <QMdiArea>

class QResizeEvent;

namespace shell {

class WorkspaceArea final : public QMdiArea {
public:
    explicit WorkspaceArea(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sets the gradient over the visible area's size now.
    void SpanBackground();
};

} // namespace shell
