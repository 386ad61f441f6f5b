// The controls the IRS and SSA e-file options dialogs share, each made in
// one place: the caption and "Edit" button of the submitter groups, the
// destination folder line, the state list with its popup and "Exclude
// foreign entities", and the OK / Cancel / Help buttons. Each dialog hands
// in the object names it publishes (tests and saved settings find the
// controls by them) and lays the controls out itself. Qt's user-interface
// thread only, while the dialog builds its controls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace formkit {

// A plain caption ("TIN:", "Contact name:") in `parent`.
QLabel* MakeEfileCaption(std::string_view text, QWidget* parent);

// The "Edit" button `name` of a submitter group; Enter does not press it.
QPushButton* MakeEfileEditButton(QWidget* group, std::string_view name);

// A label `name` in `group` that shows a stored column as plain text.
QLabel* MakeEfileBoundLabel(QWidget* group, std::string_view name);

// The destination folder line: the folder box "edDestinationFolder" and the
// "bSelectFolder" and "bExploreFolder" buttons, side by side in `line`.
struct EfileFolderLine {
    QHBoxLayout* line = nullptr;
    QLineEdit* folder = nullptr;
    QToolButton* select = nullptr;
    QToolButton* explore = nullptr;
};

// Makes the folder line in `group`, the box wide enough for 16 "M"s of
// `dialog`'s font; `line` is not yet placed in a layout.
EfileFolderLine MakeEfileFolderLine(QWidget& dialog, QWidget* group);

// The object names of the state list's controls, which differ by dialog.
struct EfileStateListNames {
    std::string_view label;
    std::string_view popup;
    std::string_view excludeAll;
    std::string_view includeAll;
    std::string_view specificState;
    std::string_view excludeForeign;
};

struct EfileStateList {
    QLabel* label = nullptr;
    QListWidget* list = nullptr;
    QMenu* popup = nullptr;
    QAction* excludeAll = nullptr;
    QAction* includeAll = nullptr;
    QAction* specificState = nullptr;
    QCheckBox* excludeForeign = nullptr;
};

// Makes the state list "StateList" of `dialog`, one unchecked item per text
// of `items` in their order, with its label (whose events and the list's
// `dialog` filters), its right-click popup and the "Exclude foreign
// entities" box, named after `names`.
EfileStateList MakeEfileStateList(QWidget& dialog, const EfileStateListNames& names,
                                  const std::vector<std::string>& items);

struct EfileDialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
};

// Makes "bOkay" (the default button), "bCancel" and "bHelp" in `dialog`,
// not yet placed in a layout.
EfileDialogButtons MakeEfileDialogButtons(QWidget& dialog);

} // namespace formkit
