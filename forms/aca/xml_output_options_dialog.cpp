// "XML Output Options " of the ACA AIR filing runs (see
// xml_options_dialog.h): the filer's texts, the destination folder kept in
// the settings store, the jurat PIN and title of the client row, and the
// sign check box.
#include "forms/aca/xml_output_options_dialog.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/system_routines.h"
#include "engine/access/table.h"
#include "formkit/window/active_client_text.h"
#include "formkit/window/form_host.h"
#include "formkit/window/wait_cursor.h"
#include "platform/dataset/data_link.h"
#include "platform/dataset/field.h"
#include "platform/launcher/launcher.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"

#include <QCheckBox>
#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cctype>

namespace formkit {
namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

// Builds the dialog's controls once and reuses them for each run: SetupForForm prepares the form,
// the count and the jurat columns, and showEvent then reloads the client's texts and the folder.
// The PIN and title edits are bound to the shared client row, so an edit left open there has to be
// cancelled before a run and on leaving, and OK has to post before it closes. selectedFolder_ is
// what gets saved, while the edit shows it and Destination reads it back. A data link keeps the
// Edit/Save button in step with the row's state.
const QColor kCreamFill(0xFF, 0xFB, 0xF0);
const QColor kYellowFill(Qt::yellow);

// Works on a copy of the widget's palette and changes only its background role, so the text
// colours stay. Without autoFillBackground a plain label would not paint the colour.
void Fill(QWidget& widget, const QColor& color) {
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(widget.backgroundRole(), color);
    widget.setPalette(palette);
}

// Every letter that begins a word in upper case.
QString CapitalizedWords(const QString& text) {
    QString result = text;
    bool wordStart = true;
    // A letter or digit ends the word start, anything else begins a new one: "vice president-tax"
    // becomes "Vice President-Tax", while "2nd" stays as it is because the digit comes first.
    // Letters inside a word are left alone, so "CEO" keeps its capitals. The length does not
    // change, which the title edit relies on for its cursor.
    for (QChar& character : result) {
        if (character.isLetter() && wordStart) character = character.toUpper();
        wordStart = !character.isLetterOrNumber();
    }
    return result;
}

} // namespace

// Follows the client row's state for the Edit/Save button.
class TfmXMLOptionsDlg::JuratStateLink : public platform::TDataLink {
public:
    explicit JuratStateLink(TfmXMLOptionsDlg& dialog) : dialog_(dialog) {}

protected:
    // Opening or closing the table and entering or leaving an edit can both change the button, so
    // both notices lead to the same refresh.
    void ActiveChanged() override { dialog_.UpdateJuratButton(); }
    void EditingChanged() override { dialog_.UpdateJuratButton(); }

private:
    // The dialog owns the link, so this reference lives as long as the link does.
    TfmXMLOptionsDlg& dialog_;
};

TfmXMLOptionsDlg::TfmXMLOptionsDlg(FormHost& mainWindow, datamodel::TQLDM& dataModule,
                                   const platform::ui::Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      mainWindow_(mainWindow),
      dataModule_(dataModule),
      program_(mainWindow.Program()),
      services_(services),
      juratLink_(std::make_unique<JuratStateLink>(*this)) {
    setObjectName(ToQString(kObjectName));
    setWindowTitle(ToQString(kCaption));
    setModal(true);
    BuildControls();
    // Comes after BuildControls because a notice from the link ends in UpdateJuratButton, which
    // uses rzEditJurat_, a null pointer until the controls exist. The PIN and title edits are not
    // bound here; they wait for SetupForForm to name their columns.
    juratLink_->SetDataSource(&dataModule_.ClientDS());
    UpdateJuratButton();
}

TfmXMLOptionsDlg::~TfmXMLOptionsDlg() {
    // Detaches while the dialog is still whole. The child widgets are deleted later, by the base
    // class destructor, so a notice sent during the detaching still finds the button.
    edPIN_->SetDataSource(nullptr);
    edTitle_->SetDataSource(nullptr);
    juratLink_->SetDataSource(nullptr);
}

void TfmXMLOptionsDlg::BuildControls() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    auto* filer = new QGroupBox(QStringLiteral(" Filer Name, TIN, and Contact Information "), this);
    filer->setObjectName(QStringLiteral("gbFiler"));
    auto* filerLayout = new QVBoxLayout(filer);
    // Makes a label and records its column and prefix, so that RefreshClientTexts fills it without
    // further code. ClientText keeps string views, so the arguments must outlive the dialog, as
    // string literals do.
    const auto clientLabel = [&](const char* name, std::string_view column, std::string_view prefix) {
        auto* label = new QLabel(filer);
        label->setObjectName(QString::fromLatin1(name));
        filerLayout->addWidget(label);
        clientTexts_.push_back({column, prefix, label});
    };
    clientLabel("lbName", "Name1", "");
    clientLabel("lbTIN", "TaxPayerID", "Taxpayer ID:");
    clientLabel("lbContact", "ACAContact", "ACA Contact: ");
    clientLabel("lbTelephone", "ACATelephone", "Telephone:");
    auto* panes = new QHBoxLayout;
    // These panes are not in clientTexts_: the caller keeps the returned pointer and sets the text
    // itself.
    const auto pane = [&](const char* name) {
        auto* label = new QLabel(filer);
        label->setObjectName(QString::fromLatin1(name));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        panes->addWidget(label);
        return label;
    };
    rzTaxYear_ = pane("rzTaxYear");
    rzClient_ = pane("rzClient");
    shell::SetHint(*rzClient_, "Active Client|");
    rzForm_ = pane("rzForm");
    QFont bold = rzForm_->font();
    bold.setBold(true);
    rzForm_->setFont(bold);
    rzTotalForms_ = pane("rzTotalForms");
    filerLayout->addLayout(panes);

    auto* destination = new QGroupBox(QStringLiteral(" &Destination Folder "), this);
    destination->setObjectName(QStringLiteral("gbDestination"));
    auto* destinationLayout = new QHBoxLayout(destination);
    edDestination_ = new QLineEdit(destination);
    edDestination_->setObjectName(QStringLiteral("edDestination"));
    // Typing is shut off so that the shown path changes only through SetDestination, together with
    // selectedFolder_.
    edDestination_->setReadOnly(true);
    edDestination_->setMinimumWidth(320);
    edDestinationButton_ = new QToolButton(destination);
    edDestinationButton_->setObjectName(QStringLiteral("edDestinationButton"));
    edDestinationButton_->setText(QStringLiteral("..."));
    shell::SetHint(*edDestinationButton_, "Select a folder for this transmittal|");
    edDestinationAltBtn_ = new QToolButton(destination);
    edDestinationAltBtn_->setObjectName(QStringLiteral("edDestinationAltBtn"));
    edDestinationAltBtn_->setText(QStringLiteral("Find"));
    shell::SetHint(*edDestinationAltBtn_, "Explore the selected folder|");
    destinationLayout->addWidget(edDestination_, 1);
    destinationLayout->addWidget(edDestinationButton_);
    destinationLayout->addWidget(edDestinationAltBtn_);

    auto* jurat = new QGroupBox(QStringLiteral(" &Jurat Signer Information "), this);
    jurat->setObjectName(QStringLiteral("gbJurat"));
    auto* juratLayout = new QFormLayout(jurat);
    edPIN_ = new platform::ui::TDBEdit(jurat);
    edPIN_->setObjectName(QStringLiteral("edPIN"));
    edPIN_->setFont(fixed);
    // Lets the user type up to ten digits; the empty text also passes, so a PIN can be erased. A
    // shorter PIN is accepted as well.
    edPIN_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), edPIN_));
    edTitle_ = new platform::ui::TDBEdit(jurat);
    edTitle_->setObjectName(QStringLiteral("edTitle"));
    edTitle_->setFont(fixed);
    // textEdited reports the user's changes only, so the setText below does not call this handler
    // again.
    connect(edTitle_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString capitalized = CapitalizedWords(text);
        if (capitalized == text) return;
        // setText moves the cursor to the end. Typing "v" before "ice" gives "Vice" with the
        // cursor put back at 1, so the next letter goes where the user expects it.
        const int cursor = edTitle_->cursorPosition();
        edTitle_->setText(capitalized);
        edTitle_->setCursorPosition(cursor);
    });
    rzEditJurat_ = new QPushButton(jurat);
    rzEditJurat_->setObjectName(QStringLiteral("rzEditJurat"));
    juratLayout->addRow(QStringLiteral("PIN: "), edPIN_);
    juratLayout->addRow(QStringLiteral("Title: "), edTitle_);
    juratLayout->addRow(QString(), rzEditJurat_);

    cbSign_ = new QCheckBox(ToQString(kSignCaption), this);
    cbSign_->setObjectName(QStringLiteral("cbSign"));
    bOkay_ = new QPushButton(QStringLiteral("OK"), this);
    bOkay_->setObjectName(QStringLiteral("bOkay"));
    bOkay_->setDefault(true);
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bHelp_ = new QPushButton(QStringLiteral("&Help"), this);
    bHelp_->setObjectName(QStringLiteral("bHelp"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbSign_);
    buttons->addStretch(1);
    buttons->addWidget(bOkay_);
    buttons->addWidget(bCancel_);
    buttons->addWidget(bHelp_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filer);
    layout->addWidget(destination);
    layout->addWidget(jurat);
    layout->addLayout(buttons);

    // Exceptions must not leave a slot into Qt's event loop, so the handlers that do work are
    // wrapped. Cancel is connected directly, since reject ends in done, which guards its own table
    // access.
    platform::ui::Dialogs& dialogs = services_.dialogs;
    connect(edDestinationButton_, &QToolButton::clicked, this,
            platform::ui::GuardedHandler(dialogs, [this](auto&&...) { edDestinationButtonClick(); }));
    connect(edDestinationAltBtn_, &QToolButton::clicked, this,
            platform::ui::GuardedHandler(dialogs, [this](auto&&...) { edDestinationAltBtnClick(); }));
    connect(rzEditJurat_, &QPushButton::clicked, this,
            platform::ui::GuardedHandler(dialogs, [this](auto&&...) { rzEditJuratClick(); }));
    connect(bOkay_, &QPushButton::clicked, this, platform::ui::GuardedHandler(dialogs, [this](auto&&...) { bOkayClick(); }));
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bHelp_, &QPushButton::clicked, this, platform::ui::GuardedHandler(dialogs, [this](auto&&...) { bHelpClick(); }));
}

// ---- What the run sets and reads ----------------------------------------------------

void TfmXMLOptionsDlg::SetupForForm(std::string_view formName, int returnCount, const AirJuratColumns& jurat) {
    // Runs before the edits are bound to other columns, so a change begun for an earlier form is
    // not carried into this one.
    CancelClientEdit();
    rzForm_->setText(ToQString(formName));
    rzTotalForms_->setText(ToQString(std::to_string(returnCount) + " Return(s)"));
    // One missing name is enough to skip both bindings; the form name and the count are already
    // set by then.
    if (jurat.Pin.empty() || jurat.Title.empty()) return;
    edPIN_->SetDataSource(&dataModule_.ClientDS());
    edPIN_->SetDataField(jurat.Pin);
    edTitle_->SetDataSource(&dataModule_.ClientDS());
    edTitle_->SetDataField(jurat.Title);
}

std::string TfmXMLOptionsDlg::Destination() const {
    return platform::TrimStr(platform::ui::PathFromQString(edDestination_->text()));
}

void TfmXMLOptionsDlg::SetDestination(std::string_view folder) {
    // Makes a new string before assigning, so a caller may pass a view of selectedFolder_ itself,
    // as edDestinationButtonClick does.
    selectedFolder_ = std::string(folder);
    edDestination_->setText(platform::ui::PathToQString(selectedFolder_));
}

bool TfmXMLOptionsDlg::Signed() const { return cbSign_->isChecked(); }

void TfmXMLOptionsDlg::LoadDestination() {
    const std::string folder =
        datamodel::ReadTransmittalFolder(services_.settings, program_, datamodel::TransmittalFolderKind::Air);
    // Only the program's own AIR folder is created; another kept folder is taken as it was read.
    // The test for empty matters because two empty strings would compare equal and ask for a
    // folder without a name.
    if (folder == program_.AirFolder && !folder.empty()) datamodel::ForceFolder(folder);
    SetDestination(folder);
}

void TfmXMLOptionsDlg::SaveDestination() {
    // Stores selectedFolder_, not the trimmed text of the edit, so the member must be set before
    // this call.
    datamodel::WriteTransmittalFolder(services_.settings, datamodel::TransmittalFolderKind::Air, selectedFolder_);
}

// ---- The buttons --------------------------------------------------------------------

void TfmXMLOptionsDlg::edDestinationButtonClick() {
    const std::optional<std::string> chosen = services_.dialogs.AskFolder(
        platform::ui::FolderRequest{.Title = std::string(kFolderDialogTitle), .Folder = selectedFolder_});
    // No value means the user cancelled: nothing is saved, and the call below just shows the
    // former folder again.
    if (chosen) {
        selectedFolder_ = *chosen;
        SaveDestination();
    }
    SetDestination(selectedFolder_);
}

void TfmXMLOptionsDlg::edDestinationAltBtnClick() {
    const WaitCursor wait;
    services_.launcher.ExploreFolder(Destination());
}

void TfmXMLOptionsDlg::rzEditJuratClick() {
    zod::TZODTable& client = dataModule_.Client();
    // In any other state, such as a closed table or an insert, the click changes nothing.
    if (client.State() == platform::dsBrowse)
        client.Edit();
    else if (client.State() == platform::dsEdit)
        client.Post();
    UpdateJuratButton();
}

void TfmXMLOptionsDlg::bOkayClick() {
    zod::TZODTable& client = dataModule_.Client();
    // Posting comes before accept because accept ends in done, which cancels whatever is still
    // pending. If Post throws, accept is not reached and the dialog stays open with the user's
    // input.
    if (client.State() == platform::dsEdit || client.State() == platform::dsInsert) client.Post();
    accept();
}

void TfmXMLOptionsDlg::bHelpClick() { mainWindow_.ShowHelpContext(kHelpContext); }

void TfmXMLOptionsDlg::done(int result) {
    // OK, Cancel and Escape all pass through here. After OK the row is already posted, so the
    // cancel has nothing to drop. Closing stands outside the guarded part.
    platform::ui::RunGuarded(services_.dialogs, [this] { CancelClientEdit(); });
    QDialog::done(result);
}

// ---- Showing ------------------------------------------------------------------------

void TfmXMLOptionsDlg::CancelClientEdit() {
    zod::TZODTable& client = dataModule_.Client();
    // A closed table has no edit to drop and is passed over.
    if (client.Active()) client.Cancel();
}

void TfmXMLOptionsDlg::UpdateJuratButton() {
    // Only dsEdit counts as editing, so a row being inserted still shows "Edit".
    const bool editing = dataModule_.ClientDS().State() == platform::dsEdit;
    rzEditJurat_->setText(editing ? QStringLiteral("Save") : QStringLiteral("Edit"));
    if (editing) {
        Fill(*rzEditJurat_, kYellowFill);
    } else {
        // Undoes both parts of Fill; a default palette lets the button inherit its normal colours
        // again instead of staying yellow.
        rzEditJurat_->setAutoFillBackground(false);
        rzEditJurat_->setPalette(QPalette());
    }
}

void TfmXMLOptionsDlg::RefreshClientTexts() {
    const auto text = [this](std::string_view column) {
        return ActiveClientText(dataModule_.Client(), program_.ActiveClientID, column);
    };
    for (const ClientText& shown : clientTexts_)
        shown.Label->setText(ToQString(std::string(shown.Prefix) + text(shown.Column)));
    const std::string taxYear = text("TaxYear");
    rzTaxYear_->setText(ToQString("Tax Year: " + taxYear));
    // Yellow marks a client whose tax year is not the one this program is built for.
    Fill(*rzTaxYear_, taxYear == quillory::kTaxYear ? kCreamFill : kYellowFill);
    rzClient_->setText(ToQString(program_.ActiveClientID));
}

void TfmXMLOptionsDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. Leaving here keeps the user's check mark and focus, which the rest of the method
    // would reset.
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    platform::ui::RunGuarded(services_.dialogs, [this] {
        RefreshClientTexts();
        LoadDestination();
    });
    edDestination_->setFocus();
    UpdateJuratButton();
    // The same dialog object serves later runs, so a check mark from the last one would otherwise
    // still be set.
    cbSign_->setChecked(false);
}

} // namespace formkit
