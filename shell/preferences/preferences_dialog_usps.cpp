// The preferences dialog's USPS page: the controls over the one row of the
// data module's Indicia table (barcode ids, indicia lines, the endorsement,
// the ZIP-code lookup key). A typed change puts the row into edit mode and
// writes the field at once; Apply posts the row, Cancel and every close
// cancel it. The barcode ids' labels turn red while their text fails the
// edit picture. Without a data module (or an open Indicia table) the page
// is disabled.
#include "shell/preferences/preferences_dialog.h"

#include "datamodel/data_module.h"
#include "engine/access/table.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/launcher/launcher.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/help_web_pages.h"
#include "shell/hint_text.h"
#include "shell/preferences/preferences_dialog_picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace shell {

namespace {

// The endorsement choices and their stored codes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kUspsEndorsements = {{
    {"NO ENDORSEMENT", ""},
    {"ELECTRONIC", "E"},
    {"ADDRESS", "A"},
    {"RETURN", "R"},
    {"CHANGE", "C"},
    {"FORWARDING", "F"},
}};

// The field a control edits, kept on the control.
constexpr const char* kUspsFieldProperty = "indiciaField";

// Changes only the text color and keeps the rest of the label's palette. The valid case sets black
// explicitly, so a label that was red turns back once its text fits.
void UspsLabelColor(QLabel* label, bool valid) {
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, valid ? QColor(Qt::black) : QColor(Qt::red));
    label->setPalette(colors);
}

// The caption without its accelerator and the blanks around it.
std::string UspsPlainCaption(const QString& caption) {
    // " &Intelligent Mail Barcode " becomes "Intelligent Mail Barcode". Every ampersand is
    // dropped, so a doubled one meant to be shown would vanish too.
    QString plain = caption;
    plain.remove(QLatin1Char('&'));
    return platform::ui::FromQString(plain.trimmed());
}

} // namespace

// Creates the page and connects it without reading the table; FillUspsPage loads the row later.
// The page is kept in uspsPage_ because FillUspsPage enables or disables it as a whole.
QWidget* TqlPreferences::BuildUspsPage() {
    uspsPage_ = new QWidget;
    uspsPage_->setObjectName(QStringLiteral("tsUSPS"));

    // Creates one edit bound to a table field. The handler keeps the field pointer itself, not a
    // copy of the text, so callers must pass strings that live as long as the edit, such as the
    // literals used here.
    const auto edit = [this](QLineEdit*& box, const char* name, const char* field, bool upperCase, QWidget* parent) {
        box = new QLineEdit(parent);
        box->setObjectName(QString::fromLatin1(name));
        // Lets FillUspsPage load all the edits in one loop, without a second list of field names.
        box->setProperty(kUspsFieldProperty, QString::fromLatin1(field));
        // The handler needs its own copy of the pointer: box is a reference, and for the indicia
        // lines it refers to a local variable that is gone when the user types.
        QLineEdit* self = box;
        // The textEdited signal comes only from typing, not from setText. Filling the page
        // therefore does not put the row into edit mode, and the setText below does not call this
        // handler again.
        connect(box, &QLineEdit::textEdited, this, [this, self, field, upperCase](const QString& typed) {
            platform::ui::RunGuarded(context_.Services.dialogs, [&] {
                QString text = typed;
                if (upperCase && text != text.toUpper()) {
                    // setText moves the cursor to the end, so the position is saved and put back.
                    // Typing "x" between "A" and "B" gives "AxB" with the cursor at 2; the text
                    // becomes "AXB" and the cursor returns to 2.
                    const int cursor = self->cursorPosition();
                    text = text.toUpper();
                    self->setText(text);
                    self->setCursorPosition(cursor);
                }
                UspsFieldEdited(field, text);
            });
        });
    };

    auto* barcode = new QGroupBox(QStringLiteral(" &Intelligent Mail Barcode "), uspsPage_);
    barcode->setObjectName(QStringLiteral("gbBarcode"));
    edit(edIMBMID_, "edIMBMID", "IMBMID", false, barcode);
    SetHint(*edIMBMID_, "The Mailer ID identifies Mail Owners and/or Mailing Agents|");
    edit(edIMBSID_, "edIMBSID", "IMBSID", false, barcode);
    // This edit and the barcode id below only show their fields: they stay disabled, but their
    // texts are still checked against their pictures.
    edIMBSID_->setEnabled(false);
    edit(edIMBBID_, "edIMBBID", "IMBBID", false, barcode);
    edIMBBID_->setEnabled(false);
    lbIMBMID_ = new QLabel(QStringLiteral("Your Mailer ID:"), barcode);
    lbIMBMID_->setObjectName(QStringLiteral("lbIMBMID"));
    lbIMBSID_ = new QLabel(QStringLiteral("Service Type ID:"), barcode);
    lbIMBSID_->setObjectName(QStringLiteral("lbIMBSID"));
    lbIMBBID_ = new QLabel(QStringLiteral("Barcode ID:"), barcode);
    lbIMBBID_->setObjectName(QStringLiteral("lbIMBBID"));
    // The textChanged signal, unlike textEdited, also follows setText, so the labels are right
    // after filling as well as after typing. It is connected only now because UpdateBarcodeLabels
    // uses all three edits and all three labels.
    for (QLineEdit* box : {edIMBMID_, edIMBSID_, edIMBBID_})
        connect(box, &QLineEdit::textChanged, this, [this] { UpdateBarcodeLabels(); });
    auto* postalPro = new QPushButton(QStringLiteral("USPS PostalPro Website"), barcode);
    postalPro->setObjectName(QStringLiteral("RzURLLabel1"));
    postalPro->setFlat(true);
    postalPro->setCursor(Qt::PointingHandCursor);
    QFont linkFont = postalPro->font();
    linkFont.setUnderline(true);
    postalPro->setFont(linkFont);
    SetHint(*postalPro, "Search PostalPro for \"Intelligent Mail Barcode\"|");
    OnClick(postalPro, [this] { RzURLLabel1Click(); });
    auto* barcodeLayout = new QGridLayout(barcode);
    barcodeLayout->addWidget(lbIMBMID_, 0, 0);
    barcodeLayout->addWidget(edIMBMID_, 0, 1);
    barcodeLayout->addWidget(lbIMBSID_, 1, 0);
    barcodeLayout->addWidget(edIMBSID_, 1, 1);
    barcodeLayout->addWidget(lbIMBBID_, 2, 0);
    barcodeLayout->addWidget(edIMBBID_, 2, 1);
    barcodeLayout->addWidget(postalPro, 3, 0, 1, 2, Qt::AlignLeft);
    barcodeLayout->setColumnStretch(1, 1);

    auto* indicia = new QGroupBox(QStringLiteral(" &First-Class Indicia "), uspsPage_);
    indicia->setObjectName(QStringLiteral("gbIndicia"));
    auto* indiciaLayout = new QGridLayout(indicia);
    for (int line = 1; line <= 5; ++line) {
        static constexpr std::array<const char*, 5> kFields = {"Line1", "Line2", "Line3", "Line4", "Line5"};
        static constexpr std::array<const char*, 5> kNames = {"edIndiciaLine1", "edIndiciaLine2", "edIndiciaLine3",
                                                              "edIndiciaLine4", "edIndiciaLine5"};
        QLineEdit* box = nullptr;
        edit(box, kNames[static_cast<size_t>(line - 1)], kFields[static_cast<size_t>(line - 1)], true, indicia);
        // The list hands these edits to FillUspsPage, which loads them together with the named
        // ones.
        edIndiciaLines_.push_back(box);
        indiciaLayout->addWidget(new QLabel(QStringLiteral("Line %1:").arg(line), indicia), line - 1, 0);
        indiciaLayout->addWidget(box, line - 1, 1);
    }
    cbPrintIndicia_ = new QCheckBox(QStringLiteral("&Print on Pressure Seal Forms"), indicia);
    cbPrintIndicia_->setObjectName(QStringLiteral("cbPrintIndicia"));
    OnClick(cbPrintIndicia_, [this] { UspsFlagClicked("Active", cbPrintIndicia_->isChecked()); });
    indiciaLayout->addWidget(cbPrintIndicia_, 5, 0, 1, 2);
    indiciaLayout->setColumnStretch(1, 1);

    auto* endorsement = new QGroupBox(QStringLiteral(" &Ancillary Service Endorsement "), uspsPage_);
    endorsement->setObjectName(QStringLiteral("gbEndorsement"));
    cbASEIndicator_ = new QComboBox(endorsement);
    cbASEIndicator_->setObjectName(QStringLiteral("cbASEIndicator"));
    // Items are added in the order of kUspsEndorsements, so a combo box index is also an index
    // into that array. FillUspsPage and cbASEIndicatorChange both depend on it.
    for (const auto& [caption, code] : kUspsEndorsements) cbASEIndicator_->addItem(platform::ui::ToQString(caption));
    connect(cbASEIndicator_, &QComboBox::activated, this, [this] {
        platform::ui::RunGuarded(context_.Services.dialogs, [this] { cbASEIndicatorChange(); });
    });
    auto* endorsementCaption = new QLabel(QStringLiteral("Endorsement will appear as:"), endorsement);
    endorsementCaption->setObjectName(QStringLiteral("lbEndorsementCaption"));
    textpanelASE_ = new QLabel(endorsement);
    textpanelASE_->setObjectName(QStringLiteral("textpanelASE"));
    textpanelASE_->setFrameShape(QFrame::Panel);
    textpanelASE_->setFrameShadow(QFrame::Sunken);
    auto* endorsementLayout = new QGridLayout(endorsement);
    endorsementLayout->addWidget(new QLabel(QStringLiteral("Service to be used:"), endorsement), 0, 0);
    endorsementLayout->addWidget(cbASEIndicator_, 0, 1);
    endorsementLayout->addWidget(endorsementCaption, 1, 0);
    endorsementLayout->addWidget(textpanelASE_, 1, 1);
    endorsementLayout->setColumnStretch(1, 1);

    auto* zipLookup = new QGroupBox(QStringLiteral(" &Zip Code Lookup Preference "), uspsPage_);
    zipLookup->setObjectName(QStringLiteral("gbZipLookup"));
    cbAPIKey_ = new QCheckBox(QStringLiteral("I have an API Key from the ZIP code lookup service"), zipLookup);
    cbAPIKey_->setObjectName(QStringLiteral("cbAPIKey"));
    // Besides storing the flag, a click must switch the key field at once, which UspsFlagClicked
    // does not do.
    OnClick(cbAPIKey_, [this] {
        UspsFlagClicked("ZipCodesDotCom", cbAPIKey_->isChecked());
        UpdateApiKeyControls();
    });
    edit(edAPIKey_, "edAPIKey", "YourAPIKey", true, zipLookup);
    lbAPIKey_ = new QLabel(QStringLiteral("API Key:"), zipLookup);
    lbAPIKey_->setObjectName(QStringLiteral("lbAPIKey"));
    lbAPIKey_->setBuddy(edAPIKey_);
    auto* zipLayout = new QGridLayout(zipLookup);
    zipLayout->addWidget(cbAPIKey_, 0, 0, 1, 2);
    zipLayout->addWidget(lbAPIKey_, 1, 0);
    zipLayout->addWidget(edAPIKey_, 1, 1);
    zipLayout->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(barcode);
    left->addWidget(endorsement);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(indicia);
    right->addWidget(zipLookup);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(uspsPage_);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    return uspsPage_;
}

// Loads the controls from the row, or disables the page when there is no open table. The setters
// used here do not raise the signals that write to the table, so a fill by itself changes no
// field.
void TqlPreferences::FillUspsPage() {
    platform::TDataSet* table = context_.DataModule != nullptr ? &context_.DataModule->Indicia() : nullptr;
    const bool usable = table != nullptr && table->Active();
    uspsPage_->setEnabled(usable);
    // The labels and the key field are still brought in line, so a disabled page also shows a
    // consistent state.
    if (!usable) {
        UpdateBarcodeLabels();
        UpdateApiKeyControls();
        return;
    }
    // The table is not moved while an edit is pending, so a fill at that moment shows the row
    // being edited.
    if (!IndiciaEditing()) table->First();
    // With no row yet, the texts are filled as empty and the flags as off. The first change then
    // appends the row, see UspsFieldEdited.
    const bool empty = table->IsEmpty();
    const auto text = [&](const char* field) {
        return empty ? QString() : platform::ui::ToQString(table->FieldByName(field).AsString());
    };
    const auto flag = [&](const char* field) { return !empty && table->FieldByName(field).AsBoolean(); };
    std::vector<QLineEdit*> edits = {edIMBMID_, edIMBSID_, edIMBBID_, edAPIKey_};
    edits.insert(edits.end(), edIndiciaLines_.begin(), edIndiciaLines_.end());
    for (QLineEdit* box : edits) {
        const QByteArray field = box->property(kUspsFieldProperty).toString().toLatin1();
        const int size = table->FieldByName(field.constData()).Size();
        // The field's size limits what can be typed; a size of 0 gives no limit to apply, so the
        // edit keeps its default. The limit is set before the text because a QLineEdit cuts its
        // text to it.
        if (size > 0) box->setMaxLength(size);
        box->setText(text(field.constData()));
    }
    cbPrintIndicia_->setChecked(flag("Active"));
    cbAPIKey_->setChecked(flag("ZipCodesDotCom"));
    // Blanks around the stored code are removed before the comparison, so "E " still selects
    // ELECTRONIC.
    const std::string code = platform::ui::FromQString(text("ASE").trimmed());
    // A code that is not in the list leaves the first entry selected. That changes only the
    // display; the stored code stays until the user picks an entry.
    int chosen = 0;
    for (size_t i = 0; i < kUspsEndorsements.size(); ++i)
        if (kUspsEndorsements[i].second == code) chosen = static_cast<int>(i);
    cbASEIndicator_->setCurrentIndex(chosen);
    const std::string endorsement = datamodel::TQLDM::EndorsementText(code);
    textpanelASE_->setText(platform::ui::ToQString(endorsement));
    // The sunken panel is hidden when there is no endorsement text, so no empty frame is left on
    // the page.
    textpanelASE_->setVisible(!endorsement.empty());
    UpdateBarcodeLabels();
    UpdateApiKeyControls();
}

// Writes a text to the row, opening it for editing first if needed: an empty table gets a new row,
// otherwise the current one is edited. Later changes find the row already in edit mode and only
// set the field. DataModule is used without a check; callers rely on FillUspsPage having disabled
// the page when there is none.
void TqlPreferences::UspsFieldEdited(const char* field, const QString& text) {
    platform::TDataSet& table = context_.DataModule->Indicia();
    if (!IndiciaEditing()) {
        if (table.IsEmpty()) table.Append();
        else table.Edit();
    }
    table.FieldByName(field).SetAsString(platform::ui::FromQString(text));
    NoteChange();
}

// The same steps as UspsFieldEdited for a yes/no field, with the same need for a data module. The
// row handling in both must stay alike.
void TqlPreferences::UspsFlagClicked(const char* field, bool value) {
    platform::TDataSet& table = context_.DataModule->Indicia();
    if (!IndiciaEditing()) {
        if (table.IsEmpty()) table.Append();
        else table.Edit();
    }
    table.FieldByName(field).SetAsBoolean(value);
    NoteChange();
}

// Stores the code that belongs to the chosen entry and shows its wording: entry 3, RETURN, writes
// "R" to the ASE field.
void TqlPreferences::cbASEIndicatorChange() {
    const int index = cbASEIndicator_->currentIndex();
    if (index < 0) return;
    const std::string_view code = kUspsEndorsements[static_cast<size_t>(index)].second;
    // Goes through UspsFieldEdited so that the row enters edit mode and the change is noted just
    // as for typed text.
    UspsFieldEdited("ASE", platform::ui::ToQString(code));
    const std::string endorsement = datamodel::TQLDM::EndorsementText(code);
    textpanelASE_->setText(platform::ui::ToQString(endorsement));
    textpanelASE_->setVisible(!endorsement.empty());
}

// Checks all three texts on each call, whichever edit changed. The color is only a hint: a text
// that does not fit is written to the field all the same.
void TqlPreferences::UpdateBarcodeLabels() {
    UspsLabelColor(lbIMBMID_, PictureMatches(kMailerIdPicture, platform::ui::FromQString(edIMBMID_->text())));
    UspsLabelColor(lbIMBSID_, PictureMatches(kServiceTypeIdPicture, platform::ui::FromQString(edIMBSID_->text())));
    UspsLabelColor(lbIMBBID_, PictureMatches(kBarcodeIdPicture, platform::ui::FromQString(edIMBBID_->text())));
}

// The key can be edited only while its box is checked. Unchecking disables the edit but keeps its
// text and the stored key.
void TqlPreferences::UpdateApiKeyControls() {
    const bool enabled = cbAPIKey_->isChecked();
    edAPIKey_->setEnabled(enabled);
    lbAPIKey_->setEnabled(enabled);
}

void TqlPreferences::RzURLLabel1Click() {
    // Finds the group box by the object name set in BuildUspsPage, so the two names must stay the
    // same. The search term is its caption; the constant is used only if the box is not found.
    const auto* barcode = findChild<QGroupBox*>(QStringLiteral("gbBarcode"));
    const std::string term = barcode != nullptr ? UspsPlainCaption(barcode->title()) : std::string(kPostalProSearchTerm);
    // A clipboard function supplied in the context takes precedence over Qt's clipboard. The term
    // is copied before the page is opened, so it is ready to paste there.
    if (context_.CopyToClipboard) context_.CopyToClipboard(term);
    else QGuiApplication::clipboard()->setText(platform::ui::ToQString(term));
    context_.Services.launcher.OpenUrl(WebPageAddress(kPostalProPage));
}

} // namespace shell
