// TfmEnterStatus: the verdict dialog of a transmission.
#include "aca/enter_status_dialog.h"

#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <string>

namespace aca {
namespace {

using platform::ui::ToQString;

// Turns the user's pick among three radio buttons into what the dialog shows and allows. One index
// runs through everything: 0 to 2 for the verdicts and -1 for no choice, held by the button group
// and read back by ItemIndex. A click on a radio button and a click on the picture both end in
// ChoiceChanged, which derives the Submit state, the reminder, the caption colour and the picture
// from that index. Submit and Cancel merely accept or reject the dialog; the verdict itself stays
// in the group.
constexpr std::string_view kReminder = "Be sure to download the Acknowledgment to the folder shown above.";

// The status picture's colour for no choice and for each verdict.
QString GlyphStyle(int index) {
    switch (index) {
    case 0: return QStringLiteral("background-color: rgb(0,128,0); color: white;");
    case 1: return QStringLiteral("background-color: rgb(192,220,192); color: black;");
    case 2: return QStringLiteral("background-color: rgb(255,0,0); color: black;");
    default: return QStringLiteral("");
    }
}

// The status picture of the image list for no choice and for each verdict.
int GlyphImage(int index) {
    switch (index) {
    case 0: return kStatusImageAccepted;
    case 1: return kStatusImageWithErrors;
    case 2: return kStatusImageRejected;
    // Reached with -1, which is also the id QButtonGroup answers when none of its buttons is
    // checked.
    default: return kStatusImageNone;
    }
}

} // namespace

TfmEnterStatus::TfmEnterStatus(std::string_view fileSpec, std::string_view folder, std::string_view receiptId,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("fmEnterStatus"));
    setWindowTitle(QStringLiteral("Enter Transmission Status"));
    setModal(true);

    auto* details = new QGroupBox(QStringLiteral(" Transmission Details "), this);
    QFont bold = details->font();
    bold.setBold(true);
    details->setFont(bold);
    auto* grid = new QGridLayout(details);
    const auto addLine = [&](int row, const char* caption, std::string_view value, const char* name) {
        auto* label = new QLabel(QString::fromLatin1(caption), details);
        auto* text = new QLabel(ToQString(value), details);
        text->setObjectName(QString::fromLatin1(name));
        // Child labels would inherit the bold font of the group box, so both get the dialog's own
        // font back and only the box title stays bold.
        text->setFont(font());
        label->setFont(font());
        grid->addWidget(label, row, 0);
        grid->addWidget(text, row, 1);
        return label;
    };
    addLine(0, "Transmittal:", fileSpec, "lbFileSpec");
    // The caption label is kept because ChoiceChanged colours it later.
    lbFolderCaption_ = addLine(1, "Folder:", folder, "lbFolder");
    lbFolderCaption_->setObjectName(QStringLiteral("lbFolderCaption"));
    // The lookup relies on the object name given to the value label one statement earlier;
    // changing one name without the other would dereference a null pointer here.
    shell::SetHint(*findChild<QLabel*>(QStringLiteral("lbFolder")),
                   "Transmittal can be found in folder:~" + std::string(folder) + "|");
    addLine(2, "Receipt ID:", receiptId, "lbReceiptID");

    auto* statusBox = new QGroupBox(QStringLiteral(" Indicate the status of this transmission "), this);
    statusBox->setObjectName(QStringLiteral("rgStatus"));
    auto* statusLayout = new QVBoxLayout(statusBox);
    rgStatus_ = new QButtonGroup(this);
    // The array order fixes the ids: "Accepted with Errors" stands second and so gets id 1.
    // GlyphStyle, GlyphImage and the Is... queries of the header all count on this order.
    const std::array<const char*, 3> items{"Accepted", "Accepted with Errors", "Rejected"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(items[static_cast<std::size_t>(i)]), statusBox);
        button->setObjectName(QStringLiteral("rbStatus%1").arg(i));
        rgStatus_->addButton(button, i);
        statusLayout->addWidget(button);
    }
    // idClicked reports the user's clicks but not setChecked calls, which is why ClearChoice has
    // to call ChoiceChanged itself.
    connect(rgStatus_, &QButtonGroup::idClicked, this, [this](int id) { ChoiceChanged(id); });

    glyph_ = new QLabel(this);
    glyph_->setObjectName(QStringLiteral("RzGlyph"));
    glyph_->setAlignment(Qt::AlignCenter);
    glyph_->setMinimumSize(32, 32);
    // A QLabel has no clicked signal, so its mouse release is caught in eventFilter.
    glyph_->installEventFilter(this);
    ShowGlyph(-1);
    lbReminder_ = new QLabel(ToQString(kReminder), this);
    lbReminder_->setObjectName(QStringLiteral("lbReminder"));
    lbReminder_->setWordWrap(true);
    lbReminder_->hide();
    bSubmit_ = new QPushButton(QStringLiteral("Submit"), this);
    bSubmit_->setObjectName(QStringLiteral("bSubmit"));
    bSubmit_->setEnabled(false);
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    // Enter falls on Cancel unless another push button has the focus.
    bCancel_->setDefault(true);
    connect(bSubmit_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(glyph_);
    bottom->addWidget(lbReminder_, 1);
    bottom->addWidget(bSubmit_);
    bottom->addWidget(bCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(details);
    layout->addWidget(statusBox);
    layout->addLayout(bottom);
    setMinimumSize(501, 254);
}

int TfmEnterStatus::ItemIndex() const { return rgStatus_->checkedId(); }

// Rejected counts here as well as accepted with errors: index 2 enables Submit, shows the reminder
// and reddens the caption, while index 0 only enables Submit. Passing -1 takes all of it back.
void TfmEnterStatus::ChoiceChanged(int index) {
    bSubmit_->setEnabled(index >= 0);
    lbReminder_->setVisible(index > 0);
    lbFolderCaption_->setStyleSheet(index > 0 ? QStringLiteral("color: red;") : QString());
    ShowGlyph(index);
}

void TfmEnterStatus::ShowGlyph(int index) {
    glyph_->setStyleSheet(GlyphStyle(index));
    const int image = GlyphImage(index);
    glyph_->setPixmap(shell::MenuImagePixmap(image, 24, devicePixelRatioF()));
    // The number is kept as a property because the pixmap does not tell which image of the list it
    // came from.
    glyph_->setProperty("imageIndex", image);
}

void TfmEnterStatus::ClearChoice() {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
    // loop and restored after it. checkedId then answers -1 again.
    rgStatus_->setExclusive(false);
    for (QAbstractButton* button : rgStatus_->buttons()) button->setChecked(false);
    rgStatus_->setExclusive(true);
    ChoiceChanged(-1);
}

bool TfmEnterStatus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == glyph_ && event->type() == QEvent::MouseButtonRelease) {
        ClearChoice();
        // The release is used up here; the other events of the picture go on to the base class.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace aca
