// The window of a save that waits for another user (see lock_wait_box.h).
#include "shell/lock_wait_box.h"

#include "platform/widgets/qt_text.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace shell {

// Drops the user input aimed at anything but the box while it is polled.
class TLockWaitBox::InputGate final : public QObject {
public:
    explicit InputGate(TLockWaitBox& box) : box_(box) { qApp->installEventFilter(this); }
    ~InputGate() override { qApp->removeEventFilter(this); }
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return IsUserInput(event->type()) && !IsTheBoxs(watched);
    }

private:
    static bool IsUserInput(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
    bool IsTheBoxs(QObject* watched) const {
        if (auto* widget = qobject_cast<QWidget*>(watched))
            return widget == &box_ || box_.isAncestorOf(widget);
        if (auto* window = qobject_cast<QWindow*>(watched)) return window == box_.windowHandle();
        return true; // not a window of the program: not input to keep out
    }

    TLockWaitBox& box_;
};

TLockWaitBox::TLockWaitBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmLockWait"));
    setWindowTitle(QStringLiteral("Waiting for Another User"));
    setWindowModality(Qt::ApplicationModal);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lbWaiting"));
    message_->setWordWrap(true);
    message_->setMinimumWidth(320);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("btCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
}

TLockWaitBox::~TLockWaitBox() = default;

void TLockWaitBox::ShowWaiting(std::string_view text) {
    message_->setText(platform::ui::ToQString(text));
    cancelled_ = false;
    adjustSize();
    show();
    raise();
    activateWindow();
    cancel_->setFocus();
}

bool TLockWaitBox::Poll() {
    InputGate gate(*this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return cancelled_;
}

void TLockWaitBox::reject() { cancelled_ = true; }

} // namespace shell
