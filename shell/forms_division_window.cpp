// The forms-ordering window: its links to the forms shop, the picture that
// closes it, and the start-up switch it clears.
#include "shell/forms_division_window.h"

#include "datamodel/program_values.h"
#include "platform/launcher/launcher.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"
#include "shell/server_constants.h"

#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace shell {
namespace {

// The picture's size in logical pixels.
constexpr int kFormsDivisionPictureSize = 48;

bool FormsDivisionUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void FormsDivisionUnderline(QLabel& label, bool underline) {
    QFont font = label.font();
    font.setUnderline(underline);
    label.setFont(font);
}

} // namespace

std::string FormsShopSearchUrl(std::string_view filterText) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url(kFormsShop);
    url += "?FilterText=";
    for (const char c : filterText) {
        const auto byte = static_cast<unsigned char>(c);
        if (FormsDivisionUnreserved(byte)) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0x0F];
        }
    }
    return url;
}

TfmFormsDivision::TfmFormsDivision(datamodel::ProgramValues& program, const platform::ui::Services& services,
                                   std::function<void()> clearStatusMessage, QWidget* parent)
    : QDialog(parent), program_(program), services_(services), clearStatusMessage_(std::move(clearStatusMessage)) {
    setObjectName(QStringLiteral("fmFormsDivision"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    BuildControls();
}

TfmFormsDivision::~TfmFormsDivision() = default;

std::string TfmFormsDivision::LinkHint(std::string_view caption) {
    return "Search for " + std::string(caption) + " at~" + std::string(kShopSiteName) + "|";
}

void TfmFormsDivision::BuildControls() {
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Image1"));
    picture_->setPixmap(ProgramIcon().pixmap(kFormsDivisionPictureSize, kFormsDivisionPictureSize));
    picture_->setCursor(Qt::PointingHandCursor);
    picture_->installEventFilter(this);

    auto* invitation = new QLabel(platform::ui::ToQString(kInvitation), this);
    invitation->setObjectName(QStringLiteral("lbInvitation"));
    QFont bold = invitation->font();
    bold.setBold(true);
    invitation->setFont(bold);

    auto* linkGrid = new QGridLayout;
    linkGrid->setHorizontalSpacing(24);
    linkGrid->setVerticalSpacing(6);
    constexpr int kLinkRows = 5;
    for (size_t i = 0; i < kFormsShopLinks.size(); ++i) {
        const FormsShopLink& link = kFormsShopLinks[i];
        auto* label = new QLabel(platform::ui::ToQString(link.Caption), this);
        label->setObjectName(QStringLiteral("lbLink%1").arg(i + 1));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        label->setPalette(palette);
        label->setCursor(Qt::PointingHandCursor);
        SetHint(*label, LinkHint(link.Caption));
        label->installEventFilter(this);
        linkGrid->addWidget(label, static_cast<int>(i) % kLinkRows, static_cast<int>(i) / kLinkRows);
        links_.push_back(label);
    }

    showAtStartup_ = new QCheckBox(platform::ui::ToQString(kShowAtStartup), this);
    showAtStartup_->setObjectName(QStringLiteral("RzCheckBox1"));
    showAtStartup_->setChecked(true);

    auto* right = new QVBoxLayout;
    right->addWidget(invitation);
    right->addSpacing(6);
    right->addLayout(linkGrid);
    right->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(picture_, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(right, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(top, 1);
    layout->addSpacing(8);
    layout->addWidget(showAtStartup_);
}

void TfmFormsDivision::OpenLink(int index) {
    if (index < 0 || index >= static_cast<int>(kFormsShopLinks.size())) return;
    services_.launcher.OpenUrl(FormsShopSearchUrl(kFormsShopLinks[static_cast<size_t>(index)].FilterText));
}

bool TfmFormsDivision::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        close();
        return true;
    }
    const auto link = std::find(links_.begin(), links_.end(), watched);
    if (link != links_.end()) {
        switch (event->type()) {
        case QEvent::Enter:
            FormsDivisionUnderline(**link, true);
            break;
        case QEvent::Leave:
            FormsDivisionUnderline(**link, false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                const int index = static_cast<int>(link - links_.begin());
                platform::ui::RunGuarded(services_.dialogs, [this, index] { OpenLink(index); });
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmFormsDivision::done(int result) {
    if (!showAtStartup_->isChecked()) program_.PrefFormsDivision = false;
    if (clearStatusMessage_) {
        platform::ui::RunGuarded(services_.dialogs, [this] { clearStatusMessage_(); });
    }
    QDialog::done(result);
}

} // namespace shell
