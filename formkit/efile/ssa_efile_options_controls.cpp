// The controls of the SSA e-file options dialogs (see
// ssa_efile_options_dialog.h), made once with the dialog: the submitter,
// correspondence and resubmittal groups on the left; the destination
// folder group, the state list and "Exclude foreign entities" on the
// right; the returns pane, the BSO picture and the buttons at the foot,
// the folder's status bar below. Each control carries its published name
// as its object name; the commands are connected here.
#include "formkit/efile/ssa_efile_options_dialog.h"

#include "datamodel/program_values.h"
#include "datamodel/reference_lists.h"
#include "formkit/efile/efile_options_controls.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>
#include <string_view>
#include <vector>

namespace formkit {

using platform::ui::Named;

namespace {

// The gap between the city, state and ZIP code of the submitter.
constexpr int kSsaOptAddressGap = 5;
// Qt applies this limit to text set by code as well as to typing, so an identifier of "ABC12345"
// handed to SetResubmission would show as "ABC123".
constexpr int kSsaOptWfidLength = 6;

} // namespace

// Runs once, from the constructor, and the order counts. A group must exist before its column
// takes it, BuildFoot needs the outer layout in place, and ConnectCommands needs every control
// made.
void SsaEfileOptionsDialog::BuildControls() {
    // Passing the dialog makes this its layout at once, which is how BuildFoot later reaches it
    // through layout().
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    body->addLayout(left);
    // The stretch of 1 gives extra width to the right column, while the submitter groups on the
    // left keep to their own.
    body->addLayout(right, 1);
    outer->addLayout(body, 1);

    BuildSubmitterGroups();
    left->addWidget(gbSubmitterInformation_);
    left->addWidget(gbContactInformation_);
    left->addWidget(gbResub_);
    // Takes up the spare height below the groups, so they stay together at the top when the dialog
    // grows.
    left->addStretch(1);

    BuildFolderGroup();
    right->addWidget(gbDriveInfo_);
    BuildStateList();
    right->addWidget(states_.label);
    // Of the right column only the list stretches, so a taller dialog shows more states.
    right->addWidget(states_.list, 1);
    right->addWidget(states_.excludeForeign);

    // BuildFoot appends its row to the outer layout itself. Calling it between the body and the
    // status bar is what puts the buttons above the bar.
    BuildFoot();
    statbarDestinationFolder_ = Named(new QLabel(this), "statbarDestinationFolder");
    statbarDestinationFolder_->setFrameShape(QFrame::StyledPanel);
    statbarDestinationFolder_->setFrameShadow(QFrame::Sunken);
    // Plain text keeps Qt from reading a folder name that contains markup characters as rich text.
    statbarDestinationFolder_->setTextFormat(Qt::PlainText);
    shell::SetHint(*statbarDestinationFolder_, "Destination folder for W2REPORT|");
    outer->addWidget(statbarDestinationFolder_);

    // Comes last because the connections use the control pointers directly and look up the two
    // edit buttons by name.
    ConnectCommands();
}

// Lays out both groups and enters each data label in boundLabels_. The labels get their text only
// when RefreshSubmitterLabels walks that list, so a new column needs no more than another call of
// bind.
void SsaEfileOptionsDialog::BuildSubmitterGroups() {
    // Makes the label and records which Transmitter column fills it. BoundLabel keeps only a view
    // of the column name, so pass a string literal or other text that lives as long as the dialog.
    const auto bind = [&](QWidget* group, std::string_view name, std::string_view column) {
        QLabel* label = MakeEfileBoundLabel(group, name);
        boundLabels_.push_back(BoundLabel{column, label});
        return label;
    };

    gbSubmitterInformation_ =
        Named(new QGroupBox(platform::ui::ToQString(kSubmitterCaption), this), "gbSubmitterInformation");
    auto* submitter = new QGridLayout(gbSubmitterInformation_);
    QWidget* group = gbSubmitterInformation_;
    // Name and addresses have no caption and span all three grid columns. The rows below put a
    // caption in column 0 and the value across columns 1 and 2.
    submitter->addWidget(bind(group, "dbtName", "SubmitterName"), 0, 0, 1, 3);
    submitter->addWidget(bind(group, "dbtDeliveryAddress", "SubmitterDeliveryAddress"), 1, 0, 1, 3);
    submitter->addWidget(bind(group, "dbtLocationAddress", "SubmitterLocationAddress"), 2, 0, 1, 3);
    // AlignSubmitterAddress: city, state and ZIP code side by side.
    auto* cityLine = new QHBoxLayout;
    cityLine->setSpacing(kSsaOptAddressGap);
    cityLine->addWidget(bind(group, "dbtCity", "SubmitterCity"));
    cityLine->addWidget(bind(group, "dbtState", "SubmitterState"));
    cityLine->addWidget(bind(group, "dbtZip", "SubmitterZipCode"));
    cityLine->addStretch(1);
    submitter->addLayout(cityLine, 3, 0, 1, 3);
    submitter->addWidget(MakeEfileCaption("EIN:", group), 4, 0);
    submitter->addWidget(bind(group, "dbtSubmitterEIN", "SubmitterEIN"), 4, 1, 1, 2);
    submitter->addWidget(MakeEfileCaption("UID:", group), 5, 0);
    submitter->addWidget(bind(group, "dbtPIN", "PIN"), 5, 1, 1, 2);
    submitter->addWidget(MakeEfileEditButton(group, "bEditSubmitter"), 6, 2, Qt::AlignRight);
    submitter->setColumnStretch(1, 1);

    gbContactInformation_ =
        Named(new QGroupBox(platform::ui::ToQString(kCorrespondenceCaption), this), "gbContactInformation");
    auto* contact = new QGridLayout(gbContactInformation_);
    // From here on the same variable names the second group, so that captions, labels and the
    // button get the right parent.
    group = gbContactInformation_;
    contact->addWidget(MakeEfileCaption("Contact name:", group), 0, 0);
    contact->addWidget(bind(group, "dbtContactName", "SubmitterContact"), 0, 1, 1, 2);
    contact->addWidget(MakeEfileCaption("Telephone:", group), 1, 0);
    contact->addWidget(bind(group, "dbtTelephone", "SubmitterTelephone"), 1, 1, 1, 2);
    contact->addWidget(MakeEfileCaption("E-Mail:", group), 2, 0);
    contact->addWidget(bind(group, "dbtEmail", "SubmitterEmail"), 2, 1, 1, 2);
    contact->addWidget(MakeEfileCaption("Fax:", group), 3, 0);
    contact->addWidget(bind(group, "dbtFax", "SubmitterFax"), 3, 1, 1, 2);
    contact->addWidget(MakeEfileEditButton(group, "bEditSubmitterContact"), 4, 2, Qt::AlignRight);
    contact->setColumnStretch(1, 1);

    // Both groups get a minimum of twenty letters M in the dialog's font, so they don't collapse
    // while the labels are blank. With an M of 10 pixels that is 200 pixels.
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20;
    gbSubmitterInformation_->setMinimumWidth(width);
    gbContactInformation_->setMinimumWidth(width);

    gbResub_ = Named(new QGroupBox(platform::ui::ToQString(setup_.ResubmittalCaption), this), "gbResub");
    auto* resub = new QHBoxLayout(gbResub_);
    chWFID_ = Named(new QCheckBox(QStringLiteral("Resubmission"), gbResub_), "chWFID");
    shell::SetHint(*chWFID_, "Indicates a resubmittal, when checked|");
    lbWFID_ = Named(new QLabel(QStringLiteral("WFID: "), gbResub_), "lbWFID");
    edWFID_ = Named(new QLineEdit(gbResub_), "edWFID");
    edWFID_->setMaxLength(kSsaOptWfidLength);
    // Room for seven wide letters although six is the limit, so a full identifier can be read
    // without scrolling.
    edWFID_->setFixedWidth(edWFID_->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMM")) + 12);
    shell::SetHint(*edWFID_, "Wage File Identifier~(WFID)|");
    lbWFID_->setBuddy(edWFID_);
    // The box starts unchecked and Qt sends no toggled signal for that first state, so label and
    // edit are disabled by hand. Afterwards the handler in ConnectCommands keeps them in step with
    // the box.
    lbWFID_->setEnabled(false);
    edWFID_->setEnabled(false);
    resub->addWidget(chWFID_);
    resub->addStretch(1);
    resub->addWidget(lbWFID_);
    resub->addWidget(edWFID_);
}

// The helper makes the edit and its two buttons with their line. This method puts that line into
// the group, keeps the pointers and adds the Refresh button at the end.
void SsaEfileOptionsDialog::BuildFolderGroup() {
    gbDriveInfo_ = Named(new QGroupBox(QStringLiteral(" &Destination Folder "), this), "gbDriveInfo");
    const EfileFolderLine folder = MakeEfileFolderLine(*this, gbDriveInfo_);
    QHBoxLayout* layout = folder.line;
    // Installing the line as the group's layout hands its ownership to the group.
    gbDriveInfo_->setLayout(layout);
    edDestinationFolder_ = folder.folder;
    bSelectFolder_ = folder.select;
    bExploreFolder_ = folder.explore;
    shell::SetHint(*edDestinationFolder_, std::string(kFolderDialogTitle) + "|");
    bFetchSubmitterRecord_ = Named(new QToolButton(gbDriveInfo_), "bFetchSubmitterRecord");
    bFetchSubmitterRecord_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    shell::SetHint(*bFetchSubmitterRecord_, "Refresh|");
    layout->addSpacing(6);
    layout->addWidget(bFetchSubmitterRecord_);
    // Lets eventFilter turn a mouse press on the group itself into focus for the folder edit.
    gbDriveInfo_->installEventFilter(this);
}

// Fills the list with one item for each built-in state. Item texts must come from StateItemText,
// because SsaOptItemId later reads the state's id back from their first two characters.
void SsaEfileOptionsDialog::BuildStateList() {
    // In the order of the built-in table.
    std::vector<std::string> items;
    items.reserve(datamodel::BuiltInStates.size());
    for (const datamodel::BuiltInStateRow& row : datamodel::BuiltInStates)
        items.push_back(StateItemText(row.Id, row.Name, setup_.StateItemLength));
    // The object names are matched by position, so their order must not change.
    states_ =
        MakeEfileStateList(*this, {"RzLabel1", "StateListPopup", "StateListPopupCheckAll", "StateListPopupUnCheckAll",
                                   "StateListPopupSpecificState", "chExcludeForeign"},
                           items);
    states_.list->setCursor(Qt::PointingHandCursor);
    // Without tracking, Qt reports mouse moves only while a button is held. eventFilter needs the
    // plain moves to bring back the hint that StatePopupAt clears.
    states_.list->viewport()->setMouseTracking(true);
    // The filter sits on the viewport because a scrolling list receives its mouse events there and
    // not on its frame.
    states_.list->viewport()->installEventFilter(this);
    shell::SetHint(*states_.list, setup_.StateListHint);
    // Stays hidden until StatePopupAt finds a selected state and the setup offers the command.
    states_.specificState->setVisible(false);
}

void SsaEfileOptionsDialog::BuildFoot() {
    auto* foot = new QHBoxLayout;
    pnOriginals_ = Named(new QLabel(this), "pnOriginals");
    pnOriginals_->setFrameShape(QFrame::StyledPanel);
    pnOriginals_->setFrameShadow(QFrame::Sunken);
    pnOriginals_->setTextFormat(Qt::PlainText);
    // Wide enough for a count of seven digits in the form ReturnsPaneText gives, so the row does
    // not shift as the count grows.
    pnOriginals_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("W-2Cs = 0000000")) + 12);
    shell::SetHint(*pnOriginals_, "Returns to report this session|");
    foot->addWidget(pnOriginals_);

    Image2_ = Named(new QToolButton(this), "Image2");
    Image2_->setText(QStringLiteral("SSA BSO"));
    Image2_->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    Image2_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Image2_->setAutoRaise(true);
    Image2_->setCursor(Qt::PointingHandCursor);
    shell::SetHint(*Image2_, kBsoHint);
    foot->addWidget(Image2_);
    foot->addStretch(1);

    const EfileDialogButtons made = MakeEfileDialogButtons(*this);
    bOkay_ = made.ok;
    bCancel_ = made.cancel;
    bHelp_ = made.help;
    foot->addWidget(bOkay_);
    foot->addWidget(bCancel_);
    foot->addWidget(bHelp_);
    // QLayout has no addLayout, hence the cast. It is unchecked and holds because BuildControls
    // installed a QVBoxLayout; any replacement must be a box layout too.
    static_cast<QBoxLayout*>(layout())->addLayout(foot);
}

// Button commands, menu commands and F5 go through GuardedHandler with the dialog service, while
// the small handlers that only update controls are connected directly.
void SsaEfileOptionsDialog::ConnectCommands() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    // Drops the checked flag that clicked carries, so that commands can be written without
    // arguments.
    const auto on = [&](QAbstractButton* button, auto command) {
        connect(button, &QAbstractButton::clicked, this,
                platform::ui::GuardedHandler(dialogs, [command](bool) mutable { command(); }));
    };
    // The two edit buttons are not kept as members but found by object name. The names must match
    // those given in BuildSubmitterGroups; otherwise the lookup yields null and the button does
    // nothing.
    on(findChild<QPushButton*>(QStringLiteral("bEditSubmitter")), [this] { bEditSubmitterClick(); });
    on(findChild<QPushButton*>(QStringLiteral("bEditSubmitterContact")), [this] { bEditSubmitterContactClick(); });
    on(bSelectFolder_, [this] { bSelectFolderClick(); });
    on(bExploreFolder_, [this] { bExploreFolderClick(); });
    on(bFetchSubmitterRecord_, [this] { bFetchSubmitterRecordClick(); });
    // bOkayClick is pure virtual here. Connecting it during construction works because the lambda
    // calls it only on a click, when the derived dialog is complete.
    on(bOkay_, [this] { bOkayClick(); });
    on(bCancel_, [this] { reject(); });
    on(bHelp_, [this] { bHelpClick(); });
    on(Image2_, [this] { Image2Click(); });
    // clicked answers the user only, not setChecked, so code that changes this box must call
    // UpdateOkButton itself, as showEvent does.
    on(states_.excludeForeign, [this] { UpdateOkButton(); });

    // toggled also fires when SetResubmission changes the box, so the edit is enabled correctly
    // whether the user or the existing file set it.
    connect(chWFID_, &QCheckBox::toggled, this, [this](bool checked) {
        lbWFID_->setEnabled(checked);
        edWFID_->setEnabled(checked);
    });
    // clicked fires for the user alone. With toggled here, reading a file would pull focus and
    // mouse to the WFID edit.
    connect(chWFID_, &QCheckBox::clicked, this, [this](bool checked) { ResubmissionClicked(checked); });
    // A folder typed by hand shows on the status bar as it changes.
    connect(edDestinationFolder_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Only the display follows the typing. The file in the new folder is not read from here;
        // that waits for Refresh or F5.
        statbarDestinationFolder_->setText(text);
    });
    connect(states_.list, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        // SetAllStates and ReportOnlyState raise the flag while they change many items, and then
        // update OK once themselves.
        if (!stateListLoading_) UpdateOkButton();
    });
    // For a scrolling widget Qt gives this position in viewport coordinates, which is what
    // StatePopupAt expects.
    connect(states_.list, &QWidget::customContextMenuRequested, this,
            platform::ui::GuardedHandler(dialogs, [this](const QPoint& position) { StatePopupAt(position); }));
    connect(states_.excludeAll, &QAction::triggered, this,
            platform::ui::GuardedHandler(dialogs, [this](bool) { ExcludeAllStates(); }));
    connect(states_.includeAll, &QAction::triggered, this,
            platform::ui::GuardedHandler(dialogs, [this](bool) { IncludeAllStates(); }));
    connect(states_.specificState, &QAction::triggered, this, platform::ui::GuardedHandler(dialogs, [this](bool) {
                // The menu command acts on the current item, which StatePopupAt set when it opened
                // the menu. Without a current item nothing happens.
                if (QListWidgetItem* item = states_.list->currentItem()) ReportOnlyState(states_.list->row(item));
            }));

    // F5 reads the folder's file again.
    auto* refresh = new QAction(this);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // With the window as its scope, F5 works whichever control has the focus.
    refresh->setShortcutContext(Qt::WindowShortcut);
    // A shortcut is live only once its action has been added to a widget; having the dialog as
    // parent is not enough.
    addAction(refresh);
    connect(refresh, &QAction::triggered, this,
            platform::ui::GuardedHandler(dialogs, [this](bool) { bFetchSubmitterRecordClick(); }));

    // The shared key handling of the program's dialogs.
    keyPreview_ = std::make_unique<platform::ui::FormKeyPreview>(
        this, [this] { return program_.PrefEnterIsTab; }, [this] { return program_.PrefAutoMaticReturn; });
    // Both edits are watched so that eventFilter sees their key presses and moves the mouse out of
    // the way.
    edDestinationFolder_->installEventFilter(this);
    edWFID_->installEventFilter(this);
}

} // namespace formkit
