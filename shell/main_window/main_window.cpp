// TqlMain: construction of the window (menus, tool panel, status bar,
// timer), the services other layers ask of it and the Help menu's host
// side. Creation, status and exit live in the main_window_*.cpp files.
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "platform/widgets/named_widget.h"
#include "shell/background_version_check.h"
#include "shell/client_management_window.h"
#include "shell/focus_color.h"
#include "shell/message_window.h"
#include "shell/okay_to_exit_window.h"
#include "shell/help_menu.h"
#include "shell/hint_text.h"
#include "shell/tips.h"
#include "shell/menu_images.h"
#include "shell/preferences/preferences_storage.h"
#include "shell/service_pack_download_window.h"
#include "shell/state_codes_window.h"
#include "shell/workspace_area.h"
#include "platform/settings/user_settings.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QFrame>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

namespace shell {
namespace {

// The tool panel's buttons: name, caption, image, enabled at start, hint;
// a group ends after the entries marked.
struct MainToolButtonInfo {
    std::string_view Name;
    std::string_view Caption;
    int Image;
    bool Enabled;
    std::string_view Hint;
    bool SpacerAfter;
};

constexpr MainToolButtonInfo kMainToolButtons[] = {
    {"sbClientManagement", "Client Management", 19, true, "", false},
    {"sbForms", "Open a Form", 130, false, "", false},
    {"sbNewRecipient", "New (Ins)", 1, false, "", false},
    {"sbLocateRecipient", "Locate (F5)", 2, false, "", false},
    {"sbDeleteRecipient", "Delete Record", 3, false, "", false},
    {"sbTotals", "Totals (F9)", 4, false, "", false},
    {"sbFirst", "First Record", 131, false, "", false},
    {"sbPrior", "Prior Record", 133, false, "", false},
    {"sbNext", "Next Record", 135, false, "", false},
    {"sbLast", "Last Record", 137, false, "", false},
    {"sbPrint", "Control Report", 10, false, "", false},
    {"sbPrintForms", "Print Forms", 9, false, "", false},
    {"sbMagMedia", "Electronic Reporting", 8, false, "", false},
    {"sbOK", "Save (F8)", 5, false, "", false},
    {"sbCancel", "Cancel (Esc)", 6, false, "", false},
    {"sbExit", "Exit", 7, true, "", true},
    {"sbCalculator", "Calculator", 88, true, "|Windows calculator", true},
    {"sbDueDates", "Due Dates", 45, false, "", false},
    {"sbIRSInformation", "Recent Changes", 23, false, "", false},
    {"sbInformation", "IRS Instructions", 73, false, "", false},
    {"sbBulkImportUtility", "Bulk Import Utility", 143, true, "", true},
    {"sbIRSApplications", "IRS Applications", 94, true, "Access IRS Applications:~FIRE TCC, ACA TCC, TIN Matching|",
     false},
};

constexpr int kToolPanelWidth = 150;
constexpr int kToolButtonWidth = 148;

QLabel* MakeTextPane(QWidget* parent, std::string_view name) {
    auto* pane = platform::ui::Named(new QLabel(parent), name);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAutoFillBackground(true);
    return pane;
}

// Runs a command when the left mouse button is released over a pane; owned
// by the pane.
class MainWindowPaneClick final : public QObject {
public:
    MainWindowPaneClick(QWidget& pane, std::function<void()> command)
        : QObject(&pane), command_(std::move(command)) {
        pane.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->isEnabled()) {
            command_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> command_;
};

GlyphPane* MakeGlyphPane(QWidget* parent, std::string_view name, int image) {
    auto* pane = platform::ui::Named(new GlyphPane(parent), name);
    pane->SetImageIndex(image);
    return pane;
}

} // namespace

std::string RunningProgramFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return ".";
    std::string folder = exe.parent_path().string();
    return folder.empty() ? std::string("/") : folder;
}

GlyphPane::GlyphPane(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setMinimumHeight(kMenuImageSize + 4);
    UpdateWidth();
}

void GlyphPane::SetImageIndex(int index) {
    imageIndex_ = index < 0 ? -1 : index;
    update();
}

void GlyphPane::SetCaption(const QString& caption) {
    caption_ = caption;
    UpdateWidth();
    update();
}

void GlyphPane::UpdateWidth() {
    const int text = caption_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(caption_) + 6;
    setFixedWidth(kMenuImageSize + 8 + text);
}

void GlyphPane::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect();
    const int top = area.top() + (area.height() - kMenuImageSize) / 2;
    if (imageIndex_ >= 0)
        painter.drawPixmap(area.left() + 3, top, MenuImagePixmap(imageIndex_, kMenuImageSize, devicePixelRatioF()));
    if (!caption_.isEmpty()) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(area.adjusted(kMenuImageSize + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption_);
    }
}

TqlMain::TqlMain(const platform::ui::Services& services, datamodel::ProgramValues& program,
                 ShellEnvironment environment)
    : services_(services), program_(program), environment_(std::move(environment)) {
    aboutWindow_.Hold(dynamic_cast<TqlAbout*>(environment_.Splash));
    setObjectName("qlMain");
    mdiArea_ = new WorkspaceArea(this);
    mdiArea_->setObjectName("MdiArea");
    setCentralWidget(mdiArea_);
    setWindowIcon(ProgramIcon());
    BuildMenus();
    BuildToolPanel();
    BuildStatusBar();
    WatchTinStatusDoubleClick();
    WatchHints();

    // Back at the front, the program shows a common dialog that was open
    // above its other windows again.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        services_.dialogs.BringShownDialogToFront();
    });

    focusColor_ = new TFocusColor(this);
    focusColor_->setObjectName("FocusColor1");

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(environment_.MessageTimerIntervalMs);
    QObject::connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayIcon_ = new QSystemTrayIcon(this);
        trayIcon_->setIcon(MenuImage(kImageServerInstallation));
        QObject::connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::Trigger) {
                showNormal();
                raise();
                activateWindow();
            }
        });
    }

    try {
        FormCreate();
        creationFinished_ = true;
    } catch (...) {
        // No destructor runs for a window that was never made: undo what
        // the program would otherwise still reach.
        FormDestroy();
        throw;
    }
}

TqlMain::~TqlMain() {
    // A late answer of the update check must not reach a window on its way
    // out (the check's worker is joined when its object goes with the
    // window's children).
    if (updateCheck_ != nullptr) updateCheck_->Cancel();
    // The form windows go while this window is still whole: their last
    // moves (a table closing, the focus leaving) reach its toolbar and
    // status panes, which the base class's clean-up of the children would
    // otherwise hand them half destroyed.
    if (mdiArea_ != nullptr) {
        // No form window is activated on the way out: the next one in line
        // would refilter tables of a data module that may already be gone.
        QObject::disconnect(mdiArea_, &QMdiArea::subWindowActivated, nullptr, nullptr);
        for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
            const std::unique_ptr<QMdiSubWindow> form(sub);
        }
    }
    FormDestroy();
}

void TqlMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    moduleMenu_ = bar->addMenu(QStringLiteral("Module"));
    moduleMenu_->setObjectName("muMainModule");
    QObject::connect(moduleMenu_, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(services_.dialogs, [this] { muMainModuleClick(); }));
    // The Module menu's items: caption, object name, image (-1 none),
    // shortcut, command.
    const auto addModuleItem = [this](QMenu& menu, std::string_view caption, const char* name, int image,
                                      QKeySequence shortcut, std::function<void()> command) {
        QAction* item = platform::ui::Named(menu.addAction(platform::ui::ToQString(caption)), name);
        if (image >= 0) item->setIcon(MenuImage(image));
        if (!shortcut.isEmpty()) item->setShortcut(shortcut);
        QObject::connect(item, &QAction::triggered, this,
                         platform::ui::GuardedHandler(services_.dialogs,
                                                      [command = std::move(command)](bool) { command(); }));
        return item;
    };
    addModuleItem(*moduleMenu_, "Client (Filer, Entity) Management", "muMainModuleClientManagement", 19, {},
                  [this] { muMainModuleClientManagementClick(); });
    moduleMenu_->addSeparator();
    // ---- The transmitter and the transmittal files.
    addModuleItem(*moduleMenu_, "Transmitter / Submitter Information...", "muMainModuleTransmitter", -1, {},
                  [this] { muMainModuleTransmitterClick(); });
    QAction* notes = addModuleItem(*moduleMenu_, "Notes...", "muMainModuleTransmitterNotes", -1, {},
                                   [this] { muMainModuleTransmitterNotesClick(); });
    SetHint(*notes, "Global Notes");
    QMenu* copyPath = moduleMenu_->addMenu(QStringLiteral("Copy a Transmittal's Path"));
    copyPath->setObjectName("muMainModuleCopyPath");
    copyPath->menuAction()->setObjectName("muMainModuleCopyPath");
    SetHint(*copyPath->menuAction(), "Copy path to the clipboard");
    QObject::connect(copyPath, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(services_.dialogs, [this] { muMainModuleCopyPathClick(); }));
    copyPathIrsAction_ = addModuleItem(*copyPath, "Path to RIRIDE", "muMainModuleCopyPathIRS", -1, {},
                                       [this] { muMainModuleCopyPathIRSClick(); });
    copyPathW2Action_ = addModuleItem(*copyPath, "Path to W2REPORT (W-2)", "muMainModuleCopyPathW2", -1, {},
                                      [this] { muMainModuleCopyPathW2Click(); });
    copyPathW2cAction_ = addModuleItem(*copyPath, "Path to W2REPORT (W-2c)", "muMainModuleCopyPathW2C", -1, {},
                                       [this] { muMainModuleCopyPathW2CClick(); });
    copyPathBulkTinAction_ = addModuleItem(*copyPath, "Path to BULKTIN.TXT", "muMainModuleCopyPathBulkTin", -1, {},
                                           [this] { muMainModuleCopyPathBulkTinClick(); });
    QMenu* viewFilers = moduleMenu_->addMenu(QStringLiteral("View/Delete Filers from a Transmittal"));
    viewFilers->setObjectName("muMainModuleViewFilers");
    viewFilers->menuAction()->setObjectName("muMainModuleViewFilers");
    QObject::connect(viewFilers, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(services_.dialogs, [this] { muMainModuleViewFilersClick(); }));
    viewIrsAction_ = addModuleItem(*viewFilers, "RIRIDE", "muMainModuleViewIRS", -1, {},
                                   [this] { muMainModuleViewIRSClick(); });
    viewW2Action_ = addModuleItem(*viewFilers, "W2REPORT (W-2)", "muMainModuleViewW2", -1, {},
                                  [this] { muMainModuleViewW2Click(); });
    addModuleItem(*viewFilers, "W2REPORT (W-2c)", "muMainModuleViewW2C", -1, {},
                  [this] { muMainModuleViewW2CClick(); });
    moduleMenu_->addSeparator();
    addModuleItem(*moduleMenu_, "Prepare IRS Transmittal 4804...", "muMainModuleMagTransmittals", -1, {},
                  [this] { muMainModuleMagTransmittalsClick(0); });
    addModuleItem(*moduleMenu_, "IRS FIRE System", "muMainModuleIRSFIRE", -1, {},
                  [this] { muMainModuleIRSFIREClick(false); });
    QAction* fireTest = addModuleItem(*moduleMenu_, "IRS FIRE - TEST File Processing", "muMainModuleIRSFIRETest", -1,
                                      {}, [this] { muMainModuleIRSFIREClick(true); });
    SetHint(*fireTest, "IRS TEST file submissions only");
    addModuleItem(*moduleMenu_, "Rename an RIRIDE / IRS8809 File...", "muMainModuleRenameRIRIDE", -1, {},
                  [this] { muMainModuleRenameRIRIDEClick(); });
    moduleMenu_->addSeparator();
    addModuleItem(*moduleMenu_, "Prepare SSA Transmittal W-2...", "muMainModuleMagW2", -1, {},
                  [this] { muMainModuleMagTransmittalsClick(1); });
    addModuleItem(*moduleMenu_, "Prepare SSA Transmittal W-2C...", "muMainModuleMagW2C", -1, {},
                  [this] { muMainModuleMagTransmittalsClick(2); });
    addModuleItem(*moduleMenu_, "SSA Business Services Online", "muMainModuleSSABSO", -1, {},
                  [this] { muMainModuleSSABSOClick(); });
    addModuleItem(*moduleMenu_, "Rename a W2REPORT (W-2) File...", "muMainModuleRenameW2REPORT", -1, {},
                  [this] { muMainModuleRenameW2REPORTClick(false); });
    addModuleItem(*moduleMenu_, "Rename a W2REPORT (W-2c) File...", "muMainModuleRenameW2CREPORT", -1, {},
                  [this] { muMainModuleRenameW2REPORTClick(true); });
    moduleMenu_->addSeparator();
    addModuleItem(*moduleMenu_, "Rename a BULKTIN Transmittal...", "muMainModuleRenameBULKTIN", -1, {},
                  [this] { muMainModuleRenameBULKTINClick(); });
    moduleMenu_->addSeparator();
    QAction* explore = addModuleItem(*moduleMenu_, "Explore", "muMainModuleLaunchExplorer", -1,
                                     QKeySequence(Qt::Key_F4), [this] { muMainModuleLaunchExplorerClick(); });
    SetHint(*explore, "Launch Window's Explorer");
    QAction* importMapping =
        addModuleItem(*moduleMenu_, "Import Mapping Utility ", "muMainModuleLaunchImportMapping", -1,
                      QKeySequence(Qt::Key_F2), [this] { muMainModuleLaunchImportMappingClick(); });
    addModuleItem(*moduleMenu_, "Bulk Import Utility", "muMainModuleBulkImportUtility", 143, {},
                  [this] { muMainModuleBulkImportUtilityClick(); });
    moduleMenu_->addSeparator();
    loggedUsersAction_ = addModuleItem(*moduleMenu_, "Logged Users...", "muMainModuleLoggedUsers", 55, {},
                                       [this] { muMainModuleLoggedUsersClick(); });
    backupAction_ = addModuleItem(*moduleMenu_, "Backup/Restore...", "muMainModuleBackup", -1, {},
                                  [this] { muMainModuleBackupClick(); });
    moduleMenu_->addSeparator();
    addModuleItem(*moduleMenu_, "Manifest Management and Testing...", "muMainModuleManifesting", -1,
                  QKeySequence(Qt::Key_F3), [this] { muMainModuleManifestingClick(); });
    addModuleItem(*moduleMenu_, "ACA Program Overview (AIR)", "muMainModuleAIRProgramOverview", -1, {},
                  [this] { muMainModuleAIRProgramOverviewClick(); });
    addModuleItem(*moduleMenu_, "ACA Application for TCC (Services)", "muMainModuleAIRLogin", -1, {},
                  [this] { muMainModuleAIRLoginClick(); });
    addModuleItem(*moduleMenu_, "Microsoft XML Notepad", "muMainModuleXMLNotepad", -1, {},
                  [this] { muMainModuleXMLNotepadClick(); });
    moduleMenu_->addSeparator();
    addModuleItem(*moduleMenu_, "SSA AccuWage Online", "muMainModuleAccuwage", -1, {},
                  [this] { muMainModuleAccuwageClick(); });
    addModuleItem(*moduleMenu_, "PA Annual Reconciliation REV-1667...", "muMainModuleRev1667", -1, {},
                  [this] { muMainModuleRev1667Click(); });
    BuildOutsourcingMenu(*moduleMenu_);
    BuildTinMatchingMenu(*moduleMenu_);
    QObject::connect(moduleMenu_, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(services_.dialogs, [this] { RefreshModuleCommandItems(); }));
    moduleMenu_->addSeparator();
    reallocateMenu_ = moduleMenu_->addMenu(QStringLiteral("Reallocate"));
    reallocateMenu_->setObjectName("muMainModuleReallocate");
    QObject::connect(reallocateMenu_, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(services_.dialogs, [this] { muMainModuleReallocateClick(); }));
    // The reallocation of the utility carries the utility's own caption.
    reallocateImportMappingAction_ =
        addModuleItem(*reallocateMenu_, platform::ui::FromQString(importMapping->text()),
                      "muMainModuleReallocateImportMappingUtility", -1, {},
                      [this] { muMainModuleReallocateImportMappingUtilityClick(); });
    reallocateDatabaseAction_ = reallocateMenu_->addAction(QStringLiteral("Database"));
    reallocateDatabaseAction_->setObjectName("muReallocateDatabase");
    QObject::connect(reallocateDatabaseAction_, &QAction::triggered, this,
                     platform::ui::GuardedHandler(services_.dialogs,
                                                  [this](bool) { muMainModuleReallocateDatabaseClick(); }));
    moduleMenu_->addSeparator();
    exitAction_ = moduleMenu_->addAction(QStringLiteral("Exit Quillory"));
    exitAction_->setObjectName("muMainModuleExit");
    QObject::connect(exitAction_, &QAction::triggered, this, [this] { close(); });

    preferencesMenu_ = bar->addMenu(QStringLiteral("Preferences"));
    preferencesMenu_->setObjectName("muPreferences");
    BuildPreferencesMenu();
    formsMenu_ = bar->addMenu(QStringLiteral("Forms"));
    formsMenu_->setObjectName("muForms");
    windowMenu_ = bar->addMenu(QStringLiteral("Window"));
    windowMenu_->setObjectName("muWindow");
    cascadeAction_ = windowMenu_->addAction(QStringLiteral("Cascade"));
    cascadeAction_->setObjectName("muMainWindowCascade");
    QObject::connect(cascadeAction_, &QAction::triggered, this, [this] { muMainWindowCascadeClick(); });
    stackAction_ = windowMenu_->addAction(QStringLiteral("Stack"));
    stackAction_->setObjectName("muMainWindowStack");
    QObject::connect(stackAction_, &QAction::triggered, this, [this] { muMainWindowStackClick(); });
    QObject::connect(windowMenu_, &QMenu::aboutToShow, this, [this] { muMainWindowClick(); });
    BuildFormsMenus();
    // N29: shown only while a form window is open (UpdateMenuCaptions).
    n29_ = bar->addSeparator();
    n29_->setObjectName("N29");
    n29_->setVisible(false);
    helpDeskMenu_ = bar->addMenu(QStringLiteral("Help Desk"));
    helpDeskMenu_->setObjectName("muHelpDesk");
    QAction* remoteSupport = helpDeskMenu_->addAction(QStringLiteral("Help Desk ( Remote ) Support"));
    remoteSupport->setObjectName("muHelpDeskSupport");
    QObject::connect(remoteSupport, &QAction::triggered, this,
                     platform::ui::GuardedHandler(services_.dialogs, [this](bool) { muMainHelpDeskSupportClick(); }));
    helpMenu_ = bar->addMenu(QStringLiteral("Help"));
    helpMenu_->setObjectName("muHelp");
    helpMenuCommands_ = std::make_unique<HelpMenu>(*helpMenu_, *this, services_);
    // A newer version found by the about window is downloaded here.
    std::string desktop = environment_.DesktopFolder;
    if (desktop.empty())
        desktop = platform::ui::PathFromQString(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    helpMenuCommands_->SetServicePackDownload(MakeServicePackDownload(services_, *this, std::move(desktop)));
    SetUpProgramTips(helpMenuCommands_->Tips());
}

void TqlMain::BuildToolPanel() {
    toolDock_ = new QDockWidget(this);
    toolDock_->setObjectName("RzPanel1Dock");
    toolDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    toolDock_->setTitleBarWidget(new QWidget(toolDock_));
    toolPanel_ = new QWidget(toolDock_);
    toolPanel_->setObjectName("RzPanel1");
    auto* layout = new QVBoxLayout(toolPanel_);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    for (const MainToolButtonInfo& info : kMainToolButtons) {
        auto* button = new ToolPanelButton(toolPanel_);
        button->setObjectName(platform::ui::ToQString(info.Name));
        button->setText(platform::ui::ToQString(info.Caption));
        button->setIcon(MenuImage(info.Image));
        button->setProperty("imageIndex", info.Image);
        button->setProperty("panelCaption", button->text());
        button->setProperty("panelImage", info.Image);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFixedWidth(kToolButtonWidth);
        button->setAutoRaise(true);
        // A tool button acts on a click and leaves the focus where it is:
        // one holding the focus (the first enabled one at a start) would
        // run on an Enter or Space meant for a box.
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(info.Enabled);
        if (!info.Hint.empty()) SetHint(*button, info.Hint);
        layout->addWidget(button);
        toolButtons_.push_back(button);
        if (info.SpacerAfter) layout->addSpacing(8);
    }
    layout->addStretch(1);
    toolPanel_->setFixedWidth(kToolPanelWidth);
    // The panel scrolls where the screen is lower than its buttons (a small
    // screen, a large display scale), so that the window still fits the
    // screen and every button can be reached.
    toolScroll_ = new QScrollArea(toolDock_);
    toolScroll_->setObjectName("RzPanel1Scroll");
    toolScroll_->setFrameShape(QFrame::NoFrame);
    toolScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    toolScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    toolScroll_->setWidgetResizable(true);
    toolScroll_->setWidget(toolPanel_);
    // A click on a tool button leaves the focus where it was, in the form's
    // box: the area and its scroll bar take none, or the box would be left
    // (and its text written) before the button acts.
    toolScroll_->setFocusPolicy(Qt::NoFocus);
    toolScroll_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    QObject::connect(toolScroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                     [this] { FitToolScrollWidth(); });
    FitToolScrollWidth();
    toolDock_->setWidget(toolScroll_);
    addDockWidget(Qt::RightDockWidgetArea, toolDock_);

    if (QToolButton* exit = ToolButton("sbExit"))
        QObject::connect(exit, &QToolButton::clicked, this, [this] { sbExitClick(); });
    if (QToolButton* forms = ToolButton("sbForms"))
        QObject::connect(forms, &QToolButton::clicked, this,
                         platform::ui::GuardedHandler(services_.dialogs, [this](bool) { sbFormsClick(); }));
    if (QToolButton* clients = ToolButton("sbClientManagement"))
        QObject::connect(clients, &QToolButton::clicked, this,
                         platform::ui::GuardedHandler(services_.dialogs,
                                                      [this](bool) { muMainModuleClientManagementClick(); }));
    // The tools and pages of the panel's lower groups.
    const std::pair<std::string_view, void (TqlMain::*)()> commands[] = {
        {"sbCalculator", &TqlMain::sbCalculatorClick},
        {"sbDueDates", &TqlMain::sbDueDatesClick},
        {"sbIRSInformation", &TqlMain::sbIRSInformationClick},
        {"sbBulkImportUtility", &TqlMain::muMainModuleBulkImportUtilityClick},
    };
    for (const auto& [name, command] : commands) {
        if (QToolButton* button = ToolButton(name)) {
            void (TqlMain::*handler)() = command;
            QObject::connect(button, &QToolButton::clicked, this,
                             platform::ui::GuardedHandler(services_.dialogs, [this, handler](bool) { (this->*handler)(); }));
        }
    }
    // The "Electronic Reporting" button's drop-down.
    BuildEfilePopup();
    if (QToolButton* applications = ToolButton("sbIRSApplications")) {
        // The IRS e-Services page, as the Help menu's command opens it; a
        // failure is shown and the program goes on.
        QObject::connect(applications, &QToolButton::clicked, this,
                         platform::ui::GuardedHandler(services_.dialogs,
                                                      [this](bool) { helpMenuCommands_->sbIRSApplicationsClick(); }));
    }
}

bool ToolPanelButton::HasClickHandler() const {
    return isSignalConnected(QMetaMethod::fromSignal(&QAbstractButton::clicked));
}

QToolButton* TqlMain::ToolButton(std::string_view name) const {
    for (QToolButton* button : toolButtons_)
        if (platform::ui::FromQString(button->objectName()) == name) return button;
    return nullptr;
}

void TqlMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(false);
    pnDateTime_ = MakeTextPane(bar, "pnDateTime");
    pnDateTime_->setFixedWidth(pnDateTime_->fontMetrics().horizontalAdvance(QStringLiteral("99/99/9999XX")));
    pnDateTime_->setAlignment(Qt::AlignCenter);
    pnClientOnLine_ = MakeTextPane(bar, "pnClientOnLine");
    QFont bold = pnClientOnLine_->font();
    bold.setBold(true);
    pnClientOnLine_->setFont(bold);
    pnClientOnLine_->setAlignment(Qt::AlignCenter);
    capsLock_ = MakeTextPane(bar, "CapsLock");
    capsLock_->setText(QStringLiteral("CAPS"));
    capsLock_->setEnabled(false);
    capsLockTimer_ = new QTimer(this);
    capsLockTimer_->setObjectName("CapsLockTimer");
    capsLockTimer_->setInterval(500);
    QObject::connect(capsLockTimer_, &QTimer::timeout, this, [this] { CapsLockTimerExpired(); });
    capsLockTimer_->start();
    numLock_ = MakeTextPane(bar, "NumLock");
    numLock_->setText(QStringLiteral("NUM"));
    numLock_->setEnabled(false);
    pnTINStatus_ = MakeGlyphPane(bar, "pnTINStatus", -1);
    pnTimerStatus_ = MakeGlyphPane(bar, "pnTimerStatus", kImageTimerOff);
    SetHint(*pnTimerStatus_, "Message timer is active|");
    pnQLInstalled_ = MakeGlyphPane(bar, "pnQLInstalled", kImageBadInstallation);
    SetHint(*pnQLInstalled_, "(Bad Installation)|Quillory is not installed correctly");
    pnSocialMedia_ = MakeGlyphPane(bar, "pnSocialMedia", 81);
    SetHint(*pnSocialMedia_, "Follow Quillory|Follow Quillory on social media for news and tips");
    pnInformation_ = MakeGlyphPane(bar, "pnInformation", 37);
    pnFormsDivision_ = MakeTextPane(bar, "pnFormsDivision");
    pnFormsDivision_->setText(QStringLiteral("Order Forms"));
    pnFormsDivision_->setFixedWidth(82);
    pnFormsDivision_->setAlignment(Qt::AlignCenter);
    SetHint(*pnFormsDivision_,
            "Quillory Forms Division~(requires an Internet connection)|Order tax forms and envelopes online");
    pnReturnCount_ = MakeTextPane(bar, "pnReturnCount");
    pnReturnCount_->setFixedWidth(109);
    pnReturnCount_->setAlignment(Qt::AlignCenter);
    pnCurrentUser_ = MakeGlyphPane(bar, "pnCurrentUser", 55);
    // A click on the current-user pane shows who is logged in.
    new MainWindowPaneClick(*pnCurrentUser_, platform::ui::GuardedHandler(services_.dialogs, [this] {
        muMainModuleLoggedUsersClick();
    }));
    meter_ = new QProgressBar(bar);
    meter_->setObjectName("Meter");
    meter_->setFixedWidth(100);
    meter_->setRange(0, 100);
    meter_->setValue(0);
    meter_->setTextVisible(true);
    meter_->hide();
    pnMessages_ = MakeTextPane(bar, "pnMessages");

    for (QWidget* pane : std::initializer_list<QWidget*>{pnDateTime_, pnClientOnLine_, capsLock_, numLock_,
                                                         pnTINStatus_, pnTimerStatus_, pnQLInstalled_,
                                                         pnSocialMedia_, pnInformation_, pnFormsDivision_,
                                                         pnReturnCount_, pnCurrentUser_, meter_})
        bar->addWidget(pane);
    bar->addWidget(pnMessages_, 1);
}

int32_t TqlMain::FormWindowCount() const { return static_cast<int32_t>(mdiArea_->subWindowList().size()); }

int32_t TqlMain::ToolPanelWidth() const { return toolPanel_->maximumWidth(); }

void TqlMain::CollapseToolPanel() {
    toolPanel_->setFixedWidth(1);
    FitToolScrollWidth();
}

void TqlMain::RestoreToolPanel() {
    toolPanel_->setFixedWidth(savedToolPanelWidth_);
    FitToolScrollWidth();
}

void TqlMain::FitToolScrollWidth() {
    // The panel's width, and the scroll bar's beside it while it shows.
    const QScrollBar* bar = toolScroll_->verticalScrollBar();
    const int scrollBar = bar->maximum() > bar->minimum() ? bar->sizeHint().width() : 0;
    toolScroll_->setFixedWidth(toolPanel_->maximumWidth() + scrollBar);
}

WindowsState TqlMain::CurrentWindowsState() const {
    // Client management writes its own section (SaveSettings below); the
    // form window it reopens at the next start is known here.
    WindowsState state;
    if (TqlStateInformation* codes = environment_.StateCodesWindow ? environment_.StateCodesWindow() : nullptr)
        state.StateCodes = codes->WindowState();
    if (environment_.ClientWindow && environment_.ClientWindow() != nullptr) state.LastFormType = LastFormIndex();
    return state;
}

bool TqlMain::DatabaseConnected() {
    return environment_.DatabaseConnected && environment_.DatabaseConnected();
}

int32_t TqlMain::CountSessions() {
    return environment_.CountSessions ? environment_.CountSessions() : 0;
}

zod::TZODDatabase* TqlMain::YearDatabase() { return environment_.YearDatabase ? environment_.YearDatabase() : nullptr; }

void TqlMain::SaveSettings(std::string_view section) {
    shell::SaveSettings(services_.settings, program_, section, settings_, CurrentWindowsState());
    // Client management keeps its own section, written with the windows.
    if (section == "Windows" || section == "*") {
        if (ClientManagementWindow* clients = environment_.ClientWindow ? environment_.ClientWindow() : nullptr)
            clients->SaveSettings();
    }
    UpdateToolbarGlyphs();
}

void TqlMain::SetPriorYearDatabaseFile(std::string_view path) {
    program_.PriorYearDatabaseFile = platform::TrimStr(path);
}

void TqlMain::StartMeter(int32_t totalParts) {
    meter_->setRange(0, totalParts > 0 ? totalParts : 1);
    meter_->setValue(0);
    meter_->show();
}

void TqlMain::SetMeterProgress(int32_t partsComplete) { meter_->setValue(partsComplete); }

void TqlMain::HideMeter() { meter_->hide(); }

void TqlMain::SetBusyCursor(bool busy) {
    if (busy == busyCursor_) return;
    busyCursor_ = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void TqlMain::PostAltKey(char letter) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = QApplication::activeWindow();
    if (target == nullptr) target = this;
    const int key = Qt::Key_A + (std::toupper(static_cast<unsigned char>(letter)) - 'A');
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::AltModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::AltModifier));
}

void TqlMain::ShowFormInstructions() { helpMenuCommands_->pnInformationClick(); }

std::string TqlMain::ActiveFormName() {
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    if (active == nullptr) {
        const auto windows = mdiArea_->subWindowList();
        if (windows.isEmpty()) return {};
        active = windows.last();
    }
    // A form window keeps its form-type number in its "Tag" property.
    QWidget* form = active->widget() != nullptr ? active->widget() : active;
    const QVariant tag = form->property("Tag");
    if (!tag.isValid()) return {};
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(tag.toInt());
    return info == nullptr ? std::string() : std::string(info->FormName);
}

std::string TqlMain::InstallationHint() { return Hint(*pnQLInstalled_); }

namespace {

QWidget* MainWindowFindTopLevel(std::string_view className) {
    // The program's windows carry their class name without the leading "T"
    // as object name.
    std::string name(className);
    if (!name.empty() && name.front() == 'T') name.erase(0, 1);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (platform::ui::FromQString(widget->objectName()) == name) return widget;
    return nullptr;
}

} // namespace

bool TqlMain::ReferenceWindowVisible(std::string_view className) {
    QWidget* window = MainWindowFindTopLevel(className);
    return window != nullptr && window->isVisible();
}

void TqlMain::ShowReferenceWindow(std::string_view className, bool show) {
    if (QWidget* window = MainWindowFindTopLevel(className)) window->setVisible(show);
}

void TqlMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TqlMain::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) event->accept();
    else event->ignore();
}

} // namespace shell
