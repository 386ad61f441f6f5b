// TfmManifestDetail: the manifest options dialog and its Create Manifest.
#include "aca/manifest_detail_dialog.h"

#include "aca/manifest_creation.h"
#include "aca/transmission_queries.h"
#include "aca/transmission_row.h"
#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/string_resources.h"
#include "efile/aca_diff.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_link.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_lookup_combo_box.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <utility>

namespace aca {
namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

// Edits the transmitter's record and combines it with the current transmission row to create a
// manifest. The edit boxes share one data source of the data module, whose state changes drive the
// Accept button. Each showing runs PrepareForRow, which resets the type of records and remembers
// the row's Counter; RunCreateManifest checks that Counter again before it uses the row. Creating
// goes from posting the edits over the required boxes to CreateManifestFiles, which calls back to
// write the log row. A step that fails leaves by exception, and CreateManifest shows it and keeps
// the dialog usable.
constexpr std::string_view kTransmittalCaption = " Transmittal:  %s ";
constexpr QStringView kYellowPane = u"background-color: rgb(255,255,0);";

// Message-box indexes (message_routines.h): OK, information icon.
constexpr int32_t kDetailButtonsOk = 1;
constexpr int32_t kDetailIconInformation = 2;

// Trimming makes a field of blanks count as empty, which the TCC test in PrepareForRow depends on.
std::string TableText(zod::TZODTable& table, const char* column) {
    return platform::TrimStr(table.FieldByName(column).AsString());
}

} // namespace

TfmManifestDetail::TfmManifestDetail(ManifestDetailServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("fmManifestDetail"));
    setWindowTitle(QStringLiteral("Manifest Options "));
    setModal(true);

    zod::TZODTable& transmitter = services_.DataModule.ACATransmitter();
    // A table left open by other code is closed and opened afresh before any box is bound to it.
    if (transmitter.Active()) transmitter.Close();
    transmitter.Open();
    platform::TDataSource* source = &services_.DataModule.ACATransmitterDS();

    statusPane_ = new QLabel(this);
    statusPane_->setObjectName(QStringLiteral("RzStatusPane1"));
    statusPane_->setAutoFillBackground(true);

    // Makes one box bound to a transmitter column. The hint does more than explain: eventFilter
    // shows its short form in the status pane while the box has the focus, and RequireEdit uses it
    // to name the box in its error message. A new box therefore needs a hint that reads well in
    // both places.
    const auto edit = [this, source](QWidget* owner, const char* name, const char* column, std::string_view hint,
                                     platform::ui::TEditCharCase charCase = platform::ui::TEditCharCase::Normal) {
        auto* made = new platform::ui::TDBEdit(owner);
        made->setObjectName(QString::fromLatin1(name));
        made->SetDataSource(source);
        made->SetDataField(column);
        made->SetCharCase(charCase);
        shell::SetHint(*made, hint);
        made->installEventFilter(this);
        made->OnError = [this] { platform::ui::ShowDataSetError(services_.Dialogs); };
        return made;
    };
    constexpr auto kUpper = platform::ui::TEditCharCase::Upper;

    auto* nameGroup = new QGroupBox(QStringLiteral(" Firm's &Name "), this);
    auto* nameGrid = new QGridLayout(nameGroup);
    edName1_ = edit(nameGroup, "edName1", "Name1", "Transmitter's name");
    edName2_ = edit(nameGroup, "edName2", "Name2", "Transmitter's name (continued)");
    nameGrid->addWidget(new QLabel(QStringLiteral("Legal:"), nameGroup), 0, 0);
    nameGrid->addWidget(edName1_, 0, 1);
    nameGrid->addWidget(new QLabel(QStringLiteral("DBA:"), nameGroup), 1, 0);
    nameGrid->addWidget(edName2_, 1, 1);

    edEIN_ = edit(this, "edEIN", "EIN", "EIN|Transmitter's Employer Identification Number");
    edEIN_->SetEditMask("000000000");
    edTCC_ = edit(this, "edTCC", "TCC", "ACA TCC|ACA Transmitter Control Code ", kUpper);
    auto* idRow = new QHBoxLayout;
    auto* einLabel = new QLabel(QStringLiteral("&EIN:"), this);
    einLabel->setBuddy(edEIN_);
    auto* tccLabel = new QLabel(QStringLiteral("&TCC:"), this);
    tccLabel->setBuddy(edTCC_);
    idRow->addWidget(einLabel);
    idRow->addWidget(edEIN_);
    idRow->addWidget(tccLabel);
    idRow->addWidget(edTCC_);

    auto* contactGroup =
        new QGroupBox(QStringLiteral(" &Contact (First, MI, Last, Suffix)  // Telephone + Extension "), this);
    auto* contactRow = new QHBoxLayout(contactGroup);
    edACAFirstName_ = edit(contactGroup, "edACAFirstName", "FName", "First name");
    edACAMiddleInitial_ = edit(contactGroup, "edACAMiddleInitial", "MName", "Middle initial");
    edACALastName_ = edit(contactGroup, "edACALastName", "LName", "Last name");
    edACASuffix_ = edit(contactGroup, "edACASuffix", "SName", "Suffix");
    edACATelephone_ = edit(contactGroup, "edACATelephone", "Telephone", "Telephone + Extension (digits only)");
    for (QWidget* widget : {static_cast<QWidget*>(edACAFirstName_), static_cast<QWidget*>(edACAMiddleInitial_),
                            static_cast<QWidget*>(edACALastName_), static_cast<QWidget*>(edACASuffix_),
                            static_cast<QWidget*>(edACATelephone_)})
        contactRow->addWidget(widget);

    auto* addressGroup = new QGroupBox(QStringLiteral(" Firm's &Address "), this);
    auto* addressGrid = new QGridLayout(addressGroup);
    edStreet1_ = edit(addressGroup, "edStreet1", "Address1", "Address line 1");
    edStreet2_ = edit(addressGroup, "edStreet2", "Address2", "Address line 2");
    addressGrid->addWidget(new QLabel(QStringLiteral("Line 1:"), addressGroup), 0, 0);
    addressGrid->addWidget(edStreet1_, 0, 1);
    addressGrid->addWidget(new QLabel(QStringLiteral("Line 2:"), addressGroup), 1, 0);
    addressGrid->addWidget(edStreet2_, 1, 1);

    chForeignEntity_ = new platform::ui::TDBCheckBox(this);
    chForeignEntity_->setObjectName(QStringLiteral("chForeignEntity"));
    chForeignEntity_->setText(QStringLiteral("&Foreign address indicator "));
    chForeignEntity_->SetDataSource(source);
    chForeignEntity_->SetDataField("Foreign");
    chForeignEntity_->OnError = [this] { platform::ui::ShowDataSetError(services_.Dialogs); };
    // toggled also fires when the box changes because another value is loaded from the record, so
    // the address groups follow the data as well as the user's clicks.
    connect(chForeignEntity_, &QCheckBox::toggled, this, [this] { ForeignSwitch(); });

    usGroup_ = new QGroupBox(QStringLiteral(" City, State, ZIP Code, ZIP Extension "), this);
    auto* usRow = new QHBoxLayout(usGroup_);
    edCity_ = edit(usGroup_, "edCity", "City", "City");
    edState_ = edit(usGroup_, "edState", "State", "State", kUpper);
    edZip_ = edit(usGroup_, "edZip", "Zip", "ZIP Code", kUpper);
    edZipExt_ = edit(usGroup_, "edZipExt", "ZipExt", "ZIP Extension", kUpper);
    usRow->addWidget(edCity_, 3);
    usRow->addWidget(edState_, 1);
    usRow->addWidget(edZip_, 1);
    usRow->addWidget(edZipExt_, 1);

    foreignGroup_ =
        new QGroupBox(QStringLiteral(" City or Town, State or Province, Postal Code, Country Code "), this);
    auto* foreignRow = new QHBoxLayout(foreignGroup_);
    edFCity_ = edit(foreignGroup_, "edFCity", "FCity", "City or Town");
    edFState_ = edit(foreignGroup_, "edFState", "FState", "State or Province");
    edPostal_ = edit(foreignGroup_, "edPostal", "PCode", "Postal Code");
    // The country code picked from the Country table's codes.
    zod::TZODTable& countries = services_.DataModule.Country();
    // Unlike the transmitter table, an open Country table is used as it stands, and the dialog
    // does not close it afterwards.
    if (!countries.Active()) countries.Open();
    // The combo box works with two sources: this one fills the pick list, and the transmitter's
    // receives the picked code in CCode. The dialog owns this one through a member, which is
    // destroyed before Qt deletes the child widgets; the destructor therefore has to detach the
    // box first.
    countrySource_ = std::make_unique<platform::TDataSource>();
    countrySource_->SetDataSet(&countries);
    coCountry_ = new platform::ui::TDBLookupComboBox(foreignGroup_);
    coCountry_->setObjectName(QStringLiteral("coCountry"));
    coCountry_->SetListSource(countrySource_.get());
    coCountry_->SetKeyField("Code");
    coCountry_->SetListField("Code");
    coCountry_->SetDataSource(source);
    coCountry_->SetDataField("CCode");
    coCountry_->OnError = [this] { platform::ui::ShowDataSetError(services_.Dialogs); };
    shell::SetHint(*coCountry_, "Country Code");
    foreignRow->addWidget(edFCity_, 3);
    foreignRow->addWidget(edFState_, 2);
    foreignRow->addWidget(edPostal_, 1);
    foreignRow->addWidget(coCountry_, 1);

    transmittalGroup_ = new QGroupBox(ToQString(kTransmittalCaption), this);
    transmittalGroup_->setObjectName(QStringLiteral("gbTransmittal"));
    auto* typeRow = new QHBoxLayout(transmittalGroup_);
    rbOriginals_ = new QRadioButton(QStringLiteral("Originals"), transmittalGroup_);
    rbOriginals_->setObjectName(QStringLiteral("rbOriginals"));
    rbCorrections_ = new QRadioButton(QStringLiteral("Corrections "), transmittalGroup_);
    rbCorrections_->setObjectName(QStringLiteral("rbCorrections"));
    rbReplacement_ = new QRadioButton(QStringLiteral("Replacement "), transmittalGroup_);
    rbReplacement_->setObjectName(QStringLiteral("rbReplacement"));
    lbOReceiptID_ = new QLabel(QStringLiteral("Original Receipt ID:"), transmittalGroup_);
    cbOriginalID_ = new QComboBox(transmittalGroup_);
    cbOriginalID_->setObjectName(QStringLiteral("cbOriginalID"));
    cbOriginalID_->setMinimumContentsLength(21);
    for (QRadioButton* button : {rbOriginals_, rbCorrections_, rbReplacement_}) {
        typeRow->addWidget(button);
        // A change of choice fires toggled twice, for the button going off and for the one going
        // on. Reacting to the latter alone handles it once.
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) TypeOfRecordsChanged();
        });
    }
    typeRow->addWidget(lbOReceiptID_);
    typeRow->addWidget(cbOriginalID_);

    pnSoftwareID_ = new QLabel(this);
    pnSoftwareID_->setObjectName(QStringLiteral("pnSoftwareID"));
    pnSoftwareID_->setAutoFillBackground(true);
    pnSoftwareID_->setAlignment(Qt::AlignCenter);
    shell::SetHint(*pnSoftwareID_, "Software ID (T=Test, P=Production)");

    auto* picture = new QLabel(QStringLiteral("IRS AIR"), this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setCursor(Qt::PointingHandCursor);
    // eventFilter recognises this label by its object name "Image1", so the name is part of the
    // behaviour.
    picture->installEventFilter(this);

    btSave_ = new QPushButton(QStringLiteral("Accept"), this);
    btSave_->setObjectName(QStringLiteral("btSave"));
    btCreateManifest_ = new QPushButton(QStringLiteral("Create Manifest"), this);
    btCreateManifest_->setObjectName(QStringLiteral("btCreateManifest"));
    btCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel_->setObjectName(QStringLiteral("btCancel"));
    // Posts the record but leaves the dialog open. The button is then set from the table's real
    // state, so it stays enabled if a failed post left the table editing.
    connect(btSave_, &QPushButton::clicked, this, [this] {
        try {
            if (TransmitterEditing()) services_.DataModule.ACATransmitter().Post();
        } catch (...) {
            platform::ui::ShowDataSetError(services_.Dialogs);
        }
        UpdateAcceptButton();
    });
    connect(btCreateManifest_, &QPushButton::clicked, this, [this] { CreateManifest(); });
    connect(btCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Beginning, posting or cancelling an edit changes the table's state, and the button follows
    // through this callback.
    source->OnStateChange = [this](platform::TDataSource&) { UpdateAcceptButton(); };

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(picture);
    buttons->addWidget(pnSoftwareID_, 1);
    buttons->addWidget(btSave_);
    buttons->addWidget(btCreateManifest_);
    buttons->addWidget(btCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameGroup);
    layout->addLayout(idRow);
    layout->addWidget(contactGroup);
    layout->addWidget(addressGroup);
    layout->addWidget(chForeignEntity_);
    layout->addWidget(usGroup_);
    layout->addWidget(foreignGroup_);
    layout->addWidget(transmittalGroup_);
    layout->addLayout(buttons);
    layout->addWidget(statusPane_);
    // The table was opened before the callback was set, so the first state has to be fetched by
    // hand.
    UpdateAcceptButton();
}

TfmManifestDetail::~TfmManifestDetail() {
    // The source belongs to the data module, not to the dialog, and its callback holds this; left
    // in place, it could call into a destroyed dialog.
    services_.DataModule.ACATransmitterDS().OnStateChange = nullptr;
    // The box lets go of its list before the list's source goes.
    coCountry_->SetListSource(nullptr);
    coCountry_->SetDataSource(nullptr);
}

// An inserted record counts as well, since it too has to be posted or cancelled before the dialog
// can close.
bool TfmManifestDetail::TransmitterEditing() const {
    const platform::TDataSetState state = services_.DataModule.ACATransmitter().State();
    return state == platform::dsEdit || state == platform::dsInsert;
}

void TfmManifestDetail::UpdateAcceptButton() { btSave_->setEnabled(TransmitterEditing()); }

std::vector<std::string> TfmManifestDetail::OriginalReceiptIds() const {
    std::vector<std::string> ids;
    for (int i = 0; i < cbOriginalID_->count(); ++i) ids.push_back(FromQString(cbOriginalID_->itemText(i)));
    return ids;
}

// Runs on every show event, so a dialog that is shown again is set up anew for the row that is
// current then. Failures are shown here because an exception must not pass out of a Qt event
// handler.
void TfmManifestDetail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    try {
        PrepareForRow();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.Dialogs);
    }
}

void TfmManifestDetail::PrepareForRow() {
    raise();
    // The check box was bound to its field before its signal was connected, so it may hold a value
    // that ForeignSwitch has not yet seen.
    ForeignSwitch();
    zod::TZODTable& table = services_.DataModule.Transmissions();
    const TransmissionRow row = ReadTransmissionRow(table);
    std::string caption(kTransmittalCaption);
    // Fills a fresh copy of the pattern, so repeated showings start from the placeholder again: a
    // FileSpec of "A.xml" gives " Transmittal:  A.xml ". The pattern must keep its "%s", or
    // replace would throw on the failed find.
    caption.replace(caption.find("%s"), 2, row.FileSpec);
    transmittalGroup_->setTitle(ToQString(caption));
    // Only the last character of the form type matters here: "1094C" passes "C". An empty form
    // type is handled apart, because size() - 1 would wrap around and substr would throw.
    ShowSoftwareId(row.FormType.empty() ? std::string_view() : std::string_view(row.FormType).substr(row.FormType.size() - 1));

    // Auto-exclusive buttons will not let the checked one be unchecked, so the rule is lifted
    // while the states are set and put back afterwards. Without this, a choice left from an
    // earlier showing could survive.
    rbOriginals_->setAutoExclusive(false);
    rbCorrections_->setAutoExclusive(false);
    rbReplacement_->setAutoExclusive(false);
    // With corrections_ set, Corrections is the only type enabled and it is checked. Otherwise
    // Originals is checked, and Replacement is offered beside it just for rows whose FType is "P".
    rbOriginals_->setEnabled(!corrections_);
    rbOriginals_->setChecked(!corrections_);
    rbCorrections_->setEnabled(corrections_);
    rbCorrections_->setChecked(corrections_);
    rbReplacement_->setChecked(false);
    rbReplacement_->setEnabled(row.FType == "P" && !corrections_);
    rbOriginals_->setAutoExclusive(true);
    rbCorrections_->setAutoExclusive(true);
    rbReplacement_->setAutoExclusive(true);
    // Called directly because toggled stays silent when no state changes, as when the dialog is
    // shown a second time with Originals still checked.
    TypeOfRecordsChanged();

    cbOriginalID_->clear();
    for (const std::string& id : ReplacementCandidates(services_.DataModule, row.FormType, row.Id, row.TaxYear))
        cbOriginalID_->addItem(ToQString(id));
    // An empty QComboBox selects the first item added to it. Going back to -1 makes the user
    // choose, and leaves the current text empty, which RunCreateManifest reports as missing for a
    // replacement.
    cbOriginalID_->setCurrentIndex(-1);
    // Marks which row the dialog was prepared for; RunCreateManifest treats 0 as no row.
    transmissionCounter_ = row.Counter;

    zod::TZODTable& client = services_.DataModule.Client();
    // The client's tax year comes first, and the row's stands in when the client table is closed
    // or empty. It travels to the writer as ClientTaxYear, apart from the manifest's own TaxYear,
    // which is the row's.
    clientTaxYear_ = client.Active() && !client.IsEmpty() ? TableText(client, "TaxYear") : row.TaxYear;

    // A missing TCC gets the focus first. When there is one, the focus goes to Originals, unless
    // that button is disabled for corrections.
    if (!TableText(services_.DataModule.ACATransmitter(), "TCC").empty()) {
        if (rbOriginals_->isEnabled()) rbOriginals_->setFocus();
    } else {
        edTCC_->setFocus();
    }
}

// Sets the refused state first, so that the early return for an empty ID leaves it standing: for
// tax year 2023 the pane reads "N/A FOR 2023" in yellow and Create Manifest is disabled. With an
// ID the colour goes and the button is enabled, and for forms B and C the text becomes the ID
// followed by the filing mode in brackets.
void TfmManifestDetail::ShowSoftwareId(std::string_view formLetter) {
    const TransmissionRow row = ReadTransmissionRow(services_.DataModule.Transmissions());
    pnSoftwareID_->setText(ToQString("N/A FOR " + row.TaxYear));
    pnSoftwareID_->setStyleSheet(kYellowPane.toString());
    btCreateManifest_->setEnabled(false);
    const std::string id = efile::AIRSoftwareId(formLetter, row.TaxYear);
    if (id.empty()) return;
    pnSoftwareID_->setStyleSheet(QString());
    btCreateManifest_->setEnabled(true);
    if (formLetter == "B" || formLetter == "C")
        pnSoftwareID_->setText(ToQString(id + " (" + services_.AcaFilingMode + ")"));
}

// Only the enabling changes. The fields of the disabled group keep their values, and
// RunCreateManifest copies both addresses along with the Foreign flag.
void TfmManifestDetail::ForeignSwitch() {
    const bool foreign = chForeignEntity_->isChecked();
    usGroup_->setEnabled(!foreign);
    foreignGroup_->setEnabled(foreign);
}

void TfmManifestDetail::TypeOfRecordsChanged() {
    const bool replacement = rbReplacement_->isChecked();
    cbOriginalID_->setEnabled(replacement);
    lbOReceiptID_->setEnabled(replacement);
    // Leaving Replacement drops the picked ID, so that an originals or corrections manifest is
    // built with an empty original receipt ID.
    if (!replacement) cbOriginalID_->setCurrentIndex(-1);
}

bool TfmManifestDetail::eventFilter(QObject* watched, QEvent* event) {
    // The two focus branches do not return true, so the box still gets its focus event and can
    // show its cursor. When the focus moves between two boxes, Qt sends FocusOut before FocusIn,
    // so clearing the pane does not wipe the new hint.
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            statusPane_->setStyleSheet(kYellowPane.toString());
            statusPane_->setText(ToQString("<< " + shell::ShortHint(shell::Hint(*edit)) + " >>"));
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (qobject_cast<QLineEdit*>(watched) != nullptr) {
            statusPane_->setStyleSheet(QString());
            statusPane_->clear();
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QStringLiteral("Image1")) {
        // The service is optional; the click is used up whether or not it is set.
        if (services_.OpenAirProgramOverview) services_.OpenAirProgramOverview();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Tests the text on screen, with blanks counting as empty. A missing value leaves by the abort, so
// the callers' loops stop at the first empty box, and the focus is already on that box when the
// message appears.
void TfmManifestDetail::RequireEdit(platform::ui::TDBEdit& edit) {
    if (!platform::TrimStr(FromQString(edit.text())).empty()) return;
    services_.Dialogs.Beep(platform::ui::DialogBeep::Default);
    edit.setFocus();
    datamodel::ErrorAbortResFmt(services_.Dialogs, datamodel::kStrFieldRequiresInput,
                                shell::ShortHint(shell::Hint(edit)));
}

void TfmManifestDetail::CreateManifest() {
    // Keeps a second click from starting another run while this one is showing its message boxes.
    // The button is enabled again only after a failure, since success closes the dialog and
    // ShowSoftwareId sets the button at the next showing.
    btCreateManifest_->setEnabled(false);
    try {
        RunCreateManifest();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.Dialogs);
        btCreateManifest_->setEnabled(true);
    }
}

void TfmManifestDetail::RunCreateManifest() {
    datamodel::TQLDM& dm = services_.DataModule;
    zod::TZODTable& transmitter = dm.ACATransmitter();
    // Text typed into the box that still has the focus may not have reached its field yet. It is
    // pushed there before the post, because the manifest values are read from the table and not
    // from the boxes.
    for (platform::ui::TDBEdit* edit : findChildren<platform::ui::TDBEdit*>())
        if (edit->hasFocus()) edit->UpdateRecord();
    if (TransmitterEditing()) transmitter.Post();

    // The order decides which gap is reported first. Name2, Address2, the ZIP extension, the
    // middle initial and the suffix are not checked and may stay blank.
    for (platform::ui::TDBEdit* edit : {edEIN_, edTCC_, edName1_, edStreet1_}) RequireEdit(*edit);
    // Only the address group that the foreign indicator enables is checked, so the user is not
    // sent to a disabled box.
    if (chForeignEntity_->isChecked()) {
        for (platform::ui::TDBEdit* edit : {edFCity_, edFState_, edPostal_}) RequireEdit(*edit);
    } else {
        for (platform::ui::TDBEdit* edit : {edCity_, edState_, edZip_}) RequireEdit(*edit);
    }
    for (platform::ui::TDBEdit* edit : {edACAFirstName_, edACALastName_, edACATelephone_}) RequireEdit(*edit);

    if (!rbOriginals_->isChecked() && !rbCorrections_->isChecked() && !rbReplacement_->isChecked()) {
        if (rbOriginals_->isEnabled()) rbOriginals_->setFocus();
        datamodel::ErrorAbort(services_.Dialogs, "\"Type of Records\" is required");
    }
    const std::string originalReceiptId = platform::TrimStr(FromQString(cbOriginalID_->currentText()));
    if (rbReplacement_->isChecked() && originalReceiptId.empty())
        datamodel::ErrorAbort(services_.Dialogs, "\"Original Receipt ID\" is required");

    zod::TZODTable& table = dm.Transmissions();
    // The log table is shared through the data module, so it must still stand on the row the
    // dialog was prepared for; otherwise the manifest would be built from one row and recorded in
    // another. The open and empty tests come before the field is read.
    if (transmissionCounter_ == 0 || !table.Active() || table.IsEmpty() ||
        table.FieldByName("Counter").AsInteger() != transmissionCounter_)
        datamodel::ErrorAbort(services_.Dialogs, "Failed to Manifest");
    const TransmissionRow row = ReadTransmissionRow(table);
    // The test above made sure that one button is checked, so "R" remains when it is neither of
    // the first two.
    const std::string type = rbOriginals_->isChecked() ? "O" : rbCorrections_->isChecked() ? "C" : "R";

    ManifestJob job;
    job.FilePath = row.FilePath;
    job.FileSpec = row.FileSpec;
    // From here on the transmitter's values come from the posted record, trimmed by TableText.
    job.TCC = TableText(transmitter, "TCC");
    job.ClientTaxYear = clientTaxYear_;
    efile::AirManifestInput& in = job.Manifest;
    in.TaxYear = row.TaxYear;
    in.EIN = TableText(transmitter, "EIN");
    in.TransmissionType = type;
    in.TestFileCode = row.FType;
    in.OriginalReceiptId = originalReceiptId;
    in.Foreign = transmitter.FieldByName("Foreign").AsBoolean();
    in.Name1 = TableText(transmitter, "Name1");
    in.Name2 = TableText(transmitter, "Name2");
    in.Address.AddressLine1 = TableText(transmitter, "Address1");
    in.Address.AddressLine2 = TableText(transmitter, "Address2");
    in.Address.City = TableText(transmitter, "City");
    in.Address.State = TableText(transmitter, "State");
    in.Address.ZIP = TableText(transmitter, "Zip");
    in.Address.ZIPExtension = TableText(transmitter, "ZipExt");
    // The flag is needed in both places, in the input itself and in its address.
    in.Address.Foreign = in.Foreign;
    in.Address.ForeignCity = TableText(transmitter, "FCity");
    in.Address.ForeignProvince = TableText(transmitter, "FState");
    in.Address.ForeignPostalCode = TableText(transmitter, "PCode");
    in.Address.CountryCode = TableText(transmitter, "CCode");
    in.Contact = {TableText(transmitter, "FName"), TableText(transmitter, "MName"), TableText(transmitter, "LName"),
                  TableText(transmitter, "SName")};
    in.Telephone = TableText(transmitter, "Telephone");
    in.PayeeCount = row.TotalPayees;
    in.PayerCount = row.TotalPayers;
    in.FormType = row.FormType;

    // The callback runs once the manifest is written and the file renamed. An exception from it is
    // what tells CreateManifestFiles to undo both, so it must not swallow one.
    const CreatedManifest made = CreateManifestFiles(
        services_.Dialogs, services_.Clock, job, [&](const CreatedManifest& result) {
            // Gives up an edit someone left pending in the log table, so that Edit starts from the
            // stored row and Post writes just the values below.
            if (table.State() != platform::dsBrowse) table.Cancel();
            try {
                table.Edit();
                table.FieldByName("FileSize").SetAsInteger(static_cast<int32_t>(result.Size));
                table.FieldByName("TType").SetAsString(type);
                table.FieldByName("TCC").SetAsString(job.TCC);
                table.FieldByName("UUID").SetAsString(result.Guid);
                table.FieldByName("SHA256CheckSum").SetAsString(result.Digest);
                table.FieldByName("TimeStamp").SetAsString(result.TimeStamp);
                // Only a replacement refers to an earlier transmission; for the other types the
                // column keeps what it holds.
                if (type == "R") table.FieldByName("OReceiptID").SetAsString(originalReceiptId);
                table.FieldByName("ReceiptID").SetAsString("");
                table.FieldByName("TStatus").SetAsString("");
                table.FieldByName("FileSpec").SetAsString(result.NewName);
                table.Post();
            } catch (...) {
                // Takes the shared table out of its edit state, so the half-written values are not
                // posted later by other code. The rethrow then starts the undo of the files.
                if (table.State() != platform::dsBrowse) table.Cancel();
                throw;
            }
        });

    if (services_.CopyToClipboard) services_.CopyToClipboard(made.ManifestPath);
    // Takes the dialog off the screen before the closing message; its result is set only by accept
    // at the end.
    hide();
    // An FType of "T" names the AATS channel, and every other value names Production.
    const std::string channel =
        std::string("IRS AIR UI Channel ") + (row.FType == "T" ? "(AATS)" : "(Production)");
    datamodel::ShowMessageBox(services_.Dialogs,
                              "Manifest File:\r\n" + made.ManifestName + "\r\n\r\nForm File:\r\n" + made.NewName +
                                  "\r\n\r\nIn Folder:\r\n" + row.FilePath + "\r\n\r\nare ready for uploading to " +
                                  channel + ".",
                              "Manifest Created", kDetailButtonsOk, 0, kDetailIconInformation);
    accept();
}

// Accept, Cancel, Escape and the window's close button all pass through here, so this is the one
// place that guards unsaved edits. The question is asked only when the dialog is not being
// accepted and an edit is pending; declining it returns early and keeps the dialog open.
void TfmManifestDetail::done(int result) {
    if (result != QDialog::Accepted && TransmitterEditing() && !datamodel::ConfirmCancelChanges(services_.Dialogs))
        return;
    try {
        // An edit still pending is dropped, so the shared table is not left in its edit state. If
        // that fails, the error is shown and the dialog closes all the same.
        if (TransmitterEditing()) services_.DataModule.ACATransmitter().Cancel();
    } catch (...) {
        platform::ui::ShowDataSetError(services_.Dialogs);
    }
    QDialog::done(result);
}

} // namespace aca
