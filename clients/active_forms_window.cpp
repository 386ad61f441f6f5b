// The active forms list (see active_forms_window.h): its controls, the
// counting of a client's returns in both year databases, the selection and
// refusal texts, and the client management window's entry point.
#include "clients/active_forms_window.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <string>
#include <utility>

namespace clients {
namespace active_forms_window {
namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

// Counts a client's returns per registered form in two year databases, lists the forms that have
// some, and hands back the form type picked for opening. ShowActiveForms sets the client's name
// and the active client first, because LoadActivity reads both while it fills the list. Each
// change of selection runs RowSelected, which derives the chosen type, the Open button's state and
// the refusal text from the list; OpenClick then acts on that stored result. The prior-year
// database component belongs to the data module, so the window connects it for its own use and
// disconnects it when destroyed.
constexpr std::string_view kLineBreak = "\r\n";
// The column widths of the list, and its height.
constexpr int kFormColumnWidth = 150;
constexpr int kYearColumnWidth = 90;
constexpr int kListHeight = 300;
constexpr int kButtonWidth = 85;

// The last four characters of a year alias ("RA2024" -> "2024").
std::string AliasYear(std::string_view alias) {
    // The size test keeps the unsigned subtraction from wrapping: "RA2024" starts at 6 - 4 = 2,
    // while an alias of four characters or fewer starts at 0 and comes back whole.
    return std::string(alias.substr(alias.size() > 4 ? alias.size() - 4 : 0));
}

// A count as the list shows it: "N/A" for none.
std::string CountText(int32_t count) {
    // A table that is empty and one that could not be opened both arrive here as 0, so the list
    // shows them alike.
    return count == 0 ? std::string(TfmActiveForms::kNotAvailable) : std::to_string(count);
}

// The flags leave out editing but keep the item selectable, which RowSelected depends on. The
// caller must pass the item to setItem, since until then nothing owns it.
QTableWidgetItem* ListItem(std::string_view text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(ToQString(text)); // owned by the list
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alignment);
    return item;
}

// The records of table `tableName` through `table`: closed, opened,
// counted and closed again. A table that cannot be opened (none of that
// name) counts 0.
int32_t CountRecords(zod::TZODTable& table, const std::string& tableName) {
    try {
        // The same table object serves one form after another, so it is closed before it gets the
        // next name.
        if (table.Active()) table.Close();
        table.SetTableName(tableName);
        table.Open();
        const int32_t count = table.RecordCount();
        table.Close();
        return count;
    } catch (const std::exception&) {
        // Open or RecordCount may have thrown with the table still active. Closing can throw as
        // well, and that must not escape, or one bad table would end the whole listing.
        try {
            if (table.Active()) table.Close();
        } catch (const std::exception&) {
            // The count is 0 whatever the table's state.
        }
        return 0;
    }
}

// The hourglass over the program's windows while it lives.
class BusyCursor {
public:
    explicit BusyCursor(datamodel::MainWindowServices& mainWindow) : mainWindow_(mainWindow) {
        mainWindow_.SetBusyCursor(true);
    }
    // Restoring the cursor in the destructor also covers an exception thrown while the list is
    // being filled.
    ~BusyCursor() { mainWindow_.SetBusyCursor(false); }
    // A copy would switch the hourglass off when it died, while the first object was still in use.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    datamodel::MainWindowServices& mainWindow_;
};

} // namespace
} // namespace active_forms_window

using platform::ui::FromQString;
using platform::ui::ToQString;

// The services are moved into the member, so the body must read services_ and not the emptied
// parameter. Both tables are set read-only before any opening, as the window just counts.
// BuildControls has to run here because the setters and LoadActivity dereference the control
// pointers without a test.
TfmActiveForms::TfmActiveForms(ActiveFormsServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)), currentYearTable_(std::make_unique<zod::TZODTable>()),
      priorYearTable_(std::make_unique<zod::TZODTable>()) {
    setObjectName(QStringLiteral("fmActiveForms"));
    setWindowTitle(ToQString(kCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    currentYearTable_->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    currentYearTable_->SetReadOnly(true);
    priorYearTable_->SetDatabaseName(std::string(datamodel::kPriorYearDatabaseName));
    priorYearTable_->SetReadOnly(true);
    BuildControls();
}

// The table is closed before the database it reads from. The catch matters because an exception
// leaving a destructor ends the program. The definition stands in this file because the unique_ptr
// members need the complete TZODTable type, which the header just declares.
TfmActiveForms::~TfmActiveForms() {
    try {
        if (priorYearTable_->Active()) priorYearTable_->Close();
        zod::TZODDatabase& priorYear = services_.DataModule.DOVUYearDataBase();
        if (priorYear.GetConnected()) priorYear.Close();
    } catch (const std::exception&) {
        // Nothing is written through the prior year: there is nothing to
        // lose.
    }
}

void TfmActiveForms::BuildControls() {
    // Every widget below is owned by the window.
    sbClient_ = new QToolButton(this);
    sbClient_->setObjectName(QStringLiteral("sbClient"));
    sbClient_->setText(ToQString(kGlyphCaption));
    sbClient_->setIcon(shell::MenuImage(kClientImage));
    sbClient_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sbClient_->setAutoRaise(true);
    connect(sbClient_, &QToolButton::clicked, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](bool) { ClientGlyphClick(); }));

    pnClientName_ = new QLabel(this);
    pnClientName_->setObjectName(QStringLiteral("pnClientName"));
    pnClientName_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnClientName_->setTextInteractionFlags(Qt::NoTextInteraction);
    pnClientName_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    lvForms_ = new QTableWidget(0, 3, this);
    lvForms_->setObjectName(QStringLiteral("lvForms"));
    lvForms_->setShowGrid(false);
    lvForms_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvForms_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvForms_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvForms_->setWordWrap(false);
    lvForms_->verticalHeader()->hide();
    lvForms_->horizontalHeader()->setHighlightSections(false);
    // The last column takes up the spare width, so the prior-year column grows beyond the width
    // set for it below.
    lvForms_->horizontalHeader()->setStretchLastSection(true);
    // Current year first, then prior year: the loop below puts these over columns 1 and 2, the
    // same order in which AddFormRow writes the counts.
    const std::string years[] = {active_forms_window::AliasYear(quillory::kYearDatabaseAlias),
                                 active_forms_window::AliasYear(quillory::kPriorYearTag)};
    auto* formHeader = new QTableWidgetItem(ToQString(kFormColumnCaption));
    formHeader->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lvForms_->setHorizontalHeaderItem(0, formHeader);
    lvForms_->setColumnWidth(0, active_forms_window::kFormColumnWidth);
    for (int column = 1; column <= 2; ++column) {
        auto* header = new QTableWidgetItem(ToQString(years[column - 1]));
        header->setTextAlignment(Qt::AlignCenter);
        lvForms_->setHorizontalHeaderItem(column, header);
        lvForms_->setColumnWidth(column, active_forms_window::kYearColumnWidth);
    }
    // The least width comes to 150 + 2 * 90 + 24 = 354.
    lvForms_->setMinimumSize(active_forms_window::kFormColumnWidth + 2 * active_forms_window::kYearColumnWidth + 24,
                             active_forms_window::kListHeight);
    connect(lvForms_, &QTableWidget::itemSelectionChanged, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this] { RowSelected(); }));
    // Clicking a row that is already selected does not change the selection, so the click is
    // connected too. A click that does change it runs RowSelected twice, which does no harm
    // because it rebuilds its result from scratch.
    connect(lvForms_, &QTableWidget::cellClicked, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](int, int) { RowSelected(); }));

    bClose_ = new QPushButton(QStringLiteral("Close"), this);
    bClose_->setObjectName(QStringLiteral("bClose"));
    // Without auto-default, pressing Enter elsewhere in the dialog does not trigger this button;
    // Open is set the same way.
    bClose_->setAutoDefault(false);
    bClose_->setMinimumWidth(active_forms_window::kButtonWidth);
    // reject() ends in done(), so the tray message is cleared here too, and chosenFormType_ keeps
    // its -1.
    connect(bClose_, &QPushButton::clicked, this, [this] { reject(); });

    bOpen_ = new QPushButton(QStringLiteral("Open"), this);
    bOpen_->setObjectName(QStringLiteral("bOpen"));
    bOpen_->setAutoDefault(false);
    bOpen_->setMinimumWidth(active_forms_window::kButtonWidth);
    bOpen_->setEnabled(false);
    connect(bOpen_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(services_.Dialogs, [this](bool) { OpenClick(); }));

    auto* clientRow = new QHBoxLayout;
    clientRow->addWidget(sbClient_);
    clientRow->addWidget(pnClientName_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bClose_);
    buttons->addWidget(bOpen_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(clientRow);
    layout->addWidget(lvForms_, 1);
    layout->addLayout(buttons);
}

void TfmActiveForms::SetClientName(std::string_view name) {
    clientName_ = std::string(name);
    pnClientName_->setText(ToQString(name));
    const std::string hint = clientName_ + "|";
    // The bar is added before the blank test: "ACME" gives the hint "ACME|", while a name of
    // spaces trims down to "|" and gets no hint.
    shell::SetHint(*pnClientName_, datamodel::TrimStr(hint) == "|" ? std::string() : hint);
}

// Call this before LoadActivity. It just stores the id; the glyph pane and a refusal already
// worked out are not refreshed.
void TfmActiveForms::SetActiveClientId(std::string_view id) { activeClientId_ = std::string(id); }

void TfmActiveForms::ConnectPriorYear() {
    zod::TZODDatabase& priorYear = services_.DataModule.DOVUYearDataBase();
    try {
        // A connection left from an earlier load is closed first, so that the file name and
        // password set below apply to the new one.
        if (priorYear.GetConnected()) priorYear.Close();
        priorYear.SetDatabaseFileName(services_.Program.PriorYearDatabaseFile);
        priorYear.Password = std::string(datamodel::kPriorYearPassword);
        // A prior year that cannot be reached is no question to the user:
        // its counts are 0.
        priorYear.SilentMode = true;
        // With no prior-year file the database stays closed, and LoadActivity learns this from
        // GetConnected, as it does after a failed opening.
        if (!services_.Program.PriorYearDatabaseFile.empty()) priorYear.Open();
    } catch (const std::exception&) {
        // Not connected: the prior-year counts are 0.
    }
}

void TfmActiveForms::LoadActivity(std::string_view id) {
    // Stored before the list is touched, because clearing the selection can already run
    // RowSelected, which compares this id with the active one.
    clientId_ = std::string(id);
    ConnectPriorYear();
    services_.MainWindow.ShowTrayMessage("Preparing Active Forms for \"" + clientId_ + "\"", clientName_);
    if (clientId_ != activeClientId_) {
        sbClient_->setIcon(shell::MenuImage(kNotSelectedImage));
        sbClient_->setText(ToQString(clientId_ + std::string(kNotSelected)));
    } else {
        sbClient_->setIcon(shell::MenuImage(kClientImage));
        sbClient_->setText(ToQString(clientId_));
    }

    active_forms_window::BusyCursor busy(services_.MainWindow);
    lvForms_->clearSelection();
    lvForms_->setRowCount(0);
    noActivity_ = false;
    const bool priorConnected = services_.DataModule.DOVUYearDataBase().GetConnected();
    for (const datamodel::TFormTypeInfo& form : datamodel::FormTypes) {
        // A form without a prior-year prefix is left out altogether; its current-year table is not
        // counted either.
        if (form.PriorYearPrefix.empty()) continue;
        const int32_t prior =
            priorConnected
                ? active_forms_window::CountRecords(*priorYearTable_, std::string(form.PriorYearPrefix) + clientId_)
                : 0;
        // The table name is the form's prefix followed by the client id: prefix "T00W" and client
        // "BENCH" would open "T00WBENCH".
        const int32_t current =
            active_forms_window::CountRecords(*currentYearTable_, std::string(form.TablePrefix) + clientId_);
        // One year with returns is enough for a row: counts 3 and 0 show as "3" and "N/A", and 0
        // and 0 add nothing.
        if (current != 0 || prior != 0) AddFormRow(form.FormName, current, prior);
    }
    if (lvForms_->rowCount() == 0) {
        lvForms_->insertRow(0);
        lvForms_->setItem(0, 0, active_forms_window::ListItem(kNoActivity, Qt::AlignLeft | Qt::AlignVCenter));
        // The placeholder makes the row count 1, so showEvent needs this flag to avoid reporting
        // one form found.
        noActivity_ = true;
    }
    // Filling rows selects nothing, so this call clears the form, hint and refusal that a previous
    // load may have left.
    RowSelected();
}

void TfmActiveForms::AddFormRow(std::string_view formName, int32_t current, int32_t prior) {
    const int row = lvForms_->rowCount();
    lvForms_->insertRow(row);
    lvForms_->setItem(row, 0, active_forms_window::ListItem(formName, Qt::AlignLeft | Qt::AlignVCenter));
    lvForms_->setItem(row, 1, active_forms_window::ListItem(active_forms_window::CountText(current), Qt::AlignCenter));
    lvForms_->setItem(row, 2, active_forms_window::ListItem(active_forms_window::CountText(prior), Qt::AlignCenter));
}

int TfmActiveForms::FormWindowCount() const {
    // Calling an empty std::function would throw, so a missing counter is taken as no open
    // windows.
    return services_.FormWindowCount ? services_.FormWindowCount() : 0;
}

std::string TfmActiveForms::RefusalFor(std::string_view formName) const {
    const std::string id = "\"" + clientId_ + "\"";
    std::string text = "Unable to open tax form " + std::string(formName) + " for client " + id + ".";
    text += active_forms_window::kLineBreak;
    // With no client active, selecting this one is enough. Otherwise the active client must be
    // released first, and the text below names it.
    if (activeClientId_.empty()) {
        text += "To select " + id + ", ";
        text += "close the 'Active Forms List' window,";
        text += active_forms_window::kLineBreak;
        text += "then click the 'Select' button";
        return text;
    }
    const std::string active = "\"" + activeClientId_ + "\"";
    text += "Client " + active + " is currently active!";
    text += active_forms_window::kLineBreak;
    text += "To release client " + active + ", ";
    text += "close the 'Active Forms List' window,";
    text += active_forms_window::kLineBreak;
    if (FormWindowCount() > 0) text += "close any open tax forms, ";
    text += " then click the 'Release' button";
    return text;
}

void TfmActiveForms::RowSelected() {
    // Everything derived from the selection is reset first, so an empty selection or a caption
    // that is no form name leaves Open disabled and the type at -1.
    selectedFormName_.clear();
    shell::SetHint(*bOpen_, "");
    selectedFormType_ = kNoFormType;
    refusalText_.clear();
    const QList<QTableWidgetItem*> selected = lvForms_->selectedItems();
    if (!selected.isEmpty()) {
        // Any selected cell gives the row, and column 0 of that row holds the form name, whichever
        // column was clicked.
        const QTableWidgetItem* caption = lvForms_->item(selected.front()->row(), 0);
        const std::string name = caption != nullptr ? FromQString(caption->text()) : std::string();
        const int formType = datamodel::FindFormTypeByName(name);
        if (formType >= 0) {
            selectedFormName_ = name;
            selectedFormType_ = formType;
            shell::SetHint(*bOpen_, "Open tax form " + name + "|");
        }
    }
    bOpen_->setEnabled(!selectedFormName_.empty());
    // Open stays enabled for a client that is not active, so that clicking it can explain why.
    // With "A1" active and "B2" shown, the name is kept, the type goes back to -1 and the refusal
    // is filled.
    if (bOpen_->isEnabled() && clientId_ != activeClientId_) {
        refusalText_ = RefusalFor(selectedFormName_);
        selectedFormType_ = kNoFormType;
    }
}

void TfmActiveForms::OpenClick() {
    if (!refusalText_.empty()) datamodel::ErrorAbort(services_.Dialogs, refusalText_);
    // Sole assignment of the chosen type, made before done() ends the modal loop, after which
    // ShowActiveForms reads it.
    chosenFormType_ = selectedFormType_;
    done(QDialog::Accepted);
}

void TfmActiveForms::ClientGlyphClick() {
    // Nothing to explain before a client is loaded or when the shown client is the active one.
    if (clientId_.empty() || clientId_ == activeClientId_) return;
    std::string text =
        "Active Client = " + (activeClientId_.empty() ? std::string("NO CLIENT ONLINE") : activeClientId_);
    if (!activeClientId_.empty()) text += "\r\n\r\nYou can only open a form for the active client.";
    datamodel::ShowMessageBox(services_.Dialogs, text, "Client " + clientId_ + " is currently OFFLINE", 1, 0, 2);
}

void TfmActiveForms::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window; skipping them leaves the window where the user put it.
    if (event->spontaneous()) return;
    QSize screen(1024, 768);
    if (services_.Screen != nullptr) {
        const platform::ui::ScreenProfile profile = services_.Screen->Primary();
        screen = QSize(profile.Width, profile.Height);
    } else if (const QScreen* primary = QGuiApplication::primaryScreen(); primary != nullptr) {
        screen = primary->availableGeometry().size();
    }
    // The frame includes the title bar and borders. A frame of 400 by 420 on a 1024 by 768 screen
    // goes to (312, 174).
    const QRect frame = frameGeometry();
    move((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
    raise();
    activateWindow();
    const std::string text = noActivity_
                                 ? std::string(kNoActivity)
                                 : "Total types of \"Tax Forms\" found = " + std::to_string(lvForms_->rowCount());
    services_.MainWindow.ShowTrayMessage("Active Forms for Client \"" + clientId_ + "\"", text);
}

void TfmActiveForms::done(int result) {
    // Cleared before the base class closes the dialog; accepting and rejecting both pass through
    // here.
    services_.MainWindow.ShowTrayMessage({}, {});
    QDialog::done(result);
}

int ShowActiveForms(const ActiveFormsServices& services, std::string_view clientId, std::string_view clientName,
                    std::string_view activeClientId, QWidget* parent) {
    TfmActiveForms window(services, parent);
    window.SetClientName(clientName);
    window.SetActiveClientId(activeClientId);
    window.LoadActivity(clientId);
    window.exec();
    // Read while the window still exists; its destructor then disconnects the prior year.
    return window.ChosenFormType();
}

} // namespace clients
