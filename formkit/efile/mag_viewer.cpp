// The e-file viewer's window, its Open and loading, Print and Properties
// (see mag_viewer.h); its pages and selections are in mag_viewer_pages.cpp.
#include "formkit/efile/mag_viewer.h"

#include "datamodel/main_window_services.h"
#include "datamodel/system_routines.h"
#include "datamodel/transmittal_folders.h"
#include "formkit/efile/mag_viewer_images.h"
#include "formkit/efile/mag_viewer_ruler.h"
#include "formkit/window/new_list_box.h"
#include "formkit/window/wait_cursor.h"
#include "platform/files/file_errors.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/wait_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <utility>

namespace formkit {
namespace {

// The ruler panel's height in pixels.
constexpr int kMagRulerHeight = 30;
// Status pane 0's width.
constexpr int kMagStatusPane0Width = 100;
// How many lines are read between two turns of the message loop while a
// file loads.
constexpr int kMagLoadEventsEvery = 1024;

// The settings value that holds the folder of each kind.
std::string_view MagFolderValue(efile::TransmittalKind kind) {
    // The IRS case leaves the switch for the return below it, so the IRS value also serves as the
    // answer for a kind the switch does not name.
    switch (kind) {
    case efile::TransmittalKind::Irs: break;
    case efile::TransmittalKind::SsaW2: return datamodel::TransmittalFolderValue(datamodel::TransmittalFolderKind::SsaW2);
    case efile::TransmittalKind::SsaW2c:
        return datamodel::TransmittalFolderValue(datamodel::TransmittalFolderKind::SsaW2c);
    }
    return datamodel::TransmittalFolderValue(datamodel::TransmittalFolderKind::Irs);
}

// The file name without its folder.
std::string MagBareFileName(const std::string& path) {
    // Both separators count, as a path may hold either: for "C:\out\RIRIDE" the last one is at
    // index 6 and substr(7) gives "RIRIDE". A path without a separator is answered whole.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Shows the viewer again when a command that hid it ends, however it ends.
class MagShowAgain {
public:
    // Holds a reference, so the viewer object must still exist when the guard goes out of scope.
    explicit MagShowAgain(TMagViewer& viewer) : viewer_(viewer) {}
    ~MagShowAgain() {
        // Runs on a normal return, an early return and an exception alike. A viewer closed in the
        // meantime stays hidden, since it is about to be freed.
        if (!viewer_.Closed()) viewer_.showMaximized();
    }
    MagShowAgain(const MagShowAgain&) = delete;
    MagShowAgain& operator=(const MagShowAgain&) = delete;

private:
    TMagViewer& viewer_;
};

} // namespace

TMagViewer* TMagViewer::Create(MagViewerServices services, QWidget* parent) {
    // Qt frees the window when it closes (WA_DeleteOnClose).
    return new TMagViewer(std::move(services), parent);
}

// The kind is read from services_, not from the parameter, which has been moved from by then. This
// relies on services_ being declared before kind_ in the class.
TMagViewer::TMagViewer(MagViewerServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), kind_(services_.Transmittal.Options.Kind) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    setObjectName(platform::ui::ToQString(kObjectName));
    const platform::settings::RegIniFile ini(services_.Settings, "QUILLORY");
    // The view points into services_, which lives as long as the window. It starts as the IRS
    // folder and is replaced for the two SSA kinds; ReadString gets it as the value to use when
    // the settings hold none.
    std::string_view fallback = services_.IrsFolder;
    if (kind_ == efile::TransmittalKind::SsaW2) fallback = services_.SsaW2Folder;
    if (kind_ == efile::TransmittalKind::SsaW2c) fallback = services_.SsaW2cFolder;
    initialFolder_ = ini.ReadString(kEfileSection, MagFolderValue(kind_), fallback);
    // A remembered folder may have been deleted or be on a drive that is gone, so it is tested
    // here. FallbackFolder is taken as it is, without the same test.
    if (initialFolder_.empty() || !QFileInfo(platform::ui::PathToQString(initialFolder_)).isDir())
        initialFolder_ = services_.FallbackFolder;
    openFilter_ = std::string(efile::TransmittalOpenFilter(kind_));
    printerIndex_ = services_.Printer.PrinterIndex();
    BuildWindow();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() - QSize(2, 2));
    for (int i = 0; i < kInitialBlankLines; ++i) listBox_->addItem(QString());
    // timerStopped_ records that this viewer stopped the timer, so that the destructor restarts it
    // once and leaves it alone if the constructor never got this far.
    if (services_.MainWindow != nullptr) {
        services_.MainWindow->StopMessageTimer();
        timerStopped_ = true;
    }
    setWindowTitle(platform::ui::ToQString(efile::TransmittalViewerCaption(kind_)));
}

TMagViewer::~TMagViewer() {
    if (timerStopped_ && services_.MainWindow != nullptr) services_.MainWindow->StartMessageTimer();
}

// Builds the menus, the splitter with tree and list, and the status bar, and connects the tree and
// list signals last, when the widgets their handlers use exist. The kind must be set before,
// because the Print caption depends on it.
void TMagViewer::BuildWindow() {
    platform::ui::Dialogs& dialogs = services_.Dialogs;
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    open1_ = file->addAction(QStringLiteral("&Open..."));
    open1_->setObjectName(QStringLiteral("Open1"));
    connect(open1_, &QAction::triggered, this, platform::ui::GuardedHandler(dialogs, [this](bool) { OpenClick(); }));
    mnuPrint_ = file->addAction(platform::ui::ToQString(efile::TransmittalPrintCaption(kind_)));
    mnuPrint_->setObjectName(QStringLiteral("mnuPrint"));
    connect(mnuPrint_, &QAction::triggered, this,
            platform::ui::GuardedHandler(dialogs, [this](bool) { PrintClick(); }));
    file->addSeparator();
    close1_ = file->addAction(QStringLiteral("&Close"));
    close1_->setObjectName(QStringLiteral("Close1"));
    connect(close1_, &QAction::triggered, this, [this](bool) { close(); });
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    properties1_ = view->addAction(QStringLiteral("P&roperties..."));
    properties1_->setObjectName(QStringLiteral("Properties1"));
    connect(properties1_, &QAction::triggered, this,
            platform::ui::GuardedHandler(dialogs, [this](bool) { Properties1Click(); }));

    splitter1_ = new QSplitter(Qt::Horizontal, this);
    splitter1_->setObjectName(QStringLiteral("Splitter1"));
    tree_ = new QTreeWidget(splitter1_);
    tree_->setObjectName(QStringLiteral("Tree"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setIconSize(QSize(kMagViewerImageSize, kMagViewerImageSize));
    panel1_ = new QWidget(splitter1_);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(panel1_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    rulerPanel_ = new QWidget(panel1_);
    rulerPanel_->setObjectName(QStringLiteral("RulerPanel"));
    rulerPanel_->setFixedHeight(kMagRulerHeight);
    auto* rulerLayout = new QVBoxLayout(rulerPanel_);
    rulerLayout->setContentsMargins(0, 0, 0, 0);
    paintBox1_ = new MagViewerRuler(rulerPanel_);
    rulerLayout->addWidget(paintBox1_);
    listBox_ = new TNewListBox(panel1_);
    // The ruler can mark character columns of a record only if all characters are equally wide.
    // The style hint asks for another monospaced font where Courier New is not installed.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setFixedPitch(true);
    listBox_->setFont(courier);
    // The ruler is a separate widget and does not scroll with the list, so each horizontal scroll
    // has to be passed on to it.
    listBox_->SetHorizontalScrollHandler([this](int) { SyncRuler(); });
    panelLayout->addWidget(rulerPanel_);
    panelLayout->addWidget(listBox_, 1);
    splitter1_->addWidget(tree_);
    splitter1_->addWidget(panel1_);
    // Stretch 0 and 1 give extra width to the record panel while the tree keeps its own; 260 and
    // 700 are the starting proportions.
    splitter1_->setStretchFactor(0, 0);
    splitter1_->setStretchFactor(1, 1);
    splitter1_->setSizes({260, 700});
    setCentralWidget(splitter1_);

    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    statusPane0_ = new QLabel(status);
    statusPane0_->setObjectName(QStringLiteral("StatusPane0"));
    statusPane0_->setFixedWidth(kMagStatusPane0Width);
    statusPane1_ = new QLabel(platform::ui::ToQString(kRecordsPane), status);
    statusPane1_->setObjectName(QStringLiteral("StatusPane1"));
    status->addWidget(statusPane0_);
    status->addWidget(statusPane1_, 1);

    // Two signals lead to TreeSelect because clicking the node that is already current changes
    // nothing and so emits no currentItemChanged. A click on another node can therefore call it
    // twice, and current can be null when the tree loses its current item, so TreeSelect must bear
    // both.
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            platform::ui::GuardedHandler(dialogs, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                TreeSelect(current);
            }));
    connect(tree_, &QTreeWidget::itemClicked, this,
            platform::ui::GuardedHandler(dialogs, [this](QTreeWidgetItem* item, int) { TreeSelect(item); }));
    connect(listBox_, &QListWidget::itemClicked, this,
            platform::ui::GuardedHandler(dialogs, [this](QListWidgetItem* item) {
                if (item != nullptr) ListBoxOldClick(listBox_->row(item));
            }));
}

QWidget* TMagViewer::RulerPaintBox() const noexcept { return paintBox1_; }

std::string TMagViewer::StatusText(int pane) const {
    // Any pane number other than 0 reads pane 1.
    const QLabel* label = pane == 0 ? statusPane0_ : statusPane1_;
    return platform::ui::FromQString(label->text());
}

void TMagViewer::SelectPrinter(std::string_view name) {
    const platform::print::PrinterList& printers = services_.Printer.Printers();
    const int index = printers.IndexOf(name);
    printerIndex_ = index >= 0 ? index : printers.DefaultIndex();
}

// The answer says that a file was chosen, not that it loaded: it is true even when OpenFile
// refuses the file. Callers learn the rest from Closed() and FileName().
bool TMagViewer::OpenClick() {
    fileOpened_ = true;
    // Remembered before hiding, so that a cancel brings back a viewer that was on screen but does
    // not show a new one that never was.
    const bool wasShown = isVisible();
    hide();
    platform::ui::FileRequest request;
    request.Title = std::string(kOpenTitle);
    request.Folder = initialFolder_;
    request.Filter = openFilter_;
    request.FileMustExist = true;
    const std::optional<std::string> chosen = services_.Dialogs.AskOpenFile(request);
    if (!chosen || chosen->empty()) {
        fileOpened_ = false;
        if (wasShown) showMaximized();
        return false;
    }
    // The same transmittal record serves each file opened in this viewer, so its counters are
    // cleared before the next load fills them.
    services_.Transmittal.ZeroCounters();
    // Lets the hidden window and the closed dialog leave the screen before the long load, while
    // clicks and keys wait in the queue.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    OpenFile(*chosen);
    return true;
}

void TMagViewer::OpenFile(const std::string& name) {
    // Tested before any state changes, so a missing file leaves the earlier file, its tree and its
    // lines in place. The ENOENT text is asked for by number because exists() gives no error code.
    if (!QFileInfo::exists(platform::ui::PathToQString(name))) {
        services_.Dialogs.ShowMessageBox(
            platform::ui::MessageDialog(platform::ui::DialogType::Error, datamodel::GetLastErrorText(ENOENT),
                                        platform::ui::DialogButtons::Ok));
        // With an earlier file the viewer comes back showing it; without one it stays hidden, and
        // ShowTransmittalViewer then closes it.
        if (!fileName_.empty()) showMaximized();
        return;
    }
    hide();
    {
        WaitCursor hourglass;
        // The name is set first because LoadFile takes its file from fileName_, and the old tree
        // is emptied before new records arrive.
        fileName_ = name;
        BuildCategoryTree();
        recordLength_ = efile::TransmittalRecordLength(kind_);
        pageSize_ = efile::kTransmittalPageSize;
        LoadFile();
    }
    // LoadFile reports failure through closed_, set by CloseViewer; showing the window then would
    // bring back a viewer on its way out.
    if (!closed_) showMaximized();
}

void TMagViewer::BuildCategoryTree() {
    // Clearing the widget deletes its items, so root_ and the pointers in nodeOfRecord_ would
    // dangle if they were kept. The three must be emptied together.
    tree_->clear();
    root_ = nullptr;
    nodeOfRecord_.clear();
    treeData_.Reset(kind_);
    mnuPrint_->setText(platform::ui::ToQString(efile::TransmittalPrintCaption(kind_)));
}

// Checks the file as a whole first, then reads its records into records_ and treeData_, and fills
// the widgets last. Each failure shows its box, closes the viewer and returns, so the caller must
// test closed_ afterwards.
void TMagViewer::LoadFile() {
    records_.clear();
    listBox_->clear();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const efile::TransmittalFileHead head = efile::CheckTransmittalFile(fileName_, kind_, services_.Transmittal);
    if (head.Check == efile::TransmittalCheck::Missing || head.Check == efile::TransmittalCheck::NotReadable) {
        hide();
        services_.Dialogs.ShowMessageBox({efile::ExclusiveAccessText(fileName_),
                                          platform::ui::FromQString(windowTitle()), platform::ui::DialogButtons::Ok, 1,
                                          platform::ui::DialogIcon::Error});
        CloseViewer();
        return;
    }
    // Stored before the Bad test, so the count and size describe the file even when it is refused.
    recordCount_ = head.RecordCount;
    fileSize_ = head.FileSize;
    if (head.Check == efile::TransmittalCheck::Bad) {
        ReportBadFile();
        return;
    }
    shell::TfrmQLWait wait;
    wait.SetCaption("Loading " + MagBareFileName(fileName_) + " ...");
    QProgressBar* bar = wait.ProgressBar();
    bar->setRange(0, recordCount_);
    bar->setValue(0);
    wait.show();
    lastPage_ = head.LastPage;
    int stepped = 0;
    // Called by the loader as it reads. The bar stops at recordCount_ should there be more steps
    // than records counted, and the message loop turns at each multiple of 1,024: with 3,000
    // steps, at 1,024 and 2,048. User input is held back so that no command can start during the
    // load.
    const auto step = [&] {
        ++stepped;
        if (stepped <= recordCount_) bar->setValue(stepped);
        if (stepped % kMagLoadEventsEvery == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    try {
        efile::ReadTransmittalRecords(fileName_, kind_, services_.Transmittal, records_, treeData_, step);
    } catch (const platform::EInOutError&) {
        wait.hide();
        services_.Dialogs.ShowMessageBox({efile::ExclusiveAccessText(fileName_),
                                          platform::ui::FromQString(windowTitle()), platform::ui::DialogButtons::Ok, 1,
                                          platform::ui::DialogIcon::Error});
        CloseViewer();
        return;
    }
    // Must come before FillTree, which would otherwise build from categories that hold nothing.
    treeData_.RemoveEmptyCategories();
    // -1 is no real page, so page 0 of the new file cannot be mistaken for a page already in the
    // list.
    loadedPage_ = -1;
    page_ = 0;
    DrawRuler();
    FillTree();
    ShowPage();
    statusBar()->repaint();
}

void TMagViewer::ReportBadFile() {
    hide();
    services_.Dialogs.ShowMessageBox({efile::BadTransmittalText(fileName_, kind_), "Bad Transmittal",
                                      platform::ui::DialogButtons::Ok, 1, platform::ui::DialogIcon::Error});
    CloseViewer();
}

// The flag is set before close() so that the methods still running above this one see it. They can
// read it because Qt defers the deletion of a WA_DeleteOnClose window instead of freeing it inside
// close().
void TMagViewer::CloseViewer() {
    closed_ = true;
    close();
}

void TMagViewer::closeEvent(QCloseEvent* event) {
    // Closing is always allowed.
    closed_ = true;
    event->accept();
}

void TMagViewer::PrintClick() {
    // Declared before hide(), so cancelling the dialog, finishing the print or an exception all
    // bring the viewer back.
    MagShowAgain showAgain(*this);
    hide();
    platform::ui::PrintRequest request;
    request.Title = "Print";
    request.Printers = services_.Printer.Printers().Captions();
    request.PrinterIndex = printerIndex_;
    std::string folder = services_.PdfFolder;
    // Adds a slash where one is needed: "/out" becomes "/out/" before the job title and ".pdf". An
    // empty folder stays empty, which leaves a bare file name.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    request.FileName = folder + std::string(efile::TransmittalJobTitle(kind_)) + ".pdf";
    const std::optional<platform::ui::PrintChoice> choice = services_.Dialogs.AskPrint(request);
    if (!choice) return;
    // Kept for the next print, which then offers the same printer; a cancelled dialog leaves the
    // earlier choice.
    printerIndex_ = choice->PrinterIndex;
    if (services_.PrintTransmittal) services_.PrintTransmittal(this, fileName_, *choice);
}

void TMagViewer::Properties1Click() {
    if (fileName_.empty()) return;
    const QFileInfo info(platform::ui::PathToQString(fileName_));
    // Not all file systems record a creation time. The date of the last change then stands in for
    // it.
    QDateTime created = info.birthTime();
    if (!created.isValid()) created = info.lastModified();
    // The day is taken in UTC and can differ from the local one: a file made on 31 January at
    // 21:00, five hours behind UTC, shows 1 February.
    const QDate date = created.toUTC().date();
    services_.Dialogs.ShowMessageBox(platform::ui::MessageDialog(
        platform::ui::DialogType::Information,
        efile::TransmittalPropertiesText(fileName_, fileSize_, date.year(), date.month(), date.day()),
        platform::ui::DialogButtons::Ok));
}

TMagViewer* ShowTransmittalViewer(MagViewerServices services, std::string_view printerName,
                                  std::string_view startFolder, efile::TransmittalKind kind, QWidget* parent) {
    (void)startFolder;
    // Must precede Create, because the constructor takes its kind, folder, filter and captions
    // from this option. Transmittal is a reference, so the caller's own record changes too.
    services.Transmittal.Options.Kind = kind;
    TMagViewer* viewer = TMagViewer::Create(std::move(services), parent);
    viewer->SelectPrinter(printerName);
    bool chosen = false;
    try {
        chosen = viewer->OpenClick();
    } catch (...) {
        // A failed Open leaves no hidden viewer behind.
        viewer->close();
        throw;
    }
    // Covers a cancelled dialog and a chosen file that was missing, where the viewer is still open
    // but has no file name. A viewer that LoadFile closed skips this and gives nullptr below.
    if (!chosen || (!viewer->Closed() && viewer->FileName().empty())) {
        viewer->close();
        return nullptr;
    }
    return viewer->Closed() ? nullptr : viewer;
}

} // namespace formkit
