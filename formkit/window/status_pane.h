// The sunken one-line text pane that the record information dialogs show
// their values in, and the group box that holds such panes. Qt's
// user-interface thread only.
#pragma once

#include <QLabel>
#include <QString>

#include <string_view>

namespace formkit {

// Minimum width of a pane, wide enough for the longest date-time shown.
inline constexpr int kStatusPaneMinimumWidth = 330;

// A pane named `objectName` in `parent`, with `hint` ("short|long"; empty
// for none).
QLabel* MakeStatusPane(QWidget* parent, const QString& objectName, std::string_view hint);

} // namespace formkit
