// B-Notice Information: the two date panes, the print button's binding and
// the position.
#include "formkit/printing/b_notice_dialog.h"

#include "datamodel/message_routines.h"
#include "formkit/window/status_pane.h"
#include "platform/datetime/date_time_text.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace formkit {

TfmBNotice::TfmBNotice(platform::ui::Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("fmBNotice"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setModal(true);

    // Every widget below is owned by the dialog.
    auto* first = new QGroupBox(QStringLiteral(" 1st B-Notice "), this);
    first->setObjectName(QStringLiteral("gbFirstNotice"));
    gsB1Date_ = MakeStatusPane(first, QStringLiteral("gsB1Date"), {});
    auto* firstText = new QLabel(platform::ui::ToQString(kFirstNoticeText), first);
    firstText->setObjectName(QStringLiteral("lbFirstNotice"));
    firstText->setWordWrap(true);
    auto* firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(gsB1Date_);
    firstLayout->addWidget(firstText);

    auto* second = new QGroupBox(QStringLiteral(" 2nd B-Notice "), this);
    second->setObjectName(QStringLiteral("gbSecondNotice"));
    gsB2Date_ = MakeStatusPane(second, QStringLiteral("gsB2Date"), {});
    bPrint_ = new QToolButton(second);
    bPrint_->setObjectName(QStringLiteral("bPrint"));
    bPrint_->setText(QStringLiteral("&Print 2nd B-Notice"));
    bPrint_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    shell::SetHint(*bPrint_, "|Print a Second B-Notice");
    connect(bPrint_, &QToolButton::clicked, this, platform::ui::GuardedHandler(dialogs_, [this](bool) {
                if (printSecondNotice_) printSecondNotice_();
            }));
    auto* secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(gsB2Date_);
    secondLayout->addWidget(bPrint_, 0, Qt::AlignLeft);

    okBtn_ = new QPushButton(QStringLiteral("Close"), this);
    okBtn_->setObjectName(QStringLiteral("OKBtn"));
    okBtn_->setDefault(true);
    connect(okBtn_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okBtn_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    SetB1Date(0);
    SetB2Date(0);
}

TfmBNotice::~TfmBNotice() = default;

void TfmBNotice::SetLeft(int x) { left_ = x < 0 ? kDefaultPosition : x; }
void TfmBNotice::SetTop(int y) { top_ = y < 0 ? kDefaultPosition : y; }

std::string TfmBNotice::DateText(platform::TDateTime date) {
    if (date == 0) return std::string(kDatePrintedUnknown);
    return std::string(kPrinted) + platform::FormatDateTime(kDateFormat, date);
}

void TfmBNotice::SetB1Date(platform::TDateTime date) {
    b1Date_ = date;
    gsB1Date_->setText(platform::ui::ToQString(DateText(date)));
}

void TfmBNotice::SetB2Date(platform::TDateTime date) {
    b2Date_ = date;
    gsB2Date_->setText(platform::ui::ToQString(DateText(date)));
}

void TfmBNotice::RaiseNoTIN(std::string_view noun) {
    datamodel::ErrorAbort(dialogs_, std::string(kNoTinText) + std::string(noun));
}

void TfmBNotice::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    raise();
    activateWindow();
    move(left_, top_);
}

} // namespace formkit
