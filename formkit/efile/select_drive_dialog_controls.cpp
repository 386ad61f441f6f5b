// The controls of the e-file options dialog (see select_drive_dialog.h),
// made once with the dialog: the transmitter and correspondence groups on
// the left; the destination folder group, the state list and "Exclude
// foreign entities" on the right; the counts, the type of file and the
// buttons at the foot, the status line below. Each control carries its
// published name as its object name; the commands are connected here.
#include "formkit/efile/select_drive_dialog.h"

#include "datamodel/program_values.h"
#include "datamodel/reference_lists.h"
#include "formkit/efile/efile_options_controls.h"
#include "platform/ui/services.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

using platform::ui::Named;

namespace {

// How often the CFSP label changes between lit and dark, in milliseconds.
constexpr int kSdBlinkInterval = 500;

} // namespace

// The build order matters. The outer layout has to be installed first because BuildFileGroups
// fetches it again through layout(). It appends the foot to it, so the body must already be in and
// the status line must come after. ConnectCommands runs last: it uses the controls the builders
// stored in the members and looks up two buttons by name.
void TfmSelectDrive::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);

    BuildTransmitterGroups(this);
    left->addWidget(gbTransmitter_);
    left->addWidget(gbCorrespondence_);
    left->addStretch(1);

    BuildFolderGroup(this);
    right->addWidget(gbDestination_);
    BuildStateList(this);
    right->addWidget(states_.label);
    right->addWidget(states_.list, 1);
    right->addWidget(states_.excludeForeign);

    BuildFileGroups(this);
    StatusBar_ = Named(new QLabel(this), "StatusBar");
    StatusBar_->setFrameShape(QFrame::StyledPanel);
    StatusBar_->setFrameShadow(QFrame::Sunken);
    StatusBar_->setTextFormat(Qt::PlainText);
    outer->addWidget(StatusBar_);

    ConnectCommands();
}

// Fills boundLabels_ from index 0 in the order of the bind calls: eight columns of the transmitter
// group, then eight of the correspondence group, which is exactly the array's 16 entries. A
// further bound column needs a larger array, since the index is not checked.
void TfmSelectDrive::BuildTransmitterGroups(QWidget* parent) {
    // One label per column; the city line holds city, state and ZIP code.
    size_t bound = 0;
    // Makes the label and records it with its column in one step. The column "TIN", for example,
    // gives the object name "lbTIN". The entry keeps the string_view itself, so the column must be
    // text that outlives the dialog, such as a literal.
    const auto bind = [&](QWidget* group, std::string_view column) {
        QLabel* label = MakeEfileBoundLabel(group, "lb" + std::string(column));
        boundLabels_[bound++] = BoundLabel{column, label};
        return label;
    };
    const auto cityLine = [&](QWidget* group, std::string_view city, std::string_view state, std::string_view zip) {
        auto* line = new QHBoxLayout;
        line->addWidget(bind(group, city));
        line->addWidget(bind(group, state));
        line->addWidget(bind(group, zip));
        // The stretch takes the spare width, so city, state and ZIP code stay together at the left
        // instead of spreading over the line.
        line->addStretch(1);
        return line;
    };

    gbTransmitter_ = Named(new QGroupBox(platform::ui::ToQString(kTransmitterCaption), parent), "gbTransmitter");
    auto* transmitter = new QGridLayout(gbTransmitter_);
    transmitter->addWidget(bind(gbTransmitter_, "Name1"), 0, 0, 1, 3);
    transmitter->addWidget(bind(gbTransmitter_, "Name2"), 1, 0, 1, 3);
    transmitter->addWidget(bind(gbTransmitter_, "Address"), 2, 0, 1, 3);
    transmitter->addLayout(cityLine(gbTransmitter_, "City", "State", "Zip"), 3, 0, 1, 3);
    transmitter->addWidget(MakeEfileCaption("TIN:", gbTransmitter_), 4, 0);
    transmitter->addWidget(bind(gbTransmitter_, "TIN"), 4, 1, 1, 2);
    transmitter->addWidget(MakeEfileCaption("TCC:", gbTransmitter_), 5, 0);
    transmitter->addWidget(bind(gbTransmitter_, "TCC"), 5, 1, 1, 2);
    // The button is not kept in a member; ConnectCommands finds it by this object name, so the two
    // spellings must stay equal.
    transmitter->addWidget(MakeEfileEditButton(gbTransmitter_, "bEditTransmitter"), 6, 2, Qt::AlignRight);
    transmitter->setColumnStretch(1, 1);

    gbCorrespondence_ =
        Named(new QGroupBox(platform::ui::ToQString(kCorrespondenceCaption), parent), "gbCorrespondence");
    auto* correspondence = new QGridLayout(gbCorrespondence_);
    correspondence->addWidget(bind(gbCorrespondence_, "CompanyName1"), 0, 0, 1, 3);
    correspondence->addWidget(bind(gbCorrespondence_, "CompanyName2"), 1, 0, 1, 3);
    correspondence->addWidget(bind(gbCorrespondence_, "CompanyAddress"), 2, 0, 1, 3);
    correspondence->addLayout(cityLine(gbCorrespondence_, "CompanyCity", "CompanyState", "CompanyZip"), 3, 0, 1, 3);
    correspondence->addWidget(MakeEfileCaption("Contact:", gbCorrespondence_), 4, 0);
    correspondence->addWidget(bind(gbCorrespondence_, "ContactName"), 4, 1, 1, 2);
    correspondence->addWidget(MakeEfileCaption("Telephone:", gbCorrespondence_), 5, 0);
    correspondence->addWidget(bind(gbCorrespondence_, "ContactTelephone"), 5, 1, 1, 2);
    correspondence->addWidget(MakeEfileEditButton(gbCorrespondence_, "bEditCorrespondenceInformation"), 6, 2, Qt::AlignRight);
    correspondence->setColumnStretch(1, 1);

    // Twenty times the width of "M" in the dialog's font, so the minimum grows with the font. Both
    // groups get the same value.
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20;
    gbTransmitter_->setMinimumWidth(width);
    gbCorrespondence_->setMinimumWidth(width);
}

void TfmSelectDrive::BuildFolderGroup(QWidget* parent) {
    gbDestination_ = Named(new QGroupBox(QStringLiteral(" &Destination Folder "), parent), "gbDestination");
    auto* layout = new QGridLayout(gbDestination_);

    const EfileFolderLine folder = MakeEfileFolderLine(*this, gbDestination_);
    edDestinationFolder_ = folder.folder;
    bSelectFolder_ = folder.select;
    bExploreFolder_ = folder.explore;
    // The line spans the five columns (0 to 4) that the year row below divides between label,
    // edit, check box, a gap and the refresh button.
    layout->addLayout(folder.line, 0, 0, 1, 5);

    auto* yearLabel = Named(new QLabel(QStringLiteral("Year:"), gbDestination_), "lbYear");
    edReportingYear_ = Named(new QLineEdit(gbDestination_), "edReportingYear");
    // The year is shown, not typed: SetReportingYear sets it. Without focus the edit is also
    // skipped by the Tab key.
    edReportingYear_->setReadOnly(true);
    edReportingYear_->setMaxLength(4);
    edReportingYear_->setFocusPolicy(Qt::NoFocus);
    // Room for five digits although at most four are shown; the extra 12 pixels allow for the
    // frame and margins.
    edReportingYear_->setFixedWidth(edReportingYear_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    yearLabel->setBuddy(edReportingYear_);
    cbTestMedia_ = Named(new QCheckBox(QStringLiteral("&Test File"), gbDestination_), "cbTestMedia");
    bRefresh_ = Named(new QToolButton(gbDestination_), "bRefresh");
    bRefresh_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    shell::SetHint(*bRefresh_, "Refresh (F5)|Read the year and the test indicator of the folder's RIRIDE file again");
    layout->addWidget(yearLabel, 1, 0);
    layout->addWidget(edReportingYear_, 1, 1);
    layout->addWidget(cbTestMedia_, 1, 2);
    layout->addWidget(bRefresh_, 1, 4, Qt::AlignRight);
    // Column 3 holds no control in the year row. As the only column with a stretch it takes the
    // spare width and pushes the refresh button to the right edge.
    layout->setColumnStretch(3, 1);

    lbCFSP_ = Named(new QLabel(platform::ui::ToQString(kCfspCaption), gbDestination_), "lbCFSP");
    lbCFSP_->setAlignment(Qt::AlignCenter);
    QFont bold = lbCFSP_->font();
    bold.setBold(true);
    lbCFSP_->setFont(bold);
    lbCFSP_->hide();
    layout->addWidget(lbCFSP_, 2, 0, 1, 5);
    // Only made here, not started. A change every 500 ms means one full cycle of lit and dark
    // takes a second.
    cfspBlink_ = new QTimer(this);
    cfspBlink_->setInterval(kSdBlinkInterval);

    // The dialog's eventFilter gets the events of the group box before the box itself handles
    // them.
    gbDestination_->installEventFilter(this);
}

void TfmSelectDrive::BuildStateList(QWidget* parent) {
    // In the order of their texts.
    std::vector<std::string> items;
    items.reserve(datamodel::BuiltInStates.size());
    for (const datamodel::BuiltInStateRow& row : datamodel::BuiltInStates)
        items.push_back(StateItemText(row.Id, row.Name));
    // Each text begins with the state's id, so this orders the list by id. A row number in the
    // list therefore need not match the index in BuiltInStates.
    std::sort(items.begin(), items.end());
    // The names are matched by position: label, pop-up menu, its three commands, then the foreign
    // check box. The list is filled before ConnectCommands connects itemChanged, so filling it
    // does not set off LoadFileSettings.
    states_ =
        MakeEfileStateList(*parent, {"lbStateList", "StatePopup", "muExcludeAll", "muIncludeAll", "muSpecificState",
                                     "cbExcludeForeign"},
                           items);
    shell::SetHint(*states_.list, "Right click for more options");
}

void TfmSelectDrive::BuildFileGroups(QWidget* parent) {
    auto* foot = new QHBoxLayout;

    auto* returns = Named(new QGroupBox(QStringLiteral(" Number of Returns "), parent), "gbReturns");
    auto* counts = new QGridLayout(returns);
    // Adds one caption and count to the grid and returns the count's label for SetReturnCounts to
    // fill. The minimum width of seven digits keeps the column steady as the numbers change.
    const auto count = [&](int row, std::string_view caption, std::string_view name) {
        counts->addWidget(MakeEfileCaption(caption, returns), row, 0);
        auto* label = Named(new QLabel(QStringLiteral("0"), returns), name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        counts->addWidget(label, row, 1);
        return label;
    };
    lbOriginals_ = count(0, "Originals:", "lbOriginals");
    lbCorrectedG_ = count(1, "Correction (G):", "lbCorrectedG");
    lbCorrectedC_ = count(2, "Correction (C):", "lbCorrectedC");
    foot->addWidget(returns);

    rgPayerFileIndicator_ = Named(new QGroupBox(QStringLiteral(" T&ype of File "), parent), "rgPayerFileIndicator");
    auto* types = new QVBoxLayout(rgPayerFileIndicator_);
    // The group makes the three buttons exclusive and gives each an id, with -1 standing for no
    // choice.
    fileTypes_ = new QButtonGroup(this);
    constexpr std::array<std::string_view, 3> kCaptions = {"Originals", "Correction (G)", "Correction (C)"};
    for (size_t i = 0; i < kCaptions.size(); ++i) {
        auto* button = new QRadioButton(platform::ui::ToQString(kCaptions[i]), rgPayerFileIndicator_);
        button->setObjectName(QStringLiteral("rbFileType%1").arg(i));
        // The loop index becomes the button's id and its place in fileTypeButtons_, so the
        // captions must keep the order of kOriginals, kCorrectedG and kCorrectedC. For i = 1 the
        // button is "rbFileType1", captioned "Correction (G)", with id 1, which is kCorrectedG.
        fileTypes_->addButton(button, static_cast<int>(i));
        types->addWidget(button);
        button->installEventFilter(this);
        fileTypeButtons_[i] = button;
    }
    foot->addWidget(rgPayerFileIndicator_);
    foot->addStretch(1);

    auto* buttons = new QVBoxLayout;
    const EfileDialogButtons made = MakeEfileDialogButtons(*parent);
    bOkay_ = made.ok;
    bCancel_ = made.cancel;
    bHelp_ = made.help;
    buttons->addWidget(bOkay_);
    buttons->addWidget(bCancel_);
    buttons->addWidget(bHelp_);
    buttons->addStretch(1);
    foot->addLayout(buttons);

    // Relies on BuildControls having installed its QVBoxLayout on the dialog. The cast is
    // unchecked, so the dialog's top layout must remain a box layout.
    static_cast<QBoxLayout*>(layout())->addLayout(foot);
}

void TfmSelectDrive::ConnectCommands() {
    platform::ui::Dialogs& dialogs = services_.dialogs;
    // Connects a button to a command without arguments, dropping the checked state that clicked
    // passes. Commands go through GuardedHandler because they can raise, as bOkayClick does with
    // platform::EAbort, and Qt does not support exceptions leaving a slot.
    const auto on = [&](QAbstractButton* button, auto command) {
        connect(button, &QAbstractButton::clicked, this,
                platform::ui::GuardedHandler(dialogs, [command](bool) mutable { command(); }));
    };
    // A name or type that does not match yields a null button; the connection then fails with no
    // more than a Qt warning and the button does nothing.
    on(findChild<QPushButton*>(QStringLiteral("bEditTransmitter")), [this] { bEditTransmitterClick(); });
    on(findChild<QPushButton*>(QStringLiteral("bEditCorrespondenceInformation")),
       [this] { bEditCorrespondenceClick(); });
    on(bSelectFolder_, [this] { bSelectFolderClick(); });
    on(bExploreFolder_, [this] { bExploreFolderClick(); });
    on(bRefresh_, [this] { bRefreshClick(); });
    on(bOkay_, [this] { bOkayClick(); });
    // QDialog::reject ends in done, which this class overrides, so Cancel passes through the same
    // closing code as OK.
    on(bCancel_, [this] { reject(); });
    on(bHelp_, [this] { bHelpClick(); });
    // Foreign entities do not count towards a state-only file, so the folder's file need not be
    // read again; only OK is judged anew.
    on(states_.excludeForeign, [this] { UpdateOkButton(); });

    // A folder typed by hand is read as it changes.
    connect(edDestinationFolder_, &QLineEdit::textEdited, this,
            platform::ui::GuardedHandler(dialogs, [this](const QString&) {
                // textEdited comes only from the user's typing, not from setText, so showing a
                // folder from code does not run this.
                const std::string folder = Folder();
                shell::SetHint(*edDestinationFolder_, folder);
                StatusBar_->setText(platform::ui::PathToQString(folder));
                // This runs at every keystroke. While a path is half typed and holds no RIRIDE
                // file, a federal run falls back to DefaultYear and no test flag.
                LoadFileSettings();
            }));
    connect(states_.list, &QListWidget::itemChanged, this,
            platform::ui::GuardedHandler(dialogs, [this](QListWidgetItem*) {
                // One check can change the kind of file: with 61 of the 62 states checked, the run
                // becomes a state-only file for the one left. The flag lets a change of the whole
                // list pass without a read for each item.
                if (!stateListLoading_) LoadFileSettings();
            }));
    // Qt emits this signal only while the list's context menu policy is Qt::CustomContextMenu.
    connect(states_.list, &QWidget::customContextMenuRequested, this,
            platform::ui::GuardedHandler(dialogs, [this](const QPoint& position) { StatePopupAt(position); }));
    connect(states_.excludeAll, &QAction::triggered, this,
            platform::ui::GuardedHandler(dialogs, [this](bool) { ExcludeAllStates(); }));
    connect(states_.includeAll, &QAction::triggered, this,
            platform::ui::GuardedHandler(dialogs, [this](bool) { IncludeAllStates(); }));
    connect(states_.specificState, &QAction::triggered, this, platform::ui::GuardedHandler(dialogs, [this](bool) {
                // StatePopupAt has made the clicked item the current one; with no current item the
                // command does nothing.
                if (QListWidgetItem* item = states_.list->currentItem()) ReportOnlyState(states_.list->row(item));
            }));
    connect(cfspBlink_, &QTimer::timeout, this, [this] {
        // The dark phase paints the text in the window's background colour instead of hiding the
        // label, because a hidden label would give up its row and make the layout jump twice a
        // second.
        cfspLit_ = !cfspLit_;
        QPalette palette = lbCFSP_->palette();
        palette.setColor(QPalette::WindowText, cfspLit_ ? QColor(Qt::red) : this->palette().color(QPalette::Window));
        lbCFSP_->setPalette(palette);
    });

    // F5 reads the folder's file again.
    auto* refresh = new QAction(this);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action belongs to a widget. On the dialog, with the window
    // context, F5 works whichever control has the focus.
    addAction(refresh);
    connect(refresh, &QAction::triggered, this,
            platform::ui::GuardedHandler(dialogs, [this](bool) { bRefreshClick(); }));

    // The shared key handling of the program's dialogs.
    keyPreview_ = std::make_unique<platform::ui::FormKeyPreview>(
        this, [this] { return program_.PrefEnterIsTab; }, [this] { return program_.PrefAutoMaticReturn; });
    // The folder edit joins the destination group and the three file type buttons as objects whose
    // events the dialog's eventFilter receives, so that method must tell them apart by the watched
    // object.
    edDestinationFolder_->installEventFilter(this);
}

} // namespace formkit
