// The note in the lower left corner: its panel and memo, its size from the
// wrapped text, and the click that removes it.
#include "shell/message_window.h"

#include "platform/text/trim.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/stand_in_dialogs.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>

namespace shell {

namespace {

// The room between the memo's edge and its text, on each side.
constexpr int kMsgWindowMemoMargin = 2;

} // namespace

TfmMsgWindow::TfmMsgWindow(platform::ui::ScreenProbe& screen, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), screen_(screen) {
    setObjectName(platform::ui::ToQString(FormObjectName("TfmMsgWindow")));
    setWindowTitle(platform::ui::ToQString(kCaption));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    QPalette black = panel_->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel_->setPalette(black);
    panel_->setAutoFillBackground(true);

    memo_ = new QPlainTextEdit(panel_);
    memo_->setObjectName(QStringLiteral("RzMemo1"));
    memo_->setReadOnly(true);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setFocusPolicy(Qt::NoFocus);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo_->document()->setDocumentMargin(kMsgWindowMemoMargin);
    memo_->setFont(QFont(QStringLiteral("Arial"), 10));
    QPalette yellow = memo_->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    yellow.setColor(QPalette::Text, Qt::black);
    memo_->setPalette(yellow);
    // The note is sized by its text (ShowText), not by the scroll area's
    // general minimum.
    memo_->setMinimumSize(1, 1);
    memo_->viewport()->installEventFilter(this);

    auto* inner = new QVBoxLayout(panel_);
    inner->setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
    inner->setSpacing(0);
    inner->addWidget(memo_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(panel_);
}

TfmMsgWindow::~TfmMsgWindow() = default;

int TfmMsgWindow::MemoLineHeight() const {
    return QFontMetrics(memo_->font()).size(Qt::TextSingleLine, QStringLiteral("W")).height();
}

int TfmMsgWindow::WrappedLines(const QString& text) const {
    // The memo fills the window inside the border; its text keeps the
    // document margin on each side.
    const qreal width = kWindowWidth - 2 * kBorderWidth - 2 * kMsgWindowMemoMargin;
    QTextOption option;
    option.setWrapMode(memo_->wordWrapMode());
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, memo_->font());
        layout.setTextOption(option);
        layout.beginLayout();
        int paragraphLines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++paragraphLines;
        }
        layout.endLayout();
        lines += paragraphLines > 0 ? paragraphLines : 1;
    }
    return lines;
}

void TfmMsgWindow::ShowText(std::string_view text) {
    text_ = platform::TrimStr(text);
    if (text_.empty()) {
        close();
        return;
    }
    const int lineHeight = MemoLineHeight();
    const QString shown = platform::ui::DialogText(text_);
    memo_->setPlainText(shown);
    // The caret stands on the line after the text: its wrapped lines + 1.
    const int height = lineHeight * (WrappedLines(shown) + 1);
    setFixedSize(kWindowWidth, height);
    move(kLeft, screen_.Primary().Height - height - kBottomGap);
    show();
    raise();
}

bool TfmMsgWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ShowText({});
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace shell
