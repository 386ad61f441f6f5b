// The state error question: its controls, the exclamation icon it paints,
// and where it shows.
#include "shell/state_error_dialog.h"

#include "platform/widgets/qt_text.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace shell {
namespace {

using platform::ui::DialogResult;

// The paint box: the exclamation icon of the window style, painted at the
// box's size.
class StateErrorIconBox final : public QWidget {
public:
    explicit StateErrorIconBox(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("PaintBox1"));
        setFixedSize(32, 32);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).paint(&painter, rect());
    }
};

} // namespace

TfmStateError::TfmStateError(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmStateError"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    setModal(true);

    // Every widget below is owned by the window.
    paintBox_ = new StateErrorIconBox(this);
    stateLabel_ = new QLabel(platform::ui::ToQString(kStateText), this);
    stateLabel_->setObjectName(QStringLiteral("Label1"));
    QFont bold = stateLabel_->font();
    bold.setBold(true);
    stateLabel_->setFont(bold);
    questionLabel_ = new QLabel(platform::ui::ToQString(kQuestion), this);
    questionLabel_->setObjectName(QStringLiteral("Label2"));

    acceptButton_ = new QPushButton(QStringLiteral("&Accept"), this);
    acceptButton_->setObjectName(QStringLiteral("bAccept"));
    acceptButton_->setDefault(true);
    lookupButton_ = new QPushButton(QStringLiteral("&Lookup"), this);
    lookupButton_->setObjectName(QStringLiteral("bLookup"));
    connect(acceptButton_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Ignore)); });
    connect(lookupButton_, &QPushButton::clicked, this, [this] { done(static_cast<int>(DialogResult::Retry)); });

    auto* texts = new QVBoxLayout;
    texts->addWidget(stateLabel_);
    texts->addWidget(questionLabel_);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(paintBox_, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(acceptButton_);
    buttons->addWidget(lookupButton_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfmStateError::~TfmStateError() = default;

DialogResult TfmStateError::ShowModal() {
    const int result = exec();
    if (result == static_cast<int>(DialogResult::Ignore)) return DialogResult::Ignore;
    if (result == static_cast<int>(DialogResult::Retry)) return DialogResult::Retry;
    return DialogResult::Cancel;
}

void TfmStateError::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    // The whole window, frame included, in the middle of its screen.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    acceptButton_->setFocus();
}

} // namespace shell
