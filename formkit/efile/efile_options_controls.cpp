// The controls the e-file options dialogs share (see
// efile_options_controls.h).
#include "formkit/efile/efile_options_controls.h"

#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace formkit {

using platform::ui::Named;

namespace {

// The first two numbers pick icons through shell::MenuImage; the explore button instead takes its
// icon from the dialog's style.
constexpr int kEfileFolderImage = 92;
constexpr int kEfileHelpImage = 37;
constexpr int kEfileCancelImage = 6;

} // namespace

QLabel* MakeEfileCaption(std::string_view text, QWidget* parent) {
    return new QLabel(platform::ui::ToQString(text), parent);
}

QPushButton* MakeEfileEditButton(QWidget* group, std::string_view name) {
    auto* button = Named(new QPushButton(QStringLiteral("Edit"), group), name);
    // A push button inside a QDialog is auto-default unless told otherwise, so a focused Edit
    // would take Enter away from the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeEfileBoundLabel(QWidget* group, std::string_view name) {
    auto* label = Named(new QLabel(group), name);
    // QLabel by default guesses whether its text is markup; plain text shows a stored value such
    // as "<b>" character for character.
    label->setTextFormat(Qt::PlainText);
    return label;
}

EfileFolderLine MakeEfileFolderLine(QWidget& dialog, QWidget* group) {
    EfileFolderLine made;
    // Made without a parent: the widgets below belong to `group` at once, but the layout has no
    // owner until the caller adds it to another layout.
    made.line = new QHBoxLayout;
    made.line->setSpacing(1);
    made.folder = Named(new QLineEdit(group), "edDestinationFolder");
    // Measured once, in the font the dialog has now: an "M" 10 pixels wide gives a minimum of 160.
    made.folder->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    made.select = Named(new QToolButton(group), "bSelectFolder");
    made.select->setIcon(shell::MenuImage(kEfileFolderImage));
    shell::SetHint(*made.select, "Select a folder|");
    made.explore = Named(new QToolButton(group), "bExploreFolder");
    made.explore->setIcon(dialog.style()->standardIcon(QStyle::SP_FileDialogContentsView));
    shell::SetHint(*made.explore, "Explore the selected folder|");
    // Stretch 1 gives spare width to the folder box; the two buttons have stretch 0.
    made.line->addWidget(made.folder, 1);
    made.line->addWidget(made.select);
    made.line->addWidget(made.explore);
    return made;
}

EfileStateList MakeEfileStateList(QWidget& dialog, const EfileStateListNames& names,
                                  const std::vector<std::string>& items) {
    EfileStateList made;
    made.label = Named(new QLabel(QStringLiteral("(Check each state to exclude)"), &dialog), names.label);
    made.list = Named(new QListWidget(&dialog), "StateList");
    made.list->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy the list only emits customContextMenuRequested; the popup appears when the
    // dialog handles that signal and shows it.
    made.list->setContextMenuPolicy(Qt::CustomContextMenu);
    made.list->setMinimumHeight(150);
    made.label->setBuddy(made.list);
    made.label->installEventFilter(&dialog);
    for (const std::string& text : items) {
        // Constructing the item with the list as parent appends it and gives the list ownership,
        // so row n holds items[n].
        auto* item = new QListWidgetItem(platform::ui::ToQString(text), made.list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Needed even for an unchecked item: Qt draws no check box until a check state is set.
        item->setCheckState(Qt::Unchecked);
    }

    // The popup is a child of the list and owns its actions; their handlers are left to the dialog
    // to connect.
    made.popup = Named(new QMenu(made.list), names.popup);
    made.excludeAll = Named(made.popup->addAction(QStringLiteral("Exclude ALL States")), names.excludeAll);
    made.includeAll = Named(made.popup->addAction(QStringLiteral("Include ALL States")), names.includeAll);
    made.specificState = Named(made.popup->addAction(QStringLiteral("Specific State")), names.specificState);

    made.excludeForeign =
        Named(new QCheckBox(QStringLiteral("Exclude f&oreign entities"), &dialog), names.excludeForeign);
    return made;
}

EfileDialogButtons MakeEfileDialogButtons(QWidget& dialog) {
    EfileDialogButtons made;
    made.ok = Named(new QPushButton(QStringLiteral("OK"), &dialog), "bOkay");
    made.ok->setDefault(true);
    made.cancel =
        Named(new QPushButton(shell::MenuImage(kEfileCancelImage), QStringLiteral("Cancel"), &dialog), "bCancel");
    // Off here and for Help, so moving the focus to either leaves OK as the button Enter presses.
    made.cancel->setAutoDefault(false);
    made.help = Named(new QPushButton(shell::MenuImage(kEfileHelpImage), QStringLiteral("&Help"), &dialog), "bHelp");
    made.help->setAutoDefault(false);
    return made;
}

} // namespace formkit
