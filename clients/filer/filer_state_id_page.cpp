// The State ID page of the filer edit window (see filer_state_id_page.h):
// its controls, and the steps of entering the page, choosing a state,
// saving and deleting a state row and the Iowa BEN field.
#include "clients/filer/filer_state_id_page.h"

#include "clients/filer/filer_state_id_combo.h"
#include "clients/filer/filer_state_id_grid.h"
#include "clients/filer/filer_state_id_hints.h"
#include "clients/filer/filer_window.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/variant/variant.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace clients {

namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

constexpr std::string_view kStateIdPageCaption = "State Identification Numbers";
constexpr std::string_view kStateIdPageExplanation =
    "State ID Numbers are used when preparing information returns and annual wage reports.";
constexpr std::string_view kStateIdPageHelpNote =
    "For instructions on how to Add, Edit, or Delete states from this list, click the \"Help\" button.";
constexpr std::string_view kStateIdPageBenHint = "Iowa Business eFile Number (BEN)";
// Ends in a space because UpdateTaxHint puts the state code straight after it.
constexpr std::string_view kStateIdPageTaxHint = "Indicates whether or not wages are taxable in ";
constexpr std::string_view kStateIdPageIowa = "IA";
// Serves as both the input limit and the measure for the edit's width, so the two change together.
constexpr int kStateIdPageStateIdLength = 15;

// Runs the hooks of the page's controls: focus changes of the watched
// widgets. Owned by the page's widget; the part deletes it first.
class StateIdPageEvents final : public QObject {
public:
    using QObject::QObject;

    void OnFocusIn(QWidget& widget, std::function<void(Qt::FocusReason)> run) {
        Add(widget, QEvent::FocusIn, std::move(run));
    }
    void OnFocusOut(QWidget& widget, std::function<void(Qt::FocusReason)> run) {
        Add(widget, QEvent::FocusOut, std::move(run));
    }

    // Runs the hooks before the widget handles the event itself. The base class returns false, so
    // the event is not swallowed and the widget still gains or loses its focus as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The matching callbacks are copied out first: a step can move the focus or add hooks,
            // and the loop must not depend on hooks_ staying unchanged meanwhile.
            std::vector<std::function<void(Qt::FocusReason)>> runs;
            for (const Hook& hook : hooks_)
                if (hook.Watched == watched && hook.Type == type) runs.push_back(hook.Run);
            for (const auto& run : runs) run(reason);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Hook {
        QObject* Watched;
        QEvent::Type Type;
        std::function<void(Qt::FocusReason)> Run;
    };
    void Add(QWidget& widget, QEvent::Type type, std::function<void(Qt::FocusReason)> run) {
        hooks_.push_back({&widget, type, std::move(run)});
        // A widget watched for both focus directions gets here twice. Qt keeps a filter object
        // only once per widget, so each event still arrives once and the hook's Type sorts it.
        widget.installEventFilter(this);
    }

    std::vector<Hook> hooks_;
};

void StateIdPageTextColor(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(role, color);
    widget.setPalette(palette);
}

QLabel* StateIdPageLabel(QWidget& parent, std::string_view caption, std::string_view objectName) {
    auto* label = platform::ui::Named(new QLabel(ToQString(caption), &parent), objectName);
    return label;
}

QPushButton* StateIdPageButton(QWidget& parent, std::string_view caption, std::string_view objectName) {
    auto* button = platform::ui::Named(new QPushButton(ToQString(caption), &parent), objectName);
    // Inside a dialog a push button is an auto-default button, and Enter in an edit could press
    // it; here Enter must not save or delete by itself.
    button->setAutoDefault(false);
    // Stays disabled until UpdateButtons finds that the action is possible.
    button->setEnabled(false);
    return button;
}

} // namespace

// The controls are built and filled before they are connected, so the signals raised while filling
// them start no step.
FilerStateIdPage::FilerStateIdPage(TqlClient& window, QWidget& page) : window_(window), page_(page) {
    events_ = new StateIdPageEvents(&page_);
    Build();
    Connect();
}

FilerStateIdPage::~FilerStateIdPage() {
    // The widgets outlive the part: nothing of theirs may reach it now.
    delete events_;
    cbState_->OnListOpened = nullptr;
    cbState_->OnListClosed = nullptr;
    grid_->OnRowDoubleClicked = nullptr;
    grid_->OnDeleteKey = nullptr;
}

void FilerStateIdPage::Build() {
    const FilerWindowServices& services = window_.Services();
    datamodel::TQLDM& dm = services.DataModule;

    QLabel* caption = StateIdPageLabel(page_, kStateIdPageCaption, "lbStateIdCaption");
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.2);
    caption->setFont(captionFont);
    QLabel* explanation = StateIdPageLabel(page_, kStateIdPageExplanation, "lbStateIdExplanation");
    explanation->setWordWrap(true);
    QLabel* helpNote = StateIdPageLabel(page_, kStateIdPageHelpNote, "lbStateIdHelpNote");
    helpNote->setWordWrap(true);

    cbState_ = new FilerStateIdCombo(&page_);
    cbState_->setObjectName(QStringLiteral("cbState"));
    QLabel* stateLabel = StateIdPageLabel(page_, "State", "lbState");
    stateLabel->setBuddy(cbState_);

    edStateId_ = new QLineEdit(&page_);
    edStateId_->setObjectName(QStringLiteral("edStateID"));
    SetUpperCaseInput(*edStateId_, kStateIdPageStateIdLength);
    // Room for 15 wide letters, plus 16 pixels for the frame and margins.
    edStateId_->setFixedWidth(
        edStateId_->fontMetrics().horizontalAdvance(QString(kStateIdPageStateIdLength, QLatin1Char('H'))) + 16);
    QLabel* stateIdLabel = StateIdPageLabel(page_, "State ID Number", "lbStateID");
    stateIdLabel->setBuddy(edStateId_);

    lbTax_ = StateIdPageLabel(page_, "Tax", "lbTax");
    cbTax_ = new QCheckBox(&page_);
    cbTax_->setObjectName(QStringLiteral("cbTax"));
    lbTax_->setBuddy(cbTax_);

    bSave_ = StateIdPageButton(page_, "Save", "bStateSave");
    bDelete_ = StateIdPageButton(page_, "Delete", "bStateDelete");

    edBen_ = new platform::ui::TDBEdit(&page_);
    edBen_->setObjectName(QStringLiteral("edEmployerBEN"));
    // This edit is bound to the Client row, so its value is stored with the filer and not by this
    // page's "Save".
    edBen_->SetDataSource(&dm.ClientDS());
    edBen_->SetDataField("EmployerBEN");
    // The pattern must match the whole text: a ninth digit or a letter is refused while typing,
    // "1234567" is allowed as unfinished, and only eight digits count as complete.
    edBen_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{8}")), edBen_));
    edBen_->setFixedWidth(edBen_->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);
    shell::SetHint(*edBen_, kStateIdPageBenHint);
    lbBen_ = StateIdPageLabel(page_, "IOWA 8 Digit BEN:", "lbEmployerBEN");
    lbBen_->setBuddy(edBen_);
    lbBen_->setEnabled(false);
    edBen_->setEnabled(false);

    // The name is looked up in the "State" box each time a cell is read, so the grid can be made
    // before ReadStates fills the list, but not before the box exists.
    grid_ = new FilerStateIdGrid(
        dm.CsidDS(), [this](std::string_view state) { return cbState_->StateName(state); }, services.Dialogs, &page_);
    grid_->setObjectName(QStringLiteral("grdStateID"));

    auto* entry = new QHBoxLayout;
    entry->addWidget(stateLabel);
    entry->addWidget(cbState_);
    entry->addSpacing(12);
    entry->addWidget(stateIdLabel);
    entry->addWidget(edStateId_);
    entry->addSpacing(12);
    entry->addWidget(lbTax_);
    entry->addWidget(cbTax_);
    entry->addSpacing(12);
    entry->addWidget(bSave_);
    entry->addWidget(bDelete_);
    entry->addStretch(1);

    auto* ben = new QHBoxLayout;
    ben->addWidget(lbBen_);
    ben->addWidget(edBen_);
    ben->addStretch(1);

    auto* column = new QVBoxLayout(&page_);
    column->addWidget(caption);
    column->addWidget(explanation);
    column->addWidget(helpNote);
    column->addSpacing(6);
    column->addLayout(entry);
    column->addLayout(ben);
    // The stretch factor gives the grid the height that the other rows leave over.
    column->addWidget(grid_, 1);

    cbState_->ReadStates(&dm.States());
    UpdateDeleteHint();
    UpdateTaxHint();
}

void FilerStateIdPage::Connect() {
    // The header knows the receiver only as a QObject; the cast holds because the constructor
    // creates this very type.
    auto& events = static_cast<StateIdPageEvents&>(*events_);
    // The list's opening takes the focus from the box: that is no leaving.
    events.OnFocusOut(*cbState_, [this](Qt::FocusReason reason) {
        if (reason != Qt::PopupFocusReason) Guarded(&FilerStateIdPage::StateBoxLeft);
    });
    // Entering the edit is what brings the Iowa field and the tray hint up to date with the chosen
    // state, whether the focus came by key, mouse or code.
    events.OnFocusIn(*edStateId_, [this](Qt::FocusReason) { Guarded(&FilerStateIdPage::StateIdEntered); });
    events.OnFocusOut(*edStateId_, [this](Qt::FocusReason reason) {
        if (reason != Qt::PopupFocusReason) Guarded(&FilerStateIdPage::StateIdLeft);
    });
    events.OnFocusIn(*cbTax_, [this](Qt::FocusReason) { TaxFocused(true); });
    events.OnFocusOut(*cbTax_, [this](Qt::FocusReason) { TaxFocused(false); });

    // events_ is the context of these connections, so deleting it in the destructor ends them all.
    QObject::connect(cbState_, &QComboBox::editTextChanged, events_, [this] { UpdateTaxHint(); });
    QObject::connect(bSave_, &QPushButton::clicked, events_, [this] { Guarded(&FilerStateIdPage::Save); });
    QObject::connect(bDelete_, &QPushButton::clicked, events_, [this] { Guarded(&FilerStateIdPage::Delete); });
    cbState_->OnListOpened = [this] { ListOpened(); };
    // Undoes what ListOpened did to "Save", by working the state out afresh.
    cbState_->OnListClosed = [this] { UpdateButtons(); };
    grid_->OnRowDoubleClicked = [this] { Guarded(&FilerStateIdPage::RowDoubleClicked); };
    // The key takes the same way as the button, with the same authorization and confirmation.
    grid_->OnDeleteKey = [this] { Guarded(&FilerStateIdPage::Delete); };
}

// Steps run from signals and event filters, where an exception must not pass into Qt. A step that
// throws ends at that point, and its remaining lines do not run.
void FilerStateIdPage::Guarded(void (FilerStateIdPage::*step)()) {
    try {
        (this->*step)();
    } catch (...) {
        platform::ui::ShowDataSetError(window_.Services().Dialogs);
    }
}

std::string FilerStateIdPage::ChosenState() const { return datamodel::TrimStr(cbState_->Text()); }

std::string FilerStateIdPage::TypedClientId() const {
    return datamodel::TrimStr(FromQString(window_.Pages().edId->text()));
}

QWidget* FilerStateIdPage::FocusTarget() { return cbState_; }

void FilerStateIdPage::Entered() {
    for (QWidget* control : std::array<QWidget*, 4>{cbState_, edStateId_, cbTax_, grid_}) control->setEnabled(true);
    datamodel::TQLDM& dm = window_.Services().DataModule;
    zod::TZODTable& csid = dm.Csid();
    // The preference can differ from when the page was built, so the button's text and icon are
    // set again on each entry.
    Guarded(&FilerStateIdPage::UpdateDeleteHint);
    try {
        // Csid is read again only while it browses; an edit or insert under way is left alone.
        if (csid.Active() && csid.State() == platform::dsBrowse) csid.Refresh();
        grid_->Refresh();
        cbState_->ReadStates(&dm.States());
    } catch (...) {
        platform::ui::ShowDataSetError(window_.Services().Dialogs);
    }
    // Outside the try block, so the entries are emptied and the buttons set even when reading
    // failed.
    edStateId_->clear();
    cbTax_->setChecked(false);
    UpdateButtons();
}

void FilerStateIdPage::UpdateButtons() {
    // Lets the method be called before Build has made the buttons.
    if (bSave_ == nullptr) return;
    bSave_->setEnabled(!cbState_->Text().empty() && !FromQString(window_.Pages().edId->text()).empty());
    const zod::TZODTable& csid = window_.Services().DataModule.Csid();
    // "Delete" works on the current Csid row, so it depends on there being rows and not on what
    // the "State" box holds.
    bDelete_->setEnabled(csid.Active() && !csid.IsEmpty());
}

void FilerStateIdPage::UpdateIowaBen() {
    const bool iowa = ChosenState() == kStateIdPageIowa;
    lbBen_->setEnabled(iowa);
    edBen_->setEnabled(iowa);
}

void FilerStateIdPage::ListOpened() {
    // While the list is open the choice is not settled, so "Save" waits for the list to close.
    bSave_->setEnabled(false);
    StateIdPageTextColor(*cbState_, QPalette::Text, Qt::black);
}

void FilerStateIdPage::StateBoxLeft() {
    UpdateButtons();
    // The button's state doubles as the test that both a state and a client id are present;
    // without either there is no key to look for.
    if (!bSave_->isEnabled()) return;
    zod::TZODTable& csid = window_.Services().DataModule.Csid();
    // The search moves the data set, so it is not done in the middle of an edit or insert.
    if (!csid.Active() || csid.State() != platform::dsBrowse) return;
    // The parts must stand in the order client id, then state, as in Save. The id comes from the
    // window's edit, whereas Save takes it from the Client row.
    const std::array key{platform::Variant::FromString(TypedClientId()), platform::Variant::FromString(ChosenState())};
    // When there is no such row, the number and the tax mark stay as they were. A hit makes the
    // row current, so "Delete" would then act on it.
    if (!csid.FindKey(key)) return;
    edStateId_->setText(ToQString(csid.FieldByName("StateID").AsString()));
    cbTax_->setChecked(csid.FieldByName("StateIndicator").AsBoolean());
}

void FilerStateIdPage::RowDoubleClicked() {
    zod::TZODTable& csid = window_.Services().DataModule.Csid();
    if (!csid.Active() || csid.IsEmpty()) return;
    // Takes two characters at most, after trimming: "IA" stays "IA", and a longer value is cut to
    // its first two.
    const std::string state = datamodel::TrimStr(csid.FieldByName("State").AsString()).substr(0, 2);
    if (state.empty()) return;
    // The state has to be set before the focus moves: setFocus below leads to StateIdEntered,
    // which reads the box to choose the Iowa field and the hint.
    cbState_->SetText(state);
    edStateId_->setText(ToQString(csid.FieldByName("StateID").AsString()));
    cbTax_->setChecked(csid.FieldByName("StateIndicator").AsBoolean());
    edStateId_->setFocus(Qt::OtherFocusReason);
}

void FilerStateIdPage::StateIdEntered() {
    UpdateIowaBen();
    // A state without a hint shows no message here, but the Iowa field above has still been
    // updated.
    if (const FilerStateIdHint* hint = FindFilerStateIdHint(ChosenState()))
        window_.Services().MainWindow.ShowTrayMessage(hint->Title, FilerStateIdHintText(*hint));
}

void FilerStateIdPage::StateIdLeft() { window_.Services().MainWindow.ShowTrayMessage("", ""); }

void FilerStateIdPage::TaxFocused(bool focused) {
    // WindowText is the colour role a label draws its text with, so the label turns red while the
    // box has the focus.
    StateIdPageTextColor(*lbTax_, QPalette::WindowText, focused ? Qt::red : Qt::black);
    if (focused) UpdateTaxHint();
}

void FilerStateIdPage::UpdateTaxHint() {
    const std::string state = ChosenState();
    // For "IA" the hint becomes "Indicates whether or not wages are taxable in IA|"; without a
    // state it is empty.
    shell::SetHint(*cbTax_, state.empty() ? std::string() : std::string(kStateIdPageTaxHint) + state + "|");
}

void FilerStateIdPage::UpdateDeleteHint() {
    const bool confirm = window_.Services().Program.PrefConfirmDeletes;
    shell::SetHint(*bDelete_, confirm ? "(with confirmation)|" : "(without confirmation)|");
    bDelete_->setIcon(bDelete_->style()->standardIcon(confirm ? QStyle::SP_TrashIcon : QStyle::SP_DialogDiscardButton));
}

void FilerStateIdPage::Save() {
    const FilerWindowServices& services = window_.Services();
    const std::string state = ChosenState();
    if (state.empty())
        datamodel::ErrorAbortResFmt(services.Dialogs, datamodel::kStrFieldRequiresInput, std::string_view("State"));
    // Comes before Csid is touched, so an authorization that ends the step leaves no half-made
    // edit behind.
    window_.Authorize();

    datamodel::TQLDM& dm = services.DataModule;
    zod::TZODTable& csid = dm.Csid();
    const std::string clientId = datamodel::TrimStr(dm.Client().FieldByName("Id").AsString());
    // Errors are handled within this method, so the code after the try block runs either way; this
    // tells it whether the row was really stored.
    bool posted = false;
    try {
        const std::array key{platform::Variant::FromString(clientId), platform::Variant::FromString(state)};
        // Keeps one row per filer and state: saving "IA" a second time edits the first row, while
        // a new state appends one. The key fields are written in both cases.
        if (csid.FindKey(key))
            csid.Edit();
        else
            csid.Append();
        csid.FieldByName("ClientID").SetAsString(clientId);
        csid.FieldByName("State").SetAsString(state);
        csid.FieldByName("StateID").SetAsString(FromQString(edStateId_->text()));
        csid.FieldByName("StateIndicator").SetAsBoolean(cbTax_->isChecked());
        csid.Post();
        posted = true;
    } catch (...) {
        try {
            // Takes the data set out of edit or insert, without which the grid's Refresh below
            // would do nothing. An error of Cancel itself is dropped, so that the one that stopped
            // the save is shown.
            csid.Cancel();
        } catch (...) {
        }
        platform::ui::ShowDataSetError(services.Dialogs);
    }
    if (posted) {
        bSave_->setEnabled(false);
        // A filer that has state rows keeps its id until it is saved.
        if (window_.Mode() == FilerWindowMode::New) window_.EnableIdEdit(false);
    }
    // Also runs after a failed save, so the grid shows what is stored.
    grid_->Refresh();
    cbState_->SetText({});
    cbState_->setFocus(Qt::OtherFocusReason);
    // The state is emptied: "Save" stays disabled.
    UpdateButtons();
}

void FilerStateIdPage::Delete() {
    const FilerWindowServices& services = window_.Services();
    zod::TZODTable& csid = services.DataModule.Csid();
    if (!csid.Active() || csid.IsEmpty()) return;
    window_.Authorize();
    // Read before deleting, since afterwards the current record is a different one or none.
    const std::string state = datamodel::TrimStr(csid.FieldByName("State").AsString());
    if (datamodel::ConfirmDelete(services.Dialogs, state, services.Program.PrefConfirmDeletes)) {
        csid.Delete();
        cbState_->SetText({});
        edStateId_->clear();
        cbTax_->setChecked(false);
        // The id is freed only with the last row: of two rows, deleting the first leaves the id
        // locked and deleting the second unlocks it. This can be tested only after the delete.
        if (window_.Mode() == FilerWindowMode::New && csid.IsEmpty()) window_.EnableIdEdit(true);
        grid_->Refresh();
    }
    // The focus returns to the "State" box whether the row was deleted or the user declined.
    cbState_->setFocus(Qt::OtherFocusReason);
    UpdateButtons();
}

} // namespace clients
