// The progress window of a long run (see long_operation.h).
#include "platform/widgets/long_operation.h"

#include "platform/clock/clock.h"
#include "platform/widgets/input_gate.h"
#include "platform/widgets/qt_text.h"
#include "platform/widgets/run_aside.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace platform::ui {

// The window: Cancel, Escape and a close request all cancel the run; the
// window closes only when its scope ends.
class LongOperation::ProgressWindow : public QDialog {
public:
    explicit ProgressWindow(QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setObjectName(ToQString(kObjectName));
        setWindowModality(Qt::ApplicationModal);
        text_ = new QLabel(this);
        text_->setObjectName(QStringLiteral("Text"));
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("Bar"));
        bar_->setTextVisible(false);
        bar_->setMinimumWidth(320);
        bar_->setRange(0, 1);
        bar_->setValue(0);
        cancel_ = new QPushButton(ToQString(kCancelText), this);
        cancel_->setObjectName(QStringLiteral("bCancel"));
        cancel_->setAutoDefault(false);
        QObject::connect(cancel_, &QPushButton::clicked, this, [this] { cancelled_ = true; });
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cancel_);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(text_);
        layout->addWidget(bar_);
        layout->addLayout(buttons);
    }

    void reject() override { cancelled_ = true; }

    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool cancelled_ = false;
    bool ending_ = false;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (ending_) {
            QDialog::closeEvent(event);
            return;
        }
        cancelled_ = true;
        event->ignore();
    }
};

LongOperation::LongOperation(QWidget* parent, platform::Clock& clock, Dialogs& dialogs, std::string_view caption,
                             std::string_view text)
    : clock_(clock), window_(std::make_unique<ProgressWindow>(parent)),
      owner_(dialogs, *window_) {
    window_->setWindowTitle(ToQString(caption));
    window_->text_->setText(ToQString(text));
    window_->adjustSize();
    window_->show();
    // Painted once; what the user does waits for the first step, which
    // the window then guards.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

LongOperation::~LongOperation() {
    window_->ending_ = true;
    window_->hide();
}

bool LongOperation::Step(int64_t done, int64_t total) {
    done_ = done;
    total_ = total;
    if (window_->cancelled_) return false;
    const uint32_t now = clock_.GetTickCount();
    // Unsigned subtraction keeps the interval right across the tick
    // count's wrap.
    if (drawn_ && now - drawnAt_ < kLongOperationPaceMilliseconds) return true;
    drawn_ = true;
    drawnAt_ = now;
    Draw();
    // The window is application-modal, and the gate drops what input
    // reaches the other windows all the same: only this window's Cancel
    // gets through.
    const InputGate gate(*window_);
    QCoreApplication::processEvents();
    return !window_->cancelled_;
}

void LongOperation::Draw() {
    QProgressBar& bar = *window_->bar_;
    if (total_ <= 0) {
        bar.setRange(0, 1);
        bar.setValue(0);
        return;
    }
    // The bar counts in ints: a larger total is shown in proportion.
    constexpr int64_t kMost = std::numeric_limits<int>::max();
    const int64_t scale = total_ > kMost ? total_ / kMost + 1 : 1;
    const int maximum = static_cast<int>(total_ / scale);
    bar.setRange(0, maximum);
    bar.setValue(static_cast<int>(std::clamp<int64_t>(done_ / scale, 0, maximum)));
}

void LongOperation::SetText(std::string_view text) {
    window_->text_->setText(ToQString(text));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LongOperation::RunAside(const std::function<void()>& work) {
    ProgressWindow& window = *window_;
    const bool wasCancelled = window.cancelled_;
    window.cancel_->setEnabled(false);
    // Leaving, also through an exception: Cancel back as it was.
    struct Restore {
        ProgressWindow& window;
        bool cancelled;
        ~Restore() {
            window.cancelled_ = cancelled;
            window.cancel_->setEnabled(true);
        }
    } restore{window, wasCancelled};
    RunAsideBehind(window, work);
}

bool LongOperation::Cancelled() const noexcept { return window_->cancelled_; }

void LongOperation::Cancel() noexcept { window_->cancelled_ = true; }

QDialog& LongOperation::Window() const noexcept { return *window_; }

QLabel& LongOperation::Text() const noexcept { return *window_->text_; }

QProgressBar& LongOperation::Bar() const noexcept { return *window_->bar_; }

QPushButton& LongOperation::CancelButton() const noexcept { return *window_->cancel_; }

} // namespace platform::ui
