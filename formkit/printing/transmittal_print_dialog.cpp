// The transmittal print options dialog (see transmittal_print_dialog.h):
// its controls, the items each kind of file offers, and Print.
#include "formkit/printing/transmittal_print_dialog.h"

#include "formkit/window/wait_cursor.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace formkit {
namespace transmittal_print_dialog {
namespace {

// The panel's caption of a kind of file.
std::string_view PanelCaptionOf(efile::TransmittalKind kind) {
    // The IRS case leaves the switch and shares the return below it, so every path yields a
    // caption.
    switch (kind) {
    case efile::TransmittalKind::SsaW2: return Tfrm4804Opts::kW2PanelCaption;
    case efile::TransmittalKind::SsaW2c: return Tfrm4804Opts::kW2cPanelCaption;
    case efile::TransmittalKind::Irs: break;
    }
    return Tfrm4804Opts::kIrsPanelCaption;
}

} // namespace
} // namespace transmittal_print_dialog

using platform::ui::ToQString;

Tfrm4804Opts::Tfrm4804Opts(TransmittalPrintServices services, efile::TransmittalData& data,
                           platform::ui::PrintChoice printer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      services_(services), data_(data), printer_(std::move(printer)) {
    setObjectName(ToQString(kObjectName));
    // The order matters: FormCreate sets texts and states on the widgets that BuildControls makes,
    // and their pointers are null until then.
    BuildControls();
    FormCreate();
}

// Defined here, not in the header, because destroying keyPreview_ needs the full FormKeyPreview
// type, which the header only forward-declares.
Tfrm4804Opts::~Tfrm4804Opts() = default;

void Tfrm4804Opts::BuildControls() {
    // Every widget below is owned by the dialog.
    RzPanel1_ = new QLabel(this);
    RzPanel1_->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    RzPanel1_->setAlignment(Qt::AlignCenter);
    RzPanel1_->setMinimumHeight(48);
    QFont panelFont = RzPanel1_->font();
    panelFont.setBold(true);
    panelFont.setPointSizeF(panelFont.pointSizeF() * 2);
    RzPanel1_->setFont(panelFont);

    rgpType_ = new QGroupBox(ToQString(kGroupCaption), this);
    rgpType_->setObjectName(QStringLiteral("rgpType"));
    typeGroup_ = new QButtonGroup(this);
    auto* itemLayout = new QGridLayout(rgpType_);
    // Two columns, filled top to bottom: Original and Test on the left,
    // the third and fourth item on the right.
    for (size_t i = 0; i < items_.size(); ++i) {
        items_[i] = new QRadioButton(ToQString(kTypeCaptions[i]), rgpType_);
        // The button's id is its index in items_, and that same number is the transmittal type.
        // SelectedType and TypeItem rely on this, so reordering the captions would change which
        // type gets stored.
        typeGroup_->addButton(items_[i], static_cast<int>(i));
        // Row is i % 2 and column i / 2: item 1 lands in row 1, column 0, and item 2 in row 0,
        // column 1.
        itemLayout->addWidget(items_[i], static_cast<int>(i % 2), static_cast<int>(i / 2));
    }

    btnPrint_ = new QPushButton(ToQString(kPrintCaption), this);
    btnPrint_->setObjectName(QStringLiteral("btnPrint"));
    btnCancel_ = new QPushButton(ToQString(kCancelCaption), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    // Enter moves the focus; it never clicks a button of itself.
    for (QPushButton* button : {btnPrint_, btnCancel_}) {
        // Push buttons inside a QDialog are auto-default unless this is turned off.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // btnPrintClick rethrows a print error after closing the dialog. The guard stands between it
    // and Qt's signal dispatch, which exceptions must not cross.
    connect(btnPrint_, &QPushButton::clicked, this,
            [this] { platform::ui::RunGuarded(services_.Dialogs, [this] { btnPrintClick(); }); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { reject(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnPrint_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzPanel1_);
    layout->addWidget(rgpType_);
    layout->addLayout(buttons);
    // The dialog keeps to its layout's size hint, so it follows the captions that FormCreate sets
    // later and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    keyPreview_ = std::make_unique<platform::ui::FormKeyPreview>(this, [] { return true; }, [] { return false; });
}

void Tfrm4804Opts::FormCreate() {
    const std::string_view panel = transmittal_print_dialog::PanelCaptionOf(data_.Options.Kind);
    RzPanel1_->setText(ToQString(panel));
    if (data_.Options.Kind == efile::TransmittalKind::Irs) {
        // TypeItem throws for an index outside 0 to 3. A file with another type therefore opens
        // with nothing selected, and printing without a choice keeps that type.
        if (data_.TransmittalType >= 0 && data_.TransmittalType < static_cast<int>(items_.size()))
            TypeItem(data_.TransmittalType).setChecked(true);
        TypeItem(efile::kTransmittalOriginal).setEnabled(data_.TransmittalType != efile::kTransmittalCorrection);
    } else {
        QRadioButton& original = TypeItem(efile::kTransmittalOriginal);
        // Resubmission borrows the replacement item and keeps its id, so choosing it for an SSA
        // file stores kTransmittalReplacement as the type.
        QRadioButton& resubmission = TypeItem(efile::kTransmittalReplacement);
        resubmission.setText(ToQString(kResubmissionCaption));
        TypeItem(efile::kTransmittalTest).setEnabled(false);
        TypeItem(efile::kTransmittalCorrection).setEnabled(false);
        // With any other indicator neither item is selected and both stay enabled, leaving the
        // choice to the user.
        if (data_.Options.ResubIndicator == "0") {
            original.setChecked(true);
            resubmission.setEnabled(false);
        } else if (data_.Options.ResubIndicator == "1") {
            resubmission.setChecked(true);
            original.setEnabled(false);
        }
        data_.Options.FormCaption = std::string(panel);
    }
    setWindowTitle(ToQString("Form " + std::string(panel) + " Options"));
}

void Tfrm4804Opts::SetFileName(std::string_view name) { efile::SetTransmittalFileName(name, data_.Options); }

int Tfrm4804Opts::SelectedType() const { return typeGroup_->checkedId(); }

void Tfrm4804Opts::btnPrintClick() {
    // Stored before printing because the form's tokens are built from data_. The new type stays in
    // the caller's transmittal even when the job fails; -1, for no selection, leaves the old type
    // alone.
    if (const int type = SelectedType(); type >= 0) data_.TransmittalType = type;
    try {
        // Lives only inside the try block, so it is gone before the dialog is closed by either
        // reject or accept.
        const WaitCursor cursor;
        // Assigned only when the job returns, so a failed job leaves the earlier value.
        printedFile_ = PrintTransmittalForm(services_, data_, printer_);
    } catch (...) {
        reject();
        throw;
    }
    accept();
}

// Centres the dialog on the primary screen's area free of taskbars, measured with the window
// frame. A 400 x 300 frame on a 1920 x 1040 area at the origin goes to (760, 370). The work waits
// for the show event because the frame's size is not dependable before it. Focus then goes to the
// selected type, if there is one.
void Tfrm4804Opts::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    if (const int type = SelectedType(); type >= 0) TypeItem(type).setFocus(Qt::OtherFocusReason);
}

// The dialog lives on the stack and exec blocks until it closes. Its result and PrintedFile are
// not passed on, so the caller sees an outcome only through `data`. The file name goes in before
// exec because printing can start as soon as the dialog is up.
void ShowTransmittalPrintOptions(QWidget* parent, const TransmittalPrintServices& services,
                                 efile::TransmittalData& data, const std::string& fileName,
                                 const platform::ui::PrintChoice& printer) {
    Tfrm4804Opts dialog(services, data, printer, parent);
    dialog.SetFileName(fileName);
    dialog.exec();
}

TransmittalPrintCommand MakeTransmittalPrintCommand(TransmittalPrintServices services, efile::TransmittalData& data) {
    // `services` is captured by value, but it is a struct of references, so the copy still points
    // at the caller's objects. `data` is captured by reference, so a type chosen in one showing is
    // what the next showing starts from.
    return [services, &data](QWidget* parent, const std::string& fileName, const platform::ui::PrintChoice& printer) {
        ShowTransmittalPrintOptions(parent, services, data, fileName, printer);
    };
}

} // namespace formkit
