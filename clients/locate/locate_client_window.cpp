// TqlLocateClient: the window's controls, its actions and popup menu, its
// creation from the stored settings and the settings save at exit.
#include "clients/locate/locate_client_window.h"

#include "clients/client_activity_command.h"
#include "clients/filer/filer_window.h"
#include "clients/locate/locate_client_grid_model.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/system_routines.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/base/exception.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/text/ansi_case.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/window_placement.h"
#include "quillory/tax_year.h"
#include "shell/preferences/preferences_storage.h"
#include "shell/warning_log_window.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace clients {

namespace locate_client_window {
namespace {

using platform::ui::ToQString;

// The window's topic in the program's help file.
constexpr int32_t kLocateClientHelpContext = 1130;

// Logical pixels per inch / 96, replaced by 1.0 outside 1.0..1.25.
double ScreenScaleX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = screen != nullptr ? screen->logicalDotsPerInchX() / 96.0 : 1.0;
    return scale < 1.0 || scale > 1.25 ? 1.0 : scale;
}

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
}

// A side-bar page: a column of buttons, one per action.
QWidget* ActionPage(QWidget* parent, std::initializer_list<QAction*> actions) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    for (QAction* action : actions) {
        auto* button = new QToolButton(page);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return page;
}

} // namespace
} // namespace locate_client_window

using platform::ui::FromQString;
using platform::ui::ToQString;

TqlLocateClient::TqlLocateClient(LocateClientServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setWindowFlag(Qt::Window);
    activation_ = std::make_unique<ClientActivation>(ClientActivationServices{
        services_.DataModule, services_.Program, services_.MainWindow, services_.Dialogs, services_.LogonUserName});
    model_ = std::make_unique<LocateClientGridModel>(activation_->Client(), services_.Dialogs);
    BuildActions();
    BuildControls();
    setWindowTitle(ToQString(kCaption));
    setMinimumSize(static_cast<int>(std::lround(kMinimumWidth * locate_client_window::ScreenScaleX())),
                   kMinimumHeight);
    resize(minimumWidth(), kDesignHeight);

    zod::TZODTable& client = activation_->Client();
    if (services_.DataModule.ZEVIRezuZaduBase().GetConnected()) {
        try {
            client.Open();
        } catch (const std::exception& error) {
            const bool engineError = dynamic_cast<const zod::EZODException*>(&error) != nullptr;
            datamodel::ShowMessageBox(services_.Dialogs, "Error opening the \"Client\" table!",
                                      engineError ? "EZODException" : "Exception", 1, 0, 0);
            throw platform::EAbort();
        }
    }
    ReadSettings();
}

TqlLocateClient::~TqlLocateClient() {
    // The grid goes before the model it shows.
    if (grid_ != nullptr) grid_->setModel(nullptr);
    try {
        if (activation_->Client().Active()) activation_->Client().Close();
    } catch (...) {
    }
}

QAction* TqlLocateClient::MakeAction(std::string_view objectName, std::string_view caption, std::string_view hint) {
    auto* action = platform::ui::Named(new QAction(ToQString(caption), this), objectName);
    // The side bar's buttons show the caption with its "...".
    action->setIconText(action->text());
    if (!hint.empty()) action->setToolTip(ToQString(hint));
    return action;
}

void TqlLocateClient::BuildActions() {
    acNew_ = MakeAction("acNew", "New...", "New client (filer)");
    acNew_->setShortcut(QKeySequence(Qt::Key_Insert));
    acEdit_ = MakeAction("acEdit", "Edit...", "");
    acEdit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    acDelete_ = MakeAction("acDelete", "Delete...", "");
    acDelete_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    acCopy_ = MakeAction("acCopy", "Copy...", "");
    acCopy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    acActiveForms_ = MakeAction("acActiveForms", "Active Forms...", "");
    acActiveForms_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    acNotes_ = MakeAction("acNotes", "Notes...", "");
    acNotes_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    acNotes_->setEnabled(false);
    acActiveUsers_ = MakeAction("acActiveUsers", "Active Users...", "");
    acActivityReport_ = MakeAction("acActivityReport", "Activity Report", "");
    acStateDistribution_ = MakeAction("acStateDistribution", "Client/State Distribution", "");
    acClientMaster_ = MakeAction("acClientMaster", "Client Master", "Preview/Print the Client Register");
    acRecipientMaster_ = MakeAction("acRecipientMaster", "Recipient Master", "");
    acEmployeeMaster_ = MakeAction("acEmployeeMaster", "Employee Master", "");
    acExtension_ = MakeAction("acExtension", "Extension of Time to File",
                              "Create an Extension of Time Transmittal file");
    acRollForward_ = MakeAction("acRollForward", "Roll Forward...", "");
    acImportText_ = MakeAction("acImportText", "Import Text File...", "Import client information from a text file");
    acExportClients_ = MakeAction("acExportClients", "Export Clients ...", "Export the client register");
    acExportClients_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    acExportRecipients_ = MakeAction("acExportRecipients", "Export Recipients ...", "Export the recipient register");
    acExportRecipients_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // The features behind these come with their own windows.
    for (QAction* action : {acRecipientMaster_, acEmployeeMaster_, acRollForward_, acImportText_, acExportClients_,
                            acExportRecipients_})
        action->setEnabled(false);
    for (QAction* action : {acNew_, acEdit_, acDelete_, acCopy_, acActiveForms_, acNotes_, acActiveUsers_,
                            acExportClients_, acExportRecipients_})
        addAction(action);
    connect(acActiveUsers_, &QAction::triggered, this, [this] { Guarded([this] { ActiveUsersClick(); }); });
    connect(acActiveForms_, &QAction::triggered, this, [this] { Guarded([this] { ActiveFormsClick(); }); });
    connect(acExtension_, &QAction::triggered, this, [this] { Guarded([this] { ExtensionClick(); }); });
    connect(acClientMaster_, &QAction::triggered, this, [this] { Guarded([this] { ClientMasterClick(); }); });
    connect(acRollForward_, &QAction::triggered, this, [this] { Guarded([this] { RollForwardClick(); }); });
    connect(acImportText_, &QAction::triggered, this, [this] { Guarded([this] { ImportTextClick(); }); });
    connect(acExportClients_, &QAction::triggered, this, [this] { Guarded([this] { ExportClientsClick(); }); });
    connect(acExportRecipients_, &QAction::triggered, this,
            [this] { Guarded([this] { ExportRecipientsClick(); }); });
    // The client reports print on the run's printers.
    acExtension_->setEnabled(services_.Printer != nullptr);
    acClientMaster_->setEnabled(services_.Printer != nullptr && services_.Screen != nullptr);
    acRecipientMaster_->setEnabled(acClientMaster_->isEnabled());
    acEmployeeMaster_->setEnabled(acClientMaster_->isEnabled());
    connect(acRecipientMaster_, &QAction::triggered, this, [this] { Guarded([this] { MasterListClick(false); }); });
    connect(acEmployeeMaster_, &QAction::triggered, this, [this] { Guarded([this] { MasterListClick(true); }); });
    acActivityReport_->setEnabled(services_.Printer != nullptr && services_.Screen != nullptr);
    connect(acActivityReport_, &QAction::triggered, this, [this] { Guarded([this] { ActivityReportClick(); }); });
    connect(acStateDistribution_, &QAction::triggered, this,
            [this] { Guarded([this] { StateDistributionClick(); }); });
    connect(acDelete_, &QAction::triggered, this, [this] { Guarded([this] { DeleteClient(); }); });
    connect(acNotes_, &QAction::triggered, this, [this] { Guarded([this] { ClientNotes(); }); });
    connect(acNew_, &QAction::triggered, this, [this] { RunFilerWindow(FilerWindowMode::New); });
    connect(acEdit_, &QAction::triggered, this, [this] { RunFilerWindow(FilerWindowMode::Edit); });
    connect(acCopy_, &QAction::triggered, this, [this] { RunFilerWindow(FilerWindowMode::Copy); });

    // Activity Report hint: the program year, "/", the prior year.
    const std::string_view year = quillory::kYearDatabaseAlias;
    const int programYear = std::stoi(std::string(year.substr(year.size() - 4)));
    acActivityReport_->setToolTip(ToQString(std::to_string(programYear) + "/" + std::to_string(programYear - 1) +
                                            " Client Activity Report"));

    acSelectClient_ = MakeAction("acSelectClient", "Select Client", "");
    connect(acSelectClient_, &QAction::triggered, this, [this] { Guarded([this] { Select(); }); });
    auto* orders = new QActionGroup(this);
    acOrderById_ = MakeAction("acOrderById", "Order by Client ID", "");
    acOrderByName_ = MakeAction("acOrderByName", "Order by Name", "");
    acOrderByTin_ = MakeAction("acOrderByTin", "Order by Taxpayer ID", "");
    const std::pair<QAction*, std::string_view> orderIndexes[] = {
        {acOrderById_, "CLIENT"}, {acOrderByName_, "IX_NAME"}, {acOrderByTin_, "IX_TIN"}};
    for (const auto& entry : orderIndexes) {
        QAction* action = entry.first;
        const std::string_view indexName = entry.second;
        action->setCheckable(true);
        orders->addAction(action);
        connect(action, &QAction::triggered, this, [this, indexName] { OrderClick(indexName); });
    }
    auto* lists = new QActionGroup(this);
    acCompleteList_ = MakeAction("acCompleteList", "Complete List", "");
    acActiveOnly_ = MakeAction("acActiveOnly", "Active Clients Only", "");
    acCompleteList_->setCheckable(true);
    acActiveOnly_->setCheckable(true);
    lists->addAction(acCompleteList_);
    lists->addAction(acActiveOnly_);
    connect(acCompleteList_, &QAction::triggered, this, [this] { SetListFilter(""); });
    connect(acActiveOnly_, &QAction::triggered, this, [this] { SetListFilter("A"); });
    acStayOnTop_ = MakeAction("acStayOnTop", "Stay on Top", "");
    acStayOnTop_->setCheckable(true);
    connect(acStayOnTop_, &QAction::triggered, this, [this](bool checked) { SetStayOnTop(checked); });
}

void TqlLocateClient::BuildSideBar() {
    sideBar_ = new QToolBox(this);
    sideBar_->setObjectName(QStringLiteral("SideBar"));
    sideBar_->addItem(locate_client_window::ActionPage(sideBar_, {acNew_, acEdit_, acDelete_, acCopy_,
                                                                  acActiveForms_, acNotes_, acActiveUsers_}),
                      QStringLiteral("Client Tasks"));
    sideBar_->addItem(locate_client_window::ActionPage(sideBar_, {acActivityReport_, acStateDistribution_,
                                                                  acClientMaster_, acRecipientMaster_,
                                                                  acEmployeeMaster_, acExtension_}),
                      QStringLiteral("Reports"));
    sideBar_->addItem(locate_client_window::ActionPage(sideBar_, {acRollForward_, acImportText_, acExportClients_,
                                                                  acExportRecipients_}),
                      QStringLiteral("Import/Export"));
    sideBar_->setCurrentIndex(0);
    sideBar_->setFixedWidth(170);
}

void TqlLocateClient::BuildPopupMenu() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("Popup"));
    popup_->addAction(acSelectClient_);
    popup_->addAction(acActiveUsers_);
    popup_->addSeparator();
    popup_->addActions({acEdit_, acDelete_, acCopy_});
    popup_->addSeparator();
    popup_->addActions({acActiveForms_, acNotes_});
    popup_->addSeparator();
    popup_->addActions({acOrderById_, acOrderByName_, acOrderByTin_});
    popup_->addSeparator();
    popup_->addActions({acCompleteList_, acActiveOnly_});
    popup_->addSeparator();
    popup_->addAction(acStayOnTop_);
    popup_->addAction(QStringLiteral("Cancel"));
    connect(popup_, &QMenu::aboutToShow, this, [this] { Guarded([this] { PopupAboutToShow(); }); });
}

void TqlLocateClient::BuildControls() {
    BuildSideBar();
    BuildPopupMenu();
    BuildIndexMenu();

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setModel(model_.get());
    platform::ui::SetUpRecordGrid(*grid_);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    const QFontMetrics metrics = grid_->fontMetrics();
    const int charWidth = (metrics.averageCharWidth() + metrics.horizontalAdvance(QLatin1Char('0')) + 1) / 2;
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (column >= LocateClientGridModel::kVisibleColumns) {
            grid_->setColumnHidden(column, true);
            continue;
        }
        const auto& def = model_->Columns()[static_cast<size_t>(column)];
        QFont bold = grid_->horizontalHeader()->font();
        bold.setBold(true);
        const int titleWidth = QFontMetrics(bold).horizontalAdvance(ToQString(def.Title)) + 16;
        grid_->setColumnWidth(column, std::max(def.Width * charWidth + 8, titleWidth));
    }
    grid_->horizontalHeader()->setStretchLastSection(true);

    emptyHint_ = new QLabel(ToQString(kEmptyListHint), this);
    emptyHint_->setObjectName(QStringLiteral("EmptyListHint"));
    emptyHint_->setVisible(false);

    locateLabel_ = new QLabel(QStringLiteral("Locate:"), this);
    locateLabel_->setObjectName(QStringLiteral("LocateLabel"));
    searchEdit_ = new QLineEdit(this);
    searchEdit_->setObjectName(QStringLiteral("SearchEdit"));
    searchEdit_->installEventFilter(this);
    locateLabel_->setBuddy(searchEdit_);
    // A click on the label pops up the index menu.
    locateLabel_->installEventFilter(this);
    selectButton_ = new QPushButton(QStringLiteral("&Select"), this);
    selectButton_->setObjectName(QStringLiteral("SelectButton"));
    releaseButton_ = new QPushButton(QStringLiteral("&Release"), this);
    releaseButton_->setObjectName(QStringLiteral("bRelease"));
    helpButton_ = new QPushButton(QStringLiteral("&Help"), this);
    helpButton_->setObjectName(QStringLiteral("HelpButton"));
    helpButton_->setEnabled(static_cast<bool>(services_.ShowHelp));
    selectButton_->setAutoDefault(false);
    releaseButton_->setAutoDefault(false);
    helpButton_->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    bottom->addWidget(locateLabel_);
    bottom->addWidget(searchEdit_, 1);
    bottom->addSpacing(1);
    bottom->addWidget(selectButton_);
    bottom->addWidget(releaseButton_);
    bottom->addWidget(helpButton_);

    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(4);
    listColumn->addWidget(grid_, 1);
    listColumn->addWidget(emptyHint_);
    listColumn->addLayout(bottom);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(sideBar_);
    layout->addLayout(listColumn, 1);

    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        static constexpr std::string_view kIndexOfColumn[] = {"CLIENT", "IX_NAME", "IX_TIN"};
        if (column >= 0 && column < 3) OrderClick(kIndexOfColumn[column]);
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (refreshing_ || !current.isValid()) return;
                Guarded([this, row = current.row()] {
                    model_->PositionDataSet(row);
                    RowChanged();
                });
            });
    connect(grid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex&) { Guarded([this] { GridDoubleClick(); }); });
    connect(grid_, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(grid_->viewport()->mapToGlobal(at)); });
    connect(searchEdit_, &QLineEdit::textEdited, this, [this](const QString& text) { SearchEdited(text); });
    connect(selectButton_, &QPushButton::clicked, this, [this] { Guarded([this] { Select(); }); });
    connect(releaseButton_, &QPushButton::clicked, this, [this] { Guarded([this] { Release(); }); });
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        if (services_.ShowHelp) services_.ShowHelp(locate_client_window::kLocateClientHelpContext);
    });
}

void TqlLocateClient::ReadSettings() {
    const platform::settings::RegIniFile ini(services_.Settings, shell::kPreferencesRootKey);
    const std::string userName = services_.LogonUserName ? services_.LogonUserName() : datamodel::GetLogonUserName();
    const std::string section(kSettingsSection);
    SetStayOnTop(ini.ReadBool(section, "StayOnTop", false));
    const int width = ini.ReadInteger(section, "Width", minimumWidth());
    const int height = ini.ReadInteger(section, "Height", minimumHeight());
    const std::string index = platform::AnsiUpperCase(ini.ReadString(section, "Index", "CLIENT"));
    const std::string clientOnLine = ini.ReadString(section, "ClientOnLine", "");
    const std::string storedUser = ini.ReadString(section, "UserName", userName);
    const int lastForm = ini.ReadInteger(section + "\\LastForm", quillory::kYearDatabaseAlias, -1);
    services_.Program.ClientListFilter = platform::AnsiUpperCase(datamodel::TrimStr(ini.ReadString(section, "Filter", "")));

    zod::TZODTable& client = activation_->Client();
    if (!client.Active()) {
        ApplyListFilter();
        return;
    }
    client.SetIndexName("CLIENT");
    bool restored = true;
    try {
        if (storedUser == userName) activation_->ActivateClient(clientOnLine);
    } catch (...) {
        platform::ui::ShowDataSetError(services_.Dialogs);
        restored = false;
    }
    if (restored) {
        std::string& active = services_.Program.ActiveClientID;
        if (!active.empty() && !client.FindKey(std::array{platform::Variant::FromString(active)})) active.clear();
        if (!active.empty()) OpenFormByType(lastForm);
    }
    Guarded([this, &index] { SetIndex(index); });
    ApplyListFilter();
    if (restored) SizeFromSettings(width, height);
}

void TqlLocateClient::SizeFromSettings(int width, int height) {
    const QSize screen = locate_client_window::ScreenSize();
    if (width < minimumWidth() || width >= screen.width()) width = minimumWidth();
    const int widest = static_cast<int>(std::lround(800 * locate_client_window::ScreenScaleX()));
    if (width >= widest) width = widest;
    if (height < minimumHeight() || height >= screen.height()) height = minimumHeight();
    resize(width, model_->rowCount() > 0 ? height : kDesignHeight);
    platform::widgets::FitToScreen(*this);
}

void TqlLocateClient::SaveSettings() {
    platform::settings::RegIniFile ini(services_.Settings, shell::kPreferencesRootKey);
    const std::string section(kSettingsSection);
    ini.WriteBool(section, "StayOnTop", acStayOnTop_->isChecked());
    ini.WriteInteger(section, "Width", width());
    ini.WriteInteger(section, "Height", height());
    ini.WriteString(section, "Index", activation_->Client().GetIndexName());
    ini.WriteString(section, "ClientOnLine", services_.Program.ActiveClientID);
    ini.WriteString(section, "UserName",
                    services_.LogonUserName ? services_.LogonUserName() : datamodel::GetLogonUserName());
    ini.WriteString(section, "Filter", services_.Program.ClientListFilter);
    ini.UpdateFile();
}

void TqlLocateClient::SetStayOnTop(bool value) {
    acStayOnTop_->setChecked(value);
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == value) return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, value);
    if (shown) show();
}

void TqlLocateClient::PopupAboutToShow() {
    RefreshGrid();
    const int column = LocateClientGridModel::IndexColumn(activation_->Client().GetIndexName());
    acOrderById_->setChecked(column == LocateClientGridModel::IdColumn);
    acOrderByName_->setChecked(column == LocateClientGridModel::NameColumn);
    acOrderByTin_->setChecked(column == LocateClientGridModel::TinColumn);
    acActiveOnly_->setChecked(services_.Program.ClientListFilter == "A");
    acCompleteList_->setChecked(services_.Program.ClientListFilter != "A");
    const bool rows = HasRows();
    acActiveUsers_->setEnabled(rows);
    acActiveUsers_->setToolTip(rows ? ToQString("Display users working on client \"" + CurrentId() + "\"")
                                    : QString());
    const bool selectable = rows && services_.FormWindowCount() == 0;
    acSelectClient_->setEnabled(selectable);
    acSelectClient_->setToolTip(selectable ? ToQString(SelectHint()) : QString());
    acStayOnTop_->setChecked(windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void TqlLocateClient::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!activation_->Client().Active()) return;
    if (!firstShowDone_) {
        firstShowDone_ = true;
        searchEdit_->clear();
        searchEdit_->setFocus();
        // The offer asks, so it waits until the window shows.
        QTimer::singleShot(0, this, [this] { Guarded([this] { OfferRollForward(); }); });
    }
    Guarded([this] {
        RefreshGrid();
        UpdateTaskActions();
    });
}

} // namespace clients
