// The warning log: adding lines, showing with the total and the closing
// line, emptying on close, and printing to a PDF.
#include "shell/warning_log_window.h"

#include "platform/print/print_document.h"
#include "platform/print/printer.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/stand_in_dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace shell {

namespace {

// The characters a file name cannot hold on the systems the PDF may be
// copied to.
constexpr std::string_view kErrorLogBadFileChars = "\\/:*?\"<>|";

// The text of `block` as the program holds it.
std::string ErrorLogBlockText(const QTextBlock& block) { return platform::ui::FromQString(block.text()); }

} // namespace

TfmErrorLog::TfmErrorLog(const platform::ui::Services& services, std::string pdfFolder, QWidget* parent)
    : QMainWindow(parent), services_(services), pdfFolder_(std::move(pdfFolder)) {
    setObjectName(platform::ui::ToQString(FormObjectName("TfmErrorLog")));
    setWindowTitle(platform::ui::ToQString(kDefaultCaption));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QStringLiteral("REdit"));
    edit_->setReadOnly(true);
    // Read-only, but the caret can still be moved and the text selected.
    edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setFont(QFont(QStringLiteral("Courier New"), 10));
    setCentralWidget(edit_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(status_, 1);

    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    print_ = menuBar()->addAction(QStringLiteral("&Print"));
    print_->setObjectName(QStringLiteral("Print1"));
    connect(print_, &QAction::triggered, this, [this] { Print(); });
    closeAction_ = menuBar()->addAction(QStringLiteral("Close"));
    closeAction_->setObjectName(QStringLiteral("Close1"));
    connect(closeAction_, &QAction::triggered, this, [this] { close(); });

    // Escape closes the log from any of its controls.
    auto* escape = new QAction(this);
    escape->setObjectName(QStringLiteral("EscapeKey"));
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, this, [this] { close(); });
    addAction(escape);
}

TfmErrorLog::~TfmErrorLog() = default;

void TfmErrorLog::SetCaption(std::string_view caption) { setWindowTitle(platform::ui::ToQString(caption)); }

std::string TfmErrorLog::Caption() const { return platform::ui::FromQString(windowTitle()); }

void TfmErrorLog::AddWarning(std::string_view text) {
    const QString line = platform::ui::ToQString(text);
    if (!line.isEmpty()) {
        for (QTextBlock block = edit_->document()->begin(); block.isValid(); block = block.next()) {
            if (block.text().compare(line, Qt::CaseInsensitive) == 0) return;
        }
    }
    QTextCursor caret = edit_->textCursor();
    caret.insertText(line + QLatin1Char('\n'));
    edit_->setTextCursor(caret);
}

int32_t TfmErrorLog::WarningCount() const {
    const QTextDocument& document = *edit_->document();
    // Every line ends with a line break, so the last block is the empty
    // one after the last line.
    const int blocks = document.blockCount();
    return document.lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

std::vector<std::string> TfmErrorLog::Lines() const {
    std::vector<std::string> lines;
    const int32_t count = WarningCount();
    QTextBlock block = edit_->document()->begin();
    for (int32_t i = 0; i < count && block.isValid(); ++i, block = block.next()) lines.push_back(ErrorLogBlockText(block));
    return lines;
}

void TfmErrorLog::ClearAndClose() {
    edit_->clear();
    edit_->moveCursor(QTextCursor::End);
    close();
}

void TfmErrorLog::AddFooter(std::string_view text) { footerLines_.emplace_back(text); }

void TfmErrorLog::SetStatusText(std::string_view text) { status_->setText(platform::ui::ToQString(text)); }

std::string TfmErrorLog::StatusText() const { return platform::ui::FromQString(status_->text()); }

void TfmErrorLog::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window coming back from the task bar is not shown anew.
    if (event->spontaneous()) return;
    services_.dialogs.Beep(platform::ui::DialogBeep::Default);
    const platform::ui::ScreenProfile profile = services_.screen.Primary();
    const int width = profile.Width * 5 / 6;
    const int height = profile.Height * 5 / 6;
    resize(width, height);
    move((profile.Width - width) / 2, (profile.Height - height) / 2);
    raise();
    activateWindow();

    if (!hideTotal_) SetStatusText(std::string(kTotalPrefix) + std::to_string(WarningCount()));
    AddWarning({});
    if (!footerLines_.empty()) {
        for (const std::string& line : footerLines_) AddWarning(line);
        AddWarning({});
    }
    AddWarning(std::string(kEndPrefix) + Caption());
    footerLines_.clear();
}

void TfmErrorLog::closeEvent(QCloseEvent* event) {
    if (WarningCount() > 0) edit_->clear();
    footerLines_.clear();
    QMainWindow::closeEvent(event);
}

std::string TfmErrorLog::ProposedPdfFile() const {
    std::string name = platform::TrimStr(Caption());
    std::replace_if(
        name.begin(), name.end(), [](char c) { return kErrorLogBadFileChars.find(c) != std::string_view::npos; },
        '_');
    if (name.empty()) name = std::string(kDefaultCaption);
    std::string folder = pdfFolder_;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + platform::ui::PathFromQString(platform::ui::ToQString(name)) + ".pdf";
}

void TfmErrorLog::Print() {
    platform::ui::RunGuarded(services_.dialogs, [this] {
        platform::ui::PrintRequest request;
        request.Title = Caption();
        request.Printers = services_.printer.Printers().Captions();
        request.PrinterIndex = services_.printer.PrinterIndex();
        request.FileName = ProposedPdfFile();
        const std::optional<platform::ui::PrintChoice> choice = services_.dialogs.AskPrint(request);
        if (!choice) return;
        WritePdf(choice->FileName.empty() ? request.FileName : choice->FileName);
    });
}

void TfmErrorLog::WritePdf(const std::string& file) const {
    namespace print = platform::print;
    print::PrintDocument document(print::DocumentKind::Pdf, file, Caption());
    const print::CanvasFont font{.Family = "Courier New", .Size = kPrintFontSize};
    const print::FontMetrics metrics = document.Metrics(font);
    const double lineHeight = metrics.LineHeight > 0 ? metrics.LineHeight : kPrintFontSize * 1.2;
    const double charWidth = document.TextWidth("W", font);
    const double printable = document.Size().Width - 2 * kPrintMargin;
    // A line longer than the page is carried on to the next printed line.
    const size_t columns =
        charWidth > 0 ? std::max<size_t>(1, static_cast<size_t>(std::floor(printable / charWidth))) : 80;
    const double top = kPrintMargin;
    const double bottom = document.Size().Height - kPrintMargin;
    double y = top;
    const auto printLine = [&](std::string_view piece) {
        if (y > top && y + lineHeight > bottom) {
            document.NewPage();
            y = top;
        }
        if (!piece.empty()) document.DrawText(kPrintMargin, y + metrics.Ascent, piece, font);
        y += lineHeight;
    };
    for (const std::string& line : Lines()) {
        std::string_view rest = line;
        do {
            printLine(rest.substr(0, columns));
            rest.remove_prefix(std::min(columns, rest.size()));
        } while (!rest.empty());
    }
    document.Finish();
}

} // namespace shell
