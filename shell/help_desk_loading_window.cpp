// The remote-support loading window: its panel, its timer and the ticks
// that close it.
#include "shell/help_desk_loading_window.h"

#include "platform/widgets/qt_text.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace shell {

TfmHelpDeskLoading::TfmHelpDeskLoading(std::function<bool()> windowProbe, std::function<void()> onDestroyed,
                                       QWidget* owner)
    : QDialog(owner), windowProbe_(std::move(windowProbe)), onDestroyed_(std::move(onDestroyed)) {
    setObjectName(QStringLiteral("fmHelpDeskLoading"));
    setWindowTitle(platform::ui::ToQString(kCaption));
    // A caption without buttons, above the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The application-start cursor: busy, yet the pointer still works.
    setCursor(QCursor(Qt::BusyCursor));

    // The panel is owned by the window.
    panel_ = new QLabel(platform::ui::ToQString(kPanelText), this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel_->setAlignment(Qt::AlignCenter);
    panel_->setMargin(16);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);

    timer_ = new QTimer(this);
    timer_->setInterval(kTickIntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] { TimerTick(); });
}

TfmHelpDeskLoading::~TfmHelpDeskLoading() {
    if (onDestroyed_) onDestroyed_();
}

void TfmHelpDeskLoading::TimerTick() {
    ++ticks_;
    if (ticks_ > kMaxTicks || (windowProbe_ && windowProbe_())) close();
}

void TfmHelpDeskLoading::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    timer_->start();
}

void TfmHelpDeskLoading::closeEvent(QCloseEvent* event) {
    timer_->stop();
    QDialog::closeEvent(event);
}

} // namespace shell
