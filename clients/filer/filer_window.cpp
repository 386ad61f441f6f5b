// TqlClient: creation and destruction, the modes, the first show, the
// page control (page requests, page change, prior and next), the keys, the
// button states and the mode icon, and the timer that ends a window whose
// start failed.
#include "clients/filer/filer_window.h"

#include "clients/filer/filer_ale_group_page.h"
#include "clients/filer/filer_customize_page.h"
#include "clients/filer/filer_state_id_page.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_link.h"
#include "platform/variant/variant.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_memo.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/qt_text.h"
#include "shell/client_page_requests.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <optional>
#include <utility>

namespace clients {

// Follows the data module's Client for the window: its state changes
// (the button states, the master password when an edit starts) and its
// record and field changes (the button states, the address layouts of a
// record just loaded). Made after the controls, so that it hears each
// change last.
class FilerWindowClientLink final : public platform::TDataLink {
public:
    // The window owns this link and resets it in its destructor, so the reference stays valid for
    // as long as the link lives.
    explicit FilerWindowClientLink(TqlClient& window) : window_(window) {}

protected:
    // ClientEditing goes first because a refused password cancels the edit; UpdateButtons then
    // reads the state that is really left.
    void EditingChanged() override {
        window_.ClientEditing();
        window_.UpdateButtons(false);
    }
    void DataSetChanged() override {
        // Guarded swallows a failure in the layouts, so the buttons below are still brought up to
        // date.
        window_.Guarded([this] {
            ApplyForeignLayout(window_.pages_, window_.context_);
            ApplyCorporateForeignLayout(window_.pages_, window_.context_);
        });
        window_.UpdateButtons(false);
    }
    void RecordChanged(platform::TField* field) override {
        (void)field;
        // The field doesn't matter: UpdateButtons works everything out again from the state of the
        // whole record.
        window_.UpdateButtons(false);
    }

private:
    TqlClient& window_;
};

namespace filer_window {
namespace {

using platform::ui::ToQString;

// The window's timer: once a second.
constexpr int kTimerInterval = 1000;
// Images of the main window's list and the program's icon resources.
constexpr int kHelpGlyph = 37;
// An index into the menu images, unlike the three icons below, which UpdateModeIcon takes from the
// program's resources.
constexpr int kCopyImage = 12;
constexpr int kBrowseIcon = 14;
constexpr int kAddIcon = 15;
constexpr int kEditIcon = 16;
// Width and height in pixels of the pixmap asked from the icon.
constexpr int kModeIconSize = 32;

// The page each request opens.
FilerPage PageOfRequest(shell::ClientPage request) {
    switch (request) {
    case shell::ClientPage::RTN: return FilerPage::General;
    case shell::ClientPage::StateID: return FilerPage::StateID;
    case shell::ClientPage::ACAContact: return FilerPage::Contacts;
    // Both customize requests open the same page. ServePageRequest tells them apart by setting the
    // form code before it shows the page.
    case shell::ClientPage::CustomizeMISC:
    case shell::ClientPage::CustomizeNEC: return FilerPage::Customize;
    case shell::ClientPage::ALEGroup: return FilerPage::ALEGroup;
    case shell::ClientPage::DGE: return FilerPage::DGE;
    case shell::ClientPage::Instructions1098T: return FilerPage::Instructions1098T;
    case shell::ClientPage::Setup1098: return FilerPage::Setup1098;
    }
    // Reached only by a value outside the listed requests; it falls back to the General page.
    return FilerPage::General;
}

// The field a request focuses; null where its page has none yet.
QWidget* FieldOfRequest(const FilerPages& pages, shell::ClientPage request) {
    switch (request) {
    case shell::ClientPage::RTN: return pages.edRTN;
    case shell::ClientPage::ACAContact: return pages.edACAFirstName;
    case shell::ClientPage::DGE: return pages.edDName1;
    case shell::ClientPage::Instructions1098T: return pages.mm1098TInstructions;
    case shell::ClientPage::Setup1098: return pages.edT98TotalShares;
    // StateID, ALEGroup and the two customize requests end here. Their controls belong to the page
    // objects, so ServePageRequest replaces this null with the FocusTarget of the page.
    default: return nullptr;
    }
}

} // namespace
} // namespace filer_window

using platform::ui::FromQString;
using platform::ui::ToQString;

// The order of the steps matters. context_ is built from services_, which is declared before it
// and so is already filled. BuildWindow must fill pages_ before the page objects take their
// widgets, and the link to Client comes after both, because its notifications reach the controls
// and the customize page.
TqlClient::TqlClient(FilerWindowServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)),
      context_{services_.DataModule, services_.Program, services_.MainWindow} {
    setModal(true);
    setObjectName(QStringLiteral("TqlClient"));
    BuildWindow();
    // The value of a FilerPage is also its index in pages_.pages and its tab index, so the
    // enumeration and the tabs must keep the same order.
    const auto pageWidget = [this](FilerPage page) -> QWidget& { return *pages_.pages[static_cast<int>(page)]; };
    stateIdPage_ = std::make_unique<FilerStateIdPage>(*this, pageWidget(FilerPage::StateID));
    aleGroupPage_ = std::make_unique<FilerAleGroupPage>(*this, pageWidget(FilerPage::ALEGroup));
    customizePage_ = std::make_unique<FilerCustomizePage>(*this, pageWidget(FilerPage::Customize));

    datamodel::TQLDM& dm = services_.DataModule;
    // A closed table is left closed; only open ones are read again.
    for (zod::TZODTable* table : {&dm.Client(), &dm.Csid(), &dm.ALEGroup()})
        if (table->Active()) table->Refresh();
    pages_.pcClient->setCurrentIndex(static_cast<int>(FilerPage::General));
    // Hidden explicitly, since the tab widget signals only a real change of page: if General was
    // current already, PageChanged doesn't run.
    pages_.lbName1Display->setVisible(false);

    platform::TDataSource& csid = dm.CsidDS();
    // Kept before it is replaced, so that the destructor can put it back. The new handler captures
    // this window and must not stay on the shared data source after the window is gone.
    savedCsidChange_ = csid.OnDataChange;
    csid.OnDataChange = [this](platform::TDataSource&, platform::TField*) { UpdateStateIdButtons(); };

    clientLink_ = std::make_unique<FilerWindowClientLink>(*this);
    clientLink_->SetDataSource(&dm.ClientDS());

    // The timer runs from the start, but its ticks do nothing until closeRequested_ is set.
    timer_ = new QTimer(this);
    timer_->setInterval(filer_window::kTimerInterval);
    connect(timer_, &QTimer::timeout, this, [this] { TimerTick(); });
    timer_->start();
    services_.MainWindow.StopMessageTimer();
}

// Everything that could still call into the window is detached first: the timer, the key preview,
// the link to Client and the Csid handler. The data module outlives the window, so a handler left
// there would use a destroyed object.
TqlClient::~TqlClient() {
    timer_->stop();
    keyPreview_.reset();
    clientLink_.reset();
    services_.DataModule.CsidDS().OnDataChange = savedCsidChange_;
    // A destructor must not let an exception out, as that would end the program; a failure to
    // restart the message timer is therefore dropped.
    try {
        services_.MainWindow.StartMessageTimer();
    } catch (...) {
    }
}

void TqlClient::BuildWindow() {
    BuildFilerPages(*this, pages_, context_);
    // Qt makes the push buttons of a dialog auto-default, so Enter in an edit could click one of
    // them. Turning both properties off leaves Enter free for the key preview. findChildren sees
    // just the controls that exist at this moment.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Stays disabled until EnableIdEdit decides by the mode.
    pages_.bPassword->setEnabled(false);
    // The notes editor needs its settings store and screen.
    pages_.bNotes->setEnabled(services_.Settings != nullptr && services_.Screen != nullptr);
    pages_.bHelp->setEnabled(static_cast<bool>(services_.ShowHelp));
    pages_.bHelp->setIcon(shell::MenuImage(filer_window::kHelpGlyph));
    ConnectControls();

    // The preferences are passed as functions that read Program when called, so the key preview
    // isn't tied to the values at creation.
    keyPreview_ = std::make_unique<platform::ui::FormKeyPreview>(
        this, [this] { return services_.Program.PrefEnterIsTab; },
        [this] { return services_.Program.PrefAutoMaticReturn; });
    // Sends the events of the edits and memos through eventFilter, which handles key presses in
    // the focused one and the loss of focus of the id and name control edits.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>()) memo->installEventFilter(this);
}

void TqlClient::ConnectControls() {
    // The handlers that work on data run inside Guarded, because an exception must not travel
    // through Qt's signal delivery.
    connect(pages_.bOK, &QPushButton::clicked, this, [this] { Guarded([this] { SaveFiler(false); }); });
    connect(pages_.bApply, &QPushButton::clicked, this, [this] { Guarded([this] { SaveFiler(true); }); });
    connect(pages_.bCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(pages_.bHelp, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so the handler tests it itself and doesn't
        // rely on the button being disabled.
        if (!services_.ShowHelp) return;
        const int page = pages_.pcClient->currentIndex();
        // The current index is -1 when there is no page; the range test keeps the help table from
        // being read outside its bounds.
        if (page >= 0 && page < kFilerPageCount) services_.ShowHelp(kFilerPageHelp[page]);
    });
    connect(pages_.bPassword, &QPushButton::clicked, this, [this] { Guarded([this] { bPasswordClick(); }); });
    connect(pages_.bNotes, &QPushButton::clicked, this, [this] { Guarded([this] { bNotesClick(); }); });
    connect(pages_.bPriorPage, &QPushButton::clicked, this, [this] { CyclePage(-1); });
    connect(pages_.bNextPage, &QPushButton::clicked, this, [this] { CyclePage(1); });
    connect(pages_.pcClient, &QTabWidget::currentChanged, this,
            [this](int index) { Guarded([this, index] { PageChanged(index); }); });
    // textChanged fires for text set by the program as well as for typing. Passing true makes
    // UpdateButtons also require a modified record, so merely loading an id doesn't enable OK.
    connect(pages_.edId, &QLineEdit::textChanged, this, [this] { UpdateButtons(true); });
    connect(pages_.edNameControl, &QLineEdit::textChanged, this, [this] { UpdateButtons(true); });

    auto* pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(pageDown, &QShortcut::activated, this, [this] { CyclePage(1); });
    auto* pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pageUp, &QShortcut::activated, this, [this] { CyclePage(-1); });
    auto* okKey = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(okKey, &QShortcut::activated, this, [this] {
        // Goes through the button's own click, so F8 takes the same guarded path to SaveFiler as
        // the mouse does.
        if (pages_.bOK->isEnabled()) pages_.bOK->click();
    });
}

// Returns normally after a failure, so the code behind a Guarded call runs either way and can't
// take the return as success. ShowDataSetError gets no exception as an argument and is therefore
// called while the exception is still being handled.
void TqlClient::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.Dialogs);
    }
}

// Reads the edit and not the record, whose Id may lag behind the typing. After trimming, an id of
// blanks alone counts as empty.
std::string TqlClient::TypedId() const { return datamodel::TrimStr(FromQString(pages_.edId->text())); }

std::string TqlClient::SelectedId() const {
    zod::TZODTable& list = services_.ClientList;
    // A closed or empty list has no current row to read, so the answer is an empty id.
    if (!list.Active() || list.IsEmpty()) return {};
    return datamodel::TrimStr(list.FieldByName("Id").AsString());
}

bool TqlClient::ClientEditingOrInserting() const {
    const platform::TDataSetState state = services_.DataModule.Client().State();
    return state == platform::dsEdit || state == platform::dsInsert;
}

void TqlClient::SetMode(FilerWindowMode mode) {
    mode_ = mode;
    UpdateModeIcon();
    datamodel::TQLDM& dm = services_.DataModule;
    zod::TZODTable& client = dm.Client();
    switch (mode) {
    case FilerWindowMode::New:
        setWindowTitle(ToQString(kNewCaption));
        dm.FilterCSIDByClient("");
        break;
    case FilerWindowMode::Edit: {
        // The catch below doesn't rethrow, so a failed search still reaches the call that takes
        // the busy cursor away.
        services_.MainWindow.SetBusyCursor(true);
        setWindowTitle(ToQString(kEditCaption));
        const std::string id = SelectedId();
        try {
            // FindKey searches by the current index, so the index has to be chosen first.
            client.SetIndexName("CLIENT");
            if (!client.FindKey(std::array{platform::Variant::FromString(id)}))
                datamodel::ErrorAbort(services_.Dialogs, "Client ID \"" + id + "\" no longer found.");
            // Client is shared and may still hold a change. Cancelling it lets the window start in
            // browse state, so the next edit passes through ClientEditing and its password check.
            if (ClientEditingOrInserting()) client.Cancel();
            dm.FilterCSIDByClient(id);
        } catch (...) {
            platform::ui::ShowDataSetError(services_.Dialogs);
            Guarded([&client] { client.Cancel(); });
            // The dialog can't be ended here, as its modal loop hasn't begun. The flag leaves that
            // to TimerTick, and starting the timer again gives a full interval from now.
            closeRequested_ = true;
            timer_->start();
        }
        services_.MainWindow.SetBusyCursor(false);
        break;
    }
    case FilerWindowMode::Copy:
        setWindowTitle(ToQString(std::string(kCopyCaption) + SelectedId() + ")"));
        try {
            // The new record must exist before CopyFromSelectedFiler can write the selected
            // filer's values into it. FirstShow therefore inserts only in New mode.
            client.Insert();
            CopyFromSelectedFiler();
            if (!client.FieldByName("CorrectedReturns").AsBoolean())
                client.FieldByName("CorrectedReturns")
                    .SetAsBoolean(datamodel::AskYesNo(services_.Dialogs, "Are you creating a CORRECTION client"));
        } catch (...) {
            platform::ui::ShowDataSetError(services_.Dialogs);
            // Guarded separately, so that a failing Cancel can't prevent the close request below.
            Guarded([&client] { client.Cancel(); });
            closeRequested_ = true;
            timer_->start();
        }
        break;
    }
    UpdateModeIcon();
    UpdateButtons(false);
}

void TqlClient::EnableIdEdit(bool enabled) {
    // Enabled before the focus is set, because a disabled widget can't take it.
    pages_.edId->setEnabled(enabled);
    if (enabled) pages_.edId->setFocus();
    // A filer's master password is changed only while editing an existing
    // filer.
    pages_.bPassword->setEnabled(mode_ == FilerWindowMode::Edit);
}

void TqlClient::UpdateStateIdButtons() {
    // The test covers calls that come before the page object is made.
    if (stateIdPage_) stateIdPage_->UpdateButtons();
}

void TqlClient::SetCustomizeForm(std::string_view formCode) {
    // The code is kept even when the page object doesn't exist yet.
    customizeFormCode_ = std::string(formCode);
    if (customizePage_) customizePage_->SetForm(formCode);
}

void TqlClient::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can get more than one show event, for example after being hidden. The flag is set
    // before FirstShow runs, so neither a later show nor a failure inside it can insert a second
    // record in New mode.
    if (firstShowDone_) return;
    firstShowDone_ = true;
    Guarded([this] { FirstShow(); });
}

void TqlClient::FirstShow() {
    raise();
    activateWindow();
    // After a failed start the window only waits for the timer; inserting or serving a request now
    // would work on a cancelled record.
    if (closeRequested_) return;
    // The active client can't be made inactive here.
    pages_.cbInActive->setEnabled(TypedId() != datamodel::TrimStr(services_.Program.ActiveClientID));
    ShowPage(FilerPage::General);
    zod::TZODTable& client = services_.DataModule.Client();
    // The field is read only after the table is known to be open and not empty.
    pages_.cbPrintContact->setEnabled(client.Active() && !client.IsEmpty() &&
                                      datamodel::HasText(client.FieldByName("ContactForQuestions").AsString()));
    switch (mode_) {
    case FilerWindowMode::New:
        EnableIdEdit(true);
        client.Insert();
        break;
    // SetMode has already inserted the copy, so only the id is left to open.
    case FilerWindowMode::Copy:
        EnableIdEdit(true);
        break;
    case FilerWindowMode::Edit:
        // The id of an existing filer stays fixed.
        EnableIdEdit(false);
        ServePageRequest();
        break;
    }
    UpdateButtons(false);
}

void TqlClient::ServePageRequest() {
    // Without a function to ask, -1 stands for no active form, and then no request is taken.
    const int32_t activeForm = services_.ActiveFormIndex ? services_.ActiveFormIndex() : -1;
    std::optional<shell::ClientPage> request;
    if (services_.PageRequests != nullptr && activeForm >= 0) request = services_.PageRequests->Take(activeForm);
    if (!request) {
        FocusField(FilerPage::General, pages_.edName1);
        return;
    }
    // Set before FocusField shows the page, so that the page is entered with the right form
    // already chosen.
    if (*request == shell::ClientPage::CustomizeMISC) SetCustomizeForm("");
    if (*request == shell::ClientPage::CustomizeNEC) SetCustomizeForm("NEC");
    QWidget* field = filer_window::FieldOfRequest(pages_, *request);
    if (*request == shell::ClientPage::StateID) field = stateIdPage_->FocusTarget();
    if (*request == shell::ClientPage::ALEGroup) field = aleGroupPage_->FocusTarget();
    if (*request == shell::ClientPage::CustomizeMISC || *request == shell::ClientPage::CustomizeNEC)
        field = customizePage_->FocusTarget();
    // By now the field is either the one from the table or the page's own target; a null makes
    // FocusField use the page control.
    FocusField(filer_window::PageOfRequest(*request), field);
}

// The page is shown first, since a control on a hidden page can't receive the keyboard. An enabled
// field gets the focus and a null one hands it to the page control, while a disabled field leaves
// the focus where it is.
void TqlClient::FocusField(FilerPage page, QWidget* field) {
    ShowPage(page);
    if (field != nullptr && field->isEnabled())
        field->setFocus();
    else if (field == nullptr)
        pages_.pcClient->setFocus();
}

void TqlClient::ShowPage(FilerPage page) {
    const int index = static_cast<int>(page);
    // The tab may be hidden, so it is made visible before it becomes current. A real change then
    // runs PageChanged through the signal.
    pages_.pcClient->setTabVisible(index, true);
    pages_.pcClient->setCurrentIndex(index);
}

void TqlClient::CyclePage(int direction) {
    QTabWidget& pages = *pages_.pcClient;
    const int count = pages.count();
    if (count == 0) return;
    int index = pages.currentIndex();
    for (int step = 0; step < count; ++step) {
        // Adding count keeps the left side of % from going negative: with five pages, going back
        // from 0 gives (0 - 1 + 5) % 5 = 4, and going on from 4 gives (4 + 1 + 5) % 5 = 0. After
        // count steps the index is back at its start, so the loop ends even when no other page is
        // visible.
        index = (index + direction + count) % count;
        if (pages.isTabVisible(index)) break;
    }
    pages.setCurrentIndex(index);
    pages.setFocus();
}

// Runs for clicks on a tab as well as for changes made by ShowPage and CyclePage. The page objects
// are tested because the signal is connected before they are made.
void TqlClient::PageChanged(int index) {
    const auto page = static_cast<FilerPage>(index);
    pages_.lbName1Display->setVisible(page != FilerPage::General);
    if (page == FilerPage::Corporate) {
        ShowCorporateTIN(pages_, context_);
        // Only a new record is filled from the filer's own data; visiting the page of an existing
        // filer changes nothing.
        if (services_.DataModule.Client().State() == platform::dsInsert) FillCorporateBlanks();
    }
    if (page == FilerPage::StateID && stateIdPage_) stateIdPage_->Entered();
    if (page == FilerPage::ALEGroup && aleGroupPage_) aleGroupPage_->Entered();
    if (page == FilerPage::Customize && customizePage_) customizePage_->Entered();
}

void TqlClient::FillCorporateBlanks() {
    zod::TZODTable& client = services_.DataModule.Client();
    const auto blank = [&client](std::string_view field) {
        return !datamodel::HasText(client.FieldByName(field).AsString());
    };
    const auto fill = [&client, &blank](std::string_view target, std::string_view source) {
        if (blank(target)) client.FieldByName(target).SetAsString(client.FieldByName(source).AsString());
    };
    // A check box has no blank state, so the blank corporate name decides for both flags. Once a
    // corporate name is there, the flags keep what the user chose.
    if (blank("CorporateName1")) {
        client.FieldByName("CorporateName1").SetAsString(client.FieldByName("Name1").AsString());
        client.FieldByName("CorporateForeign").SetAsBoolean(client.FieldByName("Foreign").AsBoolean());
        client.FieldByName("CorporateTransferAgent").SetAsBoolean(client.FieldByName("TransferAgent").AsBoolean());
    }
    static constexpr std::pair<std::string_view, std::string_view> kCorporatePairs[] = {
        {"CorporateName2", "Name2"},   {"CorporateStreet1", "Street1"}, {"CorporateStreet2", "Street2"},
        {"CorporateStreet3", "Street3"}, {"CorporateCity", "City"},     {"CorporateState", "State"},
        {"CorporateZip", "Zip"},       {"CorporateZipExt", "ZipExt"},
    };
    // Each text is judged by itself: with CorporateCity blank and CorporateZip filled, the city is
    // copied from City and the zip stays. Coming back to the page therefore doesn't overwrite
    // entries.
    for (const auto& [target, source] : kCorporatePairs) fill(target, source);
}

void TqlClient::ClientEditing() {
    zod::TZODTable& client = services_.DataModule.Client();
    // An insert isn't a change to a protected filer, so only the edit state leads to the password
    // check.
    if (client.State() != platform::dsEdit || mode_ == FilerWindowMode::New) return;
    // Asked inside the state change; a refusal has cancelled the edit.
    try {
        // When AuthorizeEdit raises, the assignment doesn't happen: authorized_ keeps its old
        // value and the next edit asks again. The exception is shown here and not passed on, since
        // this runs inside a notification of the data set.
        authorized_ = AuthorizeEdit(authorized_);
    } catch (...) {
        platform::ui::ShowDataSetError(services_.Dialogs);
    }
}

// Called on each change of state, record or id text, and works from the current values alone.
// `fromIdEdit` adds one condition: with a new record and "A1" typed, OK stays disabled while
// Modified() is false, whereas a call from the data link with false enables it.
void TqlClient::UpdateButtons(bool fromIdEdit) {
    // The controls may not be built yet.
    if (pages_.bOK == nullptr) return;
    zod::TZODTable& client = services_.DataModule.Client();
    const bool editing = ClientEditingOrInserting();
    const bool okEnabled = editing && !TypedId().empty() && (!fromIdEdit || client.Modified());
    pages_.bOK->setEnabled(okEnabled);
    // Apply saves and stays open, which only Edit mode offers.
    pages_.bApply->setEnabled(okEnabled && mode_ == FilerWindowMode::Edit);
    pages_.bCancel->setText(editing ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    if (customizePage_) customizePage_->ClientStateChanged(client.State() == platform::dsBrowse);
    UpdateModeIcon();
}

void TqlClient::UpdateModeIcon() {
    if (pages_.imgMode == nullptr) return;
    // These starting values serve New mode, whatever the state of Client; the branches below
    // replace them for Edit and Copy.
    int image = filer_window::kAddIcon;
    bool resource = true;
    std::string hint = "Add mode|";
    if (mode_ == FilerWindowMode::Edit) {
        const bool browsing = !ClientEditingOrInserting();
        image = browsing ? filer_window::kBrowseIcon : filer_window::kEditIcon;
        hint = browsing ? "Browse mode|" : "Edit mode|";
    } else if (mode_ == FilerWindowMode::Copy) {
        image = filer_window::kCopyImage;
        resource = false;
        hint = "Copy filer " + SelectedId() + "|";
    }
    // The same number means different pictures in the two sources, so the image and the flag must
    // be changed together.
    const QIcon icon = resource ? shell::TableIcon(shell::IconKind::Resource, image) : shell::MenuImage(image);
    pages_.imgMode->setPixmap(icon.pixmap(filer_window::kModeIconSize, filer_window::kModeIconSize));
    shell::SetHint(*pages_.imgMode, hint);
}

// A start that fails in SetMode does so before the window is visible, so the request stays pending
// over the ticks until it is. The test of closing_ keeps a tick from ending a window that is
// already on its way out.
void TqlClient::TimerTick() {
    // A window not shown yet ends at the first tick of its modal loop.
    if (!closeRequested_ || closing_ || !isVisible()) return;
    datamodel::TQLDM& dm = services_.DataModule;
    // A failing Cancel is shown but doesn't keep the window open: EndWindow follows in either
    // case.
    Guarded([&dm] {
        if (dm.Client().Active()) dm.Client().Cancel();
        if (dm.Csid().Active()) dm.Csid().Cancel();
    });
    EndWindow(QDialog::Rejected);
}

bool TqlClient::event(QEvent* event) {
    // The base class handles the event first, and its answer is returned unchanged. The
    // auto-select preference is applied again at each activation, so a change made elsewhere takes
    // effect when the user comes back.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        platform::ui::ApplyAutoSelect(this, services_.Program.PrefAutoSelect);
    return handled;
}

bool TqlClient::eventFilter(QObject* watched, QEvent* event) {
    // Null for a watched object that isn't a widget. The key step also requires the widget to hold
    // the focus.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && event->type() == QEvent::KeyPress && widget == focusWidget())
        platform::ui::ParkMouseAtEditEnd(widget);
    // A window that is closing has cancelled its record: the edits then
    // show another filer, whose id is nothing to check.
    if (event->type() == QEvent::FocusOut && !closing_ &&
        (watched == pages_.edId || watched == pages_.edNameControl)) {
        // Before the edit writes its text: the steps read the edit itself.
        Guarded([this] { LeaveClientId(); });
    }
    // The event isn't consumed by the steps above, so the edit still handles its own key press or
    // loss of focus afterwards.
    return QDialog::eventFilter(watched, event);
}

} // namespace clients
