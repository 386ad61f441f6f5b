// TqlBackup's frame: the three pages and their controls, the hints, the
// pop-up menus, the folder prompts, the keys, showing, closing and
// cancelling, the component's events and the Errors page. The operations
// are in backup_window_backup.cpp and backup_window_restore.cpp.
#include "shell/backup/backup_window.h"

#include "datamodel/program_values.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/input_gate.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/control_hints.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>
#include <vector>

namespace shell {

namespace {

// Picture index passed to MenuImage for the Help buttons of the Backup and Restore pages.
constexpr int kBackupWindowHelpImage = 37;

// Help contexts of the controls that exist on this platform.
constexpr int32_t kHelpBackupTitle = 514;
constexpr int32_t kHelpSourcePath = 515;
constexpr int32_t kHelpBackupButton = 518;
constexpr int32_t kHelpArchiveList = 520;
constexpr int32_t kHelpDestinationDrive = 521;
constexpr int32_t kHelpVerifyButton = 522;
constexpr int32_t kHelpRestoreButton = 523;

// Makes a sunken, right-aligned label that starts at "0". The parent owns it. A counter that shows
// a size has its text replaced with "0 kb" by the caller.
QLabel* BackupWindowCounter(const char* name, QWidget* parent) {
    auto* label = platform::ui::Named(new QLabel(QStringLiteral("0"), parent), name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

// Shown only while an operation runs; its place stays kept meanwhile.
QProgressBar* BackupWindowProgressBar(const char* name, QWidget* parent) {
    auto* bar = platform::ui::Named(new QProgressBar(parent), name);
    // The range matches the percentage that OnProgress hands to setValue without scaling.
    bar->setRange(0, 100);
    bar->setValue(0);
    QSizePolicy policy = bar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(policy);
    bar->setVisible(false);
    return bar;
}

QLineEdit* BackupWindowReadOnlyEdit(const char* name, QWidget* parent) {
    auto* edit = platform::ui::Named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    return edit;
}

// A folder field: the read-only path and its browse button.
QHBoxLayout* BackupWindowFolderRow(QLineEdit* edit, QToolButton* browse) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit, 1);
    row->addWidget(browse);
    return row;
}

} // namespace

// Joins the outcome and the archive name with CR LF breaks: "Done" and "/b/x" give "Done", an
// empty line, "Archive:" and "/b/x" on a line of its own.
std::string BackupResultText(std::string_view result, std::string_view archive) {
    return std::string(result) + "\r\n\r\nArchive:\r\n" + std::string(archive);
}

// Qt keeps override cursors on a stack, and each scope pushes one. Scopes may therefore nest, as
// long as they end in the reverse order of their creation.
TqlBackup::CursorScope::CursorScope(bool busy) {
    QApplication::setOverrideCursor(busy ? Qt::BusyCursor : Qt::WaitCursor);
}

// Popping in the destructor restores the previous cursor on an early return or an exception too.
TqlBackup::CursorScope::~CursorScope() { QApplication::restoreOverrideCursor(); }

// The parameter has been moved from by the time backupFile_ is built, so the component gets its
// dialogs from the member context_. That works only while context_ is declared before backupFile_
// in the class, because members are initialised in declaration order.
TqlBackup::TqlBackup(BackupWindowContext context, QWidget* owner)
    : QDialog(owner), context_(std::move(context)), owner_(owner),
      backupFile_(std::make_unique<TBackupFile>(context_.Dialogs)) {
    setObjectName(QStringLiteral("qlBackup"));
    setWindowTitle(platform::ui::ToQString(kCaption));

    // Backupfile1's settings.
    backupFile_->SetBackupMode(TBackupMode::bmAll);
    backupFile_->SetCompressionLevel(TCompressionLevel::clFastest);
    backupFile_->SetRestoreMode(TRestoreMode::rmAll);
    // The writer takes a size of 0 or less as "no limit": its VolumeHasRoom is then true at any
    // position, and the archive stays in one volume.
    backupFile_->SetMaxSize(0);
    // With the flag off, Backup does not call ClearBackupArchiveMark on the files it has stored.
    backupFile_->SetSetArchiveFlag(false);
    backupFile_->SetRestoreFullPath(false);
    // Makes Backup put a list of the existing files, with date and size, in front of the other
    // entries. The list's bytes count towards the archive's total, but not towards its file count.
    backupFile_->SetSaveFileID(true);
    ConnectComponent();

    // Every widget below is owned by the window.
    hints_ = new ControlHints(context_.Program, this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    backupPage_ = BuildBackupPage();
    restorePage_ = BuildRestorePage();
    errorsPage_ = BuildErrorsPage();
    // The tabs must be added in the order of the BackupPage values, which are cast to tab indexes
    // throughout the window.
    pages_->addTab(backupPage_, QStringLiteral("Backup"));
    pages_->addTab(restorePage_, QStringLiteral("Restore"));
    pages_->addTab(errorsPage_, QStringLiteral("Errors"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    // Comes after the pages, since it connects menus to the list boxes and folder fields they
    // create.
    BuildMenus();

    UpdateBackupButton();
    pages_->setCurrentIndex(static_cast<int>(BackupPage::Backup));
    // The Errors tab stays hidden until ShowErrorsIfAny finds text on its page. Hiding a tab,
    // unlike removing it, leaves the indexes of the others unchanged.
    pages_->setTabVisible(static_cast<int>(BackupPage::Errors), false);
    // Connected only after the tabs are added and the first one is chosen, so the page changes of
    // the set-up itself do not reach PageChanged.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });
    // Needs the finished pages: it fills both folder fields, updates the Backup button and
    // refreshes the archive list.
    SetDefaultFolders();
    resize(720, 470);
}

TqlBackup::~TqlBackup() = default;

// Builds the Backup page and returns it for the constructor to add as a tab. The widgets are
// stored in members because the menus, the event filter and the operations reach them later.
QWidget* TqlBackup::BuildBackupPage() {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("tsBackup"));

    fileListBox_ = new QListWidget(page);
    fileListBox_->setObjectName(QStringLiteral("FileListBox"));
    fileListBox_->setSortingEnabled(true);
    fileListBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    // itemChanged comes for every item that changes, including a changed check mark. Code that
    // alters many items sets updatingList_ first and calls UpdateSelectionTotals once at the end,
    // instead of recounting for each item.
    connect(fileListBox_, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (!updatingList_) Guarded([this] { UpdateSelectionTotals(); });
    });

    edBackupTitle_ = new QLineEdit(page);
    edBackupTitle_->setObjectName(QStringLiteral("edBackupTitle"));
    SetHint(*edBackupTitle_, "Identifies this backup|");
    hints_->Watch(*edBackupTitle_);
    // Upper case as typed.
    connect(edBackupTitle_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // setText raises textChanged again, but in that nested call the text is already upper
        // case, so the recursion stops there. setText also moves the cursor to the end, hence the
        // saved position: typing "b" between "A" and "C" gives "AbC" with the cursor at 2, and
        // after the change to "ABC" it is put back from 3 to 2.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edBackupTitle_->cursorPosition();
            edBackupTitle_->setText(upper);
            edBackupTitle_->setCursorPosition(cursor);
        }
        UpdateBackupButton();
    });
    auto* titleLabel = new QLabel(QStringLiteral("Backup &title:"), page);
    // The buddy link makes the label's "&" shortcut move the focus to the field, since a label
    // cannot take it itself.
    titleLabel->setBuddy(edBackupTitle_);
    edSourcePath_ = BackupWindowReadOnlyEdit("edSourcePath", page);
    auto* sourceLabel = new QLabel(QStringLiteral("Source path:"), page);

    auto* left = new QVBoxLayout;
    left->addWidget(fileListBox_, 1);
    auto* fields = new QFormLayout;
    fields->addRow(titleLabel, edBackupTitle_);
    fields->addRow(sourceLabel, edSourcePath_);
    left->addLayout(fields);

    destinationFolderEdit_ = BackupWindowReadOnlyEdit("DestinationFolder", page);
    // With this policy Qt emits customContextMenuRequested instead of opening the line edit's own
    // menu. BuildMenus connects that signal to the folder menu.
    destinationFolderEdit_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see when the mouse enters this field and when F5 is pressed in it.
    destinationFolderEdit_->installEventFilter(this);
    bDestinationBrowse_ = new QToolButton(page);
    bDestinationBrowse_->setObjectName(QStringLiteral("bDestinationBrowse"));
    bDestinationBrowse_->setText(QStringLiteral("..."));
    OnClick(bDestinationBrowse_, [this] { ChooseDestinationFolder(); });
    auto* destinationLabel = new QLabel(QStringLiteral("&Destination:"), page);
    destinationLabel->setBuddy(destinationFolderEdit_);

    gsSelected_ = BackupWindowCounter("gsSelected", page);
    SetHint(*gsSelected_, "Total files selected for backup|");
    gsUnselected_ = BackupWindowCounter("gsUnselected", page);
    SetHint(*gsUnselected_, "Total files excluded from this backup|");
    tsBytesSelected_ = BackupWindowCounter("tsBytesSelected", page);
    tsBytesSelected_->setText(QStringLiteral("0 kb"));
    SetHint(*tsBytesSelected_, "Total uncompressed bytes selected for backup|");
    for (QWidget* counter : {static_cast<QWidget*>(gsSelected_), static_cast<QWidget*>(gsUnselected_),
                             static_cast<QWidget*>(tsBytesSelected_)})
        hints_->Watch(*counter);
    auto* counters = new QFormLayout;
    counters->addRow(new QLabel(QStringLiteral("Selected:"), page), gsSelected_);
    counters->addRow(new QLabel(QStringLiteral("Unselected:"), page), gsUnselected_);
    counters->addRow(new QLabel(QStringLiteral("Size:"), page), tsBytesSelected_);

    backupProgressBar_ = BackupWindowProgressBar("BackupProgressBar", page);

    bBackup_ = new QPushButton(QStringLiteral("&Backup"), page);
    bBackup_->setObjectName(QStringLiteral("bBackup"));
    SetHint(*bBackup_, "Backup selected files to destination drive|");
    hints_->Watch(*bBackup_);
    OnClick(bBackup_, [this] { bBackupClick(); });
    bCloseBackup_ = new QPushButton(QStringLiteral("Close"), page);
    bCloseBackup_->setObjectName(QStringLiteral("bCloseBackup"));
    // Close takes the same path as Esc: it closes an idle window at once, but asks first while an
    // operation runs.
    OnClick(bCloseBackup_, [this] { bCancelClick(); });
    bHelpBackup_ = new QPushButton(MenuImage(kBackupWindowHelpImage), QStringLiteral("&Help"), page);
    bHelpBackup_->setObjectName(QStringLiteral("bHelpBackup"));
    OnClick(bHelpBackup_, [this] {
        // ShowHelp is optional; when the context supplies none, the button does nothing.
        if (context_.ShowHelp) context_.ShowHelp(kBackupHelpTopic);
    });

    auto* right = new QVBoxLayout;
    right->addWidget(destinationLabel);
    right->addLayout(BackupWindowFolderRow(destinationFolderEdit_, bDestinationBrowse_));
    right->addSpacing(8);
    right->addLayout(counters);
    right->addSpacing(8);
    right->addWidget(backupProgressBar_);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bBackup_);
    buttons->addWidget(bCloseBackup_);
    buttons->addWidget(bHelpBackup_);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    return page;
}

// Builds the Restore page, whose controls serve verifying as well as restoring. Its progress bar
// is shared by both operations, as OnProgress shows.
QWidget* TqlBackup::BuildRestorePage() {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("tsRestore"));

    sourceDirListBox_ = BackupWindowReadOnlyEdit("SourceDirListBox", page);
    sourceDirListBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    sourceDirListBox_->installEventFilter(this);
    bSourceBrowse_ = new QToolButton(page);
    bSourceBrowse_->setObjectName(QStringLiteral("bSourceBrowse"));
    bSourceBrowse_->setText(QStringLiteral("..."));
    OnClick(bSourceBrowse_, [this] { ChooseSourceFolder(); });
    auto* sourceLabel = new QLabel(QStringLiteral("&Source:"), page);
    sourceLabel->setBuddy(sourceDirListBox_);
    bRefresh_ = new QPushButton(QStringLiteral("&Refresh"), page);
    bRefresh_->setObjectName(QStringLiteral("bRefresh"));
    SetHint(*bRefresh_, "Refresh available archives|");
    hints_->Watch(*bRefresh_);
    OnClick(bRefresh_, [this] {
        RefreshArchives();
        sourceDirListBox_->setFocus();
    });

    archiveListBox_ = new QListWidget(page);
    archiveListBox_->setObjectName(QStringLiteral("ArchiveListBox"));
    archiveListBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    // eventFilter handles F5 and Delete for this list and notes when the mouse enters it.
    archiveListBox_->installEventFilter(this);
    hints_->Watch(*archiveListBox_);
    connect(archiveListBox_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when no item is current, for example after the list was cleared, and then
        // there is no archive to show. updatingList_ keeps the row changes of a refill from
        // loading an archive each time.
        if (row >= 0 && !updatingList_) Guarded([this] { ArchiveListBoxClick(); });
    });
    auto* archivesLabel = new QLabel(QStringLiteral("&Available archives:"), page);
    archivesLabel->setBuddy(archiveListBox_);

    edSourceArchiveTitle_ = BackupWindowReadOnlyEdit("edSourceArchiveTitle", page);
    SetHint(*edSourceArchiveTitle_, "Archive title|");
    hints_->Watch(*edSourceArchiveTitle_);
    gsFiles_ = BackupWindowCounter("gsFiles", page);
    gsSize_ = BackupWindowCounter("gsSize", page);
    gsSize_->setText(QStringLiteral("0 kb"));
    hints_->Watch(*gsFiles_);
    hints_->Watch(*gsSize_);
    meFiles_ = new QPlainTextEdit(page);
    meFiles_->setObjectName(QStringLiteral("meFiles"));
    meFiles_->setReadOnly(true);
    meFiles_->setLineWrapMode(QPlainTextEdit::NoWrap);
    SetHint(*meFiles_, "Contents of selected archive|");
    hints_->Watch(*meFiles_);

    gbDestinationDrive_ = new QGroupBox(QStringLiteral(" &Destination drive "), page);
    gbDestinationDrive_->setObjectName(QStringLiteral("gbDestinationDrive"));
    rbOriginal_ = new QRadioButton(QStringLiteral("Original"), gbDestinationDrive_);
    rbOriginal_->setObjectName(QStringLiteral("rbOriginal"));
    rbOriginal_->setChecked(true);
    SetHint(*rbOriginal_, "Restore archive to its original drive|");
    hints_->Watch(*rbOriginal_);
    auto* groupLayout = new QVBoxLayout(gbDestinationDrive_);
    groupLayout->addWidget(rbOriginal_);

    restoreProgressBar_ = BackupWindowProgressBar("RestoreProgressBar", page);

    bVerify_ = new QPushButton(QStringLiteral("&Verify"), page);
    bVerify_->setObjectName(QStringLiteral("bVerify"));
    SetHint(*bVerify_, "Verify the integrity of the selected archive|");
    hints_->Watch(*bVerify_);
    OnClick(bVerify_, [this] { bVerifyClick(); });
    bRestore_ = new QPushButton(QStringLiteral("&Restore"), page);
    bRestore_->setObjectName(QStringLiteral("bRestore"));
    SetHint(*bRestore_, "Restore the selected archive|");
    hints_->Watch(*bRestore_);
    OnClick(bRestore_, [this] { bRestoreClick(); });
    bCloseRestore_ = new QPushButton(QStringLiteral("Close"), page);
    bCloseRestore_->setObjectName(QStringLiteral("bCloseRestore"));
    OnClick(bCloseRestore_, [this] { bCancelClick(); });
    bHelpRestore_ = new QPushButton(MenuImage(kBackupWindowHelpImage), QStringLiteral("&Help"), page);
    bHelpRestore_->setObjectName(QStringLiteral("bHelpRestore"));
    OnClick(bHelpRestore_, [this] {
        if (context_.ShowHelp) context_.ShowHelp(kRestoreHelpTopic);
    });

    auto* left = new QVBoxLayout;
    left->addWidget(sourceLabel);
    left->addLayout(BackupWindowFolderRow(sourceDirListBox_, bSourceBrowse_));
    auto* archivesRow = new QHBoxLayout;
    archivesRow->addWidget(archivesLabel, 1);
    archivesRow->addWidget(bRefresh_);
    left->addLayout(archivesRow);
    left->addWidget(archiveListBox_, 1);

    auto* details = new QGridLayout;
    details->addWidget(new QLabel(QStringLiteral("Title:"), page), 0, 0);
    details->addWidget(edSourceArchiveTitle_, 0, 1, 1, 3);
    details->addWidget(new QLabel(QStringLiteral("Files:"), page), 1, 0);
    details->addWidget(gsFiles_, 1, 1);
    details->addWidget(new QLabel(QStringLiteral("Size:"), page), 1, 2);
    details->addWidget(gsSize_, 1, 3);
    auto* right = new QVBoxLayout;
    right->addLayout(details);
    right->addWidget(meFiles_, 1);
    right->addWidget(gbDestinationDrive_);
    right->addWidget(restoreProgressBar_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bVerify_);
    buttons->addWidget(bRestore_);
    buttons->addWidget(bCloseRestore_);
    buttons->addWidget(bHelpRestore_);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    // Must stay below the creation of the list and the buttons; it gives them their first state,
    // while no archive is chosen.
    UpdateRestoreButtons();
    return page;
}

QWidget* TqlBackup::BuildErrorsPage() {
    auto* page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("tsErrors"));
    meErrors_ = new QPlainTextEdit(page);
    meErrors_->setObjectName(QStringLiteral("meErrors"));
    meErrors_->setReadOnly(true);
    // Long lines wrap: each begins with the file it is about, which must
    // stay in view.
    meErrors_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(meErrors_);
    return page;
}

// Creates the two pop-up menus, both owned by the window: one for the file list, and one shared by
// the archive list and the two folder fields. Which entries are enabled is decided each time a
// menu is about to show.
void TqlBackup::BuildMenus() {
    fileListMenu_ = new QMenu(this);
    fileListMenu_->setObjectName(QStringLiteral("FileListMenu"));
    selectAllAction_ = fileListMenu_->addAction(QStringLiteral("Select All"));
    SetHint(*selectAllAction_, "Selects all files for this backup");
    resetAllAction_ = fileListMenu_->addAction(QStringLiteral("Reset All"));
    SetHint(*resetAllAction_, "Removes all files from this backup");
    QAction* refresh = fileListMenu_->addAction(QStringLiteral("Refresh"));
    SetHint(*refresh, "Cancel changes and start over");
    fileListMenu_->addSeparator();
    // This entry has no handler: choosing it just closes the menu.
    fileListMenu_->addAction(QStringLiteral("Cancel"));
    connect(selectAllAction_, &QAction::triggered, this, [this] { Guarded([this] { SelectAll(); }); });
    connect(resetAllAction_, &QAction::triggered, this, [this] { Guarded([this] { ResetAll(); }); });
    connect(refresh, &QAction::triggered, this, [this] { Guarded([this] { LoadFileList(); }); });
    // Select All while something is unselected, Reset All while something
    // is selected.
    connect(fileListMenu_, &QMenu::aboutToShow, this, [this] {
        // Both flags can end up true. With two of three files checked both entries are enabled,
        // with all three checked only Reset All, and with an empty list neither.
        bool anySelected = false;
        bool anyUnselected = false;
        for (int i = 0; i < fileListBox_->count(); ++i) {
            if (fileListBox_->item(i)->checkState() == Qt::Checked) anySelected = true;
            else anyUnselected = true;
        }
        selectAllAction_->setEnabled(anyUnselected);
        resetAllAction_->setEnabled(anySelected);
    });
    // A scroll area such as the list reports the position in the coordinates of its viewport, not
    // of its frame, so the viewport has to do the mapping.
    connect(fileListBox_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { fileListMenu_->popup(fileListBox_->viewport()->mapToGlobal(position)); });

    folderMenu_ = new QMenu(this);
    folderMenu_->setObjectName(QStringLiteral("FolderMenu"));
    deleteAction_ = folderMenu_->addAction(QStringLiteral("Delete..."));
    defaultFolderAction_ = folderMenu_->addAction(QStringLiteral("Default Folder"));
    connect(deleteAction_, &QAction::triggered, this, [this] { Guarded([this] { DeleteArchive(); }); });
    connect(defaultFolderAction_, &QAction::triggered, this, [this] { Guarded([this] { SetDefaultFolders(); }); });
    connect(folderMenu_, &QMenu::aboutToShow, this, [this] {
        // Delete applies only to the archive list and needs a selected archive; Default Folder
        // applies only to the folder fields. The menu is the same one, so mouseOverArchives_ tells
        // the two cases apart.
        deleteAction_->setEnabled(mouseOverArchives_ && !SelectedArchive().empty());
        defaultFolderAction_->setEnabled(!mouseOverArchives_);
    });
    connect(archiveListBox_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        ShowFolderMenu(*archiveListBox_->viewport(), position, true);
    });
    connect(sourceDirListBox_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowFolderMenu(*sourceDirListBox_, position, false); });
    connect(destinationFolderEdit_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowFolderMenu(*destinationFolderEdit_, position, false); });
}

// The flag must be set before popup, because the menu's aboutToShow handler reads it to enable its
// entries. It is set here as well as in eventFilter, as a menu opened from the keyboard brings no
// mouse movement with it.
void TqlBackup::ShowFolderMenu(QWidget& control, const QPoint& position, bool overArchives) {
    mouseOverArchives_ = overArchives;
    folderMenu_->popup(control.mapToGlobal(position));
}

// Links the component's events to the window. The handlers capture the window, which also owns the
// component. The references doRestore, doReplace and fileName are passed through, so that the
// window's methods can write their answers into them.
void TqlBackup::ConnectComponent() {
    backupFile_->OnProgress = [this](TBackupFile&, const std::string&, TPercentage percent, bool&) {
        OnProgress(percent);
    };
    backupFile_->OnRestoreFile = [this](TBackupFile&, std::string& fileName, int32_t, bool& doRestore) {
        OnRestoreFile(fileName, doRestore);
    };
    backupFile_->OnReplaceFiles = [this](TBackupFile&, const std::vector<std::string>& targets, bool& doReplace) {
        OnReplaceFiles(targets, doReplace);
    };
    backupFile_->OnError = [this](TBackupFile&, int32_t, const std::string& errString) { AddError(errString); };
    // No removable disks here: an archive is never spread over volumes
    // (MaxSize stays 0), and a volume asked for is refused.
    backupFile_->OnNeedDisk = [](TBackupFile&, uint16_t, bool& Continue) { Continue = false; };
}

void TqlBackup::OnClick(QAbstractButton* button, std::function<void()> handler) {
    // The handler is moved into the connection and lives as long as it does. Naming the window as
    // the context object makes Qt drop the connection when the window is destroyed.
    connect(button, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] { Guarded(handler); });
}

// Hands a handler and the window's dialogs to RunGuarded. Qt does not support exceptions that
// leave a slot or an event handler, which matters for a handler connected without this wrapper.
void TqlBackup::Guarded(const std::function<void()>& handler) { platform::ui::RunGuarded(context_.Dialogs, handler); }

void TqlBackup::SetDescription(std::string_view text) { description_ = std::string(text); }

void TqlBackup::SetSourceFile(std::string_view fileName) {
    databaseFile_ = std::string(fileName);
    // Only the folder is kept here: "/data/shop/main.db" gives "/data/shop", and a bare "main.db"
    // gives an empty path. Both members are set before LoadFileList runs.
    sourcePath_ = std::filesystem::path(std::string(fileName)).parent_path().string();
    edSourcePath_->setText(platform::ui::PathToQString(sourcePath_));
    LoadFileList();
}

// Moves to the Backup page before hiding the Restore tab, so that the hidden tab is not the
// current one and Qt does not have to choose another.
void TqlBackup::ShowBackupOnly() {
    pages_->setCurrentIndex(static_cast<int>(BackupPage::Backup));
    pages_->setTabVisible(static_cast<int>(BackupPage::Restore), false);
}

// --- Folders ---

namespace {

bool BackupWindowFolderExists(const std::string& folder) {
    std::error_code error;
    // The empty name is ruled out first. The error_code overload makes a folder that cannot be
    // examined count as missing instead of raising an exception.
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

} // namespace

// Takes the preferred backup folder if it exists, otherwise the program's backup folder if that
// one does. When neither exists, both fields are set to an empty path, which replaces what the
// user had chosen before.
void TqlBackup::SetDefaultFolders() {
    std::string folder;
    if (BackupWindowFolderExists(context_.Program.PrefBackupFolder)) folder = context_.Program.PrefBackupFolder;
    else if (BackupWindowFolderExists(context_.Program.BackupFolder)) folder = context_.Program.BackupFolder;
    SetDestinationFolder(folder);
    SetArchiveFolder(folder);
}

// destinationFolder_ holds the path itself and the edit only displays it, so the two must be
// changed together, here. The Backup button is updated afterwards because the destination may have
// become empty or valid.
void TqlBackup::SetDestinationFolder(const std::string& folder) {
    destinationFolder_ = folder;
    destinationFolderEdit_->setText(platform::ui::PathToQString(folder));
    UpdateBackupButton();
}

void TqlBackup::SetArchiveFolder(const std::string& folder) {
    // Assigned before RefreshArchives, so that the refresh already sees the new folder.
    archiveFolder_ = folder;
    sourceDirListBox_->setText(platform::ui::PathToQString(folder));
    RefreshArchives();
}

void TqlBackup::ChooseDestinationFolder() {
    const auto chosen = context_.Dialogs.AskFolder({.Title = "Destination", .Folder = destinationFolder_});
    // A cancelled prompt yields no value and leaves the current folder as it was.
    if (chosen) SetDestinationFolder(*chosen);
}

void TqlBackup::ChooseSourceFolder() {
    const auto chosen = context_.Dialogs.AskFolder({.Title = "Source", .Folder = archiveFolder_});
    if (chosen) SetArchiveFolder(*chosen);
}

// --- Showing, pages, keys ---

void TqlBackup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Only a show by the program may hide the owner and trim the file list.
    if (event->spontaneous()) return;
    if (owner_ != nullptr) owner_->hide();
    // Keeps the itemChanged handler quiet during the loop; the totals are computed once after it.
    updatingList_ = true;
    // Deleting an item also takes it out of the list and moves the later rows up, so the loop runs
    // from the end. After row 2 of 0 to 3 is deleted, the old row 3 becomes row 2, and it has been
    // examined already.
    for (int i = fileListBox_->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = fileListBox_->item(i);
        // What remains are the enabled, fully checked files; a partially checked item would be
        // removed too.
        if (!(item->flags() & Qt::ItemIsEnabled) || item->checkState() != Qt::Checked) delete item;
    }
    updatingList_ = false;
    UpdateSelectionTotals();
    raise();
    activateWindow();
}

void TqlBackup::PageChanged(int index) {
    // Refreshes on every change to the Restore page, so the list does not depend on what the
    // folder held when the window was created.
    if (index == static_cast<int>(BackupPage::Restore)) Guarded([this] { RefreshArchives(); });
}

// Enables or disables the tabs other than the current one. The current tab is skipped because Qt
// would move away from a tab that is being disabled.
void TqlBackup::SetPagesLocked(bool locked) {
    for (int i = 0; i < pages_->count(); ++i)
        if (i != pages_->currentIndex()) pages_->setTabEnabled(i, !locked);
}

void TqlBackup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        // The context of the control with the focus, or of its parents.
        static const std::pair<const char*, int32_t> kContexts[] = {
            {"edBackupTitle", kHelpBackupTitle},         {"edSourcePath", kHelpSourcePath},
            {"bBackup", kHelpBackupButton},              {"ArchiveListBox", kHelpArchiveList},
            {"gbDestinationDrive", kHelpDestinationDrive}, {"bVerify", kHelpVerifyButton},
            {"bRestore", kHelpRestoreButton}};
        // Walks from the focused control up through its parents and stops at the window. With the
        // focus on rbOriginal, which has no entry of its own, the next step reaches
        // gbDestinationDrive and topic 521.
        for (QWidget* widget = QApplication::focusWidget(); widget != nullptr && widget != this;
             widget = widget->parentWidget()) {
            for (const auto& context : kContexts) {
                if (widget->objectName() == QLatin1String(context.first)) {
                    const int32_t topic = context.second;
                    if (context_.ShowHelp) Guarded([this, topic] { context_.ShowHelp(topic); });
                    return;
                }
            }
        }
        // F1 is used up here even when no control on the way has a topic.
        return;
    }
    // Other keys keep their dialog meaning; Esc, for one, makes QDialog call reject().
    QDialog::keyPressEvent(event);
}

// Watches the archive list and the two folder fields. Mouse entry only updates mouseOverArchives_
// and is passed on, while the keys handled here return true, so the control does not see them as
// well.
bool TqlBackup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        if (watched == archiveListBox_) mouseOverArchives_ = true;
        else if (watched == sourceDirListBox_ || watched == destinationFolderEdit_) mouseOverArchives_ = false;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == archiveListBox_ && key == Qt::Key_F5) {
            Guarded([this] {
                RefreshArchives();
                // An empty list has nothing to select, so the focus goes to the source field
                // instead.
                if (archiveListBox_->count() > 0) archiveListBox_->setFocus();
                else sourceDirListBox_->setFocus();
            });
            return true;
        }
        if (watched == archiveListBox_ && key == Qt::Key_Delete) {
            Guarded([this] { DeleteArchive(); });
            return true;
        }
        if ((watched == sourceDirListBox_ || watched == destinationFolderEdit_) && key == Qt::Key_F5) {
            Guarded([this] {
                RefreshArchives();
                sourceDirListBox_->setFocus();
            });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Close and cancel ---

void TqlBackup::reject() {
    // QDialog calls this virtual method for Esc and, from its closeEvent, for the close box, so
    // both go through bCancelClick. That method ends with the qualified QDialog::reject(); a plain
    // reject() would come back here without end.
    Guarded([this] { bCancelClick(); });
}

void TqlBackup::closeEvent(QCloseEvent* event) {
    // Only the user's close box may cancel a running operation; a close the
    // program sends meanwhile is refused and the operation goes on.
    if (backupFile_->IsBusy() && !event->spontaneous()) {
        event->ignore();
        return;
    }
    // QDialog's handler calls reject() on a visible dialog and ignores the event if the dialog is
    // still visible afterwards. Answering No to the cancel question thus keeps the window open.
    QDialog::closeEvent(event);
}

// Closes an idle window at once. While an operation runs, this is called from inside it, through
// the processEvents call in OnProgress, so the operation stands still until the question is
// answered.
void TqlBackup::bCancelClick() {
    if (!backupFile_->IsBusy()) {
        QDialog::reject();
        return;
    }
    // Any mode other than BackingUp and Restoring is named as a verification.
    const char* what = mode_ == Mode::BackingUp ? "backup" : mode_ == Mode::Restoring ? "restore" : "verification";
    context_.Dialogs.Beep(platform::ui::DialogBeep::Default);
    // Yes throws the run away: No is the default.
    platform::ui::MessageBoxRequest question =
        platform::ui::MessageDialog(platform::ui::DialogType::Confirmation,
                                    std::string("Cancel this ") + what + " and exit?", platform::ui::DialogButtons::YesNo);
    question.DefaultButton = 2;
    const auto answer = context_.Dialogs.ShowMessageBox(question);
    // Only an explicit Yes cancels; any other result lets the operation go on.
    if (answer != platform::ui::DialogResult::Yes) return;
    // The operation is still on the call stack below this click and can end only after control has
    // returned to it. The window is therefore closed here but must not be destroyed yet.
    backupFile_->Stop();
    QDialog::reject();
}

// --- The component's events ---

void TqlBackup::OnProgress(TPercentage percent) {
    // Relies on mode_ being set before the operation starts. A verification has no bar of its own
    // and uses the one on the Restore page.
    QProgressBar* bar = mode_ == Mode::BackingUp ? backupProgressBar_ : restoreProgressBar_;
    bar->setValue(percent);
    // The window's own Cancel alone gets through.
    const platform::ui::InputGate gate(*this);
    // The operation runs in the thread of the user interface, so painting and clicks are handled
    // only here. Handlers run inside this call, bCancelClick among them, and the gate must stay
    // alive until it returns.
    QCoreApplication::processEvents();
}

// --- Errors page ---

void TqlBackup::ClearErrors() {
    // Emptying the page is also what resets the error state: AddError writes its heading only into
    // an empty document, and ShowErrorsIfAny takes an empty one to mean that nothing went wrong.
    meErrors_->clear();
    pages_->setTabVisible(static_cast<int>(BackupPage::Errors), false);
}

// Appends one line and, ahead of the first one, a heading chosen by mode_. Two errors during a
// backup give three lines: "Errors During Backup" and the two messages. The tab itself is not
// shown until ShowErrorsIfAny is called.
void TqlBackup::AddError(std::string_view line) {
    if (meErrors_->document()->isEmpty()) {
        const char* heading = mode_ == Mode::BackingUp   ? "Errors During Backup"
                              : mode_ == Mode::Restoring ? "Errors During Restore"
                                                         : "Errors During Verify";
        meErrors_->appendPlainText(QString::fromLatin1(heading));
    }
    meErrors_->appendPlainText(platform::ui::ToQString(line));
}

void TqlBackup::ShowErrorsIfAny() {
    if (meErrors_->document()->isEmpty()) return;
    const int errors = static_cast<int>(BackupPage::Errors);
    pages_->setTabVisible(errors, true);
    // SetPagesLocked may have disabled this tab along with the others during the operation, so
    // making it visible would not be enough to open it.
    pages_->setTabEnabled(errors, true);
    context_.Dialogs.Beep(platform::ui::DialogBeep::Default);
    context_.Dialogs.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Error,
                                                                std::string(kErrorsAnnounced),
                                                                platform::ui::DialogButtons::Ok));
    // Switches only after the message has been closed and the tab has been made visible and
    // enabled.
    pages_->setCurrentIndex(errors);
    // Appending leaves the view at the latest lines of a long report; moving the cursor to the
    // start brings the heading and the first error into view.
    meErrors_->moveCursor(QTextCursor::Start);
}

} // namespace shell
